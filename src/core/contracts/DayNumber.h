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

} // namespace DayNumber
