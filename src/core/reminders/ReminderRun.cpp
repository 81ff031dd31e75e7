/*
 * Carries out a reminder run. RunReminders checks rights and settings, takes the run lock when it
 * will write, plans under that lock, sends the digests and records the run. planRun loads
 * contracts, log, marks and parties, then hands them to FindDueReminders and BuildDigests. sendAll
 * mails each digest; only when a lock is held does it log that digest's entries right after
 * acceptance and renew the lock. Dry runs build mails without sending, trials send to one address
 * and write nothing, and SendTestMail reuses the same checks for a single message.
 */
#include "core/reminders/ReminderRun.h"

#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/dates/DayNumber.h"
#include "core/platform/Clock.h"
#include "core/reminders/ReminderSettings.h"
#include "core/reminders/ReminderStore.h"
#include "core/reminders/RunLock.h"

#include <QSet>

#include <algorithm>
#include <optional>

bool ReminderRunReport::allAccepted() const
{
    // True when there are no mails at all.
    return std::all_of(mails.cbegin(), mails.cend(), [](const ReminderMailReport &m) { return m.accepted; });
}

QString ReminderRunReport::summary() const
{
    const auto accepted =
        std::count_if(mails.cbegin(), mails.cend(), [](const auto &m) { return m.accepted; });
    return QStringLiteral("%1 mail(s) accepted, %2 failed").arg(accepted).arg(mails.size() - accepted);
}

namespace {

struct RunPlan
{
    QVector<ReminderContract> contracts;
    QVector<DueReminder> due;
    QVector<Digest> digests;
    QStringList problems;
};

RunPlan planRun(Connection &connection, const ReminderSettings &settings, qint64 at)
{
    RunPlan plan;
    plan.contracts = ReminderStore::loadContracts(connection);
    const ReminderLogIndex log(ReminderStore::loadLog(connection));
    DueInput input;
    input.at = at;
    if (settings.lastRunAt.isValid())
        input.lastRun = DayNumber::msecsFromDateTime(settings.lastRunAt);
    input.points = settings.points;
    input.registerAddresses = settings.addresses;
    DueResult result = FindDueReminders(plan.contracts, log, ReminderStore::loadMarks(connection), input);
    QSet<int> ids;
    // Parties are loaded only for the contracts that are due; each id is looked up through the
    // index DueReminder holds.
    for (const DueReminder &r : result.due)
        ids.insert(plan.contracts.at(r.contract).id);
    plan.digests = BuildDigests(plan.contracts, result.due, ReminderStore::loadParties(connection, ids), at);
    plan.due = std::move(result.due);
    plan.problems = std::move(result.problems);
    return plan;
}

OutgoingMail mailOf(const Digest &d, const ReminderSettings &settings, const ReminderRunOptions &options,
                    const QDateTime &now)
{
    OutgoingMail mail{settings.sender, d.recipient, d.subject, d.text, d.html, now};
    if (!options.trialTo.isEmpty()) {
        mail.to = options.trialTo;
        const QString note = QStringLiteral("Trial: this mail is meant for %1.").arg(d.recipient);
        mail.text = note + QStringLiteral("\n\n") + mail.text;
        // Relies on the HTML body containing "<body>\n" exactly as writeBodies writes it, so the
        // trial note becomes the body's first paragraph.
        mail.html.replace(QStringLiteral("<body>\n"), QStringLiteral("<body>\n<p>%1</p>\n").arg(note));
    }
    return mail;
}

QVector<ReminderLogEntry> entriesOf(const Digest &d)
{
    QVector<ReminderLogEntry> entries;
    // One log row per item under the digest's own recipient, not the trial address.
    for (const DigestItem &item : d.items)
        entries.append({item.contract.id, d.recipient, item.point, *item.contract.termination});
    return entries;
}

void checkCanSend(const ReminderSettings &settings, const QString &url, const ReminderRunOptions &options)
{
    if (const QString problem = SmtpSender::urlProblem(url); !problem.isEmpty())
        throw PctError(problem);
    if (!IsMailAddress(settings.sender))
        throw PctError(QStringLiteral("The sender \"%1\" is not a mail address (settings --sender).")
                           .arg(settings.sender.left(80)));
    if (!options.trialTo.isEmpty() && !IsMailAddress(options.trialTo))
        throw PctError(QStringLiteral("\"%1\" is not a mail address.").arg(options.trialTo.left(80)));
}

// Sends every digest, logging each once the server has accepted it.
void sendAll(Connection &connection, const RunPlan &plan, const ReminderSettings &settings,
             const ReminderRunOptions &options, const Clock &clock, ReminderRunReport &report, RunLock *lock)
{
    // The same choice of server as the one checkCanSend was given in RunReminders.
    const QString url = options.smtpUrl.isEmpty() ? settings.smtpUrl : options.smtpUrl;
    std::optional<SmtpSender> sender;
    // Without a sender, as in a dry run, each mail is reported unsent, with accepted false and an
    // empty reply.
    if (!options.dryRun)
        sender.emplace(url, options.password);
    for (const Digest &d : plan.digests) {
        ReminderMailReport mail{
            d.recipient, mailOf(d, settings, options, clock.now()), int(d.items.size()), false, {}};
        if (sender) {
            const SendOutcome outcome = sender->send(mail.mail);
            mail.accepted = outcome.accepted;
            mail.reply = outcome.reply;
            // The lock is absent for trials and dry runs, so nothing is logged then. Logging each
            // digest as soon as it is accepted keeps it recorded even if a later send fails.
            if (outcome.accepted && lock) {
                ReminderStore::logSent(connection, entriesOf(d), clock.now());
                lock->renew(clock.now());
            }
        }
        report.mails.append(mail);
    }
}

} // namespace

ReminderRunReport RunReminders(Connection &connection, const ReminderRunOptions &options, const Clock &clock)
{
    const ReminderSettings settings = ReminderSettings::load(connection);
    // Only a real, non-trial send writes the log and the last-run fields, so only it needs rights
    // and the lock.
    const bool writes = !options.dryRun && options.trialTo.isEmpty();
    if (writes)
        RequireChangeRights(connection);
    // Trials are checked too, since they also send.
    if (!options.dryRun)
        checkCanSend(settings, options.smtpUrl.isEmpty() ? settings.smtpUrl : options.smtpUrl, options);
    const QDateTime at = options.at.isValid() ? options.at : clock.now();

    ReminderRunReport report;
    std::optional<RunLock> lock;
    if (writes) {
        lock.emplace(connection);
        // Another run holds the lock: the report comes back empty, with nothing planned or sent.
        if (!lock->tryAcquire(clock.now())) {
            report.otherRunBusy = true;
            return report;
        }
    }
    // Read under the lock, so what a run that just ended logged is seen.
    const RunPlan plan = planRun(connection, settings, DayNumber::msecsFromDateTime(at));
    report.problems = plan.problems;
    sendAll(connection, plan, settings, options, clock, report, lock ? &*lock : nullptr);
    if (writes) {
        // Records the instant the run looked at, not when it finished, together with the accepted
        // and failed counts.
        ReminderSettings::saveRun(connection, at, report.summary());
        lock->release();
    }
    return report;
}

SendOutcome SendTestMail(const ReminderSettings &settings, const QString &to, const QDateTime &now)
{
    ReminderRunOptions options;
    options.trialTo = to.trimmed();
    // An address that is blank after trimming is rejected before any check of the server.
    if (options.trialTo.isEmpty())
        throw PctError(QStringLiteral("Give an address to send the test mail to."));
    checkCanSend(settings, settings.smtpUrl, options);
    const QString text = QStringLiteral("This is a test mail of the Pactora contract register: its reminders "
                                        "can reach you through %1.\n")
                             .arg(settings.smtpUrl);
    const OutgoingMail mail{settings.sender,
                            options.trialTo,
                            QStringLiteral("Pactora: test mail"),
                            text,
                            QStringLiteral("<!DOCTYPE html>\n<html><body><p>%1</p></body></html>\n")
                                .arg(text.trimmed().toHtmlEscaped()),
                            now};
    SmtpSender sender(settings.smtpUrl);
    return sender.send(mail);
}
