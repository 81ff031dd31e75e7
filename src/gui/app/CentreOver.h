#pragma once

#include <QRect>
#include <QWidget>

// Places a modal window centred over its owner: half the owner's height down
// less half its own (halves truncated toward zero), likewise across; a window
// that would start above or left of the screen starts at 0.
inline void CentreOver(QWidget *window, const QWidget *owner)
{
    if (!window || !owner)
        return;
    const QRect o = owner->frameGeometry();
    const int top = o.top() + o.height() / 2 - window->height() / 2;
    const int left = o.left() + o.width() / 2 - window->width() / 2;
    window->move(qMax(0, left), qMax(0, top));
}
