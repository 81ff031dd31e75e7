/*
 * Wires server registers into the main window. The constructor gets the open and copy commands
 * from the shell and slots them into the File menu and the ribbon's database group. It also adds a
 * hidden status-bar label that is refreshed whenever a register opens or closes. Opening asks for
 * an address, prefilled from the first server entry among the recent databases, and hands it to
 * the shell's ordinary open path. Copying needs an open register: it settles a password first,
 * then copies table by table under a progress display, then reports row counts and offers to open
 * the copy.
 */
#include "gui/app/ServerCommands.h"

#include "core/Error.h"
#include "core/db/Messages.h"
#include "core/db/RegisterCopy.h"
#include "core/db/ServerConnection.h"
#include "core/platform/Prompter.h"
#include "core/prefs/RecentDatabases.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/Icons.h"
#include "gui/app/RegisterCommands.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ServerDialogs.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// Matches on object name rather than caption, since captions go through tr and can change with the
// language; returns null when no action has that name.
QAction *findAction(const QMenu *menu, const QString &objectName)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// The most recent server address, to start the dialog from.
QString lastServerAddress(const QStringList &recent)
{
    // Recent paths are walked in list order and the first server text wins; file paths are
    // skipped, and an empty string comes back when none is a server address.
    for (const QString &path : recent)
        if (RegisterAddress::isServerText(path))
            return path;
    return {};
}

} // namespace

// Parenting to the shell ties this object's lifetime to the main window, which the lambdas below
// that capture this depend on.
ServerCommands::ServerCommands(TfrmMain &shell, Prompter &prompter)
    : QObject(&shell), m_shell(shell), m_prompter(prompter)
{
    QAction *open = shell.command(
        tr("Open Server Register…"), QStringLiteral("menOpenServerRegister"),
        [this] { OpenServerRegisterClick(); }, Icons::openDatabase());
    open->setToolTip(tr("Open a register on a PostgreSQL server"));
    QAction *copy = shell.command(tr("Copy Register to Server…"), QStringLiteral("menCopyToServer"),
                                  [this] { CopyToServerClick(); });
    copy->setToolTip(tr("Copy the open register into an empty database on a PostgreSQL server"));
    // Disabled here and handed to the shell as a connected command, so enabling it is left to the
    // shell rather than to this class.
    copy->setEnabled(false);
    shell.addConnectedCommand(copy);

    // Beside their file counterparts: after Open Database and after Backup Database.
    QMenu *file = shell.menu(TfrmMain::Menu::File);
    const QList<QAction *> actions = file->actions();
    // after(name) gives the action that follows the named one, so insertAction puts the new
    // command directly behind it. It returns null when the name is missing or last, and
    // insertAction then appends. The list is taken once, before either insertion, and still serves
    // the second lookup because insertAction places by action pointer, not by index.
    auto after = [&](const QString &name) -> QAction * {
        const qsizetype i = actions.indexOf(findAction(file, name));
        return i >= 0 && i + 1 < actions.size() ? actions.at(i + 1) : nullptr;
    };
    file->insertAction(after(QStringLiteral("Open1")), open);
    file->insertAction(after(QStringLiteral("menBackupDatabase")), copy);
    // Without such a group the open command lives in the menu only.
    if (auto *group = shell.ribbon()->findChild<RibbonGroup *>(QStringLiteral("grpDatabase")))
        group->addLargeButton(open, QStringLiteral("btnDBOpenServer"));

    // Server and database, between the rights and the status text.
    m_lblServer = new QLabel(shell.statusBar());
    m_lblServer->setObjectName(QStringLiteral("lblServer"));
    m_lblServer->setTextFormat(Qt::PlainText);
    // Set apart from the rights before it, whose text can run past their width.
    m_lblServer->setContentsMargins(12, 0, 0, 0);
    m_lblServer->hide();
    // The fixed index 4 depends on the order in which the shell inserted its own status widgets.
    shell.statusBar()->insertWidget(4, m_lblServer);
    shell.onRegisterOpened([this] { showServerStatus(); });
    shell.onRegisterClosed([this] { showServerStatus(); });
}

void ServerCommands::showServerStatus()
{
    // A closed register yields empty text, and empty text hides the label rather than leaving a
    // blank gap.
    const QString text =
        m_shell.dm().isOpen() ? ServerConnection::statusText(m_shell.dm().address()) : QString();
    m_lblServer->setText(text);
    m_lblServer->setVisible(!text.isEmpty());
}

void ServerCommands::OpenServerRegisterClick()
{
    ServerRegisterDialog dialog(&m_shell, m_prompter, ServerRegisterDialog::Purpose::Open);
    const QString last = lastServerAddress(m_shell.registers().recentDatabases().paths());
    if (!last.isEmpty())
        dialog.setAddress(last);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The same road as a file: recent list, caption and status without a password.
    m_shell.OpenDatabaseFile(dialog.location());
}

void ServerCommands::CopyToServerClick()
{
    TfrmDataModule &dm = m_shell.dm();
    // The copy's source is the open register's connection, so with nothing open there is nothing
    // to do.
    if (!dm.isOpen())
        return;
    ServerRegisterDialog dialog(&m_shell, m_prompter, ServerRegisterDialog::Purpose::CopyTarget);
    if (dialog.exec() != QDialog::Accepted)
        return;
    RegisterAddress target = dialog.location();
    const QString shown = target.shown();
    Dialogs &dialogs = m_shell.dialogs();
    // A password found by Test Connection is already in the address, so the server is only asked
    // when none was kept. A failure is reported with the same message as a failed copy and stops
    // before any progress is shown.
    if (!target.hasPassword()) {
        // Not tested in the dialog: a password the server wants is asked for now.
        const ServerConnectionAttempt attempt = connectAskingPassword(m_prompter, target);
        if (!attempt.works) {
            dialogs.message(&m_shell, Prompter::Kind::Error, DbMessages::copyFailed(shown, attempt.text),
                            Prompter::Buttons::Ok);
            return;
        }
        // The found password (empty when the server needed none) goes into the target, so the copy
        // and a later open both use it.
        target = target.withPassword(attempt.password);
    }

    QList<CopiedTable> tables;
    {
        // The guard hides the progress display on every way out of this block, including the
        // return from the catch.
        const auto hide = qScopeGuard([this] { m_prompter.hideProgress(); });
        m_prompter.showProgress(DbMessages::copyOperation(), QString(), 0);
        try {
            // Each table's progress becomes a percentage: done 3 of total 12 gives 25, and a total
            // of 0 shows 0 instead of dividing by zero.
            tables = CopyRegister(dm.ADOConnection(), target, m_shell.services().appDir,
                                  [this](const QString &table, int done, int total) {
                                      m_prompter.showProgress(DbMessages::copyOperation(),
                                                              DbMessages::copyingTable(table),
                                                              total > 0 ? 100.0 * done / total : 0);
                                  });
        } catch (const PctError &e) {
            // The copy is abandoned here and no row-count summary is shown.
            dialogs.message(&m_shell, Prompter::Kind::Error, DbMessages::copyFailed(shown, e.message()),
                            Prompter::Buttons::Ok);
            return;
        }
    }
    QStringList counts;
    // std::as_const keeps the range-for from detaching the implicitly shared list.
    for (const CopiedTable &t : std::as_const(tables))
        counts << DbMessages::copiedRows(t.table, t.targetRows);
    // On Yes the copy is opened through the shell's normal path, carrying the password settled
    // above.
    if (dialogs.message(&m_shell, Prompter::Kind::Confirmation,
                        DbMessages::copyDone(shown, counts.join(QStringLiteral("\r\n"))),
                        Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
        m_shell.OpenDatabaseFile(target);
}
