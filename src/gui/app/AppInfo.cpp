/*
 * Checks the build's version text and keeps it as a four-part dotted version. The check runs once
 * per process, because the result is a function-local static. When no text was built in, or the
 * text fails the check, the version is 0.0.0.0.
 */
#include "gui/app/AppInfo.h"
#include "core/Version.h"

#include <QStringList>

namespace AppInfo {

QString normalizedVersion(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Exactly four dot-separated parts are needed, so "1.2.3" or "1.2.3.4.5" both give 0.0.0.0.
    if (parts.size() != 4)
        return QStringLiteral("0.0.0.0");
    QStringList numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const uint n = part.toUInt(&ok);
        if (!ok || n > 0xFFFF) // each number is a 16-bit half of a version word
            return QStringLiteral("0.0.0.0");
        numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char('.'));
}

QString AppVersion()
{
#ifdef PACTORA_VERSION_TEXT
    static const QString version = normalizedVersion(QStringLiteral(PACTORA_VERSION_TEXT));
#else
    static const QString version = QStringLiteral("0.0.0.0");
#endif
    return version;
}

} // namespace AppInfo
