/*
 * Turns the bytes of a CSV file into a SourceTable. readFile checks the size and reads the file,
 * read settles the encoding and the separator, and parse splits the decoded text into records and
 * builds the header, the rows and their line numbers. Text is decoded by a Qt converter when one
 * exists under the encoding's name, and by decodeByTable otherwise. read detects the encoding
 * before calling decode, so decode gets a concrete encoding there; called on its own with Detect,
 * decode detects the encoding itself. Under a row limit, parsing stops early and marks the table
 * incomplete.
 */
#include "core/import/CsvSource.h"

#include "core/Error.h"
#include "core/import/ImportLimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

namespace CsvSource {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportMessages", text);
}

// The characters of 0x80..0x9F in windows-1252 (0 where it has none), and
// the eight places where ISO 8859-15 differs from ISO 8859-1: used when Qt
// has no converter of that name (a build without ICU).
constexpr char16_t cp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString decodeByTable(const QByteArray &bytes, Encoding encoding)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char16_t u = b;
        if (encoding == Encoding::Windows1252 && b >= 0x80 && b < 0xA0)
            u = cp1252High[b - 0x80] ? cp1252High[b - 0x80] : char16_t(b);
        // ISO 8859-15 changes only these eight bytes; every other byte keeps its own value.
        if (encoding == Encoding::Iso885915) {
            switch (b) {
            case 0xA4:
                u = 0x20AC;
                break;
            case 0xA6:
                u = 0x0160;
                break;
            case 0xA8:
                u = 0x0161;
                break;
            case 0xB4:
                u = 0x017D;
                break;
            case 0xB8:
                u = 0x017E;
                break;
            case 0xBC:
                u = 0x0152;
                break;
            case 0xBD:
                u = 0x0153;
                break;
            case 0xBE:
                u = 0x0178;
                break;
            default:
                break;
            }
        }
        *d++ = QChar(u);
    }
    return out;
}

// The UTF-8 byte-order mark; both detection and UTF-8 decoding look for it.
bool startsWithBom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

} // namespace

// decode passes these names to QStringDecoder, so they must be names Qt recognises.
QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("utf-8");
    case Encoding::Windows1252:
        return QStringLiteral("windows-1252");
    case Encoding::Iso885915:
        return QStringLiteral("iso-8859-15");
    case Encoding::Detect:
        break;
    }
    return {};
}

// The name is trimmed and lower-cased before matching, so " UTF8 " gives Utf8, and an empty name
// means Detect. For an unknown name the function returns false and leaves *encoding unchanged.
bool encodingFromName(const QString &name, Encoding *encoding)
{
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("detect") || n == QLatin1String("auto"))
        *encoding = Encoding::Detect;
    else if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        *encoding = Encoding::Utf8;
    else if (n == QLatin1String("windows-1252") || n == QLatin1String("cp1252"))
        *encoding = Encoding::Windows1252;
    else if (n == QLatin1String("iso-8859-15") || n == QLatin1String("latin-9") ||
             n == QLatin1String("latin9"))
        *encoding = Encoding::Iso885915;
    else
        return false;
    return true;
}

// A byte-order mark decides at once. Otherwise the whole input is trial-decoded as UTF-8, and any
// invalid sequence chooses windows-1252. Empty input decodes without error and so counts as UTF-8.
Encoding detectEncoding(const QByteArray &bytes)
{
    if (startsWithBom(bytes))
        return Encoding::Utf8;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works when its result becomes a string.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? Encoding::Windows1252 : Encoding::Utf8;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    if (encoding == Encoding::Detect)
        encoding = detectEncoding(bytes);
    if (encoding == Encoding::Utf8) {
        // The whole input is decoded as one chunk, and the byte-order mark is cut off here before
        // decoding.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(startsWithBom(bytes) ? bytes.mid(3) : bytes);
        return text;
    }
    // Falls back to the table only when Qt has no converter under that name.
    QStringDecoder byName(encodingName(encoding).toLatin1().constData());
    if (byName.isValid())
        return byName.decode(bytes);
    return decodeByTable(bytes, encoding);
}

// Separators are counted only up to the first line break outside quotes; a quote toggles the
// quoted state, so separators inside quoted headers are skipped. Tabs win only when there are more
// tabs than commas and at least as many as semicolons. Semicolons win only when there are more of
// them than commas; otherwise the separator is a comma. Example: "a;b,c" has one of each and gives
// a comma.
QChar detectSeparator(QStringView text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            break;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    if (tabs > commas && tabs >= semicolons)
        return QLatin1Char('\t');
    if (semicolons > commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

SourceTable parse(const QString &text, QChar separator, int maxRows)
{
    // Text made only of whitespace counts as empty.
    if (text.trimmed().isEmpty())
        throw PctError(tr("The file is empty."));
    SourceTable table;
    table.separator = separator;
    QList<QStringList> records;
    QList<int> recordLines;
    QStringList record;
    QString field;
    // inQuotes means a quoted value is open. wasQuoted means the current field has already had its
    // quoted part, so any later quote in it is literal text.
    bool inQuotes = false;
    bool wasQuoted = false;
    // line counts the file's lines, recordLine is the line where the current record began, and
    // quoteLine is where the open quote began; all three feed error messages.
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0;
    const qsizetype n = text.size();
    const auto endField = [&] {
        record << field;
        field.clear();
        wasQuoted = false;
    };
    // The header, maxRows rows below it and one more to tell that more
    // follow; blank lines do not count.
    int filled = 0;
    // Blank records are still stored, so records and recordLines stay index-aligned, but only
    // non-blank records count toward the row limit.
    const auto endRecord = [&] {
        endField();
        if (!record.join(QString()).trimmed().isEmpty())
            ++filled;
        records << record;
        recordLines << recordLine;
        record.clear();
    };
    // With maxRows 2, reading stops once four non-blank records are in: the header, two rows, and
    // one more that proves more rows follow.
    const auto enoughRows = [&] { return maxRows > 0 && filled > maxRows + 1; };
    qsizetype i = 0;
    for (; i < n && !enoughRows(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote stands for one quote, and i skips the second.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted value only at the start of a field that has not been quoted yet.
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            inQuotes = true;
            wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break; the LF is skipped so it does not end a second, empty
            // record.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            // A quote inside an unquoted value, or text after a closing
            // quote, is kept as it stands (spreadsheets write both).
            field += c;
        }
    }
    // An unclosed quote swallows the rest of the file, so the error points at the line where it
    // opened.
    if (inQuotes)
        throw PctError(tr("Line %1: a quoted value is never closed (a \" is missing).").arg(quoteLine));
    // Text without a final line break still ends its last record, while a trailing break adds no
    // empty record.
    if (!field.isEmpty() || !record.isEmpty())
        endRecord();

    // Blank lines carry nothing.
    qsizetype first = 0;
    while (first < records.size() && records.at(first).join(QString()).trimmed().isEmpty())
        ++first;
    if (first == records.size())
        throw PctError(tr("The file is empty."));
    // The first non-blank record is the header. Its texts are trimmed, but the values in the rows
    // keep their spaces.
    table.header = records.at(first);
    for (QString &h : table.header)
        h = h.trimmed();
    const qsizetype columns = table.header.size();
    if (columns > ImportLimits::maxColumns)
        throw PctError(
            tr("The file has %1 columns; at most %2 are read.").arg(columns).arg(ImportLimits::maxColumns));
    // The extra record read for the limit reaches this check: once maxRows rows are in and another
    // non-blank record is left, complete becomes false.
    for (qsizetype r = first + 1; r < records.size(); ++r) {
        const QStringList &values = records.at(r);
        if (values.join(QString()).trimmed().isEmpty())
            continue;
        if (maxRows > 0 && table.rows.size() == maxRows) {
            table.complete = false;
            break;
        }
        const int number = recordLines.at(r);
        // A ragged row is reported but kept: extra values are dropped, and missing ones become
        // empty cells.
        if (values.size() != columns)
            table.rowProblems.append(
                {number, tr("the row has %1 values, the header has %2").arg(values.size()).arg(columns)});
        SourceRow row;
        row.reserve(columns);
        for (qsizetype c = 0; c < columns; ++c)
            row << SourceCell::ofText(c < values.size() ? values.at(c) : QString());
        table.rows << row;
        table.rowNumbers << number;
    }
    if (table.rows.isEmpty())
        throw PctError(tr("The file holds a header but no rows of contracts."));
    return table;
}

SourceTable read(const QByteArray &bytes, const Options &options)
{
    // The encoding is settled here rather than in decode so the table can record which one was
    // used.
    const Encoding encoding = options.encoding == Encoding::Detect ? detectEncoding(bytes) : options.encoding;
    const QString text = decode(bytes, encoding);
    // The separator is detected on the decoded text, so quotes and line breaks are seen as
    // characters.
    const QChar separator = options.separator.isNull() ? detectSeparator(text) : options.separator;
    SourceTable table = parse(text, separator, options.maxRows);
    table.encoding = encodingName(encoding);
    return table;
}

SourceTable readFile(const QString &fileName, const Options &options)
{
    QFile file(fileName);
    // The size is checked after opening and before readAll, so an oversized file is never loaded.
    // The message gives the limit in MB: maxFileBytes >> 20 gives 512.
    if (!file.open(QIODevice::ReadOnly))
        throw PctError(tr("The file %1 cannot be read: %2").arg(fileName, file.errorString()));
    if (file.size() > ImportLimits::maxFileBytes)
        throw PctError(
            tr("The file is larger than %1 MB and is not read.").arg(ImportLimits::maxFileBytes >> 20));
    return read(file.readAll(), options);
}

} // namespace CsvSource
