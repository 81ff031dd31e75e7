/*
 * Keeps the party list as a flat table of PartyListEntry rows. setRows swaps every row inside a
 * model reset, so attached views drop their selection and read everything again. rowOf maps a
 * party ID back to its row. data gives each column's text for display and tooltips, and the row's
 * ID under IdRole in any column.
 */
#include "gui/parties/PartyListModel.h"

void PartyListModel::setRows(std::vector<PartyListEntry> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PartyListModel::clear()
{
    setRows({});
}

int PartyListModel::rowOf(int partyId) const
{
    // Linear scan; with duplicate IDs the first row wins.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == partyId)
            return int(i);
    }
    return -1;
}

int PartyListModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: only the invisible root has rows, so no row has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PartyListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PartyListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index left over from before a reset that shortened the rows.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const PartyListEntry &e = m_rows[size_t(index.row())];
    // Checked before the column, so every column of a row yields the same ID.
    if (role == IdRole)
        return e.id;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return e.name;
    case ContactColumn:
        return e.contact;
    case EmailColumn:
        return e.email;
    }
    return {};
}

QVariant PartyListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Party Names");
    case ContactColumn:
        return tr("Contact");
    case EmailColumn:
        return tr("Email");
    }
    return {};
}
