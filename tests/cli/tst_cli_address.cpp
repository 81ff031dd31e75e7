// A password written into a server address on pactora-cli's command line: no
// command prints it, whatever is wrong with the address, and other users'
// `ps` stops showing it as soon as the program has read it.
#include "CliProcess.h"
#include "LoopbackPort.h"
#include "RegisterFixture.h"

#include <QtTest>

namespace {

using Result = CliResult;

const QString secret = QStringLiteral("Pw7xQz");

QByteArray commandLineOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCliAddress : public QObject
{
    Q_OBJECT

private slots:
    // A password in each place, with what can be wrong around it, through
    // every command that takes an address: nothing printed holds it.
    void passwordNeverPrinted_data()
    {
        QTest::addColumn<QString>("address");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(LoopbackPort(false).port());
        auto row = [&](const char *name, const QString &text) {
            QTest::newRow(name) << QString(text).replace(QStringLiteral("HOST"), host);
        };
        row("user info", "postgresql://u:Pw7xQz@HOST/db");
        row("user info, bad escape in the path", "postgresql://u:Pw7xQz@HOST/db%ZZ");
        row("user info, bad escape in the password", "postgresql://u:Pw7xQz%ZZ@HOST/db");
        row("user info, a slash", "postgresql://u:Pw7xQz/x@HOST/db");
        row("user info, unknown option", "postgresql://u:Pw7xQz@HOST/db?nosuch=1");
        row("query", "postgresql://u@HOST/db?password=Pw7xQz");
        row("query, bad escape", "postgresql://u@HOST/db?password=Pw7xQz%ZZ");
        row("query, bad escape after", "postgresql://u@HOST/db?password=Pw7xQz&sslmode=%ZZ");
        row("path", "postgresql://u@HOST/db&password=Pw7xQz");
    }
    void passwordNeverPrinted()
    {
        QFETCH(QString, address);
        RegisterFixture fx;
        const QString source = fx.createFile();
        const QList<QStringList> runs{{"info", address},
                                      {"info", address, "--json"},
                                      {"check", address},
                                      {"create", address},
                                      {"demo", address},
                                      {"copy", source, address},
                                      {"copy", address, fx.path("new.pctdb")},
                                      {"list", address},
                                      {"backup", address},
                                      {"list", source, "--status", address}}; // quoted in a usage error
        for (const QStringList &args : runs) {
            const Result r = runCli(args);
            QVERIFY2(r.code == 1 || r.code == 2, qPrintable(args.first() + ": " + describe(r)));
            QVERIFY2(!(r.out + r.err).contains(secret, Qt::CaseInsensitive),
                     qPrintable(args.first() + ": " + describe(r)));
        }
    }

    // While copy waits for a register another program holds, its command line
    // is there for every local user to read: the password is gone from it.
    void passwordHiddenFromTheProcessList()
    {
        RegisterFixture fx;
        const QString source = fx.createFile();
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {source});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE;\n.print locked\n");
        QVERIFY(holder.waitForReadyRead(10000));

        const QString target =
            QStringLiteral("postgresql://u:%1@127.0.0.1:%2/db").arg(secret).arg(LoopbackPort(false).port());
        QProcess cli;
        cli.start(cliProgram(), {"copy", source, target});
        QVERIFY(cli.waitForStarted());
        // It waits for the lock (ten seconds at most): long enough to read
        // its command line once it has hidden the password.
        QByteArray shown;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(shown = commandLineOf(cli.processId())).isEmpty() && !shown.contains(secret.toLatin1()), 8000);
        QCOMPARE(cli.state(), QProcess::Running);
        QVERIFY2(shown.contains("copy") && shown.contains("@127.0.0.1"), shown.constData());

        holder.write("COMMIT;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 1); // nothing listens there
        QVERIFY(!(cli.readAllStandardOutput() + cli.readAllStandardError()).contains(secret.toLatin1()));
    }
};

QTEST_GUILESS_MAIN(TestCliAddress)
#include "tst_cli_address.moc"
