/*
 * Supplies the settings dialog's tab and command icons: most come from IconSet::themed with two
 * names each, the contract-settings and new-template icons from IconSet::bundled by one name, and
 * the email-templates and access-control tabs reuse the shared Icons pictures.
 */
#include "gui/settings/SettingsIcons.h"

#include "gui/app/IconSet.h"
#include "gui/app/Icons.h"

namespace SettingsIcons {

QIcon settings()
{
    return IconSet::themed(QStringLiteral("preferences-system"), QStringLiteral("settings"));
}

QIcon contractSettings()
{
    return IconSet::bundled(QStringLiteral("contract-settings"));
}

QIcon emailTemplates()
{
    return Icons::email();
}

QIcon accessControl()
{
    return Icons::rights();
}

QIcon reminders()
{
    return IconSet::themed(QStringLiteral("appointment-soon"), QStringLiteral("email"));
}

QIcon calendar()
{
    return IconSet::themed(QStringLiteral("x-office-calendar"), QStringLiteral("dates"));
}

QIcon newTemplate()
{
    return IconSet::bundled(QStringLiteral("new-template"));
}

QIcon deleteTemplate()
{
    return IconSet::themed(QStringLiteral("edit-delete"), QStringLiteral("delete-template"));
}

QIcon saveTemplate()
{
    return IconSet::themed(QStringLiteral("document-save"), QStringLiteral("save-template"));
}

} // namespace SettingsIcons
