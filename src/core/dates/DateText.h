#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Dates are stored as fixed text "yyyy-MM-dd HH:mm:ss" so that text order is
// time order and every backend reads them alike. In memory a date-time is a
// count of milliseconds (see DayNumber.h).
namespace DateText {

// The stored form; empty for an invalid value. A date alone is midnight.
QString toStorage(const QDateTime &value);
QString toStorage(const QDate &value);

// The general reader: the stored form, with or without milliseconds, a date
// alone, and the ISO "T" form (a zone is converted to local time); invalid
// when unreadable.
QDateTime fromStorage(const QString &text);

// The fast path: exactly "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", read by hand
// (QDateTime::fromString costs microseconds and a large list holds two dates
// per row). False for anything else, which the general reader then tries.
bool parseFixed(QStringView text, qint64 *msecs);

// Stored text to milliseconds: the fast path, then the general reader; false
// when unreadable.
bool parse(const QString &text, qint64 *msecs);

// How a list shows a date: "yyyy-MM-dd", with " HH:mm:ss" when the time is not
// midnight.
QString format(qint64 msecs);
void appendTo(QString &out, qint64 msecs);
// The same in ASCII into out (room for 32 characters); returns the length.
int formatAscii(qint64 msecs, char *out);

// Dates given on the command line: "YYYY-MM-DD", and for an instant also
// "YYYY-MM-DDTHH:MM" and "YYYY-MM-DDTHH:MM:SS" in local time. Invalid when the
// text has another shape or names no such day or time.
QDate dateFromIso(const QString &text);
QDateTime dateTimeFromIso(const QString &text);

} // namespace DateText
