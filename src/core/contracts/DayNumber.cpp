/*
 * Converts local date-times and dates to and from the day-number scale by way of an exact
 * millisecond count from the origin, so each direction rounds only once. Non-finite numbers and
 * numbers too far from the origin are refused before any multiplication.
 */
#include "core/contracts/DayNumber.h"

#include <cmath>

namespace DayNumber {

namespace {
// Far beyond any date a register holds (about ±27,000 years); keeps the
// millisecond arithmetic well inside 64 bits.
constexpr double maxAbsDays = 1.0e7;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // Rounds toward negative infinity, unlike C++ division: floorDiv(-1, 86400000) is -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

QDate origin()
{
    return QDate(1899, 12, 30);
}

qint64 msecsFromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const QDateTime local = dateTime.toLocalTime();
    return origin().daysTo(local.date()) * msecsPerDay + local.time().msecsSinceStartOfDay();
}

double fromDateTime(const QDateTime &dateTime)
{
    // One rounding only: the exact millisecond count divided once.
    return double(msecsFromDateTime(dateTime)) / double(msecsPerDay);
}

double fromDate(QDate date)
{
    if (!date.isValid())
        return 0;
    return double(origin().daysTo(date));
}

bool msecsFromDayNumber(double dayNumber, qint64 *msecs)
{
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > maxAbsDays)
        return false;
    *msecs = std::llround(dayNumber * double(msecsPerDay));
    return true;
}

QDateTime toDateTime(double dayNumber)
{
    qint64 msecs = 0;
    if (!msecsFromDayNumber(dayNumber, &msecs))
        return {};
    // Flooring keeps the time of day non-negative: -0.75 gives -64800000 ms, so day -1 and
    // 21600000 ms, which is 1899-12-29 06:00.
    const qint64 days = floorDiv(msecs, msecsPerDay);
    const int msOfDay = int(msecs - days * msecsPerDay);
    return QDateTime(origin().addDays(days), QTime::fromMSecsSinceStartOfDay(msOfDay), Qt::LocalTime);
}

} // namespace DayNumber
