/*
 * Thin wrappers that name the contract editor's pictures in the program's IconSet: one sized
 * status pixmap and a set of bundled icons.
 */
#include "gui/contracts/EditorIcons.h"

#include "gui/app/IconSet.h"

#include <QGuiApplication>

namespace EditorIcons {

// Any index outside 1 to 4, such as -1 or 7, falls back to picture 0. The pixmap is requested at
// the application's device pixel ratio so it stays sharp on high-density screens.
QPixmap statusPicture(int index)
{
    // 0: a plain page; 1 to 4: with the badge of Current, Review, Expired or None.
    return IconSet::picture(QStringLiteral("contract-status-%1").arg(index < 1 || index > 4 ? 0 : index), 48,
                            48, qApp->devicePixelRatio());
}

QIcon generalDetails()
{
    return IconSet::bundled(QStringLiteral("general-details"));
}

QIcon dates()
{
    return IconSet::bundled(QStringLiteral("dates"));
}

QIcon calendar()
{
    return IconSet::bundled(QStringLiteral("dates"));
}

QIcon administrator()
{
    return IconSet::bundled(QStringLiteral("administrator"));
}

QIcon localParty()
{
    return IconSet::bundled(QStringLiteral("local-party"));
}

QIcon otherParty()
{
    return IconSet::bundled(QStringLiteral("other-party"));
}

QIcon linkedFiles()
{
    return IconSet::bundled(QStringLiteral("linked-files"));
}

} // namespace EditorIcons
