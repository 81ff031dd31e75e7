#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

class Clock;

// Derived status of a contract; computed, never stored.
enum class ContractStatus : quint8
{
    Current = 0,
    Review = 1,
    Expired = 2,
    None = 3,
};

// Word and text colour (0xRRGGBB) of a status in the contract list. Codes
// outside 0..3 show like None.
QString contractStatusWord(ContractStatus status);
// The word as the window shows it, in the language it speaks; exports, files
// and the command line keep contractStatusWord.
QString translatedStatusWord(ContractStatus status);
quint32 contractStatusColor(ContractStatus status);
// The status for a stored or computed code; anything but 0..2 is None.
ContractStatus contractStatusFromCode(int code);

// The status rule. termination is a day number (see DayNumber.h; 0 = null),
// the present instant is read from the clock at every call.
ContractStatus GetContractStatus(bool reminderEnabled, int reminderDays, double termination,
                                 const Clock &clock);
// The same with a date-time; an invalid one is the null date.
ContractStatus GetContractStatus(bool reminderEnabled, int reminderDays, const QDateTime &termination,
                                 const Clock &clock);

// The contract list's variant, on exact milliseconds (see DayNumber.h): only a
// missing termination is None (an early date is Expired), a termination equal
// to the present is already Expired, and a missing reminder flag or day count
// means no reminder.
ContractStatus listContractStatus(std::optional<qint64> termination, std::optional<bool> reminderEnabled,
                                  std::optional<qint32> reminderDays, qint64 now);

// The instant after which listContractStatus turns a contract from Current to
// Review (its reminder days before the termination); none when it never is
// in Review (no reminder, or no days before).
std::optional<qint64> reviewStartsAt(qint64 termination, bool reminderEnabled, qint32 reminderDays);
