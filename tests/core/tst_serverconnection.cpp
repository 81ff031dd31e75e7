// A server connection that goes away: a save under way is undone and said so,
// the next statement connects again. Runs against the private test cluster.
#include "RegisterFixture.h"
#include "TestServer.h"
#include "core/Error.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/ServerConnection.h"
#include "core/db/Transaction.h"

#include <QtTest>

namespace {

// Runs the statement on c and returns the column named N as a 64-bit number, so each statement
// passed here names its one result column N, as in "SELECT count(*) AS N".
qint64 scalar(Connection &c, const QString &sql)
{
    Query q(c);
    q.setSql(sql);
    q.open();
    return q.field(QStringLiteral("N")).value().toLongLong();
}

// Ends the connection's server process from a second connection, as an
// administrator or a restarted server would.
void terminateBackend(qint64 pid)
{
    // QVERIFY and QTRY_VERIFY return from this helper only, so a failure here is recorded but the
    // calling test goes on. In the wait below, count(*) falls to 0 once the process has left
    // pg_stat_activity, and 1/0 then makes the statement fail, which the negated check polls for.
    QVERIFY(TestServer::adminExec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    // The server process is gone once it no longer shows among the others.
    QTRY_VERIFY(!TestServer::adminExec(
        QStringLiteral("SELECT 1/count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)));
}

} // namespace

class TestServerConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lostInSaveRollsBackThenReconnects();
    void lostWhileIdleReconnectsBeforeTheStatement();
    void reconnectKeepsPasswordAndRights();
    void passwordAddedForOneConnection_data();
    void passwordAddedForOneConnection();
    void testTellsWhatTheDatabaseHolds();

private:
    QString m_register;
};

void TestServerConnection::initTestCase()
{
    m_register = TestServer::cluster().address(TestServer::newDatabase());
    CreateDatabaseAtVersion(m_register, RequiredDBVersion, RegisterFixture::appDir());
}

void TestServerConnection::lostInSaveRollsBackThenReconnects()
{
    RegisterFixture fx;
    QVERIFY(fx.dm->OpenDatabase(m_register));
    Connection &c = fx.dm->ADOConnection();
    // Counted before the save so the check after it can show that not even the first insert was
    // kept.
    const qint64 before = scalar(c, "SELECT count(*) AS N FROM tblPartys");
    const qint64 pid = scalar(c, "SELECT pg_backend_pid() AS N");
    try {
        Transaction t(c);
        Query insert(c);
        insert.setSql("INSERT INTO tblPartys (PartyName) VALUES (:Name)");
        insert.setParam("Name", "first of two");
        insert.execSql();
        // The first row has already gone to the old server process; ending the process here puts
        // the loss inside the open transaction, between the two inserts.
        terminateBackend(pid);
        insert.setParam("Name", "second of two");
        insert.execSql();
        t.commit();
        QFAIL("the save went through a lost connection");
    } catch (const PctError &e) {
        QVERIFY2(e.message().contains("connection to the database server was lost"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("not stored"), qPrintable(e.message()));
    }
    // The Transaction object was destroyed as the exception left the try block; afterwards the
    // connection must report no transaction open.
    QVERIFY(!c.inTransaction());
    // The next command connects again and finds nothing of the save.
    QCOMPARE(scalar(c, "SELECT count(*) AS N FROM tblPartys"), before);
    // A different process id shows the query ran on a new server connection rather than on the old
    // one.
    QVERIFY(scalar(c, "SELECT pg_backend_pid() AS N") != pid);
    Transaction again(c);
    Query insert(c);
    insert.setSql("INSERT INTO tblPartys (PartyName) VALUES ('after')");
    insert.execSql();
    again.commit();
    // One committed insert after the reconnection raises the count by exactly one: before + 1.
    QCOMPARE(scalar(c, "SELECT count(*) AS N FROM tblPartys"), before + 1);
}

void TestServerConnection::lostWhileIdleReconnectsBeforeTheStatement()
{
    RegisterFixture fx;
    QVERIFY(fx.dm->OpenDatabase(m_register));
    Connection &c = fx.dm->ADOConnection();
    // A statement prepared on the old connection must not be reused on the new one.
    const qint64 pid = scalar(c, "SELECT pg_backend_pid() AS N");
    terminateBackend(pid);
    // Once the end of the connection has reached this side, the next statement
    // connects again before it runs, and nobody hears of it.
    QTRY_VERIFY(c.dialect().connectionLost(c.database()));
    const qint64 newPid = scalar(c, "SELECT pg_backend_pid() AS N");
    QVERIFY(newPid != pid);
    QVERIFY(c.isOpen());
    QVERIFY(fx.prompter.texts().isEmpty());
}

// Uses a database of its own so the grants to the password user touch no other test's register.
void TestServerConnection::reconnectKeepsPasswordAndRights()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase();
    CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
    TestServer::adminExec(
        QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(cluster.passwordUser), database);
    TestServer::adminExec(
        QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1").arg(cluster.passwordUser),
        database);
    // With no PGPASSWORD and a password file that does not exist, the PostgreSQL client finds no
    // password by itself, so one must come from the prompter; these settings stay for the rest of
    // the run.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent");

    RegisterFixture fx;
    // One password is queued; if the open fails, the texts the prompter was shown explain why.
    fx.prompter.passwords = {cluster.password};
    QVERIFY2(fx.dm->OpenDatabase(cluster.tcpAddress(database)), qPrintable(fx.prompter.texts().join("\n")));
    Connection &c = fx.dm->ADOConnection();
    const quint8 rights = c.rights();
    terminateBackend(scalar(c, "SELECT pg_backend_pid() AS N"));
    // Asked once at open; the reconnection uses the password kept in memory.
    QCOMPARE(scalar(c, "SELECT count(*) AS N FROM tblSettings"), 1);
    // The reconnection asked no second time and left the rights as they were read at open.
    QCOMPARE(fx.prompter.passwordPrompts.size(), 1);
    QCOMPARE(c.rights(), rights);
}

// A host with port and user; a socket folder and user given in the query, with a password full of
// URL signs; and options in the query, with a password holding "@", "/" and "?".
void TestServerConnection::passwordAddedForOneConnection_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::newRow("host") << "postgresql://anna@db.example:5433/contracts"
                          << "s3cret";
    QTest::newRow("socket, signs") << "postgresql:///contracts?host=/run/pg&user=anna"
                                   << "a&b=c+d% e#f";
    QTest::newRow("with options") << "postgresql://h/c?sslmode=require"
                                  << "p@ss/word?";
}

void TestServerConnection::passwordAddedForOneConnection()
{
    QFETCH(QString, address);
    QFETCH(QString, password);
    const RegisterAddress given(address);
    const RegisterAddress with = given.withPassword(password);
    QVERIFY(with.hasPassword());
    // The shown form is the same with or without the password, so the password never reaches what
    // the user sees.
    QCOMPARE(with.shown(), given.shown());
    const RegisterAddress::Server &plain = given.server();
    const RegisterAddress::Server &added = with.server();
    QCOMPARE(added.host, plain.host);
    QCOMPARE(added.database, plain.database);
    QCOMPARE(added.user, plain.user);
    QCOMPARE(added.options, plain.options);
    // The percent-encoded form is checked too, since a password inside an address appears encoded;
    // "a&b", for instance, becomes "a%26b".
    QVERIFY(!with.shown().contains(QUrl::toPercentEncoding(password)));
    QVERIFY(!with.withoutPassword().hasPassword());
}

// ServerConnection::test reports whether a connection works, whether a password is wanted, and a
// text; each case below is one kind of database or failure.
void TestServerConnection::testTellsWhatTheDatabaseHolds()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    QVERIFY2(ServerConnection::test(m_register)
                 .text.contains("holds a register of version " + versionText(RequiredDBVersion)),
             qPrintable(ServerConnection::test(m_register).text));
    const ServerConnection::TestResult empty =
        ServerConnection::test(cluster.address(TestServer::newDatabase()));
    QVERIFY(empty.works);
    QVERIFY2(empty.text.contains("is empty"), qPrintable(empty.text));
    const QString other = TestServer::newDatabase();
    // One table that is not part of a register is enough for "other than a register".
    TestServer::adminExec("CREATE TABLE stock (id int)", other);
    QVERIFY(ServerConnection::test(cluster.address(other)).text.contains("other than a register"));

    const ServerConnection::TestResult refused =
        ServerConnection::test(QStringLiteral("postgresql://x@127.0.0.1:1/db"));
    QVERIFY(!refused.works);
    QVERIFY(!refused.needsPassword);
    QVERIFY2(refused.text.contains("cannot be reached"), qPrintable(refused.text));

    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent");
    // The environment is the same as above: the TCP address now wants a password, and adding the
    // cluster's password through withPassword makes it work.
    const ServerConnection::TestResult wanted = ServerConnection::test(cluster.tcpAddress(other));
    QVERIFY(!wanted.works);
    QVERIFY(wanted.needsPassword);
    QVERIFY(ServerConnection::test(RegisterAddress(cluster.tcpAddress(other)).withPassword(cluster.password))
                .works);

    // statusText shows the host, port and database of a server address; a register file path gives
    // an empty string.
    QCOMPARE(ServerConnection::statusText(QStringLiteral("postgresql://anna@db.example:5433/contracts")),
             QStringLiteral("Server : db.example:5433   Database : contracts"));
    QCOMPARE(ServerConnection::statusText(QStringLiteral("/tmp/a.pctdb")), QString());
}

QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
