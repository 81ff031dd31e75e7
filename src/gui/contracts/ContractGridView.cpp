/*
 * Gives the contract grid its header, cell delegate and tree view. The header paints a drop-down
 * button on each section named by setFilterSections, keeps the period chosen per section, and on a
 * click on that button pops a menu of date periods that stores the choice and emits periodChosen.
 * The delegate adds a bottom line to each cell and takes row heights from the model. The view
 * draws group rows itself, as one strip across the viewport, and folds or unfolds them when the
 * press lands left of groupArrowWidth. Group rows are recognised only when the view's model is a
 * ContractGridModel.
 */
#include "gui/contracts/ContractGridView.h"

#include "gui/contracts/ContractGridModel.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Lines and group rows take the skin's colours: a fixed light blue would
// glare on a dark skin.
QColor gridLine(const QPalette &palette)
{
    // Blends 80% of the background with 20% of the text colour: a white base and black text give
    // 0.8 per channel (a light grey of 204), while a dark base of 0.1 with text of 0.9 gives 0.26.
    const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
    return QColor::fromRgbF(base.redF() * 0.8f + text.redF() * 0.2f,
                            base.greenF() * 0.8f + text.greenF() * 0.2f,
                            base.blueF() * 0.8f + text.blueF() * 0.2f);
}
// Presses left of this x on a group row fold it. drawRow's arrow sits between x 6 and about 14,
// and its icon or caption starts at 22.
constexpr int groupArrowWidth = 22;
// Used both as the fixed height and in sizeHint, so layouts asking for the hint get the same 25
// pixels.
constexpr int headerHeight = 25;
// Shared by filterButtonRect and paintSection, so the clickable area and the drawn button have the
// same width.
constexpr int buttonWidth = 14;
} // namespace

// ---- Header

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("hdrContracts"));
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setStretchLastSection(false);
    setFixedHeight(headerHeight);
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(headerHeight);
    return s;
}

std::optional<DatePeriod> GridHeader::period(int section) const
{
    // A section with no entry has no period filter, which the menu shows as "(All)" checked.
    const auto it = m_periods.constFind(section);
    if (it == m_periods.constEnd())
        return std::nullopt;
    return it.value();
}

void GridHeader::setPeriod(int section, std::optional<DatePeriod> period)
{
    // A nullopt removes the entry. The repaint switches the button between its active and idle
    // colours.
    if (period)
        m_periods.insert(section, *period);
    else
        m_periods.remove(section);
    viewport()->update();
}

void GridHeader::clearPeriods()
{
    m_periods.clear();
    viewport()->update();
}

QRect GridHeader::filterButtonRect(int section) const
{
    // Returns an empty rect for sections without a button or hidden ones, so contains() fails in
    // mousePressEvent and the press goes to the base header.
    if (!m_filterSections.contains(section) || isSectionHidden(section))
        return {};
    // Matches paintSection's placement: rect.right() is left + width − 1, so both put the 14-pixel
    // button at left + width − 16, 3 pixels from the top and bottom.
    const int x = sectionViewportPosition(section) + sectionSize(section) - buttonWidth - 2;
    return QRect(x, 3, buttonWidth, height() - 6);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The base painter state is saved and restored so pen, brush or clip changes made by the style
    // do not leak into the button drawing below.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!m_filterSections.contains(logicalIndex))
        return;
    const QRect button(rect.right() - buttonWidth - 1, rect.top() + 3, buttonWidth, rect.height() - 6);
    // The filter button covers where the style draws the sort mark: draw it
    // again left of the button.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        QStyleOptionHeader arrow;
        initStyleOption(&arrow);
        // Ascending order maps to SortDown, the same mapping QHeaderView uses for its own
        // indicator.
        arrow.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                         : QStyleOptionHeader::SortUp;
        // A 12-pixel strip ending 2 pixels left of the button.
        arrow.rect = QRect(button.left() - 14, rect.top(), 12, rect.height());
        painter->save();
        // Covers the strip with the button brush first, so the redrawn arrow sits on a plain
        // background.
        painter->fillRect(arrow.rect.adjusted(-1, 2, 1, -2), palette().brush(QPalette::Button));
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        painter->restore();
    }
    // An active filter gives an orange button with a brown mark; an idle one gives pale blue with
    // a blue mark.
    const bool active = m_periods.contains(logicalIndex);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QColor(0x8D, 0xB2, 0xE3));
    painter->setBrush(active ? QColor(0xFC, 0xD3, 0x8A) : QColor(0xF4, 0xF8, 0xFD));
    // The half-pixel inset puts the one-pixel antialiased border on pixel centres, so it stays
    // crisp.
    painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(active ? QColor(0xA0, 0x50, 0x00) : QColor(0x3E, 0x6A, 0xAA));
    const QPointF c = QRectF(button).center();
    // A downward triangle 7 pixels wide and 4.5 high around the button's centre.
    painter->drawPolygon(QPolygonF(
        {QPointF(c.x() - 3.5, c.y() - 2), QPointF(c.x() + 3.5, c.y() - 2), QPointF(c.x(), c.y() + 2.5)}));
    painter->restore();
}

QMenu *GridHeader::filterMenu(int section)
{
    // Each call deletes the menu built before it, so a returned pointer is valid only until the
    // next call.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuDateFilter"));
    auto *group = new QActionGroup(m_menu);
    const std::optional<DatePeriod> current = period(section);
    QAction *all = m_menu->addAction(tr("(All)"));
    all->setCheckable(true);
    // Exactly one entry is checked: "(All)" when no period is stored, otherwise the entry equal to
    // it.
    all->setChecked(!current);
    group->addAction(all);
    // Each handler stores the choice first, so the button repaints, and then emits it for the page
    // to turn into a date range.
    connect(all, &QAction::triggered, this, [this, section] {
        setPeriod(section, std::nullopt);
        emit periodChosen(section, std::nullopt);
    });
    m_menu->addSeparator();
    // Entries follow DatePeriod's order from 0 to datePeriodCount − 1, and each entry's data holds
    // its index.
    for (int i = 0; i < datePeriodCount; ++i) {
        const auto p = DatePeriod(i);
        // Relative days, weeks, months, then past and future.
        if (p == DatePeriod::LastWeek || p == DatePeriod::LastMonth || p == DatePeriod::Past)
            m_menu->addSeparator();
        QAction *entry = m_menu->addAction(datePeriodCaption(p));
        entry->setCheckable(true);
        entry->setChecked(current == p);
        entry->setData(i);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, section, p] {
            setPeriod(section, p);
            emit periodChosen(section, p);
        });
    }
    return m_menu;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // logicalIndexAt gives -1 outside every section, which the section >= 0 check turns away.
    const int section = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && section >= 0 &&
        filterButtonRect(section).contains(event->position().toPoint())) {
        // Drops the menu from the section's left edge at the header's bottom. The return keeps the
        // press from also sorting or dragging the section.
        filterMenu(section)->popup(
            viewport()->mapToGlobal(QPoint(sectionViewportPosition(section), height())));
        return;
    }
    QHeaderView::mousePressEvent(event);
}

// ---- Cells

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    // Selected rows take the skin's selection colours (the status icon keeps
    // telling the status): a status colour on the selection is hard to read.
    QStyledItemDelegate::paint(painter, option, index);
    // Drawn after the base paint so the line lies over the cell background on the rect's bottom
    // edge.
    painter->save();
    painter->setPen(gridLine(option.palette));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Only the model's height is taken; the width stays the style's. Without a SizeHintRole value
    // the style's full size stays.
    const QVariant h = index.data(Qt::SizeHintRole);
    if (h.isValid())
        s.setHeight(h.toSize().height());
    return s;
}

// ---- View

ContractGridView::ContractGridView(QWidget *parent) : QTreeView(parent), m_header(new GridHeader(this))
{
    setObjectName(QStringLiteral("grdContracts"));
    setHeader(m_header);
    setItemDelegate(new GridDelegate(this));
    // No root decoration and zero indentation: group rows draw their own fold arrow in drawRow,
    // and contract rows line up with the left edge.
    setRootIsDecorated(false);
    setItemsExpandable(true);
    // Double clicks do not fold group rows; only a press on the arrow area does, in
    // mousePressEvent.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows drag out (as their contracts' names); nothing drops in.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(false);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(16, 16));
    setIndentation(0);
    // The view emits customContextMenuRequested instead of showing a menu of its own.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

ContractGridModel *ContractGridView::gridModel() const
{
    // Null when no model is set or it is another model type; every caller here checks for that.
    return qobject_cast<ContractGridModel *>(model());
}

void ContractGridView::drawRow(QPainter *painter, const QStyleOptionViewItem &options,
                               const QModelIndex &index) const
{
    ContractGridModel *m = gridModel();
    // Contract rows, and all rows without a ContractGridModel, get the default painting.
    if (!m || !m->isGroup(index)) {
        QTreeView::drawRow(painter, options, index);
        return;
    }
    // A group row: its caption across the whole width.
    const QRect r(0, options.rect.top(), viewport()->width(), options.rect.height());
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    // Group rows are top-level, so a matching row number with an invalid parent identifies this
    // group as the current index.
    const bool current = currentIndex().row() == index.row() && !currentIndex().parent().isValid();
    painter->save();
    // A selected group takes the selection colours; others take the alternate base as a band apart
    // from contract rows.
    painter->fillRect(r, selected ? options.palette.highlight() : options.palette.alternateBase());
    int x = 6;
    const QVariant icon = index.data(Qt::DecorationRole);
    // Expanded or collapsed mark.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(selected ? options.palette.highlightedText() : options.palette.text());
    // The arrow centres at x 11, half a pixel below the row's middle.
    const QPointF c(x + 5, r.center().y() + 0.5);
    // Expanded points down; collapsed points right.
    if (isExpanded(index))
        painter->drawPolygon(QPolygonF({c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 3)}));
    else
        painter->drawPolygon(QPolygonF({c + QPointF(-2, -4), c + QPointF(3, 0), c + QPointF(-2, 4)}));
    // x is now 22, equal to groupArrowWidth, so the icon and caption start where the fold area
    // ends.
    x += 16;
    if (icon.canConvert<QIcon>()) {
        icon.value<QIcon>().paint(painter, QRect(x, r.center().y() - 8, 16, 16));
        // 16 pixels of icon plus a 6-pixel gap before the caption.
        x += 22;
    }
    // Without a FontRole value, value<QFont>() yields a default QFont.
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    painter->setPen(selected ? options.palette.highlightedText().color() : options.palette.text().color());
    painter->drawText(QRect(x, r.top(), r.width() - x, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      index.data(Qt::DisplayRole).toString());
    painter->setPen(gridLine(options.palette));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // The dotted focus frame appears only while the view has focus and this group is current.
    if (current && hasFocus()) {
        painter->setPen(QPen(options.palette.highlight().color(), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

bool ContractGridView::isGroupArrow(const QModelIndex &index, const QPoint &pos) const
{
    ContractGridModel *m = gridModel();
    // pos is in viewport coordinates, so with no horizontal shift the test covers x 0 to 21 of a
    // group row.
    return m && m->isGroup(index) && pos.x() < groupArrowWidth;
}

void ContractGridView::mousePressEvent(QMouseEvent *event)
{
    // The arrow of a group row folds and unfolds it.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isGroupArrow(index, event->position().toPoint())) {
        // Folds the group and makes it current; returning skips the base press handling.
        setExpanded(index, !isExpanded(index));
        setCurrentIndex(index);
        return;
    }
    QTreeView::mousePressEvent(event);
}
