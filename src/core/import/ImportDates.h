#pragma once

#include "core/import/SourceTable.h"

#include <QDate>
#include <QList>
#include <QString>

// The order of day, month and year in dates written with / - or . between them.
enum class DateOrder
{
    Detect, // from the column: a first part over 12 means day first, a second part over 12 month first
    DMY,
    MDY,
    YMD
};

namespace ImportDates {

QString orderWord(DateOrder order); // "dmy", "mdy", "ymd"; Detect: ""
bool orderFromWord(const QString &word, DateOrder *order);

// What a column's texts say of the order: DMY or MDY when they show it,
// Detect when every date reads both ways (ambiguous), YMD when no value is
// written with day and month first (nothing to decide).
struct ColumnOrder
{
    DateOrder order = DateOrder::YMD;
    bool ambiguous = false;
};
ColumnOrder detectOrder(const QList<const SourceCell *> &cells);

// Reads a cell as a date: date cells, spreadsheet serial numbers, ISO
// "yyyy-mm-dd" (with or without a time), d.m.y, d/m/y, m/d/y, y/m/d, two-digit
// years (00-29 are 2000-2029, 30-99 are 1930-1999), "21 Jun 2025". `order`
// decides d/m against m/d (DMY when Detect). Invalid when unreadable;
// `outOfRange` tells a date outside 1900-01-01..9999-12-31 from nonsense.
QDate parse(const SourceCell &cell, DateOrder order, bool *outOfRange = nullptr);

} // namespace ImportDates
