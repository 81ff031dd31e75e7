#include "gui/parties/PartyIcons.h"

#include "gui/app/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace PartyIcons {

namespace {

// A person: head and shoulders, filled.
void person(QPainter &p, qreal x, qreal y, qreal scale, const QColor &fill)
{
    p.setPen(roundPen(fill.darker(150), 1.2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(x + 5 * scale, y, 8 * scale, 8 * scale));
    QPainterPath body;
    body.moveTo(x, y + 20 * scale);
    body.cubicTo(x, y + 10 * scale, x + 18 * scale, y + 10 * scale, x + 18 * scale, y + 20 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

void group(QPainter &p)
{
    person(p, 12, 5, 1.0, QColor(0x7A, 0x9C, 0xC8));
    person(p, 2, 9, 1.0, QColor(0xF2, 0xB8, 0x3A));
}

QIcon cached(int slot, const Glyph &glyph)
{
    static QIcon icons[8];
    return cachedGlyph(icons[slot], glyph);
}

} // namespace

QIcon parties()
{
    return cached(0, [](QPainter &p) {
        person(p, 12, 4, 1.0, QColor(0xDD, 0xE8, 0xF6));
        person(p, 2, 9, 1.0, QColor(0xFF, 0xFF, 0xFF));
    });
}

QIcon details()
{
    return cached(1, [](QPainter &p) {
        p.setPen(roundPen(QColor(0xDD, 0xE8, 0xF6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2, 6, 28, 20), 3, 3);
        person(p, 5, 10, 0.7, QColor(0xFF, 0xFF, 0xFF));
        p.setPen(roundPen(QColor(0xFF, 0xFF, 0xFF), 2.0));
        for (int y : {13, 18, 23})
            p.drawLine(19, y, 27, y);
    });
}

QIcon editParty()
{
    return cached(2, [](QPainter &p) {
        group(p);
        p.setPen(roundPen(QColor(0x8A, 0x5A, 0x10), 1.2));
        p.setBrush(QColor(0xF2, 0xD0, 0x6A));
        p.drawPolygon(
            QPolygonF({QPointF(15, 30), QPointF(17, 24), QPointF(28, 13), QPointF(31, 17), QPointF(21, 28)}));
    });
}

QIcon newParty()
{
    return cached(3, [](QPainter &p) {
        group(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x3E));
        p.drawEllipse(QRectF(17, 17, 14, 14));
        p.setPen(roundPen(Qt::white, 2.5));
        p.drawLine(QPointF(24, 20), QPointF(24, 28));
        p.drawLine(QPointF(20, 24), QPointF(28, 24));
    });
}

QIcon deleteParty()
{
    return cached(4, [](QPainter &p) {
        group(p);
        p.setPen(roundPen(QColor(0xC0, 0x20, 0x20), 3.5));
        p.drawLine(18, 18, 29, 29);
        p.drawLine(29, 18, 18, 29);
    });
}

} // namespace PartyIcons
