/*
 * Loads, validates and saves contract records, their links to parties and files, and a history
 * entry for each stored change. LoadContract converts the row's fields into the editor's text
 * forms, then loads the administrator, both party groups and the files. Saving writes the contract
 * row in one transaction and then each link group in its own; each group's rows are deleted and
 * rewritten, and the old and new text go to the history. SaveContractAtOnce runs all of it inside
 * one outer transaction. SaveContractChecked first compares the loaded, stored and edited
 * versions, and then either reports the conflicts or takes the stored side's fields before
 * writing.
 */
#include "core/contracts/ContractRecord.h"

#include "core/access/Rights.h"
#include "core/contracts/ContractSql.h"
#include "core/contracts/Messages.h"
#include "core/contracts/Status.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"
#include "core/dates/TypedDate.h"
#include "core/db/Connection.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"
#include "core/platform/Clock.h"

#include <algorithm>
#include <limits>

namespace {

// Queries ending in "ID = " get the integer ID and a semicolon appended by their callers; the
// others bind named parameters.
const QString selectContract = QStringLiteral("SELECT * FROM tblContracts WHERE ID = ");
const QString selectCategories =
    QStringLiteral("SELECT DISTINCT Category FROM tblContracts ORDER BY Category ASC;");
const QString selectAdministrators =
    QStringLiteral("SELECT ID, AdministratorName FROM tblAdministrators ORDER BY AdministratorName ASC");
const QString selectAdministrator = QStringLiteral("SELECT * FROM tblAdministrators WHERE ID = ");
const QString selectParty = QStringLiteral("SELECT * FROM tblPartys WHERE ID = :PartyID;");
const QString selectPartyLinks = QStringLiteral(
    "SELECT tblPartys.ID, tblPartys.PartyName FROM tblPartyLinks INNER JOIN tblPartys ON "
    "tblPartyLinks.PartyID = "
    "tblPartys.ID WHERE tblPartyLinks.ContractID = :ContractID AND tblPartyLinks.LinkPartyType = :LinkType;");
const QString selectLinkedFiles = QStringLiteral("SELECT * FROM tblLinkedFiles WHERE ContractID = ");
const QString selectSameName =
    QStringLiteral("SELECT ID FROM tblContracts WHERE UCASE(Name) = UCASE(:Name);");
// writeContractRow appends the ID after WHERE and binds these parameter names; it binds the same
// names when it inserts a new row instead.
const QString updateContract = QStringLiteral(
    "UPDATE tblContracts SET Name = :Name,Serial = :Serial,QTY = :QTY,Notes = :Notes,CommencementDate = "
    ":CommencementDate,TerminationDate = :TerminationDate,ReviewReminder = "
    ":ReviewReminder,ReminderDaysBefore = "
    ":ReminderDaysBefore,AdministratorID = :AdministratorID,Category = :Category WHERE ID = ");
const QString deletePartyLinks = QStringLiteral(
    "DELETE FROM tblPartyLinks WHERE ContractID = :ContractID AND LinkPartyType = :LinkPartyType;");
const QString deleteLinkedFiles =
    QStringLiteral("DELETE FROM tblLinkedFiles WHERE ContractID = :ContractID;");
// holdRow appends a lock clause and the closing semicolon, so these selects end without one.
const QString holdParty = QStringLiteral("SELECT ID FROM tblPartys WHERE ID = :ID");
const QString holdAdministrator = QStringLiteral("SELECT ID FROM tblAdministrators WHERE ID = :ID");

// Inside a write transaction: whether the row exists, kept from being
// deleted by anyone else until the transaction ends.
bool holdRow(Connection &connection, const QString &select, int id)
{
    Query query(connection);
    // The dialect supplies the lock text, so one select serves each connection; the ID is bound as
    // :ID.
    query.setSql(select + connection.dialect().rowLockClause(false) + QLatin1Char(';'));
    query.setParam(QStringLiteral("ID"), id);
    query.open();
    const bool found = query.recordCount() > 0;
    query.close();
    return found;
}

// The parties of a group, checked inside the transaction that links them: a
// party deleted since the caller read it must not get a link.
void holdParties(Connection &connection, const ContractRecord &record, PartyLinkType type)
{
    // Parties are checked one by one, and the first missing ID stops the loop with an error naming
    // it.
    for (const LinkedParty &party : record.parties(type))
        if (!holdRow(connection, holdParty, party.id))
            throw PctError(ContractMessages::partyGone(party.id));
}

void holdAdministratorOf(Connection &connection, const ContractRecord &record)
{
    // NoAdministrator has no row to check, so only an administrator that is set is held.
    if (record.administratorId != NoAdministrator &&
        !holdRow(connection, holdAdministrator, record.administratorId))
        throw PctError(ContractMessages::administratorGone(record.administratorId));
}

// A stored date as a date field shows it: day numbers below 10 (and Null) are empty.
QString fieldDate(const Field &field)
{
    const QDateTime value = field.asDateTime();
    if (!value.isValid() || DayNumber::fromDateTime(value) < 10.0)
        return {};
    // The value is formatted by TypedDate, and storedDate parses it back through TypedDate when
    // the record is saved.
    return TypedDate::format(value.date());
}

// Turns an editor's date text into the value bound for the column. A blank field binds a typed
// null, which clears the column; any other text is parsed with today passed in, and the result
// goes through DateText::toStorage.
QVariant storedDate(const QString &fieldText, QDate today)
{
    if (TypedDate::isBlank(fieldText))
        return QVariant(QMetaType::fromType<QString>());
    return DateText::toStorage(TypedDate::parseOrThrow(fieldText, today));
}

// Guards the narrowing to qint32 in writeContractRow. A quantity of 3000000000 fails this check,
// so ValidateContract reports it as out of range before the cast could change its value.
bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// Runs one statement of a link group; a failure carries the statement's text.
template <class F> void linkStep(Query &query, F &&body)
{
    try {
        body();
    } catch (const PctError &error) {
        // The new error keeps the original one and adds the SQL text the query holds at that
        // moment. Each step therefore sets its statement before anything in it can fail.
        throw ContractLinkError(error, query.sql());
    }
}

// The history's text of a date: ISO, empty when none (as a date field shows it).
QString historyDate(QDate date)
{
    // An invalid date (none typed, or text that does not parse) gives empty text, matching how
    // storedContractValues renders a Null or low column.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString historyFlag(bool value)
{
    // Both contractRowValues and storedContractValues spell flags this way, so an unchanged flag
    // compares equal.
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The row's fields as the history keeps them, from the record about to be written.
FieldValues contractRowValues(const ContractRecord &record, QDate today)
{
    // The names and text formats must match storedContractValues field by field, because the two
    // lists are compared to decide what the history records. For example, NoAdministrator and a
    // Null column both give empty text. A whitespace-only category is stored as Null, so it is
    // written as empty here too.
    return {
        {QStringLiteral("Name"), record.name},
        {QStringLiteral("Serial"), record.serial},
        {QStringLiteral("QTY"), QString::number(record.qty)},
        {QStringLiteral("Notes"), record.notes},
        {QStringLiteral("CommencementDate"), historyDate(TypedDate::parse(record.commencementDate, today))},
        {QStringLiteral("TerminationDate"), historyDate(TypedDate::parse(record.terminationDate, today))},
        {QStringLiteral("ReviewReminder"), historyFlag(record.reviewReminder)},
        {QStringLiteral("ReminderDaysBefore"), QString::number(record.reminderDays)},
        {QStringLiteral("AdministratorID"),
         record.administratorId == NoAdministrator ? QString() : QString::number(record.administratorId)},
        {QStringLiteral("Category"), record.category.trimmed().isEmpty() ? QString() : record.category},
    };
}

// The same fields as the row holds them now; nothing when there is no row.
FieldValues storedContractValues(Connection &connection, int contractId)
{
    Query query(connection);
    // Runs inside writeContractRow's transaction just before the update, so the before values are
    // read in the same transaction that changes the row.
    query.setSql(QStringLiteral("SELECT * FROM tblContracts WHERE ID = :ID") +
                 connection.dialect().rowLockClause(true) + QLatin1Char(';'));
    query.setParam(QStringLiteral("ID"), contractId);
    query.open();
    // A missing row gives an empty list, the same as a new contract's before state; the update
    // that follows then changes no row, and writeContractRow throws.
    if (query.recordCount() == 0)
        return {};
    // Dates use the same Null and day-number cut-off as fieldDate, but in ISO form, so they
    // compare equal to historyDate of the parsed editor text.
    const auto date = [&](const QString &name) {
        const QDateTime value = query.field(name).asDateTime();
        return value.isValid() && DayNumber::fromDateTime(value) >= 10.0 ? historyDate(value.date())
                                                                         : QString();
    };
    const auto text = [&](const QString &name) { return query.field(name).asString(); };
    // A Null administrator gives empty text, matching NoAdministrator in contractRowValues.
    const auto number = [&](const QString &name) {
        const Field field = query.field(name);
        return field.isNull() ? QString() : QString::number(field.asInteger());
    };
    FieldValues values{
        {QStringLiteral("Name"), text(QStringLiteral("Name"))},
        {QStringLiteral("Serial"), text(QStringLiteral("Serial"))},
        {QStringLiteral("QTY"), QString::number(query.field(QStringLiteral("QTY")).asInteger())},
        {QStringLiteral("Notes"), text(QStringLiteral("Notes"))},
        {QStringLiteral("CommencementDate"), date(QStringLiteral("CommencementDate"))},
        {QStringLiteral("TerminationDate"), date(QStringLiteral("TerminationDate"))},
        {QStringLiteral("ReviewReminder"),
         historyFlag(query.field(QStringLiteral("ReviewReminder")).asBoolean())},
        {QStringLiteral("ReminderDaysBefore"),
         QString::number(query.field(QStringLiteral("ReminderDaysBefore")).asInteger())},
        {QStringLiteral("AdministratorID"), number(QStringLiteral("AdministratorID"))},
        {QStringLiteral("Category"), text(QStringLiteral("Category"))},
    };
    query.close();
    return values;
}

// The history field name for a link group; the conflict lists and takeStoredField use the same two
// names.
QString partyLinksField(PartyLinkType type)
{
    return type == PartyLinkType::Local ? QStringLiteral("LocalParties") : QStringLiteral("OtherParties");
}

// A link list as the history shows it: "Name (ID)" by ID; the IDs alone decide
// whether it changed, so a party renamed meanwhile is no change of the contract.
std::pair<QList<int>, QString> partyListText(QList<LinkedParty> parties)
{
    // Example: Beta (7) and Alpha (3) give the IDs [3, 7] and the text "Alpha (3); Beta (7)".
    // After sorting, a later entry with an ID already taken is skipped, so each ID appears once.
    std::sort(parties.begin(), parties.end(),
              [](const LinkedParty &a, const LinkedParty &b) { return a.id < b.id; });
    QList<int> ids;
    QStringList texts;
    for (const LinkedParty &party : parties) {
        if (ids.contains(party.id))
            continue;
        ids << party.id;
        texts << QStringLiteral("%1 (%2)").arg(party.name).arg(party.id);
    }
    return {ids, texts.join(QStringLiteral("; "))};
}

// Sorting makes the text independent of the order in which files were listed or loaded, so a
// reordering alone is not a change; the paths are joined one per line.
QString fileListText(const QList<LinkedFile> &files)
{
    QStringList paths;
    for (const LinkedFile &file : files)
        paths << file.path;
    paths.sort();
    return paths.join(QLatin1Char('\n'));
}

QString linkAction(bool isNew)
{
    // Link rows of a contract saved for the first time are recorded as an insert, and later ones
    // as an update.
    return isNew ? HistoryAction::insert : HistoryAction::update;
}

// A link group another writer changed since `expected` was read (when given) is refused.
void refuseChangedLinks(bool changed)
{
    // No statement failed here, so the error carries empty SQL text.
    if (changed)
        throw ContractLinkError(PctError(ContractMessages::linksChangedMeanwhile()), QString());
}

// Replaces one party group inside its own transaction. It reads the current links, refuses when
// expected is given and its IDs differ, holds every listed party, deletes all links of this type,
// and inserts one per listed party. The parties are held before the delete runs, so a vanished
// party stops the save before any link is removed. History is written only when the sorted,
// deduplicated ID lists differ, with the "Name (ID)" texts as the old and new values.
void savePartyLinks(Connection &connection, const ContractRecord &record, PartyLinkType type, bool isNew,
                    const ContractRecord *expected = nullptr)
{
    Query query(connection);
    Transaction transaction(connection);
    const auto before = partyListText(LoadPartyLinks(connection, record.id, type));
    if (expected)
        refuseChangedLinks(before.first != partyListText(expected->parties(type)).first);
    linkStep(query, [&] {
        // This statement is only set, never run: it gives an error raised inside holdParties the
        // party select as its SQL text.
        query.setSql(holdParty);
        holdParties(connection, record, type);
    });
    linkStep(query, [&] {
        query.setSql(deletePartyLinks);
        query.setParam(QStringLiteral("ContractID"), record.id);
        query.setParam(QStringLiteral("LinkPartyType"), int(type));
        query.execSql();
    });
    for (const LinkedParty &party : record.parties(type)) {
        linkStep(query, [&] {
            query.setSql(ContractSql::insertPartyLink());
            // One Query serves every insert, so the previous statement's parameters are cleared
            // first.
            query.clearParams();
            query.setParam(QStringLiteral("ContractID"), record.id);
            query.setParam(QStringLiteral("PartyID"), party.id);
            query.setParam(QStringLiteral("LinkPartyType"), int(type));
            query.execSql();
        });
    }
    const auto after = partyListText(record.parties(type));
    if (before.first != after.first)
        RecordHistory(connection, HistoryTable::contracts, record.id, linkAction(isNew),
                      {{partyLinksField(type), before.second, after.second}});
    // Committing inside linkStep turns a failed commit into a ContractLinkError too, carrying the
    // last statement set on the query.
    linkStep(query, [&] { transaction.commit(); });
}

// Same pattern as savePartyLinks, applied to file paths. There is no hold step, and both the
// refusal and the history compare the sorted path text instead of IDs.
void saveLinkedFiles(Connection &connection, const ContractRecord &record, bool isNew,
                     const ContractRecord *expected = nullptr)
{
    Query query(connection);
    Transaction transaction(connection);
    const QString before = fileListText(LoadLinkedFiles(connection, record.id));
    if (expected)
        refuseChangedLinks(before != fileListText(expected->files));
    linkStep(query, [&] {
        query.setSql(deleteLinkedFiles);
        query.setParam(QStringLiteral("ContractID"), record.id);
        query.execSql();
    });
    for (const LinkedFile &file : record.files) {
        linkStep(query, [&] {
            query.setSql(ContractSql::insertLinkedFile());
            query.clearParams();
            query.setParam(QStringLiteral("ContractID"), record.id);
            query.setParam(QStringLiteral("FilePath"), file.path);
            query.execSql();
        });
    }
    const QString after = fileListText(record.files);
    if (before != after)
        RecordHistory(connection, HistoryTable::contracts, record.id, linkAction(isNew),
                      {{QStringLiteral("LinkedFiles"), before, after}});
    linkStep(query, [&] { transaction.commit(); });
}

} // namespace

QString PartyLinksHistoryField(PartyLinkType type)
{
    // The history field name a party group is recorded under.
    return partyLinksField(type);
}

QString PartyLinksHistoryText(const QList<LinkedParty> &parties)
{
    // Only the text half: sorted by ID, one entry per ID.
    return partyListText(parties).second;
}

QString linkedFileName(const QString &path)
{
    // Cuts after the last '/', '\' or ':'. For example, "C:\docs\a.pdf" and "C:a.pdf" both give
    // "a.pdf". A path with none of the three gives -1 from each search, so the cut is at 0 and the
    // whole path is returned.
    const int cut = std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')),
                              path.lastIndexOf(QLatin1Char(':'))});
    return path.mid(cut + 1);
}

QString LinkedFile::fileName() const
{
    return linkedFileName(path);
}

// Normalizes every line break to CR LF: a lone CR, a lone LF and a CR LF pair each become one CR
// LF. For example, "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd". Skipping the LF after a CR keeps a
// pair from turning into two breaks.
QString notesWithCrLf(const QString &text)
{
    QString out;
    // The extra 16 characters leave room for a few added CRs before the buffer must grow.
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

ContractRecord NewContractRecord(const TPCTSettings &settings)
{
    // A new contract takes its reminder flag and days from the settings; every other field keeps
    // ContractRecord's defaults.
    ContractRecord record;
    record.reviewReminder = settings.DefReminderState;
    record.reminderDays = settings.DefReminderTimeDays;
    return record;
}

bool ContractExists(Connection &connection, int contractId)
{
    // An existence check without the lock clause that HoldContract adds.
    Query query(connection);
    query.setSql(selectContract + QString::number(contractId) + QLatin1Char(';'));
    query.open();
    return query.recordCount() > 0;
}

bool HoldContract(Connection &connection, int contractId)
{
    Query query(connection);
    // Like holdRow for the contract table, but passing true to the lock clause, as
    // storedContractValues also does. SaveContractChecked calls it inside its transaction before
    // reading the stored version.
    query.setSql(QStringLiteral("SELECT ID FROM tblContracts WHERE ID = :ID") +
                 connection.dialect().rowLockClause(true) + QLatin1Char(';'));
    query.setParam(QStringLiteral("ID"), contractId);
    query.open();
    const bool found = query.recordCount() > 0;
    query.close();
    return found;
}

namespace {

// The row's fields as the editor holds them; an absent row reads as empty fields.
void fillContractFields(Query &query, ContractRecord &record)
{
    record.name = query.field(QStringLiteral("Name")).asString();
    record.category = query.field(QStringLiteral("Category")).asString();
    record.serial = query.field(QStringLiteral("Serial")).asString();
    record.qty = query.field(QStringLiteral("QTY")).asInteger();
    // Notes pass through notesWithCrLf, so stored notes carry the same line breaks as text
    // produced by this function elsewhere.
    record.notes = notesWithCrLf(query.field(QStringLiteral("Notes")).asString());
    record.commencementDate = fieldDate(query.field(QStringLiteral("CommencementDate")));
    record.terminationDate = fieldDate(query.field(QStringLiteral("TerminationDate")));
    record.reviewReminder = query.field(QStringLiteral("ReviewReminder")).asBoolean();
    record.reminderDays = query.field(QStringLiteral("ReminderDaysBefore")).asInteger();
    const Field admin = query.field(QStringLiteral("AdministratorID"));
    // A Null administrator column becomes NoAdministrator.
    record.administratorId = admin.isNull() ? NoAdministrator : admin.asInteger();
}

// The administrator (none when no longer in the register), the party links and the files.
void fillContractLinks(Connection &connection, ContractRecord &record)
{
    record.localParties = LoadPartyLinks(connection, record.id, PartyLinkType::Local);
    record.otherParties = LoadPartyLinks(connection, record.id, PartyLinkType::Other);
    // An administrator ID whose register row is gone is reset to NoAdministrator.
    if (record.administratorId != NoAdministrator &&
        !LoadAdministratorDetails(connection, record.administratorId))
        record.administratorId = NoAdministrator;
    record.files = LoadLinkedFiles(connection, record.id);
}

} // namespace

ContractLoad LoadContract(Connection &connection, int contractId, const TPCTSettings &settings,
                          const Clock &clock)
{
    ContractLoad load;
    // -1 means a new contract. No row is read, and the status is computed with the reminder off,
    // zero days and 0.0 as the termination value.
    if (contractId == -1) {
        load.record = NewContractRecord(settings);
        load.status = GetContractStatus(false, 0, 0.0, clock);
        return load;
    }
    ContractRecord &record = load.record;
    record.id = contractId;
    {
        Query query(connection);
        query.setSql(selectContract + QString::number(contractId) + QLatin1Char(';'));
        query.open();
        // found is false for a missing ID, but the fields and links are still read into a record
        // carrying the requested ID.
        load.found = query.recordCount() > 0;
        const Field termination = query.field(QStringLiteral("TerminationDate"));
        const QDateTime terminationValue = termination.asDateTime();
        // The status is computed only when the termination column is Null or holds a readable
        // date-time; otherwise load.status keeps its default.
        if (termination.isNull() || terminationValue.isValid())
            load.status = GetContractStatus(query.field(QStringLiteral("ReviewReminder")).asBoolean(),
                                            query.field(QStringLiteral("ReminderDaysBefore")).asInteger(),
                                            terminationValue, clock);
        fillContractFields(query, record);
    }
    fillContractLinks(connection, record);
    return load;
}

QStringList FillCategories(Connection &connection)
{
    Query query(connection);
    query.setSql(selectCategories);
    query.open();
    QStringList out;
    // Blank and whitespace-only categories are skipped; the rest keep the query's ascending order.
    for (query.first(); !query.eof(); query.next()) {
        const QString category = query.field(QStringLiteral("Category")).asString();
        if (!category.trimmed().isEmpty())
            out << category;
    }
    return out;
}

QList<AdministratorChoice> FillAdministrators(Connection &connection)
{
    // The "no administrator" entry always comes first, with NoAdministrator as its ID, ahead of
    // the register sorted by name.
    QList<AdministratorChoice> out{{ContractMessages::noAdministrator(), NoAdministrator}};
    Query query(connection);
    query.setSql(selectAdministrators);
    query.open();
    for (query.first(); !query.eof(); query.next())
        out.append({query.field(QStringLiteral("AdministratorName")).asString(),
                    query.field(QStringLiteral("ID")).asInteger()});
    return out;
}

std::optional<AdministratorDetails> LoadAdministratorDetails(Connection &connection, int administratorId)
{
    // NoAdministrator is answered without a query. Text fields are trimmed here, unlike in
    // LoadPartyDetails.
    if (administratorId == NoAdministrator)
        return std::nullopt;
    Query query(connection);
    query.setSql(selectAdministrator + QString::number(administratorId) + QLatin1Char(';'));
    query.open();
    if (query.recordCount() == 0)
        return std::nullopt;
    auto text = [&](const char *name) { return query.field(QLatin1String(name)).asString().trimmed(); };
    return AdministratorDetails{text("AdministratorName"),  text("AdministratorAddress"),
                                text("AdministratorNotes"), text("AdministratorEmail"),
                                text("AdministratorPhone"), text("AdministratorMobilePhone"),
                                text("AdministratorFAX")};
}

std::optional<PartyDetails> LoadPartyDetails(Connection &connection, int partyId)
{
    Query query(connection);
    query.setSql(selectParty);
    query.setParam(QStringLiteral("PartyID"), partyId);
    query.open();
    if (query.recordCount() == 0)
        return std::nullopt;
    // Party text is returned as stored, untrimmed.
    auto text = [&](const char *name) { return query.field(QLatin1String(name)).asString(); };
    return PartyDetails{text("PartyName"),    text("PartyContactName"), text("PartyNotes"),
                        text("PartyAddress"), text("PartyPhone"),       text("PartyMobilePhone"),
                        text("PartyFAX"),     text("PartyEmail")};
}

QList<LinkedParty> LoadPartyLinks(Connection &connection, int contractId, PartyLinkType type)
{
    Query query(connection);
    // The inner join returns only links whose party row still exists; the order is whatever the
    // database returns.
    query.setSql(selectPartyLinks);
    query.setParam(QStringLiteral("ContractID"), contractId);
    query.setParam(QStringLiteral("LinkType"), int(type));
    query.open();
    QList<LinkedParty> out;
    for (query.first(); !query.eof(); query.next())
        out.append({query.field(QStringLiteral("PartyName")).asString(),
                    query.field(QStringLiteral("ID")).asInteger()});
    return out;
}

QList<LinkedFile> LoadLinkedFiles(Connection &connection, int contractId)
{
    Query query(connection);
    query.setSql(selectLinkedFiles + QString::number(contractId) + QLatin1Char(';'));
    query.open();
    QList<LinkedFile> out;
    for (query.first(); !query.eof(); query.next())
        out.append({query.field(QStringLiteral("FilePath")).asString()});
    return out;
}

// Adds a party to an editor's list, unless its ID is already there, in which case only the name is
// refreshed. Returns the index and whether the party was appended. For example, a list of three
// without that ID gives {3, true}.
std::pair<int, bool> LinkParty(QList<LinkedParty> &list, const LinkedParty &party)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == party.id) {
            list[i].name = party.name;
            return {i, false};
        }
    }
    list.append(party);
    return {int(list.size()) - 1, true};
}

// Checks in a fixed order and throws at the first failure, naming the field concerned. The order
// is: a blank name, then a name already used (checked only for a new contract, ignoring case),
// then QTY and reminder days outside the 32-bit range. An existing contract is not checked for a
// duplicate name.
void ValidateContract(Connection &connection, const ContractRecord &record)
{
    if (record.name.trimmed().isEmpty())
        throw ContractFieldError(ContractMessages::nameBlank(), ContractField::Name);
    if (record.id == -1) {
        Query query(connection);
        query.setSql(selectSameName);
        query.setParam(QStringLiteral("Name"), record.name);
        query.open();
        if (query.recordCount() > 0)
            throw ContractFieldError(ContractMessages::nameExists(), ContractField::Name);
    }
    if (!fitsInt32(record.qty))
        throw ContractFieldError(ContractMessages::numberOutOfRange(ContractMessages::qtyCaption()),
                                 ContractField::Qty);
    if (!fitsInt32(record.reminderDays))
        throw ContractFieldError(ContractMessages::numberOutOfRange(ContractMessages::reminderDaysCaption()),
                                 ContractField::ReminderDays);
}

namespace {

// Writes the row (a new contract gets its ID in record.id).
void writeContractRow(Connection &connection, ContractRecord &record, QDate today)
{
    // Read before the insert branch below replaces record.id with the new ID.
    const bool isNew = record.id == -1;
    // The row and its history row together or not at all.
    Transaction transaction(connection);
    const FieldValues before = isNew ? FieldValues() : storedContractValues(connection, record.id);
    Query query(connection);
    query.setSql(isNew ? ContractSql::insertContract()
                       : updateContract + QString::number(record.id) + QLatin1Char(' '));
    query.setParam(QStringLiteral("Name"), record.name);
    query.setParam(QStringLiteral("Serial"), record.serial);
    query.setParam(QStringLiteral("Notes"), record.notes);
    // ValidateContract runs before this on every save path in this file, so both casts keep the
    // value.
    query.setParam(QStringLiteral("QTY"), qint32(record.qty));
    query.setParam(QStringLiteral("ReminderDaysBefore"), qint32(record.reminderDays));
    query.setParam(QStringLiteral("ReviewReminder"), record.reviewReminder);
    query.setParam(QStringLiteral("CommencementDate"), storedDate(record.commencementDate, today));
    query.setParam(QStringLiteral("TerminationDate"), storedDate(record.terminationDate, today));
    // Typed null variants clear the columns, so no administrator and a blank category are stored
    // as Null.
    query.setParam(QStringLiteral("AdministratorID"), record.administratorId == NoAdministrator
                                                          ? QVariant(QMetaType::fromType<int>())
                                                          : QVariant(record.administratorId));
    query.setParam(QStringLiteral("Category"), record.category.trimmed().isEmpty()
                                                   ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(record.category));
    const int changed = query.execSql();
    // Someone else deleted the row: links written now would point at nothing.
    if (!isNew && changed == 0)
        throw PctError(ContractMessages::contractGone(record.id));
    // The new ID is read inside the same transaction, before the history row is written, so the
    // history refers to the new contract.
    if (isNew) {
        query.setSql(ContractSql::selectNewId());
        query.clearParams();
        query.open();
        record.id = query.field(QStringLiteral("NewID")).asInteger();
        query.close();
    }
    // For a new contract, before is empty; comparing the two lists is left to ChangedFields.
    RecordHistory(connection, HistoryTable::contracts, record.id,
                  isNew ? HistoryAction::insert : HistoryAction::update,
                  ChangedFields(before, contractRowValues(record, today)));
    transaction.commit();
}

void writeLinks(Connection &connection, const ContractRecord &record, bool isNew)
{
    // Local group, then other group, then files, each in its own transaction.
    savePartyLinks(connection, record, PartyLinkType::Local, isNew);
    savePartyLinks(connection, record, PartyLinkType::Other, isNew);
    saveLinkedFiles(connection, record, isNew);
}

} // namespace

void SaveContract(Connection &connection, ContractRecord &record, QDate today)
{
    // Checks rights and validates, then writes the row, then the links. isNew is taken first
    // because writeContractRow replaces -1 with the new ID. The parties are not held before the
    // row is written, unlike in SaveContractAtOnce.
    RequireChangeRights(connection);
    ValidateContract(connection, record);
    const bool isNew = record.id == -1;
    writeContractRow(connection, record, today);
    writeLinks(connection, record, isNew);
}

void SaveContractAtOnce(Connection &connection, ContractRecord &record, QDate today)
{
    // Same steps as SaveContract, but inside one transaction opened first. The administrator and
    // both party groups are held before the row is written, so a vanished reference stops the save
    // before any write.
    RequireChangeRights(connection);
    const int idBefore = record.id;
    try {
        Transaction transaction(connection);
        ValidateContract(connection, record);
        holdAdministratorOf(connection, record);
        holdParties(connection, record, PartyLinkType::Local);
        holdParties(connection, record, PartyLinkType::Other);
        writeContractRow(connection, record, today);
        writeLinks(connection, record, idBefore == -1);
        transaction.commit();
    } catch (...) {
        // Nothing was stored, so a new contract has no ID yet.
        record.id = idBefore;
        throw;
    }
}

namespace {

QString partyIds(const QList<LinkedParty> &parties)
{
    // The sorted, deduplicated IDs joined by commas. For example, parties 7 and 3 give "3,7", so
    // neither order nor names count as a change.
    QStringList ids;
    for (const int id : partyListText(parties).first)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

QString partyNames(const QList<LinkedParty> &parties)
{
    // Names in list order, for showing a conflict to a person; they take no part in the
    // comparison.
    QStringList names;
    for (const LinkedParty &party : parties)
        names << party.name;
    return names.join(QStringLiteral("; "));
}

// What the conflict check compares: the row's fields as the history names
// them, the party links by ID and the linked files.
FieldValues conflictValues(const ContractRecord &record, QDate today)
{
    // Notes are converted to CR LF in all three versions, so a line-break difference alone is not
    // a conflict: "a\nb" and "a\r\nb" compare equal.
    FieldValues values = contractRowValues(record, today);
    for (auto &entry : values)
        if (entry.first == QLatin1String("Notes"))
            entry.second = notesWithCrLf(entry.second);
    for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
        values.append({partyLinksField(type), partyIds(record.parties(type))});
    values.append({QStringLiteral("LinkedFiles"), fileListText(record.files)});
    return values;
}

// The party links as a person reads them.
FieldValues conflictShown(const ContractRecord &record)
{
    FieldValues shown;
    for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
        shown.append({partyLinksField(type), partyNames(record.parties(type))});
    return shown;
}

// Takes one field (named as conflictValues names it) from the stored record.
void takeStoredField(ContractRecord &record, const ContractRecord &stored, const QString &field)
{
    using Take = void (*)(ContractRecord &, const ContractRecord &);
    // Names must match those conflictValues produces; a field not listed here is ignored by the
    // loop below.
    static const std::pair<const char *, Take> takes[] = {
        {"Name", [](ContractRecord &r, const ContractRecord &s) { r.name = s.name; }},
        {"Serial", [](ContractRecord &r, const ContractRecord &s) { r.serial = s.serial; }},
        {"QTY", [](ContractRecord &r, const ContractRecord &s) { r.qty = s.qty; }},
        {"Notes", [](ContractRecord &r, const ContractRecord &s) { r.notes = s.notes; }},
        {"CommencementDate",
         [](ContractRecord &r, const ContractRecord &s) { r.commencementDate = s.commencementDate; }},
        {"TerminationDate",
         [](ContractRecord &r, const ContractRecord &s) { r.terminationDate = s.terminationDate; }},
        {"ReviewReminder",
         [](ContractRecord &r, const ContractRecord &s) { r.reviewReminder = s.reviewReminder; }},
        {"ReminderDaysBefore",
         [](ContractRecord &r, const ContractRecord &s) { r.reminderDays = s.reminderDays; }},
        {"AdministratorID",
         [](ContractRecord &r, const ContractRecord &s) { r.administratorId = s.administratorId; }},
        {"Category", [](ContractRecord &r, const ContractRecord &s) { r.category = s.category; }},
        {"LocalParties", [](ContractRecord &r, const ContractRecord &s) { r.localParties = s.localParties; }},
        {"OtherParties", [](ContractRecord &r, const ContractRecord &s) { r.otherParties = s.otherParties; }},
        {"LinkedFiles", [](ContractRecord &r, const ContractRecord &s) { r.files = s.files; }},
    };
    for (const auto &[name, take] : takes)
        if (field == QLatin1String(name))
            take(record, stored);
}

} // namespace

// Saves an existing contract only if its edits do not clash with what another writer stored since
// loaded was read; a new contract is saved plainly. CompareVersions gets the loaded, stored and
// edited values and the readable party names. When there are conflicts and onConflict is Refuse,
// the conflict is returned unsaved. Otherwise the fields in takeTheirs are copied from the stored
// record before the row is written. Link groups are written afterwards, and only those that differ
// from the stored ones.
CheckedSave SaveContractChecked(Connection &connection, ContractRecord &record, const ContractRecord &loaded,
                                QDate today, OnConflict onConflict)
{
    CheckedSave result;
    if (record.id == -1) {
        SaveContract(connection, record, today);
        return result;
    }
    RequireChangeRights(connection);
    ValidateContract(connection, record);
    ContractRecord stored;
    stored.id = record.id;
    {
        // The check and the row's write in one transaction that holds the row.
        Transaction transaction(connection);
        // The row is held before the stored version is read; a deleted contract stops here.
        if (!HoldContract(connection, record.id))
            throw PctError(ContractMessages::contractGone(record.id));
        {
            Query query(connection);
            query.setSql(selectContract + QString::number(record.id) + QLatin1Char(';'));
            query.open();
            // Read with the same conversions as LoadContract, so stored and loaded compare in the
            // same forms.
            fillContractFields(query, stored);
        }
        fillContractLinks(connection, stored);
        VersionCompare compare =
            CompareVersions(conflictValues(loaded, today), conflictValues(stored, today),
                            conflictValues(record, today), conflictShown(stored), conflictShown(record));
        if (!compare.conflicts.isEmpty() && onConflict == OnConflict::Refuse) {
            // Returning here leaves the transaction uncommitted, and no link group is written.
            AttributeConflicts(connection, HistoryTable::contracts, record.id, compare.conflicts);
            result.conflict =
                RecordConflict{HistoryTable::contracts, record.id, compare.conflicts, compare.takeTheirs};
            return result;
        }
        // Fields resolved in favour of the stored side are copied into record, and result.merged
        // names them. A link group copied this way then matches the stored one and is skipped
        // below.
        for (const QString &field : std::as_const(compare.takeTheirs))
            takeStoredField(record, stored, field);
        result.merged = compare.takeTheirs;
        writeContractRow(connection, record, today);
        transaction.commit();
    }
    // Groups equal to the stored ones are left as they are; the others are
    // written only while nobody changed them since the check.
    for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
        if (partyIds(record.parties(type)) != partyIds(stored.parties(type)))
            savePartyLinks(connection, record, type, false, &stored);
    // Files follow the same rule as the party groups, compared by sorted path text.
    if (fileListText(record.files) != fileListText(stored.files))
        saveLinkedFiles(connection, record, false, &stored);
    return result;
}

ContractStatus SavedContractStatus(const ContractRecord &record, const Clock &clock)
{
    // A termination text that is blank or does not parse gives no status; otherwise the status is
    // computed from the start of that day.
    const QDate termination = TypedDate::parse(record.terminationDate, clock.now().date());
    if (!termination.isValid())
        return ContractStatus::None;
    return GetContractStatus(record.reviewReminder, int(record.reminderDays), termination.startOfDay(),
                             clock);
}

std::optional<QString> ProposeTermination(const QString &commencementText, const QString &terminationText,
                                          int lifeDays, QDate today)
{
    // A termination that is already typed is never replaced, and nothing is proposed when the
    // commencement text cannot be read.
    if (!terminationText.trimmed().isEmpty())
        return std::nullopt;
    const QDate commencement = TypedDate::parse(commencementText, today);
    if (!commencement.isValid())
        return std::nullopt;
    // For example, a lifeDays of 365 proposes the day 365 days after commencement, and a negative
    // value proposes an earlier day. Results outside years 1 to 9999 are dropped.
    const QDate proposed = commencement.addDays(lifeDays);
    if (!proposed.isValid() || proposed.year() > 9999 || proposed.year() < 1)
        return std::nullopt;
    return TypedDate::format(proposed);
}

QString editorStatusLabel(ContractStatus status)
{
    // The grid's word, except that the editor spells out a missing status.
    return status == ContractStatus::None ? ContractMessages::noStatus() : translatedStatusWord(status);
}

quint32 editorStatusColor(ContractStatus status)
{
    // Each listed status returns its own fixed value. None breaks out of the switch and gets the
    // value after it, as does any value outside the listed cases.
    switch (status) {
    case ContractStatus::Current:
        return 0x004000;
    case ContractStatus::Review:
        return 0xD00020;
    case ContractStatus::Expired:
        return 0x803030;
    case ContractStatus::None:
        break;
    }
    return 0x3030A0;
}

int editorStatusPicture(ContractStatus status)
{
    // Offsets the status's integer value by one.
    return int(status) + 1;
}

bool EndsBeforeItStarts(const ContractRecord &record)
{
    // Only the exact yyyy-MM-dd form is read here, unlike TypedDate::parse elsewhere. Any other
    // text, or a missing date, gives an invalid date and the answer false.
    const QDate start = QDate::fromString(record.commencementDate, QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(record.terminationDate, QStringLiteral("yyyy-MM-dd"));
    return start.isValid() && end.isValid() && end < start;
}
