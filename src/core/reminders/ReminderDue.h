#pragma once

#include "core/contracts/Status.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Which reminders a run owes as of an instant: a pure decision over the
// contracts, the log of what was sent and the users' marks. Instants are
// milliseconds on the register's local scale (see DayNumber.h).

// A contract as the reminder run reads it.
struct ReminderContract
{
    int id = 0;
    QString name;
    QString serial;
    std::optional<qint64> termination; // none: no termination date
    bool reminder = false;             // the contract's review reminder is on
    int reminderDays = 0;
    bool active = true;
    QString administrator;
    QString administratorEmail;
};

// The stages a contract passes through, as the log stores them: a schedule
// point is its number of days before termination; entering Review comes
// before every point and expiry after them. Later stages have smaller values.
namespace ReminderPoint {
inline constexpr int Review = 1000000;
inline constexpr int Expired = -1;
} // namespace ReminderPoint

// One row of the log: `recipient` was told about contract `contractId` at
// stage `point` of the countdown to `termination`.
struct ReminderLogEntry
{
    int contractId = 0;
    QString recipient; // lower case
    int point = 0;
    qint64 termination = 0;
};

// A user's mark on a contract: handled (for the termination date it had
// then) or snoozed until an instant.
struct ReminderMark
{
    int contractId = 0;
    std::optional<qint64> handledFor; // the termination date it was handled for
    std::optional<qint64> snoozedUntil;
    QString markedBy;
};

struct DueInput
{
    qint64 at = 0;
    std::optional<qint64> lastRun;
    QList<int> points; // days before termination, any order
    QStringList registerAddresses;
};

// One reminder owed: contract `contract` (an index into the contracts) to `recipient`.
struct DueReminder
{
    int contract = 0;
    int point = 0;
    int daysLeft = 0;
    QString recipient;
};

struct DueResult
{
    QVector<DueReminder> due;
    QStringList problems; // contracts nobody can be told about, addresses that are not addresses
};

// The log, indexed by contract, for the decision.
class ReminderLogIndex
{
public:
    ReminderLogIndex() = default;
    explicit ReminderLogIndex(const QVector<ReminderLogEntry> &entries);
    // The latest stage logged for the contract, its termination and recipient; none when none.
    std::optional<int> latestPoint(int contractId, qint64 termination, const QString &recipient) const;
    // Whether anything was sent about the contract's countdown to `termination`.
    bool anySent(int contractId, qint64 termination) const;

private:
    QHash<int, QVector<ReminderLogEntry>> m_byContract;
};

// The parts of the decision the window shares: whether the contract's
// reminders apply at all (on, active, with a termination date), its status as
// of `at` under its reminder, and whether a user's mark silences it then.
bool RemindersApply(const ReminderContract &c);
ContractStatus ReminderStatus(const ReminderContract &c, qint64 at);
bool IsSilenced(const ReminderContract &c, const QHash<int, ReminderMark> &marks, qint64 at);

DueResult FindDueReminders(const QVector<ReminderContract> &contracts, const ReminderLogIndex &log,
                           const QHash<int, ReminderMark> &marks, const DueInput &input);

// Whether `text` is a plain mail address (local@domain, ASCII, nothing that
// could end a header or add a recipient).
bool IsMailAddress(const QString &text);
