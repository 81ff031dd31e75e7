/*
 * Implements remind. It reads the run options, opens the register through withRegister, asks for
 * an SMTP password if wanted, and refreshes the user's kept calendar unless the run is dry. It
 * then hands everything to RunReminders and prints the report: whole mails on a dry run, one
 * tab-separated line per mail otherwise. Notices go to the error stream so that stdout carries
 * only the mails or mail lines.
 */
#include "cli/RemindCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/calendar/CalendarFeed.h"
#include "core/platform/Clock.h"
#include "core/prefs/UserRegistry.h"
#include "core/reminders/ReminderRun.h"

namespace {

using namespace Cli;

void printMail(const ReminderMailReport &m)
{
    // A blank line separates the To and Subject headers from the mail text.
    out(QStringLiteral("To: %1\nSubject: %2\n").arg(m.mail.to, m.mail.subject));
    out(m.mail.text);
}

// One line a mail: recipient, number of contracts, and the server's answer.
void printLine(const ReminderMailReport &m)
{
    out(QStringLiteral("%1\t%2 contract(s)\t%3")
            .arg(m.mail.to)
            .arg(m.contracts)
            .arg(m.accepted ? QStringLiteral("accepted") : QStringLiteral("failed: ") + m.reply));
}

int remind(const ParsedArgs &args)
{
    ReminderRunOptions options;
    // Without --at, options.at keeps its default.
    if (args.isSet(QStringLiteral("at")))
        options.at = args.instant(QStringLiteral("at"));
    options.dryRun = args.isSet(QStringLiteral("dry-run"));
    options.trialTo = args.value(QStringLiteral("to")).trimmed();
    options.smtpUrl = args.value(QStringLiteral("smtp")).trimmed();
    return withRegister(args, [&](Session &s) {
        // The password is asked only for a real run. No answer (for example no terminal) ends with
        // Failure before anything is sent.
        if (args.isSet(QStringLiteral("ask-password")) && !options.dryRun) {
            const std::optional<QString> password = s.prompter.askPassword(QStringLiteral("SMTP password: "));
            if (!password) {
                err(QStringLiteral("No password was given (--ask-password needs a terminal)."));
                return int(Failure);
            }
            options.password = *password;
        }
        SystemClock clock;
        // The calendar file this user keeps for the register follows each run,
        // whether the mail goes out or not.
        if (!options.dryRun) {
            // A calendar error is reported but does not stop the run or change the exit code.
            try {
                UserRegistry registry;
                const QString calendar =
                    RefreshKeptCalendar(s.dm.ADOConnection(), s.dm.DatabasePath(), registry, clock);
                if (!calendar.isEmpty())
                    err(QStringLiteral("Calendar written: %1").arg(calendar));
            } catch (const PctError &e) {
                err(e.message());
            }
        }
        const ReminderRunReport report = RunReminders(s.dm.ADOConnection(), options, clock);
        // A busy register is not a failure: nothing was sent and the exit code is Success.
        if (report.otherRunBusy) {
            err(QStringLiteral("Another reminder run is sending for this register; nothing was sent."));
            return int(Success);
        }
        // Problems are printed but do not set the exit code themselves.
        for (const QString &problem : report.problems)
            err(problem);
        for (const ReminderMailReport &m : report.mails)
            options.dryRun ? printMail(m) : printLine(m);
        if (report.mails.isEmpty())
            err(QStringLiteral("No reminders are due."));
        // A dry run always succeeds. A real run succeeds only when every mail was accepted, which
        // the report decides.
        return int(options.dryRun || report.allAccepted() ? Success : Failure);
    });
}

} // namespace

Command remindCommand()
{
    return Command::of(
        {{{QStringLiteral("remind"),
           QStringLiteral("mail the reminders that are due (Change rights; --dry-run: any rights)"),
           {registerArgument()},
           {Option::instant(QStringLiteral("at"), QStringLiteral("the instant to look at instead of now")),
            Option::flag(QStringLiteral("dry-run"),
                         QStringLiteral("print the mails instead of sending them; writes nothing")),
            Option::text(QStringLiteral("to"), QStringLiteral("ADDRESS"),
                         QStringLiteral("send every digest to ADDRESS instead, as a trial; logs nothing")),
            Option::text(QStringLiteral("smtp"), QStringLiteral("URL"),
                         QStringLiteral("the SMTP server for this run: smtp://host:port or smtps://host")),
            Option::flag(QStringLiteral("ask-password"),
                         QStringLiteral("ask for the SMTP password on the terminal, for this run only"))},
           {}},
          remind}});
}
