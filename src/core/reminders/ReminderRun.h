#pragma once

#include "core/reminders/ReminderDigest.h"
#include "core/reminders/SmtpSender.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class Clock;
class Connection;
struct ReminderSettings;

struct ReminderRunOptions
{
    QDateTime at; // the instant the run looks at; invalid: the clock's now
    bool dryRun = false;
    QString trialTo;  // every digest goes to this one address instead, and nothing is logged
    QString smtpUrl;  // overrides the register's server for this run
    QString password; // the SMTP password for this run only (asked for); never stored
};

struct ReminderMailReport
{
    QString recipient; // whom the digest is about
    OutgoingMail mail; // as sent (or as it would be sent)
    int contracts = 0;
    bool accepted = false;
    QString reply;
};

struct ReminderRunReport
{
    QVector<ReminderMailReport> mails;
    QStringList problems;      // contracts or addresses left out, and why
    bool otherRunBusy = false; // another run holds the lock: this one did nothing

    bool allAccepted() const;
    // "3 mails accepted, 1 failed" for the register's last-run field.
    QString summary() const;
};

// One reminder run: the digests due as of the instant, sent one by one
// through the SMTP server; each contract × recipient × reminder point is
// logged as soon as the server accepted its mail, so a run that fails or is
// killed leaves the rest to the next. Sending needs Change rights (it writes
// the log); a dry run and a trial (`trialTo`) write nothing and need none.
// Raises PctError when the run cannot start (rights, settings).
ReminderRunReport RunReminders(Connection &connection, const ReminderRunOptions &options, const Clock &clock);

// A short mail to `to` through the settings' server and sender, to try them
// (the Settings dialog's test button). Raises PctError when the server,
// sender or `to` is not one; otherwise the server's answer.
SendOutcome SendTestMail(const ReminderSettings &settings, const QString &to, const QDateTime &now);
