/*
 * Builds the rows the main list shows from a ContractSnapshot, through three vectors of snapshot
 * row indexes. `m_order` holds every row in sort order. `m_filtered` keeps the rows that pass the
 * status, category, date-range and ID conditions. `m_shown` keeps those that also match the search
 * text, and `m_qtyTotal` sums their qty. Each stage rebuilds the next: sortBy and rebuild run
 * sortOrder then filterRows, filterRows ends in search, and SearchContracts reruns only search.
 * For a single changed row, previewReplace predicts its old and new shown positions, and
 * rowReplaced patches the three vectors using the same order sortOrder gives.
 */
#include "core/contracts/ContractView.h"

#include "core/contracts/Collation.h"
#include "core/contracts/ContractSnapshot.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// Two values no category index can take. `anyCategory` means no category condition. `noCategory`
// means the filter text is not in the table; no row's category equals it, so every row is
// excluded, including rows with no category (-1).
constexpr int anyCategory = INT_MIN, noCategory = INT_MIN + 1;

// The category index the filter compares rows with. The condition compares
// the untrimmed text; blanks alone are no filter.
int categoryCondition(const QString &filter, const QVector<QString> &categories)
{
    // Example: "  " gives `anyCategory`, while " Legal" matches only a stored " Legal", not
    // "Legal".
    if (filter.trimmed().isEmpty())
        return anyCategory;
    const qsizetype i = categories.indexOf(filter);
    return i < 0 ? noCategory : int(i);
}

void removeValue(std::vector<int> &v, int value)
{
    // Only the first occurrence is removed; each vector holds a row index at most once.
    const auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end())
        v.erase(it);
}

} // namespace

// ---- Filtering

bool ContractView::searchesAgain(const MainColumnFlags &columns) const
{
    // Only serial, administrator name and administrator email change what is searched. Toggling
    // them matters only while there is search text.
    const bool searchedChanged = columns.serial != m_columns.serial ||
                                 columns.administratorName != m_columns.administratorName ||
                                 columns.adminEmail != m_columns.adminEmail;
    return searchedChanged && !m_searchText.isEmpty();
}

void ContractView::setColumns(const MainColumnFlags &columns)
{
    // Computed before `m_columns` is overwritten, because it compares the old flags with the new
    // ones.
    const bool again = searchesAgain(columns);
    m_columns = columns;
    if (again)
        search();
}

void ContractView::ApplyListFilter()
{
    // Drops both date ranges; status, category and ID conditions stay as set.
    m_commencementFilter.reset();
    m_terminationFilter.reset();
    filterRows();
}

void ContractView::setDateFilter(MainColumn column, std::optional<DateRange> range)
{
    // Any column other than the two dates is ignored and the rows are not refiltered.
    if (column == MainColumn::CommencementDate)
        m_commencementFilter = range;
    else if (column == MainColumn::TerminationDate)
        m_terminationFilter = range;
    else
        return;
    filterRows();
}

void ContractView::setOnlyContracts(std::optional<QSet<int>> ids)
{
    // `nullopt` lifts the ID condition; an empty set hides every row.
    m_onlyIds = std::move(ids);
    filterRows();
}

std::optional<DateRange> ContractView::dateFilter(MainColumn column) const
{
    if (column == MainColumn::CommencementDate)
        return m_commencementFilter;
    if (column == MainColumn::TerminationDate)
        return m_terminationFilter;
    return std::nullopt;
}

void ContractView::filterRows()
{
    // A choice of 0 to 3 keeps only rows whose status has that value; any other choice, such as
    // -1, applies no status condition.
    const bool byStatus = m_statusChoice >= 0 && m_statusChoice <= 3;
    const int category = categoryCondition(m_categoryFilter, m_snapshot.categoryTexts());
    m_filtered.clear();
    m_filtered.reserve(m_order.size());
    // Walking `m_order` keeps the sort order in `m_filtered`.
    for (const int i : m_order) {
        const ContractRow &r = m_snapshot.row(i);
        if (byStatus && int(r.status) != m_statusChoice)
            continue;
        if (category != anyCategory && r.category != category)
            continue;
        // While a date range is set, a row with that date Null is excluded.
        if (m_commencementFilter &&
            (r.isNull(ListField::CommencementDate) || !m_commencementFilter->contains(r.commencement)))
            continue;
        if (m_terminationFilter &&
            (r.isNull(ListField::TerminationDate) || !m_terminationFilter->contains(r.termination)))
            continue;
        if (m_onlyIds && !m_onlyIds->contains(r.id))
            continue;
        m_filtered.push_back(i);
    }
    // Always followed by search, so `m_shown` and the total follow every filter change.
    search();
}

bool ContractView::passesConditions(const ContractRow &r) const
{
    // The same tests as filterRows, for one row; both must be kept in step or rowReplaced would
    // place rows the full rebuild would drop.
    if (m_statusChoice >= 0 && m_statusChoice <= 3 && int(r.status) != m_statusChoice)
        return false;
    const int category = categoryCondition(m_categoryFilter, m_snapshot.categoryTexts());
    if (category != anyCategory && r.category != category)
        return false;
    if (m_commencementFilter &&
        (r.isNull(ListField::CommencementDate) || !m_commencementFilter->contains(r.commencement)))
        return false;
    if (m_terminationFilter &&
        (r.isNull(ListField::TerminationDate) || !m_terminationFilter->contains(r.termination)))
        return false;
    if (m_onlyIds && !m_onlyIds->contains(r.id))
        return false;
    return true;
}

// ---- Search

bool ContractView::matchesSearch(const ContractRow &row, const std::vector<quint8> *adminMatches) const
{
    // The name is always searched. The serial is searched only while its column is on. The
    // administrator is searched only when the row has a joined one and a name or email column is
    // on.
    if (m_matcher.indexIn(row.name) >= 0)
        return true;
    if (m_columns.serial && m_matcher.indexIn(row.serial) >= 0)
        return true;
    if (row.administrator < 0 || !(m_columns.administratorName || m_columns.adminEmail))
        return false;
    quint8 matches = 0;
    // `adminMatches` is indexed like the joined table: bit 1 means the name matched, bit 2 the
    // email. Without it, both are tested here.
    if (adminMatches) {
        matches = (*adminMatches)[size_t(row.administrator)];
    } else {
        const AdministratorRecord &a = m_snapshot.joinedAdministrators()[size_t(row.administrator)];
        matches = (m_matcher.indexIn(a.name) >= 0 ? 1 : 0) | (m_matcher.indexIn(a.email) >= 0 ? 2 : 0);
    }
    return (m_columns.administratorName && (matches & 1)) || (m_columns.adminEmail && (matches & 2));
}

bool ContractView::FilterRecord(int row) const
{
    // An empty search passes every row; the filter conditions are not applied here.
    if (m_searchText.isEmpty())
        return true;
    return matchesSearch(m_snapshot.row(row), nullptr);
}

void ContractView::search()
{
    m_shown.clear();
    if (m_searchText.isEmpty()) {
        m_shown = m_filtered;
    } else {
        // The administrator's texts are shared by many rows: test each once.
        const std::vector<AdministratorRecord> &joined = m_snapshot.joinedAdministrators();
        std::vector<quint8> adminMatches(joined.size(), 0);
        for (size_t i = 0; i < joined.size(); ++i) {
            adminMatches[i] = (m_matcher.indexIn(joined[i].name) >= 0 ? 1 : 0) |
                              (m_matcher.indexIn(joined[i].email) >= 0 ? 2 : 0);
        }
        for (const int i : m_filtered) {
            if (matchesSearch(m_snapshot.row(i), &adminMatches))
                m_shown.push_back(i);
        }
    }
    // The total is summed afresh over the shown rows only.
    m_qtyTotal = 0;
    for (const int i : m_shown)
        m_qtyTotal += m_snapshot.row(i).qty;
}

SearchState ContractView::SearchContracts(const QString &text)
{
    // Trimmed first, so a search of blanks alone equals no search; the matcher is built once per
    // text.
    m_searchText = text.trimmed();
    // Case-blind by Unicode case folding: the same for every locale except the
    // Turkic dotted and dotless i, and it needs no folded copy of any text.
    m_matcher = QStringMatcher(m_searchText, Qt::CaseInsensitive);
    search();
    return searchState();
}

SearchState ContractView::searchState() const
{
    // Normal while there is no search; otherwise Found or NoneFound by whether any row is shown.
    if (m_searchText.isEmpty())
        return SearchState::Normal;
    return m_shown.empty() ? SearchState::NoneFound : SearchState::Found;
}

// ---- Footers and positions

QString ContractView::countFooter() const
{
    // Example: 12 shown rows give "Count : 12".
    return QStringLiteral("Count : ") + QString::number(m_shown.size());
}

QString ContractView::totalFooter() const
{
    return QStringLiteral("Total : ") + QString::number(m_qtyTotal);
}

int ContractView::contractIdAt(int shownIndex) const
{
    // An index outside the shown rows gives -1.
    if (shownIndex < 0 || shownIndex >= shownCount())
        return -1;
    return m_snapshot.row(m_shown[size_t(shownIndex)]).id;
}

int ContractView::shownIndexOf(int contractId) const
{
    // A linear scan of the shown rows; a negative ID is never looked up.
    if (contractId < 0)
        return -1;
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (m_snapshot.row(m_shown[i]).id == contractId)
            return int(i);
    }
    return -1;
}

// ---- Sorting

void ContractView::sortBy(MainColumn column, Qt::SortOrder order, const QCollator &collator)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // The collator is kept for later rebuilds and for sortsBefore.
    m_collator = collator;
    sortOrder();
    filterRows();
}

void ContractView::rebuild()
{
    // Used after the snapshot changes: the stored column, direction and collator are applied
    // again.
    sortOrder();
    filterRows();
}

void ContractView::clearRows()
{
    // Filters, search text and sort settings are kept; only the row vectors and the total are
    // emptied.
    m_order.clear();
    m_filtered.clear();
    m_shown.clear();
    m_qtyTotal = 0;
}

void ContractView::sortOrder()
{
    const ContractSnapshot &s = m_snapshot;
    const int n = s.rowCount();
    m_order.resize(static_cast<size_t>(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    // With no sort column, or no rows, the order stays by row index.
    if (!m_sortColumn || n == 0)
        return;

    // Texts sort by their rank in collation order, the others by a whole
    // number key per row; Null before everything else.
    std::vector<qint64> key(size_t(n), 0);
    bool ranked = false;
    // Each row's `owner` is the index of its text in `texts`, or below 0 for Null. Null rows take
    // rank -1 and the rest take their text's collation rank. orderByRanks then writes `m_order`
    // directly.
    auto rankTexts = [&](const std::vector<const QString *> &texts, const std::vector<int> &owner) {
        const std::vector<int> textRanks = collationRanks(texts, m_collator);
        std::vector<int> ranks(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            ranks[size_t(i)] = owner[size_t(i)] < 0 ? -1 : textRanks[size_t(owner[size_t(i)])];
        orderByRanks(ranks);
        ranked = true;
    };
    // Each row owns its own text, so `owner` is the identity.
    auto perRowTexts = [&](auto textOf) {
        std::vector<const QString *> texts(static_cast<size_t>(n));
        std::vector<int> owner(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            texts[size_t(i)] = &textOf(s.row(i));
            owner[size_t(i)] = i;
        }
        rankTexts(texts, owner);
    };
    // The texts are the joined administrators' table, ranked once each. Rows share the rank of the
    // administrator they point to, and a row with none gets -1.
    auto adminTexts = [&](QString AdministratorRecord::*member) {
        std::vector<const QString *> texts;
        for (const AdministratorRecord &a : s.joinedAdministrators())
            texts.push_back(&(a.*member));
        std::vector<int> owner(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = s.row(i).administrator;
        rankTexts(texts, owner);
    };
    auto numbers = [&](ListField field, auto valueOf) {
        for (int i = 0; i < n; ++i) {
            const ContractRow &r = s.row(i);
            // Null becomes LLONG_MIN: first when ascending, last when descending.
            key[size_t(i)] = r.isNull(field) ? LLONG_MIN : qint64(valueOf(r));
        }
    };

    switch (*m_sortColumn) {
    case MainColumn::ContractName:
        perRowTexts([](const ContractRow &r) -> const QString & { return r.name; });
        break;
    case MainColumn::Serial:
        perRowTexts([](const ContractRow &r) -> const QString & { return r.serial; });
        break;
    case MainColumn::Status:
        // Status has no Null case; its enum value is the key.
        for (int i = 0; i < n; ++i)
            key[size_t(i)] = int(s.row(i).status);
        break;
    case MainColumn::CommencementDate:
        numbers(ListField::CommencementDate, [](const ContractRow &r) { return r.commencement; });
        break;
    case MainColumn::TerminationDate:
        numbers(ListField::TerminationDate, [](const ContractRow &r) { return r.termination; });
        break;
    case MainColumn::AdministratorName:
        adminTexts(&AdministratorRecord::name);
        break;
    case MainColumn::ID:
        numbers(ListField::ContractID, [](const ContractRow &r) { return r.id; });
        break;
    case MainColumn::QTY:
        numbers(ListField::QTY, [](const ContractRow &r) { return r.qty; });
        break;
    case MainColumn::Category: {
        // Ranks the shared category table; a row with no category (-1) takes rank -1.
        std::vector<const QString *> texts;
        for (const QString &c : s.categoryTexts())
            texts.push_back(&c);
        std::vector<int> owner(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = s.row(i).category;
        rankTexts(texts, owner);
        break;
    }
    case MainColumn::ReminderEnabled:
        numbers(ListField::ReviewReminder, [](const ContractRow &r) { return r.reviewReminder ? 1 : 0; });
        break;
    case MainColumn::ReminderDays:
        numbers(ListField::ReminderDaysBefore, [](const ContractRow &r) { return r.reminderDays; });
        break;
    case MainColumn::AdminPhone:
        adminTexts(&AdministratorRecord::phone);
        break;
    case MainColumn::AdminEmail:
        adminTexts(&AdministratorRecord::email);
        break;
    }
    // A text column has already written `m_order` through the counting sort.
    if (ranked)
        return;
    // Descending swaps the comparator's arguments instead of reversing the result, so rows with
    // equal keys stay in row-index order either way.
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
    else
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(b)] < key[size_t(a)]; });
}

void ContractView::orderByRanks(const std::vector<int> &ranks)
{
    // Ranks run from -1 (Null) to below the row count: a counting sort, stable
    // in both directions.
    const int n = m_snapshot.rowCount();
    // Slots run 0 to n, and each is counted at slot + 1, so n + 2 counters are needed.
    std::vector<int> counts(size_t(n) + 2, 0);
    auto slot = [&](int row) {
        const int r = ranks[size_t(row)] + 1;
        // Ascending, rank r lands in slot r + 1; descending, it lands in slot n - (r + 1), which
        // puts Null last. Example: n = 3, ranks {1, -1, 0} give slots {2, 0, 1} and order [1, 2,
        // 0]; descending gives slots {1, 3, 2} and order [0, 2, 1].
        return size_t(m_sortOrder == Qt::AscendingOrder ? r : n - r);
    };
    for (int i = 0; i < n; ++i)
        ++counts[slot(i) + 1];
    // After the prefix sum, `counts[s]` is the first position for slot s.
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    // Rows are placed in index order, so ties keep row order in both directions.
    for (int i = 0; i < n; ++i)
        m_order[size_t(counts[slot(i)]++)] = i;
}

// ---- One row changed

bool ContractView::sortsBefore(const ContractRow &a, int ia, const ContractRow &b, int ib) const
{
    // The order sortOrder gives: the column's key (Null lowest), reversed
    // when descending, then the row index.
    int c = 0;
    auto numbers = [&](ListField field, auto valueOf) {
        const qint64 x = a.isNull(field) ? LLONG_MIN : qint64(valueOf(a));
        const qint64 y = b.isNull(field) ? LLONG_MIN : qint64(valueOf(b));
        return x < y ? -1 : x > y ? 1 : 0;
    };
    // A text owned through a table: -1 (Null) before any text.
    auto owned = [&](int x, int y, auto textOf) {
        // Null (-1) sorts before any text, and two Nulls are equal.
        if (x < 0 || y < 0)
            return x < 0 && y < 0 ? 0 : x < 0 ? -1 : 1;
        return collationCompare(textOf(x), textOf(y), m_collator);
    };
    const std::vector<AdministratorRecord> &joined = m_snapshot.joinedAdministrators();
    auto admin = [&](QString AdministratorRecord::*member) {
        return owned(a.administrator, b.administrator,
                     [&](int i) -> const QString & { return joined[size_t(i)].*member; });
    };
    if (m_sortColumn) {
        switch (*m_sortColumn) {
        case MainColumn::ContractName:
            c = collationCompare(a.name, b.name, m_collator);
            break;
        case MainColumn::Serial:
            c = collationCompare(a.serial, b.serial, m_collator);
            break;
        case MainColumn::Status:
            c = int(a.status) - int(b.status);
            break;
        case MainColumn::CommencementDate:
            c = numbers(ListField::CommencementDate, [](const ContractRow &r) { return r.commencement; });
            break;
        case MainColumn::TerminationDate:
            c = numbers(ListField::TerminationDate, [](const ContractRow &r) { return r.termination; });
            break;
        case MainColumn::AdministratorName:
            c = admin(&AdministratorRecord::name);
            break;
        case MainColumn::ID:
            c = numbers(ListField::ContractID, [](const ContractRow &r) { return r.id; });
            break;
        case MainColumn::QTY:
            c = numbers(ListField::QTY, [](const ContractRow &r) { return r.qty; });
            break;
        case MainColumn::Category:
            c = owned(a.category, b.category,
                      [&](int i) -> const QString & { return m_snapshot.categoryTexts()[i]; });
            break;
        case MainColumn::ReminderEnabled:
            c = numbers(ListField::ReviewReminder,
                        [](const ContractRow &r) { return r.reviewReminder ? 1 : 0; });
            break;
        case MainColumn::ReminderDays:
            c = numbers(ListField::ReminderDaysBefore, [](const ContractRow &r) { return r.reminderDays; });
            break;
        case MainColumn::AdminPhone:
            c = admin(&AdministratorRecord::phone);
            break;
        case MainColumn::AdminEmail:
            c = admin(&AdministratorRecord::email);
            break;
        }
        // Negating flips only the key comparison; the tie by row index below stays ascending, as
        // in the stable sorts.
        if (m_sortOrder == Qt::DescendingOrder)
            c = -c;
    }
    return c != 0 ? c < 0 : ia < ib;
}

int ContractView::insertionPoint(const std::vector<int> &rows, const ContractRow &row, int index) const
{
    // partition_point needs `rows` already ordered by sortsBefore, which holds for all three
    // vectors. The result is the number of rows that sort before `row`.
    const auto it = std::partition_point(rows.begin(), rows.end(), [&](int other) {
        return sortsBefore(m_snapshot.row(other), other, row, index);
    });
    return int(it - rows.begin());
}

ContractView::Move ContractView::previewReplace(int row, const ContractRow *next) const
{
    Move m;
    // `before` stays -1 when the row is not shown now; `after` stays -1 when it will not be shown.
    const auto it = std::find(m_shown.begin(), m_shown.end(), row);
    if (it != m_shown.end())
        m.before = int(it - m_shown.begin());
    // No `next` means the row is being removed.
    if (!next || !passesConditions(*next) || (!m_searchText.isEmpty() && !matchesSearch(*next, nullptr)))
        return m;
    // The row's present place is still in the order: the rows before the new
    // place, without it.
    const int point = insertionPoint(m_shown, *next, row);
    // Example: shown [4, 7, 9], row 4 at 0, new values sorting after 9: `point` is 3 and counts
    // the old entry, so `after` is 2.
    m.after = m.before >= 0 && m.before < point ? point - 1 : point;
    return m;
}

void ContractView::rowReplaced(int row, bool removed)
{
    // Called after the snapshot row was replaced or erased. The old index is taken out of all
    // three vectors. On erase, higher indexes drop by one to match the shifted snapshot rows.
    for (std::vector<int> *v : {&m_order, &m_filtered, &m_shown}) {
        removeValue(*v, row);
        if (removed) {
            for (int &i : *v) {
                if (i > row)
                    --i;
            }
        }
    }
    // An appended row is not in the vectors yet, so only this insertion adds it. Each vector gets
    // its own insertion point.
    if (!removed) {
        const ContractRow &r = m_snapshot.row(row);
        m_order.insert(m_order.begin() + insertionPoint(m_order, r, row), row);
        if (passesConditions(r)) {
            m_filtered.insert(m_filtered.begin() + insertionPoint(m_filtered, r, row), row);
            if (m_searchText.isEmpty() || matchesSearch(r, nullptr))
                m_shown.insert(m_shown.begin() + insertionPoint(m_shown, r, row), row);
        }
    }
    // The total is recomputed, since the row may have joined, left or changed its qty.
    m_qtyTotal = 0;
    for (const int i : m_shown)
        m_qtyTotal += m_snapshot.row(i).qty;
}
