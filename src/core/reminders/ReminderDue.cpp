/*
 * Decides which reminder mails a run owes. For each contract whose reminders apply, currentPoint
 * turns its status and days left into a stage, and silenced contracts are dropped. recipientsOf
 * then lists the administrator's validated address and the register's addresses. A reminder is
 * owed to each recipient whose latest logged stage for that termination date comes before the
 * current stage. ReminderLogIndex groups log rows by contract, so each lookup scans only that
 * contract's rows. Bad addresses go into problems instead of stopping the run.
 */
#include "core/reminders/ReminderDue.h"

#include "core/contracts/Status.h"
#include "core/dates/DayNumber.h"

#include <QRegularExpression>

#include <algorithm>

ReminderLogIndex::ReminderLogIndex(const QVector<ReminderLogEntry> &entries)
{
    for (const ReminderLogEntry &e : entries)
        m_byContract[e.contractId].append(e);
}

std::optional<int> ReminderLogIndex::latestPoint(int contractId, qint64 termination,
                                                 const QString &recipient) const
{
    const auto it = m_byContract.constFind(contractId);
    if (it == m_byContract.constEnd())
        return std::nullopt;
    std::optional<int> latest;
    for (const ReminderLogEntry &e : *it)
        if (e.termination == termination && e.recipient == recipient && (!latest || e.point < *latest))
            latest = e.point;
    return latest;
}

bool ReminderLogIndex::anySent(int contractId, qint64 termination) const
{
    const auto it = m_byContract.constFind(contractId);
    if (it == m_byContract.constEnd())
        return false;
    return std::any_of(it->cbegin(), it->cend(),
                       [&](const ReminderLogEntry &e) { return e.termination == termination; });
}

bool IsMailAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    // The pattern limits the local part to 1–64 characters and allows no spaces or line breaks;
    // the whole address may have at most 254.
    return text.size() <= 254 && pattern.match(text).hasMatch();
}

bool RemindersApply(const ReminderContract &c)
{
    return c.reminder && c.active && c.termination;
}

ContractStatus ReminderStatus(const ReminderContract &c, qint64 at)
{
    // Passes the reminder as on, since RemindersApply checks the contract's flag separately.
    return listContractStatus(c.termination, true, c.reminderDays, at);
}

bool IsSilenced(const ReminderContract &c, const QHash<int, ReminderMark> &marks, qint64 at)
{
    const auto it = marks.constFind(c.id);
    if (it == marks.constEnd())
        return false;
    // A handled mark counts only for the termination date it was given for, so changing the date
    // lifts it. A snooze silences only while `at` is strictly before its end.
    if (it->handledFor && c.termination && *it->handledFor == *c.termination)
        return true;
    return it->snoozedUntil && at < *it->snoozedUntil;
}

namespace {

// The stage a contract stands at as of `at`; none while it needs no mail.
std::optional<int> currentPoint(const ReminderContract &c, const ReminderLogIndex &log, const DueInput &in,
                                const QList<int> &points, int daysLeft)
{
    const ContractStatus status = ReminderStatus(c, in.at);
    if (status == ContractStatus::Expired) {
        // Once, for contracts that ended since the last run or whose countdown was mailed.
        const bool since = in.lastRun && *c.termination > *in.lastRun;
        if (since || log.anySent(c.id, *c.termination))
            return ReminderPoint::Expired;
        return std::nullopt;
    }
    if (status != ContractStatus::Review)
        return std::nullopt;
    // points are sorted ascending: the first one reached is the latest stage.
    for (int p : points)
        if (daysLeft <= p)
            return p;
    return ReminderPoint::Review;
}

// The contract's recipients: its administrator, then the register's addresses.
QStringList recipientsOf(const ReminderContract &c, const QStringList &registerAddresses,
                         QStringList &problems)
{
    QStringList to;
    // Lower-cased so it compares equal to the lower-case log recipients and the register
    // addresses.
    const QString admin = c.administratorEmail.trimmed().toLower();
    if (IsMailAddress(admin))
        to << admin;
    else if (!admin.isEmpty())
        problems << QStringLiteral("Contract %1: the administrator's address \"%2\" is not a mail address.")
                        .arg(c.id)
                        .arg(c.administratorEmail.left(80).simplified());
    for (const QString &a : registerAddresses)
        if (!to.contains(a))
            to << a;
    if (to.isEmpty())
        problems << QStringLiteral("Contract %1: nobody to send its reminder to (no administrator's address "
                                   "and no reminder address).")
                        .arg(c.id);
    return to;
}

} // namespace

DueResult FindDueReminders(const QVector<ReminderContract> &contracts, const ReminderLogIndex &log,
                           const QHash<int, ReminderMark> &marks, const DueInput &input)
{
    DueResult result;
    QList<int> points = input.points;
    // currentPoint needs ascending order, whatever order the settings give.
    std::sort(points.begin(), points.end());
    QStringList registerAddresses;
    for (const QString &a : input.registerAddresses) {
        const QString address = a.trimmed().toLower();
        if (IsMailAddress(address))
            registerAddresses << address;
        else
            result.problems << QStringLiteral("The reminder address \"%1\" is not a mail address.")
                                   .arg(a.left(80).simplified());
    }
    const qint64 today = DayNumber::dayOf(input.at);
    for (int i = 0; i < contracts.size(); ++i) {
        const ReminderContract &c = contracts.at(i);
        if (!RemindersApply(c))
            continue;
        const int daysLeft = int(DayNumber::dayOf(*c.termination) - today);
        const std::optional<int> point = currentPoint(c, log, input, points, daysLeft);
        if (!point || IsSilenced(c, marks, input.at))
            continue;
        for (const QString &to : recipientsOf(c, registerAddresses, result.problems)) {
            const std::optional<int> sent = log.latestPoint(c.id, *c.termination, to);
            // Example: logged 30 with the current stage 7 means 30 > 7, so it is owed; logged 7
            // with the current stage 7 is not sent again; nothing logged is owed.
            if (!sent || *sent > *point)
                result.due.append({i, *point, daysLeft, to});
        }
    }
    return result;
}
