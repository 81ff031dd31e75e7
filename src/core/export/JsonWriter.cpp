/*
 * Writes the shown rows as a JSON array with one object per row, keyed by each column's storage
 * key. Grouping is ignored; rows are written in shownRows order. writeJsonString escapes keys,
 * text cells and status words, while numbers and Booleans go out bare, dates are quoted and null
 * cells become null.
 */
#include "core/export/WriterSupport.h"

#include <cstdio>

namespace {

void writeJsonString(ExportOutput &out, QStringView value)
{
    out.latin1('"');
    // If this call reports success, no character needed an escape and the value has been written
    // whole; otherwise the loop below writes it piece by piece.
    if (out.utf8(value, [](char16_t u) { return u < 0x20 || u == u'"' || u == u'\\'; })) {
        out.latin1('"');
        return;
    }
    // `from` starts the run not yet written; each special character flushes that run and then its
    // escape, so a"b is written as a, \", b.
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\')
            continue;
        out.utf8(value.mid(from, i - from));
        from = i + 1;
        switch (u) {
        case u'"':
            out.latin1("\\\"");
            break;
        case u'\\':
            out.latin1("\\\\");
            break;
        case u'\n':
            out.latin1("\\n");
            break;
        case u'\r':
            out.latin1("\\r");
            break;
        case u'\t':
            out.latin1("\\t");
            break;
        default: {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
            out.latin1(escaped);
        }
        }
    }
    out.utf8(value.mid(from));
    out.latin1('"');
}

} // namespace

void writeJsonTable(ExportOutput &out, const ExportTable &table)
{
    // Every object tells the status, chosen or not.
    std::vector<const ContractColumns::Info *> columns = table.columns;
    const ContractColumns::Info *status = ContractColumns::of(MainColumn::Status);
    // The status is appended only when it is not chosen, so it is the last key in that case and
    // keeps its chosen place otherwise.
    if (std::find(columns.begin(), columns.end(), status) == columns.end())
        columns.push_back(status);
    std::vector<QString> keys;
    keys.reserve(columns.size());
    for (const ContractColumns::Info *c : columns)
        keys.push_back(c->keyText());
    ExportSupport::Spelling spelling;
    spelling.null = "null";
    spelling.quoteDates = true;
    out.latin1('[');
    bool first = true;
    for (const int r : table.list->shownRows()) {
        // `first` decides the separator: no comma before the first object, and an empty list gives
        // "[]" followed by a newline.
        out.latin1(first ? "\n{" : ",\n{");
        first = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out.latin1(',');
            writeJsonString(out, keys[c]);
            out.latin1(':');
            ExportSupport::writeCell(out, contractCell(*table.list, r, *columns[c]), spelling,
                                     writeJsonString);
        }
        out.endRecord("}");
    }
    out.latin1(first ? "]\n" : "\n]\n");
    out.flush();
}
