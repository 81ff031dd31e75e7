#pragma once

#include <QString>

// What the crash-report window shows about one unexpected error.
struct CrashReport
{
    QString message;
    QString typeName;
    QString stackTrace;
    QString appVersion;
    QString osName;
    QString osVersion;

    // The whole report as plain text: what Copy, Save and the e-mail carry.
    QString text() const
    {
        const QString nl = QStringLiteral("\n");
        return QStringLiteral("Pactora error report") + nl + nl + QStringLiteral("Application Version : ") +
               appVersion + nl + QStringLiteral("Operating System : ") + osName + nl +
               QStringLiteral("Operating System Version : ") + osVersion + nl + nl +
               QStringLiteral("Exception Type : ") + typeName + nl + QStringLiteral("Error Message : ") +
               message + nl + nl + QStringLiteral("Stack Trace :") + nl + stackTrace;
    }
};
