/*
 * Runs pactora-cli calendar. It reads the list selection and the calendar options, then opens the
 * register with a session on the selection's clock. It loads the selected contracts and writes
 * them with ExportCalendar as an iCalendar file, then prints the report's counts. An error from
 * loading or export becomes a message and exit Failure; a selection that cannot be read returns
 * Usage.
 */
#include "cli/CalendarCommand.h"

#include "cli/CliCommon.h"
#include "cli/ListCommand.h"
#include "core/Error.h"
#include "core/calendar/CalendarFeed.h"
#include "core/contracts/ContractList.h"

using namespace Cli;

namespace {

int calendar(const ParsedArgs &args)
{
    ListSelection selection;
    if (!selection.read(args))
        return Usage;
    CalendarOptions options;
    if (args.isSet(QStringLiteral("alarm-days")))
        options.alarmDaysBefore = *ParseAlarmDays(args.value(QStringLiteral("alarm-days")));
    if (args.isSet(QStringLiteral("admin")))
        options.administratorId = int(args.whole(QStringLiteral("admin")));
    options.full = args.isSet(QStringLiteral("full"));
    const QString file = args.value(QStringLiteral("FILE"));
    const QString output = args.value(QStringLiteral("output"));
    options.registerName = CalendarRegisterName(file);

    // Reading is all it does: a Read-Only user may export.
    Session session(CliPrompter::Mode::AskTerminal, *selection.clock);
    if (!session.dm.OpenDatabase(file))
        return Failure;
    CalendarReport report;
    try {
        ContractList list;
        selection.load(session.dm, list, true);
        report = ExportCalendar(session.dm.ADOConnection(), list, output, options, *selection.clock);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    out(QStringLiteral("%1: %2 contract(s), %3 end date(s), %4 review date(s), %5 cancelled")
            .arg(output)
            .arg(report.contracts)
            .arg(report.endEvents)
            .arg(report.reviewEvents)
            .arg(report.cancelled));
    // Unreadable dates are left out of the file and counted on standard error, but the run still
    // ends with Success.
    if (report.unreadableDates > 0)
        err(QStringLiteral("%1 termination date(s) could not be read and were left out.")
                .arg(report.unreadableDates));
    return Success;
}

} // namespace

Command calendarCommand()
{
    return Command::of(
        {{{QStringLiteral("calendar"),
           QStringLiteral("the contracts' end and review dates as an iCalendar file (any rights)"),
           {registerArgument()},
           QList<Option>{Option::file(QStringLiteral("output"), QStringLiteral("FILE.ics"),
                                      QStringLiteral("the calendar file written"))
                             .needed()}
               << ListSelection::options()
               << Option::whole(QStringLiteral("admin"), QStringLiteral("ID"),
                                QStringLiteral("only the contracts of this administrator"))
                      .range(0, std::numeric_limits<qint32>::max())
               << Option::custom(QStringLiteral("alarm-days"), QStringLiteral("N,..."),
                                 QStringLiteral("alarms this many days before, besides the day itself (7)"),
                                 QStringLiteral("days from 1 to 366, separated by commas"),
                                 [](const QString &v) { return ParseAlarmDays(v).has_value(); })
               << Option::flag(
                      QStringLiteral("full"),
                      QStringLiteral("a fresh feed, without the cancellations an earlier one carried")),
           {}},
          calendar}});
}
