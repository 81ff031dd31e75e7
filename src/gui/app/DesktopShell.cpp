#include "gui/app/DesktopShell.h"

#include "core/email/EmailGeneration.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QUrl DesktopShell::urlFor(const QString &target)
{
    // "mailto:", "https:", "file:" ... A drive-less Unix path has no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) {
        // Mail texts separate and end their recipients with ';' as Windows
        // mail programs expect; the desktop's handler wants RFC 6068's ','.
        return QUrl(MailtoForDesktop(target), QUrl::TolerantMode);
    }
    return QUrl::fromLocalFile(target);
}

bool DesktopShell::open(const QString &target)
{
    return QDesktopServices::openUrl(urlFor(target));
}
