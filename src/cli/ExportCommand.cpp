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

int runExportCommand(const QStringList &args)
{
    const QString command = QStringLiteral("export");
    QCommandLineParser parser;
    ListSelection selection;
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("text, html, xlsx, xml or csv"),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("file written"),
                                    QStringLiteral("OUT"));
    const QCommandLineOption groupBy(QStringLiteral("group-by"),
                                     QStringLiteral("status, category or administrator"),
                                     QStringLiteral("GROUP"));
    QString file;
    if (!parseFileCommand(parser, command, args, selection.options() << format << output << groupBy, file))
        return Usage;
    if (!selection.read(command, parser))
        return Usage;
    ExportFormat exportFormat;
    if (!parser.isSet(format) || !exportFormatFromName(parser.value(format), &exportFormat))
        return usageError(command, QStringLiteral("--format takes text, html, xlsx, xml or csv, not \"%1\"")
                                       .arg(parser.value(format)));
    if (parser.value(output).isEmpty())
        return usageError(command, QStringLiteral("--output OUT names the file to write"));
    GroupBy by = GroupBy::None;
    if (parser.isSet(groupBy)) {
        const QString g = parser.value(groupBy).toLower();
        if (g == QLatin1String("status"))
            by = GroupBy::Status;
        else if (g == QLatin1String("category"))
            by = GroupBy::Category;
        else if (g == QLatin1String("administrator"))
            by = GroupBy::Administrator;
        else
            return usageError(command,
                              QStringLiteral("--group-by takes status, category or administrator, not \"%1\"")
                                  .arg(parser.value(groupBy)));
    }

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
        groups.build(list, by, collator);
        ExportTable table;
        table.list = &list;
        table.columns = exportColumns(selection.columns);
        table.groups = &groups;
        table.title = QStringLiteral("Contracts - ") + QFileInfo(file).fileName();
        table.exported = selection.clock->now();
        ExportOptions options;
        options.prompter = &session.prompter;
        if (ExportGrid(parser.value(output), exportFormat, table, options) == ExportOutcome::Cancelled) {
            err(ExportMessages::cancelled());
            return Failure;
        }
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    out(parser.value(output));
    return Success;
}
