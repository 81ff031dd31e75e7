/*
 * Gives each DatePeriod its translated caption and its half-open range of milliseconds seen from a
 * given today. Every bound except the open ends of Past and Future is a local midnight, taken by
 * dayStart on the DayNumber scale. This makes the ranges line up with the millisecond values that
 * list rows hold.
 */
#include "core/dates/DatePeriod.h"

#include "core/dates/DayNumber.h"

#include <QCoreApplication>

#include <limits>

namespace {

qint64 dayStart(QDate date)
{
    // Whole days from the origin times msecsPerDay. For example, 1900-01-01 is day 2, which gives
    // 172,800,000.
    return DayNumber::origin().daysTo(date) * DayNumber::msecsPerDay;
}

DateRange days(QDate first, QDate afterLast)
{
    return {dayStart(first), dayStart(afterLast)};
}

} // namespace

QString datePeriodCaption(DatePeriod period)
{
    switch (period) {
    case DatePeriod::Yesterday:
        return QCoreApplication::translate("DatePeriod", "Yesterday");
    case DatePeriod::Today:
        return QCoreApplication::translate("DatePeriod", "Today");
    case DatePeriod::Tomorrow:
        return QCoreApplication::translate("DatePeriod", "Tomorrow");
    case DatePeriod::LastWeek:
        return QCoreApplication::translate("DatePeriod", "Last Week");
    case DatePeriod::ThisWeek:
        return QCoreApplication::translate("DatePeriod", "This Week");
    case DatePeriod::NextWeek:
        return QCoreApplication::translate("DatePeriod", "Next Week");
    case DatePeriod::LastMonth:
        return QCoreApplication::translate("DatePeriod", "Last Month");
    case DatePeriod::ThisMonth:
        return QCoreApplication::translate("DatePeriod", "This Month");
    case DatePeriod::NextMonth:
        return QCoreApplication::translate("DatePeriod", "Next Month");
    case DatePeriod::Past:
        return QCoreApplication::translate("DatePeriod", "Past");
    case DatePeriod::Future:
        return QCoreApplication::translate("DatePeriod", "Future");
    }
    // Reached only for a value outside the enumerators; it gives an empty caption.
    return {};
}

DateRange datePeriodRange(DatePeriod period, QDate today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday. On a Sunday this steps back 6 days, so
    // weeks run Monday to Sunday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    // Day 1 exists in every month, so addMonths on this date always lands on the first of a month.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (period) {
    case DatePeriod::Yesterday:
        return days(today.addDays(-1), today);
    case DatePeriod::Today:
        return days(today, today.addDays(1));
    case DatePeriod::Tomorrow:
        return days(today.addDays(1), today.addDays(2));
    case DatePeriod::LastWeek:
        return days(monday.addDays(-7), monday);
    case DatePeriod::ThisWeek:
        return days(monday, monday.addDays(7));
    case DatePeriod::NextWeek:
        return days(monday.addDays(7), monday.addDays(14));
    case DatePeriod::LastMonth:
        return days(firstOfMonth.addMonths(-1), firstOfMonth);
    case DatePeriod::ThisMonth:
        return days(firstOfMonth, firstOfMonth.addMonths(1));
    case DatePeriod::NextMonth:
        return days(firstOfMonth.addMonths(1), firstOfMonth.addMonths(2));
    case DatePeriod::Past:
        // Past ends at today's midnight and Future starts at tomorrow's midnight, so today belongs
        // to neither.
        return {std::numeric_limits<qint64>::min(), dayStart(today)};
    case DatePeriod::Future:
        return {dayStart(today.addDays(1)), std::numeric_limits<qint64>::max()};
    }
    // {0, 0} contains nothing, because contains needs from <= msecs < to.
    return {};
}
