#include "gui/app/IconSet.h"

#include <QHash>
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
    // One icon per picture: each QIcon renders and caches its own pixmaps,
    // and the grid asks for a status icon on every row it paints.
    static QHash<QString, QIcon> icons;
    auto it = icons.constFind(name);
    if (it == icons.constEnd())
        it = icons.insert(name, QIcon(resourcePath(name)));
    return *it;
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
