#pragma once

#include "core/reminders/ReminderDue.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

class Connection;

// What the reminder run reads from and writes to the register.
namespace ReminderStore {

QVector<ReminderContract> loadContracts(Connection &connection);
QVector<ReminderLogEntry> loadLog(Connection &connection);
QHash<int, ReminderMark> loadMarks(Connection &connection);
// The names of the parties of the contracts in `ids`, by contract.
QHash<int, QStringList> loadParties(Connection &connection, const QSet<int> &ids);

// Records that `entries` went to their recipient at `sentAt`, in one
// transaction; an entry logged already is left as it is.
void logSent(Connection &connection, const QVector<ReminderLogEntry> &entries, const QDateTime &sentAt);

// Marks a contract handled (for its present termination date) or snoozed
// until `until`; an invalid `until` with `handled` false clears the mark.
// Raises PctError without Change rights.
void markContract(Connection &connection, int contractId, bool handled, const QDateTime &until,
                  const QString &markedBy, const QDateTime &at);

} // namespace ReminderStore
