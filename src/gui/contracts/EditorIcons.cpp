#include "gui/contracts/EditorIcons.h"

#include "gui/app/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace EditorIcons {

namespace {

void page(QPainter &p, qreal scale = 1.0)
{
    p.save();
    p.scale(scale, scale);
    QPainterPath path;
    path.moveTo(6, 2);
    path.lineTo(20, 2);
    path.lineTo(26, 8);
    path.lineTo(26, 30);
    path.lineTo(6, 30);
    path.closeSubpath();
    p.setPen(roundPen(QColor(0x5A, 0x6E, 0x86), 1.4));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(roundPen(QColor(0x9A, 0xAE, 0xC6), 1.2));
    for (int y : {11, 15, 19, 23})
        p.drawLine(10, y, 22, y);
    p.restore();
}

void person(QPainter &p, const QColor &color, qreal dx = 0)
{
    p.setPen(roundPen(color.darker(150), 1.4));
    p.setBrush(color);
    p.drawEllipse(QRectF(10 + dx, 4, 12, 12));
    QPainterPath body;
    body.moveTo(5 + dx, 29);
    body.cubicTo(5 + dx, 18, 27 + dx, 18, 27 + dx, 29);
    body.closeSubpath();
    p.drawPath(body);
}

QIcon cached(int slot, const Glyph &glyph)
{
    static QIcon icons[16];
    return cachedGlyph(icons[slot], glyph);
}

} // namespace

QPixmap statusPicture(int index)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    page(p, 1.5);
    if (index < 1 || index > 4)
        return pixmap;
    static const QColor colors[] = {QColor(0x2E, 0x9E, 0x3A), QColor(0xF2, 0xC2, 0x1B),
                                    QColor(0xD0, 0x20, 0x20), QColor(0x30, 0x50, 0xC8)};
    const QColor c = colors[index - 1];
    const QRectF badge(24, 24, 22, 22);
    p.setPen(roundPen(c.darker(150), 1.5));
    p.setBrush(c);
    p.drawEllipse(badge);
    p.setPen(roundPen(index == 2 ? QColor(0x40, 0x30, 0x00) : Qt::white, 3.0));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 1:
        p.drawPolyline(QPolygonF({QPointF(29, 35), QPointF(33, 39), QPointF(41, 30)}));
        break;
    case 2:
        p.drawLine(QPointF(35, 28), QPointF(35, 37));
        p.drawPoint(QPointF(35, 42));
        break;
    case 3:
        p.drawLine(QPointF(30, 30), QPointF(40, 40));
        p.drawLine(QPointF(40, 30), QPointF(30, 40));
        break;
    default: {
        QPainterPath q;
        q.moveTo(31, 31);
        q.cubicTo(31, 26, 40, 26, 40, 31);
        q.cubicTo(40, 35, 35, 34, 35, 38);
        p.drawPath(q);
        p.drawPoint(QPointF(35, 42));
        break;
    }
    }
    return pixmap;
}

QIcon generalDetails()
{
    return cached(0, [](QPainter &p) { page(p); });
}

QIcon dates()
{
    return calendar();
}

QIcon calendar()
{
    return cached(1, [](QPainter &p) {
        p.setPen(roundPen(QColor(0x5A, 0x6E, 0x86), 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 6, 24, 22));
        p.setBrush(QColor(0xD0, 0x40, 0x40));
        p.drawRect(QRectF(4, 6, 24, 6));
        p.setPen(roundPen(QColor(0x5A, 0x6E, 0x86), 2.0));
        p.drawLine(10, 3, 10, 8);
        p.drawLine(22, 3, 22, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x5A, 0x6E, 0x86));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(7 + col * 5, 15 + row * 4, 3, 2.5));
    });
}

QIcon administrator()
{
    return cached(2, [](QPainter &p) { person(p, QColor(0xF2, 0xA0, 0x3C)); });
}

QIcon localParty()
{
    return cached(3, [](QPainter &p) { person(p, QColor(0x4C, 0xA0, 0xE0)); });
}

QIcon otherParty()
{
    return cached(4, [](QPainter &p) {
        p.save();
        p.scale(0.8, 0.8);
        person(p, QColor(0x8A, 0x9A, 0xAA), 10);
        person(p, QColor(0x6C, 0xC0, 0x6C), -2);
        p.restore();
    });
}

QIcon linkedFiles()
{
    return cached(5, [](QPainter &p) {
        p.setPen(roundPen(QColor(0x8A, 0x6A, 0x20), 1.4));
        p.setBrush(QColor(0xF6, 0xD3, 0x6B));
        QPainterPath folder;
        folder.moveTo(3, 8);
        folder.lineTo(12, 8);
        folder.lineTo(15, 11);
        folder.lineTo(29, 11);
        folder.lineTo(29, 27);
        folder.lineTo(3, 27);
        folder.closeSubpath();
        p.drawPath(folder);
        p.setPen(roundPen(QColor(0x50, 0x60, 0x70), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(10, 14, 8, 8), 90 * 16, 180 * 16);
        p.drawArc(QRectF(15, 14, 8, 8), -90 * 16, 180 * 16);
        p.drawLine(QPointF(14, 18), QPointF(19, 18));
    });
}

} // namespace EditorIcons
