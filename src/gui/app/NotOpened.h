#pragma once

#include <QString>

class Dialogs;
class QWidget;

// What the user is told when no program on the desktop opened something:
// the text to open or send by hand, ready to copy.
namespace NotOpened {

// A document, page or file nobody opened; `shown` is what to copy.
void tell(Dialogs &dialogs, QWidget *parent, const QString &shown);
// A mailto: text no mail program took: recipients, subject and body, and a
// button that copies the link itself.
void tellMail(Dialogs &dialogs, QWidget *parent, const QString &mailto);

} // namespace NotOpened
