#pragma once

#include <QIcon>

// The pictures of the settings dialog and its commands.
namespace SettingsIcons {
QIcon settings();
QIcon contractSettings();
QIcon emailTemplates();
QIcon accessControl();
QIcon reminders();
QIcon calendar();
QIcon newTemplate();
QIcon deleteTemplate();
QIcon saveTemplate();
} // namespace SettingsIcons
