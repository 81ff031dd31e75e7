/*
 * Implements the export command: it reads the same row and column selection as `list`, opens the
 * register, loads and groups the contracts, and writes them through ExportGrid to the --output
 * file in the chosen format. The selection is read before the database opens, so a usage problem
 * stops early. The clock the selection picks is also the export's time stamp. A PctError or a
 * cancel from the session's prompter ends with Failure. On success the output path is printed.
 */
#include "cli/ExportCommand.h"

#include "cli/CliCommon.h"
#include "cli/ListCommand.h"
#include "core/Error.h"
#include "core/contracts/ContractGroups.h"
#include "core/contracts/ContractList.h"
#include "core/export/GridExport.h"
#include "core/export/Messages.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

using namespace Cli;

namespace {

// The order must match the groupings array in exportList, because the --group-by choice is used as
// an index into that array.
const QStringList groupWords = {QStringLiteral("status"), QStringLiteral("category"),
                                QStringLiteral("administrator")};

int exportList(const ParsedArgs &args)
{
    ListSelection selection;
    if (!selection.read(args))
        return Usage;
    const QString file = args.value(QStringLiteral("FILE"));
    const QString output = args.value(QStringLiteral("output"));
    ExportFormat exportFormat = ExportFormat::Text;
    exportFormatFromName(args.value(QStringLiteral("format")), &exportFormat);
    static const GroupBy groupings[] = {GroupBy::Status, GroupBy::Category, GroupBy::Administrator};
    const int group = args.choice(QStringLiteral("group-by"));
    // choice gives a negative value when --group-by is absent, which means no grouping; otherwise
    // the index picks from groupings, so "category" (index 1) becomes GroupBy::Category.
    const GroupBy by = group < 0 ? GroupBy::None : groupings[group];

    Session session(CliPrompter::Mode::AskTerminal, *selection.clock);
    if (!session.dm.OpenDatabase(file))
        return Failure;
    try {
        ContractList list;
        selection.load(session.dm, list);
        // Groups in the grid's order: keys by the user's collation.
        QCollator collator{QLocale::system()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        ContractGroups groups;
        // Groups are built with the case-insensitive, numeric-aware system collator, so group keys
        // order the same way as in the grid.
        groups.build(list, by, collator);
        ExportTable table;
        table.list = &list;
        table.columns = exportColumns(selection.columns);
        table.groups = &groups;
        table.title = QStringLiteral("Contracts - ") + QFileInfo(file).fileName();
        table.exported = selection.clock->now();
        ExportOptions options;
        options.prompter = &session.prompter;
        // The table holds raw pointers to list and groups, which only live inside this try block,
        // so the export has to finish here.
        if (ExportGrid(output, exportFormat, table, options) == ExportOutcome::Cancelled) {
            err(ExportMessages::cancelled());
            return Failure;
        }
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    // The output path is printed only after the export succeeded and was not cancelled.
    out(output);
    return Success;
}

} // namespace

Command exportCommand()
{
    QStringList formats;
    for (const ExportFormat f : allExportFormats)
        formats << QString::fromLatin1(exportFormatInfo(f).name);
    return Command::of(
        {{{QStringLiteral("export"),
           QStringLiteral("the contract list written to a file"),
           {registerArgument()},
           QList<Option>{
               Option::choice(QStringLiteral("format"), formats, QStringLiteral("the kind of file")).needed(),
               Option::file(QStringLiteral("output"), QStringLiteral("OUT"),
                            QStringLiteral("the file written"))
                   .needed()}
               << ListSelection::options()
               << Option::choice(QStringLiteral("group-by"), groupWords,
                                 QStringLiteral("rows grouped as the grid groups them")),
           {}},
          exportList}});
}
