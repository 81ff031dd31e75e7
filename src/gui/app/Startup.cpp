/*
 * Starts the desktop application: RunPactora names it, reads the command line, chooses language
 * and locale, shows and holds the splash, builds the services and then every form in PactoraForms,
 * and runs the event loop with the main window shown. PactoraForms creates each form with the
 * services and other forms it needs, then wires them: the error reporter's and prompter's owner
 * window, database wait hooks, the order in which access rights reach each form, and a calendar
 * refresh after each saved contract. PactoraApplication turns an exception escaping an event
 * handler into a report.
 */
#include "gui/app/Startup.h"

#include "core/app/DataDir.h"
#include "core/db/Messages.h"

#include "core/access/MachineDirectory.h"
#include "core/app/AppInfo.h"
#include "core/app/DesktopOptions.h"
#include "core/calendar/CalendarFeed.h"
#include "core/db/Messages.h"
#include "core/platform/Clock.h"
#include "core/prefs/LdapPreferences.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/IconSet.h"
#include "gui/app/Icons.h"
#include "gui/app/Language.h"
#include "gui/app/LiveUpdates.h"
#include "gui/app/ScreenFit.h"
#include "gui/app/Splash.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/parties/PartyCommands.h"
#include "gui/reminders/AttentionPanel.h"
#include "gui/settings/AccessControlPage.h"
#include "gui/settings/CalendarPage.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <cstdio>

PactoraForms::PactoraForms(const AppServices &services)
    : errorReporter(services.dialogs, services.system, services.appVersion), prompter(services.dialogs),
      frmMain(MainWindowServices{services.dmSettings, services.registry, services.dialogs, errorReporter,
                                 services.clock, services.appDir, services.appVersion, prompter,
                                 services.shell},
              frmDataModule, frmToolsModule, frmAbout),
      frmDataModule(prompter, services.identity, services.clock, services.appDir),
      frmSettings(&frmMain, frmDataModule, services.dialogs, errorReporter,
                  [this](int context) { frmMain.ShowHelp(context); }),
      frmMenuBuilder(&frmMain, services.dmSettings, services.dialogs, services.shell, errorReporter),
      customMenu(frmMain, frmMenuBuilder, errorReporter), frmProgress(&frmMain),
      frmPartyEdit(&frmMain, frmDataModule, services.dmSettings, services.dialogs, errorReporter),
      frmPartySelector(&frmMain, frmDataModule, frmPartyEdit, services.dmSettings, services.dialogs,
                       errorReporter),
      frmToolsModule(services.shell, services.system, services.appVersion),
      frmAbout(&frmMain, frmToolsModule, services.appDir, services.appVersion, services.system),
      emailCommands(frmMain, frmSettings, frmToolsModule, frmDataModule, services.dialogs, errorReporter),
      partyDialogs(frmPartySelector, frmPartyEdit),
      frmEdit(&frmMain, frmDataModule,
              ContractEditorServices{
                  services.dialogs, services.shell, errorReporter, services.clock, &partyDialogs,
                  [this](int context) { frmMain.ShowHelp(context); },
                  [&settings = services.dmSettings] { return QColor::fromRgb(settings.HeadingColor()); }}),
      frmAddUser(&frmSettings, services.directory, services.dialogs)
{
    // The reporter and prompter can only be given their owner once frmMain is built, so their
    // dialogs open over it.
    errorReporter.setOwner(&frmMain);
    // Installed on the whole application, so the keeper sees events for every window, not only the
    // main one.
    qApp->installEventFilter(new ScreenFit::Keeper(&frmMain));
    prompter.setOwner(&frmMain);
    prompter.setProgressWindow(&frmProgress);
    frmDataModule.ADOConnection().setLockWaitHook(
        [this](int waitedMs) { return prompter.lockWait(waitedMs); });
    frmDataModule.ADOConnection().setConnectWaitHook(
        [this](const QString &shown, const std::function<void()> &reach) {
            prompter.waitFor(DbMessages::connectingTo(shown), reach);
        });
    frmMenuBuilder.setHelpHandler([this](int context) { frmMain.ShowHelp(context); });
    frmMain.setCustomMenuBuild([this] { customMenu.LoadAndBuild(); });
    // Rights are announced to the main window first, then to the other forms
    // in this order (a signal calls its slots in the order they were connected).
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, &frmMain, &TfrmMain::ApplyAccessRights);
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, &frmSettings,
                     &TfrmSettings::ApplyAccessRights);
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, &frmEdit, &TfrmEdit::ApplyAccessRights);
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, &frmPartySelector,
                     &TfrmPartySelector::ApplyAccessRights);
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, &frmPartyEdit,
                     &TfrmPartyEdit::ApplyAccessRights);
    frmMain.contracts().setContractEditor(&frmEdit);
    AddPartiesCommand(frmMain, frmPartySelector, errorReporter);
    frmSettings.accessPage().setUserPicker(&frmAddUser);
    frmSettings.calendarPage().setRegistry(&services.registry);
    // The calendar file the user keeps for the register follows each contract saved here.
    QObject::connect(&frmEdit, &TfrmEdit::contractSaved, &frmMain,
                     [this, &registry = services.registry, &clock = services.clock] {
                         errorReporter.guard([&] {
                             RefreshKeptCalendar(frmDataModule.ADOConnection(), frmDataModule.DatabasePath(),
                                                 registry, clock);
                         });
                     });
    new ServerCommands(frmMain, prompter);
    attention = new AttentionPanel(frmMain);
    QObject::connect(&frmDataModule, &TfrmDataModule::rightsChanged, attention,
                     &AttentionPanel::ApplyAccessRights);
    liveUpdates = new LiveUpdates(frmMain, frmEdit, frmPartySelector);
}

RegisterAddress CommandLineRegister(const QString &argument)
{
    const RegisterAddress address(argument);
    return address.isFile() ? RegisterAddress(QFileInfo(argument).absoluteFilePath()) : address;
}

void LaunchMainWindow(PactoraForms &forms, TfrmSplash *splash, const RegisterAddress &startupFile)
{
    // Set first so FormActivate can already see it.
    forms.frmMain.setStartupFile(startupFile);
    // Guarded so a failure during activation is reported and the window still appears; the splash
    // stays up through that work and is hidden only afterwards.
    forms.errorReporter.guard([&] { forms.frmMain.FormActivate(); });
    if (splash)
        splash->hide();
    forms.frmMain.show();
}

PactoraApplication::PactoraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool PactoraApplication::notify(QObject *receiver, QEvent *event)
{
    // An exception must not unwind through Qt's event dispatch; it is reported here and the event
    // counts as not handled. Before a reporter is set and after it is cleared, the exception is
    // dropped without a report.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_reporter)
            m_reporter->handleCurrentException();
        return false;
    }
}

namespace {

// For the start-up benchmark: quit once the main window has painted.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first paint reacts; the event is passed on so the window still draws.
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::fprintf(stderr, "pactora: first paint of %s\n", qPrintable(watched->objectName()));
            // Queued: the rest of the window paints in this same pass first.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

} // namespace

int RunPactora(PactoraApplication &app, const QStringList &arguments,
               const std::function<DesktopNotifier *()> &notifier)
{
    QApplication::setApplicationName(QStringLiteral("Pactora"));
    // No display name: the desktop would append it to a caption that already
    // starts with the product name.
    QApplication::setOrganizationName(QStringLiteral("Orvisk"));
    QApplication::setDesktopFileName(QStringLiteral("pactora"));
    QApplication::setWindowIcon(Icons::logo());
    // One look on every desktop; skins are drawn on top of it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The table the manual page is written from, so the two cannot differ.
    QCommandLineParser parser;
    parser.setApplicationDescription(DesktopOptions::description());
    for (const QCommandLineOption &option : DesktopOptions::all())
        parser.addOption(option);
    const DesktopOptions::Argument file = DesktopOptions::file();
    parser.addPositionalArgument(file.name, file.description, file.syntax);
    const QString appVersion = AppInfo::AppVersion();
    QApplication::setApplicationVersion(appVersion);
    // process ends the program on an unknown option, and showHelp and showVersion print and end it
    // too, so neither returns.
    parser.process(arguments);
    if (parser.isSet(DesktopOptions::help()))
        parser.showHelp();
    if (parser.isSet(DesktopOptions::version()))
        parser.showVersion();
    RegisterAddress startupFile;
    // Only the first positional argument is used; any further ones are ignored.
    if (!parser.positionalArguments().isEmpty())
        startupFile = CommandLineRegister(parser.positionalArguments().constFirst());

    TdmSettings dmSettings;
    UserRegistry registry;
    // After the command line, which stays English like pactora-cli's.
    const QString language =
        Language::choose(parser.value(DesktopOptions::language()), registry.ReadLanguage());
    const bool translated = Language::install(app, language);
    // English needs no translation, so only a failure for another language gets a message.
    if (!translated && language != QLatin1String("en"))
        std::fprintf(stderr, "pactora: no translation for \"%s\"; the window speaks English\n",
                     qPrintable(language));
    // Dates the window shows in the user's format follow the language it speaks.
    QLocale::setDefault(Language::localeFor(translated ? language : QStringLiteral("en")));
    // Read before any form is built, so every icon the forms ask for follows the preference.
    IconSet::setPreferBundled(registry.ReadOwnIcons());
    DesktopShell shell;
    WidgetDialogs dialogs(shell);
    const auto directory = MachineDirectory::fromSystem(LdapPreferences::load());
    DirectoryIdentity identity(*directory);
    SystemClock clock;

    TfrmSplash splash(appVersion);
    splash.show();
    splash.repaint();
    // Hidden switch for the start-up benchmark: measure the work, not the pause.
    if (!qEnvironmentVariableIsSet("PACTORA_NO_SPLASH_HOLD")) {
        // Polls every 100 ms while processing events, so the hold ends between holdMs and about
        // holdMs + 100 ms after the splash timer started: 500 to roughly 600 ms.
        while (!splash.SplashDone()) {
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
    } else {
        // One pass of events still lets the splash paint before the forms are built.
        QCoreApplication::processEvents();
    }

    const AppServices services{dmSettings,
                               registry,
                               dialogs,
                               shell,
                               identity,
                               *directory,
                               clock,
                               SystemInfo::current(),
                               PactoraDataDir(QCoreApplication::applicationDirPath()),
                               appVersion};
    PactoraForms forms(services);
    directory->setPrompter(&forms.prompter); // a simple bind's password is asked for over the window
    app.setErrorReporter(&forms.errorReporter);
    // Shown with the debug option, or when the environment value does not start with '0': unset
    // falls back to "0" and hides it, "1" shows it, "01" hides it.
    forms.frmMain.setDebugMenuShown(
        parser.isSet(DesktopOptions::debug()) ||
        !qEnvironmentVariable("PACTORA_DEBUG", QStringLiteral("0")).startsWith(QLatin1Char('0')));
    // setNotifier is skipped when no factory is given.
    if (notifier)
        forms.attention->setNotifier(notifier());

    if (qEnvironmentVariableIsSet("PACTORA_EXIT_AFTER_PAINT"))
        forms.frmMain.installEventFilter(new QuitAfterFirstPaint(&forms.frmMain));

    LaunchMainWindow(forms, &splash, startupFile);
    const int code = app.exec();
    // The reporter lives in forms, which is destroyed when this function returns; clearing it
    // first keeps notify from calling a destroyed reporter during teardown.
    app.setErrorReporter(nullptr);
    return code;
}
