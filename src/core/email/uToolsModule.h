#pragma once

#include "core/platform/SystemInfo.h"

#include <QLocale>
#include <QString>
#include <QStringList>

class Connection;
class Shell;

// The tools data module: hands documents, web pages and mailto: texts to the
// desktop, turns an e-mail template and a contract into mails, and writes the
// support-request mail.
class TfrmToolsModule
{
public:
    // The system values are read once, here.
    TfrmToolsModule(Shell &shell, SystemInfo system, QString appVersion);

    // Hands the text to the desktop's open; false when no program took it.
    bool OpenWithShell(const QString &text);

    // One mail per recipient of the template for the contract, each handed to
    // the desktop; the texts handed over, those no program took also in
    // `notOpened`. Raises PctError before anything is handed over when the
    // template or contract is gone or the To code is bad.
    QStringList GenerateEmail(Connection &connection, int templateID, int contractID,
                              QStringList *notOpened = nullptr);

    bool SendSupportRequest();
    // The mailto: text SendSupportRequest hands over.
    QString SupportRequestText() const;

    // Dates in mails follow the user's regional format; tests fix it.
    void setLocale(const QLocale &locale) { m_locale = locale; }

private:
    Shell &m_shell;
    SystemInfo m_system;
    QString m_appVersion;
    QLocale m_locale = QLocale::system();
};
