#include "gui/app/ScreenFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Before the first showing the window manager's frame is not known: a title
// bar and thin borders, as most decorations draw them.
QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins known(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
    return known.isNull() || !window->isVisible() ? QMargins(4, 30, 4, 4) : known;
}

int clampStart(int start, int length, int roomStart, int roomLength)
{
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

} // namespace

namespace ScreenFit {

void fitInside(QWidget *window, const QScreen *screen)
{
    if (!screen)
        screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QMargins frame = frameOf(window);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // pos() is the frame's corner for a window; the room is for its inside.
    const QPoint inner = window->pos() + QPoint(frame.left(), frame.top());
    const QPoint fitted(clampStart(inner.x(), size.width(), room.left(), room.width()),
                        clampStart(inner.y(), size.height(), room.top(), room.height()));
    if (fitted != inner)
        window->move(fitted - QPoint(frame.left(), frame.top()));
}

void place(QWidget *window, const QWidget *over)
{
    if (over) {
        const QMargins frame = frameOf(window);
        const QPoint centre = over->window()->geometry().center();
        window->move(centre - QPoint(window->width() / 2, window->height() / 2) -
                     QPoint(frame.left(), frame.top()));
    }
    fitInside(window, over ? over->screen() : nullptr);
}

bool Keeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && (qobject_cast<QDialog *>(widget) || qobject_cast<QMainWindow *>(widget))) {
            // The screen of the nearest shown window it belongs to, else of its top owner.
            const QWidget *owner = widget->parentWidget();
            while (owner && !owner->isVisible() && owner->parentWidget())
                owner = owner->parentWidget();
            fitInside(widget, owner ? owner->window()->screen() : nullptr);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ScreenFit
