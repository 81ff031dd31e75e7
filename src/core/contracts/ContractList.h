#pragma once

#include "core/contracts/Grouping.h"
#include "core/contracts/ListFilter.h"
#include "core/contracts/PctGlobal.h"
#include "core/dates/DatePeriod.h"

#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class Clock;
class Connection;
class Query;

// The SQL texts the contract list issues.
namespace ContractListSql {
QString list();
QString otherParties();
QString localParties();
QString administrators();
QString categories();
} // namespace ContractListSql

// The columns of the list query, in the order "SELECT *" returns them: the
// contract's twelve, then the administrator's eight. Both tables have an ID,
// kept apart as ContractID and AdministratorTableID.
enum class ListField : quint8
{
    ContractID,
    Name,
    Active,
    Serial,
    QTY,
    Notes,
    CommencementDate,
    TerminationDate,
    ReviewReminder,
    ReminderDaysBefore,
    Category,
    AdministratorID,
    AdministratorTableID,
    AdministratorName,
    AdministratorAddress,
    AdministratorPhone,
    AdministratorMobilePhone,
    AdministratorFAX,
    AdministratorEmail,
    AdministratorNotes,
};
constexpr int listFieldCount = 20;

// The name the field is read by ("tblContracts.ID", "Name", "tblAdministrators.ID", ...).
QString listFieldName(ListField field);

// A set of list fields, one bit per field.
using ListFields = quint32;
constexpr ListFields listFieldBit(ListField field)
{
    return ListFields(1) << int(field);
}
constexpr ListFields allListFields = (ListFields(1) << listFieldCount) - 1;
// The fields behind the columns, with those every row needs: the identity,
// the three the status is computed from, and the category the filter compares.
ListFields listFieldsForColumns(const MainColumnFlags &columns);

// One administrator row, as the join or the administrators query gives it.
struct AdministratorRecord
{
    enum Field : quint8
    {
        ID,
        Name,
        Address,
        Phone,
        MobilePhone,
        FAX,
        Email,
        Notes
    };
    qint32 id = 0;
    QString name;
    QString address;
    QString phone;
    QString mobilePhone;
    QString fax;
    QString email;
    QString notes;
    quint8 nulls = 0; // bit (1 << Field) per Null column

    bool isNull(Field field) const { return nulls & (1u << field); }
};

// One party as the party-link queries join it.
struct PartyRecord
{
    enum Field : quint8
    {
        ID,
        Name,
        ContactName,
        Address,
        Phone,
        MobilePhone,
        FAX,
        Email,
        Notes,
        Display
    };
    qint32 id = 0;
    QString name;
    QString contactName;
    QString address;
    QString phone;
    QString mobilePhone;
    QString fax;
    QString email;
    QString notes;
    qint32 display = 0;
    quint16 nulls = 0;

    bool isNull(Field field) const { return nulls & (1u << field); }
};

// One row of tblPartyLinks with the party it points at (-1: the join found none).
struct PartyLinkRecord
{
    qint32 contractId = 0;
    qint32 partyId = 0;
    qint32 linkPartyType = 0;
    qint32 party = -1;
};

// One contract row of the list, typed. Texts that repeat across rows (the
// category, the administrator's columns) live once in the list's tables and
// rows point at them.
struct ContractRow
{
    QString name;
    QString serial;
    QString notes;
    qint64 commencement = 0; // milliseconds, see DayNumber.h
    qint64 termination = 0;
    qint32 id = 0;
    qint32 qty = 0;
    qint32 reminderDays = 0;
    qint32 administratorId = 0;
    qint32 category = -1;      // index into categoryTexts()
    qint32 administrator = -1; // index into joinedAdministrators(); -1: the join found none
    quint16 nulls = 0;         // bit per ListField of the contract's own columns
    bool active = false;
    bool reviewReminder = false;
    ContractStatus status = ContractStatus::None;

    bool isNull(ListField field) const { return nulls & (1u << int(field)); }
};

// The rows of a list in fixed blocks: a large list grows without moving the
// rows it already holds (and without touching fresh memory twice).
class ContractRows
{
public:
    static constexpr int BlockBits = 12;
    static constexpr size_t BlockSize = size_t(1) << BlockBits;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ContractRow &operator[](size_t i) { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    const ContractRow &operator[](size_t i) const { return m_blocks[i >> BlockBits][i & (BlockSize - 1)]; }
    void push_back(ContractRow &&row)
    {
        if ((m_size & (BlockSize - 1)) == 0 && (m_size >> BlockBits) == m_blocks.size())
            m_blocks.push_back(std::make_unique<ContractRow[]>(BlockSize));
        (*this)[m_size++] = std::move(row);
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }

private:
    std::vector<std::unique_ptr<ContractRow[]>> m_blocks;
    size_t m_size = 0;
};

// Deletes the contract's linked files, party links and row, in one
// transaction; on failure rolls back and raises the engine's error.
void DeleteContractRows(Connection &connection, int contractId);
QString deleteContractTitle();
QString deleteContractQuestion(const QString &contractName);

// The contract list: an in-memory snapshot of the four list queries with the
// computed statuses, filtered, searched and sorted in memory. The rows shown
// are kept as a vector of row indexes in display order, so a view only ever
// touches the rows it paints.
class ContractList
{
public:
    enum class Load
    {
        ListOnly,
        WithDetails
    };

    // Runs the list query (then, WithDetails, the other-parties, local-parties
    // and administrators queries), computes the statuses and re-derives the
    // rows shown under the current filter, search and sort. On failure the
    // previous snapshot stays and the engine's error is raised.
    // A reader that needs only some columns (the command line) names them:
    // the same join then fetches only those, and the others read as Null.
    void load(Connection &connection, const Clock &clock, Load what = Load::WithDetails,
              ListFields fields = allListFields);
    // The detail queries alone (other parties, local parties, administrators),
    // for a list loaded without them whose detail cards are now wanted.
    void loadDetails(Connection &connection);
    bool hasDetails() const { return m_hasDetails; }
    // The list query for a set of fields: the window's "SELECT *" for all.
    static QString listSql(ListFields fields);
    void clear();

    // The list's status rule (listContractStatus) on every row; the present
    // instant is read from the clock afresh for each row.
    void ComputeStatuses(const Clock &clock);
    static ContractStatus listStatus(const ContractRow &row, qint64 nowMsecs);

    int rowCount() const { return int(m_rows.size()); }
    const ContractRow &row(int index) const { return m_rows[size_t(index)]; }
    const QVector<QString> &categoryTexts() const { return m_categories; }
    const std::vector<AdministratorRecord> &joinedAdministrators() const { return m_joined; }

    // Any column of the join; Null gives an invalid QVariant (text: empty).
    QVariant value(int row, ListField field) const;
    bool isNull(int row, ListField field) const;
    QString text(int row, ListField field) const;
    const QString &category(int row) const;
    // The joined administrator's columns, or nullptr when the contract has none.
    const AdministratorRecord *joinedAdministrator(int row) const
    {
        const int a = m_rows[size_t(row)].administrator;
        return a < 0 ? nullptr : &m_joined[size_t(a)];
    }
    // The text a list column shows for the row: see contractCell and cellText.
    QString cellText(int row, MainColumn column) const;

    // Filter state of the window.
    void setStatusChoice(int choice) { m_statusChoice = choice; }
    int statusChoice() const { return m_statusChoice; }
    void setCategoryFilter(const QString &category) { m_categoryFilter = category; }
    const QString &categoryFilter() const { return m_categoryFilter; }
    // The columns shown decide which ones the search looks at; changing a
    // searched one while a search is active filters again.
    void setColumns(const MainColumnFlags &columns);
    const MainColumnFlags &columns() const { return m_columns; }

    // Clears the date columns' header filters, then applies the status and
    // category conditions and the search over every row.
    void ApplyListFilter();
    // A date column's header filter (Commencement or Termination Date): only
    // rows whose date lies in the range stay; a Null date never does. No
    // range removes the column's filter. Loading and sorting keep them.
    void setDateFilter(MainColumn column, std::optional<DateRange> range);
    std::optional<DateRange> dateFilter(MainColumn column) const;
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

    // The group a row falls in: status word, administrator name or category.
    QString groupKey(int row, GroupBy by) const;

    // Detail cards: the administrator (AdministratorID = ID) and the parties
    // linked to the contract (tblContracts.ID = ContractID), in query order.
    const AdministratorRecord *administrator(int row) const;
    std::vector<const PartyRecord *> localParties(int contractId) const;
    std::vector<const PartyRecord *> otherParties(int contractId) const;
    const std::vector<AdministratorRecord> &administrators() const { return m_administrators; }
    const std::vector<PartyLinkRecord> &localPartyLinks() const { return m_localLinks; }
    const std::vector<PartyLinkRecord> &otherPartyLinks() const { return m_otherLinks; }
    const std::vector<PartyRecord> &parties() const { return m_parties; }

private:
    struct Snapshot;
    static void readDetails(Query &query, Snapshot &s);
    void filterRows();
    void search();
    void sortOrder();
    void orderByRanks(const std::vector<int> &ranks);
    bool matchesSearch(const ContractRow &row, const std::vector<quint8> *adminMatches) const;
    std::vector<const PartyRecord *> partiesOf(const std::vector<PartyLinkRecord> &links,
                                               int contractId) const;

    ContractRows m_rows;
    QVector<QString> m_categories;
    std::vector<AdministratorRecord> m_joined;
    std::vector<AdministratorRecord> m_administrators;
    QHash<qint32, int> m_administratorIndex;
    std::vector<PartyRecord> m_parties;
    std::vector<PartyLinkRecord> m_localLinks; // sorted by contract, query order kept
    std::vector<PartyLinkRecord> m_otherLinks;
    bool m_hasDetails = false;

    int m_statusChoice = StatusChoice::NoChoice;
    QString m_categoryFilter;
    std::optional<DateRange> m_commencementFilter;
    std::optional<DateRange> m_terminationFilter;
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
