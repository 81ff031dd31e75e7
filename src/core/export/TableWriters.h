#pragma once

#include "core/contracts/ContractColumns.h"
#include "core/contracts/ContractGroups.h"
#include "core/contracts/ContractList.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class ExportOutput;

// What a writer writes: the list's shown rows in their order (group by group
// when grouped, every group expanded) under the given columns, with the
// footer's count and total. One writer per format serves the grid's export,
// `pactora-cli list` and `pactora-cli export`.
struct ExportTable
{
    const ContractList *list = nullptr;
    std::vector<const ContractColumns::Info *> columns;
    const ContractGroups *groups = nullptr; // nullptr or GroupBy::None: not grouped
    // Headings: the captions, or the storage keys (the command line's CSV).
    bool keyHeadings = false;
    // CSV: texts exactly as stored, even those a spreadsheet would run as a
    // formula (see csvLooksLikeFormula); for scripts that ask for it.
    bool rawText = false;
    QString title;      // the page's or document's title (HTML, XML, xlsx)
    QDateTime exported; // when, for the HTML and XML header; invalid: not written
    // Told every few thousand rows; it may throw to stop the writer.
    std::function<void(qint64 done, qint64 total)> progress;

    bool grouped() const { return groups && groups->groupBy() != GroupBy::None; }
    QString heading(size_t c) const
    {
        return keyHeadings ? columns[c]->keyText() : columns[c]->captionText();
    }
    // The rows in output order: onGroup(g) before each group's rows, onRow(row) for each.
    template <typename OnGroup, typename OnRow> void forEachRow(OnGroup onGroup, OnRow onRow) const;
};

// Columns by user column, in the order given.
std::vector<const ContractColumns::Info *> exportColumns(const std::vector<MainColumn> &columns);

// Fixed-width text: columns padded with blanks to their longest text, two
// blanks between, numbers right-aligned; one line per record (control
// characters become blanks), group captions on lines of their own, the
// footer last. LF line ends.
void writeTextTable(ExportOutput &out, const ExportTable &table);
// RFC 4180, UTF-8, CRLF; a group row is a record holding its caption alone.
// Unless the table asks for raw text, a text cell that a spreadsheet would
// run as a formula starts with a single quote; numbers and dates never do.
void writeCsvTable(ExportOutput &out, const ExportTable &table);
// Whether a spreadsheet opening a CSV file would take the text for a formula
// (or start one): it begins with "=", "+", "-", "@", a tab or a CR.
bool csvLooksLikeFormula(QStringView text);
// One CSV field as writeCsvTable writes a text cell, guarded or not.
QString csvField(const QString &value, bool guardFormulas);
// An array of objects keyed by storage key, typed, Null as null; every
// object tells the status. Not grouped.
void writeJsonTable(ExportOutput &out, const ExportTable &table);
// A complete printable HTML page, values escaped, rows in their status colour.
void writeHtmlTable(ExportOutput &out, const ExportTable &table);
// An XML document: elements named after the columns' storage keys.
void writeXmlTable(ExportOutput &out, const ExportTable &table);
// An .xlsx workbook with native cell types, written to `file` directly.
void writeXlsxTable(const QString &file, const ExportTable &table);

template <typename OnGroup, typename OnRow> void ExportTable::forEachRow(OnGroup onGroup, OnRow onRow) const
{
    const std::vector<int> &shown = list->shownRows();
    const qint64 total = qint64(shown.size());
    qint64 done = 0;
    auto tick = [&] {
        if (progress && (++done & 4095) == 0)
            progress(done, total);
    };
    if (!grouped()) {
        for (const int r : shown) {
            onRow(r);
            tick();
        }
        return;
    }
    const std::vector<int> &members = groups->members();
    for (int g = 0; g < groups->count(); ++g) {
        onGroup(g);
        const ContractGroups::Group &group = groups->group(g);
        for (int slot = group.begin; slot < group.end; ++slot) {
            onRow(shown[size_t(members[size_t(slot)])]);
            tick();
        }
    }
}
