/*
 * Writes an export table as one XML document: a contractList root carrying the title and, when
 * set, the export time as attributes, a columns list of keys and captions, one contract element
 * per row, and a footer with the shown count and quantity total. The table's forEachRow drives two
 * lambdas, one opening a group and one writing a row, so rows of a grouped table land inside group
 * elements.
 */
#include "core/export/WriterSupport.h"

namespace {

// Every text value, in attributes and in element content alike, goes through this one call, so
// escaping is decided in one place.
void writeEscaped(ExportOutput &out, QStringView value)
{
    ExportSupport::writeMarkupText(out, value, false);
}

} // namespace

// <contractList title=".." exported="..">
//   <columns><column key="ContractName">Contract Name</column>...</columns>
//   <group by="Status" value="Current"
//   count="2"><contract><ContractName>..</ContractName>...</contract></group>
//   <footer><count>5</count><total>16</total></footer>
// </contractList>
// A Null value is an empty element with nil="true".
void writeXmlTable(ExportOutput &out, const ExportTable &table)
{
    const auto &columns = table.columns;
    // Each column's start tag, end tag and self-closing nil tag are built once here, so the row
    // loop only copies bytes; index c in these lists matches columns[c].
    std::vector<QByteArray> open, close, nil;
    for (const ContractColumns::Info *c : columns) {
        open.push_back("<" + QByteArray(c->key) + ">");
        close.push_back("</" + QByteArray(c->key) + ">");
        nil.push_back("<" + QByteArray(c->key) + " nil=\"true\"/>");
    }
    out.latin1("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contractList title=\"");
    writeEscaped(out, table.title);
    out.latin1("\"");
    // An invalid export time leaves the attribute out instead of writing an empty one.
    if (table.exported.isValid()) {
        out.latin1(" exported=\"");
        writeEscaped(out, table.exported.toString(Qt::ISODate));
        out.latin1("\"");
    }
    out.latin1(">\n  <columns>");
    for (size_t c = 0; c < columns.size(); ++c) {
        out.latin1("<column key=\"");
        out.latin1(columns[c]->key);
        out.latin1("\">");
        writeEscaped(out, columns[c]->captionText());
        out.latin1("</column>");
    }
    out.latin1("</columns>\n");
    ExportSupport::Spelling spelling;
    spelling.isoDates = true;
    // Grouped rows sit one level deeper, inside their group element, so they get four spaces
    // instead of two.
    const char *indent = table.grouped() ? "    " : "  ";
    // Stays -1 until the first group starts; each new group closes the one before, and the check
    // after the rows closes the last, so an ungrouped table writes no group tags at all.
    int openGroup = -1;
    table.forEachRow(
        [&](int g) {
            if (openGroup >= 0)
                out.latin1("  </group>\n");
            openGroup = g;
            const ContractGroups::Group &group = table.groups->group(g);
            out.latin1("  <group by=\"");
            // Any grouping other than Status or Administrator is named Category.
            out.latin1(table.groups->groupBy() == GroupBy::Status          ? "Status"
                       : table.groups->groupBy() == GroupBy::Administrator ? "AdministratorName"
                                                                           : "Category");
            out.latin1("\" value=\"");
            writeEscaped(out, group.key);
            out.latin1("\" count=\"");
            out.number(group.size());
            out.latin1("\">\n");
        },
        [&](int r) {
            out.latin1(indent);
            out.latin1("<contract>");
            for (size_t c = 0; c < columns.size(); ++c) {
                const ContractCell cell = contractCell(*table.list, r, *columns[c]);
                // A null cell writes only the nil tag, which keeps it apart from an empty text,
                // written as a start and end tag with nothing between.
                if (cell.null) {
                    out.latin1(nil[c].constData(), size_t(nil[c].size()));
                    continue;
                }
                out.latin1(open[c].constData(), size_t(open[c].size()));
                ExportSupport::writeCell(out, cell, spelling, writeEscaped);
                out.latin1(close[c].constData(), size_t(close[c].size()));
            }
            out.latin1("</contract>");
            out.endRecord("\n");
        });
    if (openGroup >= 0)
        out.latin1("  </group>\n");
    out.latin1("  <footer><count>");
    out.number(table.list->shownCount());
    out.latin1("</count><total>");
    out.number(table.list->shownQtyTotal());
    out.latin1("</total></footer>\n</contractList>\n");
    out.flush();
}
