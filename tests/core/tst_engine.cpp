// The query object and connection on a real register of the run's backend:
// what every form relies on from the engine. Locks, day numbers and the
// integrity check are the file engine's own and run on a register file.
#include "RegisterFixture.h"
#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <QSqlQuery>
#include <QtTest>

class TestEngine : public QObject
{
    Q_OBJECT

    RegisterFixture fx;
    QString file;       // the run's backend
    QString sqliteFile; // always a file

private slots:
    void initTestCase()
    {
        QVERIFY(fx.dir.isValid());
        file = fx.create();
        sqliteFile = fx.createFile(QStringLiteral("file.pctdb"));
        for (const QString &target : {file, sqliteFile})
            RegisterFixture::exec(
                target,
                {
                    QStringLiteral(
                        "INSERT INTO tblAdministrators (AdministratorName, AdministratorPhone) VALUES "
                        "('Ann', '555')"),
                    QStringLiteral("INSERT INTO tblContracts (Name, QTY, AdministratorID, TerminationDate, "
                                   "ReviewReminder) "
                                   "VALUES ('Lease', 3, 1, '2024-06-30 00:00:00', '1')"),
                    QStringLiteral("INSERT INTO tblContracts (Name, QTY) VALUES ('Ölwartung', NULL)"),
                });
    }

    void joinFieldsByQualifiedAndBareName()
    {
        Connection c;
        c.open(file);
        Query q(c);
        q.setSql(
            QStringLiteral("SELECT * FROM tblContracts LEFT JOIN tblAdministrators ON "
                           "tblContracts.AdministratorID = tblAdministrators.ID ORDER BY tblContracts.ID;"));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        q.last();
        q.first();
        QCOMPARE(q.recNo(), 1);
        QCOMPARE(q.field(QStringLiteral("tblContracts.ID")).asInteger(), 1);
        QCOMPARE(q.field(QStringLiteral("tblAdministrators.ID")).asInteger(), 1);
        QCOMPARE(q.field(QStringLiteral("administratorname")).asString(), QStringLiteral("Ann"));
        QCOMPARE(q.field(QStringLiteral("TerminationDate")).asDateTime(),
                 QDateTime(QDate(2024, 6, 30), QTime(0, 0)));
        QVERIFY(q.field(QStringLiteral("ReviewReminder")).asBoolean());
        q.next();
        QCOMPARE(q.recNo(), 2);
        // Outer join: Nulls read as empty text, 0 and false.
        QVERIFY(q.field(QStringLiteral("tblAdministrators.ID")).isNull());
        QCOMPARE(q.field(QStringLiteral("AdministratorName")).asString(), QString());
        QCOMPARE(q.field(QStringLiteral("QTY")).asInteger(), 0);
        QCOMPARE(q.field(QStringLiteral("ReviewReminder")).asBoolean(), false);
        QVERIFY(!q.field(QStringLiteral("TerminationDate")).asDateTime().isValid());
        q.next();
        QVERIFY(q.eof());
        QVERIFY_THROWS_EXCEPTION(PctError, q.field(QStringLiteral("Name")));
        q.first();
        QVERIFY_THROWS_EXCEPTION(PctError, q.field(QStringLiteral("NoSuchField")));
    }

    void registerDialect()
    {
        Connection c;
        c.open(file);
        Query q(c);
        // "text" literals, [aliases] with spaces, UCASE over Unicode, trailing ";".
        q.setSql(QStringLiteral("SELECT Name AS [Contract Name] FROM tblContracts "
                                "WHERE UCASE(Name) LIKE \"%ÖLW%\" AND Name <> \"it's\";"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.field(QStringLiteral("Contract Name")).asString(), QStringLiteral("Ölwartung"));

        // A parameter used twice binds the same value; a colon in a literal is text.
        q.setSql(QStringLiteral("SELECT count(*) AS N FROM tblContracts WHERE (Name = :N OR Notes = :N) AND "
                                "\"a:b\" = 'a:b';"));
        q.setParam(QStringLiteral("N"), QStringLiteral("Lease"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("N")).asInteger(), 1);
    }

    void identityAfterInsert()
    {
        Connection c;
        c.open(file);
        Query q(c);
        q.setSql(QStringLiteral("INSERT INTO tblEmailTemplates (Name) VALUES (:Name);"));
        q.setParam(QStringLiteral("Name"), QStringLiteral("x"));
        QCOMPARE(q.execSql(), 1);
        Query id(c);
        id.setSql(QStringLiteral("SELECT @@IDENTITY AS ID;"));
        id.open();
        QCOMPARE(id.recordCount(), 1);
        const int newId = id.field(QStringLiteral("ID")).asInteger();
        QCOMPARE(
            newId,
            RegisterFixture::scalar(file, QStringLiteral("SELECT max(ID) FROM tblEmailTemplates")).toInt());
        // With FROM a table: one row per row of that table, all the same value.
        id.setSql(QStringLiteral("Select @@IDENTITY as NewID From tblContracts;"));
        id.open();
        QCOMPARE(id.recordCount(), 2);
        for (id.first(); !id.eof(); id.next())
            QCOMPARE(id.field(QStringLiteral("NewID")).asInteger(), newId);
    }

    void datesRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::newRow("day origin") << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("before origin") << QDateTime(QDate(1850, 1, 1), QTime(0, 0));
        QTest::newRow("with time") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
        QTest::newRow("far future") << QDateTime(QDate(9999, 12, 31), QTime(0, 0));
    }
    void datesRoundTrip()
    {
        QFETCH(QDateTime, value);
        Connection c;
        c.open(file);
        c.beginTransaction();
        Query q(c);
        q.setSql(QStringLiteral("UPDATE tblContracts SET CommencementDate = :D WHERE ID = 1;"));
        q.setParam(QStringLiteral("D"), value);
        q.execSql();
        q.setSql(QStringLiteral("SELECT CommencementDate FROM tblContracts WHERE ID = 1;"));
        q.open();
        QCOMPARE(q.field(QStringLiteral("CommencementDate")).asDateTime(), value);
        QCOMPARE(q.field(QStringLiteral("CommencementDate")).asString(), DateText::toStorage(value));
        c.rollback();

        // Day numbers since 1899-12-30 agree between the file engine and Qt.
        Connection f;
        f.open(sqliteFile);
        Query days(f);
        days.setSql(QStringLiteral("SELECT julianday(:D) - 2415018.5 AS Days;"));
        days.setParam(QStringLiteral("D"), value);
        days.open();
        const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
        QCOMPARE(days.field(QStringLiteral("Days")).asFloat(), double(origin.msecsTo(value)) / 86400000.0);
    }

    // Text written by another program with a zone names an instant: it is read
    // in local time, so writing it back keeps the same instant.
    void storedTextWithZoneKeepsTheInstant()
    {
        const QDateTime read = DateText::fromStorage("2024-06-30T10:00:00+03:00");
        QCOMPARE(read.timeSpec(), Qt::LocalTime);
        QCOMPARE(read.toUTC(), QDateTime(QDate(2024, 6, 30), QTime(7, 0), Qt::UTC));
        QCOMPARE(DateText::fromStorage(DateText::toStorage(read)), read);
    }

    void preparedStatementsOutliveTheirQuery()
    {
        Connection c;
        c.open(file);
        const QString sql = QStringLiteral("SELECT Name FROM tblContracts WHERE ID = :ID;");
        for (int id = 1; id <= 2; ++id) {
            Query q(c); // short-lived, as stores make them
            q.setSql(sql);
            q.setParam(QStringLiteral("ID"), id);
            q.open();
            QCOMPARE(q.field(QStringLiteral("Name")).asString(),
                     id == 1 ? QStringLiteral("Lease") : QStringLiteral("Ölwartung"));
            QCOMPARE(c.preparedCount(), 1);
        }
        // A reopened register starts without them: the old ones belong to the old file.
        c.open(file);
        QCOMPARE(c.preparedCount(), 0);
        Query q(c);
        q.setSql(sql);
        q.setParam(QStringLiteral("ID"), 1);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        c.close();
        QCOMPARE(c.preparedCount(), 0);
    }

    void rollbackUndoesDataAndDdl()
    {
        Connection c;
        c.open(file);
        Query q(c);
        c.beginTransaction();
        QVERIFY(c.inTransaction());
        q.setSql(QStringLiteral("CREATE TABLE tblScratch (X INTEGER);"));
        q.execSql();
        q.setSql(QStringLiteral("DELETE FROM tblContracts;"));
        q.execSql();
        c.rollback();
        QVERIFY(!c.inTransaction());
        QVERIFY(!c.tables().contains(QStringLiteral("tblScratch")));
        QCOMPARE(RegisterFixture::scalar(file, QStringLiteral("SELECT count(*) FROM tblContracts")).toInt(),
                 2);
    }

    void tablesAreTheRegistersOwn()
    {
        Connection c;
        c.open(file);
        const QStringList tables = c.tables();
        QVERIFY(tables.contains(QStringLiteral("tblSettings")));
        for (const QString &t : tables)
            QVERIFY2(!t.startsWith(QLatin1String("sqlite_")), qPrintable(t));
    }

    void statementErrorsCarryEngineText()
    {
        Connection c;
        c.open(file);
        Query q(c);
        q.setSql(QStringLiteral("SELECT * FROM tblNothing;"));
        try {
            q.open();
            QFAIL("no error");
        } catch (const PctError &e) {
            QVERIFY2(e.message().contains(QLatin1String("tblNothing"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
        QVERIFY(!q.isOpen());
        // A parameter left unset is an error, not a silent Null.
        q.setSql(QStringLiteral("SELECT * FROM tblContracts WHERE ID = :ID;"));
        QVERIFY_THROWS_EXCEPTION(PctError, q.open());
    }

    // Another user holding the file makes a writer wait, then fail with a
    // message that says what is known: a held write lock means a writer, a
    // commit blocked by readers only that someone is using the register.
    void busyRegisterNamesWhatHoldsIt_data()
    {
        QTest::addColumn<bool>("holderWrites");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a writer holds the write lock") << true << "another user is writing to it";
        QTest::newRow("a reader holds the file") << false << "another user is using it";
    }
    void busyRegisterNamesWhatHoldsIt()
    {
        QFETCH(bool, holderWrites);
        QFETCH(QString, expected);
        Connection first, second;
        first.open(sqliteFile);
        second.setBusyTimeout(300);
        second.open(sqliteFile);
        QSqlQuery hold(first.database());
        if (holderWrites) {
            first.beginTransaction();
        } else {
            // A deferred read keeps its shared lock until it ends.
            QVERIFY(hold.exec(QStringLiteral("BEGIN")));
            QVERIFY(hold.exec(QStringLiteral("SELECT count(*) FROM tblContracts")));
            QVERIFY(hold.next());
        }
        QElapsedTimer t;
        t.start();
        try {
            second.beginTransaction();
            Query update(second);
            update.setSql(QStringLiteral("UPDATE tblContracts SET QTY = QTY + 1;"));
            update.execSql();
            second.commit();
            QFAIL("the write went through while another user held the register");
        } catch (const PctError &e) {
            QVERIFY2(t.elapsed() >= 250, "did not wait for the lock");
            QVERIFY2(e.message().startsWith(QStringLiteral("The register is busy: ") + expected),
                     qPrintable(e.message()));
        }
        second.rollback();
        hold.finish();
        if (holderWrites)
            first.rollback();
        else
            QVERIFY(hold.exec(QStringLiteral("COMMIT")));
        second.beginTransaction(); // free again
        second.rollback();
    }

    // Damage in a file that is not open (a fresh backup copy) is found by its own check.
    void integrityCheckOfAFile()
    {
        const QString copy = fx.path(QStringLiteral("copy.pctdb"));
        QVERIFY(QFile::copy(sqliteFile, copy));
        QCOMPARE(SqliteDialect::checkFile(copy, false), QStringList());
        const int root =
            RegisterFixture::scalar(copy, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                         "name = 'tblContracts'"))
                .toInt();
        const int pageSize = RegisterFixture::scalar(copy, QStringLiteral("PRAGMA page_size")).toInt();
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(qint64(root - 1) * pageSize);
        f.write(QByteArray(16, '\xEE')); // no valid page type, no valid cell count
        f.close();
        QVERIFY(!SqliteDialect::checkFile(copy, true).isEmpty());
        QVERIFY(!SqliteDialect::checkFile(copy, false).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
