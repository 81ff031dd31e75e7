#pragma once

#include <functional>

#include "core/contracts/ContractList.h"
#include "core/contracts/PctGlobal.h"
#include "core/prefs/RecentDatabases.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class Clock;
class ContractGrid;
class Dialogs;
class ErrorReporter;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QToolButton;
class QListWidget;
class QMenu;
class QMenuBar;
class QTreeView;
class Ribbon;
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
};

// The one long-lived window: ribbon, menu bar, the Contracts page and the
// status bar, and every command outside the editors.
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

    TfrmMain(const MainWindowServices &services, TfrmDataModule &dataModule, TfrmToolsModule &tools,
             TfrmAbout &about);
    ~TfrmMain() override;

    // Start-up: the first activation restores the preferences and reopens the
    // last register; later activations do nothing.
    void FormActivate();
    bool FirstActivationDone() const { return m_firstActivationDone; }
    // A register named on the command line is opened instead of the most recent one.
    void setStartupFile(const QString &path) { m_startupFile = path; }

    void SetCaption();
    void SetConnectedState(bool on);
    bool ApplySkin(const QString &name);
    void ShowHelp(int context);
    // The page of the help manual for a context.
    QString helpUrl(int context) const;

    // Registers.
    bool OpenDatabaseFile(const QString &path);
    void ShowClosedState();
    void ShowConnectionStatus();
    void BuildRecentMenus();
    void CreateDatabaseFromTemplate(const QString &path);
    void ConfirmAndBackup();
    void OpenDBClick();
    void NewDBClick();
    void CloseDBClick();
    void BackupDBClick();
    void btnDBRecentClick();
    void ShowAbout();

    // Error reporting.
    bool ErrorReportEnabled() const { return m_errorReportEnabled; }
    void setErrorReportEnabled(bool enabled);
    [[noreturn]] void RaiseTestError();

    void ApplyAccessRights(quint8 code);

    // ---- The contract grid ----
    void OpenContractList();
    void RefreshContracts();
    void RefreshAll();
    void ApplyListFilter();
    void SearchContracts(const QString &text);
    void BuildCategoryMenu();
    void ClearCategoryFilter();
    void ClearFilters();
    void UpdateSelectionCommands();
    void RestoreStatusFilter();
    void ApplyColumnSet(const MainColumnFlags &flags);
    void SyncColumnChoosers();
    int SelectedContractID() const;
    void FocusContract(int id);
    // The contract editor comes with its own issue; these are its entry points.
    void NewContract();
    void setContractEditor(class TfrmEdit *editor); // gui/contracts/ContractEditorCommands.cpp
    void EditContract(int id);
    void DeleteContract();
    // Choosing an entry of the Status (0..3, 255) and Group by drop-downs.
    void ChooseStatus(int choice);
    void ChooseGroupBy(GroupBy by);
    void ChooseCategory(const QString &category);
    ContractGrid *grid() const { return m_grid; }
    QMenu *gridMenu() const { return m_gridMenu; }
    QMenu *listMenu() const { return m_listMenu; }
    // ---- For e-mail templates (a later issue fills this in) ----
    void FillEmailMenu();

    // Commands that SetConnectedState enables only while a register is open;
    // later issues add theirs.
    void addConnectedCommand(QObject *actionOrWidget);

    // State, for the commands of later issues and for tests.
    RecentDatabases &recentDatabases() { return m_recent; }
    Ribbon *ribbon() const { return m_ribbon; }
    QMenuBar *classicMenuBar() const { return m_menuBar; }
    QMenu *applicationMenu() const { return m_appMenu; }
    QListWidget *recentPane() const { return m_recentPane; }
    QColor headingColor() const { return m_headingColor; }
    QString checkedSkin() const;
    const MainColumnFlags &columnFlags() const { return m_columns; }
    quint8 StatusFilter() const { return m_statusFilter; }
    QString CategoryFilter() const { return m_categoryFilter; }
    quint8 RightsCode() const { return m_rightsCode; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ContractList::Load listLoad() const;
    // An action whose handler runs guarded: no error escapes into the event loop.
    QAction *command(const QString &caption, const QString &objectName, std::function<void()> handler,
                     const QIcon &icon = {});
    void buildActions();
    void buildRibbon();
    void buildMenuBar();
    void buildApplicationMenu();
    void buildPage();
    void buildStatusBar();
    void setHeadingColor(const QColor &color);
    void useDefaultLook();
    QString skinFile(const QString &name) const;
    void openShellDocument(const QString &fileName);
    void addRecentItem(QMenu *menu, const QString &path);
    void buildContractsTab();
    void buildGridMenus();
    QMenu *buildColumnChooser(const QString &objectName, const QString &entryPrefix, bool idFirst);
    void columnChooserToggled(QMenu *chooser);
    void showSearchState(SearchState state);
    void updateGroupIcon();

    TdmSettings &m_dmSettings;
    UserRegistry &m_registry;
    Dialogs &m_dialogs;
    ErrorReporter &m_errors;
    TfrmDataModule &m_dm;
    TfrmToolsModule &m_tools;
    TfrmAbout &m_about;
    QString m_appDir;
    QString m_appVersion;

    bool m_errorReportEnabled = false;
    bool m_firstActivationDone = false;
    QString m_startupFile;
    Clock &m_clock;
    RecentDatabases m_recent;
    quint8 m_statusFilter = 255;
    QString m_categoryFilter;
    MainColumnFlags m_columns;
    quint8 m_rightsCode = 255;
    QList<QPointer<QObject>> m_connectedCommands;

    Ribbon *m_ribbon = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_appMenu = nullptr;
    QListWidget *m_recentPane = nullptr;
    QMenu *m_menRecentFiles = nullptr;
    QMenu *m_popupRecentFiles = nullptr;
    QMenu *m_skinMenu = nullptr;
    QActionGroup *m_skinGroup = nullptr;
    QWidget *m_heading = nullptr;
    QColor m_headingColor;
    ContractGrid *m_grid = nullptr;
    class TfrmEdit *m_frmEdit = nullptr;
    GroupBy m_groupBy = GroupBy::None;

    // The Contracts tab and the grid's menus.
    QAction *m_actNew = nullptr;
    QAction *m_actViewEdit = nullptr;
    QAction *m_actDelete = nullptr;
    QAction *m_actSelectedContract = nullptr;
    QAction *m_actRefresh = nullptr;
    QAction *m_actClearFilters = nullptr;
    QAction *m_actGo = nullptr;
    QAction *m_actClearSearch = nullptr;
    QAction *m_actDetailCards = nullptr;
    QAction *m_menGridNew = nullptr;
    QAction *m_menGridViewEdit = nullptr;
    QAction *m_menGridDelete = nullptr;
    QToolButton *m_btnGenerateEmail = nullptr;
    QToolButton *m_btnStatus = nullptr;
    QToolButton *m_btnCategory = nullptr;
    QToolButton *m_btnGroupBy = nullptr;
    QMenu *m_mnuGenerateEmail = nullptr;
    QMenu *m_mnuStatus = nullptr;
    QMenu *m_mnuCategory = nullptr;
    QMenu *m_mnuGroupBy = nullptr;
    QMenu *m_mnuColumns = nullptr;
    QMenu *m_menColumns = nullptr;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_listMenu = nullptr;
    QActionGroup *m_statusGroup = nullptr;
    QActionGroup *m_categoryGroup = nullptr;
    QActionGroup *m_groupByGroup = nullptr;
    QLineEdit *m_edtSearch = nullptr;
    QLabel *m_lblDatabase = nullptr;
    QLabel *m_lblAccessRights = nullptr;

    // Actions shared by ribbon, menus and the application menu.
    QAction *m_actDBNew = nullptr;
    QAction *m_actDBOpen = nullptr;
    QAction *m_actDBClose = nullptr;
    QAction *m_actDBBackup = nullptr;
    QAction *m_actDBRecent = nullptr;
    QAction *m_btnEnableErrorReport = nullptr;
    QAction *m_menDebugToggle = nullptr;
    QAction *m_menTestReport = nullptr;
};
