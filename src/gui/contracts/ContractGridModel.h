#pragma once

#include "core/contracts/ContractColumns.h"
#include "core/contracts/ContractGroups.h"
#include "core/contracts/ContractList.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QColor>
#include <QSet>

#include <array>

#include <optional>
#include <vector>

class Clock;
class Connection;

// The grid's sections are the entries of the list's column table.
namespace GridColumn = ContractColumns;

// A read-only tree model over the contract list snapshot. Ungrouped, the
// top level holds the rows shown; grouped, it holds one group row per key
// with the rows shown under it. Only the rows asked for are ever read.
class ContractGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit ContractGridModel(QObject *parent = nullptr);

    const ContractList &list() const { return m_list; }

    // What changes the rows shown: each starts the model over (the views are
    // told, the groups built again).
    void load(Connection &connection, const Clock &clock, ContractList::Load what);
    void clear();
    // The status and category conditions, the date filters cleared.
    void applyListFilter(int statusChoice, const QString &category);
    void setDateFilter(MainColumn column, std::optional<DateRange> range);
    void setOnlyContracts(std::optional<QSet<int>> ids);
    SearchState search(const QString &text);
    // The searched columns may change the rows found.
    void setColumns(const MainColumnFlags &columns);
    void setGroupBy(GroupBy by);
    // The detail cards' queries; the rows stay as they are.
    void loadDetails(Connection &connection);

    // One contract read again after a save or a delete, by this program or
    // another: inserted, removed, moved or changed in place as a row of its
    // own, so views keep their selection and scroll position. Grouped, the
    // model starts over.
    void reloadContract(Connection &connection, const Clock &clock, int contractId);

    // Rows others changed a moment ago, shown on a background of their own
    // until the marks are cleared.
    void markContracts(const QList<int> &contractIds);
    void clearMarks();
    bool isMarked(int contractId) const { return m_marked.contains(contractId); }
    // The marked rows' background; their text keeps its status colour in a
    // shade readable on it.
    void setMarkColor(const QColor &color) { m_markColor = color; }
    QColor markColor() const { return m_markColor; }

    GroupBy groupBy() const { return m_groupBy; }
    int groupCount() const { return m_groups.count(); }
    const ContractGroups &groups() const { return m_groups; }
    const QCollator &collator() const { return m_collator; }

    bool isGroup(const QModelIndex &index) const;
    // The shown position behind a contract row; -1 for a group row or none.
    int shownPosition(const QModelIndex &index) const;
    // The contract row at a shown position (column 0).
    QModelIndex indexOfShown(int position) const;
    QString groupText(int group) const;
    // The footer's texts under "Contract Name" and "QTY", in the window's
    // language; the exports write the list's own English ones.
    QString countFooter() const;
    QString totalFooter() const;
    // A cell's text as the grid shows it: the list's text form, with the
    // status word, the dates and the quantity as the window's language
    // writes them.
    static QString shownText(const ContractSnapshot &list, int row, const GridColumn::Info &column);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Contract rows dragged out of the grid give their names as text.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Text colours of the four statuses, shades the grid chose for its background.
    void setStatusColors(const std::array<QColor, 4> &colors);
    QColor statusColor(ContractStatus status) const { return m_statusColors[std::min(int(status), 3)]; }

    static constexpr int dataRowHeight = 24;
    static constexpr int groupRowHeight = 28;

signals:
    // The rows shown changed one by one (their count and total with them);
    // a reset says so by itself.
    void shownRowsChanged();

private:
    template <typename Change> void resetWith(Change change);
    void buildGroups();
    void emitMarked(const QList<int> &contractIds);
    QVariant cellData(int position, int section, int role) const;

    ContractList m_list;
    QCollator m_collator;
    std::array<QColor, 4> m_statusColors;
    GroupBy m_groupBy = GroupBy::None;
    ContractGroups m_groups;
    QSet<int> m_marked;
    QColor m_markColor{255, 229, 138};
};
