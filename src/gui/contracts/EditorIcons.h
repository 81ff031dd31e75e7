#pragma once

#include <QIcon>
#include <QPixmap>

// The contract editor's pictures, from the program's icon set (IconSet).
namespace EditorIcons {

// The 48 x 48 status picture: 0 a plain contract page, 1 with a green tick,
// 2 a yellow exclamation mark, 3 a red cross, 4 a blue question mark.
QPixmap statusPicture(int index);
QIcon generalDetails();
QIcon dates();
QIcon administrator();
QIcon localParty();
QIcon otherParty();
QIcon linkedFiles();
QIcon calendar();

} // namespace EditorIcons
