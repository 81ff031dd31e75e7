// pactora-cli contract as a user meets it: a real process on a real register,
// stdin closed so every question is answered No.
#include "CliProcess.h"
#include "RegisterFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

} // namespace

class TestCliContract : public QObject
{
    Q_OBJECT

    RegisterFixture fx;
    QString file;

    QVariant scalar(const QString &sql) { return RegisterFixture::scalar(file, sql); }
    QJsonObject show(int id)
    {
        const Result r = runCli({"contract", "show", file, QString::number(id), "--json"});
        if (r.code != 0)
            return {};
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

private slots:
    void init()
    {
        file = fx.create();
        RegisterFixture::exec(file,
                              {
                                  "UPDATE tblSettings SET DefContractLifeDays = 10, DefReminderState = '1', "
                                  "DefReminderTimeDays = 14",
                                  "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) "
                                  "VALUES (5, 'Ann', 'ann@x.org')",
                                  "INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme'), (11, 'Bolt')",
                              });
    }

    void addThenShow()
    {
        const Result add = runCli({"contract",
                                   "add",
                                   file,
                                   "--name",
                                   QString::fromUtf8("Çontract"),
                                   "--serial",
                                   "S-1",
                                   "--qty",
                                   "3",
                                   "--category",
                                   "Cars",
                                   "--notes",
                                   "a\nb",
                                   "--commence",
                                   "12-5-3",
                                   "--admin",
                                   "5",
                                   "--local-party",
                                   "11",
                                   "--local-party",
                                   "10",
                                   "--local-party",
                                   "11",
                                   "--other-party",
                                   "10",
                                   "--file",
                                   "C:\\docs\\a.pdf",
                                   "--file",
                                   "/tmp/b.txt"});
        EXPECT_EXIT(add, 0);
        const int id = add.out.trimmed().toInt();
        QVERIFY(id > 0);
        const QJsonObject o = show(id);
        QCOMPARE(o["name"].toString(), QString::fromUtf8("Çontract"));
        QCOMPARE(o["qty"].toInt(), 3);
        QCOMPARE(o["notes"].toString(), QString("a\r\nb"));
        QCOMPARE(o["commencementDate"].toString(), QString("2012-05-03"));
        // The register's defaults, as a new editor has them.
        QCOMPARE(o["terminationDate"].toString(), QString("2012-05-13"));
        QCOMPARE(o["reviewReminder"].toBool(), true);
        QCOMPARE(o["reminderDays"].toInt(), 14);
        QCOMPARE(o["status"].toString(), QString("Expired"));
        QCOMPARE(o["administrator"].toObject()["email"].toString(), QString("ann@x.org"));
        QCOMPARE(o["localParties"].toArray().size(), 2);
        QCOMPARE(o["localParties"].toArray()[0].toObject()["name"].toString(), QString("Bolt"));
        QCOMPARE(o["otherParties"].toArray()[0].toObject()["id"].toInt(), 10);
        QCOMPARE(o["files"].toArray()[0].toObject()["fileName"].toString(), QString("a.pdf"));

        const Result text = runCli({"contract", "show", file, QString::number(id)});
        EXPECT_EXIT(text, 0);
        QVERIFY(text.out.contains("Administrator       : Ann (ID 5)"));
        QVERIFY(text.out.contains("Linked File         : /tmp/b.txt"));
    }

    void setChangesOnlyWhatIsGiven()
    {
        const Result add = runCli({"contract", "add", file, "--name", "A", "--qty", "4", "--local-party",
                                   "10", "--file", "/x", "--reminder", "off"});
        EXPECT_EXIT(add, 0);
        const QString id = add.out.trimmed();
        EXPECT_EXIT(runCli({"contract", "set", file, id, "--other-party", "11", "--terminate", "2030-1-2",
                            "--admin", "5"}),
                    0);
        QJsonObject o = show(id.toInt());
        QCOMPARE(o["qty"].toInt(), 4);
        QCOMPARE(o["reviewReminder"].toBool(), false);
        QCOMPARE(o["terminationDate"].toString(), QString("2030-01-02"));
        QCOMPARE(o["localParties"].toArray().size(), 1);
        QCOMPARE(o["otherParties"].toArray().size(), 1);
        QCOMPARE(o["files"].toArray().size(), 1);
        // A list given replaces that list; an empty date clears it; -2 is no administrator.
        EXPECT_EXIT(
            runCli({"contract", "set", file, id, "--local-party", "11", "--terminate", "", "--admin", "-2"}),
            0);
        o = show(id.toInt());
        QCOMPARE(o["localParties"].toArray()[0].toObject()["id"].toInt(), 11);
        QCOMPARE(o["localParties"].toArray().size(), 1);
        QCOMPARE(o["terminationDate"].toString(), QString());
        QVERIFY(o["administrator"].isNull());
        QCOMPARE(o["status"].toString(), QString("No Status"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate name")
            << QStringList{"add", "@", "--name", "existing"} << 1 << "The Contract Name already exists.";
        QTest::newRow("blank name") << QStringList{"add", "@", "--name", "  "} << 1
                                    << "The Contract Name field can not be blank.";
        QTest::newRow("bad date") << QStringList{"add", "@", "--name", "N", "--commence", "2012-02-30"} << 1
                                  << "'2012-02-30' is not a valid date";
        QTest::newRow("QTY beyond 32 bits") << QStringList{"add", "@", "--name", "N", "--qty", "4294967296"}
                                            << 1 << "QTY must be a whole number";
        QTest::newRow("QTY not a number")
            << QStringList{"add", "@", "--name", "N", "--qty", "many"} << 2 << "--qty takes a whole number";
        QTest::newRow("unknown party") << QStringList{"add", "@", "--name", "N", "--local-party", "99"} << 1
                                       << "There is no party with the ID 99.";
        QTest::newRow("unknown administrator") << QStringList{"add", "@", "--name", "N", "--admin", "98"} << 1
                                               << "There is no administrator with the ID 98.";
        QTest::newRow("no name") << QStringList{"add", "@"} << 2 << "needs --name";
        QTest::newRow("ends before it starts")
            << QStringList{"add", "@", "--name", "N", "--commence", "2024-05-01", "--terminate", "2024-04-01"}
            << 1 << "The termination date is before the commencement date. Nothing was saved; use --force";
        QTest::newRow("set to end before it starts")
            << QStringList{"set", "@", "1", "--terminate", "2000-01-01"} << 1
            << "The termination date is before the commencement date.";
        QTest::newRow("show of a missing ID")
            << QStringList{"show", "@", "77"} << 1 << "There is no contract with the ID 77.";
        QTest::newRow("set of a missing ID")
            << QStringList{"set", "@", "77", "--qty", "1"} << 1 << "There is no contract with the ID 77.";
        QTest::newRow("delete of a missing ID")
            << QStringList{"delete", "@", "77", "--yes"} << 1 << "There is no contract with the ID 77.";
        QTest::newRow("ID not a number") << QStringList{"show", "@", "x"} << 2 << "ID must be a contract ID";
        QTest::newRow("unknown subcommand") << QStringList{"copy", "@"} << 2 << "unknown contract command";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name, CommencementDate) VALUES (1, "
                                     "'EXISTING', '2024-01-01 00:00:00')"});
        args.replaceInStrings("@", file);
        const Result r = runCli(QStringList{"contract"} + args);
        EXPECT_EXIT(r, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(scalar("SELECT COUNT(*) FROM tblContracts").toInt(), 1);
    }

    // With --force the slip is saved as given.
    void endBeforeStartWithForce()
    {
        const Result r = runCli({"contract", "add", file, "--name", "N", "--commence", "2024-05-01",
                                 "--terminate", "2024-04-01", "--force"});
        EXPECT_EXIT(r, 0);
        QCOMPARE(scalar("SELECT TerminationDate FROM tblContracts WHERE Name = 'N'").toString(),
                 QString("2024-04-01 00:00:00"));
    }

    void deleteAsksAndReadOnlyIsRefused()
    {
        RegisterFixture::exec(file, {"INSERT INTO tblContracts (ID, Name) VALUES (3, 'Three')",
                                     "INSERT INTO tblPartyLinks VALUES (3, 10, 1)",
                                     "INSERT INTO tblLinkedFiles VALUES (3, '/f')"});
        // No terminal: the question is answered No.
        EXPECT_EXIT(runCli({"contract", "delete", file, "3"}), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM tblContracts").toInt(), 1);

        RegisterFixture::exec(
            file, {QString("INSERT INTO tblAccessControl VALUES ('S-1-22-1-%1', 1)").arg(::getuid())});
        for (const QStringList &args :
             {QStringList{"delete", file, "3", "--yes"}, QStringList{"set", file, "3", "--qty", "9"},
              QStringList{"add", file, "--name", "New"}}) {
            const Result r = runCli(QStringList{"contract"} + args);
            EXPECT_EXIT(r, 1);
            QVERIFY2(r.err.contains("Read-Only"), qPrintable(r.err));
        }
        EXPECT_EXIT(runCli({"contract", "show", file, "3"}), 0);

        RegisterFixture::exec(file, {"DELETE FROM tblAccessControl"});
        EXPECT_EXIT(runCli({"contract", "delete", file, "3", "--yes"}), 0);
        QCOMPARE(scalar("SELECT (SELECT COUNT(*) FROM tblContracts) + (SELECT COUNT(*) FROM tblPartyLinks) + "
                        "(SELECT COUNT(*) FROM tblLinkedFiles)")
                     .toInt(),
                 0);
    }

    // Two scripts setting different fields of one contract at the same time:
    // each reads and writes inside one transaction, so neither undoes the other.
    void concurrentSetsOfDifferentFieldsBothSurvive()
    {
        const Result add = runCli({"contract", "add", file, "--name", "Shared"});
        EXPECT_EXIT(add, 0);
        const QString id = add.out.trimmed();
        for (int round = 1; round <= 6; ++round) {
            QProcess qty, serial;
            qty.start(cliProgram(), {"contract", "set", file, id, "--qty", QString::number(round)});
            serial.start(cliProgram(), {"contract", "set", file, id, "--serial", QString("S-%1").arg(round)});
            for (QProcess *p : {&qty, &serial}) {
                p->closeWriteChannel();
                QVERIFY(p->waitForFinished(120000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            }
            const QJsonObject o = show(id.toInt());
            QCOMPARE(o["qty"].toInt(), round);
            QCOMPARE(o["serial"].toString(), QString("S-%1").arg(round));
        }
    }

    // show --json gives the revision; a set made against an older one is
    // refused with the fields changed since, unless forced.
    void ifRevisionRefusesAStaleRevision()
    {
        const Result add = runCli({"contract", "add", file, "--name", "Rev", "--qty", "1"});
        EXPECT_EXIT(add, 0);
        const QString id = add.out.trimmed();
        const qint64 loaded = show(id.toInt())["revision"].toInteger();
        QVERIFY(loaded > 0);

        EXPECT_EXIT(
            runCli({"contract", "set", file, id, "--qty", "2", "--if-revision", QString::number(loaded)}), 0);
        const qint64 now = show(id.toInt())["revision"].toInteger();
        QVERIFY(now > loaded);

        const Result stale =
            runCli({"contract", "set", file, id, "--serial", "X", "--if-revision", QString::number(loaded)});
        EXPECT_EXIT(stale, 1);
        QVERIFY2(stale.err.contains("QTY") && stale.err.contains(QString::number(now)),
                 qPrintable(stale.err));
        QVERIFY(!stale.err.contains("Serial"));
        QCOMPARE(show(id.toInt())["serial"].toString(), QString());
        QCOMPARE(show(id.toInt())["revision"].toInteger(), now);

        EXPECT_EXIT(runCli({"contract", "set", file, id, "--serial", "X", "--if-revision",
                            QString::number(loaded), "--force"}),
                    0);
        QCOMPARE(show(id.toInt())["serial"].toString(), QString("X"));
        QCOMPARE(show(id.toInt())["qty"].toInt(), 2);
    }

    void historyShowsWhoChangedWhat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << "json";
        QTest::newRow("csv") << "csv";
        QTest::newRow("text") << "text";
    }
    void historyShowsWhoChangedWhat()
    {
        QFETCH(QString, format);
        const Result add = runCli({"contract", "add", file, "--name", "Hist", "--qty", "1"});
        EXPECT_EXIT(add, 0);
        const QString id = add.out.trimmed();
        EXPECT_EXIT(runCli({"contract", "set", file, id, "--notes", "=SUM(A1)"}), 0);
        EXPECT_EXIT(runCli({"party", "set", file, "10", "--phone", "5"}), 0);
        const Result r = runCli({"history", file, "--contract", id, "--format", format});
        EXPECT_EXIT(r, 0);
        const QString sid = QString("S-1-22-1-%1").arg(::getuid());
        if (format == "json") {
            const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
            QVERIFY(rows.size() >= 2);
            const QJsonObject newest = rows.first().toObject();
            QCOMPARE(newest["field"].toString(), QString("Notes"));
            QCOMPARE(newest["old"].toString(), QString());
            QCOMPARE(newest["new"].toString(), QString("=SUM(A1)"));
            QCOMPARE(newest["action"].toString(), QString("update"));
            QCOMPARE(newest["userSid"].toString(), sid);
            QCOMPARE(newest["recordId"].toInt(), id.toInt());
            QCOMPARE(qint64(newest["revision"].toInteger()),
                     qint64(show(id.toInt())["revision"].toInteger()));
            for (const QJsonValue &row : rows)
                QCOMPARE(row.toObject()["table"].toString(), QString("tblContracts"));
        } else if (format == "csv") {
            QCOMPARE(r.lines().first(),
                     QString("Revision,ChangedAt,UserSID,UserName,Table,RecordID,Action,Field,Old,New"));
            // A value a spreadsheet would run stays text.
            QVERIFY2(r.lines().at(1).contains(",update,Notes,,") && r.lines().at(1).contains("'=SUM(A1)"),
                     qPrintable(r.out));
        } else {
            QVERIFY2(r.lines().first().contains("tblContracts " + id + "  update  Notes:  -> =SUM(A1)"),
                     qPrintable(r.out));
            QVERIFY(r.lines().last().contains("insert  Name:  -> Hist"));
        }
        // --party picks the party's changes alone; a later --since none.
        const Result party = runCli({"history", file, "--party", "10", "--format", "json"});
        EXPECT_EXIT(party, 0);
        const QJsonArray partyRows = QJsonDocument::fromJson(party.out.toUtf8()).array();
        QCOMPARE(partyRows.size(), 1);
        QCOMPARE(partyRows.first().toObject()["field"].toString(), QString("Phone"));
        const Result later = runCli({"history", file, "--since", "2999-01-01", "--format", "json"});
        EXPECT_EXIT(later, 0);
        QCOMPARE(QJsonDocument::fromJson(later.out.toUtf8()).array().size(), 0);
    }

    // Only a Super-User trims; the trim is recorded.
    void trimNeedsASuperUser()
    {
        EXPECT_EXIT(runCli({"contract", "add", file, "--name", "T"}), 0);
        RegisterFixture::exec(
            file, {QString("INSERT INTO tblAccessControl VALUES ('S-1-22-1-%1', 2)").arg(::getuid()),
                   "INSERT INTO tblAccessControl VALUES ('S-1-22-1-1', 3)"});
        const Result refused = runCli({"history", file, "--trim-before", "2999-01-01"});
        EXPECT_EXIT(refused, 1);
        QVERIFY2(refused.err.contains("Change"), qPrintable(refused.err));
        QVERIFY(scalar("SELECT COUNT(*) FROM tblHistory").toInt() > 0);

        RegisterFixture::exec(file, {"DELETE FROM tblAccessControl"});
        const Result trimmed = runCli({"history", file, "--trim-before", "2999-01-01"});
        EXPECT_EXIT(trimmed, 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM tblHistory").toInt(), 1);
        QCOMPARE(scalar("SELECT Action FROM tblHistory").toString(), QString("trim"));
    }
};

QTEST_GUILESS_MAIN(TestCliContract)
#include "tst_cli_contract.moc"
