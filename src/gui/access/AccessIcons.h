#pragma once

#include <QIcon>

// The pictures of access control: the user picker's small icons, which the
// Access Control page's list shows in its cells, and the page's on/off pictures.
namespace AccessIcons {
QIcon domain();
QIcon user();
QIcon rights();
QIcon identifier();
QIcon accessOn();  // a closed padlock
QIcon accessOff(); // an open padlock
} // namespace AccessIcons
