/*
 * Turns a glyph's drawing function into an icon rendered at several sizes, and keeps it in a
 * caller's slot once rendered.
 */
#include "gui/app/GlyphIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon renderGlyph(const Glyph &glyph)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scaling by size / 32 maps the 32-unit grid onto the pixmap, for example by 0.5 at 16
        // pixels.
        p.scale(size / 32.0, size / 32.0);
        glyph(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon cachedGlyph(QIcon &slot, const Glyph &glyph)
{
    if (slot.isNull())
        slot = renderGlyph(glyph);
    return slot;
}

QPen roundPen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}
