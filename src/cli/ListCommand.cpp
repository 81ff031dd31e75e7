/*
 * Implements ListSelection, which `list` and `export` share, and the list command. read must run
 * first: it turns the options into a status choice, category, search text, a clock and the column
 * order. load then sets up a ContractList the way the grid first shows it and fetches only what is
 * needed. list reads the selection, opens the register, loads the rows and writes them to stdout
 * as text, CSV or JSON through the table writers.
 */
#include "cli/ListCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/contracts/Collation.h"
#include "core/contracts/ContractColumns.h"
#include "core/contracts/ContractList.h"
#include "core/dates/DateText.h"
#include "core/export/ExportOutput.h"
#include "core/export/TableWriters.h"
#include "core/platform/Clock.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Cli;

// The enumerators must follow the order of the --format choice list, because the choice index is
// cast straight to Format.
enum class Format
{
    Text,
    Csv,
    Json
};

// Used for the unknown-column message; lists the storage key of every main column in enum order.
QString validKeys()
{
    QStringList keys;
    for (int i = 0; i < mainColumnCount; ++i)
        keys << ContractColumns::of(MainColumn(i))->keyText();
    return keys.join(QStringLiteral(", "));
}

} // namespace

QList<Option> ListSelection::options()
{
    return {Option::choice(QStringLiteral("status"),
                           {QStringLiteral("current"), QStringLiteral("review"), QStringLiteral("expired"),
                            QStringLiteral("none")},
                           QStringLiteral("only the contracts of that status")),
            Option::text(QStringLiteral("category"), QStringLiteral("TEXT"),
                         QStringLiteral("only that category")),
            Option::text(QStringLiteral("search"), QStringLiteral("TEXT"),
                         QStringLiteral("only rows with TEXT in a shown column, as the grid searches")),
            Option::instant(QStringLiteral("at"), QStringLiteral("the present instant the statuses are for")),
            Option::text(QStringLiteral("columns"), QStringLiteral("KEY,..."),
                         QStringLiteral("the columns by storage key, in this order"))};
}

bool ListSelection::read(const ParsedArgs &args)
{
    // Reports the usage problem and yields false, so each failure below is a single return.
    auto usage = [&](const QString &problem) {
        args.usageError(problem);
        return false;
    };
    // StatusChoice::All applies when --status is absent; otherwise it is the index of the chosen
    // word.
    statusChoice = args.choice(QStringLiteral("status"), StatusChoice::All);
    categoryText = args.value(QStringLiteral("category"));
    searchText = args.value(QStringLiteral("search"));
    if (args.isSet(QStringLiteral("at")))
        clock = std::make_unique<FixedClock>(args.instant(QStringLiteral("at")));
    else
        clock = std::make_unique<SystemClock>();

    // The chosen columns in the order given; without a choice, the columns a
    // user who never chose sees, in the grid's order.
    columns.clear();
    // Reset to the default flags, which the branch without --columns relies on for default
    // visibility.
    shown = MainColumnFlags();
    if (args.isSet(QStringLiteral("columns"))) {
        // With --columns every column is hidden first, and only the named ones are shown again.
        for (int i = 0; i < mainColumnCount; ++i)
            shown.setVisible(MainColumn(i), false);
        shown.contractName = true; // always shown, always searched
        for (const QString &part : args.value(QStringLiteral("columns")).split(QLatin1Char(','))) {
            const ContractColumns::Info *info = ContractColumns::ofKey(part.trimmed());
            if (!info)
                return usage(QStringLiteral("unknown column \"%1\"; the columns are %2")
                                 .arg(part.trimmed(), validKeys()));
            const MainColumn column = *info->column;
            // Naming the same key twice is a usage error rather than a repeated column.
            if (std::find(columns.begin(), columns.end(), column) != columns.end())
                return usage(QStringLiteral("column \"%1\" is named twice").arg(part.trimmed()));
            columns.push_back(column);
            shown.setVisible(column, true);
        }
    } else {
        // Without --columns: grid order, keeping only the default-visible columns plus the
        // contract name.
        for (const MainColumn column : ContractColumns::gridOrder()) {
            if (column == MainColumn::ContractName || shown.isVisible(column))
                columns.push_back(column);
        }
    }
    return true;
}

void ListSelection::load(TfrmDataModule &dm, ContractList &list, bool details) const
{
    // shown decides which columns are searched, as well as which are fetched in the list-only
    // load.
    list.setColumns(shown);
    list.setStatusChoice(statusChoice);
    list.setCategoryFilter(categoryText);
    list.SearchContracts(searchText);
    // The grid's first sort: Contract Name ascending, by the same collator as
    // the grid; equal names keep the register's order.
    list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, NameCollator());
    // Only the columns printed or searched are fetched.
    if (details)
        list.load(dm.ADOConnection(), *clock, ContractList::Load::WithDetails);
    else
        list.load(dm.ADOConnection(), *clock, ContractList::Load::ListOnly, listFieldsForColumns(shown));
}

namespace {

int list(const ParsedArgs &args)
{
    ListSelection selection;
    if (!selection.read(args))
        return Usage;
    // The --format index is cast to Format, with Text when the option is not given.
    const Format outputFormat = Format(args.choice(QStringLiteral("format"), int(Format::Text)));
    const QString file = args.value(QStringLiteral("FILE"));

    Session session(CliPrompter::Mode::AskTerminal, *selection.clock);
    TfrmDataModule &dm = session.dm;
    if (!dm.OpenDatabase(file))
        return Failure;

    ContractList list;
    ExportTable table;
    table.list = &list;
    table.columns = exportColumns(selection.columns);
    // Storage keys head the CSV and JSON output; the text form switches back to display headings
    // below.
    table.keyHeadings = true;
    // --raw sets the table's rawText flag.
    table.rawText = args.isSet(QStringLiteral("raw"));
    try {
        selection.load(dm, list);
        ExportOutput output(stdout);
        switch (outputFormat) {
        case Format::Text:
            table.keyHeadings = false;
            writeTextTable(output, table);
            break;
        case Format::Csv:
            writeCsvTable(output, table);
            break;
        case Format::Json:
            writeJsonTable(output, table);
            break;
        }
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    // The rows go to C stdio's stdout, so it is flushed before returning.
    std::fflush(stdout);
    return Success;
}

} // namespace

Command listCommand()
{
    return Command::of({{{QStringLiteral("list"),
                          QStringLiteral("the contracts with their status"),
                          {registerArgument()},
                          ListSelection::options()
                              << Option::choice(
                                     QStringLiteral("format"),
                                     {QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")},
                                     QStringLiteral("how the rows are written (text unless given)"))
                              << rawOption(),
                          {}},
                         list}});
}
