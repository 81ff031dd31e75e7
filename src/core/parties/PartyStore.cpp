/*
 * Reads, validates, saves and deletes party and administrator records, and writes history rows for
 * each change. PartySql builds the SQL, and Columns maps each RecordKind to its column names.
 * Lists are read in SQL order and then re-sorted by a collator. Each change first requires change
 * rights, then runs inside a Transaction that also holds its history rows. SavePartyRecordChecked
 * and DeletePartyRows lock the row before they read it, so what they compare or count stays the
 * same until the write.
 */
#include "core/parties/PartyStore.h"

#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/contracts/Collation.h"
#include "core/contracts/ContractList.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"
#include "core/parties/Messages.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace PartySql {

// Local and Other lists show parties whose PartyDisplay equals the mode or the All value. Any
// other mode shows every party whose PartyDisplay is above -1.
QString list(int listMode, bool withTerm)
{
    const QString filter =
        listMode == PartyListMode::Local || listMode == PartyListMode::Other
            ? QStringLiteral("WHERE (PartyDisplay = :PartyVal OR PartyDisplay = :PartyAllVal)")
            : QStringLiteral("WHERE PartyDisplay > -1");
    const QString head = QStringLiteral("SELECT") +
                         QStringLiteral(" ID, PartyName, PartyContactName, PartyEmail ") +
                         QStringLiteral("FROM tblPartys ") + filter;
    if (!withTerm)
        return head + QStringLiteral(" ORDER BY PartyName ASC");
    // The term is compared in upper case on both sides, so the LIKE match ignores letter case. The
    // ORDER BY here is later replaced by the collator order.
    return head + QStringLiteral(" AND ") + QStringLiteral("UCASE") + QStringLiteral("(PartyName) LIKE ") +
           QStringLiteral("UCASE") + QStringLiteral("(:SearchTerm) ORDER BY PartyName ASC");
}

QString select(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral("SELECT * FROM tblAdministrators WHERE ID = :ID")
               : QStringLiteral("SELECT * FROM tblPartys WHERE ID = :ID");
}

QString update(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral(
                     "UPDATE tblAdministrators SET AdministratorName = :Name,AdministratorEmail = "
                     ":Email,AdministratorAddress = :Address,AdministratorPhone = "
                     ":Phone,AdministratorMobilePhone = :Mob,AdministratorFAX = :FAX,AdministratorNotes "
                     "= :Notes WHERE ID = :ID")
               : QStringLiteral(
                     "UPDATE tblPartys SET PartyName = :Name,PartyContactName = :Contact,PartyEmail = "
                     ":Email,PartyAddress = :Address,PartyPhone = :Phone,PartyMobilePhone = "
                     ":Mob,PartyFAX = :FAX,PartyNotes = :Notes,PartyDisplay = :PartyDisplay WHERE ID = "
                     ":ID");
}

QString insert(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral(
                     "INSERT INTO tblAdministrators (AdministratorName,AdministratorEmail,"
                     "AdministratorAddress,AdministratorPhone,AdministratorMobilePhone,AdministratorFAX,"
                     "AdministratorNotes) VALUES(:Name,:Email,:Address,:Phone,:Mob,:FAX,:Notes);")
               : QStringLiteral(
                     "INSERT INTO tblPartys (PartyName,PartyContactName,PartyEmail,PartyAddress,"
                     "PartyPhone,PartyMobilePhone,PartyFAX,PartyNotes,PartyDisplay) "
                     "VALUES(:Name,:Contact,:Email,:Address,:Phone,:Mob,:FAX,:Notes,:PartyDisplay);");
}

// The name is compared in upper case, so "Acme" matches an existing "ACME".
QString duplicateCheck(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral(
                     "SELECT * FROM tblAdministrators WHERE UCASE(AdministratorName) = UCASE(:Name);")
               : QStringLiteral("SELECT * FROM tblPartys WHERE UCASE(PartyName) = UCASE(:Name);");
}

// Gives the identity generated by the last INSERT on this connection, which SavePartyRecord reads
// inside its transaction.
QString identity()
{
    return QStringLiteral("SELECT @@IDENTITY AS ID;");
}

QString links()
{
    return QStringLiteral("SELECT * FROM tblPartyLinks WHERE PartyID = :PartyID;");
}

QString deleteLinks()
{
    return QStringLiteral("DELETE FROM tblPartyLinks WHERE PartyID = :PartyID;");
}

QString holdParty()
{
    return QStringLiteral("SELECT ID FROM tblPartys WHERE ID = :PartyID");
}

QString deleteParty()
{
    return QStringLiteral("DELETE FROM tblPartys WHERE ID = :PartyID;");
}

QString administrators(bool withTerm)
{
    // The contract editor's administrator list; the command line searches it
    // as the party list is searched.
    return withTerm ? QStringLiteral(
                          "SELECT ID, AdministratorName FROM tblAdministrators WHERE "
                          "UCASE(AdministratorName) LIKE UCASE(:SearchTerm) ORDER BY AdministratorName ASC")
                    : QStringLiteral("SELECT ID, AdministratorName FROM tblAdministrators ORDER BY "
                                     "AdministratorName ASC");
}

} // namespace PartySql

namespace {

// The column names of each record kind, in the order of PartyFields.
struct Columns
{
    const char *name, *contact, *address, *phone, *mobile, *fax, *email, *notes, *display;
};

// Administrators have no contact or display column. nullptr marks these, and LoadPartyRecord reads
// them as empty or absent.
const Columns &columnsOf(RecordKind kind)
{
    static const Columns party{"PartyName",  "PartyContactName", "PartyAddress",
                               "PartyPhone", "PartyMobilePhone", "PartyFAX",
                               "PartyEmail", "PartyNotes",       "PartyDisplay"};
    static const Columns administrator{"AdministratorName",
                                       nullptr,
                                       "AdministratorAddress",
                                       "AdministratorPhone",
                                       "AdministratorMobilePhone",
                                       "AdministratorFAX",
                                       "AdministratorEmail",
                                       "AdministratorNotes",
                                       nullptr};
    return kind == RecordKind::Administrator ? administrator : party;
}

// Orders the rows by name in the collator's order, keeping the register's
// order among names it holds equal.
void sortByName(std::vector<PartyListEntry> &rows, const QCollator &collator)
{
    std::vector<const QString *> names;
    names.reserve(rows.size());
    for (const PartyListEntry &row : rows)
        names.push_back(&row.name);
    // Each name gets its collation rank, and the rows are sorted by rank rather than by comparing
    // strings again.
    const std::vector<int> ranks = collationRanks(names, collator);
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps the database's order among names of equal rank.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ranks[size_t(a)] < ranks[size_t(b)]; });
    std::vector<PartyListEntry> sorted;
    sorted.reserve(rows.size());
    for (const int i : order)
        sorted.push_back(std::move(rows[size_t(i)]));
    rows = std::move(sorted);
}

// withDetails selects the party columns (name, contact and e-mail). Without it the administrator
// name column is read and contact and e-mail stay empty.
std::vector<PartyListEntry> readList(Query &query, bool withDetails)
{
    std::vector<PartyListEntry> rows;
    int id = -1, name = -1, contact = -1, email = -1;
    query.forEachRow([&](const Query::RowView &r) {
        // Field indices are looked up once, on the first row. An empty result never looks them up.
        if (id < 0) {
            id = query.fieldIndex(QStringLiteral("ID"));
            name = query.fieldIndex(withDetails ? QStringLiteral("PartyName")
                                                : QStringLiteral("AdministratorName"));
            if (withDetails) {
                contact = query.fieldIndex(QStringLiteral("PartyContactName"));
                email = query.fieldIndex(QStringLiteral("PartyEmail"));
            }
        }
        PartyListEntry entry;
        entry.id = Field(r.value(id)).asInteger();
        entry.name = Field(r.value(name)).asString();
        if (withDetails) {
            entry.contact = Field(r.value(contact)).asString();
            entry.email = Field(r.value(email)).asString();
        }
        rows.push_back(std::move(entry));
    });
    return rows;
}

} // namespace

// Wraps a non-empty term in % so it matches anywhere in the name, for example "acme" finds "The
// ACME Group". The result is returned in collator order.
std::vector<PartyListEntry> ReadPartyList(Connection &connection, int listMode, const QString &term,
                                          const QCollator &collator)
{
    Query query(connection);
    const bool withTerm = !term.isEmpty();
    query.setSql(PartySql::list(listMode, withTerm));
    if (listMode == PartyListMode::Local || listMode == PartyListMode::Other) {
        query.setParam(QStringLiteral("PartyVal"), listMode);
        query.setParam(QStringLiteral("PartyAllVal"), PartyListMode::All);
    }
    if (withTerm)
        query.setParam(QStringLiteral("SearchTerm"), QLatin1Char('%') + term + QLatin1Char('%'));
    std::vector<PartyListEntry> rows = readList(query, true);
    sortByName(rows, collator);
    return rows;
}

std::vector<PartyListEntry> ReadAdministratorList(Connection &connection, const QString &term,
                                                  const QCollator &collator)
{
    Query query(connection);
    const bool withTerm = !term.isEmpty();
    query.setSql(PartySql::administrators(withTerm));
    if (withTerm)
        query.setParam(QStringLiteral("SearchTerm"), QLatin1Char('%') + term + QLatin1Char('%'));
    std::vector<PartyListEntry> rows = readList(query, false);
    sortByName(rows, collator);
    return rows;
}

// Turns each lone \n into \r\n and leaves existing \r\n pairs alone, so "a\nb\r\nc" becomes
// "a\r\nb\r\nc".
QString StoredLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            out += QLatin1Char('\r');
        out += c;
    }
    return out;
}

// Returns nullopt when no row has this ID. Text fields are trimmed, and columns the kind lacks
// come back as empty strings.
std::optional<PartyFields> LoadPartyRecord(Connection &connection, RecordKind kind, int id)
{
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(PartySql::select(kind));
    query.setParam(QStringLiteral("ID"), id);
    query.open();
    if (query.eof())
        return std::nullopt;
    const Columns &c = columnsOf(kind);
    auto text = [&](const char *column) {
        return column ? query.field(QLatin1String(column)).asString().trimmed() : QString();
    };
    PartyFields fields;
    fields.name = text(c.name);
    fields.contact = text(c.contact);
    fields.address = text(c.address);
    fields.phone = text(c.phone);
    fields.mobile = text(c.mobile);
    fields.fax = text(c.fax);
    fields.email = text(c.email);
    fields.notes = text(c.notes);
    if (c.display) {
        const Field display = query.field(QLatin1String(c.display));
        // A NULL display value stays nullopt, so it can be told apart from 0.
        fields.display = display.isNull() ? std::nullopt : std::optional<int>(display.asInteger());
    }
    return fields;
}

bool PlausibleEmailAddresses(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    const QStringList parts = text.split(separators);
    bool any = false;
    for (const QString &part : parts) {
        const QString address = part.trimmed();
        if (address.isEmpty())
            continue;
        any = true;
        const qsizetype at = address.indexOf(QLatin1Char('@'));
        if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
            return false;
        const QString domain = address.mid(at + 1);
        if (domain.startsWith(QLatin1Char('.')) || domain.endsWith(QLatin1Char('.')) ||
            domain.contains(QStringLiteral("..")))
            return false;
        if (std::any_of(address.cbegin(), address.cend(), [](QChar c) { return c.isSpace(); }))
            return false;
    }
    // An empty or blank text passes. Text made only of separators, such as ";", has no address and
    // fails.
    return any || text.trimmed().isEmpty();
}

// A blank name is refused for every record.
void ValidatePartyRecord(Connection &connection, RecordKind kind, int recordId, const PartyFields &fields)
{
    if (fields.name.trimmed().isEmpty())
        throw PctError(PartyMessages::blankName(kind));
    // The duplicate-name check runs only when recordId is -1. Saving an existing record does not
    // check its name against others.
    if (recordId != -1)
        return;
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(PartySql::duplicateCheck(kind));
    query.setParam(QStringLiteral("Name"), fields.name);
    query.open();
    if (!query.eof())
        throw PctError(PartyMessages::nameExists(kind));
}

namespace {

// The fields as the history keeps them (trimmed, as the editor loads them).
FieldValues partyHistoryValues(RecordKind kind, const PartyFields &fields)
{
    // The field names here are also the ones takeStoredField matches and CompareVersions reports.
    // Contact and PartyDisplay exist only for parties.
    FieldValues values{{QStringLiteral("Name"), fields.name.trimmed()}};
    if (kind == RecordKind::Party)
        values.append({QStringLiteral("Contact"), fields.contact.trimmed()});
    values.append({{QStringLiteral("Address"), fields.address.trimmed()},
                   {QStringLiteral("Phone"), fields.phone.trimmed()},
                   {QStringLiteral("Mobile"), fields.mobile.trimmed()},
                   {QStringLiteral("Fax"), fields.fax.trimmed()},
                   {QStringLiteral("Email"), fields.email.trimmed()},
                   {QStringLiteral("Notes"), fields.notes.trimmed()}});
    // An absent display is stored in the history as an empty string.
    if (kind == RecordKind::Party)
        values.append(
            {QStringLiteral("PartyDisplay"), fields.display ? QString::number(*fields.display) : QString()});
    return values;
}

// The table that holds records of this kind, named as the history names it.
QString recordTableOf(RecordKind kind)
{
    return kind == RecordKind::Party ? HistoryTable::parties : HistoryTable::administrators;
}

} // namespace

// Returns the record's ID, which for an insert is read back from the database after it. An update
// whose row has vanished throws noLongerExists instead of inserting.
int SavePartyRecord(Connection &connection, RecordKind kind, int recordId, const PartyFields &fields)
{
    RequireChangeRights(connection);
    ValidatePartyRecord(connection, kind, recordId, fields);

    // Any negative recordId inserts a new row.
    const bool isNew = recordId < 0;
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(isNew ? PartySql::insert(kind) : PartySql::update(kind));
    if (!isNew)
        query.setParam(QStringLiteral("ID"), recordId);
    query.setParam(QStringLiteral("Name"), fields.name);
    query.setParam(QStringLiteral("Phone"), fields.phone);
    query.setParam(QStringLiteral("Mob"), fields.mobile);
    query.setParam(QStringLiteral("FAX"), fields.fax);
    query.setParam(QStringLiteral("Email"), fields.email);
    query.setParam(QStringLiteral("Address"), fields.address);
    query.setParam(QStringLiteral("Notes"), fields.notes);
    if (kind == RecordKind::Party) {
        query.setParam(QStringLiteral("Contact"), fields.contact);
        query.setParam(QStringLiteral("PartyDisplay"),
                       fields.display ? QVariant(qint32(*fields.display)) : QVariant());
    }
    // The identity is read on the same connection right after the INSERT; a
    // transaction keeps another statement of ours from coming between.
    // The row and its history rows together or not at all.
    Transaction transaction(connection);
    // The old values are loaded inside the transaction, just before the update, so the history
    // compares against what the update replaces.
    std::optional<PartyFields> before;
    if (!isNew)
        before = LoadPartyRecord(connection, kind, recordId);
    const int changed = query.execSql();
    // Zero changed rows on an update means another user deleted the record.
    if (!isNew && changed == 0)
        throw PctError(PartyMessages::noLongerExists(kind));
    int id = recordId;
    if (isNew) {
        query.setSql(PartySql::identity());
        query.open();
        id = query.field(QStringLiteral("ID")).asInteger();
        query.close();
    }
    // An insert compares against empty values, so every non-empty field shows as changed in its
    // history.
    RecordHistory(connection, recordTableOf(kind), id, isNew ? HistoryAction::insert : HistoryAction::update,
                  ChangedFields(before ? partyHistoryValues(kind, *before) : FieldValues(),
                                partyHistoryValues(kind, fields)));
    transaction.commit();
    return id;
}

bool HoldPartyRecord(Connection &connection, RecordKind kind, int id)
{
    Query query(connection);
    QueryCloser closer{query};
    // The dialect's row-lock clause keeps the row held for the rest of the caller's transaction.
    // The result tells whether the row still exists.
    query.setSql(QStringLiteral("SELECT ID FROM %1 WHERE ID = :ID").arg(recordTableOf(kind)) +
                 connection.dialect().rowLockClause(true) + QLatin1Char(';'));
    query.setParam(QStringLiteral("ID"), id);
    query.open();
    return query.recordCount() > 0;
}

namespace {

void takeStoredField(PartyFields &fields, const PartyFields &stored, const QString &field)
{
    using Member = QString PartyFields::*;
    static const std::pair<const char *, Member> texts[] = {
        {"Name", &PartyFields::name},       {"Contact", &PartyFields::contact},
        {"Address", &PartyFields::address}, {"Phone", &PartyFields::phone},
        {"Mobile", &PartyFields::mobile},   {"Fax", &PartyFields::fax},
        {"Email", &PartyFields::email},     {"Notes", &PartyFields::notes}};
    // Copies the stored value of the named field. A name not in this table and not PartyDisplay
    // changes nothing.
    for (const auto &[name, member] : texts)
        if (field == QLatin1String(name))
            fields.*member = stored.*member;
    if (field == QLatin1String("PartyDisplay"))
        fields.display = stored.display;
}

} // namespace

// Compares three versions of the record: as the editor loaded it, as stored now, and as edited.
// Fields only another user changed are taken from the stored record. Real conflicts with
// OnConflict::Refuse return a RecordConflict without saving.
PartySave SavePartyRecordChecked(Connection &connection, RecordKind kind, int recordId,
                                 const PartyFields &loaded, const PartyFields &fields, OnConflict onConflict)
{
    PartySave result;
    result.fields = fields;
    // A new record has no stored version to compare with, so it is saved directly.
    if (recordId < 0) {
        result.id = SavePartyRecord(connection, kind, recordId, fields);
        return result;
    }
    RequireChangeRights(connection);
    Transaction transaction(connection);
    // Holding the row first means the stored version cannot change before the save below, and it
    // proves that stored is not nullopt.
    if (!HoldPartyRecord(connection, kind, recordId))
        throw PctError(PartyMessages::noLongerExists(kind));
    const std::optional<PartyFields> stored = LoadPartyRecord(connection, kind, recordId);
    VersionCompare compare =
        CompareVersions(partyHistoryValues(kind, loaded), partyHistoryValues(kind, *stored),
                        partyHistoryValues(kind, fields));
    // Conflicts are recorded through AttributeConflicts. The returned result still holds the
    // caller's unchanged fields, and the transaction is not committed.
    if (!compare.conflicts.isEmpty() && onConflict == OnConflict::Refuse) {
        AttributeConflicts(connection, recordTableOf(kind), recordId, compare.conflicts);
        result.id = recordId;
        result.conflict =
            RecordConflict{recordTableOf(kind), recordId, compare.conflicts, compare.takeTheirs};
        return result;
    }
    // Fields in takeTheirs get the stored values, so this save does not undo another user's
    // change. merged tells the caller which fields those were.
    for (const QString &field : std::as_const(compare.takeTheirs))
        takeStoredField(result.fields, *stored, field);
    result.merged = compare.takeTheirs;
    result.id = SavePartyRecord(connection, kind, recordId, result.fields);
    transaction.commit();
    return result;
}

// Counts link rows, so a party linked twice to one contract counts twice.
int PartyLinkCount(Connection &connection, int partyId)
{
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(PartySql::links());
    query.setParam(QStringLiteral("PartyID"), partyId);
    query.open();
    return query.recordCount();
}

// linksAgreed is the link count the user confirmed. More links now refuses the delete, while the
// same or fewer lets it go ahead.
void DeletePartyRows(Connection &connection, int partyId, int linksAgreed)
{
    RequireChangeRights(connection);
    Query query(connection);
    QueryCloser closer{query};
    // Both or neither: links without their party or a party that lost its links half-way.
    Transaction transaction(connection);
    // Held before its links are counted, so that no contract links it in between.
    query.setSql(PartySql::holdParty() + connection.dialect().rowLockClause(true));
    query.setParam(QStringLiteral("PartyID"), partyId);
    query.open();
    const bool exists = query.recordCount() > 0;
    query.close();
    // A party that is already gone returns without error and without any history.
    if (!exists)
        return;
    const int links = PartyLinkCount(connection, partyId);
    if (links > linksAgreed)
        throw PctError(PartyMessages::linkedMeanwhile(links));
    const std::optional<PartyFields> fields = LoadPartyRecord(connection, RecordKind::Party, partyId);
    // Each contract that loses the party records the link list it had and has now.
    query.setSql(PartySql::links());
    query.setParam(QStringLiteral("PartyID"), partyId);
    query.open();
    // Duplicate (contract, link type) pairs are collapsed, so each contract's list of one type
    // gets one history row.
    QList<std::pair<int, PartyLinkType>> linked;
    for (query.first(); !query.eof(); query.next()) {
        const std::pair<int, PartyLinkType> link{
            query.field(QStringLiteral("ContractID")).asInteger(),
            PartyLinkType(query.field(QStringLiteral("LinkPartyType")).asInteger())};
        if (!linked.contains(link))
            linked.append(link);
    }
    query.close();
    // The before and after link lists are read while the links still exist, so they must be
    // recorded before the deletes below.
    for (const auto &[contractId, type] : std::as_const(linked)) {
        QList<LinkedParty> before = LoadPartyLinks(connection, contractId, type);
        QList<LinkedParty> after = before;
        after.removeIf([partyId](const LinkedParty &p) { return p.id == partyId; });
        RecordHistory(
            connection, HistoryTable::contracts, contractId, HistoryAction::update,
            {{PartyLinksHistoryField(type), PartyLinksHistoryText(before), PartyLinksHistoryText(after)}});
    }
    // Links are deleted before the party, and both in the one transaction.
    for (const QString &sql : {PartySql::deleteLinks(), PartySql::deleteParty()}) {
        query.setSql(sql);
        query.setParam(QStringLiteral("PartyID"), partyId);
        query.execSql();
    }
    // The removal history keeps only the party's name, taken from the fields loaded before the
    // delete.
    RecordHistory(connection, HistoryTable::parties, partyId, HistoryAction::remove,
                  {{QStringLiteral("Name"), fields ? fields->name : QString(), QString()}});
    transaction.commit();
}
