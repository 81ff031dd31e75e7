// The main window as a new user meets it: ribbon tabs, failed opens,
// read-only registers, waits for another user, expected errors, group rows
// and links that no program opens.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/app/AppInfo.h"
#include "core/contracts/ContractDelete.h"
#include "core/db/Messages.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/Ribbon.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <unistd.h>

namespace {

// A file or folder nobody may write to. Root writes through permissions, so
// for root the file is made immutable instead. The guard undoes it.
auto makeUnwritable(const QString &path)
{
    const bool root = ::geteuid() == 0;
    // The permissions are read before any change, so the guard puts back exactly the bits the path
    // had.
    const QFileDevice::Permissions before = QFile::permissions(path);
    if (root)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path});
    else
        QFile::setPermissions(path, before & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther));
    // The guard captures root, path and the old permissions by value, and undoes the change only
    // when it is destroyed. A caller must therefore hold it in a named variable, as the tests do
    // with undo. Left as a discarded temporary, it would undo the change at once.
    return qScopeGuard([=] {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        else
            QFile::setPermissions(path, before);
    });
}

// This seeds a single contract row with ID 7. The tests that use it later focus or delete contract
// 7 by that same ID.
const QStringList oneContract = {QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (7, 'Lease')")};

} // namespace

// Each slot builds its own GuiFixture and main window, so what one test changes is gone before the
// next one starts.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    // The window starts with no register, then one is opened. The first three ribbon tabs must
    // stay visible, and each tab's rectangle must lie wholly inside the tab bar, so showing the
    // extra tab pushed none of them out of view.
    void otherTabsStayWhenContractsAppears()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        TfrmMain &w = fx.start(); // no register: Contracts hidden
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.OpenDatabaseFile(reg));
        // Queued layout work runs here, before tab geometry is read.
        QCoreApplication::processEvents();
        auto *tabs = fx.find<QTabBar>(QStringLiteral("ribbonTabs"));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.ribbon()->isTabVisible(i));
            // The failure message names the tab whose rectangle spills out.
            QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(w.ribbon()->tabText(i)));
        }
    }

    // The window at start-up sizes its ribbon before it is on screen, and
    // the user widens and narrows it: at every width each caption is shown
    // whole or its group shows icons only, never a caption cut short; a
    // window wide enough shows every caption.
    void ribbonCutsNoCaption()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start(fx.createRegister());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A width of 0 skips the resize, so the first pass checks the layout made before any user
        // resize. The others alternate between narrowing and widening (1366, 1024, 1200, 2400,
        // 800), so the check covers a ribbon that shrinks and one that grows again.
        for (const int width : {0, 1366, 1024, 1200, 2400, 800}) {
            if (width > 0)
                w.resize(width, 700);
            QCoreApplication::processEvents();
            const QWidget *page = w.ribbon()->page(w.ribbon()->currentTab());
            int iconsOnly = 0;
            for (const QToolButton *button : page->findChildren<QToolButton *>()) {
                // Icon-only buttons are counted so that the widest window can demand none.
                iconsOnly += button->toolButtonStyle() == Qt::ToolButtonIconOnly ? 1 : 0;
                // A button passes if it shows only its icon or is at least as wide as its size
                // hint. For example, a 70-pixel button whose caption wants 90 fails, and the
                // message gives both numbers and the window width.
                QVERIFY2(button->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                             button->width() >= button->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 of %3 pixels in a window %4 wide")
                                        .arg(button->text())
                                        .arg(button->width())
                                        .arg(button->sizeHint().width())
                                        .arg(w.width())));
            }
            // Only at 2400 pixels must every caption be shown; narrower widths may switch groups
            // to icons.
            if (width == 2400)
                QCOMPARE(iconsOnly, 0);
        }
    }

    void failedOpenKeepsTheOpenRegisterAndStaysOutOfTheList()
    {
        GuiFixture fx;
        const QString good = fx.createRegister(QStringLiteral("Good.pctdb"));
        const QString bad = fx.path(QStringLiteral("Bad.pctdb"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // These 4096 bytes of 'x' give a file with the register's extension that the open must
        // reject.
        f.write(QByteArray(4096, 'x'));
        f.close();
        TfrmMain &w = fx.start(good);
        QVERIFY(!w.OpenDatabaseFile(bad));
        // The failed open produces exactly one message.
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), good);
        // The caption still names the good register after the failed attempt.
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1 - ") + good);
        // Both the in-memory recent list and the stored paths hold only the good register, so a
        // path that failed to open is recorded nowhere.
        QCOMPARE(w.registers().recentDatabases().paths(), QStringList{good});
        QCOMPARE(fx.registry->readDBPaths(), QStringList{good});
    }

    void unwritableRegisterOpensReadOnly_data()
    {
        // The folder column chooses whether the register file itself or the folder holding it is
        // made unwritable.
        QTest::addColumn<bool>("folder");
        // The status column holds the access-rights label text expected for that case.
        QTest::addColumn<QString>("status");
        QTest::newRow("file") << false << "Read-Only (file not writable)";
        QTest::newRow("folder") << true << "Read-Only (folder not writable)";
    }
    void unwritableRegisterOpensReadOnly()
    {
        QFETCH(bool, folder);
        QFETCH(QString, status);
        GuiFixture fx;
        // The register gets its own subfolder, so the folder case locks only that subfolder and
        // not the fixture's whole folder.
        QDir(fx.dir.path()).mkdir(QStringLiteral("shared"));
        const QString reg = fx.createRegister(QStringLiteral("shared/Contracts.pctdb"));
        // The contract is seeded before the lock is applied, since a write afterwards would be
        // refused.
        RegisterFixture::exec(reg, oneContract);
        // undo keeps the path unwritable until the test returns.
        auto undo = makeUnwritable(folder ? QFileInfo(reg).absolutePath() : reg);
        TfrmMain &w = fx.start(reg);
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.label(QStringLiteral("lblAccessRights")), status);
        QCOMPARE(w.contracts().RightsCode(), quint8(AccessRightsCode::ReadOnly));
        // With contract 7 focused, the delete action would have a target. It stays disabled only
        // because the register is read-only.
        w.contracts().FocusContract(7);
        QVERIFY(!fx.find<QAction>(QStringLiteral("actDeleteContract"))->isEnabled());
        QVERIFY(!fx.find<QAction>(QStringLiteral("menBackupDatabase"))->isEnabled());
        // The core refuses the write in words.
        try {
            // The core delete is called straight on the connection, bypassing the disabled action,
            // so the core itself must throw. Its message must name the cause that matches the row.
            DeleteContractRows(fx.dm().ADOConnection(), 7);
            // This line is reached only if the delete threw nothing.
            QFAIL("the write was not refused");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), DbMessages::readOnlyRefusal(folder ? ReadOnlyCause::FolderNotWritable
                                                                     : ReadOnlyCause::FileNotWritable));
        }
    }

    void newRegisterInAnUnwritableFolderSaysWhich()
    {
        GuiFixture fx;
        const QString open = fx.createRegister(QStringLiteral("Open.pctdb"));
        QDir(fx.dir.path()).mkdir(QStringLiteral("locked"));
        const QString folder = fx.path(QStringLiteral("locked"));
        // The folder stays unwritable until undo goes out of scope at the end of the test.
        auto undo = makeUnwritable(folder);
        fx.start(open);
        // The next save prompt is answered with a path inside the locked folder.
        fx.dialogs.saveAnswers = {folder + QStringLiteral("/New.pctdb")};
        fx.trigger(QStringLiteral("New2"));
        QCOMPARE(fx.dialogs.messages.size(), 1);
        // The single message names the folder, not the file.
        QCOMPARE(fx.dialogs.messages.constFirst().text, DbMessages::folderNotWritable(folder));
        // The register that was open before the failed New stays open and unchanged.
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), open);
    }

    void waitForAnotherUserShowsAWindowThatCancels()
    {
        GuiFixture fx;
        fx.registry->WriteDebugEnable(true); // a busy register is no crash
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, oneContract);
        TfrmMain &w = fx.start(reg);
        w.contracts().FocusContract(7);

        // Another user holds the write lock.
        {
            // The separate connection name "other" keeps this connection from replacing the
            // application's default one.
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(reg);
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it, so the application's
            // delete cannot write until this transaction ends.
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

            QString shownText;
            bool busyCursor = false;
            // The timer fires 900 ms after it is set. The test relies on the delete still running
            // an event loop at that point, with the wait window shown. If the window is missing or
            // hidden, the lambda records nothing and the checks below fail.
            QTimer::singleShot(900, [&] {
                QDialog *window = fx.forms->prompter.lockWaitWindow();
                if (!window || !window->isVisible())
                    return;
                shownText = window->findChild<QLabel *>(QStringLiteral("lblLockWait"))->text();
                busyCursor = QApplication::overrideCursor() &&
                             QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                // Cancel ends the wait, which is what lets trigger return.
                window->findChild<QPushButton *>(QStringLiteral("btnLockWaitCancel"))->click();
            });
            // The delete's confirmation prompt is answered Yes, so the delete goes on to meet the
            // lock.
            fx.dialogs.answers = {Prompter::Answer::Yes};
            fx.trigger(QStringLiteral("actDeleteContract"));
            QCOMPARE(shownText, DbMessages::waitingForOtherUser());
            QVERIFY(busyCursor);
            // A busy register counts as an expected error, not a crash: no crash report is made,
            // and the last message is an Error that mentions "busy".
            QVERIFY(fx.dialogs.crashReports.isEmpty());
            QCOMPARE(fx.dialogs.messages.last().kind, Prompter::Kind::Error);
            QVERIFY2(fx.dialogs.messages.last().text.contains(QStringLiteral("busy")),
                     qPrintable(fx.dialogs.messages.last().text));
            // QTRY_VERIFY polls, because the override cursor may be restored only after further
            // events are processed.
            QTRY_VERIFY(!QApplication::overrideCursor());
            // Rolling back releases the lock, and the connection is closed before it is removed.
            lock.exec(QStringLiteral("ROLLBACK"));
            other.close();
        }
        // removeDatabase runs after other and lock have left their inner block, so no object still
        // uses the connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        // Exactly one row remains, so the cancelled delete wrote nothing.
        QCOMPARE(RegisterFixture::scalar(reg, QStringLiteral("SELECT COUNT(*) FROM tblContracts")).toInt(),
                 1);
    }

    void groupRowsFoldWithTheMouse()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, oneContract);
        TfrmMain &w = fx.start(reg);
        w.resize(1000, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Grouping by status makes row 0 of the model a group row, and it starts expanded.
        fx.trigger(QStringLiteral("menGroupStatus"));
        ContractGridView *view = w.contracts().grid()->view();
        const QModelIndex group = view->model()->index(0, 0);
        QVERIFY(view->isExpanded(group));
        // Only the row's vertical centre is taken from its rectangle; the x positions are fixed.
        const QRect r = view->visualRect(group);
        // A double click is a click, then the double-click event.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(200, r.center().y()));
        // The mouseClick before this line and this mouseDClick together reproduce the real event
        // order of a double click. A double click at x 200 must fold the group.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(200, r.center().y()));
        QVERIFY(!view->isExpanded(group));
        // A single click near the left edge, at x 6, expands the group again.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(6, r.center().y()));
        QVERIFY(view->isExpanded(group));
        // Clicking a group row selects no contract, which is reported as -1, and the edit action
        // stays disabled.
        QCOMPARE(w.contracts().SelectedContractID(), -1);
        QVERIFY(!fx.find<QAction>(QStringLiteral("actViewEdit"))->isEnabled());
    }

    void linkNoProgramOpensIsShownToCopy()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start();
        // Every attempt to open a link or mail now fails, so each action below must fall back to a
        // message.
        fx.shell.succeeds = false;
        fx.trigger(QStringLiteral("actHelp"));
        fx.trigger(QStringLiteral("menEmailSupport"));
        fx.trigger(QStringLiteral("actEULA"));
        // There is one message per trigger, in the order help, mail, EULA.
        QCOMPARE(fx.dialogs.messages.size(), 3);
        // The help message ends with the address itself, so the user can copy it.
        QVERIFY(fx.dialogs.messages.at(0).text.endsWith(w.help().helpUrl(10)));
        // The support mail is shown whole, its mailto link ready to copy.
        QVERIFY(fx.dialogs.messages.at(1).text.contains(QStringLiteral("To: ") + AppInfo::SupportMailbox()));
        // The complete support request text is what gets copied.
        QCOMPARE(fx.dialogs.copied, QStringList{fx.forms->frmToolsModule.SupportRequestText()});
        QVERIFY(fx.dialogs.messages.at(2).text.endsWith(QStringLiteral("License.rtf")));
    }

    void mailRecipientsReachTheDesktopWithoutTheSemicolon()
    {
        // The recipient is followed by ';'. The path must equal the mailbox alone, so urlFor drops
        // the semicolon, while the encoded CR LF stays in the body.
        const QUrl url =
            DesktopShell::urlFor(QStringLiteral("mailto:") + AppInfo::SupportMailbox() +
                                 QStringLiteral(";?subject=Pactora Support Request&body=a%0D%0Ab"));
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), AppInfo::SupportMailbox());
        // The subject is compared fully decoded, spaces included.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Pactora Support Request"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot in order. The .moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
