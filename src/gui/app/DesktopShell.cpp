#include "gui/app/DesktopShell.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QUrl DesktopShell::urlFor(const QString &target)
{
    // "mailto:", "https:", "file:" ... A drive-less Unix path has no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch())
        return QUrl(target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(target);
}

void DesktopShell::open(const QString &target)
{
    QDesktopServices::openUrl(urlFor(target));
}

bool DesktopShell::openDocument(const QString &target)
{
    return QDesktopServices::openUrl(urlFor(target));
}
