#include "gui/access/AccessIcons.h"

#include "gui/app/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace AccessIcons {

namespace {

void person(QPainter &p, const QPointF &head, qreal scale, const QColor &fill)
{
    p.setPen(roundPen(fill.darker(160), 1.2));
    p.setBrush(fill);
    p.drawEllipse(head, 5 * scale, 5 * scale);
    QPainterPath body;
    const qreal top = head.y() + 6.5 * scale;
    body.moveTo(head.x() - 10 * scale, top + 12 * scale);
    body.cubicTo(head.x() - 10 * scale, top, head.x() + 10 * scale, top, head.x() + 10 * scale,
                 top + 12 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// A padlock; `open` lifts the shackle out of its right-hand socket.
void padlock(QPainter &p, bool open, const QColor &body)
{
    p.setPen(roundPen(QColor(0x55, 0x5E, 0x6B), 3.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (open) {
        shackle.moveTo(9, 15);
        shackle.lineTo(9, 9);
        shackle.arcTo(QRectF(9, 1.5, 13, 13), 180, -180);
        shackle.lineTo(22, 10);
    } else {
        shackle.moveTo(9.5, 15);
        shackle.lineTo(9.5, 10);
        shackle.arcTo(QRectF(9.5, 3.5, 13, 13), 180, -180);
        shackle.lineTo(22.5, 15);
    }
    p.drawPath(shackle);
    QLinearGradient fill(0, 14, 0, 30);
    fill.setColorAt(0, body.lighter(130));
    fill.setColorAt(1, body);
    p.setPen(roundPen(body.darker(170), 1.3));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(5.5, 14.5, 21, 15), 2.5, 2.5);
    p.setPen(roundPen(body.darker(220), 2.2));
    p.drawLine(QPointF(16, 20), QPointF(16, 24.5));
}

} // namespace

QIcon domain()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        // A globe: the directory's domain.
        p.setPen(roundPen(QColor(0x1F, 0x5A, 0x8C), 1.4));
        QRadialGradient sea(QPointF(12, 11), 16);
        sea.setColorAt(0, QColor(0x9F, 0xD0, 0xF5));
        sea.setColorAt(1, QColor(0x3A, 0x86, 0xC8));
        p.setBrush(sea);
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 5.5, 13);
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(5, 9.5), QPointF(27, 9.5));
        p.drawLine(QPointF(5, 22.5), QPointF(27, 22.5));
    });
}

QIcon user()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) { person(p, QPointF(16, 9), 1.15, QColor(0x6C, 0x9E, 0xD8)); });
}

QIcon rights()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        // A key.
        p.setPen(roundPen(QColor(0x8A, 0x62, 0x08), 1.4));
        p.setBrush(QColor(0xF0, 0xC4, 0x3C));
        QPainterPath key;
        key.addEllipse(QPointF(10, 16), 7, 7);
        key.addRect(QRectF(15, 14, 14, 4.5));
        key.addRect(QRectF(22, 18, 3, 5));
        key.addRect(QRectF(26, 18, 3, 4));
        p.drawPath(key.simplified());
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(9, 16), 2.3, 2.3);
    });
}

QIcon identifier()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) {
        // A badge with a number: the security identifier.
        p.setPen(roundPen(QColor(0x4A, 0x55, 0x66), 1.3));
        p.setBrush(QColor(0xF2, 0xF4, 0xF7));
        p.drawRoundedRect(QRectF(2.5, 7.5, 27, 18), 3, 3);
        person(p, QPointF(9.5, 13), 0.45, QColor(0x8A, 0x9B, 0xB0));
        p.setPen(roundPen(QColor(0x4A, 0x55, 0x66), 1.6));
        for (qreal y : {12.5, 16.5, 20.5})
            p.drawLine(QPointF(16, y), QPointF(26, y));
    });
}

QIcon accessOn()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) { padlock(p, false, QColor(0x2E, 0x9B, 0x4A)); });
}

QIcon accessOff()
{
    static QIcon icon;
    return cachedGlyph(icon, [](QPainter &p) { padlock(p, true, QColor(0xC2, 0x8A, 0x1E)); });
}

} // namespace AccessIcons
