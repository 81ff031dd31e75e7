/*
 * Implements the mark command: it takes exactly one of --handled, --snooze-until or --clear and
 * stores that reminder mark for one contract through ReminderStore. The login name of the running
 * user and the current time are stored with the mark, and a one-line confirmation is printed.
 */
#include "cli/MarkCommand.h"

#include "cli/CliCommon.h"
#include "core/platform/Clock.h"
#include "core/reminders/ReminderStore.h"

#include <pwd.h>
#include <unistd.h>

namespace {

using namespace Cli;

// Who set the mark, as other users see it: the login name.
QString userName()
{
    // getpwuid can return null when the UID has no passwd entry; the numeric UID is then used.
    const passwd *pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::getuid());
}

int mark(const ParsedArgs &args)
{
    const bool handled = args.isSet(QStringLiteral("handled"));
    const bool snooze = args.isSet(QStringLiteral("snooze-until"));
    // Exactly one of the three must be given. --clear itself is never read later: it shows as
    // handled false with a null until.
    if (int(handled) + int(snooze) + int(args.isSet(QStringLiteral("clear"))) != 1)
        return args.usageError(QStringLiteral("give one of --handled, --snooze-until DATE and --clear"));
    const int id = int(args.whole(QStringLiteral("ID")));
    const QDateTime until =
        snooze ? QDateTime(args.date(QStringLiteral("snooze-until")), QTime(0, 0)) : QDateTime();
    return withRegister(args, [&](Session &s) {
        SystemClock clock;
        // The system clock supplies the moment of the mark; the user name is looked up at each
        // call.
        ReminderStore::markContract(s.dm.ADOConnection(), id, handled, until, userName(), clock.now());
        // The message follows the same choice: handled, then snooze, otherwise clear.
        out(handled  ? QStringLiteral("Contract %1: handled").arg(id)
            : snooze ? QStringLiteral("Contract %1: snoozed until %2")
                           .arg(id)
                           .arg(until.date().toString(Qt::ISODate))
                     : QStringLiteral("Contract %1: reminders as scheduled").arg(id));
        return int(Success);
    });
}

} // namespace

Command markCommand()
{
    return Command::of(
        {{{QStringLiteral("mark"),
           QStringLiteral("stop a contract's reminders: handled, or snoozed until a date (Change rights)"),
           {registerArgument(),
            Option::whole(QStringLiteral("ID"), QString(), QStringLiteral("the contract's ID"))
                .range(0, std::numeric_limits<int>::max())
                .describedAs(QStringLiteral("a contract ID"))},
           {Option::flag(QStringLiteral("handled"),
                         QStringLiteral("no more reminders until its termination date changes")),
            Option::date(QStringLiteral("snooze-until"), QStringLiteral("no reminders before that day")),
            Option::flag(QStringLiteral("clear"), QStringLiteral("reminders as scheduled again"))},
           {}},
          mark}});
}
