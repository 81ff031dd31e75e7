#pragma once

#include <QString>

// Defined beside the connection; named here only as a parameter.
enum class ReadOnlyCause;

// What access control says to the user: shared by the settings dialog's
// Access Control page, its user picker and pactora-cli.
namespace AccessMessages {

QString enabledState();
QString disabledState();
QString alreadyEnabled();
QString confirmTurnOn();
QString confirmTurnOff();
// A directory failure in the user picker: the error's own text and a line break.
QString pickerFailure(const QString &errorText);
QString ownEntry();
// Adding users to an empty list would turn access control on without anyone
// able to manage it.
QString addWhileOff();
QString notListed(const QString &sid);

// The rights as the status bar shows them, in the window's language:
// "Read-Only (file not writable)".
QString rightsStatus(int code, ReadOnlyCause cause);

} // namespace AccessMessages
