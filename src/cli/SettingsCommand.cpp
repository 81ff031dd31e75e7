/*
 * Implements the settings command: it opens the register through withRegister, applies and saves
 * any reminder options, then any of the three default options, and prints the settings record
 * together with the reminder settings. The two groups are saved separately, so one call may change
 * either group, both or neither, and with no change options it only prints. The output is either
 * aligned label lines or, with --json, one indented JSON object.
 */
#include "cli/SettingsCommand.h"

#include "cli/CliCommon.h"
#include "core/db/PCTSettings.h"
#include "core/reminders/ReminderDue.h"
#include "core/reminders/ReminderSettings.h"
#include "core/reminders/SmtpSender.h"

#include <QJsonArray>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace Cli;

// Turns CR LF into LF so a stored body prints one line per line, e.g. "Hi" CR LF "Bye" becomes
// "Hi" LF "Bye"; a lone CR stays.
QString lines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// Empty when no run is recorded (an invalid date-time), so the text line and the JSON "lastRun"
// field are blank rather than showing a made-up time.
QString lastRunText(const ReminderSettings &r)
{
    return r.lastRunAt.isValid() ? r.lastRunAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Points become a number array and addresses a string array; the last run uses the same text as
// the plain output.
QJsonObject remindersJson(const ReminderSettings &r)
{
    QJsonObject o;
    QJsonArray points;
    for (int p : r.points)
        points.append(p);
    o.insert(QStringLiteral("points"), points);
    o.insert(QStringLiteral("addresses"), QJsonArray::fromStringList(r.addresses));
    o.insert(QStringLiteral("smtp"), r.smtpUrl);
    o.insert(QStringLiteral("sender"), r.sender);
    o.insert(QStringLiteral("lastRun"), lastRunText(r));
    o.insert(QStringLiteral("lastRunResult"), r.lastRunResult);
    return o;
}

void printReminders(const ReminderSettings &r)
{
    out(QStringLiteral("Reminder Points (Days)         : ") + reminderPointsText(r.points));
    out(QStringLiteral("Reminder Addresses             : ") + r.addresses.join(QStringLiteral(", ")));
    out(QStringLiteral("SMTP Server                    : ") + r.smtpUrl);
    out(QStringLiteral("Sender                         : ") + r.sender);
    // The result is added in parentheses only when there is one, so a run without a result shows
    // just its time.
    out(QStringLiteral("Last Reminder Run              : ") + lastRunText(r) +
        (r.lastRunResult.isEmpty() ? QString() : QStringLiteral(" (") + r.lastRunResult + QLatin1Char(')')));
}

// The version always has two decimals, e.g. 3.1 prints "3.10". JSON keeps the reminder state as a
// boolean and the body with its own line ends; text shows on/off and prints the body below its
// label, with nothing printed for an empty body.
void print(const TPCTSettings &s, const ReminderSettings &r, bool json)
{
    const QString version = QString::number(s.DBVersion, 'f', 2);
    if (json) {
        QJsonObject o;
        o.insert(QStringLiteral("dbVersion"), version);
        o.insert(QStringLiteral("contractDays"), s.DefContractLifeDays);
        o.insert(QStringLiteral("reminder"), s.DefReminderState);
        o.insert(QStringLiteral("reminderDays"), s.DefReminderTimeDays);
        o.insert(QStringLiteral("reminderSubject"), s.EmailReminderSubject);
        o.insert(QStringLiteral("reminderBody"), s.EmailReminderTemplate);
        o.insert(QStringLiteral("reminders"), remindersJson(r));
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return;
    }
    out(QStringLiteral("DB Version                     : ") + version);
    out(QStringLiteral("Default Contract Period (Days) : %1").arg(s.DefContractLifeDays));
    out(QStringLiteral("Default Reminder Time (Days)   : %1").arg(s.DefReminderTimeDays));
    out(QStringLiteral("Default Reminder State         : ") +
        (s.DefReminderState ? QStringLiteral("on") : QStringLiteral("off")));
    out(QStringLiteral("Reminder Subject               : ") + s.EmailReminderSubject);
    out(QStringLiteral("Reminder Body                  :"));
    if (!s.EmailReminderTemplate.isEmpty())
        out(lines(s.EmailReminderTemplate));
    printReminders(r);
}

// Takes the reminder options given; true when one was.
bool readReminderOptions(const ParsedArgs &args, ReminderSettings &r)
{
    bool changed = false;
    if (args.isSet(QStringLiteral("smtp"))) {
        // A blank --smtp or --sender passes blankOr and is stored empty, which clears that
        // setting.
        r.smtpUrl = args.value(QStringLiteral("smtp")).trimmed();
        changed = true;
    }
    if (args.isSet(QStringLiteral("sender"))) {
        r.sender = args.value(QStringLiteral("sender")).trimmed();
        changed = true;
    }
    if (args.isSet(QStringLiteral("reminder-address"))) {
        // The given addresses replace the whole list: each is trimmed, blanks are dropped and
        // exact repeats are kept once, so "a@x" and " a@x " give one entry and a lone '' empties
        // the list.
        r.addresses.clear();
        for (const QString &a : args.values(QStringLiteral("reminder-address")))
            if (!a.trimmed().isEmpty() && !r.addresses.contains(a.trimmed()))
                r.addresses << a.trimmed();
        changed = true;
    }
    if (args.isSet(QStringLiteral("reminder-points"))) {
        // The option's own test accepts only text that parseReminderPoints can read, so the
        // optional holds a value here.
        r.points = *parseReminderPoints(args.value(QStringLiteral("reminder-points")));
        changed = true;
    }
    return changed;
}

int settings(const ParsedArgs &args)
{
    const QString days = QStringLiteral("contract-days");
    const QString reminder = QStringLiteral("reminder");
    const QString reminderDays = QStringLiteral("reminder-days");
    return withRegister(args, [&](Session &s) {
        // The reminder settings are loaded and saved before the defaults are touched and are
        // printed as they stand after this save.
        ReminderSettings reminders = ReminderSettings::load(s.dm.ADOConnection());
        if (readReminderOptions(args, reminders))
            reminders.save(s.dm.ADOConnection());
        TPCTSettings settings = s.dm.Settings();
        if (args.isSet(days) || args.isSet(reminder) || args.isSet(reminderDays)) {
            // A default whose option is absent keeps its stored value; the int casts cannot cut
            // anything because days() limits the value to the int range.
            settings.DefContractLifeDays = int(args.whole(days, settings.DefContractLifeDays));
            settings.DefReminderTimeDays = int(args.whole(reminderDays, settings.DefReminderTimeDays));
            if (args.isSet(reminder))
                settings.DefReminderState = args.choice(reminder) == 0;
            // Only the fields given change; others' changes to the rest merge.
            s.dm.SaveSettings(settings, OnConflict::Overwrite);
            // Read back after saving so the printout shows what the register now holds.
            settings = s.dm.Settings();
        }
        print(settings, reminders, args.isSet(QStringLiteral("json")));
        return int(Success);
    });
}

// Any whole number an int holds; the register takes negative days as they come.
Option days(const QString &name, const QString &help)
{
    // Covering exactly the int range keeps the casts in settings() lossless while still rejecting
    // a value such as 3000000000.
    return Option::whole(name, QStringLiteral("N"), help)
        .range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        .describedAs(QStringLiteral("a whole number"));
}

// Empty text clears a setting; anything else must be of its kind.
Option blankOr(const QString &name, const QString &valueName, const QString &help, const QString &takes,
               const std::function<bool(const QString &)> &test)
{
    // The test sees the trimmed value and is skipped for blank text, e.g. "  " is accepted and
    // then clears the setting.
    return Option::custom(name, valueName, help, takes,
                          [test](const QString &v) { return v.trimmed().isEmpty() || test(v.trimmed()); });
}

QList<Option> reminderOptions()
{
    // Only --reminder-address is repeatable; --reminder-points is not blank-tolerant, so it cannot
    // be cleared, and text such as "30,14,7,1" must pass parseReminderPoints.
    return {blankOr(QStringLiteral("smtp"), QStringLiteral("URL"),
                    QStringLiteral("the reminders' SMTP server: smtp://host:port or smtps://host"),
                    QStringLiteral("smtp://host[:port] or smtps://host[:port], without a password"),
                    [](const QString &v) { return SmtpSender::urlProblem(v).isEmpty(); }),
            blankOr(QStringLiteral("sender"), QStringLiteral("ADDRESS"),
                    QStringLiteral("the address reminders are sent from"), QStringLiteral("a mail address"),
                    IsMailAddress),
            blankOr(QStringLiteral("reminder-address"), QStringLiteral("ADDRESS"),
                    QStringLiteral("told about every contract (repeat it for more; '' clears the list)"),
                    QStringLiteral("a mail address"), IsMailAddress)
                .many(),
            Option::custom(QStringLiteral("reminder-points"), QStringLiteral("DAYS,..."),
                           QStringLiteral("days before termination a reminder is repeated (30,14,7,1)"),
                           QStringLiteral("whole numbers of days from 0 to 3650, separated by commas"),
                           [](const QString &v) { return parseReminderPoints(v).has_value(); })};
}

} // namespace

Command settingsCommand()
{
    // The general options come before the reminder options in the one table, which takes the
    // register as its positional argument and has no exclusive pairs.
    const QList<Option> general = {
        Option::flag(QStringLiteral("json"), QStringLiteral("print JSON")),
        days(QStringLiteral("contract-days"), QStringLiteral("default contract period in days")),
        Option::choice(QStringLiteral("reminder"), {QStringLiteral("on"), QStringLiteral("off")},
                       QStringLiteral("default reminder state")),
        days(QStringLiteral("reminder-days"), QStringLiteral("default reminder time in days"))};
    return Command::of({{{QStringLiteral("settings"),
                          QStringLiteral("show or change the defaults for new contracts and the reminders"),
                          {registerArgument()},
                          general + reminderOptions(),
                          {}},
                         settings}});
}
