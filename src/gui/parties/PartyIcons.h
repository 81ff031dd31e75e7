#pragma once

#include <QIcon>

// The pictures of the party windows, from the program's icon set (IconSet).
namespace PartyIcons {

QIcon parties(); // the party list's heading
QIcon details(); // the editor's heading
QIcon editParty();
QIcon newParty();
QIcon deleteParty();

} // namespace PartyIcons
