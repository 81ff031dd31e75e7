#pragma once

#include "core/email/uToolsModule.h"
#include "core/platform/SystemInfo.h"
#include "core/register/uDataModule.h"
#include "gui/access/ufrmAddUser.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/GuiPrompter.h"
#include "gui/app/ServerCommands.h"
#include "gui/app/uFrmAbout.h"
#include "gui/app/uFrmProgress.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/PartyFormsDialogs.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/custommenu/CustomMenuCommands.h"
#include "gui/custommenu/uFrmMenuBuilder.h"
#include "gui/email/EmailCommands.h"
#include "gui/parties/ufrmPartyEditor.h"
#include "gui/parties/ufrmPartySelector.h"
#include "gui/settings/uSettings.h"

#include <QApplication>
#include <QPointer>

#include <functional>

class AttentionPanel;
class LiveUpdates;
class Clock;
class DesktopNotifier;
class Dialogs;
class Directory;
class Identity;
class Shell;
class TdmSettings;
class TfrmSplash;
class UserRegistry;

// What the program runs on: per-user stores, the dialogs, the desktop, who
// the user is, the time, and where the program lives.
struct AppServices
{
    TdmSettings &dmSettings;
    UserRegistry &registry;
    Dialogs &dialogs;
    Shell &shell;
    Identity &identity;
    Directory &directory; // the accounts the access-control page picks from
    Clock &clock;
    SystemInfo system;
    QString appDir;
    QString appVersion;
};

// The long-lived windows and data modules, created once in this order
// (members are constructed as declared) and destroyed at exit. The error
// reporter and the prompter come first: the forms report through them.
class PactoraForms
{
public:
    explicit PactoraForms(const AppServices &services);

    ErrorReporter errorReporter;
    GuiPrompter prompter;
    TfrmMain frmMain;
    TfrmDataModule frmDataModule;
    TfrmSettings frmSettings;
    TfrmMenuBuilder frmMenuBuilder;
    CustomMenuCommands customMenu;
    TfrmProgress frmProgress;
    TfrmPartyEdit frmPartyEdit;
    TfrmPartySelector frmPartySelector;
    TfrmToolsModule frmToolsModule;
    TfrmAbout frmAbout;
    EmailCommands emailCommands;
    PartyFormsDialogs partyDialogs;
    TfrmEdit frmEdit;
    TfrmAddUser frmAddUser;
    AttentionPanel *attention = nullptr; // beside the grid, owned by frmMain
    LiveUpdates *liveUpdates = nullptr;  // owned by frmMain
};

// The end of start-up: the main window's first activation (questions the open
// raises come now, with the splash still up and the window not yet shown),
// then the splash goes and the window shows.
void LaunchMainWindow(PactoraForms &forms, TfrmSplash *splash, const RegisterAddress &startupFile);

// The register named on the command line: a server address as written, a
// file path made absolute.
RegisterAddress CommandLineRegister(const QString &argument);

// Catches what slipped past every guard, so nothing unwinds through Qt.
class PactoraApplication : public QApplication
{
public:
    PactoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    void setErrorReporter(ErrorReporter *reporter) { m_reporter = reporter; }

private:
    ErrorReporter *m_reporter = nullptr;
};

// The whole program: start-up in order, the event loop, the exit code.
// `arguments` were read before their passwords were hidden; `notifier` makes
// what tells the desktop about contracts entering Review (none: nothing does).
int RunPactora(PactoraApplication &app, const QStringList &arguments,
               const std::function<DesktopNotifier *()> &notifier = {});
