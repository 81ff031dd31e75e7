// The change watcher on a real register: it hears what another connection
// changes, with who, and not what the watched connection changes itself;
// it goes on after the server connection is lost, and on a register that
// could not be written when it started.
#include "RegisterFixture.h"

#include "core/access/AccessList.h"
#include "core/contracts/ContractRecord.h"
#include "core/history/ChangeWatcher.h"
#include "core/history/History.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QDate today(2024, 6, 1);

QStringList describe(const QList<RecordChange> &changes)
{
    QStringList out;
    for (const RecordChange &c : changes)
        out << QStringLiteral("%1 %2 %3 by %4").arg(c.table).arg(c.recordId).arg(c.action, c.userName);
    return out;
}

} // namespace

class TestChangeWatcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<RegisterFixture> fx;
    QString file;

    Connection &conn() { return fx->dm->ADOConnection(); }

    // A second user of the register, as another program would be.
    std::unique_ptr<Connection> otherUser()
    {
        auto other = std::make_unique<Connection>();
        other->openLike(conn());
        other->setRights(conn().rights());
        other->setActor(QStringLiteral("S-1-22-1-1001"), QStringLiteral("Unix User\\bob"));
        return other;
    }

    int saveContract(Connection &connection, const QString &name)
    {
        ContractRecord r = NewContractRecord(fx->dm->Settings());
        r.name = name;
        SaveContractAtOnce(connection, r, today);
        return r.id;
    }

    // The first report the watcher makes.
    static QList<RecordChange> nextReport(QSignalSpy &spy)
    {
        if (spy.isEmpty() && !spy.wait(10000))
            return {};
        return spy.takeFirst().at(0).value<QList<RecordChange>>();
    }

private slots:
    void initTestCase() { qRegisterMetaType<QList<RecordChange>>(); }

    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        fx->identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
        file = fx->create();
        QVERIFY(fx->dm->OpenDatabase(file));
    }
    void cleanup() { fx.reset(); }

    // What the watched connection saves is its own and never reported; what
    // another connection saves is, once per record, with who; a second
    // save of the same record after that is reported again.
    void reportsOthersChangesNotItsOwn()
    {
        ChangeWatcher watcher;
        watcher.setInterval(20);
        watcher.start(conn());
        QSignalSpy spy(&watcher, &ChangeWatcher::changed);

        saveContract(conn(), "Own lease");
        auto other = otherUser();
        const int theirs = saveContract(*other, "Their lease");
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(theirs)});

        ContractRecord changed = LoadContract(*other, theirs, fx->dm->Settings(), fx->clock).record;
        changed.qty = 7;
        SaveContractAtOnce(*other, changed, today);
        const QList<RecordChange> report = nextReport(spy);
        QCOMPARE(describe(report),
                 QStringList{QStringLiteral("tblContracts %1 update by Unix User\\bob").arg(theirs)});
        QCOMPARE(report.first().revision, RecordRevision(conn(), HistoryTable::contracts, theirs));
        QVERIFY(report.first().changedAt.isValid());
    }

    // Paused (the window minimised), nothing is read; resumed, what came meanwhile is.
    void pausedWatcherReadsOnResume()
    {
        ChangeWatcher watcher;
        watcher.setInterval(20);
        watcher.start(conn());
        watcher.setPaused(true);
        QSignalSpy spy(&watcher, &ChangeWatcher::changed);
        auto other = otherUser();
        const int theirs = saveContract(*other, "Their lease");
        watcher.check();
        QVERIFY(!spy.wait(200));
        watcher.setPaused(false);
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(theirs)});
    }

    // The server ends the watcher's connection: it connects again, listens
    // again, and reports what was changed while it was away and after.
    void reconnectsAfterTheServerEndedItsConnection()
    {
        if (!TestServer::serverRun())
            QSKIP("a file has no connection to lose");
        ChangeWatcher watcher;
        watcher.setInterval(20);
        watcher.start(conn());
        QVERIFY(watcher.isListening());
        QSignalSpy spy(&watcher, &ChangeWatcher::changed);
        QSignalSpy back(&watcher, &ChangeWatcher::reconnected);

        Query pid(watcher.connection());
        pid.setSql(QStringLiteral("SELECT pg_backend_pid() AS N;"));
        pid.open();
        const qint64 backend = pid.field(QStringLiteral("N")).asInteger();
        pid.close();
        QVERIFY(TestServer::adminExec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend)));
        auto other = otherUser();
        const int whileAway = saveContract(*other, "While away");

        QVERIFY(back.wait(10000));
        QVERIFY(watcher.isListening());
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(whileAway)});
        const int after = saveContract(*other, "After");
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(after)});
    }

    // A look while the file is locked, as during the window's own long write
    // (an import whose progress lets the watcher's timer run), gives up at
    // once instead of waiting out the lock wait on the window's thread; the
    // next look reads what came.
    void lookAtALockedFileDoesNotWait()
    {
        if (TestServer::serverRun())
            QSKIP("about a file's locks");
        ChangeWatcher watcher;
        watcher.setInterval(20);
        watcher.start(conn());
        QSignalSpy spy(&watcher, &ChangeWatcher::changed);
        auto other = otherUser();
        const int theirs = saveContract(*other, "Their lease");
        QSqlQuery lock(conn().database());
        QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QElapsedTimer looked;
        looked.start();
        watcher.check();
        // The lock wait of a connection is 10 s: a look that waited shows.
        QVERIFY2(looked.elapsed() < 5000, qPrintable(QString::number(looked.elapsed())));
        QVERIFY(spy.isEmpty());
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        watcher.check();
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(theirs)});
    }

    // A register in a folder nobody may write to is watched without errors,
    // and changes are heard once it may be written again.
    void watchesARegisterThatCannotBeWritten()
    {
        if (TestServer::serverRun())
            QSKIP("about a file's folder");
        fx->dm->CloseDatabase();
        QVERIFY(QDir(fx->dir.path()).mkdir(QStringLiteral("share")));
        const QString path = fx->createFile(QStringLiteral("share/reg.pctdb"));
        const QString folder = QFileInfo(path).absolutePath();
        if (!RegisterFixture::makeReadOnly(folder))
            QSKIP("cannot make a folder read-only here");
        auto release = qScopeGuard([&] { RegisterFixture::makeWritable(folder); });
        QVERIFY(fx->dm->OpenDatabase(path));
        ChangeWatcher watcher;
        watcher.setInterval(20);
        watcher.start(conn());
        QSignalSpy spy(&watcher, &ChangeWatcher::changed);
        watcher.check();
        QVERIFY(watcher.isWatching());

        RegisterFixture::makeWritable(folder);
        auto other = otherUser();
        other->setRights(SuperUser);
        const int theirs = saveContract(*other, "Their lease");
        QCOMPARE(describe(nextReport(spy)),
                 QStringList{QStringLiteral("tblContracts %1 insert by Unix User\\bob").arg(theirs)});
    }
};

QTEST_GUILESS_MAIN(TestChangeWatcher)
#include "tst_changewatcher.moc"
