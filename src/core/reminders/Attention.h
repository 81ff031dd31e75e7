#pragma once

#include "core/contracts/Status.h"
#include "core/reminders/ReminderDue.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

class Connection;

// Who looks at the window: the login name and the account's full name.
struct AttentionUser
{
    QString login;
    QString fullName;
};

// A contract in its reminder window, as the window lists it.
struct AttentionItem
{
    ReminderContract contract;
    ContractStatus status = ContractStatus::Review;
    int daysLeft = 0;
    std::optional<ReminderMark> mark; // the mark that silences it, if one does
};

struct AttentionList
{
    QVector<AttentionItem> items; // soonest termination first
    // True when the user administers contracts of the register: only theirs
    // are listed. Otherwise every contract in its reminder window is.
    bool mine = false;

    // The items no mark silences.
    int openCount() const;
};

// Whether `user` administers the contract: the administrator's name is the
// login or the full name, or the administrator's address is login@anywhere
// (case and surrounding blanks aside).
bool AdministeredBy(const ReminderContract &c, const AttentionUser &user);

// The contracts that need the user's attention as of `at`: those whose
// reminder is on and that stand in Review, the same rule the mailed
// reminders follow; silenced ones come with their mark.
AttentionList FindAttention(const QVector<ReminderContract> &contracts, const QHash<int, ReminderMark> &marks,
                            qint64 at, const AttentionUser &user);
AttentionList LoadAttention(Connection &connection, qint64 at, const AttentionUser &user);
