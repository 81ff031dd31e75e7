/*
 * Writes the contract list as one standalone HTML page: a style block with one colour rule per
 * status, the title as heading, an optional timestamp line, then a table with a head, a body and a
 * foot. Body rows come from forEachRow, so a grouped list gets a full-width caption row before
 * each group's rows. Each contract row carries a class naming its status, and the style rules
 * colour it by that class. Every text passes through writeMarkupText in its HTML mode, and the
 * output is flushed once at the end.
 */
#include "core/export/WriterSupport.h"

#include <cstdio>

namespace {

// Has the shape writeCell expects for its text writer; `true` picks HTML escaping, where line
// breaks become "<br>".
void writeEscaped(ExportOutput &out, QStringView value)
{
    ExportSupport::writeMarkupText(out, value, true);
}

// Count under "Contract Name" and total under "QTY" as in the grid; when
// those columns are not written, the first column carries them.
void writeFooter(ExportOutput &out, const ExportTable &table)
{
    const size_t n = table.columns.size();
    std::vector<QString> cells(n);
    // Puts the text in the first column showing that user column; failing that, appends it to the
    // first cell, two blanks after any text already there, so with neither column chosen cells[0]
    // reads count + "  " + total.
    auto place = [&](MainColumn column, const QString &text) {
        for (size_t c = 0; c < n; ++c) {
            if (table.columns[c]->column == column) {
                cells[c] = text;
                return;
            }
        }
        cells[0] += (cells[0].isEmpty() ? QString() : QStringLiteral("  ")) + text;
    };
    // With no columns there is no first cell to fall back on, so no tfoot is written at all.
    if (n == 0)
        return;
    place(MainColumn::ContractName, table.list->countFooter());
    place(MainColumn::QTY, table.list->totalFooter());
    out.latin1("<tfoot><tr>");
    for (size_t c = 0; c < n; ++c) {
        // Number columns get class "n" here as in the head and body, so the footer's total is
        // right-aligned with the quantities above it.
        out.latin1(table.columns[c]->kind == CellKind::Number ? "<td class=\"n\">" : "<td>");
        writeEscaped(out, cells[c]);
        out.latin1("</td>");
    }
    out.latin1("</tr></tfoot>\n");
}

} // namespace

void writeHtmlTable(ExportOutput &out, const ExportTable &table)
{
    const auto &columns = table.columns;
    out.latin1("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    writeEscaped(out, table.title);
    out.latin1("</title>\n<style>\n"
               "body { font-family: \"DejaVu Sans\", Arial, sans-serif; font-size: 10pt; margin: 1.5em; }\n"
               "h1 { font-size: 14pt; color: #15406A; margin: 0 0 .2em 0; }\n"
               "p.meta { color: #555; margin: 0 0 1em 0; }\n"
               "table { border-collapse: collapse; width: 100%; }\n"
               "th, td { text-align: left; padding: 3px 6px; border-bottom: 1px solid #BDD0E3; "
               "vertical-align: top; }\n"
               "thead th { background: #15406A; color: #fff; }\n"
               "td.n, th.n { text-align: right; }\n"
               "tr.group td { font-weight: bold; font-size: 11pt; background: #E8EFF7; padding-top: 8px; }\n"
               "tfoot td { font-weight: bold; border-top: 2px solid #15406A; }\n");
    // Four rules, s0 to s3, one per status value; %06X pads to six hex digits, so a colour of 0xFF
    // is written as "#0000FF".
    for (int s = 0; s < 4; ++s) {
        char rule[64];
        std::snprintf(rule, sizeof rule, "tr.s%d td { color: #%06X; }\n", s,
                      unsigned(contractStatusColor(ContractStatus(s))));
        out.latin1(rule);
    }
    out.latin1("@media print { body { margin: 0; } thead { display: table-header-group; }"
               " tr { page-break-inside: avoid; } }\n"
               "</style>\n</head>\n<body>\n<h1>");
    writeEscaped(out, table.title);
    out.latin1("</h1>\n");
    // An invalid timestamp leaves out the meta paragraph entirely.
    if (table.exported.isValid()) {
        out.latin1("<p class=\"meta\">");
        writeEscaped(out, table.exported.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        out.latin1("</p>\n");
    }
    out.latin1("<table>\n<thead><tr>");
    for (size_t c = 0; c < columns.size(); ++c) {
        out.latin1(columns[c]->kind == CellKind::Number ? "<th class=\"n\">" : "<th>");
        writeEscaped(out, table.heading(c));
        out.latin1("</th>");
    }
    out.latin1("</tr></thead>\n<tbody>\n");
    // Default spelling: a null cell writes nothing, and dates are neither quoted nor in ISO form.
    const ExportSupport::Spelling spelling;
    char colspan[48];
    // Built once: the group caption cell spans every column, so a caption of any length stays on
    // one row.
    std::snprintf(colspan, sizeof colspan, "<tr class=\"group\"><td colspan=\"%d\">", int(columns.size()));
    table.forEachRow(
        [&](int g) {
            out.latin1(colspan);
            writeEscaped(out, table.groups->text(g));
            out.latin1("</td></tr>");
            out.endRecord("\n");
        },
        [&](int r) {
            static const char *const rowStart[4] = {"<tr class=\"s0\">", "<tr class=\"s1\">",
                                                    "<tr class=\"s2\">", "<tr class=\"s3\">"};
            // Statuses above 3 are clamped to class s3, the last one the style block defines.
            out.latin1(rowStart[std::min(int(table.list->row(r).status), 3)]);
            for (const ContractColumns::Info *c : columns) {
                out.latin1(c->kind == CellKind::Number ? "<td class=\"n\">" : "<td>");
                ExportSupport::writeCell(out, contractCell(*table.list, r, *c), spelling, writeEscaped);
                out.latin1("</td>");
            }
            out.latin1("</tr>");
            out.endRecord("\n");
        });
    out.latin1("</tbody>\n");
    // The footer follows tbody inside the same table, so it is drawn in the table's columns.
    writeFooter(out, table);
    out.latin1("</table>\n</body>\n</html>\n");
    out.flush();
}
