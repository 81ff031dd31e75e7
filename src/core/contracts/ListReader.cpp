/*
 * Reads the contract register into memory: SQL texts for the list and its related tables, then row
 * readers that turn each query row into a ContractRow, PartyLinkRecord or AdministratorRecord.
 * Null fields are marked in a bit mask instead of holding values. Column indexes are looked up by
 * name on the first row and reused for the rest. Repeated values are stored once and referred to
 * by index: categories go into a shared string list, and administrators and parties into vectors
 * found through an ID hash.
 */
#include "core/contracts/ListReader.h"

#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"
#include "core/db/Query.h"

namespace ContractListSql {
QString list()
{
    // Joins each contract to its administrator; a contract without one still appears, with Null
    // administrator columns.
    return QStringLiteral("SELECT * FROM tblContracts LEFT OUTER JOIN tblAdministrators ON "
                          "tblContracts.AdministratorID = tblAdministrators.ID;");
}
QString otherParties()
{
    // Party links of type 2, each joined to its party; the local parties below are type 1.
    return QStringLiteral("SELECT * FROM tblPartyLinks LEFT JOIN tblPartys ON tblPartyLinks.PartyID = "
                          "tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 2;");
}
QString localParties()
{
    return QStringLiteral("SELECT * FROM tblPartyLinks LEFT JOIN tblPartys ON tblPartyLinks.PartyID = "
                          "tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 1;");
}
QString administrators()
{
    return QStringLiteral("SELECT * FROM tblAdministrators;");
}
QString categories()
{
    return QStringLiteral("SELECT DISTINCT Category FROM tblContracts ORDER BY Category ASC;");
}
} // namespace ContractListSql

namespace {

constexpr const char *listFieldNames[listFieldCount] = {
    "tblContracts.ID",
    "Name",
    "Active",
    "Serial",
    "QTY",
    "Notes",
    "CommencementDate",
    "TerminationDate",
    "ReviewReminder",
    "ReminderDaysBefore",
    "Category",
    "AdministratorID",
    "tblAdministrators.ID",
    "AdministratorName",
    "AdministratorAddress",
    "AdministratorPhone",
    "AdministratorMobilePhone",
    "AdministratorFAX",
    "AdministratorEmail",
    "AdministratorNotes",
};

constexpr quint16 bit(ListField field)
{
    return quint16(1u << int(field));
}

// Conversions as Field does them, with the common storage types first: the
// list reads two million values from a large register.
qint32 toInt(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return qint32(v.toLongLong());
    return Field(v).asInteger();
}

bool toBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong() != 0;
    return Field(v).asBoolean();
}

QString toText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return Field(v).asString();
}

bool toDate(const QVariant &v, qint64 *msecs)
{
    // Text dates go through DateText::parse straight to milliseconds. Other storage types become a
    // QDateTime first, and an invalid one reports failure.
    if (v.typeId() == QMetaType::QString)
        return DateText::parse(v.toString(), msecs);
    const QDateTime dt = Field(v).asDateTime();
    if (!dt.isValid())
        return false;
    *msecs = DayNumber::msecsFromDateTime(dt);
    return true;
}

// Column indexes of a query's fields by name, once its columns are known;
// -1 for the fields not asked for.
template <int N>
void resolveColumns(const Query &query, const char *const (&names)[N], int (&columns)[N],
                    quint32 wanted = 0xFFFFFFFFu)
{
    for (int i = 0; i < N; ++i) {
        columns[i] = -1;
        // Fields whose bit is clear in wanted stay -1. A wanted field missing from the result
        // raises a database PctError naming it.
        if (!(wanted & (1u << i)))
            continue;
        columns[i] = query.fieldIndex(QLatin1String(names[i]));
        if (columns[i] < 0)
            throw PctError(QStringLiteral("Field '%1' not found").arg(QLatin1String(names[i])),
                           ErrorType::database());
    }
}

constexpr const char *administratorFieldNames[] = {"ID",
                                                   "AdministratorName",
                                                   "AdministratorAddress",
                                                   "AdministratorPhone",
                                                   "AdministratorMobilePhone",
                                                   "AdministratorFAX",
                                                   "AdministratorEmail",
                                                   "AdministratorNotes"};

// Reads an administrator from eight columns in administratorFieldNames order.
// A column index of -1 reads as Null.
AdministratorRecord readAdministrator(const Query::RowView &r, const int *columns)
{
    AdministratorRecord a;
    QString *texts[] = {&a.name, &a.address, &a.phone, &a.mobilePhone, &a.fax, &a.email, &a.notes};
    // Null marks follow the record's field order: bit 0 for the ID, bit i+1 for the i-th text.
    const QVariant id = r.value(columns[0]);
    if (id.isNull())
        a.nulls |= 1u << AdministratorRecord::ID;
    else
        a.id = toInt(id);
    for (int i = 0; i < 7; ++i) {
        // A -1 column reads as Null instead of indexing the row, so a SELECT that leaves
        // administrator columns out still reads.
        const QVariant v = columns[i + 1] < 0 ? QVariant() : r.value(columns[i + 1]);
        if (v.isNull())
            a.nulls |= 1u << (i + 1);
        else
            *texts[i] = toText(v);
    }
    return a;
}

constexpr const char *partyLinkFieldNames[] = {
    "ContractID",       "PartyID",      "LinkPartyType", "tblPartys.ID",     "PartyName",
    "PartyContactName", "PartyAddress", "PartyPhone",    "PartyMobilePhone", "PartyFAX",
    "PartyEmail",       "PartyNotes",   "PartyDisplay",
};

PartyRecord readParty(const Query::RowView &r, const int *columns)
{
    PartyRecord p;
    QString *texts[] = {&p.name,        &p.contactName, &p.address, &p.phone,
                        &p.mobilePhone, &p.fax,         &p.email,   &p.notes};
    const QVariant id = r.value(columns[0]);
    if (id.isNull())
        p.nulls |= 1u << PartyRecord::ID;
    else
        p.id = toInt(id);
    for (int i = 0; i < 8; ++i) {
        // Unlike readAdministrator, every column is read, since readPartyLinks resolves all of
        // them.
        const QVariant v = r.value(columns[i + 1]);
        if (v.isNull())
            p.nulls |= 1u << (i + 1);
        else
            *texts[i] = toText(v);
    }
    // columns[9] is PartyDisplay: the slice starts at tblPartys.ID, so PartyName to PartyNotes are
    // 1 to 8.
    const QVariant display = r.value(columns[9]);
    if (display.isNull())
        p.nulls |= 1u << PartyRecord::Display;
    else
        p.display = toInt(display);
    return p;
}

} // namespace

QString listFieldName(ListField field)
{
    const int i = int(field);
    // A field outside the known range gives an empty string.
    return i >= 0 && i < listFieldCount ? QString(QLatin1String(listFieldNames[i])) : QString();
}

namespace ListReader {

QString listSql(ListFields fields, bool oneContract)
{
    static const QString join = QStringLiteral(" FROM tblContracts LEFT OUTER JOIN tblAdministrators ON "
                                               "tblContracts.AdministratorID = tblAdministrators.ID");
    const QString end = oneContract ? QStringLiteral(" WHERE tblContracts.ID = :ID;") : QStringLiteral(";");
    // Bits outside the known fields are dropped. Asking for all of them reuses the full SELECT *
    // text.
    fields &= allListFields;
    if (fields == allListFields)
        return oneContract ? QStringLiteral("SELECT *") + join + end : ContractListSql::list();
    // Every row's administrator is read once, by its ID.
    if (fields & ~(listFieldBit(ListField::AdministratorTableID) - 1))
        fields |= listFieldBit(ListField::AdministratorTableID);
    QStringList names;
    for (int i = 0; i < listFieldCount; ++i) {
        if (!(fields & (1u << i)))
            continue;
        const QString name = QLatin1String(listFieldNames[i]);
        // A name without a table gets the table its position implies, so shared column names stay
        // unambiguous.
        names << (name.contains(QLatin1Char('.'))            ? name
                  : i < int(ListField::AdministratorTableID) ? QStringLiteral("tblContracts.") + name
                                                             : QStringLiteral("tblAdministrators.") + name);
    }
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + join + end;
}

void readContracts(Query &query, ListFields fields, ContractRows &rows, QVector<QString> &categories,
                   std::vector<AdministratorRecord> &joined, int contractId)
{
    int columns[listFieldCount];
    bool resolved = false;
    QHash<QString, int> categoryIndex;
    // A list handed in with more than 32 entries starts with its hash already built.
    if (categories.size() > 32) {
        for (qsizetype i = 0; i < categories.size(); ++i)
            categoryIndex.insert(categories[i], int(i));
    }
    // A register has a few dozen categories at most: comparing with each is
    // cheaper than hashing, until there are many.
    constexpr qsizetype fewCategories = 32;
    auto internCategory = [&](const QString &text) {
        // While there are at most 32 categories the search is linear. The append that passes 32
        // builds the hash from every entry, and later look-ups and appends go through it.
        if (categories.size() <= fewCategories) {
            for (qsizetype i = 0; i < categories.size(); ++i) {
                if (categories[i].size() == text.size() && categories[i] == text)
                    return int(i);
            }
            categories.append(text);
            if (categories.size() > fewCategories) {
                for (qsizetype i = 0; i < categories.size(); ++i)
                    categoryIndex.insert(categories[i], int(i));
            }
            return int(categories.size()) - 1;
        }
        auto it = categoryIndex.constFind(text);
        if (it == categoryIndex.constEnd()) {
            it = categoryIndex.insert(text, int(categories.size()));
            categories.append(text);
        }
        return it.value();
    };
    // Administrators read before (a contract read again) are shared only while
    // their columns read the same.
    QHash<qint32, int> joinedIndex;
    // rereading is fixed before this call adds anything, so records appended here are also
    // compared when their ID comes up again.
    const bool rereading = !joined.empty();
    for (size_t i = 0; i < joined.size(); ++i)
        joinedIndex.insert(joined[i].id, int(i));
    // The :ID parameter is bound only for a single-contract read.
    query.setSql(listSql(fields, contractId >= 0));
    if (contractId >= 0)
        query.setParam(QStringLiteral("ID"), contractId);
    query.forEachRow([&](const Query::RowView &r) {
        // Column indexes are resolved on the first row, once the query's columns are known; a
        // result with no rows resolves none.
        if (!resolved) {
            resolveColumns(query, listFieldNames, columns, fields);
            resolved = true;
        }
        ContractRow row;
        quint16 nulls = 0;
        // A field not read is Null.
        auto column = [&](ListField f) {
            // Fields left out of the SELECT read as Null and so set their bit.
            return columns[int(f)] < 0 ? QVariant() : r.value(columns[int(f)]);
        };
        // A Null marks the field; anything else is converted into `out`.
        auto read = [&](ListField f, auto &out, auto convert) {
            const QVariant v = column(f);
            if (v.isNull())
                nulls |= bit(f);
            else
                out = convert(v);
        };
        auto readInt = [&](ListField f, qint32 &out) { read(f, out, toInt); };
        auto readText = [&](ListField f, QString &out) { read(f, out, toText); };
        auto readBool = [&](ListField f, bool &out) { read(f, out, toBool); };
        // An unreadable date reads as Null: no status, and shown empty.
        auto readDate = [&](ListField f, qint64 &out) {
            const QVariant v = column(f);
            // A failed parse also zeroes the value, matching the 0 that stands for a null date.
            if (v.isNull() || !toDate(v, &out)) {
                nulls |= bit(f);
                out = 0;
            }
        };
        readInt(ListField::ContractID, row.id);
        readText(ListField::Name, row.name);
        readBool(ListField::Active, row.active);
        readText(ListField::Serial, row.serial);
        readInt(ListField::QTY, row.qty);
        readText(ListField::Notes, row.notes);
        readDate(ListField::CommencementDate, row.commencement);
        readDate(ListField::TerminationDate, row.termination);
        readBool(ListField::ReviewReminder, row.reviewReminder);
        readInt(ListField::ReminderDaysBefore, row.reminderDays);
        readInt(ListField::AdministratorID, row.administratorId);

        // A category is kept as an index into categories, so equal texts share one index.
        const QVariant category = column(ListField::Category);
        if (category.isNull())
            nulls |= bit(ListField::Category);
        else
            row.category = internCategory(toText(category));

        // Every contract of one administrator joins the same row: read it once.
        const QVariant adminId = column(ListField::AdministratorTableID);
        if (!adminId.isNull()) {
            const qint32 id = toInt(adminId);
            auto it = joinedIndex.constFind(id);
            // When re-reading, an administrator whose columns now differ gets a new record, and
            // the hash points its ID at that record. Rows read earlier keep the old record, while
            // equal columns reuse the existing index.
            if (it != joinedIndex.constEnd() && rereading) {
                AdministratorRecord a = readAdministrator(r, &columns[int(ListField::AdministratorTableID)]);
                if (!(a == joined[size_t(it.value())])) {
                    it = joinedIndex.insert(id, int(joined.size()));
                    joined.push_back(std::move(a));
                }
            } else if (it == joinedIndex.constEnd()) {
                it = joinedIndex.insert(id, int(joined.size()));
                joined.push_back(readAdministrator(r, &columns[int(ListField::AdministratorTableID)]));
            }
            row.administrator = it.value();
        }
        row.nulls = nulls;
        rows.push_back(std::move(row));
    });
}

void readPartyLinks(Query &query, const QString &sql, std::vector<PartyLinkRecord> &links,
                    std::vector<PartyRecord> &parties, QHash<qint32, int> &partyIndex)
{
    int columns[std::size(partyLinkFieldNames)];
    bool resolved = false;
    query.setSql(sql);
    query.forEachRow([&](const Query::RowView &r) {
        if (!resolved) {
            resolveColumns(query, partyLinkFieldNames, columns);
            resolved = true;
        }
        PartyLinkRecord link;
        link.contractId = toInt(r.value(columns[0]));
        link.partyId = toInt(r.value(columns[1]));
        link.linkPartyType = toInt(r.value(columns[2]));
        const QVariant partyId = r.value(columns[3]);
        // A link whose joined party is Null, with no match in the LEFT JOIN, keeps its default
        // party index.
        if (!partyId.isNull()) {
            const qint32 id = toInt(partyId);
            auto it = partyIndex.constFind(id);
            if (it == partyIndex.constEnd()) {
                // A party already in partyIndex, from this call or from an earlier one given the
                // same hash, is not read again.
                it = partyIndex.insert(id, int(parties.size()));
                parties.push_back(readParty(r, &columns[3]));
            }
            link.party = it.value();
        }
        links.push_back(link);
    });
    // The sort is stable, so the links of one contract keep the query's order.
    std::stable_sort(links.begin(), links.end(), [](const PartyLinkRecord &a, const PartyLinkRecord &b) {
        return a.contractId < b.contractId;
    });
}

void readAdministrators(Query &query, std::vector<AdministratorRecord> &administrators,
                        QHash<qint32, int> &index)
{
    int columns[std::size(administratorFieldNames)];
    bool resolved = false;
    query.setSql(ContractListSql::administrators());
    query.forEachRow([&](const Query::RowView &r) {
        if (!resolved) {
            resolveColumns(query, administratorFieldNames, columns);
            resolved = true;
        }
        AdministratorRecord a = readAdministrator(r, columns);
        // A record with a Null or repeated ID is still appended but not indexed; the hash keeps
        // the first record with each ID.
        if (!a.isNull(AdministratorRecord::ID) && !index.contains(a.id))
            index.insert(a.id, int(administrators.size()));
        administrators.push_back(std::move(a));
    });
}

} // namespace ListReader
