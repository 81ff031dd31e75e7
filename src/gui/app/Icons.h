#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, from the SVG files in its resources (IconSet).
namespace Icons {

QIcon logo();
QIcon database();
QIcon newDatabase();
QIcon openDatabase();
QIcon closeDatabase();
QIcon backupDatabase();
QIcon recent();
QIcon rights();
QIcon skin();
QIcon errorReport();
QIcon testError();
QIcon help();
QIcon about();
QIcon eula();
QIcon changeLog();
QIcon online();
QIcon email();
QIcon contracts();

// The splash window's full picture, 403 x 273.
QPixmap splashPicture();
// The about box's picture.
QPixmap aboutPicture(int size);

} // namespace Icons
