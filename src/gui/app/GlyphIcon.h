#pragma once

#include <QIcon>
#include <QPen>
#include <functional>

class QPainter;

// Every picture of the window is drawn in code on a 32 x 32 grid.
using Glyph = std::function<void(QPainter &)>;

// The glyph rendered at each size the window uses, so small icons stay crisp
// instead of being scaled down from a big one.
QIcon renderGlyph(const Glyph &glyph);

// The same, rendered once and kept in `slot`.
QIcon cachedGlyph(QIcon &slot, const Glyph &glyph);

// A pen with round caps and joins, as the glyphs are drawn.
QPen roundPen(const QColor &color, qreal width);
