// pactora-cli calendar as a script meets it: a real process, its feed read
// back by python3-icalendar, the filters of list and export, its report, and
// the calendar file a user keeps, which each reminder run rewrites.
#include "CliProcess.h"
#include "RegisterFixture.h"

#include "core/prefs/UserRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

// "Ends: Name" and "Review: Name" of the feed's live events, sorted.
QStringList summaries(const QString &feed)
{
    const Result r = runProcess(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral(PACTORA_TEST_DATA "/../helpers/ics_events.py"), feed});
    if (r.code != 0) {
        qWarning("%s", qPrintable(describe(r)));
        return {"unreadable"};
    }
    QStringList out;
    for (const QJsonValue &e : QJsonDocument::fromJson(r.out.toUtf8()).object().value("events").toArray())
        if (e.toObject().value("status").toString() != "CANCELLED")
            out << e.toObject().value("summary").toString();
    out.sort();
    return out;
}

} // namespace

class TestCliCalendar : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

    QString feed(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = TestServer::newRegisterLocation(m_dir, QStringLiteral("calendar"));
        CreateDatabaseAtVersion(m_file, RequiredDBVersion, RegisterFixture::appDir());
        RegisterFixture::exec(
            m_file,
            {"INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Anna'), (2, 'Ben')",
             "INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, ReminderDaysBefore, "
             "Category, AdministratorID) VALUES "
             "(1, 'Lease', 1, '2024-06-30 00:00:00', TRUE, 30, 'Leases', 1), "
             "(2, 'Support', 1, '2025-01-31 00:00:00', TRUE, 30, 'IT', 2), "
             "(3, 'Cleaning', 1, '2024-01-31 00:00:00', FALSE, 0, 'IT', 1), "
             "(4, 'Undated', 1, NULL, FALSE, 0, 'IT', 2)"});
    }

    // The same filters as list and export, and --admin for one's own contracts.
    void filtersChooseTheContracts_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("all") << QStringList{}
                             << QStringList{"Ends: Cleaning", "Ends: Lease", "Ends: Support", "Review: Lease",
                                            "Review: Support"};
        QTest::newRow("status") << QStringList{"--status", "review"}
                                << QStringList{"Ends: Lease", "Review: Lease"};
        QTest::newRow("category") << QStringList{"--category", "IT"}
                                  << QStringList{"Ends: Cleaning", "Ends: Support", "Review: Support"};
        QTest::newRow("search") << QStringList{"--search", "clean"} << QStringList{"Ends: Cleaning"};
        QTest::newRow("administrator")
            << QStringList{"--admin", "1"} << QStringList{"Ends: Cleaning", "Ends: Lease", "Review: Lease"};
        QTest::newRow("administrator and category") << QStringList{"--admin", "2", "--category", "IT"}
                                                    << QStringList{"Ends: Support", "Review: Support"};
    }
    void filtersChooseTheContracts()
    {
        QFETCH(QStringList, filters);
        QFETCH(QStringList, events);
        const QString out = feed(QString(QTest::currentDataTag()).replace(' ', '-') + ".ics");
        const Result r =
            runCli(QStringList{"calendar", m_file, "--output", out, "--at", "2024-06-15"} + filters);
        EXPECT_EXIT(r, 0);
        QCOMPARE(summaries(out), events);
        const int reviews = int(events.filter("Review: ").size());
        QCOMPARE(r.out.trimmed(),
                 QString("%1: %2 contract(s), %2 end date(s), %3 review date(s), 0 cancelled")
                     .arg(out)
                     .arg(events.size() - reviews)
                     .arg(reviews));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no output") << QStringList{};
        QTest::newRow("alarm days not numbers") << QStringList{"--output", "x.ics", "--alarm-days", "soon"};
        QTest::newRow("alarm days out of range") << QStringList{"--output", "x.ics", "--alarm-days", "7,0"};
        QTest::newRow("admin not a number") << QStringList{"--output", "x.ics", "--admin", "Anna"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        const Result r = runCli(QStringList{"calendar", m_file} + args);
        EXPECT_EXIT(r, 2);
        QVERIFY2(r.err.contains("pactora-cli calendar:"), qPrintable(describe(r)));
    }

    // An output that cannot be written: one clear line, exit 1, no file.
    void unwritableOutput()
    {
        const QString out = feed("missing/feed.ics");
        const Result r = runCli({"calendar", m_file, "--output", out});
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.startsWith("The calendar could not be written to \"" + out + "\": "),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("missing")));
    }

    // Dates that do not read are left out and counted; the rest is written.
    void unreadableDatesAreCounted()
    {
        if (RegisterAddress::isServerText(m_file))
            QSKIP("a server's date column holds dates only");
        RegisterFixture fx;
        const QString file = fx.createFile();
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES "
                                     "(1, 'Odd', 1, 'next spring'), (2, 'Fine', 1, '2024-09-30 00:00:00')"});
        const QString out = fx.path("odd.ics");
        const Result r = runCli({"calendar", file, "--output", out});
        EXPECT_EXIT(r, 0);
        QVERIFY2(r.err.contains("1 termination date(s) could not be read and were left out."),
                 qPrintable(r.err));
        QCOMPARE(summaries(out), QStringList{"Ends: Fine"});
    }

    // Reading is all a feed needs: a Read-Only user may write one.
    void readOnlyUserMayExport()
    {
        RegisterFixture fx;
        const QString file = fx.create();
        RegisterFixture::exec(
            file, {QString("INSERT INTO tblAccessControl VALUES ('S-1-22-1-%1', 1)").arg(getuid()),
                   "INSERT INTO tblAccessControl VALUES ('S-1-22-1-1', 3)",
                   "INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES (1, 'Lease', 1, "
                   "'2024-09-30 00:00:00')"});
        const QString out = fx.path("reader.ics");
        const Result r = runCli({"calendar", file, "--output", out});
        EXPECT_EXIT(r, 0);
        QCOMPARE(summaries(out), QStringList{"Ends: Lease"});
    }

    // The calendar file a user keeps for the register follows each reminder
    // run, also one that sends nothing (here: no mail server is set).
    void reminderRunRewritesTheKeptCalendar()
    {
        RegisterFixture fx;
        const QString file = fx.createFile();
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name, QTY, TerminationDate) VALUES "
                                     "(1, 'Lease', 1, '2030-09-30 00:00:00')"});
        const QString config = fx.path("config");
        const QString kept = fx.path("kept.ics");
        UserRegistry(config + "/Orvisk/Pactora.conf").WriteCalendarFile(file, kept);
        const Result r = runCli({"remind", file}, {{"XDG_CONFIG_HOME", config}});
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains("Calendar written: " + kept), qPrintable(describe(r)));
        QCOMPARE(summaries(kept), QStringList{"Ends: Lease"});
    }
};

QTEST_GUILESS_MAIN(TestCliCalendar)
#include "tst_cli_calendar.moc"
