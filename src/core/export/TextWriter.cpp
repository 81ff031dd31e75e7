/*
 * Writes the table as fixed-width plain text in two passes over the shown rows: the first finds
 * each column's widest text, heading included, and the second pads every heading and cell to that
 * width. Cells become text through cellView, which reuses one scratch string instead of building a
 * new one per cell. Also maps user columns to their column info for all writers.
 */
#include "core/export/ExportOutput.h"
#include "core/export/TableWriters.h"

#include <algorithm>

std::vector<const ContractColumns::Info *> exportColumns(const std::vector<MainColumn> &columns)
{
    std::vector<const ContractColumns::Info *> out;
    for (const MainColumn c : columns) {
        // A user column with no info is dropped, so the result can hold fewer columns than were
        // asked for.
        if (const ContractColumns::Info *info = ContractColumns::of(c))
            out.push_back(info);
    }
    return out;
}

namespace {

// The cell's text, pointing at the stored text where there is one and built
// in `scratch` otherwise; a large list writes a million cells.
QStringView cellView(const ContractCell &cell, QString &scratch)
{
    // A null cell gives an empty view, which measures as width 0 and is written as padding alone.
    if (cell.null)
        return {};
    if (cell.kind == CellKind::Text)
        return *cell.text;
    // The returned view points into scratch and stays valid only until the next call, so each
    // caller uses it before asking for the next cell.
    scratch.resize(0);
    appendCellText(scratch, cell);
    return scratch;
}

} // namespace

void writeTextTable(ExportOutput &out, const ExportTable &table)
{
    const auto &columns = table.columns;
    const ContractList &list = *table.list;
    // Widths first, from the headings and every cell shown.
    std::vector<qsizetype> widths;
    for (size_t c = 0; c < columns.size(); ++c)
        widths.push_back(table.heading(c).size());
    QString scratch;
    for (const int r : list.shownRows()) {
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = std::max(widths[c], cellView(contractCell(list, r, *columns[c]), scratch).size());
    }
    QString flat;
    auto put = [&](QStringView value, size_t c) {
        // E.g. width 8 and value "12" give a pad of 6: a number gets the six blanks before it, a
        // text after it.
        const qsizetype pad = widths[c] - value.size();
        const bool right = columns[c]->kind == CellKind::Number;
        if (c > 0)
            out.latin1("  ");
        if (right)
            out.spaces(pad);
        // One record per line: control characters (line breaks) become spaces.
        if (std::any_of(value.begin(), value.end(), [](QChar ch) { return ch.unicode() < 0x20; })) {
            // The copy is made only for values holding a control character; all others are written
            // straight from the view.
            flat = value.toString();
            for (QChar &ch : flat)
                if (ch.unicode() < 0x20)
                    ch = QLatin1Char(' ');
            out.utf8(flat);
        } else {
            out.utf8(value);
        }
        // The last column is not padded when left-aligned, so lines carry no trailing blanks.
        if (!right && c + 1 < columns.size())
            out.spaces(pad);
    };
    for (size_t c = 0; c < columns.size(); ++c)
        put(table.heading(c), c);
    out.endRecord("\n");
    table.forEachRow(
        [&](int g) {
            out.utf8(table.groups->text(g));
            out.endRecord("\n");
        },
        [&](int r) {
            for (size_t c = 0; c < columns.size(); ++c)
                put(cellView(contractCell(list, r, *columns[c]), scratch), c);
            out.endRecord("\n");
        });
    // The footer joins count and total with four blanks and is not aligned to the columns.
    out.utf8(list.countFooter() + QStringLiteral("    ") + list.totalFooter());
    out.endRecord("\n");
    out.flush();
}
