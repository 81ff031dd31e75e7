// The main window's register commands, states, captions, recent menus,
// help and documents, and the about box.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/app/AppInfo.h"
#include "gui/app/Ribbon.h"
#include "gui/contracts/ContractGrid.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

// Each slot builds its own GuiFixture, so no test inherits a register, a dialog answer or a recent
// list from another. Message boxes, file dialogs and desktop opens go to the fixture's recorders,
// and the tests read them back there instead of showing them.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Starts with no register, opens one, then closes it. Each state is checked on the title, the
    // ribbon, the Close and Backup buttons and the status labels.
    void openAndCloseShowTheirStates()
    {
        // Starting without a path leaves the window with no register open, which is why Close and
        // Backup begin disabled.
        GuiFixture fx;
        const QString reg = fx.createRegister();
        TfrmMain &w = fx.start();
        QToolButton *close = fx.find<QToolButton>(QStringLiteral("btnDBClose"));
        QToolButton *backup = fx.find<QToolButton>(QStringLiteral("btnDBbackup"));
        QVERIFY(!close->isEnabled());
        QVERIFY(!backup->isEnabled());

        QVERIFY(w.OpenDatabaseFile(reg));
        // The title is the program name and version, then " - ", then the full register path; the
        // close below drops the suffix again.
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1 - ") + reg);
        QVERIFY(w.ribbon()->isTabVisible(TfrmMain::ContractsTab));
        QCOMPARE(w.ribbon()->currentTab(), int(TfrmMain::ContractsTab));
        QVERIFY(close->isEnabled());
        QVERIFY(backup->isEnabled());
        QCOMPARE(fx.label(QStringLiteral("lblDatabase")),
                 QStringLiteral("Connected Version : ") + versionText(RequiredDBVersion));
        QCOMPARE(fx.label(QStringLiteral("lblAccessRights")), QStringLiteral("Super-User"));
        // Code 3 goes with the Super-User label; the next test pairs code 1 with Read-Only.
        QCOMPARE(w.contracts().RightsCode(), quint8(3));

        close->click();
        QVERIFY(!fx.dm().isOpen());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1"));
        QVERIFY(!w.ribbon()->isTabVisible(TfrmMain::ContractsTab));
        // With the Contracts tab hidden after the close, the ribbon falls back to the Options tab.
        QCOMPARE(w.ribbon()->currentTab(), int(TfrmMain::OptionsTab));
        QVERIFY(!close->isEnabled());
        QVERIFY(!backup->isEnabled());
        QCOMPARE(fx.label(QStringLiteral("lblDatabase")), QStringLiteral("Not Connected"));
        QCOMPARE(fx.label(QStringLiteral("lblAccessRights")), QStringLiteral("Not Connected"));
        // Neither the open nor the close raises any message box.
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    void rightsNameFollowsTheAccessList()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        // The access list gets a single row for this SID with rights 1; the window then reads
        // Read-Only, not Super-User.
        RegisterFixture::exec(reg, {QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                                   "('S-1-22-1-1000', 1)")});
        TfrmMain &w = fx.start(reg);
        QCOMPARE(fx.label(QStringLiteral("lblAccessRights")), QStringLiteral("Read-Only"));
        QCOMPARE(w.contracts().RightsCode(), quint8(1));
    }

    void failedOpenIsDroppedFromTheStoredList()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start();
        // The path is built inside the test folder but the file is never created.
        const QString missing = fx.path(QStringLiteral("Missing.pctdb"));
        QVERIFY(!w.OpenDatabaseFile(missing));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        // The text begins with the quoted path and "could not be opened", then a CR LF before the
        // reason.
        QVERIFY(fx.dialogs.messages.constFirst().text.startsWith(
            QStringLiteral("The register \"") + missing +
            QStringLiteral("\" could not be opened.\r\nThe file")));
        // A path that failed to open is not kept in the registry's stored list.
        QVERIFY(fx.registry->readDBPaths().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1"));
    }

    // A file that is no register is named for what it is; the open register stays open.
    void failedOpenKeepsTheOpenRegister_data()
    {
        // The "other SQLite" row is told apart by a null QByteArray; QByteArray("") in the empty
        // row is empty but not null.
        QTest::addColumn<QByteArray>("content"); // empty: another program's SQLite file
        QTest::addColumn<QString>("why");
        QTest::newRow("text") << QByteArray("Name;Termination\n") << "it is not a database file";
        // This empty but non-null array takes the file-writing branch and leaves a zero-byte file.
        QTest::newRow("empty") << QByteArray("") << "the file is empty";
        // This null array makes the test build a real SQLite file holding only an unrelated table.
        QTest::newRow("other SQLite")
            << QByteArray() << "it is a SQLite database without the register's tables";
    }
    void failedOpenKeepsTheOpenRegister()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        GuiFixture fx;
        const QString reg = fx.createRegister();
        TfrmMain &w = fx.start(reg);
        int closed = 0;
        // Counts register-closed callbacks. It must stay 0, so a bad file is rejected before the
        // open register is closed.
        w.onRegisterClosed([&] { ++closed; });
        const QString bad = fx.path(QStringLiteral("contracts.pctdb"));
        // isNull is true only for the default-constructed array of the "other SQLite" row.
        if (content.isNull()) {
            RegisterFixture::exec(bad, {QStringLiteral("CREATE TABLE songs (title TEXT)")});
        } else {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The QFile closes when it leaves the else block, so the bytes are on disk before the
            // open attempt.
            f.write(content);
        }
        QVERIFY(!w.OpenDatabaseFile(bad));
        // For the text row this reads: the quoted path, " is not a Pactora register: it is not a
        // database file." There is exactly one message and no other.
        QCOMPARE(fx.dialogs.texts(), QStringList{"\"" + bad + "\" is not a Pactora register: " + why + "."});
        QCOMPARE(closed, 0);
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), reg);
        QVERIFY(w.windowTitle().endsWith(reg));
    }

    // Titles that tell the windows apart in the task switcher; an empty
    // Recent menu says so instead of popping up as a sliver.
    void ownTitlesAndAnEmptyRecentMenu()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblContracts (ID, Name) VALUES (1, 'Alpha')"});
        fx.start(reg);
        PactoraForms &f = *fx.forms;
        f.frmEdit.setContractID(1);
        // The editor's title joins "Contract", an em dash and the name of the contract set just
        // above; the other windows have fixed titles.
        const std::pair<QWidget *, QString> titles[] = {{&f.frmEdit, "Contract \u2014 Alpha"},
                                                        {&f.frmSettings, "Settings"},
                                                        {&f.frmMenuBuilder, "Menu Builder"},
                                                        {&f.frmPartyEdit, "Party"},
                                                        {&f.frmPartySelector, "Parties"}};
        // Each window is shown before its title is read and hidden again, so no window stays open
        // into the Recent menu checks.
        for (const auto &[window, title] : titles) {
            window->show();
            QCOMPARE(window->windowTitle(), title);
            window->hide();
        }

        // An empty stored list is written and then loaded and built, so both Recent menus are
        // rebuilt from nothing.
        fx.registry->writeDBPaths({});
        fx.main().registers().LoadRecentDatabases();
        fx.main().registers().BuildRecentMenus();
        // The menu bar's list and the popup list are checked alike: a single disabled placeholder
        // entry.
        for (const char *name : {"menRecentFiles", "PopupRecentFiles"}) {
            const QList<QAction *> entries = fx.find<QMenu>(name)->actions();
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first()->text(), QString("No recent registers"));
            QVERIFY(!entries.first()->isEnabled());
        }
    }

    // Ctrl+N is a new contract while a register is open, Ctrl+Shift+N a new
    // register; the captions say which.
    void newKeys()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        TfrmMain &w = fx.start(reg);
        // The shortcuts below are sent to this window, so it must be the active one first.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(fx.find<QAction>("actNewContract")->text(), QString("New Contract"));
        QCOMPARE(fx.find<QAction>("actDBNew")->text(), QString("New Register"));
        bool editorShown = false;
        // The check after the key press needs this zero timer to have fired before the press
        // returns. The closure waits for the editor, records it and closes it, which lets the
        // press finish.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(fx.forms->frmEdit.isVisible());
            editorShown = true;
            fx.forms->frmEdit.close();
        });
        QTest::keySequence(&w, QKeySequence::New);
        QVERIFY(editorShown);
        // Ctrl+N with a register open asks for no save path and leaves the register open.
        QVERIFY(fx.dialogs.saveRequests.isEmpty());
        QVERIFY(fx.dm().isOpen());
        // After the editor closes, activation must come back to the main window, or Ctrl+Shift+N
        // would miss its shortcut.
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
        QCOMPARE(fx.dialogs.saveRequests.size(), 1);
        // Ctrl+Shift+N goes through the save dialog, whose caption is "New Database".
        QCOMPARE(fx.dialogs.saveRequests.first().caption, QString("New Database"));
        // The Open action keeps the platform's standard Open key sequence.
        QCOMPARE(fx.find<QAction>("Open1")->shortcut(), QKeySequence(QKeySequence::Open));
    }

    // With no register the list's place says what to do; its links run the commands.
    void noRegisterHintLeadsToOpen()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        fx.start();
        // With no register open the hint shows and the grid is hidden; the open below swaps the
        // two.
        QLabel *hint = fx.find<QLabel>("lblNoRegister");
        QVERIFY(hint->isVisible());
        QVERIFY(!fx.main().contracts().grid()->isVisible());
        // The answer is queued before the link fires, so the open dialog returns this path at
        // once.
        fx.dialogs.openAnswers << reg;
        emit hint->linkActivated("actDBOpen");
        QVERIFY(fx.dm().isOpen());
        QVERIFY(!hint->isVisible());
        QVERIFY(fx.main().contracts().grid()->isVisible());
        emit hint->linkActivated("actDBNew");
        // The New link asks for a save path, recorded as a single request.
        QCOMPARE(fx.dialogs.saveRequests.size(), 1);
    }

    // The Debug menu waits for --debug or PACTORA_DEBUG.
    void debugMenuHiddenUntilAskedFor()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start();
        // Visibility is read from the menu's own action, which is what hides the menu in its
        // parent.
        QAction *debug = fx.find<QMenu>("Debug1")->menuAction();
        QVERIFY(!debug->isVisible());
        w.setDebugMenuShown(true);
        QVERIFY(debug->isVisible());
    }

    // File > Check Register: the report in a box, a warning when something is wrong.
    void checkRegisterShowsTheReport()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        fx.start(reg);
        // The first check runs on a fresh register: a single Information box ending in the sound
        // verdict.
        fx.trigger(QStringLiteral("menCheckRegister"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QCOMPARE(fx.dialogs.messages.constLast().kind, Prompter::Kind::Information);
        QVERIFY2(fx.dialogs.messages.constLast().text.endsWith(QStringLiteral("\r\nThe register is sound.")),
                 qPrintable(fx.dialogs.messages.constLast().text));

        // One contract names an administrator 12 that does not exist and has a CommencementDate
        // that is no date; the report names this row contract 1.
        RegisterFixture::exec(
            reg, {QStringLiteral("INSERT INTO tblContracts (Name, AdministratorID, CommencementDate) "
                                 "VALUES ('Lease', 12, 'next week')")});
        fx.trigger(QStringLiteral("menCheckRegister"));
        // Messages are not cleared between the two checks, so the warning is the second one
        // recorded.
        QCOMPARE(fx.dialogs.messages.size(), 2);
        QCOMPARE(fx.dialogs.messages.constLast().kind, Prompter::Kind::Warning);
        const QString text = fx.dialogs.messages.constLast().text;
        // The report opens with a header line naming the register in quotes, and CR LF separates
        // its lines.
        QVERIFY2(text.startsWith(QStringLiteral("Register check of \"%1\"\r\n").arg(reg)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Contract 1 names administrator 12, which does not exist.")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Contract 1: CommencementDate does not read as a date.")),
                 qPrintable(text));
    }

    void recentRegistersAppearInAllThreeMenus()
    {
        GuiFixture fx;
        // The ampersand in this file name tests the escaping checked further down.
        const QString a = fx.createRegister(QStringLiteral("Leases & Rentals.pctdb"));
        const QString b = fx.createRegister(QStringLiteral("Suppliers.pctdb"));
        TfrmMain &w = fx.start();
        QVERIFY(w.OpenDatabaseFile(a));
        QVERIFY(w.OpenDatabaseFile(b));
        QMenu *menu = fx.find<QMenu>(QStringLiteral("menRecentFiles"));
        QMenu *popup = fx.find<QMenu>(QStringLiteral("PopupRecentFiles"));
        QListWidget *pane = w.applicationMenu().recentPane();
        // The most recent comes first: b was opened after a, so b heads all three lists.
        const QStringList expected{b, a};
        QCOMPARE(GuiFixture::menuPaths(menu), expected);
        QCOMPARE(GuiFixture::menuPaths(popup), expected);
        QCOMPARE(pane->count(), 2);
        QCOMPARE(pane->item(0)->text(), b);
        QCOMPARE(pane->item(1)->text(), a);
        // An ampersand in a path is shown, not taken for an access key.
        QCOMPARE(menu->actions().at(1)->text(),
                 QString(a).replace(QStringLiteral("&"), QStringLiteral("&&")));

        // Each menu opens the register it names.
        menu->actions().at(1)->trigger();
        // The second menu entry is a, so a is opened and moves to the front. The order is now {a,
        // b}, which makes the popup's second entry b.
        QCOMPARE(fx.dm().DatabasePath(), a);
        popup->actions().at(1)->trigger();
        QCOMPARE(fx.dm().DatabasePath(), b);
        // The pane's second item is a again after b was opened, so a comes back to the front,
        // giving {a, b}.
        emit pane->itemClicked(pane->item(1));
        QCOMPARE(fx.dm().DatabasePath(), a);
        QCOMPARE(GuiFixture::menuPaths(menu), (QStringList{a, b}));

        // A register deleted meanwhile drops out when the menus are rebuilt.
        QVERIFY(QFile::remove(a));
        // Rebuilding checks each stored path. The deleted a drops out of the menu, the popup and
        // the pane, leaving only b.
        w.registers().BuildRecentMenus();
        QCOMPARE(GuiFixture::menuPaths(menu), QStringList{b});
        QCOMPARE(GuiFixture::menuPaths(popup), QStringList{b});
        QCOMPARE(pane->count(), 1);
    }

    void openDialogStartsInTheFolderOfTheMostRecent()
    {
        GuiFixture fx;
        const QString recent = fx.createRegister(QStringLiteral("Recent.pctdb"));
        // The chosen register sits in a subfolder, so the folder the dialog starts in can be told
        // apart from the folder of the file picked.
        QDir(fx.dir.path()).mkdir(QStringLiteral("other"));
        const QString chosen = fx.createRegister(QStringLiteral("other/Chosen.db"));
        TfrmMain &w = fx.start(recent);

        // A null answer leaves the open register and its path as they were.
        fx.dialogs.openAnswers = {QString()}; // cancelled
        fx.click(QStringLiteral("btnDBOpen"));
        QCOMPARE(fx.dm().DatabasePath(), recent);
        QVERIFY(fx.dm().isOpen());

        fx.dialogs.openAnswers = {chosen};
        fx.trigger(QStringLiteral("Open1"));
        QCOMPARE(fx.dm().DatabasePath(), chosen);
        // Both the cancelled click and the Open1 trigger are recorded as requests.
        QCOMPARE(fx.dialogs.openRequests.size(), 2);
        const FileRequest &request = fx.dialogs.openRequests.constFirst();
        // Both requests start in the folder of Recent.pctdb, which is the most recent register at
        // the time of each.
        QCOMPARE(request.folder, fx.dir.path());
        // The filter offers both the .pctdb and the .db extensions.
        QVERIFY(request.filter.contains(QStringLiteral("*.pctdb")));
        QVERIFY(request.filter.contains(QStringLiteral("*.db")));
        QCOMPARE(fx.dialogs.openRequests.at(1).folder, fx.dir.path());
        // The register just opened goes to the front of the recent list, ahead of the one open
        // before.
        QCOMPARE(w.registers().recentDatabases().paths(), (QStringList{chosen, recent}));
    }

    void newDatabaseFromTheTemplate()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start();
        const QString target = fx.path(QStringLiteral("ContractDB.pctdb"));
        fx.dialogs.saveAnswers = {target};
        fx.click(QStringLiteral("btnDBNew"));
        QCOMPARE(fx.dialogs.saveRequests.size(), 1);
        // The dialog suggests Contracts.pctdb, although the answer given is ContractDB.pctdb.
        QCOMPARE(fx.dialogs.saveRequests.constFirst().fileName, QStringLiteral("Contracts.pctdb"));
        QVERIFY(fx.dialogs.saveRequests.constFirst().filter.contains(QStringLiteral("*.pctdb")));
        QVERIFY(fx.dialogs.messages.isEmpty());
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), target);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1 - ") + target);
        // The new register comes from the template with an empty contracts table.
        QCOMPARE(RegisterFixture::scalar(target, QStringLiteral("SELECT COUNT(*) FROM tblContracts")).toInt(),
                 0);
    }

    void newOverAnExistingRegister_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        // Answers are stored as int and cast back to Prompter::Answer when queued.
        QTest::newRow("No") << int(Prompter::Answer::No) << false;
        QTest::newRow("Cancel") << int(Prompter::Answer::Cancel) << false;
        QTest::newRow("Yes") << int(Prompter::Answer::Yes) << true;
    }
    void newOverAnExistingRegister()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        GuiFixture fx;
        const QString open = fx.createRegister(QStringLiteral("Open.pctdb"));
        const QString existing = fx.createRegister(QStringLiteral("Existing.pctdb"));
        RegisterFixture::exec(existing, {QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('Lease')")});
        // The existing file is snapshotted byte for byte, so No and Cancel can be shown to leave
        // it untouched.
        const QByteArray before = RegisterFixture::bytes(existing);
        TfrmMain &w = fx.start(open);

        fx.dialogs.saveAnswers = {existing};
        // The queued answer replies to the overwrite warning, the single message checked below.
        fx.dialogs.answers = {Prompter::Answer(answer)};
        fx.trigger(QStringLiteral("New2"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QCOMPARE(fx.dialogs.messages.constFirst().kind, Prompter::Kind::Warning);
        QCOMPARE(fx.dialogs.messages.constFirst().buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(fx.dialogs.messages.constFirst().text,
                 QStringLiteral("The database already exists.  Do you want to overwrite?"));
        // Only Yes replaces the file with an empty register and opens it; No and Cancel keep the
        // register that was open.
        if (replaced) {
            QVERIFY(fx.dm().isOpen());
            QCOMPARE(fx.dm().DatabasePath(), existing);
            QCOMPARE(RegisterFixture::scalar(existing, QStringLiteral("SELECT COUNT(*) FROM tblContracts"))
                         .toInt(),
                     0);
        } else {
            // The register that was open stays open until a new one exists.
            QVERIFY(fx.dm().isOpen());
            QCOMPARE(fx.dm().DatabasePath(), open);
            QCOMPARE(RegisterFixture::bytes(existing), before);
            QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1 - ") + open);
        }
    }

    void newDatabaseThatCannotBeWrittenSaysWhy()
    {
        GuiFixture fx;
        fx.start();
        // The folder in this path does not exist, so the new register cannot be written.
        fx.dialogs.saveAnswers = {fx.path(QStringLiteral("no-such-folder/ContractDB.pctdb"))};
        fx.trigger(QStringLiteral("New2"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QCOMPARE(fx.dialogs.messages.constFirst().kind, Prompter::Kind::Error);
        QVERIFY(!fx.dialogs.messages.constFirst().text.isEmpty());
        // After the error no register is open; this test started without one.
        QVERIFY(!fx.dm().isOpen());
    }

    void backupTwiceInOneSecond_data()
    {
        QTest::addColumn<bool>("reporting");
        QTest::newRow("error box") << false;
        QTest::newRow("error report") << true;
    }
    void backupTwiceInOneSecond()
    {
        QFETCH(bool, reporting);
        GuiFixture fx;
        // The reporting mode is switched per row. Both rows must still produce the same plain
        // Error box and no crash report.
        fx.registry->WriteDebugEnable(reporting);
        const QString reg = fx.createRegister();
        fx.start(reg);
        // The name is the fixture clock's date and time, year-month-day then hour-minute-second,
        // before the register's file name. Both backups use it, so the second one collides.
        const QString backup = fx.path(QStringLiteral("20240601-093015-Contracts.pctdb"));

        // Yes answers the only-person-connected prompt, the first of the two messages.
        fx.dialogs.answers = {Prompter::Answer::Yes};
        fx.click(QStringLiteral("btnDBbackup"));
        QVERIFY(QFile::exists(backup));
        // Two messages: the prompt, then the Information box naming the backup file.
        QCOMPARE(fx.dialogs.messages.size(), 2);
        QCOMPARE(
            fx.dialogs.messages.at(0).text,
            QStringLiteral("In order to backup the database you must be the only person connected.\r\n\r\n"
                           "Continue?"));
        QCOMPARE(fx.dialogs.messages.at(1).kind, Prompter::Kind::Information);
        QCOMPARE(fx.dialogs.messages.at(1).text,
                 QStringLiteral("The database has been backed up to:\r\n\"") + backup + QStringLiteral("\""));

        // Same second, same name: the copy is refused and the handler shows why.
        fx.dialogs.messages.clear();
        fx.dialogs.answers = {Prompter::Answer::Yes};
        fx.trigger(QStringLiteral("menBackupDatabase"));
        // The error lists the register file and the backup file, then the last error with its code
        // and text.
        const QString expected =
            QStringLiteral("Database backup failed, could not copy file:\r\nDatabase file : ") + reg +
            QStringLiteral("\r\nBackup file    : ") + backup +
            QStringLiteral("\r\nLast Error : (0x00000011) File exists");
        // A failure raised on purpose is a plain message in either mode.
        QCOMPARE(fx.dialogs.messages.size(), 2);
        QCOMPARE(fx.dialogs.messages.at(1).kind, Prompter::Kind::Error);
        QCOMPARE(fx.dialogs.messages.at(1).text, expected);
        QVERIFY(fx.dialogs.crashReports.isEmpty());
    }

    void backupDeclinedCopiesNothing()
    {
        GuiFixture fx;
        fx.start(fx.createRegister());
        // No stops the backup after the prompt, the single message recorded.
        fx.dialogs.answers = {Prompter::Answer::No};
        fx.click(QStringLiteral("btnDBbackup"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        // The folder still holds a single .pctdb file, the register itself.
        QCOMPARE(QDir(fx.dir.path()).entryList({QStringLiteral("*.pctdb")}).size(), 1);
    }

    void showTablesListsTheRegistersTables()
    {
        GuiFixture fx;
        fx.start(fx.createRegister());
        fx.trigger(QStringLiteral("ShowTables1"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QCOMPARE(fx.dialogs.messages.constFirst().kind, Prompter::Kind::Information);
        // The box lists a table name per line, with CR LF between them.
        const QStringList tables = fx.dialogs.messages.constFirst().text.split(QStringLiteral("\r\n"));
        QVERIFY(tables.contains(QStringLiteral("tblContracts")));
        QVERIFY(tables.contains(QStringLiteral("tblSettings")));
    }

    void helpDocumentsAndPagesGoToTheDesktop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");
        // PACTORA_BIN_DIR is pasted in as a string literal. Help is a file URL, while the licence
        // and change log are plain paths.
        const QString dir = QStringLiteral(PACTORA_BIN_DIR);
        const QString help = QUrl::fromLocalFile(dir + QStringLiteral("/help/index.html")).toString();
        // The ribbon's Help and the menu's Help both open the help page at its getting-started
        // anchor.
        QTest::newRow("ribbon Help") << "actHelp" << help + "#getting-started";
        QTest::newRow("menu Help") << "menHelp" << help + "#getting-started";
        QTest::newRow("EULA") << "actEULA" << dir + "/License.rtf";
        QTest::newRow("Change Log") << "actChangeLog" << dir + "/ChangeLog.txt";
        // The web rows expect whatever AppInfo::Web returns. Being http, they skip the file check
        // below.
        QTest::newRow("Pactora Home") << "btnOnlinePactoraHome" << AppInfo::Web::PactoraHome();
        QTest::newRow("Sales (menu bar)") << "menOnlineSales" << AppInfo::Web::Sales();
        QTest::newRow("Support") << "menOnlineSupport" << AppInfo::Web::Support();
    }
    void helpDocumentsAndPagesGoToTheDesktop()
    {
        QFETCH(QString, action);
        QFETCH(QString, opened);
        GuiFixture fx;
        fx.start();
        fx.trigger(action);
        // Each action opens exactly one target on the desktop and nothing else.
        QCOMPARE(fx.shell.opened, QStringList{opened});
        // A file URL is turned back into a local path before checking that the file exists; a
        // plain path is checked as it is.
        if (!opened.startsWith(QLatin1String("http")))
            QVERIFY2(QFile::exists(QUrl(opened).isLocalFile() ? QUrl(opened).toLocalFile() : opened),
                     qPrintable(opened));
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    void everyHelpContextHasItsSection_data()
    {
        QTest::addColumn<int>("context");
        // Each help context number is paired with the window its row names.
        QTest::newRow("main window") << 10;
        QTest::newRow("contract editor") << 80;
        QTest::newRow("settings") << 180;
        QTest::newRow("menu builder") << 200;
    }
    void everyHelpContextHasItsSection()
    {
        QFETCH(int, context);
        GuiFixture fx;
        TfrmMain &w = fx.create();
        const QUrl url(w.help().helpUrl(context));
        QFile page(url.toLocalFile());
        // The URL must name a readable local file and carry a fragment.
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(!url.fragment().isEmpty());
        // The page must contain an element whose id equals the fragment, so the link lands on that
        // section.
        QVERIFY2(page.readAll().contains(QStringLiteral("id=\"%1\"").arg(url.fragment()).toUtf8()),
                 qPrintable(url.toString()));
    }

    void ribbonOnlineListEqualsTheMenuBars()
    {
        GuiFixture fx;
        fx.create();
        auto captions = [](const QMenu *menu) {
            QStringList out;
            for (const QAction *a : menu->actions())
                out << a->text();
            return out;
        };
        // The ribbon's Online list must hold the same captions, in the same order, as the menu
        // bar's Online menu.
        QCOMPARE(captions(fx.find<QMenu>(QStringLiteral("mnuOnline"))),
                 captions(fx.find<QMenu>(QStringLiteral("menOnline"))));
        QVERIFY(fx.find<QAction>(QStringLiteral("btnOnlineSales"))->isVisible());
    }

    void emailSupportOpensTheSupportRequest()
    {
        GuiFixture fx;
        fx.start();
        // The menu entry and the ribbon button are both fired, and each must open the same mailto
        // URL, hence two identical entries.
        fx.trigger(QStringLiteral("menEmailSupport"));
        fx.click(QStringLiteral("btnEmailSupport"));
        // What the mail program reads: decoded by a URL parser, line breaks as CR LF.
        const QString body = QStringLiteral(
            "       Please do not delete information below      "
            "\r\n_____________________________________________\r\n\r\nProgram Name : Pactora"
            "\r\nProgram Version : 0.1.0.1\r\nOperating System : Debian GNU/Linux 12 (bookworm)"
            "\r\nOS Version : 6:1:0\r\nService Pack : \r\n"
            "_____________________________________________\r\n\r\n"
            "*** Enter support question here ***");
        QCOMPARE(fx.shell.opened.size(), 2);
        const QString expected = fx.shell.opened.constFirst();
        // StrictMode rejects badly escaped characters, so the escaping itself is tested, not only
        // what a lenient parser reads.
        const QUrl url(expected, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // The decoded path is the support mailbox followed by a semicolon.
        QCOMPARE(url.path(QUrl::FullyDecoded), AppInfo::SupportMailbox() + QLatin1Char(';'));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Pactora Support Request"));
        // The fully decoded body must equal the expected text, CR LF breaks included.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
        QCOMPARE(fx.shell.opened, (QStringList{expected, expected}));
    }

    void aboutBoxShowsTheDetailsCentred_data()
    {
        QTest::addColumn<QRect>("mainGeometry");
        QTest::addColumn<QPoint>("expected");
        // x is the main window's left + half its width − half the box's 460 width: 100 + 450 − 230
        // = 320. y is 80 + 300 − 165 = 215.
        QTest::newRow("centred") << QRect(100, 80, 900, 600) << QPoint(100 + 450 - 230, 80 + 300 - 165);
        // Integer halves truncate: 901/2 = 450 and 601/2 = 300, giving 321 and 216.
        QTest::newRow("odd sizes truncate")
            << QRect(101, 81, 901, 601) << QPoint(101 + 450 - 230, 81 + 300 - 165);
        // −300 + 250 − 230 = −280 and −200 + 150 − 165 = −215; both are negative, so both become
        // 0.
        QTest::newRow("clamped at 0") << QRect(-300, -200, 500, 300) << QPoint(0, 0);
    }
    void aboutBoxShowsTheDetailsCentred()
    {
        QFETCH(QRect, mainGeometry);
        QFETCH(QPoint, expected);
        GuiFixture fx;
        TfrmMain &w = fx.start(fx.createRegister());
        w.setGeometry(mainGeometry);
        TfrmAbout &about = fx.forms->frmAbout;
        QStringList lines;
        QPoint shownAt;
        bool listHadFocus = false;
        // Bound to the box, the zero timer fires while the box is up. It reads the detail lines,
        // position and focus, then clicks OK, so the click on About returns.
        QTimer::singleShot(0, &about, [&] {
            for (int i = 0; i < about.lbDetails()->count(); ++i)
                lines << about.lbDetails()->item(i)->text();
            shownAt = about.pos();
            listHadFocus = about.focusWidget() == about.lbDetails();
            about.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        fx.click(QStringLiteral("btnAbout"));
        // The box has a fixed 460 by 330 size; 230 and 165 above are half of these.
        QCOMPARE(about.size(), QSize(460, 330));
        QCOMPARE(shownAt, expected);
        // The details list holds the focus while the box is shown.
        QVERIFY(listHadFocus);
        QCOMPARE(lines, (QStringList{
                            QStringLiteral(" Application Version : 0.1.0.1"),
                            QStringLiteral(" Database Version : ") + versionText(RequiredDBVersion),
                            QStringLiteral(" Operating System : Debian GNU/Linux 12 (bookworm)"),
                            QStringLiteral(" Kernel : Linux 6.1.0-18-amd64"),
                        }));
        // OK leaves the box hidden.
        QVERIFY(!about.isVisible());
    }

    void aboutBoxChangeLogLinkOpensTheFile()
    {
        GuiFixture fx;
        fx.create();
        QLabel *link = fx.forms->frmAbout.findChild<QLabel *>(QStringLiteral("lblChangeLog"));
        QVERIFY(link);
        // The link text "changelog" opens ChangeLog.txt from the binary folder as a plain path,
        // not a URL.
        emit link->linkActivated(QStringLiteral("changelog"));
        QCOMPARE(fx.shell.opened, QStringList{QStringLiteral(PACTORA_BIN_DIR "/ChangeLog.txt")});
    }
};

// QTEST_MAIN builds the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
