// pactora-cli remind and the reminder options of settings, as a script or a
// timer meets them: a real process on a real register, mail to the test
// SMTP server.
#include "CliProcess.h"
#include "RegisterFixture.h"
#include "SmtpTestServer.h"
#include "core/access/AccessList.h"
#include "core/access/Rights.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

void grant(const QString &reg, int rights)
{
    RegisterFixture::exec(reg, {QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                               "('S-1-22-1-%1', %2)")
                                    .arg(::getuid())
                                    .arg(rights)});
}

int logRows(const QString &reg)
{
    return RegisterFixture::scalar(reg, QStringLiteral("SELECT COUNT(*) FROM tblReminderLog")).toInt();
}

} // namespace

class TestCliRemind : public QObject
{
    Q_OBJECT

    QString m_tag;
    QString address(const QString &who) const
    {
        return who + QLatin1Char('+') + m_tag + QStringLiteral("@pactora.test");
    }

    // Two contracts in Review on 2024-06-01: Ann's, and one without an administrator.
    QString makeRegister(RegisterFixture &fx)
    {
        const QString reg = fx.create();
        RegisterFixture::exec(
            reg, {QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) "
                                 "VALUES (1, 'Ann', '%1')")
                      .arg(address(QStringLiteral("ann"))),
                  QStringLiteral("INSERT INTO tblContracts (ID, Name, TerminationDate, ReviewReminder, "
                                 "ReminderDaysBefore, AdministratorID) VALUES "
                                 "(1, 'Lease', '2024-06-20 00:00:00', TRUE, 60, 1), "
                                 "(2, 'Van', '2024-06-04 00:00:00', TRUE, 30, NULL)")});
        const Result r =
            runCli({QStringLiteral("settings"), reg, QStringLiteral("--sender"),
                    QStringLiteral("pactora@pactora.test"), QStringLiteral("--reminder-address"),
                    address(QStringLiteral("team")), QStringLiteral("--smtp"), SmtpTestServer::url()});
        if (r.code != 0)
            qWarning("%s", qPrintable(describe(r)));
        return reg;
    }

    static Result remind(const QString &reg, const QStringList &more = {})
    {
        return runCli(
            QStringList{QStringLiteral("remind"), reg, QStringLiteral("--at"), QStringLiteral("2024-06-01")} +
            more);
    }

private slots:
    void init() { m_tag = QUuid::createUuid().toString(QUuid::Id128).left(12); }

    void settingsHoldTheReminders()
    {
        RegisterFixture fx;
        const QString reg = fx.create();
        Result r = runCli({QStringLiteral("settings"), reg, QStringLiteral("--json")});
        EXPECT_EXIT(r, 0);
        QJsonObject o =
            QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("reminders")].toObject();
        QCOMPARE(o[QStringLiteral("points")].toArray(), (QJsonArray{30, 14, 7, 1}));
        QCOMPARE(o[QStringLiteral("addresses")].toArray(), QJsonArray());

        r = runCli({QStringLiteral("settings"), reg, QStringLiteral("--smtp"),
                    QStringLiteral("smtps://mail.example.com"), QStringLiteral("--sender"),
                    QStringLiteral("contracts@example.com"), QStringLiteral("--reminder-address"),
                    QStringLiteral("a@example.com"), QStringLiteral("--reminder-address"),
                    QStringLiteral("b@example.com"), QStringLiteral("--reminder-points"),
                    QStringLiteral("7, 60,14"), QStringLiteral("--json")});
        EXPECT_EXIT(r, 0);
        o = QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("reminders")].toObject();
        QCOMPARE(o[QStringLiteral("points")].toArray(), (QJsonArray{60, 14, 7}));
        QCOMPARE(o[QStringLiteral("addresses")].toArray(), (QJsonArray{"a@example.com", "b@example.com"}));
        QCOMPARE(o[QStringLiteral("smtp")].toString(), QStringLiteral("smtps://mail.example.com"));
        QCOMPARE(o[QStringLiteral("sender")].toString(), QStringLiteral("contracts@example.com"));

        r = runCli({QStringLiteral("settings"), reg, QStringLiteral("--reminder-address"), QString()});
        EXPECT_EXIT(r, 0);
        QVERIFY2(r.out.contains(QStringLiteral("Reminder Addresses             : \n")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("Reminder Points (Days)         : 60,14,7\n")));
    }

    void badReminderSettingsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("points not numbers")
            << QStringList{"--reminder-points", "30,x"} << "whole numbers of days";
        QTest::newRow("negative point") << QStringList{"--reminder-points", "-1"} << "whole numbers of days";
        QTest::newRow("sender with a space")
            << QStringList{"--sender", "a b@example.com"} << "a mail address";
        QTest::newRow("address with a header")
            << QStringList{"--reminder-address", "a@example.com\r\nBcc: b@example.com"} << "a mail address";
        QTest::newRow("not SMTP") << QStringList{"--smtp", "http://mail.example.com"} << "smtp://host";
        QTest::newRow("password in the URL")
            << QStringList{"--smtp", "smtp://u:secret@mail.example.com"} << "without a password";
    }
    void badReminderSettingsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        RegisterFixture fx;
        const QString reg = fx.create();
        const Result r = runCli(QStringList{QStringLiteral("settings"), reg} + args);
        EXPECT_EXIT(r, 2);
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        QCOMPARE(
            RegisterFixture::scalar(reg, QStringLiteral("SELECT Sender FROM tblReminderSettings")).toString(),
            QString());
    }

    // One line a mail; the second run finds nothing due.
    void remindSendsEachReminderOnce()
    {
        RegisterFixture fx;
        const QString reg = makeRegister(fx);
        Result r = remind(reg);
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.lines(), (QStringList{address(QStringLiteral("ann")) + "\t1 contract(s)\taccepted",
                                         address(QStringLiteral("team")) + "\t2 contract(s)\taccepted"}));
        QCOMPARE(SmtpTestServer::storedMail(m_tag).size(), 2);
        QCOMPARE(logRows(reg), 3);

        r = remind(reg);
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.out, QString());
        QVERIFY(r.err.contains(QStringLiteral("No reminders are due.")));
        QCOMPARE(SmtpTestServer::storedMail(m_tag).size(), 2);
        r = runCli({QStringLiteral("settings"), reg, QStringLiteral("--json")});
        const QJsonObject o =
            QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("reminders")].toObject();
        QCOMPARE(o[QStringLiteral("lastRun")].toString(), QStringLiteral("2024-06-01 00:00:00"));
    }

    // Server down: exit 1, nothing logged; the next run sends it.
    void serverDownIsRetriedNextRun()
    {
        RegisterFixture fx;
        const QString reg = makeRegister(fx);
        Result r = remind(reg, {QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:1")});
        EXPECT_EXIT(r, 1);
        QCOMPARE(r.lines().size(), 2);
        for (const QString &line : r.lines())
            QVERIFY2(line.contains(QStringLiteral("\tfailed: ")), qPrintable(line));
        QCOMPARE(logRows(reg), 0);
        EXPECT_EXIT(remind(reg), 0);
        QCOMPARE(SmtpTestServer::storedMail(m_tag).size(), 2);
    }

    // A mark stops a contract's reminders until it is cleared (or, for a snooze, the day comes).
    void marksStopAContract()
    {
        RegisterFixture fx;
        const QString reg = makeRegister(fx);
        auto mark = [&](const QStringList &more) {
            return runCli(QStringList{QStringLiteral("mark"), reg, QStringLiteral("1")} + more);
        };
        auto dueNames = [&](const QString &at) {
            const Result r = runCli(
                {QStringLiteral("remind"), reg, QStringLiteral("--at"), at, QStringLiteral("--dry-run")});
            return QStringList{r.out.contains(QStringLiteral("* Lease")) ? QStringLiteral("Lease")
                                                                         : QString(),
                               r.out.contains(QStringLiteral("* Van")) ? QStringLiteral("Van") : QString()};
        };
        Result r = mark({QStringLiteral("--handled")});
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.out, QStringLiteral("Contract 1: handled\n"));
        QCOMPARE(dueNames(QStringLiteral("2024-06-01")), (QStringList{QString(), "Van"}));
        EXPECT_EXIT(mark({QStringLiteral("--snooze-until"), QStringLiteral("2024-06-10")}), 0);
        QCOMPARE(dueNames(QStringLiteral("2024-06-01")), (QStringList{QString(), "Van"}));
        QCOMPARE(dueNames(QStringLiteral("2024-06-10")), (QStringList{"Lease", QString()}));
        EXPECT_EXIT(mark({QStringLiteral("--clear")}), 0);
        QCOMPARE(dueNames(QStringLiteral("2024-06-01")), (QStringList{"Lease", "Van"}));
        EXPECT_EXIT(mark({}), 2);
        EXPECT_EXIT(mark({QStringLiteral("--handled"), QStringLiteral("--clear")}), 2);
        r = runCli({QStringLiteral("mark"), reg, QStringLiteral("99"), QStringLiteral("--handled")});
        EXPECT_EXIT(r, 1);
        QVERIFY(r.err.contains(QStringLiteral("no contract with the ID 99")));
    }

    // Read-Only: the dry run shows the mails and writes nothing; sending is refused.
    void readOnlyMayDryRun()
    {
        RegisterFixture fx;
        const QString reg = makeRegister(fx);
        grant(reg, ReadOnly);
        Result r = remind(reg);
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(RightsRefusalText(ReadOnly)), qPrintable(describe(r)));
        r = remind(reg, {QStringLiteral("--dry-run")});
        EXPECT_EXIT(r, 0);
        QVERIFY(r.out.contains(QStringLiteral("To: ") + address(QStringLiteral("team"))));
        QVERIFY(
            r.out.contains(QStringLiteral("Subject: Pactora: 2 contracts need attention, the nearest ending "
                                          "2024-06-04")));
        QVERIFY(r.out.contains(QStringLiteral("* Lease")) && r.out.contains(QStringLiteral("* Van")));
        QCOMPARE(logRows(reg), 0);
        QCOMPARE(SmtpTestServer::storedMail(m_tag).size(), 0);
        r = runCli(
            {QStringLiteral("settings"), reg, QStringLiteral("--sender"), QStringLiteral("x@example.com")});
        EXPECT_EXIT(r, 1);
        QVERIFY2(r.err.contains(RightsRefusalText(ReadOnly)), qPrintable(describe(r)));
    }
};

QTEST_GUILESS_MAIN(TestCliRemind)
#include "tst_cli_remind.moc"
