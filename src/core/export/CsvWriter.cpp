#include "core/export/WriterSupport.h"

#include <QBuffer>

#include <algorithm>

namespace {

bool needsQuotes(char16_t u)
{
    return u == u',' || u == u'"' || u == u'\r' || u == u'\n';
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its
// quotes doubled. A guarded text that a spreadsheet would run as a formula
// gets a single quote first, inside the quotes when there are any.
void writeCsvField(ExportOutput &out, QStringView value, bool guard)
{
    const bool prefix = guard && csvLooksLikeFormula(value);
    if (!prefix) {
        if (out.utf8(value, needsQuotes))
            return;
    } else if (std::none_of(value.begin(), value.end(), [](QChar c) { return needsQuotes(c.unicode()); })) {
        out.latin1('\'');
        out.utf8(value);
        return;
    }
    out.latin1('"');
    if (prefix)
        out.latin1('\'');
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

bool csvLooksLikeFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

QString csvField(const QString &value, bool guardFormulas)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ExportOutput out(&buffer);
        writeCsvField(out, value, guardFormulas);
        out.flush();
    }
    return QString::fromUtf8(bytes);
}

void writeCsvTable(ExportOutput &out, const ExportTable &table)
{
    const bool guard = !table.rawText;
    const auto field = [guard](ExportOutput &o, QStringView value) { writeCsvField(o, value, guard); };
    const auto &columns = table.columns;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out.latin1(',');
        field(out, table.heading(c));
    }
    out.endRecord("\r\n");
    const ExportSupport::Spelling spelling;
    // Data for other programs: the contracts alone, no group rows among them.
    table.forEachRow([](int) {},
                     [&](int r) {
                         for (size_t c = 0; c < columns.size(); ++c) {
                             if (c > 0)
                                 out.latin1(',');
                             ExportSupport::writeCell(out, contractCell(*table.list, r, *columns[c]),
                                                      spelling, field);
                         }
                         out.endRecord("\r\n");
                     });
    out.flush();
}
