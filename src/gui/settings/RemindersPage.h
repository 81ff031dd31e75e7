#pragma once

#include <QWidget>

class Connection;
class ErrorReporter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct ReminderSettings;

// The "Reminders" page: when the register mails its reminders (the schedule
// points), to whom besides each contract's administrator, through which SMTP
// server and sender, a test mail, and how the last run went. The password is
// never asked here: it lives in ~/.netrc or the environment.
class RemindersPage : public QWidget
{
    Q_OBJECT
public:
    RemindersPage(Connection &connection, ErrorReporter &errors, QWidget *parent = nullptr);

    // Fills the fields from the register.
    void showSettings();
    // Saves the fields; raises PctError when one holds no valid value or the rights do not allow it.
    void saveSettings();
    void setEditable(bool editable);
    // What the fields hold, as settings; raises PctError when the points do not read.
    ReminderSettings fieldSettings() const;

    QLineEdit *edtPoints() const { return m_points; }
    QPlainTextEdit *memAddresses() const { return m_addresses; }
    QLineEdit *edtSmtp() const { return m_smtp; }
    QLineEdit *edtSender() const { return m_sender; }
    QLineEdit *edtTestTo() const { return m_testTo; }
    QPushButton *btnTestMail() const { return m_testMail; }
    QLabel *lbTestResult() const { return m_testResult; }
    QLabel *lbLastRun() const { return m_lastRun; }

private:
    void sendTestMail();

    Connection &m_connection;
    ErrorReporter &m_errors;
    QLineEdit *m_points;
    QPlainTextEdit *m_addresses;
    QLineEdit *m_smtp;
    QLineEdit *m_sender;
    QLineEdit *m_testTo;
    QPushButton *m_testMail;
    QLabel *m_testResult;
    QLabel *m_lastRun;
};
