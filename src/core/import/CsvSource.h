#pragma once

#include "core/import/SourceTable.h"

#include <QByteArray>
#include <QString>

// Reading a CSV file (RFC 4180: quoted values, doubled quotes, line breaks
// inside quotes) for the import.
namespace CsvSource {

enum class Encoding
{
    Detect,
    Utf8,
    Windows1252,
    Iso885915
};
// "utf-8", "windows-1252", "iso-8859-15"; Detect reads as "".
QString encodingName(Encoding encoding);
bool encodingFromName(const QString &name, Encoding *encoding);

struct Options
{
    Encoding encoding = Encoding::Detect;
    QChar separator; // null: detected from the first line (, ; or tab)
    int maxRows = 0; // rows read below the header at most; 0 for every row
};

// UTF-8 with or without a byte-order mark when the bytes read as UTF-8,
// else windows-1252 (which also reads ISO 8859-15 text but for its eight
// differing characters; the user may choose).
Encoding detectEncoding(const QByteArray &bytes);
QString decode(const QByteArray &bytes, Encoding encoding);

// The separator of the first line outside quotes: the most frequent of , ; tab.
QChar detectSeparator(QStringView text);

// Raises PctError for an empty file, a quote never closed (with its row),
// and a file without data rows. With `maxRows`, stops after that many rows
// below the header; what follows is not looked at.
SourceTable parse(const QString &text, QChar separator, int maxRows = 0);
SourceTable read(const QByteArray &bytes, const Options &options);
SourceTable readFile(const QString &fileName, const Options &options);

} // namespace CsvSource
