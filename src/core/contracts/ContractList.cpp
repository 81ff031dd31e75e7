#include "core/contracts/ContractList.h"

#include "core/access/Rights.h"
#include "core/db/Transaction.h"

#include "core/Error.h"
#include "core/contracts/Collation.h"
#include "core/contracts/ListReader.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/platform/Clock.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <numeric>

ListFields listFieldsForColumns(const MainColumnFlags &columns)
{
    ListFields fields = listFieldBit(ListField::ContractID) | listFieldBit(ListField::Name) |
                        listFieldBit(ListField::TerminationDate) | listFieldBit(ListField::ReviewReminder) |
                        listFieldBit(ListField::ReminderDaysBefore) | listFieldBit(ListField::Category);
    for (int i = 0; i < mainColumnCount; ++i) {
        if (!columns.isVisible(MainColumn(i)))
            continue;
        if (const std::optional<ListField> field = listFieldForColumn(MainColumn(i)))
            fields |= listFieldBit(*field);
    }
    return fields;
}

std::optional<ListField> listFieldForColumn(MainColumn column)
{
    switch (column) {
    case MainColumn::ContractName:
        return ListField::Name;
    case MainColumn::Status:
        return std::nullopt;
    case MainColumn::CommencementDate:
        return ListField::CommencementDate;
    case MainColumn::TerminationDate:
        return ListField::TerminationDate;
    case MainColumn::AdministratorName:
        return ListField::AdministratorName;
    case MainColumn::Serial:
        return ListField::Serial;
    case MainColumn::ID:
        return ListField::ContractID;
    case MainColumn::QTY:
        return ListField::QTY;
    case MainColumn::Category:
        return ListField::Category;
    case MainColumn::ReminderEnabled:
        return ListField::ReviewReminder;
    case MainColumn::ReminderDays:
        return ListField::ReminderDaysBefore;
    case MainColumn::AdminPhone:
        return ListField::AdministratorPhone;
    case MainColumn::AdminEmail:
        return ListField::AdministratorEmail;
    }
    return std::nullopt;
}

void DeleteContractRows(Connection &connection, int contractId)
{
    RequireChangeRights(connection);
    const QString id = QString::number(contractId);
    static const char *const statements[] = {
        "DELETE FROM tblLinkedFiles WHERE ContractID = ",
        "DELETE FROM tblPartyLinks WHERE ContractID = ",
        "DELETE FROM tblContracts WHERE ID = ",
    };
    Query query(connection);
    Transaction transaction(connection);
    for (const char *statement : statements) {
        query.setSql(QLatin1String(statement) + id);
        query.execSql();
    }
    transaction.commit();
}

QString deleteContractTitle()
{
    return QStringLiteral("Delete Contract?");
}

QString deleteContractQuestion(const QString &contractName)
{
    return QStringLiteral("Delete \"") + contractName + QLatin1Char('"');
}

// ---- The list

struct ContractList::Snapshot
{
    ContractRows rows;
    QVector<QString> categories;
    std::vector<AdministratorRecord> joined;
    std::vector<AdministratorRecord> administrators;
    QHash<qint32, int> administratorIndex;
    std::vector<PartyRecord> parties;
    std::vector<PartyLinkRecord> localLinks;
    std::vector<PartyLinkRecord> otherLinks;
};

namespace {

void computeStatuses(ContractRows &rows, const Clock &clock)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        ContractRow &row = rows[i];
        if (row.isNull(ListField::TerminationDate)) {
            row.status = ContractStatus::None;
            continue;
        }
        // Read afresh per row, as the rule wants the present of each evaluation.
        row.status = ContractList::listStatus(row, DayNumber::msecsFromDateTime(clock.now()));
    }
}

} // namespace

void ContractList::load(Connection &connection, const Clock &clock, Load what, ListFields fields)
{
    fields &= allListFields;
    if (fields & ~(listFieldBit(ListField::AdministratorTableID) - 1))
        fields |= listFieldBit(ListField::AdministratorTableID);
    Snapshot s;
    Query query(connection);
    QueryCloser closer{query};
    ListReader::readContracts(query, fields, s.rows, s.categories, s.joined);
    computeStatuses(s.rows, clock);
    if (what == Load::WithDetails)
        readDetails(query, s);

    m_rows = std::move(s.rows);
    m_categories = std::move(s.categories);
    m_joined = std::move(s.joined);
    m_administrators = std::move(s.administrators);
    m_administratorIndex = std::move(s.administratorIndex);
    m_parties = std::move(s.parties);
    m_localLinks = std::move(s.localLinks);
    m_otherLinks = std::move(s.otherLinks);
    m_hasDetails = what == Load::WithDetails;
    sortOrder();
    filterRows();
}

void ContractList::readDetails(Query &query, Snapshot &s)
{
    QHash<qint32, int> partyIndex;
    ListReader::readPartyLinks(query, ContractListSql::otherParties(), s.otherLinks, s.parties, partyIndex);
    ListReader::readPartyLinks(query, ContractListSql::localParties(), s.localLinks, s.parties, partyIndex);
    ListReader::readAdministrators(query, s.administrators, s.administratorIndex);
}

void ContractList::loadDetails(Connection &connection)
{
    Snapshot s;
    Query query(connection);
    QueryCloser closer{query};
    readDetails(query, s);
    m_administrators = std::move(s.administrators);
    m_administratorIndex = std::move(s.administratorIndex);
    m_parties = std::move(s.parties);
    m_localLinks = std::move(s.localLinks);
    m_otherLinks = std::move(s.otherLinks);
    m_hasDetails = true;
}

void ContractList::clear()
{
    m_rows.clear();
    m_categories.clear();
    m_joined.clear();
    m_administrators.clear();
    m_administratorIndex.clear();
    m_parties.clear();
    m_localLinks.clear();
    m_otherLinks.clear();
    m_hasDetails = false;
    m_order.clear();
    m_filtered.clear();
    m_shown.clear();
    m_qtyTotal = 0;
}

void ContractList::ComputeStatuses(const Clock &clock)
{
    computeStatuses(m_rows, clock);
}

ContractStatus ContractList::listStatus(const ContractRow &row, qint64 nowMsecs)
{
    auto known = [&](ListField f, auto value) {
        return row.isNull(f) ? std::nullopt : std::optional<decltype(value)>(value);
    };
    return listContractStatus(known(ListField::TerminationDate, row.termination),
                              known(ListField::ReviewReminder, row.reviewReminder),
                              known(ListField::ReminderDaysBefore, row.reminderDays), nowMsecs);
}

// ---- Reading cells

const QString &ContractList::category(int row) const
{
    static const QString none;
    const int c = m_rows[size_t(row)].category;
    return c < 0 ? none : m_categories.at(c);
}

bool ContractList::isNull(int row, ListField field) const
{
    const ContractRow &r = m_rows[size_t(row)];
    if (int(field) < int(ListField::AdministratorTableID))
        return r.isNull(field);
    const AdministratorRecord *a = joinedAdministrator(row);
    return !a || a->isNull(AdministratorRecord::Field(int(field) - int(ListField::AdministratorTableID)));
}

QVariant ContractList::value(int row, ListField field) const
{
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
    return {};
}

QString ContractList::text(int row, ListField field) const
{
    const QVariant v = value(row, field);
    if (!v.isValid())
        return {};
    switch (field) {
    case ListField::CommencementDate:
        return DateText::format(m_rows[size_t(row)].commencement);
    case ListField::TerminationDate:
        return DateText::format(m_rows[size_t(row)].termination);
    case ListField::Active:
    case ListField::ReviewReminder:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

QString ContractList::cellText(int row, MainColumn column) const
{
    if (column == MainColumn::Status)
        return contractStatusWord(m_rows[size_t(row)].status);
    const std::optional<ListField> field = listFieldForColumn(column);
    return field ? text(row, *field) : QString();
}

QString ContractList::groupKey(int row, GroupBy by) const
{
    switch (by) {
    case GroupBy::None:
        break;
    case GroupBy::Status:
        return contractStatusWord(m_rows[size_t(row)].status);
    case GroupBy::Administrator: {
        const AdministratorRecord *a = joinedAdministrator(row);
        return a ? a->name : QString();
    }
    case GroupBy::Category:
        return category(row);
    }
    return {};
}

// ---- Sorting and footers

QString ContractList::countFooter() const
{
    return QStringLiteral("Count : ") + QString::number(m_shown.size());
}

QString ContractList::totalFooter() const
{
    return QStringLiteral("Total : ") + QString::number(m_qtyTotal);
}

void ContractList::sortBy(MainColumn column, Qt::SortOrder order, const QCollator &collator)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_collator = collator;
    sortOrder();
    filterRows();
}

void ContractList::sortOrder()
{
    const int n = rowCount();
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    if (!m_sortColumn || n == 0)
        return;

    // Texts sort by their rank in collation order, the others by a whole
    // number key per row; Null before everything else.
    std::vector<qint64> key(size_t(n), 0);
    bool ranked = false;
    auto rankTexts = [&](const std::vector<const QString *> &texts, const std::vector<int> &owner) {
        const std::vector<int> textRanks = collationRanks(texts, m_collator);
        std::vector<int> ranks(m_rows.size());
        for (int i = 0; i < n; ++i)
            ranks[size_t(i)] = owner[size_t(i)] < 0 ? -1 : textRanks[size_t(owner[size_t(i)])];
        orderByRanks(ranks);
        ranked = true;
    };
    auto perRowTexts = [&](auto textOf) {
        std::vector<const QString *> texts(m_rows.size());
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i) {
            texts[size_t(i)] = &textOf(m_rows[size_t(i)]);
            owner[size_t(i)] = i;
        }
        rankTexts(texts, owner);
    };
    auto adminTexts = [&](QString AdministratorRecord::*member) {
        std::vector<const QString *> texts;
        for (const AdministratorRecord &a : m_joined)
            texts.push_back(&(a.*member));
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = m_rows[size_t(i)].administrator;
        rankTexts(texts, owner);
    };
    auto numbers = [&](ListField field, auto valueOf) {
        for (int i = 0; i < n; ++i) {
            const ContractRow &r = m_rows[size_t(i)];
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
        for (int i = 0; i < n; ++i)
            key[size_t(i)] = int(m_rows[size_t(i)].status);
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
        std::vector<const QString *> texts;
        for (const QString &c : m_categories)
            texts.push_back(&c);
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = m_rows[size_t(i)].category;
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
    if (ranked)
        return;
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
    else
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(b)] < key[size_t(a)]; });
}

void ContractList::orderByRanks(const std::vector<int> &ranks)
{
    // Ranks run from -1 (Null) to below the row count: a counting sort, stable
    // in both directions.
    const int n = rowCount();
    std::vector<int> counts(size_t(n) + 2, 0);
    auto slot = [&](int row) {
        const int r = ranks[size_t(row)] + 1;
        return size_t(m_sortOrder == Qt::AscendingOrder ? r : n - r);
    };
    for (int i = 0; i < n; ++i)
        ++counts[slot(i) + 1];
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    for (int i = 0; i < n; ++i)
        m_order[size_t(counts[slot(i)]++)] = i;
}

int ContractList::contractIdAt(int shownIndex) const
{
    if (shownIndex < 0 || shownIndex >= shownCount())
        return -1;
    return m_rows[size_t(m_shown[size_t(shownIndex)])].id;
}

int ContractList::shownIndexOf(int contractId) const
{
    if (contractId < 0)
        return -1;
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (m_rows[size_t(m_shown[i])].id == contractId)
            return int(i);
    }
    return -1;
}

// ---- Details

const AdministratorRecord *ContractList::administrator(int row) const
{
    const ContractRow &r = m_rows[size_t(row)];
    if (r.isNull(ListField::AdministratorID))
        return nullptr;
    const auto it = m_administratorIndex.constFind(r.administratorId);
    return it == m_administratorIndex.constEnd() ? nullptr : &m_administrators[size_t(it.value())];
}

std::vector<const PartyRecord *> ContractList::partiesOf(const std::vector<PartyLinkRecord> &links,
                                                         int contractId) const
{
    std::vector<const PartyRecord *> out;
    const auto range = std::equal_range(
        links.begin(), links.end(), PartyLinkRecord{contractId, 0, 0, -1},
        [](const PartyLinkRecord &a, const PartyLinkRecord &b) { return a.contractId < b.contractId; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->party >= 0)
            out.push_back(&m_parties[size_t(it->party)]);
    }
    return out;
}

std::vector<const PartyRecord *> ContractList::localParties(int contractId) const
{
    return partiesOf(m_localLinks, contractId);
}

std::vector<const PartyRecord *> ContractList::otherParties(int contractId) const
{
    return partiesOf(m_otherLinks, contractId);
}
