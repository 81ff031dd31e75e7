/*
 * Edits two per-user preferences held by a UserRegistry: the calendar file path, stored separately
 * for each register address, and one list of alarm days that is not tied to a register.
 * setRegistry must be called before showSettings or saveSettings; without a registry, showSettings
 * clears and disables the page and saveSettings writes nothing. showSettings remembers the address
 * it was given, and saveSettings later writes the file path under that same address. The Browse
 * button asks Dialogs for a save-file name and copies it into the path field.
 */
#include "gui/settings/CalendarPage.h"

#include "core/Error.h"
#include "core/calendar/CalendarFeed.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CalendarPage::CalendarPage(Dialogs &dialogs, QWidget *parent) : QWidget(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("tsCalendar"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edtCalendarFile"));
    m_file->setPlaceholderText(tr("No calendar file is kept"));
    m_browse = new QPushButton(tr("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("btnCalendarBrowse"));
    // Keeps this button from taking Enter when it has focus inside a dialog, so Enter still goes
    // to the dialog's own default button.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &CalendarPage::browse);
    m_alarmDays = new QLineEdit(this);
    m_alarmDays->setObjectName(QStringLiteral("edtCalendarAlarmDays"));
    // Only an example of the format, shown while the field is empty; it is never stored as a
    // value.
    m_alarmDays->setPlaceholderText(QStringLiteral("7,1"));

    auto *group = new QGroupBox(tr("Keep a calendar file up to date"), this);
    auto *form = new QFormLayout(group);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    form->addRow(tr("Calendar file (.ics):"), fileRow);
    form->addRow(tr("Alarms, days before:"), m_alarmDays);
    auto *note = new QLabel(tr("The contracts' end and review dates of this register, written again after "
                               "each contract you save and on each reminder run. Subscribe to the file in "
                               "your calendar program. A setting of yours on this computer, not of the "
                               "register."),
                            group);
    note->setWordWrap(true);
    form->addRow(note);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
}

void CalendarPage::showSettings(const QString &registerAddress)
{
    m_registerAddress = registerAddress;
    // The file path is looked up by register address, so it needs both a registry and an address.
    // The alarm days need only the registry, so they are filled even when the page is then
    // disabled.
    const bool known = m_registry && !registerAddress.isEmpty();
    m_file->setText(known ? m_registry->ReadCalendarFile(registerAddress) : QString());
    m_alarmDays->setText(m_registry ? m_registry->ReadCalendarAlarmDays() : QString());
    setEnabled(known);
}

void CalendarPage::saveSettings()
{
    // Matches the disabled state that showSettings sets: with no registry or no register there is
    // nowhere to write.
    if (!m_registry || m_registerAddress.isEmpty())
        return;
    // Validation runs before either write, so a bad alarm list also leaves the stored file path
    // unchanged. Focus moves to the faulty field before the exception reaches the caller.
    if (!ParseAlarmDays(m_alarmDays->text())) {
        m_alarmDays->setFocus();
        throw PctError(tr("The alarm days must be whole numbers from 1 to 366, separated by commas."));
    }
    // The text is written as it stands; an empty field is stored as empty.
    m_registry->WriteCalendarFile(m_registerAddress, m_file->text());
    m_registry->WriteCalendarAlarmDays(m_alarmDays->text());
}

void CalendarPage::browse()
{
    FileRequest request;
    request.caption = tr("Calendar File");
    request.fileName = m_file->text();
    request.filter = tr("iCalendar File (*.ics);;All Files (*)");
    request.defaultSuffix = QStringLiteral("ics");
    const QString chosen = m_dialogs.saveFile(this, request);
    // An empty result leaves the field as it was.
    if (!chosen.isEmpty())
        m_file->setText(chosen);
}
