#include "gui/contracts/GridIcons.h"

#include "gui/app/GlyphIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace GridIcons {

namespace {

QPen pen(const QColor &color, qreal width = 2.0)
{
    return roundPen(color, width);
}

void funnel(QPainter &p, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(4, 6);
    path.lineTo(28, 6);
    path.lineTo(18, 17);
    path.lineTo(18, 27);
    path.lineTo(14, 24);
    path.lineTo(14, 17);
    path.closeSubpath();
    p.setPen(pen(fill.darker(160), 1.5));
    p.setBrush(fill);
    p.drawPath(path);
}

void sheet(QPainter &p)
{
    p.setPen(pen(QColor(0x5A, 0x6E, 0x86), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 20, 26));
    p.setPen(pen(QColor(0x9A, 0xAE, 0xC6), 1.2));
    for (int y : {10, 15, 20})
        p.drawLine(10, y, 22, y);
}

QIcon cached(int slot, const Glyph &glyph)
{
    static QIcon icons[32];
    return cachedGlyph(icons[slot], glyph);
}

} // namespace

QIcon status(ContractStatus s)
{
    const int code = int(s) > 3 ? 3 : int(s);
    return cached(code, [s](QPainter &p) {
        const QColor c = QColor::fromRgb(contractStatusColor(s));
        p.setPen(pen(c.darker(140), 1.5));
        p.setBrush(c.lighter(s == ContractStatus::None ? 100 : 115));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(pen(Qt::white, 3.0));
        p.setBrush(Qt::NoBrush);
        switch (s) {
        case ContractStatus::Current: // a tick
            p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 11)}));
            break;
        case ContractStatus::Review: // a clock
            p.drawLine(QPointF(16, 16), QPointF(16, 9));
            p.drawLine(QPointF(16, 16), QPointF(21, 19));
            break;
        case ContractStatus::Expired: // a cross
            p.drawLine(QPointF(11, 11), QPointF(21, 21));
            p.drawLine(QPointF(21, 11), QPointF(11, 21));
            break;
        default: // a dash
            p.drawLine(QPointF(10, 16), QPointF(22, 16));
            break;
        }
    });
}

QIcon allStatuses()
{
    return cached(4, [](QPainter &p) { funnel(p, QColor(0xB8, 0xC8, 0xDA)); });
}

QIcon categoryNoFilter()
{
    return cached(5, [](QPainter &p) {
        p.setPen(pen(QColor(0x7A, 0x5A, 0x20), 1.5));
        p.setBrush(QColor(0xF2, 0xD0, 0x7A));
        QPainterPath tag;
        tag.moveTo(4, 8);
        tag.lineTo(18, 8);
        tag.lineTo(28, 16);
        tag.lineTo(18, 24);
        tag.lineTo(4, 24);
        tag.closeSubpath();
        p.drawPath(tag);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(18, 14, 4, 4));
    });
}

QIcon categoryFilterActive()
{
    return cached(6, [](QPainter &p) {
        p.setPen(pen(QColor(0x7A, 0x5A, 0x20), 1.5));
        p.setBrush(QColor(0xF2, 0xD0, 0x7A));
        p.drawRect(QRectF(3, 5, 14, 10));
        funnel(p, QColor(0xE0, 0x8A, 0x1E));
    });
}

QIcon ungrouped()
{
    return cached(7, [](QPainter &p) {
        p.setPen(pen(QColor(0x3E, 0x6A, 0xAA), 2.5));
        for (int y : {8, 14, 20, 26})
            p.drawLine(5, y, 27, y);
    });
}

QIcon grouped()
{
    return cached(8, [](QPainter &p) {
        p.setPen(pen(QColor(0x15, 0x40, 0x6A), 3.0));
        p.drawLine(4, 7, 20, 7);
        p.drawLine(4, 19, 20, 19);
        p.setPen(pen(QColor(0x6A, 0x9A, 0xD0), 2.0));
        p.drawLine(10, 12, 28, 12);
        p.drawLine(10, 24, 28, 24);
    });
}

QIcon columns()
{
    return cached(9, [](QPainter &p) {
        p.setPen(pen(QColor(0x3E, 0x6A, 0xAA), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(0x9C, 0xC0, 0xEA));
        p.drawRect(QRectF(3, 5, 26, 5));
        p.drawLine(12, 5, 12, 27);
        p.drawLine(20, 5, 20, 27);
    });
}

QIcon refresh()
{
    return cached(10, [](QPainter &p) {
        p.setPen(pen(QColor(0x2E, 0x8B, 0x3E), 3.0));
        p.drawArc(QRectF(6, 6, 20, 20), 30 * 16, 300 * 16);
        p.setBrush(QColor(0x2E, 0x8B, 0x3E));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(22, 2), QPointF(29, 11), QPointF(19, 12)}));
    });
}

QIcon clearFilters()
{
    return cached(11, [](QPainter &p) {
        funnel(p, QColor(0xB8, 0xC8, 0xDA));
        p.setPen(pen(QColor(0xC0, 0x20, 0x20), 3.0));
        p.drawLine(19, 19, 28, 28);
        p.drawLine(28, 19, 19, 28);
    });
}

QIcon newContract()
{
    return cached(12, [](QPainter &p) {
        sheet(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x3E));
        p.drawEllipse(QRectF(16, 16, 14, 14));
        p.setPen(pen(Qt::white, 2.5));
        p.drawLine(QPointF(23, 19), QPointF(23, 27));
        p.drawLine(QPointF(19, 23), QPointF(27, 23));
    });
}

QIcon editContract()
{
    return cached(13, [](QPainter &p) {
        sheet(p);
        p.setPen(pen(QColor(0x8A, 0x5A, 0x10), 1.2));
        p.setBrush(QColor(0xF2, 0xB8, 0x3A));
        p.drawPolygon(
            QPolygonF({QPointF(14, 26), QPointF(16, 20), QPointF(27, 9), QPointF(31, 13), QPointF(20, 24)}));
    });
}

QIcon deleteContract()
{
    return cached(14, [](QPainter &p) {
        sheet(p);
        p.setPen(pen(QColor(0xC0, 0x20, 0x20), 3.5));
        p.drawLine(16, 16, 28, 28);
        p.drawLine(28, 16, 16, 28);
    });
}

QIcon report()
{
    return cached(15, [](QPainter &p) {
        sheet(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3E, 0x6A, 0xAA));
        p.drawRect(QRectF(10, 22, 3, 5));
        p.drawRect(QRectF(15, 18, 3, 9));
        p.drawRect(QRectF(20, 20, 3, 7));
    });
}

QIcon exportGrid()
{
    return cached(16, [](QPainter &p) {
        sheet(p);
        p.setPen(pen(QColor(0x2E, 0x8B, 0x3E), 3.0));
        p.drawLine(16, 24, 29, 24);
        p.drawLine(24, 19, 29, 24);
        p.drawLine(24, 29, 29, 24);
    });
}

QIcon go()
{
    return cached(17, [](QPainter &p) {
        p.setPen(pen(QColor(0x3E, 0x6A, 0xAA), 3.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.drawLine(18, 18, 28, 28);
    });
}

QIcon clearSearch()
{
    return cached(18, [](QPainter &p) {
        p.setPen(pen(QColor(0x3E, 0x6A, 0xAA), 3.0));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.drawLine(18, 18, 28, 28);
        p.setPen(pen(QColor(0xC0, 0x20, 0x20), 2.5));
        p.drawLine(8, 8, 16, 16);
        p.drawLine(16, 8, 8, 16);
    });
}

QIcon detailCards()
{
    return cached(19, [](QPainter &p) {
        p.setPen(pen(QColor(0x3E, 0x6A, 0xAA), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 26, 12));
        p.setBrush(QColor(0xDB, 0xE6, 0xF4));
        p.drawRect(QRectF(3, 19, 12, 9));
        p.drawRect(QRectF(17, 19, 12, 9));
    });
}

} // namespace GridIcons
