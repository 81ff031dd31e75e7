// pactora-cli users against the test slapd: the directory as ldap.conf's
// environment variables name it, another domain, the local accounts, and
// what a script reads when the directory fails.
#include "CliProcess.h"
#include "LoopbackPort.h"
#include "TestDirectoryServer.h"
#include "core/access/LocalDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Result = CliResult;

// Runs pactora-cli with the directory given as LDAPURI/LDAPBASE and a home of
// its own, so neither the machine's ldap.conf choices in ~/.ldaprc nor the
// user's preferences take part.
Result cli(const QStringList &args, const QString &uri, const QString &home)
{
    return runCli(args, {{QStringLiteral("HOME"), home},
                         {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")},
                         {QStringLiteral("LDAPURI"), uri},
                         {QStringLiteral("LDAPBASE"), TestDirectoryServer::server().base}});
}

} // namespace

class tst_CliUsers : public QObject
{
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_home;
};

void tst_CliUsers::lists_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("the directory's domain") << QStringList{QStringLiteral("users")} << 13 << "Alice Archer"
                                            << "Zoë Ångström";
    QTest::newRow("another domain") << QStringList{QStringLiteral("users"), QStringLiteral("--domain"),
                                                   QStringLiteral("bulk.test")}
                                    << 5000 << "User 0001"
                                    << "User 5000";
}

void tst_CliUsers::lists()
{
    QFETCH(QStringList, args);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const Result r = cli(args, TestDirectoryServer::server().uri, m_home.path());
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.lines().size(), count);
    QCOMPARE(r.lines().first(), first);
    QCOMPARE(r.lines().last(), last);

    const Result local =
        cli({QStringLiteral("users"), QStringLiteral("--domain"), QStringLiteral("Unix User")},
            TestDirectoryServer::server().uri, m_home.path());
    QCOMPARE(local.code, 0);
    QCOMPARE(local.lines(), LocalDirectory().QueryDirectoryNames(QStringLiteral("Unix User")));
}

void tst_CliUsers::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    QTest::newRow("unreachable") << QStringList{QStringLiteral("users")} << false << 1
                                 << "\" Returned Error : \"Can't contact LDAP server\"\n";
    QTest::newRow("wrong domain") << QStringList{QStringLiteral("users"), QStringLiteral("--domain"),
                                                 QStringLiteral("nowhere.test")}
                                  << true << 1 << "\" Returned Error : \"No such object\"\n";
    QTest::newRow("a FILE") << QStringList{QStringLiteral("users"), QStringLiteral("reg.pctdb")} << true << 2
                            << "users takes no further arguments\nTry \"pactora-cli help users\".\n";
    QTest::newRow("empty domain")
        << QStringList{QStringLiteral("users"), QStringLiteral("--domain=")} << true << 2
        << "--domain takes a domain name, not \"\"\nTry \"pactora-cli help users\".\n";
}

void tst_CliUsers::failures()
{
    QFETCH(QStringList, args);
    QFETCH(bool, reachable);
    QFETCH(int, code);
    QFETCH(QString, err);
    QString uri = TestDirectoryServer::server().uri;
    if (!reachable)
        uri = QStringLiteral("ldap://127.0.0.1:%1").arg(LoopbackPort(false).port());
    const Result r = cli(args, uri, m_home.path());
    QCOMPARE(r.code, code);
    QVERIFY(r.lines().isEmpty());
    QVERIFY2(r.err.endsWith(err), qPrintable(r.err));
    if (code == 1)
        QVERIFY2(r.err.startsWith(QStringLiteral("The following ADO ADSI query failed \"") + uri +
                                  QStringLiteral("/DC=")),
                 qPrintable(r.err));
}

QTEST_GUILESS_MAIN(tst_CliUsers)
#include "tst_cli_users.moc"
