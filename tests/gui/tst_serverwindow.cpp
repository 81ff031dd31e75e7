// The window on a register on a PostgreSQL server: the server dialog with its
// test, the password prompt, the status bar, copying a file register to the
// server, and a connection lost under a save. Runs against the test cluster.
#include "GuiFixture.h"
#include "LoopbackPort.h"
#include "RegisterFixture.h"
#include "TestServer.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterUpgrade.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ufrmEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <thread>

namespace {

// Runs `action` on the modal window named `name` once it is on screen; more
// than one may wait at a time (a password prompt inside the server dialog).
void whenModal(const QString &name, std::function<void(QWidget *)> action)
{
    // The predicate compares the modal's objectName exactly. The name is captured by value, so the
    // predicate stays valid after this call returns.
    whenModalShown(
        qApp, [name](QWidget *modal) { return modal->objectName() == name; }, std::move(action));
}

// Screens of the dialogs for a look, when PACTORA_SCREENSHOTS names a folder.
void screenshot(QWidget *widget, const QString &name)
{
    // An unset or empty variable turns screenshots off, so an ordinary run writes no image files.
    const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name + ".png"));
}

// The field is focused and its whole text selected before typing, so the keys replace what is
// there instead of appending. The text arrives as key events, as a user's would, not through
// setText.
void type(QWidget *dialog, const QString &field, const QString &text)
{
    auto *edit = child<QLineEdit>(dialog, field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Answers the password prompts that come, one password each, checking that
// the prompt hides what is typed.
void answerPasswords(QStringList passwords, QStringList *prompts = nullptr)
{
    // Ends the chain: with no passwords left, no further watcher is queued from here.
    if (passwords.isEmpty())
        return;
    // The lambda is mutable so takeFirst can consume its own copy of the list. Each prompt
    // answered queues the next watcher with the rest. For example, {"wrong", pw} answers the first
    // prompt with "wrong" and then waits for one more prompt, which gets pw.
    whenModal("frmPassword", [passwords, prompts](QWidget *dialog) mutable {
        auto *edit = child<QLineEdit>(dialog, "edtPassword");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        if (prompts)
            *prompts << child<QLabel>(dialog, "lblPasswordPrompt")->text();
        screenshot(dialog, "password-dialog");
        QTest::keyClicks(edit, passwords.takeFirst());
        child<QPushButton>(dialog, "btnPasswordOk")->click();
        answerPasswords(passwords, prompts);
    });
}

// Opens a connection of its own as the cluster user to the named database and returns the first
// column of the first row as an integer. It returns -1 if the open fails, the query fails or no
// row comes back.
qint64 serverScalar(const QString &database, const QString &sql)
{
    const QString name = "server-scalar";
    qint64 value = -1;
    {
        // One fixed connection name serves every call. It is removed before returning, so the next
        // call can add it again.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(TestServer::cluster().host);
        db.setPort(TestServer::cluster().port);
        db.setUserName(TestServer::cluster().user);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

} // namespace

class TestServerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Only the prompt may give the password user's password.
        qunsetenv("PGPASSWORD");
        // Pointing libpq's password file at a path that does not exist keeps it from finding a
        // stored password in the user's home.
        qputenv("PGPASSFILE", "/nonexistent");
    }

    // One open end to end. The typed URI fills the separate fields. The connection test prompts
    // twice, because the first password is wrong. Ok then opens without asking a third time.
    void openWithTestedPasswordAndStatusBar()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        // Builds the register schema at the required version as the cluster user, then grants the
        // password user rights on its tables, since the window reaches the register as that user.
        CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
        TestServer::adminExec("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + cluster.passwordUser,
                              database);
        // The URI form names the password user, as edtServerUser shows below, so opening it needs
        // a password.
        const QString address = cluster.tcpAddress(database);

        GuiFixture fx;
        TfrmMain &w = fx.start();
        QStringList prompts;
        QString tested;
        // Queued before the menu command: the checks after the trigger read values this callback
        // stored, so it must have run and closed the dialog by then.
        whenModal("frmServerRegister", [&](QWidget *dialog) {
            type(dialog, "edtServerUri", address);
            QCOMPARE(child<QLineEdit>(dialog, "edtServerHost")->text(), QString("127.0.0.1"));
            QCOMPARE(child<QSpinBox>(dialog, "edtServerPort")->value(), cluster.port);
            QCOMPARE(child<QLineEdit>(dialog, "edtServerDatabase")->text(), database);
            QCOMPARE(child<QLineEdit>(dialog, "edtServerUser")->text(), cluster.passwordUser);
            // A wrong password is asked for again, saying it was refused.
            answerPasswords({"wrong", cluster.password}, &prompts);
            // The password prompts appear inside this click, so their watcher has to be queued
            // already. The result label is read once the click has returned.
            child<QPushButton>(dialog, "btnTestConnection")->click();
            tested = child<QLabel>(dialog, "lblTestResult")->text();
            screenshot(dialog, "server-dialog");
            child<QPushButton>(dialog, "btnServerOk")->click();
        });
        fx.trigger("menOpenServerRegister");

        // Exactly two prompts: the first names the address, and the second, after "wrong", says
        // the password was refused.
        QCOMPARE(prompts.size(), 2);
        QVERIFY2(prompts.at(0).contains(address), qPrintable(prompts.at(0)));
        QVERIFY2(prompts.at(1).contains("refused"), qPrintable(prompts.at(1)));
        QVERIFY2(tested.contains("holds a register of version " + versionText(RequiredDBVersion)),
                 qPrintable(tested));
        // The password of the test served the open: no third prompt.
        QVERIFY2(fx.dm().isOpen(), qPrintable(fx.dialogs.texts().join("\n")));
        QCOMPARE(fx.dm().DatabasePath(), address);
        QCOMPARE(w.windowTitle(), "Pactora : 0.1.0.1 - " + address);
        QCOMPARE(fx.label("lblServer"),
                 QString("Server : 127.0.0.1:%1   Database : %2").arg(cluster.port).arg(database));
        QVERIFY(fx.find<QLabel>("lblServer")->isVisible());
        QCOMPARE(fx.label("lblDatabase"), QString("Connected Version : ") + versionText(RequiredDBVersion));
        // The address kept first in the recent list is the one typed, which carries no password.
        QCOMPARE(fx.registry->readDBPaths().value(0), address);
        screenshot(&w, "server-window");
        // Nothing the user keeps holds the password.
        fx.forms->frmMain.close();
        for (const QString &file : QDir(fx.dir.path()).entryList(QDir::Files)) {
            QFile f(fx.dir.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(cluster.password.toUtf8()), qPrintable(file));
        }
    }

    // The reverse of the previous test: the four fields are filled one by one, and the URI field
    // must be rebuilt from them.
    void openFromFieldsAsksPasswordAndFailuresStayClosed()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
        TestServer::adminExec("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + cluster.passwordUser,
                              database);

        GuiFixture fx;
        fx.start();
        whenModal("frmServerRegister", [&](QWidget *dialog) {
            type(dialog, "edtServerHost", "127.0.0.1");
            child<QSpinBox>(dialog, "edtServerPort")->setValue(cluster.port);
            type(dialog, "edtServerDatabase", database);
            type(dialog, "edtServerUser", cluster.passwordUser);
            // Filling host, port, database and user must yield the same URI that tcpAddress gives.
            QCOMPARE(child<QLineEdit>(dialog, "edtServerUri")->text(), cluster.tcpAddress(database));
            // Opening asks as a file's open would.
            answerPasswords({cluster.password});
            child<QPushButton>(dialog, "btnServerOk")->click();
        });
        fx.trigger("menOpenServerRegister");
        QVERIFY2(fx.dm().isOpen(), qPrintable(fx.dialogs.texts().join("\n")));
        // Closing the register hides the server label again.
        fx.trigger("CloseDatabase1");
        QVERIFY(!fx.find<QLabel>("lblServer")->isVisible());

        // Nobody listens on port 1: the test and the open say so at once.
        const QString unreachable = "postgresql://x@127.0.0.1:1/db";
        QString tested;
        whenModal("frmServerRegister", [&](QWidget *dialog) {
            // Cleared and then typed, so nothing left in the field from before is kept.
            child<QLineEdit>(dialog, "edtServerUri")->clear();
            type(dialog, "edtServerUri", unreachable);
            child<QPushButton>(dialog, "btnTestConnection")->click();
            tested = child<QLabel>(dialog, "lblTestResult")->text();
            child<QPushButton>(dialog, "btnServerOk")->click();
        });
        fx.trigger("menOpenServerRegister");
        // The same wording appears twice: once in the test label inside the dialog and once in the
        // message after Ok. The register stays closed and the status reads Not Connected.
        QVERIFY2(tested.contains("cannot be reached"), qPrintable(tested));
        QVERIFY(!fx.dm().isOpen());
        QVERIFY2(fx.dialogs.texts().join("\n").contains("cannot be reached"),
                 qPrintable(fx.dialogs.texts().join("\n")));
        QCOMPARE(fx.label("lblDatabase"), QString("Not Connected"));
    }

    void silentServerLeavesTheWindowPainted()
    {
        // A server that takes the connection and never answers.
        const LoopbackPort silent(true);
        // connect_timeout is the libpq keyword for the connect wait in seconds. Here it bounds
        // each attempt on the silent port to about two seconds.
        const QString address =
            QString("postgresql://x@127.0.0.1:%1/db?connect_timeout=2").arg(silent.port());
        GuiFixture fx;
        TfrmMain &w = fx.start();
        // Counts while the window waits: a frozen window counts once at most.
        int ticks = 0;
        QTimer ticker;
        // At 50 ms a tick, five ticks need at least 250 ms of event processing during the wait,
        // which a blocked event loop could not give.
        ticker.setInterval(50);
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start();
        QStringList waits;
        // Called before each of the two attempts. Afterwards, waits should hold one label for each
        // wait window shown.
        auto watchWait = [&] {
            whenModal("frmServerWait", [&](QWidget *window) {
                waits << child<QLabel>(window, "lblServerWait")->text();
                screenshot(window, "server-wait");
            });
        };

        watchWait();
        QString tested;
        whenModal("frmServerRegister", [&](QWidget *dialog) {
            type(dialog, "edtServerUri", address);
            child<QPushButton>(dialog, "btnTestConnection")->click();
            tested = child<QLabel>(dialog, "lblTestResult")->text();
            // Cancel rather than Ok: only the connection test runs here, and the open comes below
            // through OpenDatabaseFile.
            child<QPushButton>(dialog, "btnServerCancel")->click();
        });
        fx.trigger("menOpenServerRegister");
        QVERIFY2(tested.contains("cannot be reached") && tested.contains("timeout"), qPrintable(tested));
        // Five or more ticks, i.e. at least 250 ms of the roughly two-second wait, show the event
        // loop kept running while the connection was pending.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(waits.size(), 1);
        QVERIFY2(waits.at(0).startsWith("Connecting to \"postgresql://x@127.0.0.1:"),
                 qPrintable(waits.at(0)));

        // Opening it (as from the recent list) waits alike and says why it failed.
        ticks = 0;
        watchWait();
        // The call returns only after the wait ends, so ticks and the second wait label can be
        // checked right after it.
        QVERIFY(!w.OpenDatabaseFile(address));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(waits.size(), 2);
        const QString said = fx.dialogs.texts().join("\n");
        QVERIFY2(said.contains("cannot be reached") && said.contains("timeout"), qPrintable(said));
        QVERIFY(!fx.dm().isOpen());
        // A busy cursor set for the wait must not be left behind on the failure path.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The role gets SELECT alone. The window must still open the register, show Read-Only with the
    // reason, disable new contracts and raise no message.
    void readerRoleOpensReadOnly()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
        // The role name is built from the database name, so each run gets its own role. It is
        // dropped at the end together with the database.
        const QString reader = database + "_reader";
        QVERIFY(TestServer::adminExec("CREATE ROLE " + reader + " LOGIN"));
        QVERIFY(TestServer::adminExec("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader, database));
        QString address = cluster.address(database);
        // Swapping the user= keyword makes the window log in as the reader instead of
        // cluster.user.
        address.replace("user=" + cluster.user, "user=" + reader);

        GuiFixture fx;
        fx.start(address);
        QVERIFY2(fx.dm().isOpen(), qPrintable(fx.dialogs.texts().join("\n")));
        QCOMPARE(fx.label("lblAccessRights"), QString("Read-Only (no write grant on the server)"));
        QVERIFY(!fx.find<QAction>("actNewContract")->isEnabled());
        QVERIFY(fx.dialogs.messages.isEmpty());
        // The window and its connection are closed before the drops, because PostgreSQL refuses to
        // drop a database that still has sessions.
        fx.forms->frmMain.close();
        fx.dm().CloseDatabase();
        TestServer::dropDatabase(database);
        TestServer::adminExec("DROP ROLE " + reader);
    }

    // Seeds a file register with two parties (IDs 7 and 9) and one contract, copies it to a fresh
    // server database, and checks the rows, the sequence and the opened copy. A second copy to the
    // same database must be refused.
    void copyFileRegisterToServer()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        GuiFixture fx;
        const QString file = fx.createRegister();
        RegisterFixture::exec(file,
                              {"INSERT INTO tblPartys (ID, PartyName) VALUES (7, 'Brandt AG'), (9, 'Zeta')",
                               "INSERT INTO tblContracts (ID, Name) VALUES (41, 'Lease')"});
        fx.start(file);
        const QString database = TestServer::newDatabase();
        const QString target = cluster.address(database);
        whenModal("frmCopyToServer", [&](QWidget *dialog) {
            type(dialog, "edtServerUri", target);
            screenshot(dialog, "copy-dialog");
            child<QPushButton>(dialog, "btnServerOk")->click();
        });
        // Queued before the trigger, because the question to open the copy comes inside the
        // command, after the copy has finished.
        fx.dialogs.answers = {Prompter::Answer::Yes}; // open the copy
        fx.trigger("menCopyToServer");

        const QString done = fx.dialogs.texts().join("\n");
        // The closing report gives the row count of each table and says the copy holds as many
        // rows as the register.
        QVERIFY2(done.contains("as many rows as the register") && done.contains("tblPartys: 2 rows") &&
                     done.contains("tblContracts: 1 rows"),
                 qPrintable(done));
        // The progress form keeps its last operation and detail texts after it hides, so they can
        // be read once the copy is over.
        TfrmProgress &progress = fx.forms->frmProgress;
        QCOMPARE(child<QLabel>(&progress, "lbOperation")->text(), QString("Copy Register to Server"));
        QVERIFY(child<QLabel>(&progress, "lbDetails")->text().startsWith("Copying : "));
        QVERIFY(!progress.isVisible());
        // A max id of 9 shows the ids were copied as they were, not renumbered.
        QCOMPARE(serverScalar(database, "SELECT max(id) FROM tblpartys"), qint64(9));
        // The copy is open now, a new key follows the copied ones.
        QCOMPARE(fx.dm().DatabasePath(), target);
        QVERIFY(fx.find<QLabel>("lblServer")->isVisible());
        // nextval gives 10, one past the highest copied id 9, so the serial sequence was moved
        // past the copied keys. The call also uses up that value.
        QCOMPARE(serverScalar(database, "SELECT nextval(pg_get_serial_sequence('tblpartys', 'id'))"),
                 qint64(10));

        // A database that holds a register already is refused, and the open register stays.
        fx.dialogs.messages.clear();
        whenModal("frmCopyToServer", [&](QWidget *dialog) {
            type(dialog, "edtServerUri", target);
            child<QPushButton>(dialog, "btnServerOk")->click();
        });
        fx.trigger("menCopyToServer");
        // Messages were cleared just before, so this check sees only this attempt's text. The copy
        // opened earlier stays the open register.
        QVERIFY2(fx.dialogs.texts().join("\n").contains("could not be copied"),
                 qPrintable(fx.dialogs.texts().join("\n")));
        QCOMPARE(fx.dm().DatabasePath(), target);
        QVERIFY(fx.dm().isOpen());
    }

    // A save is made to block on a table lock, and the window's session is ended while it waits.
    // The loss must be reported without a crash report and store nothing, and the next save must
    // reconnect and store.
    void saveThroughLostConnectionThenAgain()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        const QString address = cluster.address(database);
        CreateDatabaseAtVersion(address, RequiredDBVersion, RegisterFixture::appDir());
        GuiFixture fx;
        fx.start(address);
        QVERIFY(fx.dm().isOpen());
        TfrmEdit &editor = fx.forms->frmEdit;
        // With -1 the save inserts a new contract: the table holds no row before the second save
        // and one after it.
        editor.setContractID(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *name = child<QLineEdit>(&editor, "edtContractName");
        name->setFocus();
        QTest::keyClicks(name, "Harbour lease");

        // Another session holds the table, so the save waits in its statement;
        // then the server ends the window's connection under it.
        QSqlDatabase locker = QSqlDatabase::addDatabase("QPSQL", "locker");
        locker.setHostName(cluster.host);
        locker.setPort(cluster.port);
        locker.setUserName(cluster.user);
        locker.setDatabaseName(database);
        QVERIFY(locker.open());
        QSqlQuery lock(locker);
        // The lock sits inside an open transaction, so it is held until the ROLLBACK below. ACCESS
        // EXCLUSIVE blocks even the insert of the save.
        QVERIFY(lock.exec("BEGIN"));
        QVERIFY(lock.exec("LOCK TABLE tblcontracts IN ACCESS EXCLUSIVE MODE"));
        // A second thread is needed, because the save click keeps the test's thread until its
        // statement ends. The thread polls every 20 ms, up to 500 times (about 10 s), for a
        // Pactora session waiting on a lock.
        std::thread killer([&] {
            for (int i = 0; i < 500; ++i) {
                // 1/count(*) divides by zero while no such session waits, so adminExec fails and
                // the loop goes on. Once one waits, the query succeeds.
                if (TestServer::adminExec(
                        "SELECT 1/count(*) FROM pg_stat_activity WHERE application_name = 'Pactora' "
                        "AND wait_event_type = 'Lock'",
                        database)) {
                    // pg_terminate_backend ends the waiting session from the server side, which
                    // the window meets as a connection lost in the middle of its statement.
                    TestServer::adminExec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                          "application_name = 'Pactora' AND wait_event_type = 'Lock'",
                                          database);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        child<QPushButton>(&editor, "btnSave")->click();
        // Joined only after the click has returned. The lock is then rolled back and the helper
        // connection torn down.
        killer.join();
        QVERIFY(lock.exec("ROLLBACK"));
        locker.close();
        // Assigning an empty QSqlDatabase drops this last handle, so removeDatabase finds the
        // connection unused.
        locker = QSqlDatabase();
        QSqlDatabase::removeDatabase("locker");

        const QString said = fx.dialogs.texts().join("\n");
        QVERIFY2(said.contains("connection to the database server was lost") && said.contains("not stored"),
                 qPrintable(said));
        QVERIFY(fx.dialogs.crashReports.isEmpty());
        // No row was stored: the insert never got past the lock before its session ended.
        QCOMPARE(serverScalar(database, "SELECT count(*) FROM tblcontracts"), qint64(0));

        // The window stays usable: the next save connects again and stores.
        fx.dialogs.messages.clear();
        // The same editor saves again. No message and one stored row mean the window connected
        // anew by itself.
        child<QPushButton>(&editor, "btnSave")->click();
        QVERIFY2(fx.dialogs.messages.isEmpty(), qPrintable(fx.dialogs.texts().join("\n")));
        QCOMPARE(serverScalar(database, "SELECT count(*) FROM tblcontracts WHERE name = 'Harbour lease'"),
                 qint64(1));
        editor.close();
    }

    // The window's command line takes a server address as pactora-cli does:
    // the register on the server opens, and its password shows nowhere.
    void serverAddressOnTheCommandLine()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
        TestServer::adminExec("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + cluster.passwordUser,
                              database);
        // The password is spliced into the user part of the URI, as a user might give it on the
        // command line.
        QString withPassword = cluster.tcpAddress(database);
        withPassword.replace("://" + cluster.passwordUser + "@",
                             "://" + cluster.passwordUser + ":" + cluster.password + "@");

        GuiFixture fx;
        TfrmMain &w = fx.start(CommandLineRegister(withPassword));
        QVERIFY2(fx.dm().isOpen(), qPrintable(fx.dialogs.texts().join("\n")));
        // Path, title and recent entry all hold the address with the password taken out.
        QCOMPARE(fx.dm().DatabasePath(), cluster.tcpAddress(database));
        QVERIFY(w.windowTitle().endsWith(cluster.tcpAddress(database)));
        QCOMPARE(fx.registry->readDBPaths(), QStringList{cluster.tcpAddress(database)});

        // Nothing answers there: the error names the address without the password.
        GuiFixture failing;
        // The address embeds the cluster's real password, so the error text and the window title
        // can be checked for it.
        const QString unreachable = QString("postgresql://u:%1@127.0.0.1:%2/db")
                                        .arg(cluster.password)
                                        .arg(LoopbackPort(false).port());
        failing.start(CommandLineRegister(unreachable));
        QVERIFY(!failing.dm().isOpen());
        const QString said = failing.dialogs.texts().join("\n");
        QVERIFY2(said.contains("127.0.0.1") && !said.contains(cluster.password), qPrintable(said));
        QVERIFY(!failing.forms->frmMain.windowTitle().contains(cluster.password));
    }

    // The program itself: a server address on its command line opens the
    // server register; a password in it is gone from the process list while
    // the window runs.
    void programTakesServerAddressAndHidesPassword()
    {
        const TestServer::Cluster &cluster = TestServer::cluster();
        const QString database = TestServer::newDatabase();
        CreateDatabaseAtVersion(cluster.address(database), RequiredDBVersion, RegisterFixture::appDir());
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary directory, so the program's settings
        // file is written there and read back below.
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("PACTORA_NO_SPLASH_HOLD", "1");
        const QString program = QDir(PACTORA_BIN_DIR).filePath("pactora");

        QProcess opened;
        QProcessEnvironment quitting = env;
        // Only the first run gets PACTORA_EXIT_AFTER_PAINT, so it ends by itself. The second is
        // left running and is killed by the scope guard.
        quitting.insert("PACTORA_EXIT_AFTER_PAINT", "1");
        opened.setProcessEnvironment(quitting);
        opened.start(program, {cluster.address(database)});
        QVERIFY(opened.waitForFinished(60000));
        QCOMPARE(opened.exitCode(), 0);
        UserRegistry registry(home.filePath("config/Orvisk/Pactora.conf"));
        // The recent list holds the address in the shown form that RegisterAddress makes, not the
        // raw argument.
        QCOMPARE(registry.readDBPaths(), QStringList{RegisterAddress(cluster.address(database)).shown()});

        const QString secret = "Pw7xQz";
        QProcess waiting; // on the error dialog: nothing answers at that port
        waiting.setProcessEnvironment(env);
        waiting.start(
            program,
            {QString("postgresql://u:%1@127.0.0.1:%2/db").arg(secret).arg(LoopbackPort(false).port())});
        QVERIFY(waiting.waitForStarted());
        // The guard kills the process on every way out of the test, a failed check included, so no
        // window is left running.
        auto stop = qScopeGuard([&] {
            waiting.kill();
            waiting.waitForFinished();
        });
        const auto commandLine = [&] {
            // On Linux this file holds the arguments separated by NUL bytes. An empty result means
            // it could not be read.
            QFile f(QString("/proc/%1/cmdline").arg(waiting.processId()));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QByteArray shown;
        // Retried for up to 20 s: the password may still be there until the program rewrites its
        // arguments. The check passes only once the line is readable and free of it.
        QTRY_VERIFY_WITH_TIMEOUT(!(shown = commandLine()).isEmpty() && !shown.contains(secret.toLatin1()),
                                 20000);
        QCOMPARE(waiting.state(), QProcess::Running);
        // The host part is still present, so the argument was rewritten rather than blanked.
        QVERIFY2(shown.contains("@127.0.0.1:"), shown.constData());
    }
};

QTEST_MAIN(TestServerWindow)
#include "tst_serverwindow.moc"
