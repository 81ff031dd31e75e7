/*
 * Creates the register commands as actions shared by the ribbon's Options tab and the File menu:
 * New, Open, Recent, Close and Backup, plus Check Register and Exit. It also accepts register
 * files dropped onto the window. Every way of opening ends in OpenDatabaseFile: the Open dialog, a
 * drop, a recent entry, start-up and a new file made from the template. OpenDatabaseFile closes
 * the current register, tries the new one and falls back to the previous one. showOpenState and
 * ShowClosedState switch the connected state, caption, current ribbon tab and recent menus, and
 * ApplyAccessRights enables Backup by the user's rights.
 */
#include "gui/app/RegisterCommands.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/db/Messages.h"
#include "core/db/RegisterFile.h"
#include "core/db/RegisterTemplate.h"
#include "core/prefs/UserRegistry.h"
#include "core/register/uDataModule.h"
#include "gui/app/CheckRegisterCommand.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/FileDrop.h"
#include "gui/app/Icons.h"
#include "gui/app/RecentMenus.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// One source for Ctrl+Shift+N, so the ribbon action and the File menu entry name the same key.
QKeySequence newRegisterKey()
{
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
}

// A menu entry that shows the key of the window's own action for the same
// command; the key works through that action, so the entry's own answers
// only while its menu is open and never makes the key ambiguous.
QAction *showingShortcut(QAction *entry, const QKeySequence &key)
{
    entry->setShortcut(key);
    entry->setShortcutContext(Qt::WidgetShortcut);
    return entry;
}

// The names the Open dialog offers; a drop takes the same.
QStringList registerFilePatterns()
{
    return {QStringLiteral("*.pctdb"), QStringLiteral("*.db")};
}

bool isRegisterFileName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString &pattern : registerFilePatterns())
        if (name.endsWith(pattern.mid(1), Qt::CaseInsensitive) && name.size() > pattern.size() - 1)
            return true;
    return false;
}
} // namespace

RegisterCommands::RegisterCommands(TfrmMain &shell)
    : QObject(&shell), m_shell(shell), m_recent(shell.services().registry)
{
    m_recentMenus = new RecentMenus(
        m_recent,
        [this](const RegisterAddress &address) {
            // Recent entries open inside the error guard, so a failure shows as a message instead
            // of escaping the menu's signal.
            m_shell.errors().guard([&] { OpenDatabaseFile(address); });
        },
        this);

    QAction *actNew = shell.command(
        tr("New Register"), QStringLiteral("actDBNew"), [this] { NewDBClick(); }, Icons::newDatabase());
    actNew->setShortcut(newRegisterKey());
    actNew->setToolTip(tr("New register (Ctrl+Shift+N)"));
    QAction *actOpen = shell.command(
        tr("Open"), QStringLiteral("actDBOpen"), [this] { OpenDBClick(); }, Icons::openDatabase());
    actOpen->setShortcut(QKeySequence::Open);
    actOpen->setToolTip(tr("Open a register (Ctrl+O)"));
    // A register file dropped onto the window opens as Open would open it.
    FileDrop::install(
        &shell, [](const QString &path) { return isRegisterFileName(path); },
        [this](const QStringList &paths) {
            // Only the first of several dropped paths is opened.
            m_shell.errors().guard([&] { OpenDatabaseFile(paths.constFirst()); });
        });
    QAction *actRecent = shell.command(
        tr("Recent"), QStringLiteral("actDBRecent"), [this] { btnDBRecentClick(); }, Icons::recent());
    actRecent->setToolTip(tr("Registers opened lately"));
    QAction *actClose = shell.command(
        tr("Close"), QStringLiteral("actDBClose"), [this] { CloseDBClick(); }, Icons::closeDatabase());
    actClose->setToolTip(tr("Close the register"));
    m_actBackup = shell.command(
        tr("Backup"), QStringLiteral("actDBBackup"), [this] { ConfirmAndBackup(); }, Icons::backupDatabase());
    m_actBackup->setToolTip(tr("Back up the register beside it"));
    // Both actions also join the window itself, so their keys work wherever focus is in the
    // window, not only where a button showing them is visible.
    for (QAction *a : {actNew, actOpen})
        a->setShortcutContext(Qt::WindowShortcut);
    shell.addAction(actNew);
    shell.addAction(actOpen);

    RibbonGroup *database =
        shell.ribbon()->group(TfrmMain::OptionsTab, tr("Database"), QStringLiteral("grpDatabase"));
    database->addLargeButton(actNew, QStringLiteral("btnDBNew"));
    database->addLargeButton(actOpen, QStringLiteral("btnDBOpen"));
    m_btnRecent = database->addLargeButton(actRecent, QStringLiteral("btnDBRecent"));
    database->addLargeButton(actClose, QStringLiteral("btnDBClose"));
    database->addLargeButton(m_actBackup, QStringLiteral("btnDBbackup"));

    QMenu *file = shell.menu(TfrmMain::Menu::File);
    // The Open1 entry only shows Ctrl+O. The key itself is handled by actOpen, so the shortcut
    // never becomes ambiguous.
    file->addAction(showingShortcut(
        shell.command(
            tr("Open Database"), QStringLiteral("Open1"), [this] { OpenDBClick(); }, Icons::openDatabase()),
        QKeySequence::Open));
    QAction *menClose = shell.command(
        tr("Close Database"), QStringLiteral("CloseDatabase1"), [this] { CloseDBClick(); },
        Icons::closeDatabase());
    file->addAction(menClose);
    m_menBackup = shell.command(
        tr("Backup Database"), QStringLiteral("menBackupDatabase"), [this] { ConfirmAndBackup(); },
        Icons::backupDatabase());
    file->addAction(m_menBackup);
    file->addAction(shell.command(tr("Check Register"), QStringLiteral("menCheckRegister"), [this] {
        CheckRegisterCommand(&m_shell, m_shell.dm(), m_shell.dialogs());
    }));
    file->addAction(showingShortcut(
        shell.command(
            tr("New Database"), QStringLiteral("New2"), [this] { NewDBClick(); }, Icons::newDatabase()),
        newRegisterKey()));
    QMenu *recentFiles = file->addMenu(Icons::recent(), tr("Recent Databases"));
    recentFiles->setObjectName(QStringLiteral("menRecentFiles"));
    file->addSeparator();
    // Exit only closes the main window. Whatever happens on close is left to the window's own
    // close handling.
    QAction *exit = shell.command(tr("Exit"), QStringLiteral("Exit1"), [this] { m_shell.close(); });
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setShortcutContext(Qt::WindowShortcut);
    shell.addAction(exit);
    file->addAction(exit);

    m_popup = new QMenu(&shell);
    m_popup->setObjectName(QStringLiteral("PopupRecentFiles"));
    // The File submenu and the ribbon's pop-up are both filled by RecentMenus. They stay empty
    // until BuildRecentMenus first runs.
    m_recentMenus->addMenu(recentFiles);
    m_recentMenus->addMenu(m_popup);

    // The menu bar's entries follow the ribbon's.
    for (QAction *a : {actClose, m_actBackup, menClose, m_menBackup})
        shell.addConnectedCommand(a);
}

void RegisterCommands::LoadRecentDatabases()
{
    m_recent.LoadRecentDatabases();
}

void RegisterCommands::BuildRecentMenus()
{
    m_recentMenus->BuildRecentMenus();
}

void RegisterCommands::OpenAtStartup(const RegisterAddress &startupFile)
{
    // The command line wins; otherwise the first, most recent entry is used. For example, with no
    // start-up file and the list "a.pctdb", "b.pctdb", it opens "a.pctdb". With neither, the
    // address is empty.
    const RegisterAddress address = !startupFile.isEmpty() ? startupFile
                                    : m_recent.paths().isEmpty()
                                        ? RegisterAddress()
                                        : RegisterAddress(m_recent.paths().constFirst());
    // A file turned away by OpenDatabaseFile's early check never passed through ShowClosedState.
    // The closed state is therefore shown here, so start-up always ends in one state or the other.
    if (address.isEmpty() || !OpenDatabaseFile(address))
        ShowClosedState();
}

bool RegisterCommands::OpenDatabaseFile(const RegisterAddress &address)
{
    // A file that cannot be a register leaves the open one open.
    if (address.isFile()) {
        // Only file addresses are checked here. A non-empty problem text means the file cannot be
        // a register, and it is shown as the error.
        if (const QString problem = RegisterFileProblem(address.filePath()); !problem.isEmpty()) {
            m_shell.dialogs().message(&m_shell, Prompter::Kind::Error, problem, Prompter::Buttons::Ok);
            return false;
        }
    }
    TfrmDataModule &dm = m_shell.dm();
    // The address of the register that was open is kept before closing, so a failed open can
    // reopen it.
    const RegisterAddress previous = dm.isOpen() ? dm.address() : RegisterAddress();
    // Closing first resets the window to its closed state. This also holds when the open then
    // fails and there is nothing to go back to.
    ShowClosedState();
    const bool opened = dm.OpenDatabase(address);
    if (opened) {
        // Only a successful open moves the address to the top, and the list is saved at once.
        m_recent.moveToTop(address);
        m_recent.SaveRecentDatabases();
        showOpenState(address);
    } else if (!previous.isEmpty() && previous != address && dm.OpenDatabase(previous)) {
        // The register that was open stays open.
        showOpenState(previous);
    }
    // The status shows the outcome, whichever register ended up open.
    m_shell.ShowConnectionStatus();
    return opened;
}

void RegisterCommands::showOpenState(const RegisterAddress &address)
{
    m_shell.SetConnectedState(true);
    m_shell.registerOpened();
    // Rebuilt here because the register just opened now heads the recent list.
    BuildRecentMenus();
    // The shown form: a server address's holds no password.
    m_shell.SetCaption(address.shown());
    m_shell.ribbon()->setCurrentTab(TfrmMain::ContractsTab);
    // Backup follows the rights the user holds in the register just opened.
    ApplyAccessRights(m_shell.dm().CurrentRights());
}

void RegisterCommands::ShowClosedState()
{
    // Also runs when nothing is open, as at start-up or before each open, so every step has to
    // cope with that.
    m_shell.dm().CloseDatabase();
    m_shell.registerClosed();
    m_shell.SetConnectedState(false);
    m_shell.ShowConnectionStatus();
    m_shell.SetCaption();
    // The Options tab holds New and Open, the commands that still work with no register.
    m_shell.ribbon()->setCurrentTab(TfrmMain::OptionsTab);
}

void RegisterCommands::ApplyAccessRights(quint8 code)
{
    if (!m_shell.dm().isOpen())
        return;
    // A rights code other than these three leaves Backup as it was.
    if (code == AccessRightsCode::ReadOnly) {
        m_menBackup->setEnabled(false);
        m_actBackup->setEnabled(false);
    } else if (code == AccessRightsCode::Change || code == AccessRightsCode::SuperUser) {
        m_menBackup->setEnabled(true);
        m_actBackup->setEnabled(true);
    }
}

void RegisterCommands::OpenDBClick()
{
    FileRequest request;
    request.caption = tr("Open Database");
    // The folder of the latest file; a server address names no folder.
    for (const QString &recent : m_recent.paths()) {
        if (!RegisterAddress::isServerText(recent)) {
            request.folder = QFileInfo(recent).absolutePath();
            break;
        }
    }
    // With the two patterns this reads "Database (*.pctdb *.db)".
    request.filter = tr("Database (%1)").arg(registerFilePatterns().join(QLatin1Char(' ')));
    const QString path = m_shell.dialogs().openFile(&m_shell, request);
    // An empty path leaves everything as it was.
    if (!path.isEmpty())
        OpenDatabaseFile(path);
}

void RegisterCommands::NewDBClick()
{
    FileRequest request;
    request.caption = tr("New Database");
    // New always starts in the home folder with Contracts.pctdb offered. Only *.pctdb is listed,
    // and the suffix is added to a name typed without one.
    request.folder = QDir::homePath();
    request.fileName = QStringLiteral("Contracts.pctdb");
    request.filter = tr("Database (%1)").arg(QStringLiteral("*.pctdb"));
    request.defaultSuffix = QStringLiteral("pctdb");
    const QString path = m_shell.dialogs().saveFile(&m_shell, request);
    if (!path.isEmpty())
        CreateDatabaseFromTemplate(path);
}

void RegisterCommands::CreateDatabaseFromTemplate(const QString &path)
{
    Dialogs &dialogs = m_shell.dialogs();
    // The open register stays open until the new one exists.
    const QString folder = QFileInfo(path).absolutePath();
    // Checked before the overwrite question, so the user is not asked about a file that could not
    // be written anyway.
    if (!QFileInfo(folder).isWritable()) {
        dialogs.message(&m_shell, Prompter::Kind::Error, DbMessages::folderNotWritable(folder),
                        Prompter::Buttons::Ok);
        return;
    }
    // Only Yes goes on; both No and Cancel stop here.
    if (QFileInfo::exists(path) &&
        dialogs.message(&m_shell, Prompter::Kind::Warning,
                        tr("The database already exists.  Do you want to overwrite?"),
                        Prompter::Buttons::YesNoCancel) != Prompter::Answer::Yes)
        return;
    // Overwriting the open register: it closes first.
    if (m_shell.dm().isOpen() && QFileInfo(m_shell.dm().DatabasePath()) == QFileInfo(path))
        ShowClosedState();
    try {
        CopyRegisterTemplate(m_shell.services().appDir, path);
    } catch (const PctError &e) {
        dialogs.message(&m_shell, Prompter::Kind::Error, e.message(), Prompter::Buttons::Ok);
        return;
    }
    // Opening through the shared path also puts the new register on the recent list.
    OpenDatabaseFile(path);
}

void RegisterCommands::CloseDBClick()
{
    ShowClosedState();
}

void RegisterCommands::ConfirmAndBackup()
{
    Dialogs &dialogs = m_shell.dialogs();
    // Only Yes goes on to the backup.
    if (dialogs.message(&m_shell, Prompter::Kind::Confirmation,
                        tr("In order to backup the database you must be the only person connected.") + CRLF +
                            CRLF + tr("Continue?"),
                        Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    // A failure is the application handler's to show.
    const QString backup = m_shell.dm().BackupDatabase();
    // The backup's path is shown in quotes on its own line, so it can be read even when it
    // contains spaces.
    dialogs.message(&m_shell, Prompter::Kind::Information,
                    tr("The database has been backed up to:") + CRLF + QLatin1Char('"') + backup +
                        QLatin1Char('"'),

                    Prompter::Buttons::Ok);
}

void RegisterCommands::btnDBRecentClick()
{
    // Beside its button, not over it.
    const QPoint at = m_btnRecent && m_btnRecent->isVisible()
                          ? m_btnRecent->mapToGlobal(QPoint(0, m_btnRecent->height()))
                          : QCursor::pos();
    m_popup->popup(at);
}
