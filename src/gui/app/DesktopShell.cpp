#include "gui/app/DesktopShell.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

QUrl DesktopShell::urlFor(const QString &target)
{
    // "mailto:", "https:", "file:" ... A drive-less Unix path has no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) {
        QString text = target;
        // Mail texts separate and end their recipients with ';' as Windows
        // mail programs expect; a desktop mail handler reads the address list
        // of a mailto: URL as comma-separated, and takes a ';' for part of the
        // address.
        if (text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
            const qsizetype query = text.indexOf(QLatin1Char('?'));
            QString recipients = text.mid(7, query < 0 ? -1 : query - 7);
            recipients.replace(QLatin1Char(';'), QLatin1Char(','));
            while (recipients.endsWith(QLatin1Char(',')))
                recipients.chop(1);
            text = QStringLiteral("mailto:") + recipients + (query < 0 ? QString() : text.mid(query));
        }
        return QUrl(text, QUrl::TolerantMode);
    }
    return QUrl::fromLocalFile(target);
}

bool DesktopShell::open(const QString &target)
{
    return QDesktopServices::openUrl(urlFor(target));
}
