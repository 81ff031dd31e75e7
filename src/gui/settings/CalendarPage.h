#pragma once

#include <QString>
#include <QWidget>

class Dialogs;
class QLineEdit;
class QPushButton;
class UserRegistry;

// The "Calendar" page: the calendar file this user keeps up to date for the
// open register (rewritten after each of the user's contract saves and on
// each reminder run) and the days before a date its alarms come. Both are the
// user's own preferences, not the register's: a Read-Only user sets them too.
class CalendarPage : public QWidget
{
    Q_OBJECT
public:
    CalendarPage(Dialogs &dialogs, QWidget *parent = nullptr);

    // Where the preferences are kept; without one the page shows nothing.
    void setRegistry(UserRegistry *registry) { m_registry = registry; }
    // Fills the fields for the register at `registerAddress`.
    void showSettings(const QString &registerAddress);
    // Keeps the fields; raises PctError when the alarm days do not read.
    void saveSettings();

    QLineEdit *edtCalendarFile() const { return m_file; }
    QLineEdit *edtAlarmDays() const { return m_alarmDays; }
    QPushButton *btnBrowse() const { return m_browse; }

private:
    void browse();

    Dialogs &m_dialogs;
    UserRegistry *m_registry = nullptr;
    QString m_registerAddress;
    QLineEdit *m_file;
    QLineEdit *m_alarmDays;
    QPushButton *m_browse;
};
