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
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Cli;

enum class Format
{
    Text,
    Csv,
    Json
};

int usageError(const QString &problem)
{
    return Cli::usageError(QStringLiteral("list"), problem);
}

QString validKeys()
{
    QStringList keys;
    for (int i = 0; i < mainColumnCount; ++i)
        keys << mainColumnKey(MainColumn(i));
    return keys.join(QStringLiteral(", "));
}

} // namespace

ListSelection::ListSelection()
    : status(QStringLiteral("status"), QStringLiteral("current, review, expired or none"),
             QStringLiteral("STATUS")),
      category(QStringLiteral("category"), QStringLiteral("category shown"), QStringLiteral("TEXT")),
      search(QStringLiteral("search"), QStringLiteral("search text"), QStringLiteral("TEXT")),
      at(QStringLiteral("at"), QStringLiteral("present instant"), QStringLiteral("WHEN")),
      columnsOption(QStringLiteral("columns"), QStringLiteral("columns by storage key"),
                    QStringLiteral("KEYS"))
{
}

QList<QCommandLineOption> ListSelection::options() const
{
    return {status, category, search, at, columnsOption};
}

bool ListSelection::read(const QString &command, const QCommandLineParser &parser)
{
    auto usage = [&](const QString &problem) {
        Cli::usageError(command, problem);
        return false;
    };
    statusChoice = StatusChoice::All;
    if (parser.isSet(status)) {
        static const QStringList words = {QStringLiteral("current"), QStringLiteral("review"),
                                          QStringLiteral("expired"), QStringLiteral("none")};
        statusChoice = int(words.indexOf(parser.value(status).toLower()));
        if (statusChoice < 0)
            return usage(QStringLiteral("--status takes current, review, expired or none, not \"%1\"")
                             .arg(parser.value(status)));
    }
    categoryText = parser.value(category);
    searchText = parser.value(search);

    if (parser.isSet(at)) {
        const QDateTime when = DateText::dateTimeFromIso(parser.value(at));
        if (!when.isValid())
            return usage(
                QStringLiteral("--at takes YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, not \"%1\"")
                    .arg(parser.value(at)));
        clock = std::make_unique<FixedClock>(when);
    } else {
        clock = std::make_unique<SystemClock>();
    }

    // The chosen columns in the order given; without a choice, the columns a
    // user who never chose sees, in the grid's order.
    columns.clear();
    shown = MainColumnFlags();
    if (parser.isSet(columnsOption)) {
        for (int i = 0; i < mainColumnCount; ++i)
            shown.setVisible(MainColumn(i), false);
        shown.contractName = true; // always shown, always searched
        for (const QString &part : parser.value(columnsOption).split(QLatin1Char(','))) {
            MainColumn column;
            if (!mainColumnFromKey(part.trimmed(), &column))
                return usage(QStringLiteral("unknown column \"%1\"; the columns are %2")
                                 .arg(part.trimmed(), validKeys()));
            if (std::find(columns.begin(), columns.end(), column) != columns.end())
                return usage(QStringLiteral("column \"%1\" is named twice").arg(part.trimmed()));
            columns.push_back(column);
            shown.setVisible(column, true);
        }
    } else {
        for (const MainColumn column : ContractColumns::gridOrder()) {
            if (column == MainColumn::ContractName || shown.isVisible(column))
                columns.push_back(column);
        }
    }
    return true;
}

void ListSelection::load(TfrmDataModule &dm, ContractList &list) const
{
    list.setColumns(shown);
    list.setStatusChoice(statusChoice);
    list.setCategoryFilter(categoryText);
    list.SearchContracts(searchText);
    // The grid's first sort: Contract Name ascending, by the same collator as
    // the grid; equal names keep the register's order.
    list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, NameCollator());
    // Only the columns printed or searched are fetched.
    list.load(dm.ADOConnection, *clock, ContractList::Load::ListOnly, listFieldsForColumns(shown));
}

int runListCommand(const QStringList &args)
{
    QCommandLineParser parser;
    ListSelection selection;
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("text, csv or json"),
                                    QStringLiteral("FORMAT"));
    QString file;
    if (!parseFileCommand(parser, QStringLiteral("list"), args, selection.options() << format, file))
        return Usage;
    if (!selection.read(QStringLiteral("list"), parser))
        return Usage;

    Format outputFormat = Format::Text;
    if (parser.isSet(format)) {
        const QString f = parser.value(format).toLower();
        if (f == QLatin1String("csv"))
            outputFormat = Format::Csv;
        else if (f == QLatin1String("json"))
            outputFormat = Format::Json;
        else if (f != QLatin1String("text"))
            return usageError(
                QStringLiteral("--format takes text, csv or json, not \"%1\"").arg(parser.value(format)));
    }

    Session session(CliPrompter::Mode::AskTerminal, *selection.clock);
    TfrmDataModule &dm = session.dm;
    if (!dm.OpenDatabase(file))
        return Failure;

    ContractList list;
    ExportTable table;
    table.list = &list;
    table.columns = exportColumns(selection.columns);
    table.keyHeadings = true;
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
    std::fflush(stdout);
    return Success;
}
