#pragma once

#include "core/parties/PartyTypes.h"

#include <QAbstractTableModel>
#include <vector>

// The party list's rows: name, contact and e-mail, each row carrying its ID.
class PartyListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NameColumn,
        ContactColumn,
        EmailColumn,
        ColumnCount
    };
    static constexpr int IdRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<PartyListEntry> rows);
    void clear();
    const PartyListEntry &entry(int row) const { return m_rows[size_t(row)]; }
    // The row of the party, -1 when it is not listed.
    int rowOf(int partyId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<PartyListEntry> m_rows;
};
