/*
 * Builds the user-facing texts for parties and administrators in the "PartyMessages" translation
 * context. Most pick the administrator or party wording by RecordKind, and a few fill in a name,
 * an ID or a count.
 */
#include "core/parties/Messages.h"

#include <QCoreApplication>

namespace PartyMessages {

// RecordKind::Administrator gets the administrator text, and every other kind gets the party text.
// nameExists, noLongerExists, unknownId and recordTitle follow the same rule.
QString blankName(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QCoreApplication::translate("PartyMessages", "The Name field can not be blank.")
               : QCoreApplication::translate("PartyMessages", "The Party Name field can not be blank.");
}

QString notAnEmailAddress(const QString &text)
{
    return QCoreApplication::translate("PartyMessages",
                                       "\"%1\" is not an e-mail address (name@example.org), so no mail "
                                       "can be sent to it. Save anyway?")
        .arg(text.trimmed());
}

QString nameExists(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QCoreApplication::translate(
                     "PartyMessages",
                     "The Administrator Name already exists.  Give the Administrator a unique name "
                     "or edit the original Administrator.")
               : QCoreApplication::translate(
                     "PartyMessages",
                     "The Party Name already exists.  Give the Party a unique name or edit the "
                     "original Party.");
}

QString noLongerExists(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QCoreApplication::translate(
                     "PartyMessages", "This administrator no longer exists: another user has deleted it. "
                                      "Your changes have not been saved.")
               : QCoreApplication::translate("PartyMessages",
                                             "This party no longer exists: another user has deleted it. "
                                             "Your changes have not been saved.");
}

QString unknownId(RecordKind kind, int id)
{
    return (kind == RecordKind::Administrator
                ? QCoreApplication::translate("PartyMessages", "No administrator has the ID %1.")
                : QCoreApplication::translate("PartyMessages", "No party has the ID %1."))
        .arg(id);
}

QString deleteQuestion(int linkCount, const QString &partyName)
{
    // translate() replaces %n with linkCount and picks the plural form. The party name then fills
    // %2, the lowest placeholder left for arg().
    return QCoreApplication::translate(
               "PartyMessages",
               "%n contract(s) reference this party.\r\n"
               "If you delete this party all references to this party will also be deleted.\r\n\r\n"
               "Do you want to delete party \"%2\"?",
               nullptr, linkCount)
        .arg(partyName);
}

QString linkedMeanwhile(int linkCount)
{
    return QCoreApplication::translate("PartyMessages",
                                       "%n contract(s) reference this party now; another user has linked it "
                                       "meanwhile. The party was not deleted.",
                                       nullptr, linkCount);
}

QString notDeleted()
{
    return QCoreApplication::translate("PartyMessages", "The party was not deleted.");
}

// Any mode other than Local or Other, All included, gets the "All Parties" title.
QString listTitle(int listMode)
{
    switch (listMode) {
    case PartyListMode::Local:
        return QCoreApplication::translate("PartyMessages", "Local Parties");
    case PartyListMode::Other:
        return QCoreApplication::translate("PartyMessages", "Other Parties");
    default:
        return QCoreApplication::translate("PartyMessages", "All Parties");
    }
}

QString recordTitle(RecordKind kind)
{
    return kind == RecordKind::Administrator
               ? QCoreApplication::translate("PartyMessages", "Administrator Details")
               : QCoreApplication::translate("PartyMessages", "Party Details");
}

} // namespace PartyMessages
