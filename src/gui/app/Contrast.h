#pragma once

#include <QColor>

// Text colours that stay readable on a skin's background (WCAG 2 contrast).
namespace Contrast {

constexpr double readable = 4.5; // WCAG AA for body text

// WCAG relative luminance, 0 (black) to 1 (white).
double luminance(const QColor &color);
// (lighter + 0.05) / (darker + 0.05), 1 to 21.
double ratio(const QColor &a, const QColor &b);
// The colour itself when it reaches `minimum` against the background;
// otherwise the nearest shade of the same hue that does (darker on a light
// background, lighter on a dark one).
QColor readableOn(const QColor &color, const QColor &background, double minimum = readable);

} // namespace Contrast
