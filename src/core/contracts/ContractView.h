#pragma once

#include "core/contracts/ListFilter.h"
#include "core/contracts/ListRows.h"
#include "core/contracts/PctGlobal.h"
#include "core/dates/DatePeriod.h"

#include <QCollator>
#include <QSet>
#include <QString>
#include <QStringMatcher>

#include <optional>
#include <vector>

class ContractSnapshot;

// The rows of a snapshot that are shown, in the order shown: the status,
// category and date conditions, the search and the sort. The rows shown are
// kept as a vector of row indexes, so a view only ever touches the rows it
// paints.
class ContractView
{
public:
    explicit ContractView(const ContractSnapshot &snapshot) : m_snapshot(snapshot) {}
    ContractView(const ContractView &) = delete;
    ContractView &operator=(const ContractView &) = delete;

    // Filter state of the window.
    void setStatusChoice(int choice) { m_statusChoice = choice; }
    int statusChoice() const { return m_statusChoice; }
    void setCategoryFilter(const QString &category) { m_categoryFilter = category; }
    const QString &categoryFilter() const { return m_categoryFilter; }
    // The columns shown decide which ones the search looks at; changing a
    // searched one while a search is active filters again.
    void setColumns(const MainColumnFlags &columns);
    // Whether setColumns(columns) would search again.
    bool searchesAgain(const MainColumnFlags &columns) const;
    const MainColumnFlags &columns() const { return m_columns; }

    // Clears the date columns' header filters, then applies the status and
    // category conditions and the search over every row.
    void ApplyListFilter();
    // A date column's header filter (Commencement or Termination Date): only
    // rows whose date lies in the range stay; a Null date never does. No
    // range removes the column's filter. Loading and sorting keep them.
    void setDateFilter(MainColumn column, std::optional<DateRange> range);
    std::optional<DateRange> dateFilter(MainColumn column) const;
    // Only the contracts with these IDs (those an import just added), on top
    // of the other conditions; none: no such condition.
    void setOnlyContracts(std::optional<QSet<int>> ids);
    bool onlyContracts() const { return m_onlyIds.has_value(); }
    // The search condition alone.
    bool FilterRecord(int row) const;
    // Trims the text, searches again and tells how the box should look.
    SearchState SearchContracts(const QString &text);
    const QString &searchText() const { return m_searchText; }
    SearchState searchState() const;

    const std::vector<int> &shownRows() const { return m_shown; }
    int shownCount() const { return int(m_shown.size()); }
    qint64 shownQtyTotal() const { return m_qtyTotal; }
    QString countFooter() const; // "Count : n"
    QString totalFooter() const; // "Total : n"

    // Stable sort of the rows shown (and of those a later filter shows).
    // Texts compare by the collator; Null sorts first.
    void sortBy(MainColumn column, Qt::SortOrder order, const QCollator &collator);

    // SelectedContractID of a shown position: -1 outside the rows shown.
    int contractIdAt(int shownIndex) const;
    // FocusContract: the shown position of the contract, -1 when hidden or absent.
    int shownIndexOf(int contractId) const;

protected:
    // The snapshot was read anew: sort and filter all its rows again.
    void rebuild();
    void clearRows();
    // One row of the snapshot about to be replaced by `next` (or removed, or
    // added as the last row when `row` is the row count): where it is shown
    // now and where it will be once rowReplaced is called; -1 for not shown.
    struct Move
    {
        int before = -1;
        int after = -1;
    };
    Move previewReplace(int row, const ContractRow *next) const;
    // After the snapshot's row changed as previewed: keeps the orders without
    // sorting again (the row's sort place found among the others).
    void rowReplaced(int row, bool removed);

private:
    void filterRows();
    void search();
    void sortOrder();
    void orderByRanks(const std::vector<int> &ranks);
    bool matchesSearch(const ContractRow &row, const std::vector<quint8> *adminMatches) const;
    bool passesConditions(const ContractRow &row) const;
    // Sort order of two rows (with their row indexes, which break ties).
    bool sortsBefore(const ContractRow &a, int ia, const ContractRow &b, int ib) const;
    int insertionPoint(const std::vector<int> &rows, const ContractRow &row, int index) const;

    const ContractSnapshot &m_snapshot;
    int m_statusChoice = StatusChoice::NoChoice;
    QString m_categoryFilter;
    std::optional<DateRange> m_commencementFilter;
    std::optional<DateRange> m_terminationFilter;
    std::optional<QSet<int>> m_onlyIds;
    QString m_searchText;
    QStringMatcher m_matcher;
    MainColumnFlags m_columns;

    std::optional<MainColumn> m_sortColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QCollator m_collator;
    std::vector<int> m_order;    // every row, in sort order
    std::vector<int> m_filtered; // rows passing status and category, in sort order
    std::vector<int> m_shown;    // and the search
    qint64 m_qtyTotal = 0;
};
