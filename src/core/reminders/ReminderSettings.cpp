/*
 * Reads, checks and writes the reminder settings, and converts the schedule points between text
 * and list. load reads the first row over default values. save checks rights and problem() before
 * updating inside a transaction. saveRun records only the last run's instant and result.
 */
#include "core/reminders/ReminderSettings.h"

#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/dates/DateText.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/reminders/ReminderDue.h"
#include "core/reminders/SmtpSender.h"

#include <algorithm>

std::optional<QList<int>> parseReminderPoints(const QString &text)
{
    QList<int> points;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int days = part.trimmed().toInt(&ok);
        // One bad part rejects the whole text; empty text splits into one empty part and is
        // rejected as well. Days must lie between 0 and 3650.
        if (!ok || days < 0 || days > 3650)
            return std::nullopt;
        if (!points.contains(days))
            points << days;
    }
    // Example: "30, 7,30" drops the second 30 and sorts descending into 30, 7.
    std::sort(points.begin(), points.end(), std::greater<>());
    return points;
}

QString reminderPointsText(const QList<int> &points)
{
    QStringList parts;
    for (int p : points)
        parts << QString::number(p);
    // Joined with bare commas, which parseReminderPoints reads back into the same list.
    return parts.join(QLatin1Char(','));
}

ReminderSettings ReminderSettings::load(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral("SELECT SchedulePoints, ReminderAddresses, SmtpUrl, Sender, LastRunAt, "
                                "LastRunResult FROM tblReminderSettings"));
    query.open();
    QueryCloser closer{query};
    ReminderSettings s;
    query.first();
    // With no settings row, the defaults are returned unchanged.
    if (query.eof())
        return s;
    // Points text that does not parse leaves the default points in place.
    if (const auto points = parseReminderPoints(query.field(QStringLiteral("SchedulePoints")).asString()))
        s.points = *points;
    s.addresses = query.field(QStringLiteral("ReminderAddresses"))
                      .asString()
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    s.smtpUrl = query.field(QStringLiteral("SmtpUrl")).asString();
    s.sender = query.field(QStringLiteral("Sender")).asString();
    s.lastRunAt = query.field(QStringLiteral("LastRunAt")).asDateTime();
    s.lastRunResult = query.field(QStringLiteral("LastRunResult")).asString();
    return s;
}

QString ReminderSettings::problem() const
{
    // Empty URL and sender are not reported; addresses are checked as stored, without trimming or
    // lower-casing. The first problem found is returned.
    if (!smtpUrl.isEmpty())
        if (QString p = SmtpSender::urlProblem(smtpUrl); !p.isEmpty())
            return p;
    if (!sender.isEmpty() && !IsMailAddress(sender))
        return QStringLiteral("The sender \"%1\" is not a mail address.").arg(sender.left(80));
    for (const QString &a : addresses)
        if (!IsMailAddress(a))
            return QStringLiteral("The reminder address \"%1\" is not a mail address.").arg(a.left(80));
    return {};
}

void ReminderSettings::save(Connection &connection) const
{
    RequireChangeRights(connection);
    if (const QString p = problem(); !p.isEmpty())
        throw PctError(p);
    Transaction transaction(connection);
    Query query(connection);
    query.setSql(
        QStringLiteral("UPDATE tblReminderSettings SET SchedulePoints = :Points, ReminderAddresses = "
                       ":Addresses, SmtpUrl = :Url, Sender = :Sender"));
    query.setParam(QStringLiteral("Points"), reminderPointsText(points));
    query.setParam(QStringLiteral("Addresses"), addresses.join(QLatin1Char('\n')));
    query.setParam(QStringLiteral("Url"), smtpUrl);
    query.setParam(QStringLiteral("Sender"), sender);
    query.execSql();
    transaction.commit();
}

// Checks no rights itself; RunReminders calls it only for writing runs, after RequireChangeRights.
void ReminderSettings::saveRun(Connection &connection, const QDateTime &at, const QString &result)
{
    Transaction transaction(connection);
    Query query(connection);
    query.setSql(QStringLiteral("UPDATE tblReminderSettings SET LastRunAt = :At, LastRunResult = :Result"));
    query.setParam(QStringLiteral("At"), at);
    query.setParam(QStringLiteral("Result"), result);
    query.execSql();
    transaction.commit();
}
