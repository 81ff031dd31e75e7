/*
 * Implements the import command. It turns the options into source options (sheet, CSV encoding and
 * separator) and import options (date order, duplicate policy, party creation and separator).
 * Then, with the register open, it checks change rights and reads the CSV or workbook. Next it
 * guesses the column mapping from the header, applies the --map overrides, and either only plans
 * (dry run) or runs the import. The resulting ImportPlan is reported as text or JSON, and its ok()
 * decides the exit code. When the run throws a PctError, the plan is made again to report its
 * problems; if that plan has none, the error is thrown on.
 */
#include "cli/ImportCommand.h"

#include "cli/CliCommon.h"
#include "core/access/Rights.h"
#include "core/import/ContractImport.h"
#include "core/platform/Clock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Cli;

namespace {

// The positions in these lists are used as indexes: orderWords into orders, duplicateWords into
// policies, and formatWords index 1 means JSON.
const QStringList orderWords = {QStringLiteral("dmy"), QStringLiteral("mdy"), QStringLiteral("ymd")};
const QStringList duplicateWords = {QStringLiteral("skip"), QStringLiteral("update"), QStringLiteral("add")};
const QStringList formatWords = {QStringLiteral("text"), QStringLiteral("json")};

QString problemLine(const ImportProblem &p)
{
    // A row of 0 or less stands for the file as a whole rather than one row.
    QString where = p.row > 0 ? QStringLiteral("row %1").arg(p.row) : QStringLiteral("file");
    if (!p.column.isEmpty())
        where += QStringLiteral(", column \"%1\"").arg(p.column);
    if (!p.value.isEmpty())
        where += QStringLiteral(", value \"%1\"").arg(p.value);
    // For example, row 4, column "Qty", value "x" gives: row 4, column "Qty", value "x": followed
    // by the problem text.
    return where + QStringLiteral(": ") + p.what;
}

void printText(const ImportPlan &plan, const QString &source, bool dryRun, bool imported)
{
    // The same summary serves a dry run and a real import; only the lead word differs.
    const QString lead = imported ? QStringLiteral("Imported") : QStringLiteral("Would import");
    out(QStringLiteral(
            "%1 from %2: %3 new contracts, %4 updated, %5 duplicates skipped, %6 new administrators, "
            "%7 new parties.")
            .arg(lead, source)
            .arg(plan.newContracts)
            .arg(plan.updates)
            .arg(plan.skipped)
            .arg(plan.newAdministrators.size())
            .arg(plan.newParties.size()));
    // Rows with a note get one line each on stdout; problems go to stderr.
    for (const ImportRow &row : plan.rows)
        if (!row.note.isEmpty())
            out(QStringLiteral("row %1: %2").arg(row.row).arg(row.note));
    for (const ImportProblem &p : plan.problems)
        err(problemLine(p));
    // A plan with problems gets the not-imported message; the dry-run line appears only for a plan
    // without problems.
    if (!plan.ok())
        err(ImportMessages::notImported(plan.rowsWithProblems()));
    else if (dryRun)
        out(QStringLiteral("Dry run: nothing was stored."));
}

// The report is one JSON object; newContractIds is empty unless the import actually ran.
void printJson(const ImportPlan &plan, const QString &source, bool imported, const QList<int> &newIds)
{
    QJsonArray problems;
    for (const ImportProblem &p : plan.problems)
        problems.append(QJsonObject{{QStringLiteral("row"), p.row},
                                    {QStringLiteral("column"), p.column},
                                    {QStringLiteral("value"), p.value},
                                    {QStringLiteral("problem"), p.what}});
    QJsonArray notes;
    for (const ImportRow &row : plan.rows)
        if (!row.note.isEmpty())
            notes.append(QJsonObject{{QStringLiteral("row"), row.row}, {QStringLiteral("note"), row.note}});
    QJsonArray ids;
    for (const int id : newIds)
        ids.append(id);
    const QJsonObject o{
        {QStringLiteral("source"), source},
        {QStringLiteral("imported"), imported},
        {QStringLiteral("rows"), int(plan.rows.size())},
        {QStringLiteral("newContracts"), plan.newContracts},
        {QStringLiteral("updated"), plan.updates},
        {QStringLiteral("skipped"), plan.skipped},
        {QStringLiteral("newAdministrators"), QJsonArray::fromStringList(plan.newAdministrators)},
        {QStringLiteral("newParties"), QJsonArray::fromStringList(plan.newParties)},
        {QStringLiteral("newContractIds"), ids},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("problems"), problems}};
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
}

int importContracts(const ParsedArgs &args)
{
    ImportSourceOptions sourceOptions;
    sourceOptions.sheet = args.value(QStringLiteral("sheet"));
    // An encoding name that encodingFromName rejects is a usage error before any file is opened.
    if (!CsvSource::encodingFromName(args.value(QStringLiteral("encoding")), &sourceOptions.csv.encoding))
        return args.usageError(QStringLiteral("--encoding takes utf-8, windows-1252 or iso-8859-15"));
    const QString separator = args.value(QStringLiteral("separator"));
    // "tab" or a literal backslash-t gives a tab, and any single character is used as it is. An
    // empty value leaves the separator unchanged, and anything longer, such as ";;", is a usage
    // error.
    if (separator == QLatin1String("tab") || separator == QLatin1String("\\t"))
        sourceOptions.csv.separator = QLatin1Char('\t');
    else if (separator.size() == 1)
        sourceOptions.csv.separator = separator.at(0);
    else if (!separator.isEmpty())
        return args.usageError(QStringLiteral("--separator takes one character or \"tab\""));
    ImportOptions options;
    static const DateOrder orders[] = {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD};
    const int order = args.choice(QStringLiteral("date-order"));
    // Without --date-order the choice is negative and the order is detected; otherwise the index
    // picks from orders.
    options.dateOrder = order < 0 ? DateOrder::Detect : orders[order];
    static const DuplicatePolicy policies[] = {DuplicatePolicy::Skip, DuplicatePolicy::Update,
                                               DuplicatePolicy::Add};
    // std::max turns the absent choice (negative) into 0, so Skip is the default policy.
    options.duplicates = policies[std::max(0, args.choice(QStringLiteral("duplicates")))];
    options.createMissing = args.isSet(QStringLiteral("create-parties"));
    // The party separator is set only when given, so the options' own default stays otherwise.
    if (args.isSet(QStringLiteral("party-separator")))
        options.partySeparator = args.value(QStringLiteral("party-separator"));
    const bool dryRun = args.isSet(QStringLiteral("dry-run"));
    const bool json = args.choice(QStringLiteral("format")) == 1;
    const QString sourceFile = args.value(QStringLiteral("SOURCE"));
    // Only the file name, without its directory, goes into the import as the source name.
    options.sourceName = QFileInfo(sourceFile).fileName();

    return withRegister(args, [&](Session &s) {
        Connection &connection = s.dm.ADOConnection();
        // A user who may not change the register is told so before the file is read.
        RequireChangeRights(connection);
        const SourceTable table = ReadImportSource(sourceFile, sourceOptions);
        // The guessed mapping comes first, so each --map value overrides only the column it names.
        options.mapping = ImportMapping::guess(table.header);
        ImportMapping::apply(options.mapping, table.header, args.values(QStringLiteral("map")));
        ImportPlan plan;
        QList<int> newIds;
        bool imported = false;
        if (dryRun) {
            // A dry run only plans, so imported stays false and newIds stays empty.
            plan = PlanImport(connection, table, options, s.dm.Settings());
        } else {
            // The import plans inside its transaction; only a refusal needs the plan again for its problems.
            try {
                // The import date comes from the system clock, taken at the moment of the run.
                SystemClock clock;
                ImportResult result =
                    RunImport(connection, table, options, s.dm.Settings(), clock.now().date());
                plan = result.plan;
                newIds = result.newContractIds;
                imported = true;
            } catch (const PctError &) {
                // The failed run left no plan, so it is made again here. If it shows no problems,
                // the error was not about rows and is rethrown out of the lambda.
                plan = PlanImport(connection, table, options, s.dm.Settings());
                if (plan.ok())
                    throw;
            }
        }
        if (json)
            printJson(plan, sourceFile, imported, newIds);
        else
            printText(plan, sourceFile, dryRun, imported);
        // Any problem in the plan makes the exit code Failure, even after a report was printed.
        return plan.ok() ? int(Success) : int(Failure);
    });
}

} // namespace

Command importCommand()
{
    return Command::of(
        {{{QStringLiteral("import"),
           QStringLiteral("contracts from a CSV file or an .xlsx workbook (Change rights)"),
           {registerArgument(), Option::file(QStringLiteral("SOURCE"), QString(),
                                             QStringLiteral("the CSV file or .xlsx workbook"))},
           {Option::text(QStringLiteral("sheet"), QStringLiteral("NAME"),
                         QStringLiteral("the workbook's sheet (the first unless given)")),
            Option::text(
                QStringLiteral("map"), QStringLiteral("COLUMN=FIELD"),
                QStringLiteral("a column (header or number) to a field: name, serial, qty, category, "
                               "notes, commencement, termination, reminder, reminder-days, "
                               "administrator, administrator-email, local-parties, other-parties, "
                               "files or ignore; the rest are guessed from the header"))
                .many(),
            Option::choice(
                QStringLiteral("date-order"), orderWords,
                QStringLiteral("how d/m/y dates are read (detected from each column unless given)")),
            Option::flag(QStringLiteral("create-parties"),
                         QStringLiteral("create the administrators and parties the register does not hold")),
            Option::text(QStringLiteral("party-separator"), QStringLiteral("TEXT"),
                         QStringLiteral("between several parties or files in a cell (; unless given)")),
            Option::choice(QStringLiteral("duplicates"), duplicateWords,
                           QStringLiteral("a row named as a contract already there: skipped (unless given), "
                                          "updating it, or added under a numbered name")),
            Option::text(QStringLiteral("encoding"), QStringLiteral("NAME"),
                         QStringLiteral("CSV: utf-8, windows-1252 or iso-8859-15 (detected unless given)")),
            Option::text(QStringLiteral("separator"), QStringLiteral("CHAR"),
                         QStringLiteral("CSV: , ; or tab (detected unless given)")),
            Option::flag(QStringLiteral("dry-run"),
                         QStringLiteral("check every row and count; store nothing")),
            Option::choice(QStringLiteral("format"), formatWords,
                           QStringLiteral("the report (text unless given)"))},
           {}},
          importContracts}});
}
