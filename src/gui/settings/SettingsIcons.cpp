#include "gui/settings/SettingsIcons.h"

#include "gui/app/GlyphIcon.h"
#include "gui/app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace SettingsIcons {

namespace {

void gear(QPainter &p, const QPointF &c, qreal outer, const QColor &fill)
{
    QPainterPath wheel;
    const int teeth = 8;
    const qreal inner = outer * 0.72;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a0 = (i - 0.35) * M_PI / teeth, a1 = (i + 0.35) * M_PI / teeth;
        const QPointF p0(c.x() + r * qCos(a0), c.y() + r * qSin(a0));
        const QPointF p1(c.x() + r * qCos(a1), c.y() + r * qSin(a1));
        if (i == 0)
            wheel.moveTo(p0);
        else
            wheel.lineTo(p0);
        wheel.lineTo(p1);
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, outer * 0.3, outer * 0.3);
    p.setPen(roundPen(fill.darker(170), 1.2));
    p.setBrush(fill);
    p.drawPath(wheel.subtracted(hole));
}

void page(QPainter &p)
{
    p.setPen(roundPen(QColor(0x6B, 0x7C, 0x93), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 19, 26));
    p.setPen(roundPen(QColor(0x8A, 0xA0, 0xBC), 1.4));
    for (qreal y = 8; y < 24; y += 4)
        p.drawLine(QPointF(9, y), QPointF(21, y));
}

} // namespace

QIcon settings()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) { gear(p, QPointF(16, 16), 13.5, QColor(0x8F, 0xA8, 0xC4)); });
}

QIcon contractSettings()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        page(p);
        gear(p, QPointF(22, 22), 8, QColor(0x8F, 0xA8, 0xC4));
    });
}

QIcon emailTemplates()
{
    return Icons::email();
}

QIcon accessControl()
{
    return Icons::rights();
}

QIcon reminders()
{
    return QIcon::fromTheme(QStringLiteral("appointment-soon"), Icons::email());
}

QIcon newTemplate()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        page(p);
        p.setPen(roundPen(QColor(0x1E, 0x8A, 0x3A), 3.2));
        p.drawLine(QPointF(23, 17), QPointF(23, 29));
        p.drawLine(QPointF(17, 23), QPointF(29, 23));
    });
}

QIcon deleteTemplate()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        page(p);
        p.setPen(roundPen(QColor(0xC8, 0x2A, 0x20), 3.2));
        p.drawLine(QPointF(18, 18), QPointF(28, 28));
        p.drawLine(QPointF(28, 18), QPointF(18, 28));
    });
}

QIcon saveTemplate()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        p.setPen(roundPen(QColor(0x1F, 0x3F, 0x6A), 1.3));
        p.setBrush(QColor(0x3A, 0x6E, 0xB0));
        p.drawRoundedRect(QRectF(3.5, 3.5, 25, 25), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3.5, 16, 10));
        p.setBrush(QColor(0xDD, 0xE6, 0xF0));
        p.drawRect(QRectF(9, 18, 14, 10.5));
    });
}

} // namespace SettingsIcons
