#pragma once

#include <QString>

// What the contract editor and `pactora-cli contract` tell the user.
namespace ContractMessages {

inline QString nameBlank()
{
    return QStringLiteral("The Contract Name field can not be blank.");
}
inline QString nameExists()
{
    return QStringLiteral(
        "The Contract Name already exists.  Give the contract a unique name or edit the original contract.");
}
// Whole numbers are stored in 32 bits.
inline QString numberOutOfRange(const QString &what)
{
    return QStringLiteral("%1 must be a whole number from -2147483648 to 2147483647.").arg(what);
}
inline QString qtyCaption()
{
    return QStringLiteral("QTY");
}
inline QString reminderDaysCaption()
{
    return QStringLiteral("Review, days before termination date");
}
// A save of a contract that another user deleted meanwhile.
inline QString contractGone(int id)
{
    return QStringLiteral("The contract with the ID %1 no longer exists; another user may have deleted it. "
                          "Nothing was saved.")
        .arg(id);
}
// A linked party or the administrator was deleted since the contract was read.
inline QString partyGone(int id)
{
    return QStringLiteral("There is no party with the ID %1; another user may have deleted it.").arg(id);
}
inline QString administratorGone(int id)
{
    return QStringLiteral("There is no administrator with the ID %1; another user may have deleted it.")
        .arg(id);
}
inline QString contractNotFound(int id)
{
    return QStringLiteral("There is no contract with the ID %1.").arg(id);
}
inline QString saveBeforeClosing()
{
    return QStringLiteral("Save changes before closing?");
}
inline QString unlinkParty(const QString &partyName)
{
    return QStringLiteral("Remove link to \"") + partyName + QStringLiteral("\"?");
}
inline QString unlinkFile(const QString &path)
{
    return QStringLiteral("Remove link to file : \r\n\r\n\"") + path + QLatin1Char('"');
}
// "View" on a linked file: the desktop reports nothing of its own.
inline QString linkedFileMissing(const QString &path)
{
    return QStringLiteral("The linked file \"%1\" does not exist.").arg(path);
}
inline QString linkedFileNotOpened(const QString &path)
{
    return QStringLiteral("No application could open the linked file \"%1\".").arg(path);
}
inline QString noAdministrator()
{
    return QStringLiteral("< No Administrator Set >");
}
inline QString noStatus()
{
    return QStringLiteral("No Status");
}

} // namespace ContractMessages
