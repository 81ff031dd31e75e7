/*
 * Wires the Settings command and the generate-email menus into the main window. The constructor
 * puts one Settings action on the ribbon and another in the Options menu, adds a debug entry, and
 * refills the menus whenever a register opens. FillEmailMenu reloads the template list from the
 * settings page and gives the ribbon and grid menus one entry per template, each holding the
 * template's ID. The list menu is only cleared. Clicking an entry runs GenerateEmail for the
 * contract selected on the contracts page.
 */
#include "gui/email/EmailCommands.h"

#include "core/email/EmailGeneration.h"
#include "core/email/Messages.h"
#include "core/email/uToolsModule.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Icons.h"
#include "gui/app/NotOpened.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/settings/EmailTemplatesPage.h"
#include "gui/settings/SettingsIcons.h"
#include "gui/settings/uSettings.h"

#include <QAction>
#include <QMenu>

EmailCommands::EmailCommands(TfrmMain &main, TfrmSettings &settings, TfrmToolsModule &tools,
                             TfrmDataModule &dataModule, Dialogs &dialogs, ErrorReporter &errors)
    : QObject(&main), m_main(main), m_settings(settings), m_tools(tools), m_dm(dataModule),
      m_dialogs(dialogs), m_errors(errors)
{
    // Two separate actions share the same handler, so the ribbon button and the Options menu entry
    // each need their own addConnectedCommand call.
    QAction *actSettings = main.command(
        tr("Settings"), QStringLiteral("actSettings"), [this] { ShowSettings(); }, SettingsIcons::settings());
    actSettings->setToolTip(tr("Settings"));
    main.ribbon()
        ->group(TfrmMain::OptionsTab, tr("Configuration"), QStringLiteral("grpConfiguration"))
        ->addLargeButton(actSettings, QStringLiteral("btnSettings"));
    QAction *menSettings = main.command(
        tr("Settings"), QStringLiteral("menSettings"), [this] { ShowSettings(); }, SettingsIcons::settings());
    main.menu(TfrmMain::Menu::Options)->addAction(menSettings);
    main.addConnectedCommand(actSettings);
    main.addConnectedCommand(menSettings);
    main.menu(TfrmMain::Menu::Debug)
        ->addAction(main.command(tr("Fill Email Menu"), QStringLiteral("FillEmailMenu1"),
                                 [this] { FillEmailMenu(); }));
    // An opened register brings its own templates.
    main.onRegisterOpened([this] { FillEmailMenu(); });
}

// The menus belong to the contracts page. They are looked up on every call, not cached here.
QMenu *EmailCommands::ribbonMenu() const
{
    return m_main.contracts().generateEmailMenu();
}

QMenu *EmailCommands::gridMenu() const
{
    return m_main.contracts().gridGenerateEmailMenu();
}

QMenu *EmailCommands::listMenu() const
{
    return m_main.contracts().listGenerateEmailMenu();
}

void EmailCommands::ShowSettings()
{
    m_settings.ShowSettings(&m_main);
    // Refilling after the settings close brings any template changes made there into the menus.
    FillEmailMenu();
}

void EmailCommands::FillEmailMenu()
{
    EmailTemplatesPage &page = m_settings.emailPage();
    page.LoadTemplateList();
    QMenu *ribbon = ribbonMenu();
    QMenu *grid = gridMenu();
    for (QMenu *menu : {ribbon, grid, listMenu()})
        menu->clear(); // the list menu's stays empty
    for (const TemplateListEntry &entry : page.templateList()) {
        const int id = entry.ID;
        QString caption = entry.Name;
        // For example, a template named "A&B" becomes "A&&B", which the menu shows as "A&B".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&")); // "&" is no access key here
        for (QMenu *menu : {ribbon, grid}) {
            QAction *action = menu->addAction(Icons::email(), caption);
            // The ID is captured by value, so each entry generates with its own template even
            // though the loop reuses the variable.
            action->setData(id);
            connect(action, &QAction::triggered, this, m_errors.guarded([this, id] { GenerateEmail(id); }));
        }
    }
}

void EmailCommands::GenerateEmail(int templateID)
{
    const int contractID = m_main.contracts().SelectedContractID();
    if (contractID == -1)
        return;
    QStringList notOpened;
    const QStringList texts = m_tools.GenerateEmail(m_dm.ADOConnection(), templateID, contractID, &notOpened);
    // Each mailto that could not be opened is reported in its own message, before the long-mailto
    // notice.
    for (const QString &mailto : std::as_const(notOpened))
        NotOpened::tellMail(m_dialogs, &m_main, mailto);
    // The notice is shown at most once, however many texts were generated.
    if (MailtoMayBeCut(texts))
        m_dialogs.message(&m_main, Prompter::Kind::Information, EmailMessages::longMailto(),
                          Prompter::Buttons::Ok);
}
