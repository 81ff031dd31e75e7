#pragma once

#include <QString>
#include <QStringList>
#include <QSysInfo>

// The operating system as support requests and the about box name it. On
// Linux the version numbers are the kernel's and there is no service pack.
struct SystemInfo
{
    QString productName;
    int majorVersion = 0;
    int minorVersion = 0;
    int buildNumber = 0;
    QString servicePack;
    QString kernelVersion; // as the system gives it: "6.1.0-18-amd64"

    // "6:1:0"
    QString versionText() const
    {
        return QStringLiteral("%1:%2:%3").arg(majorVersion).arg(minorVersion).arg(buildNumber);
    }

    // "Linux 6.1.0-18-amd64", as Linux users know their kernel.
    QString kernelText() const
    {
        const QString version =
            kernelVersion.isEmpty()
                ? QStringLiteral("%1.%2.%3").arg(majorVersion).arg(minorVersion).arg(buildNumber)
                : kernelVersion;
        return QStringLiteral("Linux ") + version;
    }

    static SystemInfo current()
    {
        SystemInfo info;
        info.productName = QSysInfo::prettyProductName();
        info.kernelVersion = QSysInfo::kernelVersion();
        // "6.1.0-18-amd64": the leading numbers, whatever follows them.
        const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
        int *fields[] = {&info.majorVersion, &info.minorVersion, &info.buildNumber};
        for (int i = 0; i < 3 && i < parts.size(); ++i) {
            const QString &part = parts.at(i);
            qsizetype digits = 0;
            while (digits < part.size() && part.at(digits).isDigit())
                ++digits;
            *fields[i] = part.left(digits).toInt();
        }
        return info;
    }
};
