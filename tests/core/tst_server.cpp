// What only a server register meets: passwords asked for and never kept,
// a server that cannot be reached, a database that is no register, two
// programs upgrading at once. Runs against the private test cluster.
#include "RegisterFixture.h"
#include "TestServer.h"
#include "core/access/AccessList.h"
#include "core/access/Messages.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/register/uDataModule.h"

#include <QElapsedTimer>
#include <QtTest>

// Each slot makes its own database on the test cluster through TestServer::newDatabase. The slots
// share only the cluster and its users.
class TestServerRegisters : public QObject
{
    Q_OBJECT
private slots:
    void passwordAskedAgainWhenWrongAndNeverKept();
    void passwordInAddressServesOnlyThatConnection();
    void credentialsFromTheUsersOwnFiles();
    void badAddressesRefused_data();
    void badAddressesRefused();
    void openErrorsNameTheCause();
    void overlappingUpgradesRunEachStepOnce();
    void rolesWithoutWriteGrantsReadOnly();
};

void TestServerRegisters::passwordAskedAgainWhenWrongAndNeverKept()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase();
    // Creates a register at the required version, then gives it and its tables to the password
    // user so that user can open it.
    CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
    TestServer::adminExec(
        QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, cluster.passwordUser));
    TestServer::adminExec(
        QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(cluster.passwordUser), database);
    // With no PGPASSWORD and a password file that does not exist, libpq finds no stored password
    // and the prompt is the only source.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent");

    RegisterFixture fx;
    const QString address = cluster.tcpAddress(database);
    // The prompter answers wrong first, then right. Two prompts show that a refused password is
    // asked for again.
    fx.prompter.passwords = {QStringLiteral("wrong"), cluster.password};
    QVERIFY2(fx.dm->OpenDatabase(address), qPrintable(fx.prompter.texts().join("\n")));
    QCOMPARE(fx.prompter.passwordPrompts.size(), 2);
    QVERIFY(fx.prompter.passwordPrompts.first().contains(address));
    // The path kept after opening holds no password.
    QVERIFY(!fx.dm->DatabasePath().contains(cluster.password));

    // Declining the prompt ends the open with the server's reason.
    RegisterFixture declined;
    // A nullopt answer declines the prompt. The open must fail and report the server's refusal.
    declined.prompter.passwords = {std::nullopt};
    QVERIFY(!declined.dm->OpenDatabase(address));
    QVERIFY2(declined.prompter.lastText().contains("refused the password"),
             qPrintable(declined.prompter.lastText()));
}

void TestServerRegisters::passwordInAddressServesOnlyThatConnection()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase();
    // The password is part of the URI itself, so no prompt should be needed.
    const QString withPassword = QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
                                     .arg(cluster.passwordUser, cluster.password)
                                     .arg(cluster.port)
                                     .arg(database);
    CreateDatabaseAtVersion(withPassword, RequiredDBVersion, RegisterFixture::appDir());
    RegisterFixture fx;
    QVERIFY2(fx.dm->OpenDatabase(withPassword), qPrintable(fx.prompter.texts().join("\n")));
    QCOMPARE(fx.prompter.passwordPrompts.size(), 0);
    // The kept path equals the plain TCP address, which carries no password.
    QCOMPARE(fx.dm->DatabasePath(), cluster.tcpAddress(database));
    // shown() keeps the password out even when more text follows the address.
    QCOMPARE(RegisterAddress(withPassword + "&password=x").shown().contains(cluster.password), false);
    // The backup of a server register is a register file.
    fx.dm->SetBackupFolder(fx.dir.path());
    // The backup file name ends in "-<database>.pctdb", and the copy reads back at the required
    // version.
    const QString backup = fx.dm->BackupDatabase();
    QVERIFY(backup.endsWith(QStringLiteral("-%1.pctdb").arg(database)));
    QCOMPARE(RegisterFixture::scalar(backup, "SELECT DBVersion FROM tblSettings").toDouble(),
             RequiredDBVersion);
}

void TestServerRegisters::credentialsFromTheUsersOwnFiles()
{
    // libpq's password file and service file serve as they do for psql: no prompt.
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase();
    CreateDatabaseAtVersion(QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
                                .arg(cluster.passwordUser, cluster.password)
                                .arg(cluster.port)
                                .arg(database),
                            RequiredDBVersion, RegisterFixture::appDir());
    RegisterFixture fx;
    // Writes a file in the fixture's folder, readable and writable by its owner only. libpq
    // ignores a password file with wider permissions.
    auto write = [&](const QString &name, const QString &text) {
        QFile file(fx.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    // One password-file line in host:port:database:user:password form, with "*" matching any
    // database.
    write(QStringLiteral("pgpass"), QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                                        .arg(cluster.port)
                                        .arg(cluster.passwordUser, cluster.password));
    // A service named "team" gives host, port, user and database, so the address "service=team"
    // needs nothing else.
    write(QStringLiteral("services"), QStringLiteral("[team]\nhost=127.0.0.1\nport=%1\nuser=%2\ndbname=%3\n")
                                          .arg(cluster.port)
                                          .arg(cluster.passwordUser, database));
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", fx.path(QStringLiteral("pgpass")).toLocal8Bit());
    qputenv("PGSERVICEFILE", fx.path(QStringLiteral("services")).toLocal8Bit());
    // Both the plain address and the service-only URI must open without a prompt, at the required
    // version.
    for (const QString &address :
         {cluster.tcpAddress(database), QStringLiteral("postgresql:///?service=team")}) {
        QVERIFY2(fx.dm->OpenDatabase(address), qPrintable(fx.prompter.texts().join("\n")));
        QCOMPARE(fx.prompter.passwordPrompts, QStringList());
        QCOMPARE(fx.dm->Settings().DBVersion, RequiredDBVersion);
        // Closes the register before the loop opens the next address.
        fx.dm->CloseDatabase();
    }
    // Restores what the other slots expect: a password file path that does not exist, and no
    // service file.
    qputenv("PGPASSFILE", "/nonexistent");
    qunsetenv("PGSERVICEFILE");
}

void TestServerRegisters::badAddressesRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    // The options parameter is not an allowed connection option.
    QTest::newRow("unknown option") << "postgresql://h/db?options=-c%20x"
                                    << "not a connection option";
    // An encoded blank in a value could smuggle in a second key, so any value with blanks is
    // refused.
    QTest::newRow("value with a blank") << "postgresql://h/db?sslmode=require%20host=evil"
                                        << "holds blanks";
    QTest::newRow("not a URI") << "postgresql://[bad/db"
                               << "is not a server address";
}

void TestServerRegisters::badAddressesRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    RegisterFixture fx;
    // Each address is refused, and the last prompter text names the given reason.
    QVERIFY(!fx.dm->OpenDatabase(address));
    QVERIFY2(fx.prompter.lastText().contains(reason), qPrintable(fx.prompter.lastText()));
}

void TestServerRegisters::openErrorsNameTheCause()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    // A port nobody listens on (a privileged one): refused at once, never a hang.
    const int closedPort = 1;
    RegisterFixture fx;
    // An address at a port nobody listens on fails and is reported as unreachable.
    QVERIFY(!fx.dm->OpenDatabase(QStringLiteral("postgresql://x@127.0.0.1:%1/db").arg(closedPort)));
    QVERIFY2(fx.prompter.lastText().contains("cannot be reached"), qPrintable(fx.prompter.lastText()));

    fx.prompter.clear();
    // The cluster has no database of this name.
    QVERIFY(!fx.dm->OpenDatabase(cluster.address("no_such_database")));
    QVERIFY2(fx.prompter.lastText().contains("does not exist on the server"),
             qPrintable(fx.prompter.lastText()));

    fx.prompter.clear();
    // A fresh empty database opens but holds no register.
    QVERIFY(!fx.dm->OpenDatabase(cluster.address(TestServer::newDatabase())));
    QVERIFY2(fx.prompter.lastText().contains("is not a register"), qPrintable(fx.prompter.lastText()));

    fx.prompter.clear();
    const QString newer = cluster.address(TestServer::newDatabase());
    CreateDatabaseAtVersion(newer, RequiredDBVersion, RegisterFixture::appDir());
    {
        Connection c;
        c.open(newer);
        Query q(c);
        // Raises the stored version above the one this program requires.
        q.setSql("UPDATE tblSettings SET DBVersion = 9.9");
        q.execSql();
    }
    QVERIFY(!fx.dm->OpenDatabase(newer));
    QVERIFY(fx.prompter.texts().join("\n").contains("newer than expected"));
}

void TestServerRegisters::overlappingUpgradesRunEachStepOnce()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString address = cluster.address(TestServer::newDatabase());
    // Starts at version 1.0 with 200 contracts, each naming one of 7 administrators (i % 7) and a
    // party of its own, so the upgrade steps have data to move.
    CreateDatabaseAtVersion(address, 1.0, RegisterFixture::appDir());
    {
        Connection c;
        c.open(address);
        Query q(c);
        for (int i = 0; i < 200; ++i) {
            q.setSql(
                "INSERT INTO tblContracts (Name, AdministratorName, OtherCompanyName) VALUES (:N, :A, :O)");
            q.setParam("N", QStringLiteral("C%1").arg(i));
            q.setParam("A", QStringLiteral("Admin %1").arg(i % 7));
            q.setParam("O", QStringLiteral("Party %1").arg(i));
            q.execSql();
        }
    }
    QTemporaryDir home;
    QList<QProcess *> programs;
    // Starts three command-line upgrades of the same database at once, all with the same HOME.
    for (int i = 0; i < 3; ++i) {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path()); // backups go to its documents folder
        p->setProcessEnvironment(env);
        p->start(QDir(RegisterFixture::appDir()).filePath("pactora-cli"), {"upgrade", address, "--yes"});
        programs << p;
    }
    for (QProcess *p : programs) {
        // Each program must finish within 120 seconds and exit 0. Otherwise its error output is
        // shown.
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    Connection c;
    c.open(address);
    Query q(c);
    q.setSql("SELECT (SELECT count(*) FROM tblAdministrators) AS A, (SELECT count(*) FROM tblPartys) AS P, "
             "(SELECT count(*) FROM tblEmailTemplates) AS T, (SELECT DBVersion FROM tblSettings) AS V");
    q.open();
    // 7 administrators and 200 parties, not three times as many, show that each data step ran
    // once.
    QCOMPARE(q.field("A").asInteger(), 7);
    QCOMPARE(q.field("P").asInteger(), 200);
    QCOMPARE(q.field("T").asInteger(), 1);
    QCOMPARE(q.field("V").asFloat(), RequiredDBVersion);
    // Only the program that started from 1.0 backed it up.
    QCOMPARE(QDir(home.filePath("Documents")).entryList({"*.pctdb"}, QDir::Files).size(), 1);
}

void TestServerRegisters::rolesWithoutWriteGrantsReadOnly()
{
    const TestServer::Cluster &cluster = TestServer::cluster();
    const QString database = TestServer::newDatabase();
    CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
    // Roles belong to the whole cluster: named after this test's database.
    const QString reader = database + QStringLiteral("_reader");
    const QString clerk = database + QStringLiteral("_clerk");
    // Creates two login roles, both able to read every table.
    for (const QString &role : {reader, clerk})
        QVERIFY(TestServer::adminExec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role)));
    QVERIFY(TestServer::adminExec(
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1, %2").arg(reader, clerk),
        database));
    // The clerk may change contracts and settings, not parties.
    QVERIFY(TestServer::adminExec(
        QStringLiteral("GRANT INSERT, UPDATE, DELETE ON tblsettings, tblcontracts TO %1").arg(clerk),
        database));
    // Use of the sequences lets the clerk's inserts draw new IDs.
    QVERIFY(TestServer::adminExec(
        QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(clerk), database));
    // Gives the cluster address with its user replaced by the given role.
    auto addressOf = [&](const QString &role) {
        QString address = cluster.address(database);
        return address.replace(QStringLiteral("user=") + cluster.user, QStringLiteral("user=") + role);
    };

    // A reader opens the register read-only, the status says why, a save is refused plainly.
    RegisterFixture fx;
    QVERIFY2(fx.dm->OpenDatabase(addressOf(reader)), qPrintable(fx.prompter.texts().join("\n")));
    // A role without write grants gets ReadOnly rights, and the status line gives the server grant
    // as the cause.
    QCOMPARE(fx.dm->CurrentRights(), quint8(ReadOnly));
    QCOMPARE(AccessMessages::rightsStatus(fx.dm->CurrentRights(), fx.dm->ReadOnlyCause()),
             QStringLiteral("Read-Only (no write grant on the server)"));
    ContractRecord record = NewContractRecord(fx.dm->Settings());
    record.name = QStringLiteral("Lease");
    try {
        // The save must fail with a message that says the role lacks the grant.
        SaveContract(fx.dm->ADOConnection(), record, QDate(2026, 12, 13));
        QFAIL("a reader saved a contract");
    } catch (const PctError &e) {
        QVERIFY2(e.message().contains("does not grant your role"), qPrintable(e.message()));
    }

    // A grant missing for one table is said in plain words, as a foreseen refusal.
    RegisterFixture clerkFx;
    QVERIFY2(clerkFx.dm->OpenDatabase(addressOf(clerk)), qPrintable(clerkFx.prompter.texts().join("\n")));
    // The clerk has write grants on some tables and opens with SuperUser rights. The table it has
    // no grant for is refused only when written.
    QCOMPARE(clerkFx.dm->CurrentRights(), quint8(SuperUser));
    Query q(clerkFx.dm->ADOConnection());
    q.setSql(QStringLiteral("INSERT INTO tblPartys (PartyName) VALUES ('Brandt AG')"));
    try {
        q.execSql();
        QFAIL("the clerk added a party");
    } catch (const PctError &e) {
        // The refusal names the table and is marked foreseen rather than unexpected.
        QVERIFY2(e.message().contains("refused this to your role") && e.message().contains("tblpartys"),
                 qPrintable(e.message()));
        QVERIFY(e.isForeseen());
    }
    // Closes both connections, then drops the database and the two roles, whose grants lived in
    // that database.
    fx.dm->CloseDatabase();
    clerkFx.dm->CloseDatabase();
    TestServer::dropDatabase(database);
    for (const QString &role : {reader, clerk})
        TestServer::adminExec(QStringLiteral("DROP ROLE %1").arg(role));
}

QTEST_GUILESS_MAIN(TestServerRegisters)
#include "tst_server.moc"
