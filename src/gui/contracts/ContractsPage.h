#pragma once

#include "core/contracts/ContractList.h"
#include "core/contracts/Grouping.h"
#include "core/contracts/PctGlobal.h"

#include <QPointer>
#include <QWidget>

class ContractGrid;
class ExportCommands;
class TfrmEdit;
class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QToolButton;
class RibbonGroup;
class TfrmMain;
class TovHeadingPanel;

// The Contracts page: its heading, the contract grid, the ribbon's Contracts
// tab, the Columns menu and the list's context menus, with the filter,
// search, grouping and column state behind them.
class ContractsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ContractsPage(TfrmMain &shell);

    // Start-up: the stored filters and column choice.
    void RestoreFilters();
    void RestoreColumns();
    // Splitter, sort order and grouping as the user left them.
    void RestoreGridLayout();

    void OpenContractList();
    void RefreshContracts();
    void RefreshAll();
    // "Imported just now": the grid shows only these contracts until the next Refresh.
    void ShowImported(const QList<int> &contractIds);
    void ApplyListFilter();
    void SearchContracts(const QString &text);
    void BuildCategoryMenu();
    void ClearCategoryFilter();
    void ClearFilters();
    void UpdateSelectionCommands();
    void ApplyAccessRights(quint8 code);
    void RestoreStatusFilter();
    void ApplyColumnSet(const MainColumnFlags &flags);
    void SyncColumnChoosers();
    int SelectedContractID() const;
    void FocusContract(int id);
    // The contract editor comes with its own issue; these are its entry points.
    // The contract editor (ContractEditorCommands.cpp).
    void setContractEditor(TfrmEdit *editor);
    void NewContract();
    void EditContract(int id);
    void DeleteContract();
    // Choosing an entry of the Status (0..3, 255), Group by and Category drop-downs.
    void ChooseStatus(int choice);
    void ChooseGroupBy(GroupBy by);
    void ChooseCategory(const QString &category);

    // The heading follows the skin.
    void setHeadingColor(const QColor &color);

    ContractGrid *grid() const { return m_grid; }
    ExportCommands *exportCommands() const { return m_exportCommands; }
    TovHeadingPanel *heading() const { return m_heading; }
    QMenu *gridMenu() const { return m_gridMenu; }
    QMenu *listMenu() const { return m_listMenu; }
    // The three Generate Email menus the template list fills.
    QMenu *generateEmailMenu() const { return m_mnuGenerateEmail; }
    QMenu *gridGenerateEmailMenu() const { return m_menGridGenerateEmail; }
    QMenu *listGenerateEmailMenu() const { return m_menListGenerateEmail; }
    const MainColumnFlags &columnFlags() const { return m_columns; }
    quint8 StatusFilter() const { return m_statusFilter; }
    QString CategoryFilter() const { return m_categoryFilter; }
    quint8 RightsCode() const { return m_rightsCode; }

private:
    ContractList::Load listLoad() const;
    void afterEdit(int id);
    void buildHeading();
    // The list while a register is open, else what to do to open one.
    void showRegisterOpen(bool open);
    void buildRibbonTab();
    void buildActionsGroup();
    void buildViewGroup();
    void buildStatusDropDown(RibbonGroup *view);
    void buildGroupByDropDown(RibbonGroup *view);
    void buildSearchGroup();
    void buildGridMenus();
    void buildColumnChooser(QMenu *chooser, const QString &entryPrefix, bool idFirst);
    void columnChooserToggled(QMenu *chooser);
    void showSearchState(SearchState state);
    void updateGroupIcon();
    void saveState();

    TfrmMain &m_shell;
    TovHeadingPanel *m_heading = nullptr;
    ContractGrid *m_grid = nullptr;
    class NoRegisterHint *m_noRegister = nullptr;

    quint8 m_statusFilter = 255;
    QString m_categoryFilter;
    MainColumnFlags m_columns;
    quint8 m_rightsCode = 255;
    GroupBy m_groupBy = GroupBy::None;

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
    QAction *m_menGridOpenInBrowser = nullptr;
    QAction *m_groupNone = nullptr;
    QPointer<QAction> m_categoryAll;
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
    ExportCommands *m_exportCommands = nullptr;
    QMenu *m_menGridGenerateEmail = nullptr;
    QMenu *m_menListGenerateEmail = nullptr;
    TfrmEdit *m_frmEdit = nullptr;
};
