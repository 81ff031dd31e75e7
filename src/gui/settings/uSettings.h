#pragma once

#include <QDialog>
#include <functional>

class AccessControlPage;
class CalendarPage;
class ContractSettingsPage;
class Dialogs;
class EmailTemplatesPage;
class ErrorReporter;
class QLabel;
class QPushButton;
class QTabWidget;
class RemindersPage;
class TfrmDataModule;

// The settings dialog: the register's defaults for new contracts, its e-mail
// templates, its access-control list and its mailed reminders, with a footer naming the register's
// version and the user's rights. Created once, shown modally.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    // showHelp opens the help at a context number.
    TfrmSettings(QWidget *owner, TfrmDataModule &dataModule, Dialogs &dialogs, ErrorReporter &errors,
                 std::function<void(int)> showHelp);

    // Centres the dialog over the main window and shows it modally.
    void ShowSettings(QWidget *mainWindow);
    void PlaceOver(QWidget *mainWindow);

    // Refills every page from the settings record and the register.
    void FormShow();
    // OK: the template shown (when changed), then the settings record; closes.
    void btnSaveClick();
    void ApplyAccessRights(quint8 code);

    ContractSettingsPage &contractPage() const { return *m_contractPage; }
    EmailTemplatesPage &emailPage() const { return *m_emailPage; }
    AccessControlPage &accessPage() const { return *m_accessPage; }
    RemindersPage &remindersPage() const { return *m_remindersPage; }
    CalendarPage &calendarPage() const { return *m_calendarPage; }
    QTabWidget *pages() const { return m_pages; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TfrmDataModule &m_dm;
    ErrorReporter &m_errors;
    std::function<void(int)> m_showHelp;

    QTabWidget *m_pages;
    ContractSettingsPage *m_contractPage;
    EmailTemplatesPage *m_emailPage;
    AccessControlPage *m_accessPage;
    RemindersPage *m_remindersPage;
    CalendarPage *m_calendarPage;
    QLabel *m_dbVersion;
    QLabel *m_userSid;
    QLabel *m_accessRights;
    QPushButton *m_btnSave;
};
