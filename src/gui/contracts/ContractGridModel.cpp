#include "gui/contracts/ContractGridModel.h"

#include "core/contracts/Collation.h"
#include "gui/contracts/GridIcons.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>

#include <algorithm>

ContractGridModel::ContractGridModel(QObject *parent) : QAbstractItemModel(parent), m_collator(NameCollator())
{
    for (int s = 0; s < 4; ++s)
        m_statusColors[size_t(s)] = QColor::fromRgb(contractStatusColor(ContractStatus(s)));
    m_list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, m_collator);
}

void ContractGridModel::reset()
{
    beginResetModel();
    buildGroups();
    endResetModel();
}

void ContractGridModel::setGroupBy(GroupBy by)
{
    m_groupBy = by;
    reset();
}

void ContractGridModel::buildGroups()
{
    m_groups.build(m_list, m_groupBy, m_collator);
}

QString ContractGridModel::groupText(int group) const
{
    return m_groups.text(group);
}

QModelIndex ContractGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= GridColumn::count)
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (m_groupBy == GroupBy::None || parent.internalId() != 0 || parent.column() != 0)
        return {};
    if (row >= m_groups.group(parent.row()).size())
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ContractGridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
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
    return m_groups.members()[size_t(g.begin + index.row())];
}

QModelIndex ContractGridModel::indexOfShown(int position) const
{
    if (position < 0 || position >= m_list.shownCount())
        return {};
    if (m_groupBy == GroupBy::None)
        return createIndex(position, 0, quintptr(0));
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
        return cellText(contractCell(m_list, row, info));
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
        return QBrush(statusColor(m_list.row(row).status));
    case Qt::TextAlignmentRole:
        return int(info.alignment());
    case Qt::SizeHintRole:
        return QSize(-1, dataRowHeight);
    default:
        return {};
    }
}

QVariant ContractGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= GridColumn::count)
        return {};
    if (role == Qt::DisplayRole)
        return GridColumn::info(section).captionText();
    return {};
}

Qt::ItemFlags ContractGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isGroup(index))
        f |= Qt::ItemNeverHasChildren;
    return f;
}

void ContractGridModel::setStatusColors(const std::array<QColor, 4> &colors)
{
    if (colors == m_statusColors)
        return;
    m_statusColors = colors;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, GridColumn::count - 1), {Qt::ForegroundRole});
}

void ContractGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= GridColumn::count || !GridColumn::info(column).column)
        return;
    m_list.sortBy(*GridColumn::info(column).column, order, m_collator);
    reset();
}
