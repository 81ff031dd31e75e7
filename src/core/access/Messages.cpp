/*
 * Builds the texts access control shows the user. Each fixed sentence goes through
 * QCoreApplication::translate under the AccessMessages context, so the window's language applies.
 * The other functions splice a caller's value into a translated template or onto a given text. The
 * confirmation texts carry CR LF line breaks inside the source string itself.
 */
#include "core/access/Messages.h"

#include "core/access/AccessList.h"
#include "core/db/Messages.h"

#include <QCoreApplication>

namespace AccessMessages {

QString enabledState()
{
    return QCoreApplication::translate(
        "AccessMessages",
        "Access Control is enabled.  Only the users specified below have access to the database.");
}
QString disabledState()
{
    return QCoreApplication::translate(
        "AccessMessages",
        "Access Control is currently disabled, all users have unrestricted access to the database.");
}
QString alreadyEnabled()
{
    return QCoreApplication::translate("AccessMessages",
                                       "Access Control cannot be enabled because it is already enabled.");
}
QString confirmTurnOn()
{
    // The CR LF pairs and blank lines are part of the source text, so the dialog's layout comes
    // from the string and not from the caller.
    return QCoreApplication::translate("AccessMessages",
                                       "Turn on Access Control:\r\n\r\n"
                                       "You will be added to the Access Control List as a Super-User\r\n"
                                       "Other users will not be able to access the database until you\r\n"
                                       "add them to the Access Control List.\r\n\r\n"
                                       "Do you want to turn Access Control on?");
}
QString confirmTurnOff()
{
    return QCoreApplication::translate("AccessMessages",
                                       "Turn off Access Control:\r\n\r\n"
                                       "The Access Control List will be erased.\r\n"
                                       "All users will be granted unrestricted access the database.\r\n\r\n"
                                       "Do you want to turn Access Control off?");
}
QString pickerFailure(const QString &errorText)
{
    // There is no translation call here because the error text is already a finished message; only
    // a CR LF, matching the confirmation texts, is appended.
    return errorText + QStringLiteral("\r\n");
}
QString ownEntry()
{
    return QCoreApplication::translate(
        "AccessMessages", "You cannot change or remove your own entry in the Access Control List.");
}
QString addWhileOff()
{
    return QCoreApplication::translate("AccessMessages",
                                       "Access Control is off: turn it on before adding users.");
}
QString notListed(const QString &sid)
{
    // The SID text is inserted as it was given and is not resolved to an account name.
    return QCoreApplication::translate("AccessMessages", "%1 is not on the Access Control List.").arg(sid);
}

QString rightsStatus(int code, ReadOnlyCause cause)
{
    // With no read-only cause only the rights name is shown; any other cause follows it in
    // parentheses, in the database module's own wording.
    if (cause == ReadOnlyCause::None)
        return translatedRightsName(code);
    return translatedRightsName(code) + QStringLiteral(" (") + DbMessages::readOnlyCauseText(cause) +
           QLatin1Char(')');
}

} // namespace AccessMessages
