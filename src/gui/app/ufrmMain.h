#pragma once

#include "core/db/RegisterAddress.h"

#include <functional>
#include <vector>

#include <QList>
#include <QMainWindow>
#include <QPointer>

class ApplicationMenu;
class Clock;
class ContractsPage;
class Dialogs;
class ErrorReportCommands;
class ErrorReporter;
class Prompter;
class Shell;
class HelpCommands;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class RegisterCommands;
class Ribbon;
class SkinCommands;
class TdmSettings;
class TfrmAbout;
class TfrmDataModule;
class TfrmToolsModule;
class UserRegistry;

// What the main window is handed besides the other singletons.
struct MainWindowServices
{
    TdmSettings &dmSettings;
    UserRegistry &registry;
    Dialogs &dialogs;
    ErrorReporter &errorReporter;
    Clock &clock;
    QString appDir;
    QString appVersion;
    Prompter &prompter;
    Shell &shell;
};

// The one long-lived window, kept a thin shell: it owns the ribbon, the menu
// bar, the status bar and the page, and hands them to the pages and command
// files that fill them. A feature adds its own page or command file and one
// line in the constructor.
//
// It is created before the data module, the tools module and the about box;
// it keeps references to them but must not touch them while it is created.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    enum RibbonTab
    {
        ContractsTab = 0,
        OptionsTab = 1,
        HelpTab = 2
    };
    // The menu bar's menus, left to right.
    enum class Menu
    {
        File,
        Options,
        Debug,
        Columns,
        CustomMenu,
        Help
    };

    TfrmMain(const MainWindowServices &services, TfrmDataModule &dataModule, TfrmToolsModule &tools,
             TfrmAbout &about);
    ~TfrmMain() override;

    // Start-up: the first activation restores the preferences and reopens the
    // last register; later activations do nothing.
    void FormActivate();
    bool FirstActivationDone() const { return m_firstActivationDone; }
    // A register named on the command line is opened instead of the most recent one.
    void setStartupFile(const RegisterAddress &address) { m_startupFile = address; }
    // Builds the custom menu into its host menus at the first activation.
    void setCustomMenuBuild(std::function<void()> build) { m_buildCustomMenu = std::move(build); }

    // "Pactora : version", with " - path" while a register is open.
    void SetCaption(const QString &registerPath = QString());
    void SetConnectedState(bool on);
    // The Debug menu is for those who ask for it (--debug, PACTORA_DEBUG).
    void setDebugMenuShown(bool shown);
    void ShowConnectionStatus();
    // A short note in the status bar's last panel.
    void showStatusMessage(const QString &text);

    // Operations other windows call by name.
    bool OpenDatabaseFile(const RegisterAddress &address);
    void ShowClosedState();
    bool ApplySkin(const QString &name);
    void ShowHelp(int context);
    void ApplyAccessRights(quint8 code);

    // The pages and command groups.
    ContractsPage &contracts() const { return *m_contracts; }
    RegisterCommands &registers() const { return *m_registers; }
    SkinCommands &skins() const { return *m_skins; }
    HelpCommands &help() const { return *m_help; }
    ErrorReportCommands &errorReport() const { return *m_errorReport; }
    ApplicationMenu &applicationMenu() const { return *m_appMenu; }

    // ---- For pages and command files
    // An action whose handler runs guarded: no error escapes into the event loop.
    QAction *command(const QString &caption, const QString &objectName, std::function<void()> handler,
                     const QIcon &icon = {});
    // Commands that SetConnectedState enables only while a register is open.
    void addConnectedCommand(QObject *actionOrWidget);
    // Work done after a register opened (in the order added) and after it closed.
    void onRegisterOpened(std::function<void()> work) { m_openedHooks.push_back(std::move(work)); }
    void onRegisterClosed(std::function<void()> work) { m_closedHooks.push_back(std::move(work)); }
    void onWindowClose(std::function<void()> work) { m_closeHooks.push_back(std::move(work)); }
    void registerOpened();
    void registerClosed();

    Ribbon *ribbon() const { return m_ribbon; }
    QMenuBar *classicMenuBar() const { return m_menuBar; }
    QMenu *menu(Menu which) const { return m_menus.at(int(which)); }
    QWidget *page() const { return m_page; }

    const MainWindowServices &services() const { return m_services; }
    Dialogs &dialogs() const { return m_services.dialogs; }
    ErrorReporter &errors() const { return m_services.errorReporter; }
    TfrmDataModule &dm() const { return m_dm; }
    TfrmToolsModule &tools() const { return m_tools; }
    TfrmAbout &about() const { return m_about; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Size, position, maximised state and dock sizes: stored shortly after
    // they change (a killed program keeps them) and put back at start-up.
    void restoreWindowGeometry();
    void restoreDockState();
    void layoutChanged();
    void storeWindowLayout();

    void buildMenuBar();
    void buildStatusBar();

    MainWindowServices m_services;
    TfrmDataModule &m_dm;
    TfrmToolsModule &m_tools;
    TfrmAbout &m_about;

    bool m_firstActivationDone = false;
    RegisterAddress m_startupFile;
    std::function<void()> m_buildCustomMenu;
    QList<QPointer<QObject>> m_connectedCommands;
    std::vector<std::function<void()>> m_openedHooks;
    std::vector<std::function<void()>> m_closedHooks;
    std::vector<std::function<void()>> m_closeHooks;

    Ribbon *m_ribbon = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QList<QMenu *> m_menus;
    QWidget *m_page = nullptr;
    QLabel *m_lblDatabase = nullptr;
    QLabel *m_lblAccessRights = nullptr;
    QLabel *m_lblStatusText = nullptr;
    QTimer *m_layoutTimer = nullptr;

    ContractsPage *m_contracts = nullptr;
    RegisterCommands *m_registers = nullptr;
    SkinCommands *m_skins = nullptr;
    ErrorReportCommands *m_errorReport = nullptr;
    HelpCommands *m_help = nullptr;
    ApplicationMenu *m_appMenu = nullptr;
};
