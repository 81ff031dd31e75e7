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

bool wholeNumber(const QString &text, int &n)
{
    bool ok = false;
    n = text.toInt(&ok);
    return ok;
}

} // namespace

int runSettingsCommand(const QStringList &args)
{
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    const QCommandLineOption days(QStringLiteral("contract-days"), QStringLiteral("default contract period"),
                                  QStringLiteral("N"));
    const QCommandLineOption reminder(QStringLiteral("reminder"), QStringLiteral("default reminder state"),
                                      QStringLiteral("on|off"));
    const QCommandLineOption reminderDays(QStringLiteral("reminder-days"),
                                          QStringLiteral("default reminder time"), QStringLiteral("N"));
    const QString command = QStringLiteral("settings");

    // Bad values are refused before the register is opened.
    QCommandLineParser check;
    QString file;
    if (!parseFileCommand(check, command, args, {json, days, reminder, reminderDays}, file))
        return Usage;
    int n = 0;
    for (const QCommandLineOption *option : {&days, &reminderDays}) {
        if (check.isSet(*option) && !wholeNumber(check.value(*option), n))
            return usageError(command,
                              QStringLiteral("--%1 takes a whole number").arg(option->names().constFirst()));
    }
    if (check.isSet(reminder) && check.value(reminder) != QLatin1String("on") &&
        check.value(reminder) != QLatin1String("off"))
        return usageError(command, QStringLiteral("--reminder takes on or off"));

    return withRegister(command, args, {json, days, reminder, reminderDays},
                        [&](Session &s, const QCommandLineParser &parser) {
                            TPCTSettings &settings = s.dm.Settings;
                            if (parser.isSet(days) || parser.isSet(reminder) || parser.isSet(reminderDays)) {
                                int value = 0;
                                if (parser.isSet(days) && wholeNumber(parser.value(days), value))
                                    settings.DefContractLifeDays = value;
                                if (parser.isSet(reminderDays) &&
                                    wholeNumber(parser.value(reminderDays), value))
                                    settings.DefReminderTimeDays = value;
                                if (parser.isSet(reminder))
                                    settings.DefReminderState = parser.value(reminder) == QLatin1String("on");
                                settings.Save(s.dm.ADOConnection);
                            }
                            print(settings, parser.isSet(json));
                            return Success;
                        });
}
