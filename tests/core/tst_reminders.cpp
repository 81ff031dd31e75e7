// Reminder digests: what is due as of an instant, and whole runs against the
// test SMTP server (CTest fixture "smtp"), whose stored messages Python's
// email package reads back.
#include "RegisterFixture.h"
#include "SmtpTestServer.h"
#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/access/Rights.h"
#include "core/dates/DayNumber.h"
#include "core/reminders/ReminderRun.h"
#include "core/reminders/ReminderSettings.h"
#include "core/reminders/ReminderStore.h"
#include "core/reminders/RunLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QtTest>

namespace {

using SmtpTestServer::storedMail;

// Gives the test SMTP server's state as key/value pairs. startTlsWithLogin reads the login user,
// the password and the CA file path from it.
QHash<QString, QString> smtpState()
{
    return SmtpTestServer::state();
}

// Gives the address of the test SMTP server. With startTls true it gives the STARTTLS port, which
// needs a trusted certificate and a login.
QString smtpUrl(bool startTls = false)
{
    return SmtpTestServer::url(startTls);
}

// A line end in SQL text on either backend.
QString crlf()
{
    // A server run uses chr() concatenation and a register file uses char(13, 10). Either way, the
    // same SQL text puts a real CR LF into contract 1's name.
    return TestServer::serverRun() ? QStringLiteral("chr(13) || chr(10)") : QStringLiteral("char(13, 10)");
}
// A lone line feed in SQL text. failedMailIsLeftForTheNextRun uses it to put a second address on
// its own line in ReminderAddresses.
QString lf()
{
    return TestServer::serverRun() ? QStringLiteral("chr(10)") : QStringLiteral("char(10)");
}

// Gives midnight at the start of the given local day, in DayNumber's milliseconds, the unit that
// ReminderContract::termination and DueInput take.
qint64 ms(int y, int m, int d)
{
    return DayNumber::msecsFromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0)));
}

QDateTime runAt()
{
    return QDateTime(QDate(2024, 6, 1), QTime(9, 0));
}

} // namespace

// Some slots call the pure reminder functions directly. The rest build a fresh register with
// makeRegister and run whole reminder runs against the shared test SMTP server, where m_tag keeps
// each test's mail apart.
class TestReminders : public QObject
{
    Q_OBJECT

    QString m_tag;
    // Each address carries m_tag after a plus sign. storedMail(m_tag) therefore sees only mail
    // sent during the present test, however much earlier tests left on the server.
    QString address(const QString &who) const
    {
        return who + QLatin1Char('+') + m_tag + QStringLiteral("@pactora.test");
    }

    // Contracts 1 and 2 due, the rest not; the administrator of 2 has no address that works.
    QString makeRegister(RegisterFixture &fx, const QString &smtp)
    {
        // fx.create() makes a fresh register and gives its path. The statements below fill in
        // administrators, contracts and reminder settings.
        const QString path = fx.create();
        // Contract 2's name is 100000 x's and one non-ASCII letter. digestsArriveOnceEach still
        // expects every line of the team digest to stay within 78 characters.
        const QString longName = QString(100000, QLatin1Char('x')) + QStringLiteral("\u00fc");
        // Contract 1's name holds a real CR LF and then a Bcc line; the digest must show this as
        // text, never as a header. Contract 3 has ReviewReminder FALSE, and contracts 4 and 5 lie
        // outside their windows at runAt.
        RegisterFixture::exec(
            path,
            {QStringLiteral(
                 "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) VALUES "
                 "(1, 'Ann', '%1'), (2, 'Bob', 'not an address')")
                 .arg(address(QStringLiteral("ann"))),
             QStringLiteral("INSERT INTO tblContracts (ID, Name, Serial, TerminationDate, ReviewReminder, "
                            "ReminderDaysBefore, AdministratorID, Active) VALUES "
                            "(1, 'Lease' || %2 || 'Bcc: evil@x.test', 'S-1', '2024-06-20 00:00:00', "
                            "TRUE, 60, 1, TRUE), "
                            "(2, '%1', 'S-2', '2024-06-05 00:00:00', TRUE, 30, 2, TRUE), "
                            "(3, 'Caf\u00e9 off', 'S-3', '2024-06-10 00:00:00', FALSE, 30, 1, TRUE), "
                            "(4, 'Ended long ago', 'S-4', '2024-05-20 00:00:00', TRUE, 30, 1, TRUE), "
                            "(5, 'Far away', 'S-5', '2025-01-01 00:00:00', TRUE, 30, 1, TRUE)")
                 .arg(longName, crlf()),
             QStringLiteral("UPDATE tblReminderSettings SET Sender = 'pactora@pactora.test', SmtpUrl = '%1', "
                            "ReminderAddresses = '%2'")
                 .arg(smtp, address(QStringLiteral("team")))});
        return path;
    }

    ReminderRunReport run(RegisterFixture &fx, ReminderRunOptions options = {})
    {
        // An invalid, unset instant becomes runAt(), so each run that sets no instant sees the
        // same day and repeated runs can be compared.
        if (!options.at.isValid())
            options.at = runAt();
        // Runs against the fixture's open connection with fx.clock as the run's clock. The report
        // lists one entry per mail attempted, plus the problems that kept a contract from being
        // mailed.
        return RunReminders(fx.dm->ADOConnection(), options, fx.clock);
    }

    // Reads tblReminderLog straight from the register. After a full send of makeRegister's data
    // the count is 3: one row per contract per recipient, two for the team digest and one for
    // administrator 1.
    static int logRows(const QString &path)
    {
        return RegisterFixture::scalar(path, QStringLiteral("SELECT COUNT(*) FROM tblReminderLog")).toInt();
    }

private slots:
    // Takes a new 12-character tag from a random UUID before each test, so no stored mail from
    // another test or an earlier run is counted.
    void init() { m_tag = QUuid::createUuid().toString(QUuid::Id128).left(12); }

    // The stage each contract stands at, and whether the log or a mark keeps it quiet.
    void dueAsOfAnInstant_data()
    {
        QTest::addColumn<int>("reminderDays");
        QTest::addColumn<qint64>("termination");
        QTest::addColumn<QList<int>>("logged"); // points logged for this termination
        QTest::addColumn<qint64>("loggedFor");  // the termination the log is for
        QTest::addColumn<int>("mark"); // 0 none, 1 handled now, 2 handled before, 3 snoozed, 4 snooze over
        QTest::addColumn<int>("expected"); // the point due; -2: none
        // These terminations lie 20 and 5 days after the run day: 2024-06-21 and 2024-06-06
        // against 2024-06-01.
        const qint64 t20 = ms(2024, 6, 21), t5 = ms(2024, 6, 6);
        // 2024-07-11 is 40 days away. That is inside the 60 reminder days but beyond the largest
        // point, 30, so the contract is at Review.
        QTest::newRow("enters review")
            << 60 << ms(2024, 7, 11) << QList<int>{} << t20 << 0 << ReminderPoint::Review;
        // With only 10 reminder days, a termination 20 days away is not yet in the window.
        QTest::newRow("not yet in review") << 10 << t20 << QList<int>{} << t20 << 0 << -2;
        // 20 days left is inside 30 but not inside 14. Point 30 is due even though no Review mail
        // was logged first.
        QTest::newRow("first run inside the schedule") << 60 << t20 << QList<int>{} << t20 << 0 << 30;
        QTest::newRow("point reached after review")
            << 60 << t20 << QList<int>{ReminderPoint::Review} << t20 << 0 << 30;
        QTest::newRow("point already sent") << 60 << t20 << QList<int>{30} << t20 << 0 << -2;
        // 5 days left has passed 30, 14 and 7. Only the nearest passed point, 7, is due, so one
        // mail goes out, not three.
        QTest::newRow("several points passed: one mail")
            << 60 << t5 << QList<int>{ReminderPoint::Review} << t5 << 0 << 7;
        // The log entry for point 30 was written for the t5 termination. It does not match t20, so
        // point 30 is due again.
        QTest::newRow("renewed: the old log does not count") << 60 << t20 << QList<int>{30} << t5 << 0 << 30;
        QTest::newRow("handled") << 60 << t20 << QList<int>{} << t20 << 1 << -2;
        // The handled mark's date is one day before the present termination, so it does not
        // silence the contract.
        QTest::newRow("handled for the old date") << 60 << t20 << QList<int>{} << t20 << 2 << 30;
        QTest::newRow("snoozed") << 60 << t20 << QList<int>{} << t20 << 3 << -2;
        QTest::newRow("snooze over") << 60 << t20 << QList<int>{} << t20 << 4 << 30;
        // The last run in DueInput is 2024-05-15. A termination on 2024-05-31 falls between that
        // run and this one, so Expired is due; 2024-05-01 falls before it, so nothing is.
        QTest::newRow("expired since the last run")
            << 60 << ms(2024, 5, 31) << QList<int>{} << t20 << 0 << ReminderPoint::Expired;
        QTest::newRow("expired before the last run")
            << 60 << ms(2024, 5, 1) << QList<int>{} << t20 << 0 << -2;
        // The same early termination does give Expired when a countdown point was logged for it.
        QTest::newRow("expired, countdown mailed")
            << 60 << ms(2024, 5, 1) << QList<int>{1} << ms(2024, 5, 1) << 0 << ReminderPoint::Expired;
        QTest::newRow("expiry sent") << 60 << ms(2024, 5, 31) << QList<int>{ReminderPoint::Expired}
                                     << ms(2024, 5, 31) << 0 << -2;
    }
    void dueAsOfAnInstant()
    {
        QFETCH(int, reminderDays);
        QFETCH(qint64, termination);
        QFETCH(QList<int>, logged);
        QFETCH(qint64, loggedFor);
        QFETCH(int, mark);
        QFETCH(int, expected);
        // Builds one contract with reminders on. The administrator address has capitals, and the
        // recipient is expected in lower case.
        ReminderContract c;
        c.id = 7;
        c.termination = termination;
        c.reminder = true;
        c.reminderDays = reminderDays;
        c.administratorEmail = QStringLiteral("Ann@Example.com");
        QVector<ReminderLogEntry> log;
        // Every logged point belongs to contract 7 and the lower-cased address, and records
        // loggedFor as the termination it was sent about.
        for (int p : logged)
            log.append({7, QStringLiteral("ann@example.com"), p, loggedFor});
        QHash<int, ReminderMark> marks;
        const qint64 at = DayNumber::msecsFromDateTime(runAt());
        // Handled marks carry a termination date: the contract's own date (1), or one day earlier
        // (2), as if handled before a renewal.
        if (mark == 1 || mark == 2)
            marks.insert(7, {7, mark == 1 ? termination : termination - 86400000, std::nullopt, {}});
        // Snooze marks carry an end one day after the run (3), which still silences, or one day
        // before it (4), which is already over.
        if (mark == 3 || mark == 4)
            marks.insert(7, {7, std::nullopt, at + (mark == 3 ? 1 : -1) * 86400000, {}});
        // The run instant, the last run at 2024-05-15, and the countdown points in days before
        // termination.
        DueInput input{at, ms(2024, 5, 15), {1, 7, 14, 30}, {}};
        const DueResult r = FindDueReminders({c}, ReminderLogIndex(log), marks, input);
        // -2 means nothing is due. Any other value means exactly one entry, at that point and to
        // the lower-cased address.
        QCOMPARE(r.due.size(), expected == -2 ? 0 : 1);
        if (expected != -2) {
            QCOMPARE(r.due.first().point, expected);
            QCOMPARE(r.due.first().recipient, QStringLiteral("ann@example.com"));
        }
    }

    void addressesThatCouldBreakAHeaderAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Only a bare address passes. Each refused row holds something that could split a header,
        // add a recipient or lose the domain.
        QTest::newRow("plain") << "a.b+c@example.com" << true;
        QTest::newRow("CR LF and Bcc") << "a@example.com\r\nBcc: x@y.test" << false;
        QTest::newRow("two") << "a@example.com, b@example.com" << false;
        QTest::newRow("display name") << "Ann <a@example.com>" << false;
        QTest::newRow("no domain") << "a@" << false;
        QTest::newRow("space") << "a b@example.com" << false;
    }
    void addressesThatCouldBreakAHeaderAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(IsMailAddress(text), ok);
    }

    // A subject of any text becomes encoded words that decode to it (made one
    // line), each line within the limit, and nothing a reader takes for a header.
    void subjectsAreEncodedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Pactora: 3 contracts need attention";
        QTest::newRow("header injection") << "Lease\r\nBcc: evil@x.test\r\n\r\nbody";
        // Forty ASCII letters, then thirty four-byte UTF-8 sequences. A split at any fixed byte
        // width would land inside a character at some point.
        QTest::newRow("four-byte characters at every cut")
            << QString(40, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x93\x85").repeated(30);
        QTest::newRow("long accented") << QString::fromUtf8("Vertr\xC3\xA4ge \xC3\xBC").repeated(200);
        // Even empty text must yield one encoded word. split() gives a single line, and that line
        // must still pass the prefix check.
        QTest::newRow("empty") << "";
    }
    void subjectsAreEncodedWords()
    {
        QFETCH(QString, text);
        const QByteArray encoded = MailHeaders::encodeWords(text);
        QByteArray decoded;
        // Folded lines are joined by CR LF. Splitting at LF leaves a CR at the end of every piece
        // but the last.
        const QList<QByteArray> lines = encoded.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            if (i + 1 < lines.size()) {
                QVERIFY(line.endsWith('\r'));
                line.chop(1);
            }
            QVERIFY(!line.contains('\r'));
            QVERIFY2(line.size() <= 76, line.constData());
            // Continuation lines start with a space, which folds them into the same header. The
            // first line has none.
            QCOMPARE(line.startsWith(' '), i > 0);
            line = line.trimmed();
            QVERIFY2(line.startsWith("=?UTF-8?B?") && line.endsWith("?="), line.constData());
            // mid(10, size - 12) drops the 10-byte prefix "=?UTF-8?B?" and the 2-byte "?=",
            // leaving only the base64 text.
            const QByteArray bytes = QByteArray::fromBase64(line.mid(10, line.size() - 12));
            // A word that ended mid-character would come back altered from the QString round trip,
            // so equality shows every word holds whole characters.
            QVERIFY(QString::fromUtf8(bytes).toUtf8() == bytes); // each word whole characters
            decoded += bytes;
        }
        // simplified() turns CR LF and runs of blanks into single spaces. The header row is
        // therefore expected to decode to one line: "Lease Bcc: ... body".
        QCOMPARE(QString::fromUtf8(decoded), text.simplified());
    }

    // STARTTLS may be skipped only for a server on this machine.
    void loopbackServers_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << "smtp://127.0.0.1:2525" << true;
        QTest::newRow("127/8") << "smtp://127.1.2.3" << true;
        QTest::newRow("localhost") << "smtp://LocalHost:25" << true;
        QTest::newRow("::1") << "smtp://[::1]:25" << true;
        // A host name that merely begins with 127 is a DNS name, not a loopback address.
        QTest::newRow("a name starting with 127") << "smtp://127.0.0.1.example.com" << false;
        QTest::newRow("another machine") << "smtp://mail.example.com:587" << false;
        // Private addresses still belong to other machines, so STARTTLS stays required for them.
        QTest::newRow("a private address") << "smtp://10.0.0.1" << false;
    }
    void loopbackServers()
    {
        QFETCH(QString, url);
        QFETCH(bool, loopback);
        QCOMPARE(SmtpSender::isLoopback(url), loopback);
    }

    // A mark set through the register silences the contract: handled for its
    // present termination date, or snoozed until a date.
    void marksSilenceAContract()
    {
        RegisterFixture fx;
        const QString path = makeRegister(fx, smtpUrl());
        QVERIFY(fx.dm->OpenDatabase(path));
        Connection &c = fx.dm->ADOConnection();
        // Contract 1 is marked handled for its present termination. Contract 2 is snoozed until
        // two days after the run.
        ReminderStore::markContract(c, 1, true, {}, QStringLiteral("Ann"), runAt());
        ReminderStore::markContract(c, 2, false, runAt().addDays(2), QStringLiteral("Bob"), runAt());
        // Dry runs report mails but write nothing, so the same register can be checked again at
        // other instants.
        ReminderRunOptions dry;
        dry.dryRun = true;
        // At runAt both due contracts are silenced, one handled and one snoozed.
        QCOMPARE(run(fx, dry).mails.size(), 0);
        dry.at = runAt().addDays(3); // the snooze is over; Lease stays handled
        const ReminderRunReport later = run(fx, dry);
        // Three days on, only contract 2 is due, in one mail. Its administrator has no usable
        // address, so that mail is the team's.
        QCOMPARE(later.mails.size(), 1);
        QCOMPARE(later.mails.first().mail.subject.contains(QStringLiteral("1 contract")), true);
        QVERIFY(later.mails.first().mail.text.contains(QStringLiteral("ID: 2")));
        // Renewed: the handled mark was for the old date.
        RegisterFixture::exec(path, {QStringLiteral("UPDATE tblContracts SET TerminationDate = "
                                                    "'2024-06-25 00:00:00' WHERE ID = 1")});
        // Contract 1 now ends 2024-06-25, so its handled mark for 06-20 no longer applies. Back at
        // runAt contract 2 is still snoozed, which leaves two mails about contract 1.
        dry.at = runAt();
        QCOMPARE(run(fx, dry).mails.size(), 2); // Ann and the team, about Lease
        // Marking writes to the register. Read-Only rights make markContract throw PctError.
        c.setRights(ReadOnly);
        QVERIFY_THROWS_EXCEPTION(PctError, ReminderStore::markContract(c, 1, false, {}, {}, runAt()));
    }

    // Every due contract reaches its recipients, as the mail reader sees it,
    // and the second run sends nothing.
    void digestsArriveOnceEach()
    {
        RegisterFixture fx;
        const QString path = makeRegister(fx, smtpUrl());
        QVERIFY(fx.dm->OpenDatabase(path));
        // A real send at runAt. allAccepted() must hold, and the summary is printed if it does
        // not.
        const ReminderRunReport report = run(fx);
        QVERIFY2(report.allAccepted(), qPrintable(report.summary()));
        QCOMPARE(report.mails.size(), 2);
        // Contract 2's administrator address fails IsMailAddress. That is reported as a problem
        // naming the contract, not as a mail.
        QCOMPARE(report.problems.size(), 1); // Bob's address
        QVERIFY(report.problems.first().contains(QStringLiteral("Contract 2")));

        const QJsonArray mail = storedMail(m_tag);
        QCOMPARE(mail.size(), 2);
        QHash<QString, QJsonObject> byTo;
        // Keys each stored message by its first envelope recipient, so the test finds each digest
        // whatever order it arrived in.
        for (const QJsonValue &m : mail)
            byTo.insert(m[QStringLiteral("envelope")][QStringLiteral("to")][0].toString(), m.toObject());
        const QJsonObject team = byTo.value(address(QStringLiteral("team")));
        const QJsonObject ann = byTo.value(address(QStringLiteral("ann")));
        QVERIFY(!team.isEmpty() && !ann.isEmpty());
        const QJsonObject h = team[QStringLiteral("headers")].toObject();
        // The subject counts the contracts and names the nearest termination: 2024-06-05, from
        // contract 2.
        QCOMPARE(h[QStringLiteral("Subject")].toString(),
                 QStringLiteral("Pactora: 2 contracts need attention, the nearest ending 2024-06-05"));
        QCOMPARE(h[QStringLiteral("To")].toString(), address(QStringLiteral("team")));
        QCOMPARE(h[QStringLiteral("Auto-Submitted")].toString(), QStringLiteral("auto-generated"));
        QVERIFY(h[QStringLiteral("Message-ID")].toString().endsWith(QStringLiteral("@pactora.test>")));
        QVERIFY(!h[QStringLiteral("Date")].toString().isEmpty());
        const QJsonArray names = team[QStringLiteral("names")].toArray();
        // "names" lists the header names the reader found. A Bcc among them would mean contract
        // 1's name broke out of the subject or body.
        QVERIFY(!names.contains(QStringLiteral("Bcc")));
        QCOMPARE(team[QStringLiteral("defects")].toArray().size(), 0);
        // Even with contract 2's 100000-character name, no line of the message is longer than 78.
        QVERIFY(team[QStringLiteral("longest")].toInt() <= 78);
        const QString text = team[QStringLiteral("text")].toString();
        const QString html = team[QStringLiteral("html")].toString();
        for (const char *id : {"ID: 2", "ID: 1"}) {
            QVERIFY2(text.contains(QLatin1String(id)), qPrintable(text.left(2000)));
            QVERIFY(html.contains(QLatin1String(id)));
        }
        // Contracts are listed by termination date: contract 2 (06-05) comes before contract 1
        // (06-20).
        QVERIFY(text.indexOf(QStringLiteral("ID: 2")) < text.indexOf(QStringLiteral("ID: 1"))); // by date
        // Contract 1's CR LF is shown as a single space, so the Bcc text stays on its bullet line.
        QVERIFY(text.contains(QStringLiteral("* Lease Bcc: evil@x.test\n")));
        QVERIFY(!text.contains(QStringLiteral("ID: 3")) && !text.contains(QStringLiteral("ID: 4")) &&
                !text.contains(QStringLiteral("ID: 5")));
        QCOMPARE(ann[QStringLiteral("headers")][QStringLiteral("Subject")].toString(),
                 QStringLiteral("Pactora: 1 contract needs attention, the nearest ending 2024-06-20"));
        // 3 rows: contracts 1 and 2 for the team, and contract 1 for its administrator.
        QCOMPARE(logRows(path), 3);

        // The log now covers every due point, so the same instant sends nothing more and the
        // server still holds 2 messages.
        const ReminderRunReport second = run(fx);
        QCOMPARE(second.mails.size(), 0);
        QCOMPARE(storedMail(m_tag).size(), 2);
        // The run's instant is saved as the last run, which later runs use to judge expiries.
        QCOMPARE(ReminderSettings::load(fx.dm->ADOConnection()).lastRunAt, runAt());
    }

    // Nothing is logged for a mail the server did not take; the next run sends it.
    void failedMailIsLeftForTheNextRun()
    {
        RegisterFixture fx;
        // Nothing listens on loopback port 1, so every send in the first run fails.
        const QString path = makeRegister(fx, QStringLiteral("smtp://127.0.0.1:1"));
        // ReminderAddresses gets a second line with an address that the test server refuses.
        RegisterFixture::exec(
            path, {QStringLiteral("UPDATE tblReminderSettings SET ReminderAddresses = '%1' || %2 || "
                                  "'refused@pactora.test'")
                       .arg(address(QStringLiteral("team")), lf())});
        QVERIFY(fx.dm->OpenDatabase(path));
        ReminderRunReport down = run(fx);
        // Three mails are attempted: the administrator's digest and one for each team address.
        QCOMPARE(down.mails.size(), 3);
        QVERIFY(!down.allAccepted());
        // No mail was accepted, so nothing is logged and every mail stays due.
        QCOMPARE(logRows(path), 0);

        ReminderRunOptions options;
        // options.smtpUrl replaces the stored, unreachable URL for this run only.
        options.smtpUrl = smtpUrl();
        const ReminderRunReport up = run(fx, options);
        QVERIFY(!up.allAccepted()); // the refused recipient
        QCOMPARE(up.mails.size(), 3);
        for (const ReminderMailReport &m : up.mails)
            QCOMPARE(m.accepted, m.recipient != QLatin1String("refused@pactora.test"));
        // Only accepted mails are logged: 3 rows, as after a clean run. The refused address's
        // points stay open.
        QCOMPARE(logRows(path), 3);
        QCOMPARE(storedMail(m_tag).size(), 2);
        const ReminderRunReport again = run(fx, options);
        // The logged mails are not resent. Only the refused recipient's mail is tried again.
        QCOMPARE(again.mails.size(), 1); // only the refused one is tried again
        QCOMPARE(again.mails.first().recipient, QStringLiteral("refused@pactora.test"));
    }

    // Sending writes the log: Change rights. A dry run and a trial write nothing.
    void readOnlyMayOnlyLook()
    {
        RegisterFixture fx;
        const QString path = makeRegister(fx, smtpUrl());
        QVERIFY(fx.dm->OpenDatabase(path));
        // Rights are set on the connection the run uses, so the run sees Read-Only.
        fx.dm->ADOConnection().setRights(ReadOnly);
        try {
            // A real run must throw, with the same text that RightsRefusalText gives for
            // Read-Only.
            run(fx);
            QFAIL("sent with Read-Only rights");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), RightsRefusalText(ReadOnly));
        }
        ReminderRunOptions dry;
        dry.dryRun = true;
        const ReminderRunReport report = run(fx, dry);
        QCOMPARE(report.mails.size(), 2);
        ReminderRunOptions trial;
        // A trial goes to this one address. It is allowed under Read-Only, and its two digests are
        // the only stored messages for the tag.
        trial.trialTo = address(QStringLiteral("trial"));
        QVERIFY(run(fx, trial).allAccepted());
        QCOMPARE(storedMail(m_tag).size(), 2);
        // Neither the dry run nor the trial wrote a log row.
        QCOMPARE(logRows(path), 0);
    }

    // A second run while one holds the lock sends nothing; a file's lock left
    // by a killed run expires.
    void runsDoNotOverlap()
    {
        RegisterFixture fx;
        const QString path = makeRegister(fx, smtpUrl());
        QVERIFY(fx.dm->OpenDatabase(path));
        {
            // A second connection to the same register takes the run lock, as another program
            // would.
            Connection other;
            other.open(path);
            RunLock lock(other);
            QVERIFY(lock.tryAcquire(QDateTime::currentDateTime()));
            // While the lock is held, the run reports otherRunBusy and logs nothing. The lock goes
            // with the scope below.
            QVERIFY(run(fx).otherRunBusy);
            QCOMPARE(logRows(path), 0);
        }
        // For a register file only, an owner and an expiry long past are written, as a killed run
        // would leave them. The next run must treat that lock as expired.
        if (!TestServer::serverRun()) {
            RegisterFixture::exec(path,
                                  {QStringLiteral("UPDATE tblReminderSettings SET RunLockOwner = 'killed', "
                                                  "RunLockUntil = '2000-01-01 00:00:00'")});
        }
        const ReminderRunReport report = run(fx);
        QVERIFY(!report.otherRunBusy);
        // The run goes ahead and logs its usual 3 rows.
        QCOMPARE(logRows(path), 3);
    }

    // The STARTTLS port: the test-made certificate must be trusted explicitly,
    // and the login comes from the environment.
    void startTlsWithLogin()
    {
        RegisterFixture fx;
        const QString path = makeRegister(fx, smtpUrl(true));
        QVERIFY(fx.dm->OpenDatabase(path));
        const auto state = smtpState();
        // The user and the CA file come from the server state, but the password is wrong.
        qputenv("PACTORA_SMTP_USER", state.value(QStringLiteral("PACTORA_SMTP_USER")).toUtf8());
        qputenv("PACTORA_SMTP_PASSWORD", "wrong");
        qputenv("PACTORA_SMTP_CAFILE", state.value(QStringLiteral("PACTORA_SMTP_CA")).toUtf8());
        QVERIFY(!run(fx).allAccepted());
        qputenv("PACTORA_SMTP_PASSWORD", state.value(QStringLiteral("PACTORA_SMTP_PASSWORD")).toUtf8());
        // The right password without the CA file fails, because the test-made certificate is not
        // trusted by default.
        qunsetenv("PACTORA_SMTP_CAFILE");
        QVERIFY(!run(fx).allAccepted()); // not trusted
        QCOMPARE(logRows(path), 0);
        qputenv("PACTORA_SMTP_CAFILE", state.value(QStringLiteral("PACTORA_SMTP_CA")).toUtf8());
        qunsetenv("PACTORA_SMTP_PASSWORD");
        ReminderRunOptions asked; // a password from a prompt serves this run alone
        // With PACTORA_SMTP_PASSWORD unset, the password reaches the run only through options.
        asked.password = state.value(QStringLiteral("PACTORA_SMTP_PASSWORD"));
        ReminderRunOptions dry;
        dry.dryRun = true;
        // A dry run needs no login and still finds both digests.
        QCOMPARE(run(fx, dry).mails.size(), 2);
        QVERIFY(run(fx, asked).allAccepted());
        QCOMPARE(logRows(path), 3);
        const QString stored =
            RegisterFixture::scalar(path, QStringLiteral("SELECT SmtpUrl || Sender FROM tblReminderSettings"))
                .toString();
        // The stored URL and sender, read together, hold no trace of the password given for the
        // run.
        QVERIFY(!stored.contains(asked.password));
        const QJsonArray mail = storedMail(m_tag);
        QCOMPARE(mail.size(), 2);
        // The envelope shows that the mail went over TLS and logged in as the user from the state.
        QVERIFY(mail.first()[QStringLiteral("envelope")][QStringLiteral("tls")].toBool());
        QCOMPARE(mail.first()[QStringLiteral("envelope")][QStringLiteral("login")].toString(),
                 state.value(QStringLiteral("PACTORA_SMTP_USER")));
        // Unsets all three variables so that no later test inherits a login or a CA file.
        for (const char *name : {"PACTORA_SMTP_USER", "PACTORA_SMTP_PASSWORD", "PACTORA_SMTP_CAFILE"})
            qunsetenv(name);
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
