#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures are SVG files among its resources (data/icons),
// drawn once; Qt renders them sharp at every size and screen scale. An
// action that has a standard freedesktop icon name follows the desktop's
// icon theme, unless the user prefers the program's own set.
namespace IconSet {

// The picture of that name from the program's own set.
QIcon bundled(const QString &name);
// The theme's icon for a standard name, or the program's own picture.
QIcon themed(const QString &standardName, const QString &name);
// A picture of the set rendered at a size in device-independent pixels, for
// the screen's scale.
QPixmap picture(const QString &name, int width, int height, qreal devicePixelRatio);

// Set at start-up from the user's preference.
void setPreferBundled(bool prefer);
bool preferBundled();

} // namespace IconSet
