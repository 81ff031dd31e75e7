#pragma once

#include <QObject>

class QScreen;
class QWidget;

// Windows stay on the screen they open on: no larger than its available
// room (where the minimum size allows) and with the title bar below its top.
namespace ScreenFit {

// Shrinks the window to the available room of `screen` (its own when null)
// when larger, and pushes it in from every edge it crosses; a window that
// fits stays where it is.
void fitInside(QWidget *window, const QScreen *screen = nullptr);
// Centres the window over `over` (a window on screen), then fits it inside
// that window's screen.
void place(QWidget *window, const QWidget *over);

// Fits every dialog and main window of the application as it is shown, on
// the screen of the window it belongs to.
class Keeper : public QObject
{
public:
    explicit Keeper(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ScreenFit
