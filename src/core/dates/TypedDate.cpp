/*
 * Reads a date as a person types it. parse collects up to three numbers of one to four digits
 * joined by "-", with spaces allowed around them, then allows trailing spaces and one ".". It then
 * assigns year, month and day, taking the missing year or century from today. parseOrThrow wraps
 * parse and raises PctError with invalidMessage; format and isBlank serve the field's display and
 * its empty test.
 */
#include "core/dates/TypedDate.h"

#include "core/Error.h"

namespace TypedDate {

namespace {

bool isBlankChar(QChar c)
{
    // Only the ASCII space counts here, so a tab rejects the text. isBlank, by contrast, trims all
    // whitespace.
    return c == QLatin1Char(' ');
}

void skipBlanks(const QString &text, int &i)
{
    while (i < text.size() && isBlankChar(text.at(i)))
        ++i;
}

// Up to four digits; false when there is no digit or a fifth one.
bool readNumber(const QString &text, int &i, int &value, int &digits)
{
    value = 0;
    digits = 0;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        // A fifth digit fails the number, so "20245-1-1" is rejected.
        if (++digits > 4)
            return false;
        value = value * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    return digits > 0;
}

} // namespace

QDate parse(const QString &text, QDate today)
{
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    int i = 0;
    for (;;) {
        skipBlanks(text, i);
        // The count check stops a fourth number: in "2024-5-17-1" the last "-" loops back with
        // count already at 3.
        if (count == 3 || !readNumber(text, i, numbers[count], digits[count]))
            return {};
        ++count;
        int next = i;
        skipBlanks(text, next);
        // This looks past spaces for a "-" without moving i. If none is found, the spaces are
        // checked again by the trailing-character loop.
        if (next < text.size() && text.at(next) == QLatin1Char('-')) {
            i = next + 1;
            continue;
        }
        break;
    }
    // Only blanks and at most one "." after the last number.
    bool dot = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isBlankChar(c))
            continue;
        if (c == QLatin1Char('.') && !dot) {
            dot = true;
            continue;
        }
        return {};
    }
    // A single number is not a date.
    if (count < 2)
        return {};

    int year = today.year();
    int month = 0;
    int day = 0;
    if (count == 3) {
        year = numbers[0];
        // With today in 2024, "24-5-17" gives 2024 and "99-1-1" gives 2099. "0024-5-17" has four
        // digits and stays year 24.
        if (digits[0] <= 2)
            year += today.year() / 100 * 100;
        month = numbers[1];
        day = numbers[2];
    } else {
        month = numbers[0];
        day = numbers[1];
    }
    // Years are checked here; QDate then rejects days such as "2-30".
    if (year < 1 || year > 9999)
        return {};
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QDate parseOrThrow(const QString &text, QDate today)
{
    const QDate date = parse(text, today);
    if (!date.isValid())
        throw PctError(invalidMessage(text));
    return date;
}

QString invalidMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

QString format(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace TypedDate
