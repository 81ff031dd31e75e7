/*
 * Builds one user's list of contracts that sit in their reminder window, using the same rules as
 * the mailed reminders for whether reminders apply, which status counts and what silences a
 * contract. FindAttention first checks whether the user administers any active contract. If so, it
 * keeps only that user's Review contracts, otherwise every Review contract. It attaches any
 * silencing mark and orders the items by termination. LoadAttention feeds it from the store.
 */
#include "core/reminders/Attention.h"

#include "core/dates/DayNumber.h"
#include "core/reminders/ReminderStore.h"

#include <algorithm>

namespace {

// A blank or whitespace-only left side never matches, so a contract with no administrator matches
// nobody, not even a user whose name is empty.
bool sameName(const QString &a, const QString &b)
{
    const QString left = a.simplified();
    return !left.isEmpty() && left.compare(b.simplified(), Qt::CaseInsensitive) == 0;
}

} // namespace

int AttentionList::openCount() const
{
    return int(std::count_if(items.cbegin(), items.cend(), [](const AttentionItem &i) { return !i.mark; }));
}

bool AdministeredBy(const ReminderContract &c, const AttentionUser &user)
{
    if (sameName(c.administrator, user.login) || sameName(c.administrator, user.fullName))
        return true;
    const QString address = c.administratorEmail.trimmed();
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at > 0 && sameName(address.left(at), user.login);
}

AttentionList FindAttention(const QVector<ReminderContract> &contracts, const QHash<int, ReminderMark> &marks,
                            qint64 at, const AttentionUser &user)
{
    AttentionList list;
    list.mine = std::any_of(contracts.cbegin(), contracts.cend(),
                            [&](const ReminderContract &c) { return c.active && AdministeredBy(c, user); });
    const qint64 today = DayNumber::dayOf(at);
    for (const ReminderContract &c : contracts) {
        if (!RemindersApply(c) || (list.mine && !AdministeredBy(c, user)))
            continue;
        const ContractStatus status = ReminderStatus(c, at);
        if (status != ContractStatus::Review)
            continue;
        // RemindersApply has already required a termination date, so the dereference has a value;
        // days left is the difference of the two day numbers.
        AttentionItem item{c, status, int(DayNumber::dayOf(*c.termination) - today), std::nullopt};
        if (IsSilenced(c, marks, at))
            item.mark = marks.value(c.id);
        list.items.append(std::move(item));
    }
    std::stable_sort(list.items.begin(), list.items.end(),
                     [](const AttentionItem &a, const AttentionItem &b) {
                         // Stable, so contracts with the same termination keep their order from
                         // the input.
                         return *a.contract.termination < *b.contract.termination;
                     });
    return list;
}

AttentionList LoadAttention(Connection &connection, qint64 at, const AttentionUser &user)
{
    return FindAttention(ReminderStore::loadContracts(connection), ReminderStore::loadMarks(connection), at,
                         user);
}
