/*
 * A QAbstractItemModel over a ContractList snapshot, shown flat or as one level of group rows.
 * Every change that reorders or refilters the list goes through resetWith, which brackets it with
 * a model reset and rebuilds the groups. reloadContract instead sends precise insert, remove, move
 * or dataChanged signals where it can. An index's internalId gives its level: 0 for a top-level
 * row (a contract when flat, a group when grouped), and group number plus 1 for a contract inside
 * a group. shownPosition and indexOfShown convert between indexes and positions in the list's
 * shown order; cells are formatted for the window's locale, coloured by status and highlighted
 * while marked.
 */
#include "gui/contracts/ContractGridModel.h"

#include "core/contracts/Collation.h"
#include "core/dates/DayNumber.h"
#include "gui/app/Contrast.h"
#include "gui/contracts/GridIcons.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLocale>
#include <QMimeData>
#include <QSize>

#include <algorithm>

namespace {

// How the window's language writes a date, with the year in four digits;
// empty for English, whose window keeps the register's own "yyyy-MM-dd".
const QString &shownDateFormat()
{
    // "-" never matches a locale name, so the first call always computes. The result is cached
    // until the default locale's name changes.
    static QString localeName = QStringLiteral("-");
    static QString format;
    const QLocale locale;
    if (locale.name() != localeName) {
        localeName = locale.name();
        format.clear();
        if (locale.language() != QLocale::English && locale.language() != QLocale::C) {
            format = locale.dateFormat(QLocale::ShortFormat);
            // A short format without a four-digit year is widened: dd.MM.yy becomes dd.MM.yyyy.
            if (!format.contains(QLatin1String("yyyy")))
                format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        }
    }
    return format;
}

// Whole numbers as the window's language groups them (1.234 in German);
// the English window writes plain digits, as the register does.
QString shownNumber(qint64 number)
{
    // English and C windows are recognised by the empty date format.
    return shownDateFormat().isEmpty() ? QString::number(number) : QLocale().toString(number);
}

} // namespace

ContractGridModel::ContractGridModel(QObject *parent) : QAbstractItemModel(parent), m_collator(NameCollator())
{
    // Unadjusted status colours until the grid passes ones fitted to the skin through
    // setStatusColors.
    for (int s = 0; s < 4; ++s)
        m_statusColors[size_t(s)] = QColor::fromRgb(contractStatusColor(ContractStatus(s)));
    // The same order as the grid's initial sort indicator.
    m_list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, m_collator);
}

template <typename Change> void ContractGridModel::resetWith(Change change)
{
    beginResetModel();
    // The model must end its reset whatever happens; a failed change leaves
    // the list as it was.
    struct End
    {
        ContractGridModel *model;
        // Runs when `change` returns and when it throws, so groups are rebuilt before views hear
        // that the reset ended, and begin/end stay paired.
        ~End()
        {
            model->buildGroups();
            model->endResetModel();
        }
    } end{this};
    change();
}

void ContractGridModel::load(Connection &connection, const Clock &clock, ContractList::Load what)
{
    // Read first: a failed or waiting read leaves the rows and the views as they are.
    ContractList::Reading reading = ContractList::read(connection, clock, what);
    // The reading is moved into the list only once the reset has begun.
    resetWith([&] { m_list.take(std::move(reading)); });
}

void ContractGridModel::clear()
{
    resetWith([&] { m_list.clear(); });
}

void ContractGridModel::applyListFilter(int statusChoice, const QString &category)
{
    resetWith([&] {
        m_list.setStatusChoice(statusChoice);
        m_list.setCategoryFilter(category);
        m_list.ApplyListFilter();
    });
}

void ContractGridModel::setDateFilter(MainColumn column, std::optional<DateRange> range)
{
    resetWith([&] { m_list.setDateFilter(column, range); });
}

void ContractGridModel::setOnlyContracts(std::optional<QSet<int>> ids)
{
    resetWith([&] { m_list.setOnlyContracts(std::move(ids)); });
}

SearchState ContractGridModel::search(const QString &text)
{
    SearchState state = SearchState::Normal;
    resetWith([&] { state = m_list.SearchContracts(text); });
    return state;
}

void ContractGridModel::setColumns(const MainColumnFlags &columns)
{
    // Resets only when the list says that the new columns change the search result; otherwise the
    // columns are swapped with no reset.
    if (m_list.searchesAgain(columns))
        resetWith([&] { m_list.setColumns(columns); });
    else
        m_list.setColumns(columns);
}

void ContractGridModel::setGroupBy(GroupBy by)
{
    resetWith([&] { m_groupBy = by; });
}

void ContractGridModel::loadDetails(Connection &connection)
{
    // No reset or signal; the rows' shown text is not refreshed here.
    m_list.loadDetails(connection);
}

void ContractGridModel::reloadContract(Connection &connection, const Clock &clock, int contractId)
{
    const ContractList::ContractChange change = m_list.readContract(connection, clock, contractId);
    if (m_groupBy != GroupBy::None) {
        // A row that stays where it is, in the same group, changes in place;
        // else the groups are built again.
        const int shown = change.shownBefore();
        // In place only when the row was shown before and keeps the same position; the group key
        // is read before the change is applied.
        const bool inPlace = shown >= 0 && shown == change.shownAfter();
        const QString keyBefore =
            inPlace ? ContractGroups::keyOf(m_list, m_list.shownRows()[size_t(shown)], m_groupBy) : QString();
        if (inPlace) {
            m_list.apply(change);
            if (ContractGroups::keyOf(m_list, m_list.shownRows()[size_t(shown)], m_groupBy) == keyBefore) {
                const QModelIndex row = indexOfShown(shown);
                // All columns are repainted, and shownRowsChanged updates the footer.
                emit dataChanged(row, row.siblingAtColumn(GridColumn::count - 1));
                emit shownRowsChanged();
                return;
            }
            // The change is already applied; the empty reset only rebuilds the groups for the new
            // key.
            resetWith([] {});
            return;
        }
        resetWith([&] { m_list.apply(change); });
        return;
    }
    const int before = change.shownBefore(), after = change.shownAfter();
    if (before < 0 && after < 0) {
        // Neither shown before nor after: no row signals, but the footer is still refreshed below.
        m_list.apply(change);
    } else if (before < 0) {
        beginInsertRows({}, after, after);
        m_list.apply(change);
        endInsertRows();
    } else if (after < 0) {
        beginRemoveRows({}, before, before);
        m_list.apply(change);
        endRemoveRows();
    } else if (before != after) {
        // Qt names the row the moved one goes before, counted before the move.
        beginMoveRows({}, before, before, {}, after > before ? after + 1 : after);
        m_list.apply(change);
        endMoveRows();
        // After the move the row sits at `after`, so that index is valid for the repaint.
        emit dataChanged(index(after, 0), index(after, GridColumn::count - 1));
    } else {
        m_list.apply(change);
        emit dataChanged(index(after, 0), index(after, GridColumn::count - 1));
    }
    // The footer's count and total follow the rows.
    emit shownRowsChanged();
}

void ContractGridModel::buildGroups()
{
    m_groups.build(m_list, m_groupBy, m_collator);
}

QString ContractGridModel::groupText(int group) const
{
    return m_groups.translatedText(group);
}

QString ContractGridModel::countFooter() const
{
    return tr("Count : %1").arg(shownNumber(m_list.shownCount()));
}

QString ContractGridModel::totalFooter() const
{
    return tr("Total : %1").arg(shownNumber(m_list.shownQtyTotal()));
}

QString ContractGridModel::shownText(const ContractSnapshot &list, int row, const GridColumn::Info &column)
{
    const ContractCell cell = contractCell(list, row, column);
    // A status cell shows its translated word.
    if (cell.kind == CellKind::Status && !cell.null)
        return translatedStatusWord(cell.status());
    // Dates are only reformatted when the window's language has its own format; otherwise cellText
    // keeps the register's form.
    if (cell.kind == CellKind::Date && !cell.null && !shownDateFormat().isEmpty()) {
        const QDateTime when = DayNumber::dateTimeFromMsecs(cell.number);
        QString text = QLocale().toString(when.date(), shownDateFormat());
        // The time is added only when it is not midnight, so date-only values show just the date.
        if (when.time() != QTime(0, 0))
            text += QLatin1Char(' ') + QLocale().toString(when.time(), QLocale::ShortFormat);
        return text;
    }
    // A quantity is grouped as the footer's total is; IDs and day counts stay digits.
    if (column.column == MainColumn::QTY && !cell.null)
        return shownNumber(cell.number);
    return cellText(cell);
}

QModelIndex ContractGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= GridColumn::count)
        return {};
    // Top-level rows carry internalId 0, whether flat contracts or groups.
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only a group row (internalId 0, column 0) has children, and only in grouped mode.
    if (m_groupBy == GroupBy::None || parent.internalId() != 0 || parent.column() != 0)
        return {};
    if (row >= m_groups.group(parent.row()).size())
        return {};
    // Row 3 of group 2 gets internalId 3, which parent() turns back into group row 2.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ContractGridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // A child's parent is the group row numbered internalId minus 1, in column 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ContractGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_groupBy == GroupBy::None ? m_list.shownCount() : m_groups.count();
    if (m_groupBy == GroupBy::None || parent.internalId() != 0 || parent.column() != 0)
        return 0;
    return m_groups.group(parent.row()).size();
}

int ContractGridModel::columnCount(const QModelIndex &) const
{
    return GridColumn::count;
}

bool ContractGridModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    // Only group rows may have children; contract rows never do.
    return m_groupBy != GroupBy::None && parent.internalId() == 0 && parent.column() == 0;
}

bool ContractGridModel::isGroup(const QModelIndex &index) const
{
    return index.isValid() && m_groupBy != GroupBy::None && index.internalId() == 0;
}

int ContractGridModel::shownPosition(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    if (m_groupBy == GroupBy::None)
        return index.row();
    if (index.internalId() == 0)
        return -1;
    const ContractGroups::Group &g = m_groups.group(int(index.internalId() - 1));
    // Group members lie in one array from the group's begin: begin 10, row 2 reads members[12].
    return m_groups.members()[size_t(g.begin) + size_t(index.row())];
}

QModelIndex ContractGridModel::indexOfShown(int position) const
{
    if (position < 0 || position >= m_list.shownCount())
        return {};
    if (m_groupBy == GroupBy::None)
        return createIndex(position, 0, quintptr(0));
    // The position's slot in the member array, minus the group's begin, gives its row inside the
    // group.
    const int slot = m_groups.slotOf(position);
    const int g = m_groups.groupOfSlot(slot);
    return createIndex(slot - m_groups.group(g).begin, 0, quintptr(g) + 1);
}

QVariant ContractGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        const ContractGroups::Group &g = m_groups.group(index.row());
        switch (role) {
        case Qt::DisplayRole:
            // The group's text is shown in column 0 only, and other columns stay blank.
            return index.column() == 0 ? groupText(index.row()) : QVariant();
        case Qt::DecorationRole:
            if (index.column() == 0 && m_groupBy == GroupBy::Status)
                return GridIcons::status(g.status);
            return {};
        case Qt::FontRole: {
            QFont font;
            font.setPixelSize(13);
            font.setBold(true);
            return font;
        }
        case Qt::SizeHintRole:
            return QSize(-1, groupRowHeight);
        default:
            return {};
        }
    }
    return cellData(shownPosition(index), index.column(), role);
}

QVariant ContractGridModel::cellData(int position, int section, int role) const
{
    if (position < 0)
        return {};
    const int row = m_list.shownRows()[size_t(position)];
    const GridColumn::Info &info = GridColumn::info(section);
    switch (role) {
    case Qt::DisplayRole:
        // The reminder shows as a check mark only.
        if (info.column == MainColumn::ReminderEnabled)
            return {};
        return shownText(m_list, row, info);
    case Qt::CheckStateRole:
        if (info.column == MainColumn::ReminderEnabled) {
            const ContractCell cell = contractCell(m_list, row, info);
            if (!cell.null)
                return cell.boolean() ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::DecorationRole:
        if (info.kind == CellKind::Status)
            return GridIcons::status(m_list.row(row).status);
        return {};
    case Qt::ForegroundRole:
        // A marked row's text is adjusted to stay readable on the mark colour.
        if (!m_marked.isEmpty() && m_marked.contains(m_list.row(row).id))
            return QBrush(Contrast::readableOn(statusColor(m_list.row(row).status), m_markColor));
        return QBrush(statusColor(m_list.row(row).status));
    case Qt::TextAlignmentRole:
        return int(info.alignment());
    case Qt::SizeHintRole:
        return QSize(-1, dataRowHeight);
    case Qt::BackgroundRole:
        if (!m_marked.isEmpty() && m_marked.contains(m_list.row(row).id))
            return QBrush(m_markColor);
        return {};
    default:
        return {};
    }
}

void ContractGridModel::markContracts(const QList<int> &contractIds)
{
    for (const int id : contractIds)
        m_marked.insert(id);
    emitMarked(contractIds);
}

void ContractGridModel::clearMarks()
{
    // Copied before clearing, so that the rows that lose their mark can still be repainted.
    const QList<int> marked = m_marked.values();
    m_marked.clear();
    emitMarked(marked);
}

void ContractGridModel::emitMarked(const QList<int> &contractIds)
{
    for (const int id : contractIds) {
        const QModelIndex row = indexOfShown(m_list.shownIndexOf(id));
        // A contract no longer shown maps to an invalid index and is skipped.
        if (row.isValid())
            emit dataChanged(row, row.siblingAtColumn(GridColumn::count - 1), {Qt::BackgroundRole});
    }
}

QVariant ContractGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColumn::count)
        return {};
    if (role == Qt::DisplayRole)
        return GridColumn::info(section).translatedCaption();
    return {};
}

Qt::ItemFlags ContractGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only contract rows can be dragged; group rows stay selectable.
    if (!isGroup(index))
        f |= Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
    return f;
}

QStringList ContractGridModel::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData *ContractGridModel::mimeData(const QModelIndexList &indexes) const
{
    // One line per contract, in the grid's order, whatever cells were picked.
    std::vector<int> positions;
    for (const QModelIndex &index : indexes) {
        const int position = shownPosition(index);
        if (position >= 0)
            positions.push_back(position);
    }
    // Several cells of one row all arrive, so positions are sorted and duplicates dropped, giving
    // one line per contract in grid order.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    if (positions.empty())
        return nullptr;
    QStringList names;
    for (int position : positions)
        names << m_list.row(m_list.shownRows()[size_t(position)]).name;
    auto *mime = new QMimeData;
    mime->setText(names.join(QLatin1Char('\n')));
    return mime;
}

void ContractGridModel::setStatusColors(const std::array<QColor, 4> &colors)
{
    // Equal colours mean no repaint.
    if (colors == m_statusColors)
        return;
    m_statusColors = colors;
    // Foreground is repainted over every top-level row and column.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, GridColumn::count - 1), {Qt::ForegroundRole});
}

void ContractGridModel::sort(int column, Qt::SortOrder order)
{
    // A column without a MainColumn cannot be sorted, and the order stays as it is.
    if (column < 0 || column >= GridColumn::count || !GridColumn::info(column).column)
        return;
    resetWith([&] { m_list.sortBy(*GridColumn::info(column).column, order, m_collator); });
}
