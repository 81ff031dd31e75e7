#pragma once

#include <QString>

// What access control says to the user: shared by the settings dialog's
// Access Control page, its user picker and pactora-cli.
namespace AccessMessages {

inline QString enabledState()
{
    return QStringLiteral(
        "Access Control is enabled.  Only the users specified below have access to the database.");
}
inline QString disabledState()
{
    return QStringLiteral(
        "Access Control is currently disabled, all users have unrestricted access to the database.");
}
inline QString alreadyEnabled()
{
    return QStringLiteral("Access Control cannot be enabled because it is already enabled.");
}
inline QString confirmTurnOn()
{
    return QStringLiteral("Turn on Access Conrtol:\r\n\r\n"
                          "You will be added to the Access Control List as a Super-User\r\n"
                          "Other users will not be able to access the database until you\r\n"
                          "add them to the Access Control List.\r\n\r\n"
                          "Do you want to turn Access Contol on?");
}
inline QString confirmTurnOff()
{
    return QStringLiteral("Turn off Access Control:\r\n\r\n"
                          "The Access Control List will be erased.\r\n"
                          "All users will be granted unrestricted access the database.\r\n\r\n"
                          "Do you want to turn Access Control off?");
}
// A directory failure in the user picker: the error's own text and a line break.
inline QString pickerFailure(const QString &errorText)
{
    return errorText + QStringLiteral("\r\n");
}
inline QString ownEntry()
{
    return QStringLiteral("You cannot change or remove your own entry in the Access Control List.");
}
// Adding users to an empty list would turn access control on without anyone
// able to manage it.
inline QString addWhileOff()
{
    return QStringLiteral("Access Control is off: turn it on before adding users.");
}
inline QString notListed(const QString &sid)
{
    return QStringLiteral("%1 is not on the Access Control List.").arg(sid);
}

} // namespace AccessMessages
