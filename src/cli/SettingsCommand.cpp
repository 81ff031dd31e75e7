#include "cli/SettingsCommand.h"

#include "cli/CliCommon.h"
#include "core/db/PCTSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace Cli;

QString lines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

void print(const TPCTSettings &s, bool json)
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
}

int settings(const ParsedArgs &args)
{
    const QString days = QStringLiteral("contract-days");
    const QString reminder = QStringLiteral("reminder");
    const QString reminderDays = QStringLiteral("reminder-days");
    return withRegister(args, [&](Session &s) {
        TPCTSettings settings = s.dm.Settings();
        if (args.isSet(days) || args.isSet(reminder) || args.isSet(reminderDays)) {
            settings.DefContractLifeDays = int(args.whole(days, settings.DefContractLifeDays));
            settings.DefReminderTimeDays = int(args.whole(reminderDays, settings.DefReminderTimeDays));
            if (args.isSet(reminder))
                settings.DefReminderState = args.choice(reminder) == 0;
            s.dm.SaveSettings(settings);
        }
        print(settings, args.isSet(QStringLiteral("json")));
        return int(Success);
    });
}

// Any whole number an int holds; the register takes negative days as they come.
Option days(const QString &name, const QString &help)
{
    return Option::whole(name, QStringLiteral("N"), help)
        .range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
        .describedAs(QStringLiteral("a whole number"));
}

} // namespace

Command settingsCommand()
{
    return Command::of(
        {{{QStringLiteral("settings"),
           QStringLiteral("show or change the defaults for new contracts"),
           {registerArgument()},
           {Option::flag(QStringLiteral("json"), QStringLiteral("print JSON")),
            days(QStringLiteral("contract-days"), QStringLiteral("default contract period in days")),
            Option::choice(QStringLiteral("reminder"), {QStringLiteral("on"), QStringLiteral("off")},
                           QStringLiteral("default reminder state")),
            days(QStringLiteral("reminder-days"), QStringLiteral("default reminder time in days"))},
           {}},
          settings}});
}
