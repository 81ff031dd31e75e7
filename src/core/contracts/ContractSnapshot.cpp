/*
 * Loads the contract list into memory: the rows of the contracts-and-administrators join, each
 * with its computed status, plus the shared category and joined-administrator tables, and on
 * request the parties, links and administrators the detail cards use. `read` fills a `Reading`
 * without touching the snapshot, and `take` moves it in, so a read that raises leaves the current
 * contents shown; `load` does both in turn. Cells are then read by row index and `ListField`.
 * Fields from `AdministratorTableID` on are taken from the joined administrator the row points to.
 * `readContract` and `replaceRow` let a subclass refresh one row in place.
 */
#include "core/contracts/ContractSnapshot.h"

#include "core/contracts/ListReader.h"
#include "core/dates/DayNumber.h"
#include "core/db/Query.h"
#include "core/platform/Clock.h"

#include <algorithm>

namespace {

// A row with a Null termination always reads as None, without asking the list rule; the other
// fields are only consulted when a termination is known.
void computeStatus(ContractRow &row, const Clock &clock)
{
    if (row.isNull(ListField::TerminationDate)) {
        row.status = ContractStatus::None;
        return;
    }
    // Read afresh per row, as the rule wants the present of each evaluation.
    row.status = ContractSnapshot::listStatus(row, DayNumber::msecsFromDateTime(clock.now()));
}

// Counts the heap block behind a string, not the QString itself. Example: a non-null text with
// capacity 10 counts sizeof(QArrayData) + 11 * 2 bytes. A null string shares no block and counts
// 0.
size_t textBytes(const QString &text)
{
    // Qt's shared text: a header, the characters and their end.
    return text.isNull() ? 0 : sizeof(QArrayData) + size_t(text.capacity() + 1) * sizeof(char16_t);
}

} // namespace

void ContractSnapshot::load(Connection &connection, const Clock &clock, Load what, ListFields fields)
{
    take(read(connection, clock, what, fields));
}

ContractSnapshot::Reading ContractSnapshot::read(Connection &connection, const Clock &clock, Load what,
                                                 ListFields fields)
{
    // Requested fields are limited to the known ones. If any bit at or above
    // `AdministratorTableID`'s bit is set, that key field is added too. Example: Name plus
    // AdministratorEmail becomes Name, AdministratorEmail and AdministratorTableID.
    fields &= allListFields;
    if (fields & ~(listFieldBit(ListField::AdministratorTableID) - 1))
        fields |= listFieldBit(ListField::AdministratorTableID);
    Reading r;
    r.fields = fields;
    Query query(connection);
    QueryCloser closer{query};
    ListReader::readContracts(query, fields, r.rows, r.categories, r.joined);
    // Statuses are computed only after every row is in, one clock reading per row.
    for (size_t i = 0; i < r.rows.size(); ++i)
        computeStatus(r.rows[i], clock);
    // The detail queries reuse the list's query object and run after the list, in the order
    // readDetails gives.
    if (what == Load::WithDetails) {
        readDetails(query, r.details);
        r.hasDetails = true;
    }
    return r;
}

// Everything is moved out of `reading`, which is left emptied. `m_fields` is replaced as well, so
// a later `readContract` fetches the same column set this list was read with.
void ContractSnapshot::take(Reading &&reading)
{
    m_rows = std::move(reading.rows);
    m_categories = std::move(reading.categories);
    m_joined = std::move(reading.joined);
    m_fields = reading.fields;
    takeDetails(std::move(reading.details));
    m_hasDetails = reading.hasDetails;
}

void ContractSnapshot::readDetails(Query &query, Details &d)
{
    // One index is shared by both link reads, so local and other links both point into the single
    // `d.parties` table; other parties are read first.
    QHash<qint32, int> partyIndex;
    ListReader::readPartyLinks(query, ContractListSql::otherParties(), d.otherLinks, d.parties, partyIndex);
    ListReader::readPartyLinks(query, ContractListSql::localParties(), d.localLinks, d.parties, partyIndex);
    ListReader::readAdministrators(query, d.administrators, d.administratorIndex);
}

// Replaces the detail tables only; `m_hasDetails` is left to the caller, which sets it after this
// call.
void ContractSnapshot::takeDetails(Details &&d)
{
    m_administrators = std::move(d.administrators);
    m_administratorIndex = std::move(d.administratorIndex);
    m_parties = std::move(d.parties);
    m_localLinks = std::move(d.localLinks);
    m_otherLinks = std::move(d.otherLinks);
}

void ContractSnapshot::loadDetails(Connection &connection)
{
    // The queries fill a local `Details` first, so if they raise, the details already held stay
    // untouched.
    Details details;
    Query query(connection);
    QueryCloser closer{query};
    readDetails(query, details);
    takeDetails(std::move(details));
    m_hasDetails = true;
}

void ContractSnapshot::clear()
{
    m_rows.clear();
    m_categories.clear();
    m_joined.clear();
    // Moving in an empty `Details` empties every detail table. `m_fields` is kept for the next
    // `readContract`.
    takeDetails(Details());
    m_hasDetails = false;
}

void ContractSnapshot::ComputeStatuses(const Clock &clock)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        computeStatus(m_rows[i], clock);
}

ContractStatus ContractSnapshot::listStatus(const ContractRow &row, qint64 nowMsecs)
{
    // Wraps each value as an optional that is empty when the row's field is Null, so the rule can
    // tell an unknown value from a zero or false one.
    auto known = [&](ListField f, auto value) {
        return row.isNull(f) ? std::nullopt : std::optional<decltype(value)>(value);
    };
    return listContractStatus(known(ListField::TerminationDate, row.termination),
                              known(ListField::ReviewReminder, row.reviewReminder),
                              known(ListField::ReminderDaysBefore, row.reminderDays), nowMsecs);
}

int ContractSnapshot::rowOf(int contractId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // A row whose ContractID is Null is skipped even when its `id` member equals the one
        // sought.
        if (m_rows[i].id == contractId && !m_rows[i].isNull(ListField::ContractID))
            return int(i);
    }
    return -1;
}

std::optional<ContractRow> ContractSnapshot::readContract(Connection &connection, const Clock &clock,
                                                          int contractId)
{
    ContractRows rows;
    Query query(connection);
    QueryCloser closer{query};
    // Uses the column set of the last load. The snapshot's own category and administrator tables
    // are passed in, so any new texts are entered there and the row's indexes stay valid. Only the
    // first row read is kept.
    ListReader::readContracts(query, m_fields, rows, m_categories, m_joined, contractId);
    if (rows.empty())
        return std::nullopt;
    ContractRow row = std::move(rows[0]);
    computeStatus(row, clock);
    return row;
}

void ContractSnapshot::replaceRow(int index, std::optional<ContractRow> row)
{
    // Cases: no row with index -1 does nothing; no row with an index erases it; a row with -1 is
    // appended; a row with an index overwrites in place.
    if (!row) {
        if (index >= 0)
            m_rows.erase(size_t(index));
    } else if (index < 0) {
        m_rows.push_back(std::move(*row));
    } else {
        m_rows[size_t(index)] = std::move(*row);
    }
}

size_t ContractSnapshot::rowBytes() const
{
    // For rows, only name, serial and notes texts are added to the block size. Each category adds
    // its QString plus its text, and each joined administrator adds its record plus seven texts.
    size_t bytes = m_rows.blockBytes();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const ContractRow &r = m_rows[i];
        bytes += textBytes(r.name) + textBytes(r.serial) + textBytes(r.notes);
    }
    for (const QString &c : m_categories)
        bytes += sizeof(QString) + textBytes(c);
    for (const AdministratorRecord &a : m_joined) {
        bytes += sizeof(AdministratorRecord);
        for (const QString *t : {&a.name, &a.address, &a.phone, &a.mobilePhone, &a.fax, &a.email, &a.notes})
            bytes += textBytes(*t);
    }
    return bytes;
}

// ---- Reading cells

const QString &ContractSnapshot::category(int row) const
{
    // The empty static gives a row with no category (index below 0) a reference that outlives the
    // call.
    static const QString none;
    const int c = m_rows[size_t(row)].category;
    return c < 0 ? none : m_categories.at(c);
}

bool ContractSnapshot::isNull(int row, ListField field) const
{
    const ContractRow &r = m_rows[size_t(row)];
    // Fields before `AdministratorTableID` belong to the row itself. Later fields map by offset
    // onto `AdministratorRecord::Field`: `AdministratorTableID` is field 0, the next is 1, and so
    // on. Without a joined administrator, all of them read as Null.
    if (int(field) < int(ListField::AdministratorTableID))
        return r.isNull(field);
    const AdministratorRecord *a = joinedAdministrator(row);
    return !a || a->isNull(AdministratorRecord::Field(int(field) - int(ListField::AdministratorTableID)));
}

QVariant ContractSnapshot::value(int row, ListField field) const
{
    // The Null test comes first, so `a` is non-null whenever an administrator case below is
    // reached.
    if (isNull(row, field))
        return {};
    const ContractRow &r = m_rows[size_t(row)];
    const AdministratorRecord *a = joinedAdministrator(row);
    switch (field) {
    case ListField::ContractID:
        return r.id;
    case ListField::Name:
        return r.name;
    case ListField::Active:
        return r.active;
    case ListField::Serial:
        return r.serial;
    case ListField::QTY:
        return r.qty;
    case ListField::Notes:
        return r.notes;
    case ListField::CommencementDate:
        // Dates are held as milliseconds and turned back into a date-time for display.
        return DayNumber::dateTimeFromMsecs(r.commencement);
    case ListField::TerminationDate:
        return DayNumber::dateTimeFromMsecs(r.termination);
    case ListField::ReviewReminder:
        return r.reviewReminder;
    case ListField::ReminderDaysBefore:
        return r.reminderDays;
    case ListField::Category:
        return category(row);
    case ListField::AdministratorID:
        return r.administratorId;
    case ListField::AdministratorTableID:
        return a->id;
    case ListField::AdministratorName:
        return a->name;
    case ListField::AdministratorAddress:
        return a->address;
    case ListField::AdministratorPhone:
        return a->phone;
    case ListField::AdministratorMobilePhone:
        return a->mobilePhone;
    case ListField::AdministratorFAX:
        return a->fax;
    case ListField::AdministratorEmail:
        return a->email;
    case ListField::AdministratorNotes:
        return a->notes;
    }
    // Reached only for a value outside the enumerators handled above.
    return {};
}

// ---- Details

const AdministratorRecord *ContractSnapshot::administrator(int row) const
{
    const ContractRow &r = m_rows[size_t(row)];
    // The detail table is searched by the row's AdministratorID. The result is nullptr when that
    // field is Null or when the ID is not in the table, for example before any details were
    // loaded.
    if (r.isNull(ListField::AdministratorID))
        return nullptr;
    const auto it = m_administratorIndex.constFind(r.administratorId);
    return it == m_administratorIndex.constEnd() ? nullptr : &m_administrators[size_t(it.value())];
}

std::vector<const PartyRecord *> ContractSnapshot::partiesOf(const std::vector<PartyLinkRecord> &links,
                                                             int contractId) const
{
    std::vector<const PartyRecord *> out;
    // equal_range needs `links` ordered by contract ID. The comparator looks only at `contractId`,
    // so the probe's other members play no part. Links whose party index is below 0 are dropped.
    const auto range = std::equal_range(
        links.begin(), links.end(), PartyLinkRecord{contractId, 0, 0, -1},
        [](const PartyLinkRecord &a, const PartyLinkRecord &b) { return a.contractId < b.contractId; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->party >= 0)
            out.push_back(&m_parties[size_t(it->party)]);
    }
    return out;
}

std::vector<const PartyRecord *> ContractSnapshot::localParties(int contractId) const
{
    return partiesOf(m_localLinks, contractId);
}

std::vector<const PartyRecord *> ContractSnapshot::otherParties(int contractId) const
{
    return partiesOf(m_otherLinks, contractId);
}
