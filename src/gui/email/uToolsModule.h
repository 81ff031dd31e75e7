#pragma once

#include "core/platform/SystemInfo.h"

#include <QString>

class Shell;

// The tools data module: hands documents, web pages and mailto: texts to the
// desktop, and writes the support-request mail. (E-mail from templates joins
// it with the e-mail issue.)
class TfrmToolsModule
{
public:
    // The system values are read once, here.
    TfrmToolsModule(Shell &shell, SystemInfo system, QString appVersion);

    // Hands the text to the desktop's open; false when no program took it.
    bool OpenWithShell(const QString &text);

    bool SendSupportRequest();
    // The mailto: text SendSupportRequest hands over.
    QString SupportRequestText() const;

private:
    Shell &m_shell;
    SystemInfo m_system;
    QString m_appVersion;
};
