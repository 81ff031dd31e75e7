#include "core/export/WriterSupport.h"

namespace {

void writeCsvField(ExportOutput &out, QStringView value)
{
    // RFC 4180: a field holding a comma, a quote or a line break is quoted,
    // its quotes doubled.
    if (out.utf8(value, [](char16_t u) { return u == u',' || u == u'"' || u == u'\r' || u == u'\n'; }))
        return;
    out.latin1('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('"')) {
            out.utf8(value.mid(from, i + 1 - from));
            out.latin1('"');
            from = i + 1;
        }
    }
    out.utf8(value.mid(from));
    out.latin1('"');
}

} // namespace

void writeCsvTable(ExportOutput &out, const ExportTable &table)
{
    const auto &columns = table.columns;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out.latin1(',');
        writeCsvField(out, table.heading(c));
    }
    out.endRecord("\r\n");
    const ExportSupport::Spelling spelling;
    table.forEachRow(
        [&](int g) {
            writeCsvField(out, table.groups->text(g));
            for (size_t c = 1; c < columns.size(); ++c)
                out.latin1(',');
            out.endRecord("\r\n");
        },
        [&](int r) {
            for (size_t c = 0; c < columns.size(); ++c) {
                if (c > 0)
                    out.latin1(',');
                ExportSupport::writeCell(out, contractCell(*table.list, r, *columns[c]), spelling,
                                         writeCsvField);
            }
            out.endRecord("\r\n");
        });
    out.flush();
}
