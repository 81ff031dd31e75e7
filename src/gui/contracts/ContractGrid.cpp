/*
 * The Contracts page's grid widget puts a tree view over ContractGridModel, a footer painted under
 * the view's columns, and a detail-card pane below a vertical splitter. Model resets and shown-row
 * changes refresh the footer texts and the cards and re-emit selectionChanged. Activating a row
 * either folds a group or emits contractActivated with the row's contract ID. Positions in the
 * list's shown order link the parts: the model turns view indexes into positions and back, and the
 * list turns positions into contract IDs and rows. keepViewState and markChanged wrap reloads, so
 * that folded groups, selection and scrolling survive a reset and changed rows get a timed
 * highlight; status and mark colours follow the view's palette through an event filter.
 */
#include "gui/contracts/ContractGrid.h"

#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/DetailCards.h"

#include "gui/app/Contrast.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// ---- Footer

GridFooter::GridFooter(ContractGridView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("pnlGridFooter"));
    // The same height that sizeHint reports.
    setFixedHeight(24);
    QHeaderView *header = view->header();
    // Texts are placed from the header's section positions at paint time, so any resize, move,
    // geometry change or horizontal scroll must repaint the footer.
    connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void GridFooter::setTexts(const QString &count, const QString &total)
{
    // Only stores the texts and schedules a repaint; placement is worked out in paintEvent.
    m_count = count;
    m_total = total;
    update();
}

QSize GridFooter::sizeHint() const
{
    return {200, 24};
}

void GridFooter::paintEvent(QPaintEvent *)
{
    // The skin's colours: its window colour with its window text.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    p.setPen(palette().color(QPalette::WindowText));
    const QHeaderView *header = m_view->header();
    // Section positions are relative to the view's viewport. The footer and the view share the
    // table's left edge, so the viewport's left inside the view is added.
    const int offset = m_view->viewport()->geometry().left();
    auto put = [&](MainColumn column, const QString &text, Qt::Alignment align) {
        const int section = GridColumn::sectionOf(column);
        // A hidden column gets no text, so a hidden QTY column drops the total.
        if (header->isSectionHidden(section))
            return;
        // Inset 4 px on each side: a section at viewport x 100, 120 wide, with an offset of 1,
        // gives a cell at x 105 that is 112 wide.
        QRect cell(offset + header->sectionViewportPosition(section) + 4, 0, header->sectionSize(section) - 8,
                   height());
        // A figure wider than its column spills over rather than being cut.
        const int need = p.fontMetrics().horizontalAdvance(text);
        // A right-aligned total needing 150 px in that 112 px cell has its left edge moved to
        // right minus 150, so it runs left past the column's start; left-aligned text grows to the
        // right instead.
        if (need > cell.width()) {
            if (align & Qt::AlignRight)
                cell.setLeft(cell.right() - need);
            else
                cell.setWidth(need);
        }
        p.drawText(cell, align | Qt::AlignVCenter, text);
    };
    // The count goes left-aligned under ContractName and the total right-aligned under QTY.
    put(MainColumn::ContractName, m_count, Qt::AlignLeft);
    put(MainColumn::QTY, m_total, Qt::AlignRight);
}

// ---- Grid

ContractGrid::ContractGrid(QWidget *parent)
    : QWidget(parent), m_model(new ContractGridModel(this)), m_view(new ContractGridView(this)),
      m_footer(new GridFooter(m_view, this)), m_cards(new DetailCards(this))
{
    setObjectName(QStringLiteral("pnlContractGrid"));
    // The table with its footer above, the cards below: the user sets the
    // cards' height with the splitter between them.
    auto *table = new QWidget(this);
    auto *tableLayout = new QVBoxLayout(table);
    // No margins or spacing, so the footer sits flush under the view and shares its left edge,
    // which paintEvent relies on.
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    tableLayout->addWidget(m_view, 1);
    tableLayout->addWidget(m_footer);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splGridCards"));
    // Neither the table nor the cards can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(table);
    m_splitter->addWidget(m_cards);
    // Extra height from a window resize goes to the table, and the cards keep theirs.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);
    // Cards start hidden. updateCards skips a hidden pane, so setCardsVisible has to fill it.
    m_cards->hide();

    m_view->setModel(m_model);
    QHeaderView *header = m_view->header();
    for (int s = 0; s < GridColumn::count; ++s) {
        // Columns flagged alwaysHidden are hidden once here; fitColumns skips them as well.
        if (GridColumn::info(s).alwaysHidden)
            m_view->setColumnHidden(s, true);
    }
    // Date columns filter by relative periods from their header.
    m_view->gridHeader()->setFilterSections({GridColumn::sectionOf(MainColumn::CommencementDate),
                                             GridColumn::sectionOf(MainColumn::TerminationDate)});
    // Set before sorting is enabled, because enabling sorting sorts the model at once by the
    // header's current indicator section.
    header->setSortIndicator(GridColumn::sectionOf(MainColumn::ContractName), Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    // A drag that narrows a column under its minimum is pushed back to the minimum.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { enforceMinimumWidth(section, size); });

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit selectionChanged(); });
    // Only a change of the current index refreshes the cards, since they show the focused contract
    // and not the whole selection.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateCards(); });
    // Whenever the model starts over: groups expanded, footer and cards up to date.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // After every reset all groups are open; keepViewState folds the ones that were folded
        // before.
        if (m_model->groupBy() != GroupBy::None)
            m_view->expandAll();
        updateFooter();
        updateCards();
        emit selectionChanged();
    });
    // Sent for in-place changes without a reset, such as one reloaded contract, so the footer and
    // the cards still catch up.
    connect(m_model, &ContractGridModel::shownRowsChanged, this, [this] {
        updateFooter();
        updateCards();
        emit selectionChanged();
    });
    // Enter or a double click: a contract opens, a group row folds or unfolds
    // (a click on the group's arrow does too, in the view).
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        if (m_model->isGroup(index)) {
            const QModelIndex group = index.siblingAtColumn(0);
            m_view->setExpanded(group, !m_view->isExpanded(group));
            return;
        }
        const int position = m_model->shownPosition(index);
        // A position below 0 means no contract row, so nothing is emitted.
        if (position >= 0)
            emit contractActivated(m_model->list().contractIdAt(position));
    });
    m_view->installEventFilter(this);
    // Colours are computed once from the current palette; later palette and style changes arrive
    // through the event filter.
    updateStatusColors();
    // Measures whatever the model holds at construction, then again whenever it is called.
    fitColumns();
    // The request's position is in viewport coordinates and is mapped to global ones for the menu.
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_view->viewport()->mapToGlobal(pos)); });
    updateFooter();
}

const ContractList &ContractGrid::list() const
{
    return m_model->list();
}

void ContractGrid::setGroupBy(GroupBy by)
{
    // Rows of two heights only while group rows are there.
    m_view->setUniformRowHeights(by == GroupBy::None);
    // Branch decorations stay off in both modes.
    m_view->setRootIsDecorated(false);
    // The model resets, and the modelReset handler above opens every group.
    m_model->setGroupBy(by);
}

void ContractGrid::fitColumns()
{
    // Measured over the first rows shown, as many as a screen or a few more:
    // reading every row would cost a large list a second.
    constexpr int sample = 1000;
    QHeaderView *header = m_view->header();
    const QFontMetrics cellFont(m_view->font());
    QFont headerFont = header->font();
    const QFontMetrics headerMetrics(headerFont);
    const ContractList &l = m_model->list();
    // At most the first 1000 shown rows are measured.
    const int rows = std::min(sample, l.shownCount());
    for (int s = 0; s < GridColumn::count; ++s) {
        const GridColumn::Info &info = GridColumn::info(s);
        if (info.alwaysHidden)
            continue;
        // Room for the sort mark and the filter button beside the caption.
        int width = headerMetrics.horizontalAdvance(info.translatedCaption()) + 34;
        // The reminder column is measured from its caption only and is at least 40 px.
        if (info.field == ListField::ReviewReminder) {
            width = std::max(width, 40);
        } else {
            for (int p = 0; p < rows; ++p) {
                const int row = l.shownRows()[size_t(p)];
                const QString text = ContractGridModel::shownText(l, row, info);
                // Cell text gets 12 px of padding, or 34 for columns without a field: 80 px of
                // text gives 92 or 114.
                width = std::max(width, cellFont.horizontalAdvance(text) + (info.field ? 12 : 34));
            }
        }
        // The QTY and ContractName columns must also fit the footer text drawn under them.
        if (info.column == MainColumn::QTY)
            width = std::max(width, cellFont.horizontalAdvance(m_model->totalFooter()) + 12);
        if (info.column == MainColumn::ContractName)
            width = std::max(width, cellFont.horizontalAdvance(m_model->countFooter()) + 12);
        // Never under the declared width or minimum: a caption at 60+34=94, cells at 120+12=132
        // and a declared width of 100 give 132.
        width = std::max({width, info.width, info.minimumWidth});
        header->resizeSection(s, width);
    }
}

void ContractGrid::enforceMinimumWidth(int section, int size)
{
    const int minimum = GridColumn::info(section).minimumWidth;
    // A size of 0 (a section being hidden) is ignored. resizeSection sends sectionResized again
    // with the minimum, which then fails the check, so there is no loop.
    if (minimum > 0 && size > 0 && size < minimum && !m_view->header()->isSectionHidden(section))
        m_view->header()->resizeSection(section, minimum);
}

void ContractGrid::setColumnVisible(MainColumn column, bool visible)
{
    const int section = GridColumn::sectionOf(column);
    // No change means no resize and no footer repaint.
    if (m_view->isColumnHidden(section) == !visible)
        return;
    m_view->setColumnHidden(section, !visible);
    // A column shown narrower than its minimum is widened to the larger of its declared width and
    // its minimum.
    if (visible && m_view->header()->sectionSize(section) < GridColumn::info(section).minimumWidth)
        m_view->header()->resizeSection(
            section, std::max(GridColumn::info(section).width, GridColumn::info(section).minimumWidth));
    // The footer may now have to draw or drop a text under the column.
    m_footer->update();
}

int ContractGrid::selectedCount() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection->hasSelection())
        return 0;
    int n = 0;
    // Adds the row span of each selection range. A range holds rows of one parent, so selected
    // group rows count too.
    for (const QItemSelectionRange &range : selection->selection())
        n += range.bottom() - range.top() + 1;
    return n;
}

int ContractGrid::selectedContractId() const
{
    if (selectedCount() == 0)
        return -1;
    // Uses the current index, which need not be among the selected rows.
    const int position = m_model->shownPosition(m_view->currentIndex());
    return m_model->list().contractIdAt(position);
}

QString ContractGrid::selectedContractName() const
{
    const int position = m_model->shownPosition(m_view->currentIndex());
    if (position < 0)
        return {};
    // The shown position maps through shownRows to the list's own row, whose name is returned.
    return m_model->list().row(m_model->list().shownRows()[size_t(position)]).name;
}

bool ContractGrid::focusContract(int contractId)
{
    const int position = m_model->list().shownIndexOf(contractId);
    if (position < 0)
        return false;
    const QModelIndex index = m_model->indexOfShown(position);
    // In grouped mode the parent is the group row, opened so that the contract can be seen.
    if (index.parent().isValid())
        m_view->expand(index.parent());
    // ClearAndSelect with Rows replaces the selection with the contract's whole row.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_view->scrollTo(index);
    return true;
}

void ContractGrid::keepViewState(const std::function<void()> &change)
{
    // Folded groups are remembered by key, and selected rows by contract ID, because a reset may
    // renumber both.
    QSet<QString> folded;
    for (int g = 0; g < m_model->groupCount(); ++g)
        if (!m_view->isExpanded(m_model->index(g, 0)))
            folded.insert(m_model->groups().group(g).key);
    QList<int> selected;
    for (const QModelIndex &row : m_view->selectionModel()->selectedRows())
        if (const int id = m_model->list().contractIdAt(m_model->shownPosition(row)); id >= 0)
            selected << id;
    const int current = selectedContractId();
    const int scrolled = m_view->verticalScrollBar()->value();
    bool reset = false;
    // The connection captures `reset` by reference. The scope guard disconnects it even when
    // `change` throws, so it never outlives the local.
    const QMetaObject::Connection watch =
        connect(m_model, &QAbstractItemModel::modelReset, this, [&reset] { reset = true; });
    const auto unwatch = qScopeGuard([&] { disconnect(watch); });
    change();
    if (!reset)
        return; // inserted, removed and changed rows keep the view's state by themselves
    // By now the constructor's modelReset handler, connected earlier, has opened every group; only
    // the remembered keys are folded again.
    for (int g = 0; g < m_model->groupCount(); ++g)
        if (folded.contains(m_model->groups().group(g).key))
            m_view->collapse(m_model->index(g, 0));
    QItemSelectionModel *selection = m_view->selectionModel();
    const auto rowOf = [this](int id) { return m_model->indexOfShown(m_model->list().shownIndexOf(id)); };
    if (const QModelIndex index = rowOf(current); index.isValid())
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    for (const int id : std::as_const(selected))
        if (const QModelIndex index = rowOf(id); index.isValid())
            selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Restored last, once folding has settled the rows' layout.
    m_view->verticalScrollBar()->setValue(scrolled);
}

void ContractGrid::markChanged(const QList<int> &contractIds)
{
    // The timer is made on first use and reused after that.
    if (!m_markTimer) {
        m_markTimer = new QTimer(this);
        m_markTimer->setSingleShot(true);
        connect(m_markTimer, &QTimer::timeout, m_model, &ContractGridModel::clearMarks);
    }
    m_model->markContracts(contractIds);
    // Restarting means every mark clears markMs after the last call: marks at 0 s and 2 s both
    // clear at 5 s.
    m_markTimer->start(markMs);
}

void ContractGrid::setCardsVisible(bool visible)
{
    m_cards->setVisible(visible);
    // The pane skipped updates while hidden, so it is filled now.
    updateCards();
}

bool ContractGrid::cardsVisible() const
{
    // isHidden reads the pane's own flag, true or false even while the window itself is not shown.
    return !m_cards->isHidden();
}

void ContractGrid::updateFooter()
{
    m_footer->setTexts(m_model->countFooter(), m_model->totalFooter());
}

void ContractGrid::updateCards()
{
    // Only a shown pane reads the details.
    if (m_cards->isHidden())
        return;
    const int position = m_model->shownPosition(m_view->currentIndex());
    // -1 tells the cards that no contract is focused, whether there is no current index or it is a
    // group row.
    m_cards->showContract(m_model->list(), position < 0 ? -1 : m_model->list().shownRows()[size_t(position)]);
}

bool ContractGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A skin changes the view's colours: the status shades follow.
    if (watched == m_view && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        updateStatusColors();
    // The base result is returned, so the event still reaches the view.
    return QWidget::eventFilter(watched, event);
}

void ContractGrid::updateStatusColors()
{
    const QColor background = m_view->palette().color(QPalette::Base);
    std::array<QColor, 4> colors;
    // Each of the four statuses keeps its base colour, adjusted to stay readable on the view's
    // Base colour.
    for (int s = 0; s < 4; ++s)
        colors[size_t(s)] =
            Contrast::readableOn(QColor::fromRgb(contractStatusColor(ContractStatus(s))), background);
    m_model->setStatusColors(colors);
    // Amber mixed into the background: plain on a light skin, dimmer on a dark one.
    const QColor amber(255, 196, 0);
    // A white background takes 45% amber: red 255, green int(255-59*0.45)=228, blue
    // int(255-255*0.45)=140.
    const double share = Contrast::luminance(background) > 0.5 ? 0.45 : 0.3;
    const auto mix = [&](int from, int to) { return int(from + (to - from) * share); };
    m_model->setMarkColor(QColor(mix(background.red(), amber.red()), mix(background.green(), amber.green()),
                                 mix(background.blue(), amber.blue())));
}
