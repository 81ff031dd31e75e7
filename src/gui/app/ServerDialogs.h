#pragma once

#include "core/db/RegisterAddress.h"

#include <QDialog>
#include <QString>
#include <optional>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks for a server's password, never showing what is typed. The answer is
// handed back once; nothing of it stays in the dialog.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(QWidget *parent, const QString &prompt);

    // Nothing when the user cancels.
    static std::optional<QString> ask(QWidget *parent, const QString &prompt);

private:
    QLineEdit *m_password = nullptr;
};

// A register on a server, given by host, port, database and user or as a
// pasted postgresql:// address, with a test of the connection. The same
// dialog names the server a register is copied to.
class ServerRegisterDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Purpose
    {
        Open,
        CopyTarget
    };

    ServerRegisterDialog(QWidget *parent, Prompter &prompter, Purpose purpose);
    ~ServerRegisterDialog() override;

    // The address as given (fields or pasted URI); with a password only when
    // the test of the connection needed one, for the connection made next.
    RegisterAddress location() const;
    // The address shown in the URI field (never with a password from a prompt).
    QString address() const;
    void setAddress(const QString &uri);

    // Connects (asking for a password when the server wants one) and shows
    // what the database holds; true when the connection works.
    bool testConnection();
    QString testResult() const;

private:
    void fieldsEdited();
    void uriEdited();

    Prompter &m_prompter;
    QLineEdit *m_host = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_uri = nullptr;
    QPushButton *m_test = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_result = nullptr;
    QString m_password; // from the test's prompt, for this dialog's connection only
    bool m_syncing = false;
};

// Asks for passwords through `prompter` until the server at `location` takes
// one, the user gives up, or something else fails; `password` holds the one
// that worked (empty when none was needed).
struct ServerConnectionAttempt
{
    bool works = false;
    QString text;
    QString password;
};
ServerConnectionAttempt connectAskingPassword(Prompter &prompter, const RegisterAddress &address);
