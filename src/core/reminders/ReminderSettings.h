#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

// The register's reminder settings: the one row of tblReminderSettings. The
// SMTP password is never among them (it comes from ~/.netrc or the environment).
struct ReminderSettings
{
    QList<int> points{30, 14, 7, 1}; // days before termination
    QStringList addresses;           // told about every contract
    QString smtpUrl;                 // smtp://host:port or smtps://host
    QString sender;
    QDateTime lastRunAt; // invalid before the first run
    QString lastRunResult;

    static ReminderSettings load(Connection &connection);
    // Why these settings cannot be saved (a server address, sender or reminder
    // address that is not one); empty when they can. Empty values are allowed.
    QString problem() const;
    // Raises PctError without Change rights, or naming the problem().
    void save(Connection &connection) const;
    // The outcome of a run that sent mail.
    static void saveRun(Connection &connection, const QDateTime &at, const QString &result);
};

// "30,14,7,1" as a list, most days first; none when a value is not a whole
// number of days from 0 to 3650, or the text is empty.
std::optional<QList<int>> parseReminderPoints(const QString &text);
QString reminderPointsText(const QList<int> &points);
