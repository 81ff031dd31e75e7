/*
 * Reads cell values as dates and guesses the day/month order of a column. split breaks a text such
 * as "12/03/2024" into three numbers, their digit counts and the separator. detectOrder uses those
 * parts across a column's texts to choose an order, and parse combines them with that order and
 * fullYear to build a QDate. Date and number cells use the cell's own date or
 * XlsxSource::serialToDate instead. Each date parse builds is checked against
 * 1900-01-01..9999-12-31, which tells out-of-range dates apart from unreadable ones.
 */
#include "core/import/ImportDates.h"

#include "core/import/XlsxSource.h"

#include <QRegularExpression>

namespace ImportDates {

namespace {

// Holds the three numbers in written order, the digit counts that reveal a year-first text or a
// two-digit year, and the separator.
struct Parts
{
    int a = 0, b = 0, c = 0;
    int aDigits = 0, cDigits = 0;
    QChar separator;
};

// "12/03/2024" → 12, 3, 2024; the time after a space or a T is dropped.
bool split(const QString &text, Parts *parts)
{
    // The backreference \2 demands the same separator twice, so "12/03-2024" does not match.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})([./-])(\\d{1,2})\\2(\\d{1,4})(?:[ T].*)?$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    parts->a = m.captured(1).toInt();
    parts->aDigits = int(m.capturedLength(1));
    parts->separator = m.captured(2).at(0);
    parts->b = m.captured(3).toInt();
    parts->c = m.captured(4).toInt();
    parts->cDigits = int(m.capturedLength(4));
    return true;
}

// A year written with more than two digits stands as it is. Two-digit years pivot at 30: 29 gives
// 2029 and 30 gives 1930. One-digit years follow the same rule, so 5 gives 2005.
int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool inRange(const QDate &date)
{
    return date.isValid() && date >= QDate(1900, 1, 1) && date <= QDate(9999, 12, 31);
}

} // namespace

QString orderWord(DateOrder order)
{
    switch (order) {
    case DateOrder::DMY:
        return QStringLiteral("dmy");
    case DateOrder::MDY:
        return QStringLiteral("mdy");
    case DateOrder::YMD:
        return QStringLiteral("ymd");
    case DateOrder::Detect:
        break;
    }
    return {};
}

// Matches dmy, mdy and ymd case-insensitively, and nothing else; Detect has no word, so an empty
// word returns false.
bool orderFromWord(const QString &word, DateOrder *order)
{
    for (const DateOrder o : {DateOrder::DMY, DateOrder::MDY, DateOrder::YMD}) {
        if (word.compare(orderWord(o), Qt::CaseInsensitive) == 0) {
            *order = o;
            return true;
        }
    }
    return false;
}

ColumnOrder detectOrder(const QList<const SourceCell *> &cells)
{
    bool dayFirst = false, monthFirst = false, any = false;
    for (const SourceCell *cell : cells) {
        // Non-text cells are skipped, and so are year-first texts (a first part over two digits),
        // which say nothing about day and month.
        if (cell->kind != SourceCell::Kind::Text)
            continue;
        Parts p;
        if (!split(cell->text, &p) || p.aDigits > 2)
            continue;
        // A dot counts as day-first evidence but does not set any, so a column of only dotted
        // dates gives DMY.
        if (p.separator == QLatin1Char('.')) {
            dayFirst = true; // dots: day first, as written where they are used
            continue;
        }
        any = true;
        // A first part over 12 with a second part of at most 12, as in 13/02/2024, means day
        // first; the mirror case means month first.
        if (p.a > 12 && p.b <= 12)
            dayFirst = true;
        else if (p.b > 12 && p.a <= 12)
            monthFirst = true;
    }
    // Evidence both ways still gives DMY. If the dates are readable but none has a part over 12,
    // as with 03/04/2024, the column is ambiguous. With no day/month texts at all, the result is
    // YMD.
    if (dayFirst && !monthFirst)
        return {DateOrder::DMY, false};
    if (monthFirst && !dayFirst)
        return {DateOrder::MDY, false};
    if (monthFirst && dayFirst)
        return {DateOrder::DMY, false}; // mixed: the rows that do not fit are reported
    return any ? ColumnOrder{DateOrder::Detect, true} : ColumnOrder{DateOrder::YMD, false};
}

QDate parse(const SourceCell &cell, DateOrder order, bool *outOfRange)
{
    // Cleared first, so outOfRange stays false unless a step below sets it.
    if (outOfRange)
        *outOfRange = false;
    // Only a valid date outside the range is flagged; an invalid QDate passes through unflagged
    // and counts as nonsense.
    const auto checked = [&](const QDate &date) {
        if (date.isValid() && !inRange(date)) {
            if (outOfRange)
                *outOfRange = true;
            return QDate();
        }
        return date;
    };
    switch (cell.kind) {
    // For a date or number cell, an invalid date is flagged as out of range rather than as
    // nonsense.
    case SourceCell::Kind::Date:
        if (!cell.date.isValid() && outOfRange)
            *outOfRange = true;
        return checked(cell.date);
    case SourceCell::Kind::Number: {
        const QDate date = XlsxSource::serialToDate(cell.number);
        if (!date.isValid() && outOfRange)
            *outOfRange = true;
        return checked(date);
    }
    case SourceCell::Kind::Text:
        break;
    default:
        return {};
    }
    const QString text = cell.text.trimmed();
    bool isNumber = false;
    const qint64 serial = text.toLongLong(&isNumber);
    if (isNumber) {
        // A bare number is a spreadsheet serial, but not a year or a date run together.
        if (text.size() > 6 || serial < 1) {
            if (outOfRange)
                *outOfRange = text.size() <= 7;
            return {};
        }
        const QDate date = XlsxSource::serialToDate(double(serial));
        if (!date.isValid() && outOfRange)
            *outOfRange = true;
        return checked(date);
    }
    Parts p;
    if (split(text, &p)) {
        int y = 0, m = 0, d = 0;
        // A first part of more than two digits means a year-first y-m-d text; a last part of more
        // than two digits then makes it unreadable.
        if (p.aDigits > 2) {
            y = p.a, m = p.b, d = p.c;
            if (p.cDigits > 2)
                return {};
        } else {
            // A three-digit year after day and month is refused.
            if (p.cDigits == 3)
                return {};
            // When choosing between d/m and m/d, Detect and YMD both read as DMY.
            DateOrder o = order;
            if (o == DateOrder::Detect || o == DateOrder::YMD)
                o = DateOrder::DMY;
            if (p.separator == QLatin1Char('.') && order == DateOrder::Detect)
                o = DateOrder::DMY;
            y = fullYear(p.c, p.cDigits);
            d = o == DateOrder::DMY ? p.a : p.b;
            m = o == DateOrder::DMY ? p.b : p.a;
            // With YMD, a text of three short parts is read as yy/mm/dd instead: "24/03/15" gives
            // 2024-03-15.
            if (order == DateOrder::YMD && p.aDigits <= 2 && p.cDigits <= 2) {
                y = fullYear(p.a, p.aDigits);
                m = p.b;
                d = p.c;
            }
        }
        if (y > 9999) {
            if (outOfRange)
                *outOfRange = true;
            return {};
        }
        // QDate rejects impossible days and months, so "31/02/2024" gives an invalid date that
        // checked does not flag.
        return checked(QDate(y, m, d));
    }
    static const QStringList formats = {QStringLiteral("d MMM yyyy"),  QStringLiteral("d MMMM yyyy"),
                                        QStringLiteral("MMM d, yyyy"), QStringLiteral("MMMM d, yyyy"),
                                        QStringLiteral("d-MMM-yyyy"),  QStringLiteral("d-MMM-yy")};
    // The month-name formats are tried in order, and the first valid parse wins.
    for (const QString &f : formats) {
        QDate date = QDate::fromString(text, f);
        if (date.isValid()) {
            // A two-digit year goes through fullYear, so "21-Jun-25" gives 2025 and "21-Jun-45"
            // gives 1945.
            if (f.endsWith(QLatin1String("-yy")))
                date = QDate(fullYear(date.year() % 100, 2), date.month(), date.day());
            return checked(date);
        }
    }
    return {};
}

} // namespace ImportDates
