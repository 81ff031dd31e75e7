#pragma once

#include <QDate>
#include <QString>

// Dates as a person types them into a date field: "yyyy-MM-dd" with some
// slack. Blanks may come before each number and each "-"; three numbers are
// year, month and day, two are month and day of this year; a one- or
// two-digit year falls in this century; one trailing "." and blanks may
// follow. The result must be a real calendar day between years 1 and 9999.
namespace TypedDate {

// The date, or an invalid one when the text breaks a rule. `today` gives the
// current year and century.
QDate parse(const QString &text, QDate today);

// The same, raising PctError with invalidMessage(text) on failure.
QDate parseOrThrow(const QString &text, QDate today);

// "'%s' is not a valid date" with the text in place of %s.
QString invalidMessage(const QString &text);

// How a date field shows a date: "yyyy-MM-dd"; empty for an invalid date.
QString format(QDate date);

// Whether a field's text counts as no date at all (empty or blanks).
bool isBlank(const QString &text);

} // namespace TypedDate
