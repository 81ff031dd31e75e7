#include "gui/app/IconSet.h"

#include <QPainter>
#include <QSvgRenderer>

namespace IconSet {

namespace {

bool g_preferBundled = false;

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

} // namespace

QIcon bundled(const QString &name)
{
    return QIcon(resourcePath(name));
}

QIcon themed(const QString &standardName, const QString &name)
{
    if (g_preferBundled)
        return bundled(name);
    return QIcon::fromTheme(standardName, bundled(name));
}

QPixmap picture(const QString &name, int width, int height, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(width, height) * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QSvgRenderer(resourcePath(name)).render(&p);
    p.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void setPreferBundled(bool prefer)
{
    g_preferBundled = prefer;
}

bool preferBundled()
{
    return g_preferBundled;
}

} // namespace IconSet
