#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Clock;
class Connection;
class ContractList;
class QIODevice;
class UserRegistry;

// The register's contract dates as an iCalendar (RFC 5545) feed that calendar
// programs import or subscribe to. Each contract with a termination date gives
// an all-day event on that date ("Ends: <name>") and, while its reminder is
// on, one on the day it enters Review ("Review: <name>"), each with alarms.
// An event's UID is made of the register's identity, the contract's ID and
// the kind of date, so a feed read again updates its events; its SEQUENCE and
// LAST-MODIFIED follow the contract's history. The text is libical's.

struct CalendarOptions
{
    // Alarms on the morning of the day and on the mornings this many days before.
    QList<int> alarmDaysBefore{7};
    int alarmHour = 9;
    // Notes longer than this are cut in the description.
    int notesLength = 500;
    // Only the contracts of this administrator.
    std::optional<int> administratorId;
    // A fresh feed: the cancellations a previous feed at the same path
    // carried are dropped.
    bool full = false;
    // The register's name as the description shows it.
    QString registerName;
};

struct CalendarReport
{
    int contracts = 0; // contracts with at least one event
    int endEvents = 0;
    int reviewEvents = 0;
    int cancelled = 0;
    int unreadableDates = 0; // termination dates that do not read, left out
};

// The kinds of dates a contract gives events for, as their UIDs name them.
namespace CalendarKind {
inline const QString ends = QStringLiteral("ends");
inline const QString review = QStringLiteral("review");
} // namespace CalendarKind

// The UID of a contract's event of `kind` in the register `registerId`.
QString CalendarUid(const QString &registerId, int contractId, const QString &kind);

// "7,1" into days before (each 1..366); none when the text is not such a list.
std::optional<QList<int>> ParseAlarmDays(const QString &text);

// Writes the feed of the rows `list` shows (its filter, category and search),
// read on `connection` and stamped `now`, to `sink`. It records
// `cancelledSince` as the start of its cancellations and, with `cancel`,
// cancels what the history since then deleted or took off.
CalendarReport WriteCalendarFeed(Connection &connection, const ContractList &list,
                                 const CalendarOptions &options, const QDateTime &now,
                                 const QDateTime &cancelledSince, bool cancel, QIODevice &sink);

// Writes the feed of `list` to `path` whole or not at all (an existing file
// stays as it was when writing fails). A feed of the same register already at
// `path` hands on the instant its cancellations start from (unless
// options.full); else the new feed starts them now. Raises PctError.
CalendarReport ExportCalendar(Connection &connection, const ContractList &list, const QString &path,
                              const CalendarOptions &options, const Clock &clock);

// Reads every contract of the register open on `connection` and writes its
// feed to `path`, as ExportCalendar: the file a user keeps up to date.
CalendarReport RefreshCalendarFile(Connection &connection, const QString &path,
                                   const CalendarOptions &options, const Clock &clock);

// The calendar file the user keeps up to date for the register at
// `registerAddress` (see UserRegistry), rewritten with every contract and the
// user's alarm days; its path, or empty when the user keeps none.
QString RefreshKeptCalendar(Connection &connection, const QString &registerAddress, UserRegistry &registry,
                            const Clock &clock, CalendarReport *report = nullptr);

// The name a feed gives its register: a file's name, a server register's address.
QString CalendarRegisterName(const QString &registerAddress);
