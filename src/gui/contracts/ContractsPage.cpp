/*
 * Builds the Contracts page: the heading, the grid, and a hint shown instead of the grid while no
 * register is open. It also builds the ribbon tab's Actions, View and Search groups, the menu
 * bar's column chooser and export menu, and the grid and list context menus. Commands turn into
 * calls on the grid model (load, filters, search, columns, grouping), with the page holding the
 * chosen status, category, columns, grouping and access rights. The register-opened and
 * register-closed callbacks switch the hint and load or clear the list. Grid layout, sort and
 * grouping are written to the registry as they change, while columns and filters are also saved on
 * window close; the Restore methods read them back into the commands.
 */
#include "gui/contracts/ContractsPage.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/contracts/ContractDelete.h"
#include "core/platform/Clock.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Icons.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ovHeadingPanel.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/GridIcons.h"
#include "gui/contracts/NoRegisterHint.h"
#include "gui/export/ExportCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The choosers offer the grid's columns in its order; the contract name is always shown.
QList<MainColumn> chooserOrder()
{
    // Only ContractName is left out, because it has no chooser entry; the order is otherwise the
    // grid's.
    QList<MainColumn> order;
    for (const MainColumn column : ContractColumns::gridOrder()) {
        if (column != MainColumn::ContractName)
            order << column;
    }
    return order;
}

// The four statuses in value order, then All, which is also the Status menu's order.
const int statusChoices[] = {0, 1, 2, 3, StatusChoice::All};

QIcon statusChoiceIcon(int choice)
{
    // Values 0 to 3 are statuses; All, or any other value, gets the all-statuses icon.
    return choice >= 0 && choice <= 3 ? GridIcons::status(ContractStatus(choice)) : GridIcons::allStatuses();
}

// A checked entry with an icon shows no tick in most styles; bold marks it.
void boldWhenChecked(QAction *entry)
{
    // Connected to toggled, so the font follows later checks. The call below applies it once for
    // the entry's starting state.
    auto show = [entry](bool on) {
        QFont font = entry->font();
        font.setBold(on);
        entry->setFont(font);
    };
    QObject::connect(entry, &QAction::toggled, entry, show);
    show(entry->isChecked());
}

// Enter in the search box searches and keeps the focus there; Esc clears it.
class SearchKeys : public QObject
{
public:
    SearchKeys(QObject *parent, std::function<void()> onEnter, std::function<void()> onEscape)
        : QObject(parent), m_onEnter(std::move(onEnter)), m_onEscape(std::move(onEscape))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses are handled. Return and keypad Enter both run onEnter, and Esc runs
        // onEscape; each is consumed so the line edit never sees it, while every other event
        // passes on.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_onEscape();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
    std::function<void()> m_onEscape;
};

} // namespace

ContractsPage::ContractsPage(TfrmMain &shell) : QWidget(shell.page()), m_shell(shell)
{
    setObjectName(QStringLiteral("pgContracts"));
    // Heading, grid and no-register hint stack in this order; showRegisterOpen keeps exactly one
    // of the last two visible.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeading();

    m_grid = new ContractGrid(this);
    ErrorReporter &errors = shell.errors();
    // The selection handler runs through the error reporter, so a failure is reported instead of
    // escaping the signal.
    connect(m_grid, &ContractGrid::selectionChanged, this,
            errors.guarded([this] { UpdateSelectionCommands(); }));
    connect(m_grid, &ContractGrid::contractActivated, this,
            [this](int id) { m_shell.errors().guard([&] { EditContract(id); }); });
    connect(m_grid, &ContractGrid::contextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(pos); });
    connect(m_grid->view()->gridHeader(), &GridHeader::periodChosen, this,
            [this](int section, std::optional<DatePeriod> period) {
                // A nullopt period leaves the range empty, clearing that column's date filter.
                // Otherwise the range is measured from the clock's current date, so the same
                // period moves with the day it is chosen.
                m_shell.errors().guard([&] {
                    std::optional<DateRange> range;
                    if (period)
                        range = datePeriodRange(*period, m_shell.services().clock.now().date());
                    m_grid->model()->setDateFilter(*GridColumn::info(section).column, range);
                });
            });
    layout->addWidget(m_heading);
    layout->addWidget(m_grid, 1);
    // The hint's callback finds a shell action by object name and triggers it; an unknown name
    // does nothing.
    m_noRegister = new NoRegisterHint(
        [this](const QString &name) {
            if (auto *action = m_shell.findChild<QAction *>(name))
                action->trigger();
        },
        this);
    layout->addWidget(m_noRegister, 1);
    // Starts as if closed; onRegisterOpened shows the grid.
    showRegisterOpen(false);

    // Built before the ribbon tab and grid menus, which take its actions: the selected-contract,
    // report, export and open-in-browser actions.
    m_exportCommands =
        new ExportCommands({shell, shell.dm(), shell.dialogs(), shell.errors(), shell.services().prompter,
                            shell.services().shell, shell.services().clock, shell.services().appDir});
    m_exportCommands->setParent(this);
    buildRibbonTab();
    shell.menu(TfrmMain::Menu::File)->addMenu(m_exportCommands->menuBarMenu());
    m_menColumns = shell.menu(TfrmMain::Menu::Columns);
    // The menu bar's chooser swaps the first two columns and registers its entries as connected
    // commands.
    buildColumnChooser(m_menColumns, QStringLiteral("menColumn"), true);
    buildGridMenus();

    // Order matters: the grid is shown and loaded before the category menu is read and the
    // commands are enabled from the new selection.
    shell.onRegisterOpened([this] {
        showRegisterOpen(true);
        OpenContractList();
        BuildCategoryMenu();
        UpdateSelectionCommands();
    });
    shell.onRegisterClosed([this] {
        showRegisterOpen(false);
        // Clearing the model empties the grid, so no contract stays selected for the commands
        // below.
        m_grid->model()->clear();
        UpdateSelectionCommands();
    });
    shell.onWindowClose([this] { saveState(); });

    // The grid's layout is stored as the user changes it.
    UserRegistry &registry = shell.services().registry;
    // registry is a reference into the shell's services, captured for the page's lifetime. The
    // splitter state is written on every move.
    connect(m_grid->splitter(), &QSplitter::splitterMoved, this, [this, &registry] {
        registry.WriteWindowBytes(QStringLiteral("GridSplitter"), m_grid->splitter()->saveState());
    });
    // Written on every change, so the sort survives even without a clean window close.
    connect(m_grid->view()->header(), &QHeaderView::sortIndicatorChanged, this,
            [&registry](int section, Qt::SortOrder order) {
                registry.WriteWindowInt(QStringLiteral("SortColumn"), section);
                registry.WriteWindowInt(QStringLiteral("SortOrder"), int(order));
            });
}

void ContractsPage::RestoreGridLayout()
{
    const UserRegistry &registry = m_shell.services().registry;
    const QByteArray splitter = registry.ReadWindowBytes(QStringLiteral("GridSplitter"));
    // An empty value means nothing was stored, and the splitter keeps its default sizes.
    if (!splitter.isEmpty())
        m_grid->splitter()->restoreState(splitter);
    const int section = registry.ReadWindowInt(QStringLiteral("SortColumn"), -1);
    const int order = registry.ReadWindowInt(QStringLiteral("SortOrder"), Qt::AscendingOrder);
    // Stored values are checked before use: the section must be within the column table and name a
    // column, and the order must be 0 or 1. A stored section of 99, say, leaves the sort as it is.
    if (section >= 0 && section < GridColumn::count && GridColumn::info(section).column &&
        (order == Qt::AscendingOrder || order == Qt::DescendingOrder))
        m_grid->view()->header()->setSortIndicator(section, Qt::SortOrder(order));
    const int by = registry.ReadWindowInt(QStringLiteral("GroupBy"), int(GroupBy::None));
    // Values outside None to Category are ignored. ChooseGroupBy writes the value back to the
    // registry.
    if (by >= int(GroupBy::None) && by <= int(GroupBy::Category))
        ChooseGroupBy(GroupBy(by));
}

void ContractsPage::showRegisterOpen(bool open)
{
    m_grid->setVisible(open);
    m_noRegister->setVisible(!open);
}

void ContractsPage::buildHeading()
{
    // The page's heading: the heading colour of the skin, white bold caption.
    m_heading = new TovHeadingPanel(this);
    m_heading->setObjectName(QStringLiteral("pnlContractsHeading"));
    m_heading->setFixedHeight(30);
    m_heading->setLeftPicture(Icons::contracts().pixmap(24, 24));
    m_heading->setCaption(tr("Contracts"));
    m_heading->captionPart()->setObjectName(QStringLiteral("lblContractsHeading"));
    QFont font = m_heading->captionFont();
    font.setBold(true);
    font.setPixelSize(13);
    m_heading->setCaptionFont(font);
    setHeadingColor(QColor::fromRgb(HeadingColorForSkin(QString())));
}

void ContractsPage::setHeadingColor(const QColor &color)
{
    // One colour from top to bottom; the caption's own sheet wins over any skin's.
    m_heading->setGradientStart(color);
    // The same start and end colours turn the panel's gradient into one flat colour.
    m_heading->setGradientEnd(color);
    m_heading->setBorderColor(color);
    m_heading->captionPart()->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
}

// ---- The Contracts tab

void ContractsPage::buildRibbonTab()
{
    buildActionsGroup();
    buildViewGroup();
    buildSearchGroup();
    // These commands go to the shell's connected-state switching, which also covers the status
    // entries and the menu bar's column entries added elsewhere.
    for (QObject *c : std::initializer_list<QObject *>{
             m_actRefresh, m_actNew, m_actDelete, m_actViewEdit, m_btnGenerateEmail, m_edtSearch,
             m_actClearSearch, m_actGo, m_btnStatus, m_mnuStatus, m_btnCategory, m_actClearFilters})
        m_shell.addConnectedCommand(c);
}

// Actions: New, View / Edit, Delete, Generate Email, Reports, Export Grid.
void ContractsPage::buildActionsGroup()
{
    TfrmMain &shell = m_shell;
    Ribbon *ribbon = shell.ribbon();
    RibbonGroup *actions = ribbon->group(TfrmMain::ContractsTab, tr("Actions"), QStringLiteral("grpActions"));
    // shell.command builds an action from caption, object name, handler and icon.
    m_actNew = shell.command(
        tr("New Contract"), QStringLiteral("actNewContract"), [this] { NewContract(); },
        GridIcons::newContract());
    m_actNew->setToolTip(tr("New contract (Ctrl+N)"));
    // The desktop's New is a new contract while a register is open.
    m_actNew->setShortcut(QKeySequence::New);
    // Window-wide; adding it to the shell lets the shortcut work wherever the focus sits in the
    // window.
    m_actNew->setShortcutContext(Qt::WindowShortcut);
    shell.addAction(m_actNew);
    m_actViewEdit = shell.command(
        tr("View / Edit"), QStringLiteral("actViewEdit"), [this] { EditContract(SelectedContractID()); },
        GridIcons::editContract());
    m_actViewEdit->setToolTip(tr("View or edit the selected contract (Enter)"));
    m_actDelete = shell.command(
        tr("Delete"), QStringLiteral("actDeleteContract"), [this] { DeleteContract(); },
        GridIcons::deleteContract());
    m_actDelete->setToolTip(tr("Delete the selected contract (Delete)"));
    // The Delete key deletes while the grid has the focus, not in the search box.
    m_actDelete->setShortcut(QKeySequence::Delete);
    // Bound to the grid view only, so Delete in the search box still edits text.
    m_actDelete->setShortcutContext(Qt::WidgetShortcut);
    m_grid->view()->addAction(m_actDelete);
    actions->addLargeButton(m_actNew, QStringLiteral("btnNew"));
    actions->addLargeButton(m_actViewEdit, QStringLiteral("btnViewEdit"));
    actions->addLargeButton(m_actDelete, QStringLiteral("btnDelete"));
    m_mnuGenerateEmail = new QMenu(this);
    m_mnuGenerateEmail->setObjectName(QStringLiteral("mnuGenerateEmail"));
    m_btnGenerateEmail = actions->addLargeDropDown(tr("Generate Email"), Icons::email(), m_mnuGenerateEmail,
                                                   QStringLiteral("btnGenerateEmail"));
    m_btnGenerateEmail->setToolTip(tr("Generate Email from a template for the selected contract"));
    auto *reports = new QMenu(this);
    reports->setObjectName(QStringLiteral("mnuReports"));
    // Kept so UpdateSelectionCommands can enable it only while a contract row is selected.
    m_actSelectedContract = m_exportCommands->selectedContractAction();
    reports->addActions({m_actSelectedContract, m_exportCommands->saveReportPdfAction()});
    actions->addLargeDropDown(tr("Reports"), GridIcons::report(), reports, QStringLiteral("btnReports"))
        ->setToolTip(tr("Reports on contracts"));
    auto *exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("mnuExportGrid"));
    exportMenu->addActions(m_exportCommands->exportActions());
    actions
        ->addLargeDropDown(tr("Export Grid"), GridIcons::exportGrid(), exportMenu,
                           QStringLiteral("btnExportGrid"))
        ->setToolTip(tr("Export the grid to a file"));
}

// View: the Status, Category, Group by and Columns drop-downs, Refresh, Clear
// Filters and Detail Cards.
void ContractsPage::buildViewGroup()
{
    TfrmMain &shell = m_shell;
    RibbonGroup *view = shell.ribbon()->group(TfrmMain::ContractsTab, tr("View"), QStringLiteral("grpView"));
    buildStatusDropDown(view);
    m_mnuCategory = new QMenu(this);
    m_mnuCategory->setObjectName(QStringLiteral("mnuCategory"));
    // Exclusive, so checking one category unchecks the rest. Its entries are made by
    // BuildCategoryMenu once a register is open.
    m_categoryGroup = new QActionGroup(this);
    m_categoryGroup->setExclusive(true);
    m_btnCategory = view->addLargeDropDown(tr("Category"), GridIcons::categoryNoFilter(), m_mnuCategory,
                                           QStringLiteral("btnCategory"));
    m_btnCategory->setToolTip(tr("Show the contracts of one category"));
    buildGroupByDropDown(view);
    m_mnuColumns = new QMenu(this);
    m_mnuColumns->setObjectName(QStringLiteral("mnuColumns"));
    // The ribbon's chooser keeps the grid's order, and its entries are not connected commands.
    buildColumnChooser(m_mnuColumns, QStringLiteral("btnColumn"), false);
    view->addLargeDropDown(tr("Columns"), GridIcons::columns(), m_mnuColumns, QStringLiteral("btnColumns"))
        ->setToolTip(tr("Choose the columns shown"));
    m_actRefresh = shell.command(
        tr("Refresh"), QStringLiteral("actRefresh"), [this] { RefreshAll(); }, GridIcons::refresh());
    m_actRefresh->setShortcut(QKeySequence::Refresh);
    m_actRefresh->setShortcutContext(Qt::WindowShortcut);
    m_actRefresh->setToolTip(tr("Read the contracts again (F5)"));
    shell.addAction(m_actRefresh);
    m_actClearFilters = shell.command(
        tr("Clear Filters"), QStringLiteral("actClearFilters"), [this] { ClearFilters(); },
        GridIcons::clearFilters());
    m_actClearFilters->setToolTip(tr("Show every contract, ungrouped"));
    m_actDetailCards = new QAction(GridIcons::detailCards(), tr("Detail Cards"), this);
    m_actDetailCards->setObjectName(QStringLiteral("actDetailCards"));
    m_actDetailCards->setCheckable(true);
    m_actDetailCards->setToolTip(tr("Show the administrator and parties of the selected contract"));
    // Turning the cards on reads the details only when a register is open and they are not loaded
    // yet. Turning them off just hides the cards and leaves any details loaded.
    connect(m_actDetailCards, &QAction::toggled, this, [this](bool on) {
        m_shell.errors().guard([&] {
            // Details are read only while someone looks at them.
            TfrmDataModule &dm = m_shell.dm();
            if (on && dm.isOpen() && !m_grid->list().hasDetails())
                m_grid->model()->loadDetails(dm.ADOConnection());
            m_grid->setCardsVisible(on);
        });
    });
    view->addSmallButton(m_actRefresh, QStringLiteral("btnRefresh"));
    view->addSmallButton(m_actClearFilters, QStringLiteral("btnClearFilters"));
    view->addSmallButton(m_actDetailCards, QStringLiteral("btnDetailCards"));
}

void ContractsPage::buildStatusDropDown(RibbonGroup *view)
{
    TfrmMain &shell = m_shell;
    m_mnuStatus = new QMenu(this);
    m_mnuStatus->setObjectName(QStringLiteral("mnuStatus"));
    m_statusGroup = new QActionGroup(this);
    m_statusGroup->setExclusive(true);
    // Each entry's object name uses the untranslated word, such as menStatusAll, while its caption
    // is translated. Its data holds the choice, which ChooseStatus and RestoreStatusFilter look
    // up.
    for (int choice : statusChoices) {
        const bool all = choice == StatusChoice::All;
        const QString word = all ? QStringLiteral("All") : contractStatusWord(ContractStatus(choice));
        QAction *entry = shell.command(
            all ? tr("All") : translatedStatusWord(ContractStatus(choice)),
            QStringLiteral("menStatus") + word, [this, choice] { ChooseStatus(choice); },
            statusChoiceIcon(choice));
        entry->setCheckable(true);
        entry->setData(choice);
        boldWhenChecked(entry);
        m_statusGroup->addAction(entry);
        m_mnuStatus->addAction(entry);
        shell.addConnectedCommand(entry);
    }
    m_btnStatus = view->addLargeDropDown(tr("Status"), GridIcons::allStatuses(), m_mnuStatus,
                                         QStringLiteral("btnStatus"));
    m_btnStatus->setToolTip(tr("Show the contracts of one status"));
}

void ContractsPage::buildGroupByDropDown(RibbonGroup *view)
{
    TfrmMain &shell = m_shell;
    m_mnuGroupBy = new QMenu(this);
    m_mnuGroupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    m_groupByGroup = new QActionGroup(this);
    m_groupByGroup->setExclusive(true);
    // The object name's word, then the caption.
    const QList<std::tuple<QString, QString, GroupBy>> groupings = {
        {QStringLiteral("Administrator"), tr("Administrator"), GroupBy::Administrator},
        {QStringLiteral("Category"), tr("Category"), GroupBy::Category},
        {QStringLiteral("Status"), tr("Status"), GroupBy::Status},
        {QString(), QString(), GroupBy::None},
        {QStringLiteral("None"), tr("None"), GroupBy::None}};
    for (const auto &[word, caption, grouping] : groupings) {
        if (word.isEmpty()) {
            m_mnuGroupBy->addSeparator();
            continue;
        }
        // A named copy for the lambda to capture: C++17 lambdas cannot capture a structured
        // binding.
        const GroupBy by = grouping;
        QAction *entry =
            shell.command(caption, QStringLiteral("menGroup") + word, [this, by] { ChooseGroupBy(by); });
        entry->setCheckable(true);
        // None starts checked and is kept in m_groupNone, which ClearFilters triggers.
        entry->setChecked(by == GroupBy::None);
        entry->setData(int(by));
        boldWhenChecked(entry);
        m_groupByGroup->addAction(entry);
        m_mnuGroupBy->addAction(entry);
        if (by == GroupBy::None)
            m_groupNone = entry;
    }
    m_btnGroupBy = view->addLargeDropDown(tr("Group by"), GridIcons::ungrouped(), m_mnuGroupBy,
                                          QStringLiteral("btnGroupBy"));
    m_btnGroupBy->setToolTip(tr("Group the contracts"));
}

// Search: the box, Go and Clear Search, and Ctrl+F to reach the box.
void ContractsPage::buildSearchGroup()
{
    TfrmMain &shell = m_shell;
    Ribbon *ribbon = shell.ribbon();
    RibbonGroup *search = ribbon->group(TfrmMain::ContractsTab, tr("Search"), QStringLiteral("grpSearch"));
    auto *searchBox = new QWidget(search);
    auto *searchLayout = new QVBoxLayout(searchBox);
    searchLayout->setContentsMargins(0, 2, 0, 0);
    searchLayout->setSpacing(2);
    auto *searchCaption = new QLabel(tr("Search"), searchBox);
    m_edtSearch = new QLineEdit(searchBox);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_edtSearch->setFixedWidth(106);
    m_edtSearch->setToolTip(
        tr("Search names, serials and administrators: Enter searches, Esc clears (Ctrl+F)"));
    // The filter object is parented to the line edit and goes with it. Enter searches through the
    // error guard; Esc triggers Clear Search, which empties the box and searches again.
    m_edtSearch->installEventFilter(new SearchKeys(
        m_edtSearch, [this] { m_shell.errors().guard([this] { SearchContracts(m_edtSearch->text()); }); },
        [this] { m_actClearSearch->trigger(); }));
    searchLayout->addWidget(searchCaption);
    searchLayout->addWidget(m_edtSearch);
    searchLayout->addStretch(1);
    search->addWidget(searchBox);
    // Gives the box its bold style before any search.
    showSearchState(SearchState::Normal);
    m_actGo = shell.command(
        tr("Go"), QStringLiteral("actGo"),
        [this] {
            SearchContracts(m_edtSearch->text());
            // Focus returns to the box so typing can go on after a click on Go.
            m_edtSearch->setFocus();
        },
        GridIcons::go());
    m_actGo->setToolTip(tr("Search (Enter)"));
    m_actClearSearch = shell.command(
        tr("Clear Search"), QStringLiteral("actClearSearch"),
        [this] {
            m_edtSearch->clear();
            // Searches with empty text after emptying the box, so the model's search follows the
            // empty box.
            SearchContracts(QString());
        },
        GridIcons::clearSearch());
    m_actClearSearch->setToolTip(tr("Clear the search (Esc)"));
    search->addSmallButton(m_actGo, QStringLiteral("btnGo"));
    search->addSmallButton(m_actClearSearch, QStringLiteral("btnClearSearch"));
    QAction *findAction = shell.command(tr("Find"), QStringLiteral("actFind"), [this] {
        // Does nothing while the box is disabled, as it is when the connected-state switching
        // turns the search box off.
        if (m_edtSearch->isEnabled()) {
            m_edtSearch->setFocus();
            m_edtSearch->selectAll();
        }
    });
    findAction->setShortcut(QKeySequence::Find);
    findAction->setShortcutContext(Qt::WindowShortcut);
    shell.addAction(findAction);
}

void ContractsPage::buildColumnChooser(QMenu *chooser, const QString &entryPrefix, bool idFirst)
{
    QList<MainColumn> order = chooserOrder();
    // Swaps only the first two columns of the chooser order, and assumes at least two.
    if (idFirst)
        order.swapItemsAt(0, 1);
    for (MainColumn column : order) {
        // Named as the column's caption in the grid.
        QAction *entry = chooser->addAction(GridColumn::of(column)->translatedCaption());
        entry->setObjectName(entryPrefix + GridColumn::of(column)->keyText());
        entry->setCheckable(true);
        entry->setData(int(column));
        // Any toggle rebuilds the whole column set from every entry of this chooser, not just the
        // one clicked.
        connect(entry, &QAction::triggered, this,
                [this, chooser] { m_shell.errors().guard([&] { columnChooserToggled(chooser); }); });
        if (idFirst) // the menu bar's entries follow the register's state
            m_shell.addConnectedCommand(entry);
    }
}

void ContractsPage::columnChooserToggled(QMenu *chooser)
{
    // ContractName has no entry, so its flag is copied from the current set. The other chooser is
    // then synced to the result.
    MainColumnFlags flags;
    flags.contractName = m_columns.contractName;
    for (const QAction *entry : chooser->actions())
        flags.setVisible(MainColumn(entry->data().toInt()), entry->isChecked());
    ApplyColumnSet(flags);
    SyncColumnChoosers();
    // Stored as chosen: a program killed later keeps the choice.
    m_shell.services().dmSettings.SaveMainColumns(m_columns);
}

void ContractsPage::buildGridMenus()
{
    TfrmMain &shell = m_shell;
    // Makes a New, View/Edit and Delete triple whose object names join the prefix and the command,
    // such as menGridNew, and returns the menu with its three actions.
    auto build = [this, &shell](const QString &name, const QString &prefix, const QString &viewEditCaption) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        QAction *newEntry = shell.command(
            tr("New"), prefix + QStringLiteral("New"), [this] { NewContract(); }, GridIcons::newContract());
        QAction *edit = shell.command(
            viewEditCaption, prefix + QStringLiteral("ViewEdit"),
            [this] { EditContract(SelectedContractID()); }, GridIcons::editContract());
        QAction *del = shell.command(
            tr("Delete"), prefix + QStringLiteral("Delete"), [this] { DeleteContract(); },
            GridIcons::deleteContract());
        menu->addAction(newEntry);
        menu->addAction(edit);
        menu->addAction(del);
        return std::make_tuple(menu, newEntry, edit, del);
    };
    auto [grid, gridNew, gridEdit, gridDelete] =
        build(QStringLiteral("mnuGrid"), QStringLiteral("menGrid"), tr("View / Edit"));
    // The grid menu's actions are kept so rights and selection can enable them. The list menu
    // keeps only its menu, so its entries are never switched by UpdateSelectionCommands or
    // ApplyAccessRights.
    m_gridMenu = grid;
    m_menGridNew = gridNew;
    m_menGridViewEdit = gridEdit;
    m_menGridDelete = gridDelete;
    m_gridMenu->addSeparator();
    m_menGridOpenInBrowser = m_exportCommands->openInBrowserAction();
    m_gridMenu->addAction(m_menGridOpenInBrowser);
    m_gridMenu->addSeparator();
    m_menGridGenerateEmail = m_gridMenu->addMenu(Icons::email(), tr("Generate Email"));
    m_menGridGenerateEmail->setObjectName(QStringLiteral("menGridGenerateEmail"));
    m_gridMenu->addSeparator();
    m_gridMenu->addMenu(tr("Custom Menu"))->setObjectName(QStringLiteral("menGridCustomMenu"));

    m_listMenu = std::get<0>(build(QStringLiteral("mnuList"), QStringLiteral("menList"), tr("View/Edit")));
    m_listMenu->addSeparator();
    m_menListGenerateEmail = m_listMenu->addMenu(Icons::email(), tr("Generate Email"));
    m_menListGenerateEmail->setObjectName(QStringLiteral("menListGenerateEmail"));
    m_listMenu->addSeparator();
    m_listMenu->addMenu(tr("Custom Menu"))->setObjectName(QStringLiteral("menListCustomMenu"));
}

// ---- Start-up and closing

void ContractsPage::RestoreFilters()
{
    const UserRegistry::FilterSettings filters = m_shell.services().registry.LoadFilterSettings();
    m_categoryFilter = filters.categoryFilter;
    // The stored status is narrowed to quint8 to match m_statusFilter.
    m_statusFilter = quint8(filters.statusFilter);
    RestoreStatusFilter();
}

void ContractsPage::RestoreColumns()
{
    // The menus are synced after applying, so both choosers show the loaded set.
    m_columns = m_shell.services().dmSettings.LoadMainColumns();
    ApplyColumnSet(m_columns);
    SyncColumnChoosers();
}

void ContractsPage::saveState()
{
    // Each save has its own guard, so a failure in saving the columns still lets the filters be
    // saved.
    m_shell.errors().guard([this] { m_shell.services().dmSettings.SaveMainColumns(m_columns); });
    m_shell.errors().guard([this] {
        m_shell.services().registry.SaveFilterSettings({m_categoryFilter, int(m_statusFilter)});
    });
}

// ---- Rights and the contract grid

void ContractsPage::ApplyAccessRights(quint8 code)
{
    // Stored so UpdateSelectionCommands can apply the rights again after each selection change.
    // Read-only turns New and Delete off; Change and SuperUser turn New on and allow Delete only
    // on a contract row. Any other code changes nothing.
    m_rightsCode = code;
    if (code == AccessRightsCode::ReadOnly) {
        for (QAction *a : {m_actNew, m_actDelete, m_menGridNew, m_menGridDelete})
            a->setEnabled(false);
    } else if (code == AccessRightsCode::Change || code == AccessRightsCode::SuperUser) {
        // Only a contract row can be deleted, not a group row.
        const bool contract = m_grid->selectedContractId() != -1;
        for (QAction *a : {m_actNew, m_menGridNew})
            a->setEnabled(true);
        m_actDelete->setEnabled(contract);
        m_menGridDelete->setEnabled(contract);
    }
}

void ContractsPage::UpdateSelectionCommands()
{
    // Commands on a contract need a contract row focused; a group row is none.
    const bool contract = m_grid->selectedContractId() != -1;
    // Each of these acts on one contract, so each follows the same selected-contract test.
    for (QAction *a : {m_actDelete, m_actViewEdit, m_actSelectedContract, m_menGridDelete, m_menGridViewEdit,
                       m_menGridOpenInBrowser})
        a->setEnabled(contract);
    m_btnGenerateEmail->setEnabled(contract);
    // Rights narrow the commands only while a register is open; closed, the
    // connected state has already switched them off.
    if (m_shell.dm().isOpen())
        ApplyAccessRights(m_rightsCode);
}

// The detail queries run with the list while the detail cards are shown;
// hidden cards read them when they are next shown.
ContractList::Load ContractsPage::listLoad() const
{
    // WithDetails only while the Detail Cards button is checked.
    return m_actDetailCards->isChecked() ? ContractList::Load::WithDetails : ContractList::Load::ListOnly;
}

void ContractsPage::ShowImported(const QList<int> &contractIds)
{
    // Reloads first, then narrows the rows to the imported IDs. RefreshAll and OpenContractList
    // clear the narrowing, and %n picks the plural form from the count.
    RefreshContracts();
    m_grid->model()->setOnlyContracts(QSet<int>(contractIds.begin(), contractIds.end()));
    m_shell.showStatusMessage(
        tr("Imported just now: %n contract(s) shown; Refresh shows all.", nullptr, int(contractIds.size())));
}

void ContractsPage::OpenContractList()
{
    // Clears any imported-only narrowing before loading, so a newly opened register shows all its
    // rows, then fits the columns to them.
    m_grid->model()->setOnlyContracts(std::nullopt);
    m_grid->model()->load(m_shell.dm().ADOConnection(), m_shell.services().clock, listLoad());
    m_grid->fitColumns();
}

void ContractsPage::RefreshContracts()
{
    // With no register open there is no connection to read from, so nothing happens.
    if (!m_shell.dm().isOpen())
        return;
    m_grid->model()->load(m_shell.dm().ADOConnection(), m_shell.services().clock, listLoad());
    // After a reload the box shows Normal when the list reports Normal or there is no search text;
    // otherwise it shows the list's own search state.
    showSearchState(m_grid->list().searchState() == SearchState::Normal ||
                            m_grid->list().searchText().isEmpty()
                        ? SearchState::Normal
                        : m_grid->list().searchState());
}

void ContractsPage::RefreshAll()
{
    m_grid->model()->setOnlyContracts(std::nullopt);
    RefreshContracts();
    BuildCategoryMenu();
}

void ContractsPage::ApplyListFilter()
{
    const QAction *checked = m_statusGroup->checkedAction();
    // NoChoice is passed when no status entry is checked. The header's period marks are cleared
    // because applyListFilter clears the date filters.
    m_grid->model()->applyListFilter(checked ? checked->data().toInt() : StatusChoice::NoChoice,
                                     m_categoryFilter);
    m_grid->view()->gridHeader()->clearPeriods();
}

void ContractsPage::SearchContracts(const QString &text)
{
    const SearchState state = m_grid->model()->search(text);
    showSearchState(state);
}

void ContractsPage::showSearchState(SearchState state)
{
    // With no colour the box is just bold. A colour is written as six zero-padded hex digits, so
    // 0xFF gives color: #0000ff.
    const std::optional<quint32> color = searchStateColor(state);
    // The box's own sheet wins over a skin's.
    m_edtSearch->setStyleSheet(color ? QStringLiteral("QLineEdit { font-weight: bold; color: #%1; }")
                                           .arg(*color, 6, 16, QLatin1Char('0'))
                                     : QStringLiteral("QLineEdit { font-weight: bold; }"));
}

void ContractsPage::BuildCategoryMenu()
{
    // Clears the menu and group and disables the button; addEntries enables it again only while a
    // register is open.
    m_mnuCategory->clear();
    for (QAction *a : m_categoryGroup->actions())
        m_categoryGroup->removeAction(a);
    m_btnCategory->setEnabled(false);
    CategoryMenu menu;
    // Ampersands are doubled so a category name never turns into a menu mnemonic. Object names use
    // the entry's index, and the entry at menu.checked is checked; All follows.
    auto addEntries = [&] {
        for (int i = 0; i < menu.entries.size(); ++i) {
            const QString category = menu.entries.at(i);
            QAction *entry = m_shell.command(
                QString(category).replace(QLatin1Char('&'), QStringLiteral("&&")),
                QStringLiteral("menCategory%1").arg(i), [this, category] { ChooseCategory(category); },
                GridIcons::categoryNoFilter());
            entry->setData(category);
            entry->setCheckable(true);
            entry->setChecked(menu.checked == i);
            boldWhenChecked(entry);
            m_categoryGroup->addAction(entry);
            m_mnuCategory->addAction(entry);
        }
        QAction *all = m_shell.command(
            tr("All"), QStringLiteral("menCategoryAll"), [this] { ClearCategoryFilter(); },
            GridIcons::categoryNoFilter());
        all->setCheckable(true);
        all->setChecked(menu.allChecked());
        boldWhenChecked(all);
        m_categoryAll = all;
        m_categoryGroup->addAction(all);
        m_mnuCategory->addAction(all);
        m_btnCategory->setEnabled(m_shell.dm().isOpen());
        if (menu.icon == CategoryMenu::Icon::FilterActive)
            m_btnCategory->setIcon(GridIcons::categoryFilterActive());
        else if (menu.icon == CategoryMenu::Icon::NoFilter)
            m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    };
    // If the query throws, the entries built so far, at least All, are still added before the
    // error goes on, so the menu is never left empty.
    try {
        ::BuildCategoryMenu(m_shell.dm().ADOConnection(), m_categoryFilter, menu);
    } catch (...) {
        addEntries();
        throw;
    }
    addEntries();
}

void ContractsPage::ChooseCategory(const QString &category)
{
    m_btnCategory->setIcon(GridIcons::categoryFilterActive());
    m_categoryFilter = category;
    ApplyListFilter();
}

void ContractsPage::ClearCategoryFilter()
{
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    // m_categoryAll is null until BuildCategoryMenu has run once.
    if (m_categoryAll)
        m_categoryAll->setChecked(true);
    ApplyListFilter();
}

void ContractsPage::ChooseStatus(int choice)
{
    // Checks the entry whose data matches; the exclusive group unchecks the others.
    m_statusFilter = quint8(choice);
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(statusChoiceIcon(choice));
    ApplyListFilter();
}

void ContractsPage::ClearFilters()
{
    // Resets status and category and applies the list filter once; triggering None then ungroups
    // through ChooseGroupBy, which also stores the grouping.
    m_statusFilter = StatusChoice::All;
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == StatusChoice::All)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
    m_categoryFilter.clear();
    m_btnCategory->setIcon(GridIcons::categoryNoFilter());
    if (m_categoryAll)
        m_categoryAll->setChecked(true);
    ApplyListFilter();
    m_groupNone->trigger();
}

void ContractsPage::RestoreStatusFilter()
{
    // With check false nothing changes. With apply, ChooseStatus filters but overwrites
    // m_statusFilter, so the stored value is put back. Otherwise only the entry is checked, with
    // the all-statuses icon and no filtering.
    const StatusFilterRestore r = ::RestoreStatusFilter(m_statusFilter);
    if (!r.check)
        return;
    if (r.apply) {
        const quint8 stored = m_statusFilter;
        ChooseStatus(r.choice);
        m_statusFilter = stored;
        return;
    }
    for (QAction *entry : m_statusGroup->actions()) {
        if (entry->data().toInt() == r.choice)
            entry->setChecked(true);
    }
    m_btnStatus->setIcon(GridIcons::allStatuses());
}

void ContractsPage::ChooseGroupBy(GroupBy by)
{
    // Updates the menu check, the grid, the button icon and the stored value in turn.
    m_groupBy = by;
    for (QAction *entry : m_groupByGroup->actions()) {
        if (entry->data().toInt() == int(by))
            entry->setChecked(true);
    }
    m_grid->setGroupBy(by);
    updateGroupIcon();
    m_shell.services().registry.WriteWindowInt(QStringLiteral("GroupBy"), int(by));
}

void ContractsPage::updateGroupIcon()
{
    m_btnGroupBy->setIcon(m_groupBy == GroupBy::None ? GridIcons::ungrouped() : GridIcons::grouped());
}

void ContractsPage::ApplyColumnSet(const MainColumnFlags &flags)
{
    m_columns = flags;
    QWidget *view = m_grid->view();
    // Updates stay off until all column changes are made, so the grid does not repaint between
    // them.
    view->setUpdatesEnabled(false);
    const QString searched = m_grid->list().searchText();
    const int shownBefore = m_grid->list().shownCount();
    // A searched column shown or hidden may change the rows found.
    m_grid->model()->setColumns(flags);
    for (MainColumn column : chooserOrder())
        m_grid->setColumnVisible(column, flags.isVisible(column));
    // The search box's state is updated only when a search is active and the number of rows shown
    // has changed.
    if (!searched.isEmpty() && shownBefore != m_grid->list().shownCount())
        showSearchState(m_grid->list().searchState());
    view->setUpdatesEnabled(true);
}

void ContractsPage::SyncColumnChoosers()
{
    // Both the ribbon's and the menu bar's choosers follow m_columns, whichever one was clicked.
    for (QMenu *chooser : {m_mnuColumns, m_menColumns}) {
        for (QAction *entry : chooser->actions())
            entry->setChecked(m_columns.isVisible(MainColumn(entry->data().toInt())));
    }
}

int ContractsPage::SelectedContractID() const
{
    return m_grid->selectedContractId();
}

void ContractsPage::FocusContract(int id)
{
    // Negative IDs, such as -1 for no contract, are ignored.
    if (id < 0)
        return;
    m_grid->focusContract(id);
}

void ContractsPage::DeleteContract()
{
    const int id = SelectedContractID();
    // -1 means no contract row is selected, for example when a group row is focused.
    if (id == -1)
        return;
    // The question defaults to No; any answer other than Yes keeps the contract.
    if (m_shell.dialogs().questionDefaultNo(&m_shell, deleteContractTitle(),
                                            deleteContractQuestion(m_grid->selectedContractName())) !=
        Prompter::Answer::Yes)
        return;
    // A PctError is shown as an error message; other exceptions leave this method before the
    // category menu is rebuilt.
    try {
        DeleteContractRows(m_shell.dm().ADOConnection(), id);
        RefreshContracts();
    } catch (const PctError &error) {
        m_shell.dialogs().message(&m_shell, Prompter::Kind::Error, error.message(), Prompter::Buttons::Ok);
    }
    // Rebuilt after a successful delete and after a reported PctError alike.
    BuildCategoryMenu();
}
