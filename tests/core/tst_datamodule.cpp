// Opening, refusing, closing and backing up registers through the data module.
// What is about the register file itself (damaged files, locks, backups beside
// the file, journals, permissions) runs on files; the rest on the run's backend.
#include "RegisterFixture.h"
#include "core/Error.h"

#include <QScopeGuard>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

class TestDataModule : public QObject
{
    Q_OBJECT

    static const QString CRLF;

private slots:
    void openRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expectedError");
        // %1 stands for the path, %2 for its folder.
        QTest::newRow("missing path") << "missing"
                                      << "\r\nThe file \"%1\" does not exist.";
        QTest::newRow("missing folder") << "missingFolder"
                                        << "\r\nThe folder \"%2\" does not exist.";
        QTest::newRow("directory") << "directory"
                                   << "\"%1\" is a folder, not a register file.";
        QTest::newRow("random bytes") << "random"
                                      << "\"%1\" is not a Pactora register: it is not a database file.";
        QTest::newRow("text file") << "text"
                                   << "\"%1\" is not a Pactora register: it is not a database file.";
        QTest::newRow("0-byte file") << "empty"
                                     << "\"%1\" is not a Pactora register: the file is empty.";
        QTest::newRow("truncated register")
            << "truncated"
            << "The register \"%1\" is damaged (database disk image is malformed)";
        QTest::newRow("other application's SQLite")
            << "foreign"
            << "\"%1\" is not a Pactora register: it is a SQLite database without the register's tables.";
        QTest::newRow("another process holds the lock") << "locked"
                                                        << "The register is busy";
        QTest::newRow("settings without a column") << "missingColumn"
                                                   << "Field 'DefReminderState' not found";
    }
    void openRefusesBadFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expectedError);
        RegisterFixture fx;
        QString path = fx.path(QStringLiteral("bad.pctdb"));
        auto write = [&](const QByteArray &data) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        if (kind == QLatin1String("missingFolder")) {
            path = fx.path(QStringLiteral("gone/bad.pctdb"));
        } else if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("random")) {
            QByteArray data(8192, '\0');
            for (int i = 0; i < data.size(); ++i)
                data[i] = char((i * 7919 + 13) % 251);
            write(data);
        } else if (kind == QLatin1String("text")) {
            write("Name;Termination\nLease;2024-06-30\n");
        } else if (kind == QLatin1String("empty")) {
            write({});
        } else if (kind == QLatin1String("truncated")) {
            const QString full = fx.createFile(QStringLiteral("full.pctdb"));
            QStringList inserts;
            for (int i = 0; i < 300; ++i)
                inserts << QStringLiteral("INSERT INTO tblContracts (Name, Notes) VALUES ('c%1', '%2')")
                               .arg(i)
                               .arg(QString(400, QLatin1Char('x')));
            RegisterFixture::exec(full, inserts);
            write(RegisterFixture::bytes(full).left(8192 * 2));
        } else if (kind == QLatin1String("foreign")) {
            RegisterFixture::exec(path, {QStringLiteral("CREATE TABLE songs (title TEXT)")});
        } else if (kind == QLatin1String("missingColumn")) {
            RegisterFixture::exec(path, {QStringLiteral("CREATE TABLE tblSettings (DBVersion DOUBLE, "
                                                        "DefContractLifeDays INTEGER)"),
                                         QStringLiteral("INSERT INTO tblSettings VALUES (1.9, 365)")});
        }
        QProcess holder;
        if (kind == QLatin1String("locked")) {
            path = fx.createFile(QStringLiteral("locked.pctdb"));
            // Another user in the middle of a write holds the file until we give up.
            holder.start(QStringLiteral("sqlite3"), {path});
            QVERIFY(holder.waitForStarted());
            holder.write("BEGIN EXCLUSIVE; UPDATE tblSettings SET DefContractLifeDays = 1;\n.print locked\n");
            QVERIFY(holder.waitForReadyRead(10000));
            fx.dm->ADOConnection().setBusyTimeout(300);
        }
        const QByteArray before = RegisterFixture::bytes(path);
        expectedError.replace(QStringLiteral("%1"), path)
            .replace(QStringLiteral("%2"), QFileInfo(path).absolutePath());

        QVERIFY(!fx.dm->OpenDatabase(path));
        QVERIFY(!fx.dm->isOpen());
        QCOMPARE(fx.dm->DatabasePath(), path);
        QCOMPARE(fx.prompter.messages.size(), 1);
        const QString text = fx.prompter.lastText();
        QCOMPARE(fx.prompter.messages.first().kind, Prompter::Kind::Error);
        QVERIFY2(text.startsWith(QStringLiteral("The register \"") + path +
                                 QStringLiteral("\" could not be opened.") + CRLF),
                 qPrintable(text));
        QVERIFY2(text.contains(expectedError), qPrintable(text));
        QCOMPARE(RegisterFixture::bytes(path), before);
        if (kind == QLatin1String("missing") || kind == QLatin1String("missingFolder"))
            QVERIFY(!QFileInfo::exists(path));
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    }

    // Another user's lock met on opening is waited for as on saving: the
    // wait is told (and may be cancelled), not sat out frozen.
    void openTellsOfTheLockWait()
    {
        RegisterFixture fx;
        const QString path = fx.createFile(QStringLiteral("held.pctdb"));
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {path});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE; UPDATE tblSettings SET DefContractLifeDays = 1;\n.print locked\n");
        QVERIFY(holder.waitForReadyRead(10000));
        int told = 0;
        fx.dm->ADOConnection().setLockWaitHook([&](int) {
            ++told;
            return false; // the user cancels
        });
        QVERIFY(!fx.dm->OpenDatabase(path));
        QVERIFY(told > 0);
        holder.kill();
        holder.waitForFinished();
    }

    void versionDecisions_data()
    {
        QTest::addColumn<QString>("settings"); // SQL run on a register of the newest version (2.0)
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        const QString notCompatible =
            QStringLiteral("The database is not compatible with this version of Pactora.");
        QTest::newRow("newest opens, no question") << QString() << true << QStringList();
        QTest::newRow("a hair above the newest counts as the newest")
            << "UPDATE tblSettings SET DBVersion = " + QString::number(RequiredDBVersion + 0.004) << true
            << QStringList();
        QTest::newRow("a hair below the newest counts as the newest")
            << "UPDATE tblSettings SET DBVersion = " + QString::number(RequiredDBVersion - 0.0000001, 'f', 7)
            << true << QStringList();
        QTest::newRow("newer") << "UPDATE tblSettings SET DBVersion = 2.5" << false
                               << QStringList{QStringLiteral(
                                                  "The database version is newer than expected.\r\n"
                                                  "Pactora must be upgraded to work with this database.\r\n"
                                                  "Current Database Version   : 2.5\r\n"
                                                  "Expected Database Version : ") +
                                                  versionText(RequiredDBVersion),
                                              notCompatible};
        QTest::newRow("empty settings, upgrade declined")
            << "DELETE FROM tblSettings" << false << QStringList{QStringLiteral("?"), notCompatible};
    }
    void versionDecisions()
    {
        QFETCH(QString, settings);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        RegisterFixture fx;
        const QString path = fx.create();
        if (!settings.isEmpty())
            RegisterFixture::exec(path, {settings});
        if (messages.value(0) == QLatin1String("?"))
            fx.prompter.answers << Prompter::Answer::No;
        const QByteArray before = RegisterFixture::contents(path);
        QCOMPARE(fx.dm->OpenDatabase(path), opens);
        QStringList texts = fx.prompter.texts();
        if (messages.value(0) == QLatin1String("?")) {
            QVERIFY(texts.value(0).contains(QLatin1String("Current Database Version   : 0\r\n")));
            texts[0] = QStringLiteral("?");
        }
        QCOMPARE(texts, messages);
        QCOMPARE(fx.prompter.hides, 1);
        if (!opens)
            QCOMPARE(RegisterFixture::contents(path), before);
        // No backup unless an upgrade ran.
        QCOMPARE(QDir(fx.dir.path()).entryList({QStringLiteral("2*-*.pctdb")}, QDir::Files), QStringList());
    }

    // Settings with two rows: every update changes both, reading takes the first.
    void twoSettingsRows()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        RegisterFixture::exec(path,
                              {QStringLiteral("UPDATE tblSettings SET DefContractLifeDays = 100"),
                               QStringLiteral("INSERT INTO tblSettings (DBVersion, DefContractLifeDays) "
                                              "VALUES (1.9, 200)")});
        QVERIFY(fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->Settings().DefContractLifeDays, 100);
        TPCTSettings changed = fx.dm->Settings();
        changed.DefReminderTimeDays = 12;
        fx.dm->SaveSettings(changed);
        QCOMPARE(RegisterFixture::scalar(
                     path, QStringLiteral("SELECT count(*) FROM tblSettings WHERE "
                                          "DefReminderTimeDays = 12 AND DefContractLifeDays = 100"))
                     .toInt(),
                 2);
    }

    void settingsSaveKeepsCarriedTexts()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        RegisterFixture::exec(
            path, {QStringLiteral("UPDATE tblSettings SET DefAdminName = 'Ann', DefAdminFAX = '9'")});
        QVERIFY(fx.dm->OpenDatabase(path));
        QCOMPARE(fx.dm->Settings().DefContractLifeDays, 365);
        QVERIFY(fx.dm->Settings().DefReminderState);
        QCOMPARE(fx.dm->Settings().DefReminderTimeDays, 30);
        TPCTSettings changed = fx.dm->Settings();
        changed.DefContractLifeDays = 700;
        fx.dm->SaveSettings(changed);
        TPCTSettings reread;
        reread.Load(fx.dm->ADOConnection());
        QCOMPARE(reread.DefContractLifeDays, 700);
        QCOMPARE(reread.DefAdminName, QStringLiteral("Ann"));
        QCOMPARE(reread.DefAdminFAX, QStringLiteral("9"));
        QCOMPARE(reread.DBVersion, RequiredDBVersion);
    }

    void backupNamesCopyAndRefusesSecondInSameSecond()
    {
        RegisterFixture fx;
        const QString path = fx.createFile(QStringLiteral("Contracts.pctdb"));
        RegisterFixture::exec(path, {QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('Lease')")});
        QVERIFY(fx.dm->OpenDatabase(path));
        const QString backup = fx.dm->BackupDatabase();
        QCOMPARE(backup, fx.path(QStringLiteral("20240601-093015-Contracts.pctdb")));
        QCOMPARE(RegisterFixture::scalar(backup, QStringLiteral("SELECT Name FROM tblContracts")).toString(),
                 QStringLiteral("Lease"));
        QCOMPARE(RegisterFixture::scalar(backup, QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));

        const QByteArray first = RegisterFixture::bytes(backup);
        try {
            fx.dm->BackupDatabase();
            QFAIL("second backup in the same second succeeded");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), QStringLiteral("Database backup failed, could not copy file:\r\n"
                                                 "Database file : ") +
                                      path + CRLF + QStringLiteral("Backup file    : ") + backup + CRLF +
                                      QStringLiteral("Last Error : (0x00000011) File exists"));
        }
        QCOMPARE(RegisterFixture::bytes(backup), first);
        // The register stays open and usable, and no partial copy is left behind.
        QVERIFY(fx.dm->isOpen());
        TPCTSettings().Load(fx.dm->ADOConnection());
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        fx.dm->CloseDatabase();
        try {
            fx.dm->BackupDatabase();
            QFAIL("backup without an open register");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), QStringLiteral("Database backup failed, you do not have a database open."));
        }
    }

    // A copy that fails the integrity check never gets the backup's name: the
    // backup is refused with what the check found, and nothing is left.
    void backupRefusesACopyThatFailsTheCheck()
    {
        RegisterFixture fx;
        const QString path = fx.createFile(QStringLiteral("reg.pctdb"));
        // A NULL where the schema says NOT NULL: the engine copies the row as
        // it stands, and the check of the copy finds it.
        RegisterFixture::exec(path, {QStringLiteral("CREATE TABLE tblNotes (Note TEXT)"),
                                     QStringLiteral("INSERT INTO tblNotes VALUES (NULL)"),
                                     QStringLiteral("PRAGMA writable_schema = ON"),
                                     QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE tblNotes "
                                                    "(Note TEXT NOT NULL)' WHERE name = 'tblNotes'")});
        QVERIFY(fx.dm->OpenDatabase(path));
        try {
            fx.dm->BackupDatabase();
            QFAIL("a copy that fails the check was kept");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), QStringLiteral("Database backup failed, could not copy file:\r\n"
                                                 "Database file : ") +
                                      path + CRLF + QStringLiteral("Backup file    : ") +
                                      fx.path(QStringLiteral("20240601-093015-reg.pctdb")) + CRLF +
                                      QStringLiteral("Last Error : The copy failed the integrity check and "
                                                     "was removed (NULL value in tblNotes.Note)."));
        }
        QCOMPARE(QDir(fx.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("reg.pctdb")});
    }

    // Copies left by killed backups go at the next backup and the next open;
    // a copy another program is still writing (locked) and files that are not
    // our copies stay.
    void leftoverBackupCopiesAreRemoved_data()
    {
        QTest::addColumn<bool>("atOpen");
        QTest::newRow("at the next backup") << false;
        QTest::newRow("at the next open") << true;
    }
    void leftoverBackupCopiesAreRemoved()
    {
        QFETCH(bool, atOpen);
        RegisterFixture fx;
        const QString path = fx.createFile(QStringLiteral("reg.pctdb"));
        auto hidden = [&](const QString &name) {
            const QString p = fx.path(name);
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly))
                QTest::qFail(qPrintable(p), __FILE__, __LINE__);
            f.write("SQLite format 3");
            return p;
        };
        const QString uuid = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QStringList stale{
            hidden(QStringLiteral(".reg.pctdb.%1.partial").arg(uuid)),
            hidden(QStringLiteral(".reg.pctdb.%1.partial-journal").arg(uuid)),
            hidden(QStringLiteral(".reg.pctdb.%1.partial-journal").arg(QString(32, QLatin1Char('b'))))};
        const QStringList kept{
            hidden(QStringLiteral(".reg.pctdb.%1.partial").arg(QString(32, QLatin1Char('a')))),
            hidden(QStringLiteral(".reg.pctdb.%1.partial-journal").arg(QString(32, QLatin1Char('a')))),
            hidden(QStringLiteral(".other.pctdb.%1.partial").arg(uuid)),
            hidden(QStringLiteral(".reg.pctdb.partial")), hidden(QStringLiteral("notes.partial"))};
        // The first kept copy is being written by a backup still running.
        const int fd = ::open(QFile::encodeName(kept.first()).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        auto closeFd = qScopeGuard([&] { ::close(fd); });
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_len = 1;
        QVERIFY(::fcntl(fd, F_OFD_SETLK, &lock) == 0);

        QVERIFY(fx.dm->OpenDatabase(path));
        if (!atOpen) {
            for (const QString &p : stale)
                hidden(QFileInfo(p).fileName());
            fx.dm->BackupDatabase();
        }
        for (const QString &p : stale)
            QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
        for (const QString &p : kept)
            QVERIFY2(QFileInfo::exists(p), qPrintable(p));
    }

    void backupIntoAFolderThatCannotBeWritten()
    {
        RegisterFixture fx;
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("shared")));
        const QString folder = fx.path(QStringLiteral("shared"));
        const QString path = fx.createFile(QStringLiteral("shared/reg.pctdb"));
        QVERIFY(fx.dm->OpenDatabase(path));
        if (!RegisterFixture::makeReadOnly(folder))
            QSKIP("cannot make a folder read-only here");
        auto release = qScopeGuard([&] { RegisterFixture::makeWritable(folder); });
        try {
            fx.dm->BackupDatabase();
            QFAIL("backed up into a folder that cannot be written");
        } catch (const PctError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Database backup failed, could not copy file:")),
                     qPrintable(e.message()));
            QVERIFY2(
                e.message().contains(QStringLiteral("The folder \"%1\" cannot be written (").arg(folder)),
                qPrintable(e.message()));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("reg.pctdb")});
    }

    // A backup is asked for by a person: it waits for another user's write
    // well past the ordinary busy time-out, and shows that it waits.
    void backupWaitsForAnotherUsersWrite()
    {
        // The other user finishes writing once the wait has been shown for 2 s.
        struct CommitAfterTwoSeconds : ScriptedPrompter
        {
            QProcess *holder = nullptr;
            void showProgress(const QString &operation, const QString &detail, double position) override
            {
                ScriptedPrompter::showProgress(operation, detail, position);
                if (holder && detail.endsWith(QLatin1String(": 2 s"))) {
                    holder->write("COMMIT;\n");
                    holder->closeWriteChannel();
                    holder->waitForBytesWritten(10000);
                    holder = nullptr;
                }
            }
        } prompter;
        RegisterFixture fx;
        TfrmDataModule dm(prompter, fx.identity, fx.clock, RegisterFixture::appDir());
        const QString path = fx.createFile();
        QVERIFY(dm.OpenDatabase(path));
        dm.ADOConnection().setBusyTimeout(200);
        prompter.clear();
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {path});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE; INSERT INTO tblContracts (Name) VALUES ('saved meanwhile');\n"
                     ".print locked\n");
        QVERIFY(holder.waitForReadyRead(10000));
        prompter.holder = &holder;
        const QString backup = dm.BackupDatabase();
        QVERIFY(holder.waitForFinished(10000) || (holder.kill(), false));
        QCOMPARE(RegisterFixture::scalar(backup, QStringLiteral("SELECT Name FROM tblContracts")).toString(),
                 QStringLiteral("saved meanwhile"));
        QVERIFY2(prompter.progress.contains(
                     QStringLiteral("Backup Database|Waiting for other users to finish writing : 2 s|%1")
                         .arg(100.0 * 2 / 60)),
                 qPrintable(prompter.progress.join(QLatin1Char('\n'))));
        QCOMPARE(prompter.hides, 1);
    }

    void listAndShowTables()
    {
        RegisterFixture fx;
        QVERIFY(fx.dm->OpenDatabase(fx.create()));
        QStringList tables{QStringLiteral("stale")};
        fx.dm->ListTables(tables);
        QCOMPARE(tables.size(), 13);
        QVERIFY(!tables.contains(QStringLiteral("stale")));
        fx.dm->ShowTables();
        QCOMPARE(fx.prompter.lastText(), tables.join(CRLF));
    }

    void transactionOperations()
    {
        RegisterFixture fx;
        const QString path = fx.create();
        QVERIFY(fx.dm->OpenDatabase(path));
        fx.dm->CommitTransaction();   // nothing active: nothing happens
        fx.dm->RollbackTransaction(); // likewise
        Query query(fx.dm->ADOConnection());
        fx.dm->BeginTransaction();
        query.setSql(QStringLiteral("INSERT INTO tblContracts (Name) VALUES (\"a\");"));
        query.execSql();
        fx.dm->RollbackTransaction();
        fx.dm->BeginTransaction();
        query.execSql();
        fx.dm->CommitTransaction();
        QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT count(*) FROM tblContracts")).toInt(),
                 1);
    }

    // A crash in the middle of a write leaves a hot journal; the next open undoes it.
    void leftoverJournalIsRolledBack()
    {
        RegisterFixture fx;
        const QString path = fx.createFile();
        RegisterFixture::exec(path, {QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('kept')")});
        QProcess writer;
        // A child process that starts a big write and dies before committing.
        writer.start(
            QStringLiteral("sqlite3"),
            {path, QStringLiteral("PRAGMA cache_size=1; BEGIN; UPDATE tblContracts SET Name='lost'; "
                                  "INSERT INTO tblContracts (Name, Notes) SELECT 'x', hex(randomblob(5000)) "
                                  "FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                  "WHERE i < 2000) SELECT i FROM n); .shell kill -9 $PPID")});
        writer.waitForFinished(30000);
        if (!QFileInfo::exists(path + QStringLiteral("-journal")))
            QSKIP("could not leave a journal behind on this system");
        QVERIFY(fx.dm->OpenDatabase(path));
        QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("SELECT group_concat(Name) FROM tblContracts"))
                     .toString(),
                 QStringLiteral("kept"));
        QCOMPARE(RegisterFixture::scalar(path, QStringLiteral("PRAGMA integrity_check")).toString(),
                 QStringLiteral("ok"));
    }

    void readOnlyFileOpensForReading()
    {
        RegisterFixture fx;
        const QString path = fx.createFile();
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // Root writes through permission bits; an immutable file stops it too.
        const bool immutable = ::geteuid() == 0;
        if (immutable && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
            QSKIP("cannot make a file read-only for root here");
        auto release = qScopeGuard([&] {
            if (immutable)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        });
        const QByteArray before = RegisterFixture::bytes(path);
        QVERIFY(fx.dm->OpenDatabase(path));
        Query query(fx.dm->ADOConnection());
        query.setSql(QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('x');"));
        try {
            query.execSql();
            QFAIL("wrote to a read-only register");
        } catch (const PctError &e) {
            QVERIFY2(e.message().contains(QLatin1String("readonly")), qPrintable(e.message()));
        }
        fx.dm->CloseDatabase();
        QCOMPARE(RegisterFixture::bytes(path), before);
    }

    void nonAsciiPath()
    {
        RegisterFixture fx;
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("Ordner é #1")));
        const QString path = fx.createFile(QStringLiteral("Ordner é #1/Verträge ü%20.pctdb"));
        QVERIFY(fx.dm->OpenDatabase(path));
        const QString backup = fx.dm->BackupDatabase();
        QVERIFY(backup.endsWith(QStringLiteral("-Verträge ü%20.pctdb")));
        QVERIFY(QFileInfo::exists(backup));
    }
};

const QString TestDataModule::CRLF = QStringLiteral("\r\n");

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
