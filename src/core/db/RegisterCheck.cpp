/*
 * Checks an open register: CheckRegister takes the connection's storage integrity problems, then
 * checkData reads the register's tables and columns. checkData validates the settings row and its
 * version, and compares the schema with a reference built at that version by
 * CreateDatabaseAtVersion in a temporary file. It then runs SELECTs for unreadable contract dates
 * and for links to missing contracts, parties or administrators. A statement that fails inside
 * eachRow becomes one problem and checking goes on, while a PctError thrown elsewhere in checkData
 * ends the data checks with its message as the last problem. report turns both lists into lines.
 */
#include "core/db/RegisterCheck.h"

#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/RegisterUpgrade.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>
#include <optional>

namespace {

namespace Msg = DbMessages::Check;

// Lists of one kind stop here; the count of the rest is still given.
constexpr qsizetype MaxPerKind = 20;

// Keeps the first MaxPerKind problems of one kind and counts the rest. Its destructor adds the
// "more" line, so each list must go out of scope before the next kind starts: 23 adds give 20
// lines, then more(3).
class ProblemList
{
public:
    explicit ProblemList(QStringList &out) : m_out(out) {}
    ~ProblemList()
    {
        if (m_count > MaxPerKind)
            m_out << Msg::more(m_count - MaxPerKind);
    }
    void add(const QString &problem)
    {
        if (++m_count <= MaxPerKind)
            m_out << problem;
    }

private:
    QStringList &m_out;
    qsizetype m_count = 0;
};

// The stored form "yyyy-MM-dd HH:mm:ss" read without the general parser, which
// is slow over hundreds of thousands of dates; anything else takes the long way.
bool readsAsDate(const QString &text)
{
    // Exactly 19 characters with the separators at 4, 7, 10, 13 and 16 take the fast path. A month
    // of 13 fails QDate::isValid and gives false at once, while a non-digit where a digit belongs
    // falls through to DateText::fromStorage.
    if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
        text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') &&
        text.at(16) == QLatin1Char(':')) {
        auto number = [&](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                value = value * 10 + (c - u'0');
            }
            return value;
        };
        const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
        const int h = number(11, 2), mi = number(14, 2), sec = number(17, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && sec >= 0)
            return QDate::isValid(y, mo, d) && QTime::isValid(h, mi, sec);
    }
    return DateText::fromStorage(text).isValid();
}

// Runs `sql`, handing each row to `onRow`; a statement that fails is itself a problem.
void eachRow(Connection &connection, QStringList &problems, const QString &what, const QString &sql,
             const std::function<void(const Query::RowView &)> &onRow)
{
    // Only PctError is caught and recorded through Msg::unreadable with what; rows handed over
    // before the failure have already been counted by onRow.
    Query query(connection);
    query.setSql(sql);
    try {
        query.forEachRow(onRow);
    } catch (const PctError &e) {
        problems << Msg::unreadable(what, e.message());
    }
}

// Table and column names, each table with its columns in order; the names
// as the register spells them.
using Schema = QList<QPair<QString, QStringList>>;

// WHERE 1 = 0 returns no rows, but the record still lists the columns in order. The unquoted name
// is tried first, then the driver-escaped one, and if both fail the PctError ends the whole data
// check.
Schema schemaOf(Connection &connection)
{
    Schema schema;
    for (const QString &table : connection.tables()) {
        // A query's own columns, the same on every backend: the name as
        // written folds as the register's statements fold it; a name that
        // only reads quoted (made so on a server) is tried that way.
        QSqlDatabase &db = connection.database();
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)) &&
            !query.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0")
                            .arg(db.driver()->escapeIdentifier(table, QSqlDriver::TableName))))
            throw PctError(Msg::unreadable(table, connection.errorText(query.lastError())),
                           ErrorType::database());
        const QSqlRecord record = query.record();
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        schema.append({table, columns});
    }
    return schema;
}

// Returns a pointer into schema, valid only while schema lives; the first name matching in any
// letter case wins.
const QStringList *columnsOf(const Schema &schema, const QString &table)
{
    for (const auto &entry : schema)
        if (entry.first.compare(table, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
}

// The schema the upgrade scripts make at `version`, made once per version in
// a file of its own; empty when no register ever had that version.
std::optional<Schema> referenceSchema(double version, const QString &appDir)
{
    // The lock is held through the whole build, so concurrent calls for one appDir and version
    // build it once.
    static QMutex mutex;
    static QHash<QString, std::optional<Schema>> made;
    const QString key = appDir + QLatin1Char('|') + versionText(version);
    const QMutexLocker lock(&mutex);
    const auto it = made.constFind(key);
    if (it != made.constEnd())
        return *it;
    // The folder and its file are removed when dir leaves scope at return; the inner block closes
    // the connection before that.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw PctError(Msg::noReference(versionText(version), dir.errorString()), ErrorType::os());
    const QString file = dir.filePath(QStringLiteral("reference.pctdb"));
    CreateDatabaseAtVersion(file, version, appDir);
    // The result stays empty unless the built register's own rounded version equals version, so a
    // number that no step reaches exactly gets nothing to compare with.
    std::optional<Schema> schema;
    {
        Connection reference;
        reference.open(file);
        TPCTSettings settings;
        settings.Load(reference);
        // The steps stop at the last one up to `version`: another number is none of ours.
        if (roundVersion(settings.DBVersion) == version)
            schema = schemaOf(reference);
        reference.close();
    }
    // Empty results are cached too, so an unknown version is built once per appDir.
    made.insert(key, schema);
    return schema;
}

// What opening reads before anything else: the settings row and its
// version. Returns the version when it is one a register can have.
std::optional<double> checkVersion(Connection &connection, const Schema &schema, QStringList &problems)
{
    // A missing tblSettings is already reported by checkData, so it adds nothing here.
    const QStringList *settings = columnsOf(schema, QStringLiteral("tblSettings"));
    if (!settings)
        return std::nullopt;
    if (!settings->contains(QStringLiteral("DBVersion"), Qt::CaseInsensitive)) {
        problems << Msg::missingColumn(QStringLiteral("tblSettings"), QStringLiteral("DBVersion"));
        return std::nullopt;
    }
    qint64 rows = 0;
    QVariant stored;
    // Every row is counted, but only the first value is kept. A failed statement leaves rows at 0,
    // so noSettingsRow follows the unreadable message.
    eachRow(connection, problems, QStringLiteral("tblSettings"),
            QStringLiteral("SELECT DBVersion FROM tblSettings"), [&](const Query::RowView &r) {
                if (rows++ == 0)
                    stored = r.isNull(0) ? QVariant() : r.value(0);
            });
    if (rows == 0) {
        problems << Msg::noSettingsRow();
        return std::nullopt;
    }
    if (stored.isNull()) {
        problems << Msg::versionEmpty();
        return std::nullopt;
    }
    bool number = false;
    // number turns false on text that is no number; isfinite also turns away an infinite or NaN
    // result.
    const double version = roundVersion(stored.toDouble(&number));
    if (!number || !std::isfinite(version)) {
        problems << Msg::versionNotANumber(stored.toString());
        return std::nullopt;
    }
    if (version > RequiredDBVersion) {
        problems << Msg::versionNewer(versionText(version), versionText(RequiredDBVersion));
        return std::nullopt;
    }
    return version;
}

// The register's tables and columns against those its version's upgrade
// scripts make, names compared in any letter case (a server folds them).
void checkSchema(const Schema &schema, double version, const QString &appDir, QStringList &problems)
{
    const std::optional<Schema> reference = referenceSchema(version, appDir);
    if (!reference) {
        problems << Msg::versionUnknown(versionText(version));
        return;
    }
    const QString v = versionText(version);
    // Names match in any letter case and column order is ignored. Each reference table is checked
    // for missing and extra columns, then each register table for being unknown at this version.
    for (const auto &[table, columns] : *reference) {
        const QStringList *present = columnsOf(schema, table);
        if (!present) {
            problems << Msg::missingTable(table);
            continue;
        }
        for (const QString &column : columns)
            if (!present->contains(column, Qt::CaseInsensitive))
                problems << Msg::missingColumn(table, column);
        for (const QString &column : *present)
            if (!columns.contains(column, Qt::CaseInsensitive))
                problems << Msg::extraColumn(table, column, v);
    }
    for (const auto &entry : schema)
        if (!columnsOf(*reference, entry.first))
            problems << Msg::extraTable(entry.first, v);
}

void checkData(Connection &connection, const QString &appDir, QStringList &problems)
{
    const Schema schema = schemaOf(connection);
    QStringList tables;
    for (const auto &entry : schema)
        tables << entry.first.toLower();
    // has compares lower-cased names, so a server's folded spelling matches.
    auto has = [&](const char *table) { return tables.contains(QString::fromLatin1(table).toLower()); };
    for (const char *table : {"tblSettings", "tblContracts"})
        if (!has(table))
            problems << Msg::missingTable(QString::fromLatin1(table));

    // Differences are gathered apart and added only when their exact text is not in problems yet,
    // so a table reported missing above is not said twice.
    if (const std::optional<double> version = checkVersion(connection, schema, problems)) {
        QStringList differences;
        checkSchema(schema, *version, appDir, differences);
        // tblContracts missing is said already.
        for (const QString &difference : std::as_const(differences))
            if (!problems.contains(difference))
                problems << difference;
    }
    // Without tblContracts, every row check below is skipped, those of party links and linked
    // files included.
    if (!has("tblContracts"))
        return;

    {
        // eachRow's own failure line goes straight into problems and is not counted against this
        // list.
        ProblemList dates(problems);
        eachRow(connection, problems, QStringLiteral("tblContracts"),
                QStringLiteral("SELECT ID, CommencementDate, TerminationDate FROM tblContracts"),
                [&](const Query::RowView &r) {
                    // Columns 1 and 2 are the two dates and column 0 the contract; null or blank
                    // dates are no problem.
                    for (int column : {1, 2}) {
                        if (r.isNull(column))
                            continue;
                        const QString text = r.value(column).toString();
                        if (!text.trimmed().isEmpty() && !readsAsDate(text))
                            dates.add(Msg::unreadableDate(r.value(0).toLongLong(),
                                                          column == 1 ? QStringLiteral("CommencementDate")
                                                                      : QStringLiteral("TerminationDate")));
                    }
                });
    }
    if (has("tblAdministrators")) {
        ProblemList links(problems);
        // An AdministratorID that is null or 0 links to nobody. Ordering by ID means the kept
        // lines are those of the lowest contracts.
        eachRow(connection, problems, QStringLiteral("tblContracts"),
                QStringLiteral(
                    "SELECT c.ID, c.AdministratorID FROM tblContracts c WHERE c.AdministratorID IS NOT "
                    "NULL AND c.AdministratorID <> 0 AND NOT EXISTS (SELECT 1 FROM tblAdministrators a "
                    "WHERE a.ID = c.AdministratorID) ORDER BY c.ID"),
                [&](const Query::RowView &r) {
                    links.add(Msg::missingAdministrator(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    if (has("tblPartyLinks")) {
        ProblemList contracts(problems);
        eachRow(connection, problems, QStringLiteral("tblPartyLinks"),
                QStringLiteral(
                    "SELECT l.ContractID, l.PartyID FROM tblPartyLinks l WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblContracts c WHERE c.ID = l.ContractID) ORDER BY l.ContractID, l.PartyID"),
                [&](const Query::RowView &r) {
                    contracts.add(
                        Msg::partyLinkWithoutContract(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    // A link missing both its contract and its party is reported under each of the two kinds.
    if (has("tblPartyLinks") && has("tblPartys")) {
        ProblemList parties(problems);
        eachRow(connection, problems, QStringLiteral("tblPartyLinks"),
                QStringLiteral(
                    "SELECT l.ContractID, l.PartyID FROM tblPartyLinks l WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblPartys p WHERE p.ID = l.PartyID) ORDER BY l.ContractID, l.PartyID"),
                [&](const Query::RowView &r) {
                    parties.add(Msg::partyLinkWithoutParty(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    if (has("tblLinkedFiles")) {
        ProblemList files(problems);
        // DISTINCT gives one line per missing contract, however many files point at it.
        eachRow(connection, problems, QStringLiteral("tblLinkedFiles"),
                QStringLiteral(
                    "SELECT DISTINCT f.ContractID FROM tblLinkedFiles f WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblContracts c WHERE c.ID = f.ContractID) ORDER BY f.ContractID"),
                [&](const Query::RowView &r) {
                    files.add(Msg::linkedFileWithoutContract(r.value(0).toLongLong()));
                });
    }
}

} // namespace

RegisterCheckResult CheckRegister(Connection &connection, const QString &appDir)
{
    RegisterCheckResult result;
    // The storage check sits outside the try, so only checkData's PctError becomes a data problem.
    result.storageProblems = connection.integrityProblems(false);
    try {
        // Problems found before a thrown PctError stay in the list ahead of its message.
        checkData(connection, appDir, result.dataProblems);
    } catch (const PctError &e) {
        result.dataProblems << e.message();
    }
    return result;
}

QStringList RegisterCheckResult::report(const QString &location) const
{
    // With no storage problems and two data problems, the report has six lines: title, engineOk,
    // dataDamaged(2), the two problems indented two spaces, then damaged.
    QStringList lines{Msg::title(location)};
    lines << (storageProblems.isEmpty() ? Msg::engineOk() : Msg::engineDamaged(storageProblems.size()));
    for (const QString &p : storageProblems)
        lines << QStringLiteral("  ") + p;
    // The count is the list's size, so a "more" line or an unreadable line counts as one problem.
    lines << (dataProblems.isEmpty() ? Msg::dataOk() : Msg::dataDamaged(dataProblems.size()));
    for (const QString &p : dataProblems)
        lines << QStringLiteral("  ") + p;
    lines << (sound() ? Msg::sound() : Msg::damaged());
    return lines;
}
