/*
 * Maps each program icon to a picture name in IconSet. Bundled icons always use the program's own
 * SVG. Themed icons take the desktop theme's standard icon unless the user prefers the bundled
 * set, and fall back to the bundled picture when the theme has none. Pixmap pictures are rendered
 * for the application's device pixel ratio.
 */
#include "gui/app/Icons.h"

#include "gui/app/IconSet.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace Icons {

QIcon logo()
{
    return IconSet::bundled(QStringLiteral("pactora"));
}

QIcon database()
{
    return IconSet::bundled(QStringLiteral("database"));
}

QIcon newDatabase()
{
    return IconSet::themed(QStringLiteral("document-new"), QStringLiteral("new-database"));
}

QIcon openDatabase()
{
    return IconSet::themed(QStringLiteral("document-open"), QStringLiteral("open-database"));
}

QIcon closeDatabase()
{
    return IconSet::bundled(QStringLiteral("close-database"));
}

QIcon backupDatabase()
{
    return IconSet::bundled(QStringLiteral("backup-database"));
}

QIcon recent()
{
    return IconSet::themed(QStringLiteral("document-open-recent"), QStringLiteral("recent"));
}

QIcon rights()
{
    return IconSet::bundled(QStringLiteral("rights"));
}

QIcon skin()
{
    return IconSet::bundled(QStringLiteral("skin"));
}

QIcon errorReport()
{
    return IconSet::bundled(QStringLiteral("error-report"));
}

QIcon testError()
{
    return IconSet::bundled(QStringLiteral("test-error"));
}

QIcon help()
{
    return IconSet::themed(QStringLiteral("help-contents"), QStringLiteral("help"));
}

QIcon about()
{
    return IconSet::themed(QStringLiteral("help-about"), QStringLiteral("about"));
}

QIcon eula()
{
    return IconSet::bundled(QStringLiteral("eula"));
}

QIcon changeLog()
{
    return IconSet::bundled(QStringLiteral("change-log"));
}

QIcon online()
{
    return IconSet::bundled(QStringLiteral("online"));
}

QIcon email()
{
    return IconSet::themed(QStringLiteral("mail-message-new"), QStringLiteral("email"));
}

QIcon contracts()
{
    return IconSet::bundled(QStringLiteral("contracts"));
}

QPixmap aboutPicture(int size)
{
    // Rendering for qApp's device pixel ratio keeps the picture sharp on scaled screens.
    return IconSet::picture(QStringLiteral("pactora"), size, size, qApp->devicePixelRatio());
}

QPixmap splashPicture()
{
    // The logo is drawn from its one file onto the splash's background.
    QPixmap pixmap = IconSet::picture(QStringLiteral("splash"), 403, 273, qApp->devicePixelRatio());
    QPainter p(&pixmap);
    // picture sets the pixmap's device pixel ratio, so this painter works in logical pixels. The
    // logo's 112-pixel square at (36, 62) therefore lands in the same place at every screen scale.
    QSvgRenderer(QStringLiteral(":/icons/pactora.svg")).render(&p, QRectF(36, 62, 112, 112));
    p.end();
    return pixmap;
}

} // namespace Icons
