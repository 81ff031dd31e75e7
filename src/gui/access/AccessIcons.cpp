/*
 * Each function returns one access-control picture as the icon IconSet bundles under a fixed name.
 */
#include "gui/access/AccessIcons.h"

#include "gui/app/IconSet.h"

namespace AccessIcons {

QIcon domain()
{
    return IconSet::bundled(QStringLiteral("domain"));
}

QIcon user()
{
    return IconSet::bundled(QStringLiteral("user"));
}

QIcon rights()
{
    return IconSet::bundled(QStringLiteral("access-rights"));
}

QIcon identifier()
{
    return IconSet::bundled(QStringLiteral("identifier"));
}

QIcon accessOn()
{
    return IconSet::bundled(QStringLiteral("access-on"));
}

QIcon accessOff()
{
    return IconSet::bundled(QStringLiteral("access-off"));
}

} // namespace AccessIcons
