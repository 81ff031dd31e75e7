/*
 * Brings contracts in from a spreadsheet or CSV file in two steps. ReadImportSource picks a reader
 * by the file's first bytes or its suffix. PlanImport loads the register's contract, party and
 * administrator names once, checks each mapped cell of each row, records problems by row and
 * column, resolves parties and administrators and decides for each row whether to add, update or
 * skip. RunImport repeats the plan inside one write transaction, refuses when problems remain,
 * creates the new administrators and parties, then inserts or updates each contract with its
 * links, reporting progress and throwing on cancel so nothing is committed.
 */
#include "core/import/ContractImport.h"

#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/contracts/ContractSql.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"
#include "core/import/XlsxSource.h"
#include "core/parties/PartyStore.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

// Uses the ImportMessages context, the same as the message functions at the end, so all import
// texts translate together.
QString tr(const char *text)
{
    return QCoreApplication::translate("ImportMessages", text);
}

// The longest text a single-line field takes: what a spreadsheet column of
// names holds, and what the register's other writers let through.
constexpr int maxTextLength = 255;
// The limit for each linked file path, checked per path after splitting.
constexpr int maxPathLength = 4096;

// RegisterNames reads these by column position (0 the ID, 1 the name, 2 the serial or e-mail), so
// the select lists and the readers must keep the same order.
const QString selectContracts = QStringLiteral("SELECT ID, Name, Serial FROM tblContracts;");
const QString selectParties = QStringLiteral("SELECT ID, PartyName FROM tblPartys;");
const QString selectAdministrators =
    QStringLiteral("SELECT ID, AdministratorName, AdministratorEmail FROM tblAdministrators;");

// The case-blind key used for every lookup here: " acme ltd " and "ACME LTD" both give "ACME LTD".
QString key(const QString &name)
{
    return name.trimmed().toUpper();
}

// A contract's identity for finding duplicates: its name, and its serial
// number when the file gives serial numbers (letter case ignored).
QString contractKey(const QString &name, const QString &serial, bool bySerial)
{
    // The separator keeps name AB with serial C apart from name A with serial BC. Without a serial
    // column only the name counts.
    return bySerial ? key(name) + QChar(0x1F) + key(serial) : key(name);
}

// What the register holds, by name (letter case ignored).
struct RegisterNames
{
    QHash<QString, int> contracts;                          // by contractKey
    QHash<QString, std::pair<QString, int>> parties;        // key → stored name, ID
    QHash<QString, std::pair<QString, int>> administrators; // by name
    QHash<QString, std::pair<QString, int>> adminEmails;    // by e-mail

    // bySerial must be the value PlanImport uses when keying file rows, or register contracts and
    // file rows would be keyed differently.
    RegisterNames(Connection &connection, bool bySerial)
    {
        Query query(connection);
        query.setSql(selectContracts);
        query.forEachRow([&](const Query::RowView &row) {
            // insert replaces, so of several register contracts with one key, the last one read
            // gives the ID.
            contracts.insert(contractKey(row.value(1).toString(), row.value(2).toString(), bySerial),
                             row.value(0).toInt());
        });
        query.setSql(selectParties);
        query.forEachRow([&](const Query::RowView &row) {
            const QString name = row.value(1).toString().trimmed();
            // Blank names are left out; of names equal but for case and spacing, the first one
            // read keeps its stored spelling and ID.
            if (!name.isEmpty() && !parties.contains(key(name)))
                parties.insert(key(name), {name, row.value(0).toInt()});
        });
        query.setSql(selectAdministrators);
        query.forEachRow([&](const Query::RowView &row) {
            const QString name = row.value(1).toString().trimmed();
            const QString email = row.value(2).toString().trimmed();
            if (!name.isEmpty() && !administrators.contains(key(name)))
                administrators.insert(key(name), {name, row.value(0).toInt()});
            // The e-mail map keeps the administrator's name along with its ID, so a match by
            // e-mail links that administrator.
            if (!email.isEmpty() && !adminEmails.contains(key(email)))
                adminEmails.insert(key(email), {name, row.value(0).toInt()});
        });
    }
};

bool looksLikeEmail(const QString &text)
{
    // Only a rough test: "a@b" passes, "Jo Smith" fails for lack of "@", and "a b@c" fails for its
    // space.
    return text.contains(QLatin1Char('@')) && !text.contains(QLatin1Char(' '));
}

// Text as the cell gives it; our own CSV's guard quote before a value a
// spreadsheet would run as a formula goes again.
QString cellText(const SourceCell &cell)
{
    // Only a text cell of two or more characters starting with an apostrophe and one of the listed
    // characters loses the apostrophe: "'=SUM(A1)" gives "=SUM(A1)", while "'hello" stays as it
    // is.
    if (cell.kind == SourceCell::Kind::Text && cell.text.size() > 1 &&
        cell.text.front() == QLatin1Char('\'')) {
        const QChar second = cell.text.at(1);
        if (second == QLatin1Char('=') || second == QLatin1Char('+') || second == QLatin1Char('-') ||
            second == QLatin1Char('@') || second == QLatin1Char('\t') || second == QLatin1Char('\r'))
            return cell.text.mid(1);
    }
    return cell.text;
}

// A whole number in 32 bits from a number cell or text ("12", "+3", "1e3" is not).
std::optional<qint64> wholeNumber(const SourceCell &cell, bool *notWhole)
{
    *notWhole = false;
    // Number and boolean cells use their numeric value: NaN, infinities and fractions are not
    // whole; a magnitude above 4e18 gives no value with notWhole false, which the caller reports
    // as too large. The bound lies below the 64-bit limit, so the cast that follows is defined.
    if (cell.kind == SourceCell::Kind::Number || cell.kind == SourceCell::Kind::Boolean) {
        if (!std::isfinite(cell.number) || cell.number != std::floor(cell.number)) {
            *notWhole = true;
            return std::nullopt;
        }
        if (std::fabs(cell.number) > 4e18)
            return std::nullopt;
        return qint64(cell.number);
    }
    // Text is tried first as an integer ("+3" gives 3), then as a number, so "12.0" gives 12 and
    // "12.5" is not whole.
    const QString text = cellText(cell).trimmed();
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        return v;
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d)) {
        if (d != std::floor(d)) {
            *notWhole = true;
            return std::nullopt;
        }
        if (std::fabs(d) < 4e18)
            return qint64(d);
    }
    *notWhole = true;
    return std::nullopt;
}

std::optional<bool> booleanOf(const SourceCell &cell)
{
    // Any non-zero number counts as yes.
    if (cell.kind == SourceCell::Kind::Boolean || cell.kind == SourceCell::Kind::Number)
        return cell.number != 0;
    // Text is matched, trimmed and lower-cased, against the two word lists; anything else, empty
    // text included, gives no value, and the callers skip empty cells before calling.
    const QString t = cellText(cell).trimmed().toLower();
    static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"),
                                    QStringLiteral("1"),    QStringLiteral("x"),   QStringLiteral("on"),
                                    QStringLiteral("wahr"), QStringLiteral("ja"),  QStringLiteral("\u2713")};
    static const QStringList no = {QStringLiteral("false"), QStringLiteral("no"),  QStringLiteral("n"),
                                   QStringLiteral("0"),     QStringLiteral("off"), QStringLiteral("falsch"),
                                   QStringLiteral("nein"),  QStringLiteral("-")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

// Splits on line breaks, then on the separator when one is set; parts are trimmed, blanks dropped,
// and case-blind repeats dropped with the first spelling kept: "Acme; acme ;Beta" with ";" gives
// Acme, Beta.
QStringList splitNames(const QString &text, const QString &separator)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList out;
    QSet<QString> seen;
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList parts = separator.isEmpty() ? QStringList{line} : line.split(separator);
        for (const QString &part : parts) {
            const QString name = part.trimmed();
            if (!name.isEmpty() && !seen.contains(key(name))) {
                seen.insert(key(name));
                out << name;
            }
        }
    }
    return out;
}

QVariant dateParam(const QString &isoDate)
{
    // An empty date becomes a typed null, so the column stores NULL instead of an empty text.
    if (isoDate.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return DateText::toStorage(QDate::fromString(isoDate, Qt::ISODate));
}

} // namespace

// The words round-trip through duplicatePolicyFromWord.
QString duplicatePolicyWord(DuplicatePolicy policy)
{
    switch (policy) {
    case DuplicatePolicy::Skip:
        return QStringLiteral("skip");
    case DuplicatePolicy::Update:
        return QStringLiteral("update");
    case DuplicatePolicy::Add:
        return QStringLiteral("add");
    }
    return {};
}

bool duplicatePolicyFromWord(const QString &word, DuplicatePolicy *policy)
{
    // Matched case-blind against each policy's word; with no match *policy is left untouched and
    // false is returned.
    for (const DuplicatePolicy p : {DuplicatePolicy::Skip, DuplicatePolicy::Update, DuplicatePolicy::Add}) {
        if (word.compare(duplicatePolicyWord(p), Qt::CaseInsensitive) == 0) {
            *policy = p;
            return true;
        }
    }
    return false;
}

SourceTable ReadImportSource(const QString &fileName, const ImportSourceOptions &options)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw PctError(tr("The file %1 cannot be read: %2").arg(fileName, file.errorString()));
    // Only the first eight bytes are read, enough to tell a workbook by its signature before a
    // reader is chosen.
    const QByteArray head = file.read(8);
    file.close();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Zip packages and old workbooks go to the workbook reader, which names them.
    if (head.startsWith("PK\x03\x04") || head.startsWith("\xD0\xCF\x11\xE0") ||
        suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return XlsxSource::readFile(fileName, options.sheet, options.maxRows);
    // The CSV options come from the caller, but the row limit is the import's own, so both readers
    // stop at the same count.
    CsvSource::Options csv = options.csv;
    csv.maxRows = options.maxRows;
    return CsvSource::readFile(fileName, csv);
}

int ImportPlan::rowsWithProblems() const
{
    // Problems of the whole file use row 0 and count together as one row: three problems on row 5
    // and two on row 0 give 2.
    QSet<int> rowsSeen;
    for (const ImportProblem &p : problems)
        rowsSeen.insert(p.row);
    return int(rowsSeen.size());
}

ImportPlan PlanImport(Connection &connection, const SourceTable &table, const ImportOptions &options,
                      const TPCTSettings &settings)
{
    ImportPlan plan;
    plan.header = table.header;
    QList<ImportField> mapping = options.mapping;
    // The mapping is cut or padded with Ignore to the header's length, so every column index has
    // exactly one field.
    mapping.resize(table.header.size(), ImportField::Ignore);
    // Mapping any column to Serial makes name and serial together the duplicate key, for the
    // register as well as the file.
    const bool bySerial = mapping.contains(ImportField::Serial);
    const RegisterNames names(connection, bySerial);
    const auto columnName = [&](qsizetype c) {
        return table.header.value(c).isEmpty() ? tr("column %1").arg(c + 1) : table.header.value(c);
    };
    // Without a name column no row is checked: the plan holds a single problem and no rows.
    if (!mapping.contains(ImportField::Name)) {
        plan.problems.append({0, {}, {}, tr("no column is mapped to the contract name")});
        return plan;
    }
    // The order of each date column.
    QHash<qsizetype, DateOrder> orders;
    for (qsizetype c = 0; c < mapping.size(); ++c) {
        if (mapping.at(c) != ImportField::Commencement && mapping.at(c) != ImportField::Termination)
            continue;
        // A chosen order applies to every date column; Detect looks at all of a column's cells,
        // and a column whose dates read either way is listed and gets a file-wide problem.
        if (options.dateOrder != DateOrder::Detect) {
            orders.insert(c, options.dateOrder);
            continue;
        }
        QList<const SourceCell *> cells;
        for (const SourceRow &row : table.rows)
            cells << &row.at(c);
        const ImportDates::ColumnOrder order = ImportDates::detectOrder(cells);
        orders.insert(c, order.order);
        if (order.ambiguous) {
            plan.ambiguousDateColumns << columnName(c);
            plan.problems.append({0,
                                  columnName(c),
                                  {},
                                  tr("every date reads both as day/month and as month/day; choose the date "
                                     "order")});
        }
    }
    QHash<int, QString> raggedRows;
    // Rows the reader found malformed, keyed by their row number in the file, become a row-wide
    // problem below.
    for (const auto &[row, what] : table.rowProblems)
        raggedRows.insert(row, what);

    QHash<QString, qsizetype> fileNames; // contractKey → index in plan.rows of the row that holds it
    // Keys of administrators and parties already listed as new, so each is listed once however
    // many rows name it.
    QSet<QString> newAdministratorKeys, newPartyKeys;

    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const SourceRow &row = table.rows.at(r);
        ImportRow ir;
        // The reader's row number when it gives one, else the index plus 2, the header being row
        // 1: index 0 is row 2.
        ir.row = table.rowNumbers.value(r, int(r) + 2);
        // Each row starts as a new contract with the settings' reminder defaults; cells then
        // overwrite what they give.
        ir.record = NewContractRecord(settings);
        ir.record.reviewReminder = settings.DefReminderState;
        ir.record.reminderDays = settings.DefReminderTimeDays;
        // Problems added beyond this count belong to this row; rowFine below compares against it.
        const qsizetype problemsBefore = plan.problems.size();
        const auto problem = [&](qsizetype c, const QString &value, const QString &what) {
            // A column below 0 marks a problem of the whole row, shown without a column name.
            plan.problems.append({ir.row, c < 0 ? QString() : columnName(c), value, what});
        };
        if (raggedRows.contains(ir.row))
            problem(-1, {}, raggedRows.value(ir.row));
        QString adminValue, adminEmail;
        qsizetype adminColumn = -1, adminEmailColumn = -1;
        for (qsizetype c = 0; c < mapping.size(); ++c) {
            const ImportField field = mapping.at(c);
            if (field == ImportField::Ignore)
                continue;
            const SourceCell &cell = row.at(c);
            // A cell the reader could not read reports the reader's text and is not checked any
            // further.
            if (cell.kind == SourceCell::Kind::Broken) {
                problem(c, {}, cell.text);
                continue;
            }
            const QString text = cellText(cell);
            const QString trimmed = text.trimmed();
            // Checks the trimmed text; a value that is too long is shown by its first 40
            // characters and its length.
            const auto checkLength = [&](int limit) {
                if (trimmed.size() <= limit)
                    return true;
                problem(c, trimmed.left(40) + QStringLiteral("…"),
                        tr("longer than %1 characters (%2)").arg(limit).arg(trimmed.size()));
                return false;
            };
            // The fields the row actually gives; an update later copies only these, so empty cells
            // leave stored values alone.
            if (!cell.isEmpty())
                ir.given << field;
            switch (field) {
            case ImportField::Ignore:
                break;
            case ImportField::Name:
                if (trimmed.isEmpty())
                    problem(c, {}, tr("the contract name is empty"));
                else if (checkLength(maxTextLength))
                    ir.record.name = trimmed;
                break;
            case ImportField::Serial:
                if (checkLength(maxTextLength))
                    ir.record.serial = trimmed;
                break;
            case ImportField::Category:
                if (checkLength(maxTextLength))
                    ir.record.category = trimmed;
                break;
            // Notes keep their untrimmed text, line breaks included.
            case ImportField::Notes:
                ir.record.notes = notesWithCrLf(text);
                break;
            case ImportField::Quantity:
            // Example: "3.5" is not whole; "5000000000" reads as an integer but lies outside 32
            // bits, so it is too large. A quantity may be negative, reminder days may not.
            case ImportField::ReminderDays: {
                // An empty cell keeps the starting value.
                if (cell.isEmpty())
                    break;
                bool notWhole = false;
                const auto n = wholeNumber(cell, &notWhole);
                if (!n)
                    problem(c, trimmed, notWhole ? tr("not a whole number") : tr("the number is too large"));
                else if (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
                    problem(c, trimmed, tr("the number is too large"));
                else if (field == ImportField::Quantity)
                    ir.record.qty = *n;
                else if (*n < 0)
                    problem(c, trimmed, tr("the reminder days cannot be negative"));
                else
                    ir.record.reminderDays = *n;
                break;
            }
            case ImportField::Reminder: {
                if (cell.isEmpty())
                    break;
                const auto b = booleanOf(cell);
                if (!b)
                    problem(c, trimmed, tr("neither yes nor no (true/false, yes/no, 1/0)"));
                else
                    ir.record.reviewReminder = *b;
                break;
            }
            case ImportField::Commencement:
            case ImportField::Termination: {
                if (cell.isEmpty())
                    break;
                bool outOfRange = false;
                // Every date column was given an order in orders above; a valid date is kept as
                // ISO text, which dateParam turns into the storage form when the row is inserted.
                const QDate date = ImportDates::parse(cell, orders.value(c), &outOfRange);
                if (!date.isValid()) {
                    problem(c, trimmed,
                            outOfRange ? tr("the date is out of range (1900-01-01 to 9999-12-31)")
                                       : tr("not a date (2025-01-31, 31.01.2025, 31/01/2025 or 01/31/2025)"));
                    break;
                }
                (field == ImportField::Commencement ? ir.record.commencementDate
                                                    : ir.record.terminationDate) = date.toString(Qt::ISODate);
                break;
            }
            case ImportField::Administrator:
                // Administrator and e-mail are only collected here and resolved after the loop,
                // once both columns have been seen; their columns are kept to place any problem.
                if (checkLength(maxTextLength)) {
                    adminValue = trimmed;
                    adminColumn = c;
                }
                break;
            case ImportField::AdministratorEmail:
                if (checkLength(maxTextLength)) {
                    adminEmail = trimmed;
                    adminEmailColumn = c;
                }
                break;
            case ImportField::LocalParties:
            case ImportField::OtherParties: {
                QList<LinkedParty> &list =
                    field == ImportField::LocalParties ? ir.record.localParties : ir.record.otherParties;
                for (const QString &name : splitNames(text, options.partySeparator)) {
                    if (name.size() > maxTextLength) {
                        problem(c, name.left(40) + QStringLiteral("…"),
                                tr("a party name longer than %1 characters").arg(maxTextLength));
                        continue;
                    }
                    // A known party links with the register's spelling and ID.
                    const auto found = names.parties.find(key(name));
                    if (found != names.parties.end()) {
                        LinkParty(list, {found->first, found->second});
                    } else if (options.createMissing) {
                        // An unknown party gets ID 0 as a placeholder that RunImport replaces once
                        // the party is created; each new name is listed once, with its first
                        // spelling.
                        list.append({name, 0});
                        if (!newPartyKeys.contains(key(name))) {
                            newPartyKeys.insert(key(name));
                            plan.newParties << name;
                        }
                    } else {
                        problem(c, name,
                                tr("no party of this name in the register (allow creating parties)"));
                    }
                }
                break;
            }
            case ImportField::Files:
                // File paths are split with the party separator too, so splitNames drops repeats
                // that differ only in case; an exact repeat already on the record is not added
                // again.
                for (const QString &path : splitNames(text, options.partySeparator)) {
                    if (path.size() > maxPathLength)
                        problem(c, path.left(40) + QStringLiteral("…"), tr("the path is too long"));
                    else if (!ir.record.files.contains(LinkedFile{path}))
                        ir.record.files.append({path});
                }
                break;
            }
        }
        // The administrator: by name, by e-mail, or new.
        if (!adminValue.isEmpty() || !adminEmail.isEmpty()) {
            ir.administratorSet = true;
            // An administrator value containing "@" and no space is taken as the e-mail, unless an
            // e-mail column gives one.
            const bool valueIsEmail = looksLikeEmail(adminValue);
            const QString email = !adminEmail.isEmpty() ? adminEmail : valueIsEmail ? adminValue : QString();
            std::optional<std::pair<QString, int>> found;
            // A plain name is looked up by name only, and the e-mail is looked up only when no
            // plain name was given: an unknown "Jo Smith" with a known e-mail finds nothing and,
            // when creating is allowed, makes a new administrator "Jo Smith".
            if (!adminValue.isEmpty() && !valueIsEmail && names.administrators.contains(key(adminValue)))
                found = names.administrators.value(key(adminValue));
            else if (!email.isEmpty() && names.adminEmails.contains(key(email)) &&
                     (adminValue.isEmpty() || valueIsEmail))
                found = names.adminEmails.value(key(email));
            if (found) {
                ir.record.administratorId = found->second;
            } else if (options.createMissing) {
                // A new administrator is named by the plain name, or by the e-mail when that is
                // all the row gives.
                ir.administratorName = adminValue.isEmpty() || valueIsEmail ? email : adminValue;
                ir.administratorEmail = email;
                // The e-mail is checked only for a new administrator, and reported at the e-mail
                // column when there is one.
                if (!email.isEmpty() && !PlausibleEmailAddresses(email))
                    problem(adminEmailColumn >= 0 ? adminEmailColumn : adminColumn, email,
                            tr("not an e-mail address"));
                if (!newAdministratorKeys.contains(key(ir.administratorName))) {
                    newAdministratorKeys.insert(key(ir.administratorName));
                    plan.newAdministrators << ir.administratorName;
                }
            } else {
                problem(adminColumn >= 0 ? adminColumn : adminEmailColumn,
                        adminValue.isEmpty() ? email : adminValue,
                        tr("no administrator of this name or e-mail in the register (allow creating "
                           "administrators)"));
            }
        }
        // A termination before the commencement is a problem of the whole row.
        if (EndsBeforeItStarts(ir.record))
            problem(-1, ir.record.terminationDate,
                    tr("the termination date is before the commencement date"));

        const bool rowFine = plan.problems.size() == problemsBefore;
        // Duplicates: the register's contracts and the rows above.
        const QString nameKey = contractKey(ir.record.name, ir.record.serial, bySerial);
        // Rows with problems and rows without a name are not compared for duplicates and never
        // enter fileNames.
        if (rowFine && !ir.record.name.isEmpty()) {
            const auto inRegister = names.contracts.constFind(nameKey);
            const auto inFile = fileNames.constFind(nameKey);
            const bool duplicate = inRegister != names.contracts.constEnd() || inFile != fileNames.constEnd();
            if (duplicate) {
                // A match among the rows above is named in preference to one in the register.
                const QString where = inFile != fileNames.constEnd()
                                          ? (bySerial ? tr("row %1 has the same name and serial number")
                                                      : tr("row %1 has the same name"))
                                                .arg(plan.rows.at(*inFile).row)
                                          : (bySerial ? tr("the register holds a contract of this name and "
                                                           "serial number")
                                                      : tr("the register holds a contract of this name"));
                switch (options.duplicates) {
                case DuplicatePolicy::Skip:
                    // A skipped row stays out of fileNames, so a later repeat is still compared
                    // with the row kept first.
                    ir.action = ImportAction::Skip;
                    ir.note = tr("skipped: %1").arg(where);
                    break;
                case DuplicatePolicy::Update:
                    // Example: rows 2 and 3 have a name the register lacks; row 3 takes over row
                    // 2's action and existing ID, and row 2 becomes Skip, "replaced by row 3".
                    if (inFile != fileNames.constEnd()) {
                        // The later row wins: it takes the earlier one's place.
                        ImportRow &earlier = plan.rows[*inFile];
                        ir.action = earlier.action;
                        ir.existingId = earlier.existingId;
                        earlier.action = ImportAction::Skip;
                        earlier.note = tr("replaced by row %1").arg(ir.row);
                    } else {
                        ir.action = ImportAction::Update;
                        ir.existingId = *inRegister;
                    }
                    ir.note = tr("updates: %1").arg(where);
                    break;
                case DuplicatePolicy::Add:
                    // Add leaves the action as it started and only notes the duplicate.
                    ir.note = tr("added again: %1").arg(where);
                    break;
                }
            }
            // The key then points at this row's index, the size before it is appended, so a later
            // repeat meets the latest kept row.
            if (ir.action != ImportAction::Skip)
                fileNames.insert(nameKey, plan.rows.size());
        }
        // Every row enters the plan, rows with problems too.
        plan.rows << ir;
    }
    // The counts come from the final actions, after later rows may have turned earlier ones into
    // Skip.
    for (const ImportRow &ir : plan.rows) {
        switch (ir.action) {
        case ImportAction::New:
            ++plan.newContracts;
            break;
        case ImportAction::Update:
            ++plan.updates;
            break;
        case ImportAction::Skip:
            ++plan.skipped;
            break;
        }
    }
    return plan;
}

namespace {

void insertLinks(Query &query, int contractId, const ContractRecord &record)
{
    // Local links first, then other ones; the link type is stored as its integer value.
    for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other}) {
        for (const LinkedParty &party : record.parties(type)) {
            // The one query is reused, so the statement and parameters are set afresh for each
            // link.
            query.setSql(ContractSql::insertPartyLink());
            query.clearParams();
            query.setParam(QStringLiteral("ContractID"), contractId);
            query.setParam(QStringLiteral("PartyID"), party.id);
            query.setParam(QStringLiteral("LinkPartyType"), int(type));
            query.execSql();
        }
    }
    for (const LinkedFile &file : record.files) {
        query.setSql(ContractSql::insertLinkedFile());
        query.clearParams();
        query.setParam(QStringLiteral("ContractID"), contractId);
        query.setParam(QStringLiteral("FilePath"), file.path);
        query.execSql();
    }
}

int insertContractRow(Query &query, const ContractRecord &record)
{
    query.setSql(ContractSql::insertContract());
    query.clearParams();
    query.setParam(QStringLiteral("Name"), record.name);
    query.setParam(QStringLiteral("Serial"), record.serial);
    query.setParam(QStringLiteral("Notes"), record.notes);
    // Both were checked to fit 32 bits during planning.
    query.setParam(QStringLiteral("QTY"), qint32(record.qty));
    query.setParam(QStringLiteral("ReminderDaysBefore"), qint32(record.reminderDays));
    query.setParam(QStringLiteral("ReviewReminder"), record.reviewReminder);
    query.setParam(QStringLiteral("CommencementDate"), dateParam(record.commencementDate));
    query.setParam(QStringLiteral("TerminationDate"), dateParam(record.terminationDate));
    // No administrator and a blank category are stored as typed nulls.
    query.setParam(QStringLiteral("AdministratorID"), record.administratorId == NoAdministrator
                                                          ? QVariant(QMetaType::fromType<int>())
                                                          : QVariant(record.administratorId));
    query.setParam(QStringLiteral("Category"), record.category.trimmed().isEmpty()
                                                   ? QVariant(QMetaType::fromType<QString>())
                                                   : QVariant(record.category));
    query.execSql();
    // The new contract's ID is read back with a further statement on the same connection, right
    // after the insert.
    query.setSql(ContractSql::selectNewId());
    query.clearParams();
    query.open();
    const int id = query.field(QStringLiteral("NewID")).asInteger();
    query.close();
    return id;
}

} // namespace

ImportResult RunImport(Connection &connection, const SourceTable &table, const ImportOptions &options,
                       const TPCTSettings &settings, QDate today, const ImportProgress &progress)
{
    // Rights are checked before the transaction opens.
    RequireChangeRights(connection);
    Transaction transaction(connection);
    ImportResult result;
    // The plan is made again inside the transaction, so duplicates and names are judged against
    // the register as this write sees it.
    result.plan = PlanImport(connection, table, options, settings);
    ImportPlan &plan = result.plan;
    // When the plan is not ok, the whole import is refused with the number of rows that have
    // problems.
    if (!plan.ok())
        throw PctError(ImportMessages::notImported(plan.rowsWithProblems()));

    // New administrators and parties first; the rows then link them.
    QHash<QString, int> createdAdministrators, createdParties;
    QHash<QString, int> partyDisplay;
    QHash<QString, QString> partyName;
    // Only rows that will be written create administrators and parties, with one administrator per
    // case-blind name.
    for (const ImportRow &ir : std::as_const(plan.rows)) {
        if (ir.action == ImportAction::Skip)
            continue;
        if (ir.administratorSet && ir.record.administratorId == NoAdministrator &&
            !createdAdministrators.contains(key(ir.administratorName))) {
            PartyFields fields;
            fields.name = ir.administratorName;
            fields.email = ir.administratorEmail;
            fields.display = std::nullopt;
            createdAdministrators.insert(key(ir.administratorName),
                                         SavePartyRecord(connection, RecordKind::Administrator, -1, fields));
        }
        for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
            for (const LinkedParty &p : ir.record.parties(type))
                if (p.id == 0) {
                    // A party used both as local and as other gets both display flags, and the
                    // first spelling seen is kept.
                    partyDisplay[key(p.name)] |=
                        type == PartyLinkType::Local ? PartyListMode::Local : PartyListMode::Other;
                    if (!partyName.contains(key(p.name)))
                        partyName.insert(key(p.name), p.name);
                }
    }
    for (const QString &name : std::as_const(plan.newParties)) {
        // Parties named only by skipped rows are not created.
        if (!partyDisplay.contains(key(name)))
            continue;
        PartyFields fields;
        fields.name = partyName.value(key(name));
        fields.display = partyDisplay.value(key(name));
        createdParties.insert(key(name), SavePartyRecord(connection, RecordKind::Party, -1, fields));
    }

    // Progress counts only the rows that are written.
    const int total = plan.newContracts + plan.updates;
    int done = 0;
    Query query(connection);
    // A clock fixed at midnight of today is passed to LoadContract, so the load sees the import's
    // date.
    const FixedClock clock(QDateTime(today, QTime(0, 0)));
    const QString historyText = QStringLiteral("imported from %1").arg(options.sourceName);
    for (ImportRow &ir : plan.rows) {
        if (ir.action == ImportAction::Skip)
            continue;
        ContractRecord &record = ir.record;
        // Placeholder IDs from planning are replaced by the IDs of the records just created.
        if (ir.administratorSet && record.administratorId == NoAdministrator)
            record.administratorId = createdAdministrators.value(key(ir.administratorName), NoAdministrator);
        for (const PartyLinkType type : {PartyLinkType::Local, PartyLinkType::Other})
            for (LinkedParty &p : record.parties(type))
                if (p.id == 0)
                    p.id = createdParties.value(key(p.name));
        if (ir.action == ImportAction::New) {
            const int id = insertContractRow(query, record);
            record.id = id;
            insertLinks(query, id, record);
            // A new contract gets a single history row, field Import, naming the source, instead
            // of one row per field.
            RecordHistory(connection, HistoryTable::contracts, id, HistoryAction::insert,
                          {{QStringLiteral("Import"), QString(), historyText}});
            result.newContractIds << id;
        } else {
            // An update starts from the contract as stored now and changes only the fields the row
            // gave.
            ContractLoad load = LoadContract(connection, ir.existingId, settings, clock);
            if (!load.found)
                throw PctError(tr("Row %1: the contract to update was deleted meanwhile.").arg(ir.row));
            ContractRecord &stored = load.record;
            // Parties and files are added to those stored and none is removed; either
            // administrator column sets the administrator; the name, being the match key, is never
            // changed.
            for (const ImportField field : std::as_const(ir.given)) {
                switch (field) {
                case ImportField::Serial:
                    stored.serial = record.serial;
                    break;
                case ImportField::Quantity:
                    stored.qty = record.qty;
                    break;
                case ImportField::Category:
                    stored.category = record.category;
                    break;
                case ImportField::Notes:
                    stored.notes = record.notes;
                    break;
                case ImportField::Commencement:
                    stored.commencementDate = record.commencementDate;
                    break;
                case ImportField::Termination:
                    stored.terminationDate = record.terminationDate;
                    break;
                case ImportField::Reminder:
                    stored.reviewReminder = record.reviewReminder;
                    break;
                case ImportField::ReminderDays:
                    stored.reminderDays = record.reminderDays;
                    break;
                case ImportField::Administrator:
                case ImportField::AdministratorEmail:
                    stored.administratorId = record.administratorId;
                    break;
                case ImportField::LocalParties:
                    for (const LinkedParty &p : std::as_const(record.localParties))
                        LinkParty(stored.localParties, p);
                    break;
                case ImportField::OtherParties:
                    for (const LinkedParty &p : std::as_const(record.otherParties))
                        LinkParty(stored.otherParties, p);
                    break;
                case ImportField::Files:
                    for (const LinkedFile &f : std::as_const(record.files))
                        if (!stored.files.contains(f))
                            stored.files.append(f);
                    break;
                case ImportField::Name:
                case ImportField::Ignore:
                    break;
                }
            }
            SaveContractAtOnce(connection, stored, today);
            result.updatedContractIds << stored.id;
        }
        ++done;
        // A progress callback that returns false cancels: the throw skips the commit below, so
        // nothing is stored.
        if (progress && !progress(done, total))
            throw PctError(ImportMessages::cancelled());
    }
    transaction.commit();
    return result;
}

namespace ImportMessages {

QString cancelled()
{
    return tr("The import was cancelled; nothing was stored.");
}

QString notImported(int rowsWithProblems)
{
    // %n picks the plural form for the number of rows.
    return QCoreApplication::translate("ImportMessages", "%n row(s) have problems; nothing was imported.",
                                       nullptr, rowsWithProblems);
}

} // namespace ImportMessages
