#pragma once

// Shared by the table writers: the typed cell written straight from the
// snapshot, for formats that write text (CSV, JSON, HTML, XML).
#include "core/export/ExportOutput.h"
#include "core/export/TableWriters.h"

#include <algorithm>

namespace ExportSupport {

inline const QString &statusWord(ContractStatus status)
{
    static const QString words[4] = {
        contractStatusWord(ContractStatus::Current), contractStatusWord(ContractStatus::Review),
        contractStatusWord(ContractStatus::Expired), contractStatusWord(ContractStatus::None)};
    return words[std::min(int(status), 3)];
}

// How a format spells what is not plain text.
struct Spelling
{
    const char *null = "";
    bool quoteDates = false; // JSON: dates are strings
    bool isoDates = false;   // XML: "T" between date and time
};

// One cell: texts (and the status word) go through writeText, which quotes
// or escapes as the format wants; numbers, dates and Booleans are written as is.
template <typename WriteText>
void writeCell(ExportOutput &out, const ContractCell &cell, const Spelling &spelling, WriteText writeText)
{
    if (cell.null) {
        out.latin1(spelling.null);
        return;
    }
    switch (cell.kind) {
    case CellKind::Text:
        writeText(out, QStringView(*cell.text));
        break;
    case CellKind::Status:
        writeText(out, QStringView(statusWord(cell.status())));
        break;
    case CellKind::Number:
        out.number(cell.number);
        break;
    case CellKind::Date:
        if (spelling.quoteDates)
            out.latin1('"');
        out.date(cell.number, spelling.isoDates);
        if (spelling.quoteDates)
            out.latin1('"');
        break;
    case CellKind::Boolean:
        out.latin1(cell.boolean() ? "true" : "false");
        break;
    }
}

// XML 1.0 allows no C0 control but tab and line breaks, not even as a
// reference: the others are shown by their control pictures (U+2400 + c),
// so the text stays readable and the document well formed.
inline bool isForbiddenControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

// Escapes for HTML and XML text and attribute values. Line breaks become
// `lineBreak` (HTML "<br>", XML keeps LF and writes CR as a reference so it
// survives parsing).
inline void writeMarkupText(ExportOutput &out, QStringView value, bool html)
{
    auto special = [](char16_t u) {
        return u == u'<' || u == u'>' || u == u'&' || u == u'"' || u == u'\'' || u < 0x20;
    };
    if (out.utf8(value, special) &&
        std::none_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 0xFFFE; }))
        return;
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        const char *replacement = nullptr;
        char16_t picture = 0;
        switch (u) {
        case u'<':
            replacement = "&lt;";
            break;
        case u'>':
            replacement = "&gt;";
            break;
        case u'&':
            replacement = "&amp;";
            break;
        case u'"':
            replacement = "&quot;";
            break;
        case u'\'':
            replacement = "&#39;";
            break;
        case u'\r':
            // CR LF is one break.
            if (html)
                replacement = i + 1 < value.size() && value[i + 1] == QLatin1Char('\n') ? "" : "<br>";
            else
                replacement = "&#13;";
            break;
        case u'\n':
            replacement = html ? "<br>" : nullptr;
            break;
        case u'\t':
            break;
        default:
            if (isForbiddenControl(u))
                picture = u < 0x20 ? char16_t(0x2400 + u) : char16_t(0xFFFD);
        }
        if (!replacement && !picture)
            continue;
        out.utf8(value.mid(from, i - from));
        if (replacement)
            out.latin1(replacement);
        else
            out.utf8(QStringView(&picture, 1));
        from = i + 1;
    }
    out.utf8(value.mid(from));
}

} // namespace ExportSupport
