#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

// The relative periods a date column's header filter offers. Weeks start on
// Monday; Past and Future are the days before and after today.
enum class DatePeriod : quint8
{
    Yesterday,
    Today,
    Tomorrow,
    LastWeek,
    ThisWeek,
    NextWeek,
    LastMonth,
    ThisMonth,
    NextMonth,
    Past,
    Future,
};
constexpr int datePeriodCount = 11;

// The period's name in the header filter, in the window's language.
QString datePeriodCaption(DatePeriod period);

// Half-open range [from, to) of list date-times (milliseconds since
// 1899-12-30, see DayNumber.h); open ends are the limits of qint64.
struct DateRange
{
    qint64 from = 0;
    qint64 to = 0;

    bool contains(qint64 msecs) const { return msecs >= from && msecs < to; }
    bool operator==(const DateRange &other) const { return from == other.from && to == other.to; }
};

// The range a period covers, seen from `today`.
DateRange datePeriodRange(DatePeriod period, QDate today);
