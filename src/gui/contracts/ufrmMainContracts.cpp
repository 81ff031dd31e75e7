// The main window's Contracts page: its ribbon tab, the list's menus and the
// commands on the contract list (filters, search, grouping, columns, delete).
#include "gui/app/ufrmMain.h"

#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/GridIcons.h"
#include "core/Error.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Icons.h"
#include "gui/app/Ribbon.h"
#include "core/db/Connection.h"
#include "core/db/uDataModule.h"
#include "core/platform/Clock.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

// ---- The Contracts tab

namespace {

// The twelve columns the column choosers list, in menu order; ApplyColumnSet shows or hides
// exactly these, so the contract name column is never touched by a chooser.
const MainColumn chooserOrder[] = {
    MainColumn::Status,   MainColumn::ID,           MainColumn::CommencementDate, MainColumn::TerminationDate,
    MainColumn::AdministratorName, MainColumn::QTY, MainColumn::Category,         MainColumn::Serial,
    MainColumn::ReminderEnabled,   MainColumn::ReminderDays, MainColumn::AdminPhone, MainColumn::AdminEmail,
};

// The Status menu's entries in order: the four statuses 0 to 3, then All; each value becomes its
// entry's data, which ChooseStatus, ApplyListFilter and RestoreStatusFilter use to find the entry.
const int statusChoices[] = {0, 1, 2, 3, StatusChoice::All};

QIcon statusChoiceIcon(int choice)
{
    // Only 0 to 3 are statuses with their own icon; All, NoChoice or any other value gets the
    // all-statuses icon.
    return choice >= 0 && choice <= 3 ? GridIcons::status(ContractStatus(choice)) : GridIcons::allStatuses();
}

// Enter in the search box searches and keeps the focus there.
class SearchKeys : public QObject
{
public:
    // The filter is a child of the object passed as parent, so installed at 184 it is deleted
    // together with the search box.
    SearchKeys(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and the keypad's Enter both run the callback and are swallowed, so the line
            // edit itself never sees them; every other event goes on to the base filter.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

// Builds the tab's three ribbon groups, Actions, View and Search, and keeps the commands other
// methods enable, check or re-icon as members; the Category menu is left empty for
// BuildCategoryMenu to fill.
void TfrmMain::buildContractsTab()
{
    RibbonGroup *actions = m_ribbon->addGroup(ContractsTab, QStringLiteral("Actions"), QStringLiteral("grpActions"));
    m_actNew = command(QStringLiteral("New"), QStringLiteral("actNewContract"), [this] { NewContract(); },
                       GridIcons::newContract());
    m_actViewEdit = command(
        QStringLiteral("View / Edit"), QStringLiteral("actViewEdit"), [this] { EditContract(SelectedContractID()); },
        GridIcons::editContract());
    m_actDelete = command(QStringLiteral("Delete"), QStringLiteral("actDeleteContract"), [this] { DeleteContract(); },
                          GridIcons::deleteContract());
    actions->addLargeButton(m_actNew, QStringLiteral("btnNew"));
    actions->addLargeButton(m_actViewEdit, QStringLiteral("btnViewEdit"));
    actions->addLargeButton(m_actDelete, QStringLiteral("btnDelete"));
    m_mnuGenerateEmail = new QMenu(this);
    m_mnuGenerateEmail->setObjectName(QStringLiteral("mnuGenerateEmail"));
    m_btnGenerateEmail = actions->addLargeDropDown(QStringLiteral("Generate Email"), Icons::email(),
                                                   m_mnuGenerateEmail, QStringLiteral("btnGenerateEmail"), true);
    auto *reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("mnuReports"));
    // The report itself comes with the report issue.
    m_actSelectedContract =
        command(QStringLiteral("Selected Contract"), QStringLiteral("btnSelectedContract"), [] {}, GridIcons::report());
    reports->addAction(m_actSelectedContract);
    actions->addLargeDropDown(QStringLiteral("Reports"), GridIcons::report(), reports, QStringLiteral("btnReports"));
    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("mnuExportGrid"));
    // One entry per format, named by joining the prefix and the format, so "HTML" gives
    // "btnExportHTML".
    for (const char *format : {"Text", "HTML", "Excel", "XML"})
        exportMenu->addAction(command(QLatin1String(format), QStringLiteral("btnExport") + QLatin1String(format), [] {}));
    actions->addLargeDropDown(QStringLiteral("Export Grid"), GridIcons::exportGrid(), exportMenu,
                              QStringLiteral("btnExportGrid"));

    RibbonGroup *view = m_ribbon->addGroup(ContractsTab, QStringLiteral("View"), QStringLiteral("grpView"));
    m_mnuStatus = new QMenu(this);
    m_mnuStatus->setObjectName(QStringLiteral("mnuStatus"));
    m_statusGroup = new QActionGroup(this);
    m_statusGroup->setExclusive(true);
    // Each entry is checkable in an exclusive group and named "menStatus" plus its caption, e.g.
    // "menStatusAll"; it is registered as a connected command here, since the list at 203 names
    // only the button and the menu.
    for (int choice : statusChoices) {
        const QString caption = choice == StatusChoice::All ? QStringLiteral("All")
                                                            : contractStatusWord(ContractStatus(choice));
        QAction *entry = command(caption, QStringLiteral("menStatus") + caption, [this, choice] { ChooseStatus(choice); },
                                 statusChoiceIcon(choice));
        entry->setCheckable(true);
        entry->setData(choice);
        m_statusGroup->addAction(entry);
        m_mnuStatus->addAction(entry);
        addConnectedCommand(entry);
    }
    m_btnStatus = view->addLargeDropDown(QStringLiteral("Status"), GridIcons::allStatuses(), m_mnuStatus,
                                         QStringLiteral("btnStatus"));
    // Left empty: BuildCategoryMenu adds the entries and enables the button.
    m_mnuCategory = new QMenu(this);
    m_mnuCategory->setObjectName(QStringLiteral("mnuCategory"));
    m_categoryGroup = new QActionGroup(this);
    m_categoryGroup->setExclusive(true);
    m_btnCategory = view->addLargeDropDown(QStringLiteral("Category"), GridIcons::categoryNoFilter(), m_mnuCategory,
                                           QStringLiteral("btnCategory"));
    m_mnuGroupBy = new QMenu(this);
    m_mnuGroupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    m_groupByGroup = new QActionGroup(this);
    m_groupByGroup->setExclusive(true);
    // An empty caption stands for a separator, so the menu reads Administrator, Category, Status,
    // a line, then None; the entries are named "menGroup" plus the caption, and ClearFilters finds
    // "menGroupNone" by that name.
    const QList<QPair<QString, GroupBy>> groupings = {{QStringLiteral("Administrator"), GroupBy::Administrator},
                                                      {QStringLiteral("Category"), GroupBy::Category},
                                                      {QStringLiteral("Status"), GroupBy::Status},
                                                      {QString(), GroupBy::None},
                                                      {QStringLiteral("None"), GroupBy::None}};
    for (const auto &g : groupings) {
        if (g.first.isEmpty()) {
            m_mnuGroupBy->addSeparator();
            continue;
        }
        const GroupBy by = g.second;
        QAction *entry = command(g.first, QStringLiteral("menGroup") + g.first, [this, by] { ChooseGroupBy(by); });
        entry->setCheckable(true);
        // Only None starts checked, matching an ungrouped grid and the ungrouped icon at 151.
        entry->setChecked(by == GroupBy::None);
        entry->setData(int(by));
        m_groupByGroup->addAction(entry);
        m_mnuGroupBy->addAction(entry);
    }
    m_btnGroupBy = view->addLargeDropDown(QStringLiteral("Group by"), GridIcons::ungrouped(), m_mnuGroupBy,
                                          QStringLiteral("btnGroupBy"));
    // The ribbon's chooser: Status comes first and its entries are not connected commands;
    // SyncColumnChoosers sets their checks.
    m_mnuColumns = buildColumnChooser(QStringLiteral("mnuColumns"), QStringLiteral("btnColumn"), false);
    view->addLargeDropDown(QStringLiteral("Columns"), GridIcons::columns(), m_mnuColumns, QStringLiteral("btnColumns"));
    m_actRefresh = command(QStringLiteral("Refresh"), QStringLiteral("actRefresh"), [this] { RefreshAll(); },
                           GridIcons::refresh());
    m_actClearFilters = command(QStringLiteral("Clear Filters"), QStringLiteral("actClearFilters"),
                                [this] { ClearFilters(); }, GridIcons::clearFilters());
    // Made directly rather than through command(), since its work hangs on toggled and the on/off
    // state is passed in.
    m_actDetailCards = new QAction(GridIcons::detailCards(), QStringLiteral("Detail Cards"), this);
    m_actDetailCards->setObjectName(QStringLiteral("actDetailCards"));
    m_actDetailCards->setCheckable(true);
    connect(m_actDetailCards, &QAction::toggled, this,
            [this](bool on) {
                // Details are loaded only when the cards are turned on with an open register and
                // none are loaded yet; if the load throws, setCardsVisible is not reached.
                m_errors.guard([&] {
                    // Details are read only while someone looks at them.
                    if (on && m_dm.isOpen() && !m_grid->list().hasDetails())
                        m_grid->list().loadDetails(m_dm.ADOConnection);
                    m_grid->setCardsVisible(on);
                });
            });
    view->addSmallButton(m_actRefresh, QStringLiteral("btnRefresh"));
    view->addSmallButton(m_actClearFilters, QStringLiteral("btnClearFilters"));
    view->addSmallButton(m_actDetailCards, QStringLiteral("btnDetailCards"));

    RibbonGroup *search = m_ribbon->addGroup(ContractsTab, QStringLiteral("Search"), QStringLiteral("grpSearch"));
    // A caption above a fixed-width edit, with stretch below so both stay at the top of the group.
    auto *searchBox = new QWidget(search);
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 2, 0, 0);
    searchLayout->setSpacing(2);
    auto *searchCaption = new QLabel(QStringLiteral("Search"), searchBox);
    m_edtSearch = new QLineEdit(searchBox);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_edtSearch->setFixedWidth(106);
    // Enter searches under m_errors.guard; because the key is swallowed, the focus stays in the
    // box.
    m_edtSearch->installEventFilter(new SearchKeys(m_edtSearch, [this] {
        m_errors.guard([this] { SearchContracts(m_edtSearch->text()); });
    }));
    searchLayout->addWidget(searchCaption);
    searchLayout->addWidget(m_edtSearch);
    searchLayout->addStretch(1);
    search->addWidget(searchBox);
    // Sets the box's bold style and the Normal state's colour before any search runs.
    showSearchState(SearchState::Normal);
    // Clicking Go can take the focus, so it is put back in the box after the search.
    m_actGo = command(QStringLiteral("Go"), QStringLiteral("actGo"), [this] {
        SearchContracts(m_edtSearch->text());
        m_edtSearch->setFocus();
    }, GridIcons::go());
    // Searching with empty text is what resets the list and the box's colour; clearing the box
    // alone would not.
    m_actClearSearch = command(QStringLiteral("Clear Search"), QStringLiteral("actClearSearch"), [this] {
        m_edtSearch->clear();
        SearchContracts(QString());
    }, GridIcons::clearSearch());
    search->addSmallButton(m_actGo, QStringLiteral("btnGo"));
    search->addSmallButton(m_actClearSearch, QStringLiteral("btnClearSearch"));

    // These follow the connected state; the status entries were added at 119, while the category
    // and group-by entries and Detail Cards are not in this list.
    for (QObject *c : std::initializer_list<QObject *>{m_actRefresh, m_actNew, m_actDelete, m_actViewEdit,
                                                      m_btnGenerateEmail, m_edtSearch, m_actClearSearch, m_actGo,
                                                      m_btnStatus, m_mnuStatus, m_btnCategory, m_actClearFilters})
        addConnectedCommand(c);
}

// Makes a checkable menu of the chooserOrder columns with each entry's MainColumn in its data;
// with idFirst the first two swap so ID comes before Status, and only then are the entries
// connected commands. Checks are not set here; SyncColumnChoosers does that.
QMenu *TfrmMain::buildColumnChooser(const QString &objectName, const QString &entryPrefix, bool idFirst)
{
    auto *chooser = new QMenu(this);
    chooser->setObjectName(objectName);
    QList<MainColumn> order(std::begin(chooserOrder), std::end(chooserOrder));
    if (idFirst)
        order.swapItemsAt(0, 1);
    for (MainColumn column : order) {
        QAction *entry = chooser->addAction(mainColumnChooserCaption(column));
        entry->setObjectName(entryPrefix + mainColumnKey(column));
        entry->setCheckable(true);
        entry->setData(int(column));
        // The chooser is captured so a toggle re-reads every entry of the menu that was clicked,
        // not just the one.
        connect(entry, &QAction::triggered, this,
                [this, chooser] { m_errors.guard([&] { columnChooserToggled(chooser); }); });
        if (idFirst) // the menu bar's entries follow the register's state
            addConnectedCommand(entry);
    }
    return chooser;
}

// No chooser entry exists for the contract name, so its flag is carried over from the current set;
// the rest come from the clicked menu's checks. Syncing afterwards makes the other chooser agree,
// e.g. unchecking Serial in the ribbon's menu unchecks it in the menu bar's too.
void TfrmMain::columnChooserToggled(QMenu *chooser)
{
    MainColumnFlags flags;
    flags.contractName = m_columns.contractName;
    for (const QAction *entry : chooser->actions())
        flags.setVisible(MainColumn(entry->data().toInt()), entry->isChecked());
    ApplyColumnSet(flags);
    SyncColumnChoosers();
}

// Builds the grid's and the list's context menus from one recipe, New, View/Edit and Delete named
// by a prefix (e.g. "menGridDelete", "menListNew"). Only the grid menu's three actions are kept,
// so ApplyAccessRights and UpdateSelectionCommands never touch the list menu's entries.
void TfrmMain::buildGridMenus()
{
    auto build = [this](const QString &name, const QString &prefix, const QString &viewEditCaption) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        QAction *newEntry = command(QStringLiteral("New"), prefix + QStringLiteral("New"), [this] { NewContract(); },
                                    GridIcons::newContract());
        QAction *edit = command(viewEditCaption, prefix + QStringLiteral("ViewEdit"),
                                [this] { EditContract(SelectedContractID()); }, GridIcons::editContract());
        QAction *del = command(QStringLiteral("Delete"), prefix + QStringLiteral("Delete"), [this] { DeleteContract(); },
                               GridIcons::deleteContract());
        menu->addAction(newEntry);
        menu->addAction(edit);
        menu->addAction(del);
        return std::make_tuple(menu, newEntry, edit, del);
    };
    auto [grid, gridNew, gridEdit, gridDelete] =
        build(QStringLiteral("mnuGrid"), QStringLiteral("menGrid"), QStringLiteral("View / Edit"));
    m_gridMenu = grid;
    m_menGridNew = gridNew;
    m_menGridViewEdit = gridEdit;
    m_menGridDelete = gridDelete;
    m_gridMenu->addSeparator();
    // The report and e-mail entries are filled by their own issues.
    m_gridMenu->addAction(command(QStringLiteral("Open Contract in Browser"), QStringLiteral("menGridOpenInBrowser"),
                                  [] {}, GridIcons::report()));
    m_gridMenu->addSeparator();
    // CustomMenuCommands finds this submenu and the one at 268 by their object names, so they must
    // stay as written.
    m_gridMenu->addMenu(Icons::email(), QStringLiteral("Generate Email"))->setObjectName(QStringLiteral("menGridGenerateEmail"));
    m_gridMenu->addSeparator();
    m_gridMenu->addMenu(QStringLiteral("Custom Menu"))->setObjectName(QStringLiteral("menGridCustomMenu"));

    // Only the menu is kept from the tuple; its actions live on as the menu's entries.
    m_listMenu = std::get<0>(build(QStringLiteral("mnuList"), QStringLiteral("menList"), QStringLiteral("View/Edit")));
    m_listMenu->addSeparator();
    // Named "menListGenerateEmail" and, at 274, "menListCustomMenu", the names the custom-menu
    // code looks up.
    m_listMenu->addMenu(Icons::email(), QStringLiteral("Generate Email"))->setObjectName(QStringLiteral("menListGenerateEmail"));
    m_listMenu->addSeparator();
    m_listMenu->addMenu(QStringLiteral("Custom Menu"))->setObjectName(QStringLiteral("menListCustomMenu"));
}

// ---- Rights and the contract grid

void TfrmMain::ApplyAccessRights(quint8 code)
{
    // Kept so UpdateSelectionCommands can apply the same rights again after selection changes.
    m_rightsCode = code;
    // Looked up by object name, since the backup command is created outside this tab.
    QAction *backup = findChild<QAction *>(QStringLiteral("menBackupDatabase"));
    // Code 1 switches off New, Delete, the grid's New and Delete, and backup; codes 2 and 3 switch
    // New and backup on and let Delete follow the selection. Any other code leaves every command
    // as it was.
    if (code == 1) {
        for (QAction *a : {m_actNew, m_actDelete, m_menGridNew, m_menGridDelete, backup})
            a->setEnabled(false);
    } else if (code == 2 || code == 3) {
        const bool selected = m_grid->selectedCount() > 0;
        for (QAction *a : {m_actNew, m_menGridNew, backup})
            a->setEnabled(true);
        m_actDelete->setEnabled(selected);
        m_menGridDelete->setEnabled(selected);
    }
}

// Each selection-dependent command follows whether any row is selected; the rights are then
// applied on top, e.g. with code 1 and one row selected, 298 turns Delete on and 304 turns it off
// again, while View/Edit stays on.
void TfrmMain::UpdateSelectionCommands()
{
    const bool selected = m_grid->selectedCount() > 0;
    for (QAction *a : {m_actDelete, m_actViewEdit, m_actSelectedContract, m_menGridDelete, m_menGridViewEdit})
        a->setEnabled(selected);
    m_btnGenerateEmail->setEnabled(selected);
    // Rights narrow the commands only while a register is open; closed, the
    // connected state has already switched them off.
    if (m_dm.isOpen())
        ApplyAccessRights(m_rightsCode);
}

// The detail queries run with the list while the detail cards are shown;
// hidden cards read them when they are next shown.
ContractList::Load TfrmMain::listLoad() const
{
    return m_actDetailCards->isChecked() ? ContractList::Load::WithDetails : ContractList::Load::ListOnly;
}

// Unlike RefreshContracts this neither checks that a register is open nor keeps the column widths:
// it fits them to the freshly loaded rows.
void TfrmMain::OpenContractList()
{
    m_grid->list().load(m_dm.ADOConnection, m_clock, listLoad());
    m_grid->refreshView();
    m_grid->fitColumns();
}

// Does nothing without an open register, and keeps the current column widths.
void TfrmMain::RefreshContracts()
{
    if (!m_dm.isOpen())
        return;
    m_grid->list().load(m_dm.ADOConnection, m_clock, listLoad());
    m_grid->refreshView();
    // The box shows Normal when the list's state is Normal or no text is searched, otherwise the
    // list's state, so a reload during a search of "abc" keeps its highlight.
    showSearchState(m_grid->list().searchState() == SearchState::Normal || m_grid->list().searchText().isEmpty()
                        ? SearchState::Normal
                        : m_grid->list().searchState());
}

// The Category menu is rebuilt from the register as well, since its entries come from there and
// not from the loaded list.
void TfrmMain::RefreshAll()
{
    RefreshContracts();
    BuildCategoryMenu();
}

// Status is read from the checked menu entry, not from m_statusFilter, so RestoreStatusFilter can
// change one without the other; no checked entry gives NoChoice. Periods in the grid header are
// cleared on every filter change.
void TfrmMain::ApplyListFilter()
{
    const QAction *checked = m_statusGroup->checkedAction();
    ContractList &list = m_grid->list();
    list.setStatusChoice(checked ? checked->data().toInt() : StatusChoice::NoChoice);
    list.setCategoryFilter(m_categoryFilter);
    list.ApplyListFilter();
    m_grid->view()->gridHeader()->clearPeriods();
    m_grid->refreshView();
}

// The list searches and reports its state; the view is refreshed before the box is coloured to
// match.
void TfrmMain::SearchContracts(const QString &text)
{
    const SearchState state = m_grid->list().SearchContracts(text);
    m_grid->refreshView();
    showSearchState(state);
}

void TfrmMain::showSearchState(SearchState state)
{
    // A colour is printed as six zero-padded hex digits, so 0xFF becomes "#0000ff"; no colour
    // leaves the text colour to the skin, still bold.
    const std::optional<quint32> color = searchStateColor(state);
    // The box's own sheet wins over a skin's.
    m_edtSearch->setStyleSheet(color ? QStringLiteral("QLineEdit { font-weight: bold; color: #%1; }")
                                           .arg(*color, 6, 16, QLatin1Char('0'))
                                     : QStringLiteral("QLineEdit { font-weight: bold; }"));
}

// Empties the menu and its exclusive group and rebuilds them from ::BuildCategoryMenu, which
// reports the entries, which one is checked and which icon to use. The button stays disabled while
// building and is enabled again only with an open register.
void TfrmMain::BuildCategoryMenu()
{
    m_mnuCategory->clear();
    for (QAction *a : m_categoryGroup->actions())
        m_categoryGroup->removeAction(a);
    m_btnCategory->setEnabled(false);
    CategoryMenu menu;
    auto addEntries = [&] {
        for (int i = 0; i < menu.entries.size(); ++i) {
            const QString category = menu.entries.at(i);
            // Doubling '&' keeps it from becoming a mnemonic, so "R&D" shows as written; entries
            // are named by position, "menCategory0", "menCategory1" and so on.
            QAction *entry = command(QString(category).replace(QLatin1Char('&'), QStringLiteral("&&")),
                                     QStringLiteral("menCategory%1").arg(i), [this, category] { ChooseCategory(category); },
                                     GridIcons::categoryNoFilter());
            entry->setData(category);
            entry->setCheckable(true);
            entry->setChecked(menu.checked == i);
            m_categoryGroup->addAction(entry);
            m_mnuCategory->addAction(entry);
        }
        QAction *all = command(QStringLiteral("All"), QStringLiteral("menCategoryAll"), [this] { ClearCategoryFilter(); },
                               GridIcons::categoryNoFilter());
        all->setCheckable(true);
        // The closing "All" entry is named "menCategoryAll", the name ClearCategoryFilter and
        // ClearFilters look up to check it.
        all->setChecked(menu.allChecked());
        m_categoryGroup->addAction(all);
        m_mnuCategory->addAction(all);
        m_btnCategory->setEnabled(m_dm.isOpen());
        // For any other icon value the button keeps the icon it had.
        if (menu.icon == CategoryMenu::Icon::FilterActive)
            m_btnCategory->setIcon(GridIcons::categoryFilterActive());
        else if (menu.icon == CategoryMenu::Icon::NoFilter)
            m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    };
    // Whatever the query filled in before it threw is still added, so the menu is never left
    // without its "All" entry; the error is then passed on to the caller.
    try {
        ::BuildCategoryMenu(m_dm.ADOConnection, m_categoryFilter, menu);
    } catch (...) {
        addEntries();
        throw;
    }
    addEntries();
}

// The exclusive group checks the clicked entry; this sets the filter and its icon and reapplies
// the list filter.
void TfrmMain::ChooseCategory(const QString &category)
{
    m_btnCategory->setIcon(GridIcons::categoryFilterActive());
    m_categoryFilter = category;
    ApplyListFilter();
}

void TfrmMain::ClearCategoryFilter()
{
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    // Absent until BuildCategoryMenu has run once, in which case the check is skipped.
    if (QAction *all = findChild<QAction *>(QStringLiteral("menCategoryAll")))
        all->setChecked(true);
    ApplyListFilter();
}

void TfrmMain::ChooseStatus(int choice)
{
    // Kept as the stored choice that RestoreStatusFilter reads.
    m_statusFilter = quint8(choice);
    // The entry is checked here too, so a call from code, not only a click, leaves the menu
    // matching the filter.
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(statusChoiceIcon(choice));
    ApplyListFilter();
}

// Resets status and category together and applies the filter once; triggering the None entry then
// runs ChooseGroupBy through the same path as a click, ungrouping the grid.
void TfrmMain::ClearFilters()
{
    m_statusFilter = StatusChoice::All;
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == StatusChoice::All)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    if (QAction *all = findChild<QAction *>(QStringLiteral("menCategoryAll")))
        all->setChecked(true);
    ApplyListFilter();
    findChild<QAction *>(QStringLiteral("menGroupNone"))->trigger();
}

void TfrmMain::RestoreStatusFilter()
{
    // ::RestoreStatusFilter decides from the stored choice whether to do anything, whether to
    // apply it and which entry to check.
    const StatusFilterRestore r = ::RestoreStatusFilter(m_statusFilter);
    if (!r.check)
        return;
    // ChooseStatus overwrites m_statusFilter, so the stored value is saved before the call and put
    // back after it.
    if (r.apply) {
        const quint8 stored = m_statusFilter;
        ChooseStatus(r.choice);
        m_statusFilter = stored;
        return;
    }
    // Without apply, the entry is only checked and the icon shows all statuses; the list filter is
    // not re-run.
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == r.choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
}

// The matching entry is checked by its data so calls from code mark the menu too; the icon is
// updated last from the new m_groupBy.
void TfrmMain::ChooseGroupBy(GroupBy by)
{
    m_groupBy = by;
    for (QAction *entry : m_groupByGroup->actions()) {
        if (entry->data().toInt() == int(by))
            entry->setChecked(true);
    }
    m_grid->setGroupBy(by);
    updateGroupIcon();
}

void TfrmMain::updateGroupIcon()
{
    m_btnGroupBy->setIcon(m_groupBy == GroupBy::None ? GridIcons::ungrouped() : GridIcons::grouped());
}

// Repaints are held off while columns change one by one; the search text and the count of shown
// rows are taken before the change to compare after it.
void TfrmMain::ApplyColumnSet(const MainColumnFlags &flags)
{
    m_columns = flags;
    QWidget *view = m_grid->view();
    view->setUpdatesEnabled(false);
    const QString searched = m_grid->list().searchText();
    const int shownBefore = m_grid->list().shownCount();
    m_grid->list().setColumns(flags);
    for (MainColumn column : chooserOrder)
        m_grid->setColumnVisible(column, flags.isVisible(column));
    // A searched column shown or hidden may change the rows found.
    if (!searched.isEmpty()) {
        m_grid->refreshView();
        if (shownBefore != m_grid->list().shownCount())
            showSearchState(m_grid->list().searchState());
    }
    view->setUpdatesEnabled(true);
}

void TfrmMain::SyncColumnChoosers()
{
    // Both the ribbon's chooser and the menu bar's take their checks from m_columns, whichever one
    // was clicked.
    for (QMenu *chooser : {m_mnuColumns, m_menColumns}) {
        for (QAction *entry : chooser->actions())
            entry->setChecked(m_columns.isVisible(MainColumn(entry->data().toInt())));
    }
}

int TfrmMain::SelectedContractID() const
{
    return m_grid->selectedContractId();
}

void TfrmMain::FocusContract(int id)
{
    // Negative ids are ignored, so a -1 for "no contract" selects nothing.
    if (id < 0)
        return;
    m_grid->focusContract(id);
}

// -1 means no row is selected; any answer but Yes leaves the contract. A PctError from deleting is
// shown and skips the refresh, any other exception goes on to the caller, and in the PctError case
// as in success the Category menu is rebuilt.
void TfrmMain::DeleteContract()
{
    const int id = SelectedContractID();
    if (id == -1)
        return;
    if (m_dialogs.questionDefaultNo(this, deleteContractTitle(),
                                    deleteContractQuestion(m_grid->selectedContractName())) != Prompter::Answer::Yes)
        return;
    try {
        DeleteContractRows(m_dm.ADOConnection, id);
        RefreshContracts();
    } catch (const PctError &error) {
        m_dialogs.message(this, Prompter::Kind::Error, error.message(), Prompter::Buttons::Ok);
    }
    BuildCategoryMenu();
}

void TfrmMain::FillEmailMenu() {}
