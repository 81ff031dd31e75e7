#pragma once

#include "core/parties/PartyTypes.h"

#include <QString>

// Every text the parties and administrators show to users, shared by the
// window and the command line.
namespace PartyMessages {

// Validation: a blank name and a name that exists already (two blanks after
// the first full stop, as these messages have always read).
inline QString blankName(RecordKind kind)
{
    return kind == RecordKind::Administrator ? QStringLiteral("The Name field can not be blank.")
                                             : QStringLiteral("The Party Name field can not be blank.");
}

inline QString nameExists(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral(
                     "The Administrator Name already exists.  Give the Administrator a unique name "
                     "or edit the original Administrator.")
               : QStringLiteral("The Party Name already exists.  Give the Party a unique name or edit the "
                                "original Party.");
}

// Saving a row that another user deleted meanwhile.
inline QString noLongerExists(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QStringLiteral("This administrator no longer exists: another user has deleted it. "
                                "Your changes have not been saved.")
               : QStringLiteral("This party no longer exists: another user has deleted it. "
                                "Your changes have not been saved.");
}

// Looking up an ID that is not in the register.
inline QString unknownId(RecordKind kind, int id)
{
    return (kind == RecordKind::Administrator ? QStringLiteral("No administrator has the ID %1.")
                                              : QStringLiteral("No party has the ID %1."))
        .arg(id);
}

// The question before deleting a party that contracts reference.
inline QString deleteQuestion(int linkCount, const QString &partyName)
{
    return QString::number(linkCount) + QStringLiteral(" contract(s) reference this party.") +
           QStringLiteral("\r\n") +
           QStringLiteral("If you delete this party all references to this party will also be deleted.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Do you want to delete party \"") + partyName +
           QStringLiteral("\"?");
}

// The links counted again inside the delete are more than the user was told of.
inline QString linkedMeanwhile(int linkCount)
{
    return QStringLiteral("%1 contract(s) reference this party now; another user has linked it meanwhile. "
                          "The party was not deleted.")
        .arg(linkCount);
}

inline QString notDeleted()
{
    return QStringLiteral("The party was not deleted.");
}

// The heading of the party list for a list mode, and of the editor.
inline QString listTitle(int listMode)
{
    switch (listMode) {
    case PartyListMode::Local:
        return QStringLiteral("Local Parties");
    case PartyListMode::Other:
        return QStringLiteral("Other Parties");
    default:
        return QStringLiteral("All Parties");
    }
}

inline QString recordTitle(RecordKind kind)
{
    return kind == RecordKind::Administrator ? QStringLiteral("Administrator Details")
                                             : QStringLiteral("Party Details");
}

} // namespace PartyMessages
