/*
 * Builds the Help commands of the main window. Each command is made through shell.command and
 * placed on the ribbon's Help group, and most are also added to the Help menu. The Online list of
 * web pages is built twice by one helper, so both lists match. Every link or file goes through
 * open. If the shell cannot open it, the shown text is passed to NotOpened. Help pages are local
 * files under the application folder, and a context number picks the section.
 */
#include "gui/app/HelpCommands.h"

#include "core/app/AppInfo.h"
#include "core/email/uToolsModule.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/Icons.h"
#include "gui/app/NotOpened.h"
#include "gui/app/Ribbon.h"
#include "gui/app/uFrmAbout.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

// The shell is the QObject parent, so these commands are deleted with the main window.
HelpCommands::HelpCommands(TfrmMain &shell) : QObject(&shell), m_shell(shell)
{
    QAction *eula = shell.command(
        tr("EULA"), QStringLiteral("actEULA"), [this] { openDocument(QStringLiteral("License.rtf")); },
        Icons::eula());
    eula->setToolTip(tr("End User License Agreement"));
    QAction *changeLog = shell.command(
        tr("Change Log"), QStringLiteral("actChangeLog"),
        [this] { openDocument(QStringLiteral("ChangeLog.txt")); }, Icons::changeLog());
    changeLog->setToolTip(tr("What changed in each version"));
    QAction *support = shell.command(
        tr("Email Support"), QStringLiteral("actEmailSupport"), [this] { SendSupportRequest(); },
        Icons::email());
    support->setToolTip(tr("Write to the support team"));
    QAction *about = shell.command(
        tr("About"), QStringLiteral("actAbout"), [this] { ShowAbout(); }, Icons::about());
    about->setToolTip(tr("Version and system details"));
    QAction *help = shell.command(
        tr("Help"), QStringLiteral("actHelp"), [this] { ShowHelp(10); }, Icons::help());
    help->setToolTip(tr("Open the manual (F1)"));

    // The ribbon's Online list equals the menu bar's.
    auto onlineMenu = [this](const QString &prefix, const QIcon &icon) {
        auto *menu = new QMenu(&m_shell);
        for (const AppInfo::Web::Page &page : AppInfo::Web::pages()) {
            // The URL is copied per page, so each lambda keeps its own value after the loop.
            const QString url = page.url;
            menu->addAction(m_shell.command(
                page.caption, prefix + QString(page.caption).remove(QLatin1Char(' ')),
                [this, url] { open(url, url); }, icon));
        }
        return menu;
    };

    RibbonGroup *group = shell.ribbon()->group(TfrmMain::HelpTab, tr("Help"), QStringLiteral("grpHelp"));
    group->addSmallButton(eula, QStringLiteral("btnEULA"));
    group->addSmallButton(changeLog, QStringLiteral("btnChangeLog"));
    QMenu *online = onlineMenu(QStringLiteral("btnOnline"), Icons::online());
    online->setObjectName(QStringLiteral("mnuOnline"));
    group->addSmallDropDown(tr("Online"), Icons::online(), online, QStringLiteral("btnOnline"))
        ->setToolTip(tr("The maker's web pages"));
    group->addLargeButton(support, QStringLiteral("btnEmailSupport"));
    group->addLargeButton(about, QStringLiteral("btnAbout"));
    group->addLargeButton(help, QStringLiteral("btnHelp"));

    QMenu *menu = shell.menu(TfrmMain::Menu::Help);
    QAction *helpEntry = shell.command(
        tr("Help"), QStringLiteral("menHelp"), [this] { ShowHelp(10); }, Icons::help());
    // With ApplicationShortcut, F1 works in any window of the application, not only in the main
    // one.
    helpEntry->setShortcut(QKeySequence(Qt::Key_F1));
    helpEntry->setShortcutContext(Qt::ApplicationShortcut);
    menu->addAction(helpEntry);
    // The menu's entries get no icon; the submenu itself carries the Online icon.
    QMenu *menuOnline = onlineMenu(QStringLiteral("menOnline"), QIcon());
    menuOnline->setTitle(tr("Online"));
    menuOnline->setIcon(Icons::online());
    menuOnline->setObjectName(QStringLiteral("menOnline"));
    menu->addMenu(menuOnline);
    menu->addAction(shell.command(
        tr("Email Support / Bug Report"), QStringLiteral("menEmailSupport"), [this] { SendSupportRequest(); },
        Icons::email()));
    menu->addAction(shell.command(
        tr("About"), QStringLiteral("menAbout"), [this] { ShowAbout(); }, Icons::about()));
}

QString HelpCommands::helpUrl(int context) const
{
    QUrl url =
        QUrl::fromLocalFile(QDir(m_shell.services().appDir).filePath(QStringLiteral("help/index.html")));
    // For example, context 80 gives index.html#contract-editor. Any number not listed opens the
    // contents with no fragment.
    switch (context) {
    case 10:
        url.setFragment(QStringLiteral("getting-started"));
        break;
    case 80:
        url.setFragment(QStringLiteral("contract-editor"));
        break;
    case 180:
        url.setFragment(QStringLiteral("settings"));
        break;
    case 200:
        url.setFragment(QStringLiteral("custom-menu"));
        break;
    default:
        break; // the contents
    }
    return url.toString();
}

void HelpCommands::ShowHelp(int context)
{
    const QString url = helpUrl(context);
    // The same URL is shown to the user if opening it fails.
    open(url, url);
}

void HelpCommands::open(const QString &target, const QString &shown)
{
    // A false result from OpenWithShell is the only failure this code reacts to.
    if (!m_shell.tools().OpenWithShell(target))
        NotOpened::tell(m_shell.dialogs(), &m_shell, shown);
}

void HelpCommands::openDocument(const QString &fileName)
{
    const QString path = QDir(m_shell.services().appDir).filePath(fileName);
    // The opened path keeps Qt's separators. The path shown in a failure message uses the
    // platform's own, such as backslashes on Windows.
    open(path, QDir::toNativeSeparators(path));
}

void HelpCommands::SendSupportRequest()
{
    // If no mail can be started, the support request text itself is handed to tellMail.
    if (!m_shell.tools().SendSupportRequest())
        NotOpened::tellMail(m_shell.dialogs(), &m_shell, m_shell.tools().SupportRequestText());
}

void HelpCommands::ShowAbout()
{
    // The database version from the settings is passed on to the about box.
    m_shell.about().ShowAbout(&m_shell, m_shell.dm().Settings().DBVersion);
}
