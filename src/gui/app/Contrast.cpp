/*
 * Computes WCAG 2 relative luminance and contrast ratio from linearised sRGB channels. readableOn
 * returns a colour unchanged if it meets the requested ratio. Otherwise it searches same-hue
 * shades toward white or black in 1% lightness steps.
 */
#include "gui/app/Contrast.h"

#include <cmath>

namespace Contrast {

namespace {
double channel(double c)
{
    // This is the sRGB linearisation: a channel at or below 0.03928 scales linearly, and above it
    // follows the 2.4 power curve. For example, 0.5 gives ((0.555)/1.055)^2.4, about 0.214.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

double luminance(const QColor &color)
{
    const QColor c = color.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. White
    // on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &color, const QColor &background, double minimum)
{
    if (ratio(color, background) >= minimum)
        return color;
    // A luminance of 0.18 splits dark backgrounds from light ones and so picks which way the
    // lightness moves.
    const bool darkBackground = luminance(background) < 0.18;
    const QColor hsl = color.toHsl();
    // Walk the lightness away from the background until the text stands out.
    for (int step = 1; step <= 100; ++step) {
        // Each step moves the lightness 1% of the way toward 1 (dark background) or 0 (light
        // background). At step 100 it reaches white or black lightness whatever the hue. For
        // example, a lightness of 0.4 on a light background tries 0.396, 0.392, and so on.
        const double l = darkBackground ? hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 100.0
                                        : hsl.lightnessF() * (1.0 - step / 100.0);
        const QColor shade = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), l).toRgb();
        if (ratio(shade, background) >= minimum)
            return shade;
    }
    // This fallback is reached only when even the extreme lightness missed the minimum.
    return darkBackground ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace Contrast
