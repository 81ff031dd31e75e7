// One register, either backend: made, upgraded with its data moves, read and
// written through the register's own SQL, copied. The run's backend comes
// from PACTORA_TEST_BACKEND; CTest runs this unit once for each.
#include "RegisterFixture.h"
#include "TestServer.h"
#include "core/Error.h"
#include "core/contracts/ContractList.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterCopy.h"
#include "core/db/RegisterIdentity.h"

#include <QtTest>

namespace {

void run(Connection &c, const QString &sql, const QVariantHash &params = {})
{
    Query q(c);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

QVariant scalar(Connection &c, const QString &sql, const QVariantHash &params = {})
{
    Query q(c);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    q.first();
    return q.eof() ? QVariant() : q.field(q.fieldNames().constFirst()).value();
}

} // namespace

class TestRegisters : public QObject
{
    Q_OBJECT
private slots:
    void upgradeMovesDataAndReadsBackAlike();
    void registerSqlMeansTheSame_data();
    void registerSqlMeansTheSame();
    void copyKeepsKeysAndContinuesThem();
    void copyShowsNothingUntilComplete();
};

void TestRegisters::upgradeMovesDataAndReadsBackAlike()
{
    RegisterFixture fx;
    const QString location = TestServer::newRegisterLocation(fx.dir);
    CreateDatabaseAtVersion(location, 1.0, fx.appDir());
    {
        Connection c;
        c.open(location);
        run(c,
            "INSERT INTO tblContracts (Name, Active, CommencementDate, ReviewReminder, AdministratorName, "
            "OtherCompanyName) VALUES (:Name, :Active, :Start, :Reminder, :Admin, :Other)",
            {{"Name", "Lease"},
             {"Active", false},
             {"Start", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
             {"Reminder", 1},
             {"Admin", "Ann"},
             {"Other", "Acme"}});
    }
    fx.dm->SetBackupFolder(fx.dir.path());
    fx.prompter.answers = {Prompter::Answer::Yes};
    QVERIFY2(fx.dm->OpenDatabase(location), qPrintable(fx.prompter.texts().join("\n")));
    QCOMPARE(fx.dm->Settings().DBVersion, RequiredDBVersion);
    // The backup taken before the upgrade is a register file either way.
    QCOMPARE(QDir(fx.dir.path()).entryList({"2*-*.pctdb"}, QDir::Files).size(), 1);

    Connection &c = fx.dm->ADOConnection();
    QCOMPARE(scalar(c, "SELECT AdministratorName FROM tblAdministrators").toString(), QString("Ann"));
    QCOMPARE(scalar(c, "SELECT PartyName FROM tblPartys").toString(), QString("Acme"));
    Query q(c);
    q.setSql("SELECT * FROM tblContracts LEFT OUTER JOIN tblAdministrators ON "
             "tblContracts.AdministratorID = tblAdministrators.ID");
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.field("tblContracts.Name").asString(), QString("Lease"));
    QCOMPARE(q.field("AdministratorName").asString(), QString("Ann"));
    QCOMPARE(q.field("Active").asBoolean(), false);
    QCOMPARE(q.field("ReviewReminder").asInteger(), 1);
    QCOMPARE(q.field("CommencementDate").asString(), QString("2024-02-29 00:00:00"));
    QCOMPARE(q.field("CommencementDate").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    QVERIFY(q.field("TerminationDate").isNull());

    // @@IDENTITY reads the key of this connection's last insert.
    run(c, "INSERT INTO tblContracts (Name) VALUES (:Name);", {{"Name", "Second"}});
    const int id = scalar(c, "Select @@IDENTITY as NewID From tblContracts;").toInt();
    QCOMPARE(scalar(c, "SELECT Name FROM tblContracts WHERE ID = :ID", {{"ID", id}}).toString(),
             QString("Second"));
}

void TestRegisters::registerSqlMeansTheSame_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("UCASE over Unicode")
        << "SELECT UCASE(Name) AS U FROM tblContracts WHERE ID = 1" << QVariant("ÄRGER & CO");
    QTest::newRow("LIKE ignores case")
        << "SELECT count(*) FROM tblContracts WHERE Name LIKE 'Ärger & co'" << QVariant(1);
    // A backslash is no escape character: it matches itself.
    QTest::newRow("LIKE without escape")
        << "SELECT count(*) FROM tblContracts WHERE Name LIKE 'BACK\\%'" << QVariant(1);
    QTest::newRow("double-quoted text")
        << "SELECT count(*) FROM tblContracts WHERE Name = \"Ärger & Co\"" << QVariant(1);
    QTest::newRow("bracketed alias") << "SELECT Name AS [Contract Name] FROM tblContracts WHERE ID = 2"
                                     << QVariant("back\\slash");
    QTest::newRow("boolean column") << "SELECT count(*) FROM tblContracts WHERE Active = True" << QVariant(2);
}

void TestRegisters::registerSqlMeansTheSame()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    static QTemporaryDir dir;
    static QString location;
    if (location.isEmpty()) {
        location = TestServer::newRegisterLocation(dir);
        CreateDatabaseAtVersion(location, RequiredDBVersion, RegisterFixture::appDir());
        Connection c;
        c.open(location);
        run(c, "INSERT INTO tblContracts (ID, Name) VALUES (1, :Name)", {{"Name", "Ärger & Co"}});
        run(c, "INSERT INTO tblContracts (ID, Name) VALUES (2, :Name)", {{"Name", "back\\slash"}});
    }
    Connection c;
    c.open(location);
    QCOMPARE(scalar(c, sql).toString(), expected.toString());
}

void TestRegisters::copyKeepsKeysAndContinuesThem()
{
    RegisterFixture fx;
    const QString source = TestServer::newRegisterLocation(fx.dir, "source");
    CreateDatabaseAtVersion(source, RequiredDBVersion, fx.appDir());
    Connection c;
    c.open(source);
    run(c, "INSERT INTO tblContracts (ID, Name, TerminationDate) VALUES (40, 'Far', :End)",
        {{"End", QDate(2030, 1, 31)}});
    run(c, "DELETE FROM tblEmailTemplates");
    run(c, "INSERT INTO tblHistory (ID, ChangedAt, TableName, RecordID, Action, FieldName) VALUES "
           "(70, '2024-01-01 00:00:00', 'tblContracts', 40, 'update', 'QTY')");
    // Into a file and back onto this run's backend.
    const QString file = fx.path("copy.pctdb");
    const QList<CopiedTable> tables = CopyRegister(c, file, fx.appDir());
    QCOMPARE(tables.size(), 13);
    for (const CopiedTable &t : tables)
        QCOMPARE(t.targetRows, t.sourceRows);
    Connection fileCopy;
    fileCopy.open(file);
    const QString back = TestServer::newRegisterLocation(fx.dir, "back");
    CopyRegister(fileCopy, back, fx.appDir());

    Connection b;
    b.open(back);
    // A copy is the same register: it keeps its identity.
    QVERIFY(!RegisterIdentity(c).isEmpty());
    QCOMPARE(RegisterIdentity(b), RegisterIdentity(c));
    QCOMPARE(scalar(b, "SELECT TerminationDate FROM tblContracts WHERE ID = 40").toString(),
             QString("2030-01-31 00:00:00"));
    QCOMPARE(scalar(b, "SELECT count(*) FROM tblEmailTemplates").toInt(), 0);
    run(b, "INSERT INTO tblContracts (Name) VALUES ('Next')");
    QCOMPARE(scalar(b, "SELECT @@IDENTITY AS ID").toInt(), 41);
    // The history goes on after the rows copied with it.
    run(b, "INSERT INTO tblHistory (ChangedAt, TableName, RecordID, Action, FieldName) VALUES "
           "('2024-01-02 00:00:00', 'tblContracts', 41, 'insert', 'Name')");
    QCOMPARE(scalar(b, "SELECT MAX(ID) FROM tblHistory").toInt(), 71);
    // A file copy never replaces a file.
    QVERIFY_THROWS_EXCEPTION(PctError, CopyRegister(c, file, fx.appDir()));

    // A copy that fails half-way leaves nothing behind: no file, an empty database.
    run(c, "DROP TABLE tblLinkedFiles");
    const QString failed = TestServer::newRegisterLocation(fx.dir, "failed");
    QVERIFY_THROWS_EXCEPTION(PctError, CopyRegister(c, failed, fx.appDir()));
    if (RegisterAddress::isServerText(failed)) {
        Connection emptied;
        emptied.open(failed);
        QCOMPARE(emptied.tables(), QStringList());
    } else {
        QVERIFY(!QFileInfo::exists(failed));
    }
}

// Whatever moment a copy stops at (a kill, a lost power), the target shows no
// register: a file gets its name only once complete and checked, a server
// database its tables only with its rows.
void TestRegisters::copyShowsNothingUntilComplete()
{
    RegisterFixture fx;
    const QString source = TestServer::newRegisterLocation(fx.dir, "source");
    CreateDatabaseAtVersion(source, RequiredDBVersion, fx.appDir());
    Connection c;
    c.open(source);
    run(c, "INSERT INTO tblContracts (Name) VALUES ('Lease')");
    const QString target = TestServer::newRegisterLocation(fx.dir, "target");
    QStringList seen;
    CopyRegister(c, target, fx.appDir(), [&](const QString &table, int, int) {
        if (RegisterAddress(target).isServer()) {
            Connection outside;
            outside.open(target);
            if (!outside.tables().isEmpty())
                seen << table + ": " + outside.tables().join(u',');
        } else if (QFileInfo::exists(target)) {
            seen << table + ": the file is there";
        }
    });
    QCOMPARE(seen, QStringList());
    Connection copy;
    copy.open(target);
    QCOMPARE(scalar(copy, "SELECT Name FROM tblContracts").toString(), QString("Lease"));
    if (RegisterAddress(target).isFile())
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"source.pctdb", "target.pctdb"}));
}

QTEST_GUILESS_MAIN(TestRegisters)
#include "tst_registers.moc"
