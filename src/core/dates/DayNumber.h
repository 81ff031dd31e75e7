#pragma once

#include <QDate>
#include <QDateTime>

// Date-times as the register stores and compares them: a count of days since
// 1899-12-30 00:00 local time, the time of day as the fraction. 0 stands for a
// missing (null) date.
//
// The scale is continuous: a day number is the local wall-clock time measured
// from the origin, so 1899-12-29 06:00 is -0.75 and ordering by number is
// ordering by time. This is what SQLite's julianday(x) - 2415018.5 gives for
// the stored text, so numbers computed in SQL and here agree.
//
// In memory (the contract list) the same scale is kept exact, as whole
// milliseconds since the origin.
namespace DayNumber {

// 1899-12-30, day 0.
QDate origin();

constexpr qint64 msecsPerDay = 86400000;

// Local wall-clock time of the date-time (converted to local time first).
// An invalid date-time gives 0, the null date.
double fromDateTime(const QDateTime &dateTime);
double fromDate(QDate date);

// Local date-time for the number, rounded to the millisecond. Not-a-number,
// infinities and values too far from the origin give an invalid date-time.
QDateTime toDateTime(double dayNumber);

// Whole milliseconds since the origin, the exact form behind the two above.
qint64 msecsFromDateTime(const QDateTime &dateTime);
bool msecsFromDayNumber(double dayNumber, qint64 *msecs);
// The local date-time of a millisecond count.
QDateTime dateTimeFromMsecs(qint64 msecs);

// Rounds towards minus infinity, so times before the origin fall on their own day.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0) && ((a < 0) != (b < 0)) ? q - 1 : q;
}

// The day of a millisecond count and the milliseconds into it.
constexpr qint64 dayOf(qint64 msecs)
{
    return floorDiv(msecs, msecsPerDay);
}
constexpr int msecsOfDay(qint64 msecs)
{
    return int(msecs - dayOf(msecs) * msecsPerDay);
}

// The proleptic Gregorian calendar as QDate keeps it, by H. Hinnant's day
// algorithms, counted from the origin: cheaper than a QDate per value when a
// large list reads or writes two dates per row.
constexpr qint64 originToEpoch = 25569; // days from 1899-12-30 to 1970-01-01

constexpr qint64 fromCivil(qint64 y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + originToEpoch;
}

constexpr void toCivil(qint64 days, qint64 *year, int *month, int *day)
{
    const qint64 z = days - originToEpoch + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2);
}

constexpr int daysInMonth(qint64 y, int m)
{
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

} // namespace DayNumber
