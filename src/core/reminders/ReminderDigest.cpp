/*
 * Turns one run's due reminders into one mail per recipient. BuildDigests gathers each recipient's
 * items and sorts them by group, then by termination. writeBodies walks that order and writes a
 * heading whenever the group changes, giving the same facts as plain text and as escaped HTML. The
 * subject states the count and the nearest termination date.
 */
#include "core/reminders/ReminderDigest.h"

#include "core/contracts/Status.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"

#include <QMap>

#include <algorithm>

namespace {

// What happens next to a contract, in the order the groups are shown.
enum class Next
{
    Ended,
    ThisWeek,
    ThisMonth,
    Later
};

// Example: 7 days left gives ThisWeek, 8 or 31 give ThisMonth, 32 gives Later; the Expired stage
// lands in Ended even when its days are not negative.
Next nextOf(const DigestItem &item)
{
    if (item.point == ReminderPoint::Expired || item.daysLeft < 0)
        return Next::Ended;
    if (item.daysLeft <= 7)
        return Next::ThisWeek;
    return item.daysLeft <= 31 ? Next::ThisMonth : Next::Later;
}

QString groupTitle(Next next)
{
    switch (next) {
    case Next::Ended:
        return QStringLiteral("Ended");
    case Next::ThisWeek:
        return QStringLiteral("Ends within a week");
    case Next::ThisMonth:
        return QStringLiteral("Ends within a month");
    case Next::Later:
        break;
    }
    return QStringLiteral("Ends later");
}

// Names and notes may hold anything: one line, and not more than a reader wants.
QString oneLine(const QString &text)
{
    QString line = text.simplified();
    // simplified() has already turned line breaks into single spaces; 199 characters plus the
    // ellipsis keep the result at exactly 200.
    if (line.size() > 200)
        line = line.left(199) + QChar(0x2026);
    return line;
}

QString dateOf(const DigestItem &item)
{
    // Only the first ten characters of the storage text are shown; every due contract has a
    // termination date.
    return DateText::toStorage(DayNumber::dateTimeFromMsecs(*item.contract.termination).date()).left(10);
}

QString daysText(int daysLeft)
{
    if (daysLeft < 0)
        return QStringLiteral("ended %1 day(s) ago").arg(-daysLeft);
    if (daysLeft == 0)
        return QStringLiteral("ends today");
    return QStringLiteral("%1 day(s) left").arg(daysLeft);
}

QString statusOf(const DigestItem &item, qint64 at)
{
    const ReminderContract &c = item.contract;
    return contractStatusWord(listContractStatus(c.termination, c.reminder, c.reminderDays, at));
}

// The facts of one contract as label and value, shown alike in both parts.
QList<QPair<QString, QString>> factsOf(const DigestItem &item, qint64 at)
{
    return {{QStringLiteral("Status"), statusOf(item, at)},
            {QStringLiteral("Termination"),
             dateOf(item) + QStringLiteral(" (") + daysText(item.daysLeft) + QLatin1Char(')')},
            {QStringLiteral("Parties"), oneLine(item.parties.join(QStringLiteral(", ")))},
            {QStringLiteral("Serial"), oneLine(item.contract.serial)},
            {QStringLiteral("ID"), QString::number(item.contract.id)}};
}

QString subjectOf(const QVector<DigestItem> &items)
{
    // The nearest date still ahead; when all have ended, the latest ending.
    const DigestItem *nearest = nullptr;
    for (const DigestItem &i : items)
        if (i.daysLeft >= 0 && (!nearest || i.daysLeft < nearest->daysLeft))
            nearest = &i;
    if (!nearest)
        nearest = &items.last();
    const QString count = items.size() == 1 ? QStringLiteral("1 contract needs")
                                            : QStringLiteral("%1 contracts need").arg(items.size());
    return QStringLiteral("Pactora: %1 attention, the nearest ending %2").arg(count, dateOf(*nearest));
}

void writeBodies(Digest &d, qint64 at)
{
    QString text = QStringLiteral("These contracts need attention:\n");
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                                  "</head>\n<body>\n<p>These contracts need attention:</p>\n")
                       .arg(d.subject.toHtmlEscaped());
    std::optional<Next> group;
    for (const DigestItem &item : d.items) {
        // An empty optional compares unequal to any value, so the first item always opens a group.
        // Because of the sort, each group then opens exactly once.
        if (group != nextOf(item)) {
            if (group)
                html += QStringLiteral("</ul>\n");
            group = nextOf(item);
            text += QLatin1Char('\n') + groupTitle(*group) + QLatin1Char('\n');
            html += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(groupTitle(*group));
        }
        const QString name = oneLine(item.contract.name);
        text += QStringLiteral("\n* ") + name + QLatin1Char('\n');
        html += QStringLiteral("<li><b>%1</b><br>\n").arg(name.toHtmlEscaped());
        for (const auto &[label, value] : factsOf(item, at)) {
            text += QStringLiteral("  %1: %2\n").arg(label, value);
            // Labels are fixed literals, so only the value needs escaping for HTML.
            html += QStringLiteral("%1: %2<br>\n").arg(label, value.toHtmlEscaped());
        }
        html += QStringLiteral("</li>\n");
    }
    d.text = text + QStringLiteral("\nSent by the Pactora contract register.\n");
    // Closes the last group's list, which was opened because every digest has at least one item.
    d.html = html + QStringLiteral("</ul>\n<p>Sent by the Pactora contract register.</p>\n</body></html>\n");
}

} // namespace

QVector<Digest> BuildDigests(const QVector<ReminderContract> &contracts, const QVector<DueReminder> &due,
                             const QHash<int, QStringList> &parties, qint64 at)
{
    QMap<QString, Digest> byRecipient;
    for (const DueReminder &r : due) {
        // operator[] creates the digest the first time a recipient appears; QMap keeps recipients
        // sorted, and that is the order returned.
        Digest &d = byRecipient[r.recipient];
        d.recipient = r.recipient;
        // r.contract is an index into `contracts`, not a contract id.
        const ReminderContract &c = contracts.at(r.contract);
        d.items.append({c, r.point, r.daysLeft, parties.value(c.id)});
    }
    QVector<Digest> digests;
    for (Digest &d : byRecipient) {
        // Ended sorts before ThisWeek, ThisMonth and Later; within a group the earliest
        // termination comes first.
        std::stable_sort(d.items.begin(), d.items.end(), [](const DigestItem &a, const DigestItem &b) {
            if (nextOf(a) != nextOf(b))
                return nextOf(a) < nextOf(b);
            return *a.contract.termination < *b.contract.termination;
        });
        d.subject = subjectOf(d.items);
        writeBodies(d, at);
        digests.append(d);
    }
    return digests;
}
