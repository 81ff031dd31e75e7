#include "core/dates/DayNumber.h"

#include <cmath>

namespace DayNumber {

namespace {
// Far beyond any date a register holds (about ±27,000 years); keeps the
// millisecond arithmetic well inside 64 bits.
constexpr double maxAbsDays = 1.0e7;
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

QDateTime dateTimeFromMsecs(qint64 msecs)
{
    return QDateTime(origin().addDays(dayOf(msecs)), QTime::fromMSecsSinceStartOfDay(msecsOfDay(msecs)),
                     Qt::LocalTime);
}

QDateTime toDateTime(double dayNumber)
{
    qint64 msecs = 0;
    if (!msecsFromDayNumber(dayNumber, &msecs))
        return {};
    return dateTimeFromMsecs(msecs);
}

} // namespace DayNumber
