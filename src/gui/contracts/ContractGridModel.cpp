#include "gui/contracts/ContractGridModel.h"

#include "core/contracts/Collation.h"
#include "gui/contracts/GridIcons.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>

#include <algorithm>

namespace GridColumn {

namespace {
// Internal ids: 0 for a top-level item, group + 1 for a row under a group.
constexpr Info infos[count] = {
    {"Status", MainColumn::Status, std::nullopt, 80, 80, false},
    {"ID", MainColumn::ID, ListField::ContractID, 35, 0, false},
    {"Contract Name", MainColumn::ContractName, ListField::Name, 150, 150, false},
    {"Commencement Date", MainColumn::CommencementDate, ListField::CommencementDate, 120, 120, false},
    {"Termination Date", MainColumn::TerminationDate, ListField::TerminationDate, 0, 120, false},
    {"Administrator Name", MainColumn::AdministratorName, ListField::AdministratorName, 120, 120, false},
    {"QTY", MainColumn::QTY, ListField::QTY, 40, 40, false},
    {"Category", MainColumn::Category, ListField::Category, 120, 120, false},
    {"Serial Number", MainColumn::Serial, ListField::Serial, 0, 80, false},
    {"Reminder", MainColumn::ReminderEnabled, ListField::ReviewReminder, 74, 60, false},
    {"Reminder Days", MainColumn::ReminderDays, ListField::ReminderDaysBefore, 0, 90, false},
    {"Administrator Phone", MainColumn::AdminPhone, ListField::AdministratorPhone, 0, 120, false},
    {"Administrator Email", MainColumn::AdminEmail, ListField::AdministratorEmail, 0, 120, false},
    {"Administrator Mobile", std::nullopt, ListField::AdministratorMobilePhone, 0, 0, true},
    {"Active", std::nullopt, ListField::Active, 0, 0, true},
    {"Notes", std::nullopt, ListField::Notes, 0, 0, true},
    {"AdministratorID", std::nullopt, ListField::AdministratorID, 0, 0, true},
    {"tblAdministrators.ID", std::nullopt, ListField::AdministratorTableID, 0, 0, true},
    {"AdministratorAddress", std::nullopt, ListField::AdministratorAddress, 0, 0, true},
    {"AdministratorFAX", std::nullopt, ListField::AdministratorFAX, 0, 0, true},
    {"AdministratorNotes", std::nullopt, ListField::AdministratorNotes, 0, 0, true},
};
} // namespace

const Info &info(int section)
{
    return infos[section];
}

int sectionOf(MainColumn column)
{
    for (int i = 0; i < count; ++i) {
        if (infos[i].column == column)
            return i;
    }
    return -1;
}

} // namespace GridColumn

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
    ListGrouping grouping = GroupShownRows(m_list, m_groupBy, m_collator);
    m_groups = std::move(grouping.groups);
    m_members = std::move(grouping.members);
    m_memberSlot = std::move(grouping.memberSlot);
}

QString ContractGridModel::groupText(int group) const
{
    return groupCaption(m_groupBy, m_groups[size_t(group)]);
}

QModelIndex ContractGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= GridColumn::count)
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    if (m_groupBy == GroupBy::None || parent.internalId() != 0 || parent.column() != 0)
        return {};
    const Group &g = m_groups[size_t(parent.row())];
    if (row >= g.end - g.begin)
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
        return m_groupBy == GroupBy::None ? m_list.shownCount() : int(m_groups.size());
    if (m_groupBy == GroupBy::None || parent.internalId() != 0 || parent.column() != 0)
        return 0;
    const Group &g = m_groups[size_t(parent.row())];
    return g.end - g.begin;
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
    const Group &g = m_groups[size_t(index.internalId() - 1)];
    return m_members[size_t(g.begin + index.row())];
}

QModelIndex ContractGridModel::indexOfShown(int position) const
{
    if (position < 0 || position >= m_list.shownCount())
        return {};
    if (m_groupBy == GroupBy::None)
        return createIndex(position, 0, quintptr(0));
    const int slot = m_memberSlot[size_t(position)];
    const auto g = std::upper_bound(m_groups.begin(), m_groups.end(), slot,
                                    [](int s, const Group &group) { return s < group.end; });
    return createIndex(slot - g->begin, 0, quintptr(g - m_groups.begin()) + 1);
}

QVariant ContractGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        const Group &g = m_groups[size_t(index.row())];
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
        if (!info.field)
            return contractStatusWord(m_list.row(row).status);
        if (*info.field == ListField::ReviewReminder)
            return {}; // shown as a check mark
        return m_list.text(row, *info.field);
    case Qt::CheckStateRole:
        if (info.field == ListField::ReviewReminder && !m_list.isNull(row, ListField::ReviewReminder))
            return m_list.row(row).reviewReminder ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (!info.field)
            return GridIcons::status(m_list.row(row).status);
        return {};
    case Qt::ForegroundRole:
        return QBrush(statusColor(m_list.row(row).status));
    case Qt::TextAlignmentRole:
        if (info.field == ListField::ContractID || info.field == ListField::QTY ||
            info.field == ListField::ReminderDaysBefore)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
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
        return QString::fromLatin1(GridColumn::info(section).caption);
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
