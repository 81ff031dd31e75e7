// pactora-cli settings, template and mailto as a script meets them: a real
// process on a real register, the answer read from the exit code and output.
#include "CliProcess.h"
#include "EmailFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <unistd.h>

namespace {

using Result = CliResult;

// Read-Only (or other) rights for the user running the tests.
void grant(const QString &reg, int rights)
{
    // The SID is built as S-1-22-1- followed by the test process's uid, so the entry names the
    // user running the CLI. A rights value of 1 is the case the tests expect to end in a Read-Only
    // refusal.
    RegisterFixture::exec(reg, {QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                               "('S-1-22-1-%1', %2)")
                                    .arg(::getuid())
                                    .arg(rights)});
}

} // namespace

class TestCliEmail : public QObject
{
    Q_OBJECT

private slots:
    void settingsShowsAndChangesTheDefaults()
    {
        RegisterFixture fx;
        const QString reg = fx.create();
        Result r = runCli({QStringLiteral("settings"), reg});
        EXPECT_EXIT(r, 0);
        // The version is printed with two decimals, and the labels are padded so that the colons
        // line up.
        QVERIFY(r.out.contains(
            QStringLiteral("DB Version                     : %1\n").arg(RequiredDBVersion, 0, 'f', 2)));
        QVERIFY(r.out.contains(QStringLiteral("Default Contract Period (Days) : 365\n")));

        // A negative contract period is accepted, and "off" for the reminder is stored as 0, as
        // the direct reads below show.
        r = runCli({QStringLiteral("settings"), reg, QStringLiteral("--contract-days"), QStringLiteral("-3"),
                    QStringLiteral("--reminder"), QStringLiteral("off"), QStringLiteral("--reminder-days"),
                    QStringLiteral("14"), QStringLiteral("--json")});
        EXPECT_EXIT(r, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("contractDays")).toInt(), -3);
        QCOMPARE(o.value(QStringLiteral("reminder")).toBool(), false);
        QCOMPARE(o.value(QStringLiteral("reminderDays")).toInt(), 14);
        // The value is read from the register itself to prove it was stored and not only echoed in
        // the JSON.
        QCOMPARE(RegisterFixture::scalar(reg, QStringLiteral("SELECT DefContractLifeDays FROM tblSettings"))
                     .toInt(),
                 -3);
        QCOMPARE(
            RegisterFixture::scalar(reg, QStringLiteral("SELECT DefReminderState FROM tblSettings")).toInt(),
            0);
    }

    void badUsageAndReadOnlyRightsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rights");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 marks errors found while reading the arguments: a non-number, an unknown
        // choice, a missing name, two body sources or an unknown action. Exit code 1 marks
        // refusals found against the register.
        QTest::newRow("days not a number")
            << QStringList{"settings", "REG", "--contract-days", "ten"} << 0 << 2;
        QTest::newRow("reminder yes") << QStringList{"settings", "REG", "--reminder", "yes"} << 0 << 2;
        QTest::newRow("settings read-only")
            << QStringList{"settings", "REG", "--contract-days", "1"} << 1 << 1;
        QTest::newRow("add read-only") << QStringList{"template", "add", "REG", "--name", "N"} << 1 << 1;
        QTest::newRow("set read-only")
            << QStringList{"template", "set", "REG", "--id", "10", "--name", "N"} << 1 << 1;
        QTest::newRow("delete read-only")
            << QStringList{"template", "delete", "REG", "--name", "To Admin"} << 1 << 1;
        QTest::newRow("add without name") << QStringList{"template", "add", "REG"} << 0 << 2;
        // A blank name passes argument parsing but is refused later, so this row exits with 1, not
        // 2.
        QTest::newRow("add blank name") << QStringList{"template", "add", "REG", "--name", "  "} << 0 << 1;
        QTest::newRow("add bad to") << QStringList{"template", "add", "REG", "--name", "N", "--to", "boss"}
                                    << 0 << 2;
        // The conflict between --body and --body-file exits with 2 even though the file does not
        // exist, so it is caught before the file is read.
        QTest::newRow("body twice") << QStringList{"template", "add", "REG",         "--name",      "N",
                                                   "--body",   "b",   "--body-file", "/nonexistent"}
                                    << 0 << 2;
        QTest::newRow("body file missing")
            << QStringList{"template", "add", "REG", "--name", "N", "--body-file", "/nonexistent/body.txt"}
            << 0 << 1;
        QTest::newRow("set gone") << QStringList{"template", "set", "REG", "--id", "99", "--name", "N"} << 0
                                  << 1;
        QTest::newRow("delete unknown name")
            << QStringList{"template", "delete", "REG", "--name", "Nobody"} << 0 << 1;
        QTest::newRow("unknown action") << QStringList{"template", "rename", "REG"} << 0 << 2;
        QTest::newRow("mailto without contract")
            << QStringList{"mailto", "REG", "--template", "10"} << 0 << 2;
    }
    void badUsageAndReadOnlyRightsChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rights);
        QFETCH(int, exitCode);
        RegisterFixture fx;
        const QString reg = EmailFixture::create(fx);
        if (rights)
            grant(reg, rights);
        const QByteArray before = RegisterFixture::contents(reg);
        // Each "REG" in the arguments becomes the path of this row's register.
        args.replaceInStrings(QStringLiteral("REG"), reg);
        const Result r = runCli(args);
        EXPECT_EXIT(r, exitCode);
        // Every row, usage error or refusal alike, must print something on stderr.
        QVERIFY(!r.err.isEmpty());
        if (rights == 1)
            QVERIFY2(r.err.contains(QStringLiteral("Read-Only")), qPrintable(r.err));
        QCOMPARE(RegisterFixture::contents(reg), before);
    }

    void templatesAreAddedShownChangedAndDeleted()
    {
        RegisterFixture fx;
        const QString reg = EmailFixture::create(fx);
        const QString bodyFile = fx.path(QStringLiteral("body.txt"));
        QFile f(bodyFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // CRLF line ends and a non-ASCII dash are written as UTF-8, and show must return them
        // exactly, so the body is stored with no line-end conversion or re-encoding.
        f.write(QStringLiteral("Dear <PartyContact>,\r\n\r\nsee <ContractName> — ok\r\n").toUtf8());
        f.close();

        Result r = runCli({QStringLiteral("template"), QStringLiteral("add"), reg, QStringLiteral("--name"),
                           QStringLiteral(" Renewal "), QStringLiteral("--to"), QStringLiteral("local"),
                           QStringLiteral("--subject"), QStringLiteral("Renew <ContractName>"),
                           QStringLiteral("--body-file"), bodyFile});
        EXPECT_EXIT(r, 0);
        const QString id = r.out.trimmed();
        QVERIFY(id.toInt() > 14);

        r = runCli({QStringLiteral("template"), QStringLiteral("show"), reg, QStringLiteral("--id"), id,
                    QStringLiteral("--json")});
        EXPECT_EXIT(r, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The name was given as " Renewal " and must come back trimmed.
        QCOMPARE(o.value(QStringLiteral("name")).toString(), QStringLiteral("Renewal"));
        QCOMPARE(o.value(QStringLiteral("to")).toString(), QStringLiteral("local"));
        QCOMPARE(o.value(QStringLiteral("body")).toString(),
                 QStringLiteral("Dear <PartyContact>,\r\n\r\nsee <ContractName> — ok\r\n"));

        // Only --to and --body are given, so set must leave the subject as it was.
        r = runCli({QStringLiteral("template"), QStringLiteral("set"), reg, QStringLiteral("--id"), id,
                    QStringLiteral("--to"), QStringLiteral("other"), QStringLiteral("--body"),
                    QStringLiteral("B2")});
        EXPECT_EXIT(r, 0);
        r = runCli({QStringLiteral("template"), QStringLiteral("show"), reg, QStringLiteral("--id"), id});
        EXPECT_EXIT(r, 0);
        QVERIFY(r.out.contains(QStringLiteral("To      : other\n")));
        QVERIFY(r.out.contains(QStringLiteral("Subject : Renew <ContractName>\n"))); // kept
        QVERIFY(r.out.endsWith(QStringLiteral("Body    :\nB2\n")));

        // Adding a second template with the same name is allowed; list then shows both.
        r = runCli({QStringLiteral("template"), QStringLiteral("add"), reg, QStringLiteral("--name"),
                    QStringLiteral("Renewal")});
        EXPECT_EXIT(r, 0);
        r = runCli({QStringLiteral("template"), QStringLiteral("list"), reg});
        EXPECT_EXIT(r, 0);
        QCOMPARE(r.out.count(QStringLiteral("\tRenewal\n")), 2);
        QVERIFY(r.out.contains(QStringLiteral("10\tTo Admin\n")));

        // Deleting by name removes every template with that name, here the two Renewal entries.
        r = runCli({QStringLiteral("template"), QStringLiteral("delete"), reg, QStringLiteral("--name"),
                    QStringLiteral("Renewal")});
        EXPECT_EXIT(r, 0);
        QVERIFY(r.out.contains(QStringLiteral("Deleted 2 template(s)")));
        QCOMPARE(
            RegisterFixture::scalar(reg, QStringLiteral("SELECT COUNT(*) FROM tblEmailTemplates")).toInt(),
            5);
    }

    void mailtoPrintsWhatTheWindowHandsOver()
    {
        RegisterFixture fx;
        const QString reg = EmailFixture::create(fx);
        Result r = runCli({QStringLiteral("mailto"), reg, QStringLiteral("--template"),
                           QString::number(EmailFixture::ToOther), QStringLiteral("--contract"),
                           QStringLiteral("1")});
        EXPECT_EXIT(r, 0);
        // Two non-empty lines are expected, and the first is the mailto URL.
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QUrl url(lines.constFirst(), QUrl::StrictMode);
        // A strict parse, re-encoded fully, gives back the same text, so the CLI prints the URL
        // already fully encoded.
        QCOMPARE(url.toString(QUrl::FullyEncoded), lines.constFirst()); // handed over unchanged
        // The recipients end with a ";" separator, which the --open test below expects to be
        // dropped.
        QCOMPARE(url.path(QUrl::FullyDecoded), QStringLiteral("one@p.example;"));
        const QUrlQuery query(url);
        // The "&" in the subject must be percent-encoded, or the query would split it into another
        // item.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("P One: Alpha & Omega"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("Hello Carl,\r\nAdmin ann@admin.example"));

        r = runCli({QStringLiteral("mailto"), reg, QStringLiteral("--template"), QStringLiteral("99"),
                    QStringLiteral("--contract"), QStringLiteral("1")});
        EXPECT_EXIT(r, 1);
        QVERIFY(r.err.contains(QStringLiteral("The email template could not be found.")));
        r = runCli({QStringLiteral("mailto"), reg, QStringLiteral("--template"),
                    QString::number(EmailFixture::BadTo), QStringLiteral("--contract"), QStringLiteral("1")});
        EXPECT_EXIT(r, 1);
        QVERIFY(r.err.contains(QStringLiteral("\"Invalid or no To Party\" in email template.")));
    }

    // --open starts xdg-open once per mail with the text as its one argument.
    void mailtoOpenStartsXdgOpenWithoutAShell()
    {
        RegisterFixture fx;
        const QString reg = EmailFixture::create(fx);
        const QString bin = fx.path(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString log = fx.path(QStringLiteral("xdg-open.log"));
        QFile script(QDir(bin).filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The fake xdg-open appends its argument count and first argument, separated by "|", to
        // the log.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        // PATH is replaced with the fake's directory first, so it is found before any real
        // xdg-open.
        const QMap<QString, QString> env{{QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin")}};
        const Result r = runCli({QStringLiteral("mailto"), reg, QStringLiteral("--template"),
                                 QString::number(EmailFixture::ToOther), QStringLiteral("--contract"),
                                 QStringLiteral("1"), QStringLiteral("--open")},
                                env);
        EXPECT_EXIT(r, 0);
        const QStringList printed = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // As the window hands it to the desktop: recipients separated by ",", none after the last.
        QStringList expected;
        for (const QString &text : printed) {
            QVERIFY(text.contains(QStringLiteral("@p.example;?subject=")));
            // Each printed mailto becomes "1|" plus the same text without the ";" before
            // "?subject=". The 1 requires the whole text to arrive as a single argument.
            expected << QStringLiteral("1|") + QString(text).replace(QStringLiteral("@p.example;?subject="),
                                                                     QStringLiteral("@p.example?subject="));
        }
        QFile logFile(log);
        // QTRY_VERIFY polls until the log holds two lines, so the check does not depend on the
        // script having finished when runCli returns.
        QTRY_VERIFY(logFile.exists() && logFile.size() > 0 &&
                    QString::fromUtf8(RegisterFixture::bytes(log)).count(QLatin1Char('\n')) == 2);
        QStringList seen =
            QString::fromUtf8(RegisterFixture::bytes(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both lists are sorted, so the order in which the two mails were opened does not matter.
        seen.sort();
        expected.sort();
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(TestCliEmail)
#include "tst_cli_email.moc"
