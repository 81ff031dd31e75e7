/*
 * Each function returns the bundled IconSet picture under one fixed name; the header says which
 * window or button shows it.
 */
#include "gui/parties/PartyIcons.h"

#include "gui/app/IconSet.h"

namespace PartyIcons {

QIcon parties()
{
    return IconSet::bundled(QStringLiteral("parties"));
}

QIcon details()
{
    return IconSet::bundled(QStringLiteral("party-details"));
}

QIcon editParty()
{
    return IconSet::bundled(QStringLiteral("edit-party"));
}

QIcon newParty()
{
    return IconSet::bundled(QStringLiteral("new-party"));
}

QIcon deleteParty()
{
    return IconSet::bundled(QStringLiteral("delete-party"));
}

} // namespace PartyIcons
