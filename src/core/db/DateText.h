#pragma once

#include <QDateTime>
#include <QString>

// Dates are stored as fixed text "yyyy-MM-dd HH:mm:ss" so that text order is
// time order and every backend reads them alike.
namespace DateText {
QString toStorage(const QDateTime &value);
QString toStorage(const QDate &value);
// Accepts the stored form, a date alone, and the ISO "T" form; invalid when unreadable.
QDateTime fromStorage(const QString &text);
} // namespace DateText
