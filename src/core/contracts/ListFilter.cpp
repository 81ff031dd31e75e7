#include "core/contracts/ContractList.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"

#include <climits>
#include <exception>

std::optional<quint32> searchStateColor(SearchState state)
{
    switch (state) {
    case SearchState::Normal:
        break;
    case SearchState::NoneFound:
        return 0x800000;
    case SearchState::Found:
        return 0x008000;
    }
    return std::nullopt;
}

StatusFilterRestore RestoreStatusFilter(int storedStatusFilter)
{
    StatusFilterRestore r;
    if (storedStatusFilter >= 0 && storedStatusFilter <= 3) {
        r = {true, storedStatusFilter, true};
    } else if (storedStatusFilter == StatusChoice::All) {
        r = {true, StatusChoice::All, true};
    } else if (storedStatusFilter == StatusChoice::AllWithoutApplying) {
        r = {true, StatusChoice::All, false};
    }
    return r;
}

void BuildCategoryMenu(Connection &connection, const QString &categoryFilter, CategoryMenu &menu)
{
    menu = CategoryMenu();
    std::exception_ptr failure;
    try {
        Query query(connection);
        QueryCloser closer{query};
        query.setSql(ContractListSql::categories());
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const QString category = query.field(QStringLiteral("Category")).asString();
            if (category.trimmed().isEmpty())
                continue;
            menu.entries << category;
            // One exclusive group: a later match unchecks an earlier one.
            if (category.compare(categoryFilter, Qt::CaseInsensitive) == 0) {
                menu.checked = int(menu.entries.size()) - 1;
                menu.icon = CategoryMenu::Icon::FilterActive;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // "All" comes last, also after a failure.
    if (categoryFilter.isEmpty()) {
        menu.checked = int(menu.entries.size());
        menu.icon = CategoryMenu::Icon::NoFilter;
    }
    if (failure)
        std::rethrow_exception(failure);
}

// ---- Filtering, search, sort

void ContractList::setColumns(const MainColumnFlags &columns)
{
    const bool searchedChanged = columns.serial != m_columns.serial ||
                                 columns.administratorName != m_columns.administratorName ||
                                 columns.adminEmail != m_columns.adminEmail;
    m_columns = columns;
    if (searchedChanged && !m_searchText.isEmpty())
        search();
}

void ContractList::ApplyListFilter()
{
    m_commencementFilter.reset();
    m_terminationFilter.reset();
    filterRows();
}

void ContractList::setDateFilter(MainColumn column, std::optional<DateRange> range)
{
    if (column == MainColumn::CommencementDate)
        m_commencementFilter = range;
    else if (column == MainColumn::TerminationDate)
        m_terminationFilter = range;
    else
        return;
    filterRows();
}

std::optional<DateRange> ContractList::dateFilter(MainColumn column) const
{
    if (column == MainColumn::CommencementDate)
        return m_commencementFilter;
    if (column == MainColumn::TerminationDate)
        return m_terminationFilter;
    return std::nullopt;
}

void ContractList::filterRows()
{
    const bool byStatus = m_statusChoice >= 0 && m_statusChoice <= 3;
    // The condition compares the untrimmed text; blanks alone are no filter.
    constexpr int anyCategory = INT_MIN, noCategory = INT_MIN + 1;
    int category = anyCategory;
    if (!m_categoryFilter.trimmed().isEmpty()) {
        const qsizetype i = m_categories.indexOf(m_categoryFilter);
        category = i < 0 ? noCategory : int(i);
    }
    m_filtered.clear();
    m_filtered.reserve(m_order.size());
    for (const int i : m_order) {
        const ContractRow &r = m_rows[size_t(i)];
        if (byStatus && int(r.status) != m_statusChoice)
            continue;
        if (category != anyCategory && r.category != category)
            continue;
        if (m_commencementFilter &&
            (r.isNull(ListField::CommencementDate) || !m_commencementFilter->contains(r.commencement)))
            continue;
        if (m_terminationFilter &&
            (r.isNull(ListField::TerminationDate) || !m_terminationFilter->contains(r.termination)))
            continue;
        m_filtered.push_back(i);
    }
    search();
}

bool ContractList::matchesSearch(const ContractRow &row, const std::vector<quint8> *adminMatches) const
{
    if (m_matcher.indexIn(row.name) >= 0)
        return true;
    if (m_columns.serial && m_matcher.indexIn(row.serial) >= 0)
        return true;
    if (row.administrator < 0 || !(m_columns.administratorName || m_columns.adminEmail))
        return false;
    quint8 matches = 0;
    if (adminMatches) {
        matches = (*adminMatches)[size_t(row.administrator)];
    } else {
        const AdministratorRecord &a = m_joined[size_t(row.administrator)];
        matches = (m_matcher.indexIn(a.name) >= 0 ? 1 : 0) | (m_matcher.indexIn(a.email) >= 0 ? 2 : 0);
    }
    return (m_columns.administratorName && (matches & 1)) || (m_columns.adminEmail && (matches & 2));
}

bool ContractList::FilterRecord(int row) const
{
    if (m_searchText.isEmpty())
        return true;
    return matchesSearch(m_rows[size_t(row)], nullptr);
}

void ContractList::search()
{
    m_shown.clear();
    if (m_searchText.isEmpty()) {
        m_shown = m_filtered;
    } else {
        // The administrator's texts are shared by many rows: test each once.
        std::vector<quint8> adminMatches(m_joined.size(), 0);
        for (size_t i = 0; i < m_joined.size(); ++i) {
            adminMatches[i] = (m_matcher.indexIn(m_joined[i].name) >= 0 ? 1 : 0) |
                              (m_matcher.indexIn(m_joined[i].email) >= 0 ? 2 : 0);
        }
        for (const int i : m_filtered) {
            if (matchesSearch(m_rows[size_t(i)], &adminMatches))
                m_shown.push_back(i);
        }
    }
    m_qtyTotal = 0;
    for (const int i : m_shown)
        m_qtyTotal += m_rows[size_t(i)].qty;
}

SearchState ContractList::SearchContracts(const QString &text)
{
    m_searchText = text.trimmed();
    // Case-blind by Unicode case folding: the same for every locale except the
    // Turkic dotted and dotless i, and it needs no folded copy of any text.
    m_matcher = QStringMatcher(m_searchText, Qt::CaseInsensitive);
    search();
    return searchState();
}

SearchState ContractList::searchState() const
{
    if (m_searchText.isEmpty())
        return SearchState::Normal;
    return m_shown.empty() ? SearchState::NoneFound : SearchState::Found;
}
