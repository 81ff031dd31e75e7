#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A spreadsheet or CSV file as the import reads it: typed cells by row, the
// first row the header. CSV cells are all text; an .xlsx cell keeps the type
// the sheet gave it.
struct SourceCell
{
    enum class Kind : quint8
    {
        Empty,
        Text,
        Number,
        Date,
        Boolean,
        // What the cell cannot give: a formula without a cached value, an
        // error value, a cell covered by merged cells. `text` says what.
        Broken
    };
    Kind kind = Kind::Empty;
    QString text;      // the text, or how a number, date or Boolean reads
    double number = 0; // Number; Boolean as 0 or 1; Date as the serial
    QDate date;        // Date

    bool isEmpty() const { return kind == Kind::Empty || (kind == Kind::Text && text.trimmed().isEmpty()); }
    static SourceCell ofText(QString text)
    {
        SourceCell c;
        c.kind = text.isEmpty() ? Kind::Empty : Kind::Text;
        c.text = std::move(text);
        return c;
    }
};

using SourceRow = QList<SourceCell>;

struct SourceTable
{
    QStringList header;
    QList<SourceRow> rows;  // below the header
    QList<int> rowNumbers;  // each row's number in the file (1 is the header line or row)
    QStringList sheetNames; // .xlsx: every sheet, in the workbook's order
    QString sheet;          // .xlsx: the sheet read
    QString encoding;       // CSV: the encoding read
    QChar separator;        // CSV: the separator read
    // Problems of single rows found while reading (ragged rows): the row's
    // number and what is wrong.
    QList<std::pair<int, QString>> rowProblems;
    // False when the reading stopped at a row limit and the file holds more.
    bool complete = true;
};
