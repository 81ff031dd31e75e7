/*
 * Each function builds one message for the contract editor and the command line, looked up through
 * QCoreApplication::translate under the "ContractMessages" context at every call, so the text
 * follows whatever translator is installed at that moment. Values are put in with QString::arg
 * after the lookup, so a translation must keep the %1 marker for the value to appear.
 */
#include "core/contracts/Messages.h"

#include <QCoreApplication>

namespace ContractMessages {

QString nameBlank()
{
    return QCoreApplication::translate("ContractMessages", "The Contract Name field can not be blank.");
}
QString nameExists()
{
    return QCoreApplication::translate(
        "ContractMessages",
        "The Contract Name already exists.  Give the contract a unique name or edit the original contract.");
}
// what is a caption such as qtyCaption() or reminderDaysCaption(); the bounds in the text are
// those of a signed 32-bit integer, e.g. "QTY must be a whole number from -2147483648 to
// 2147483647."
QString numberOutOfRange(const QString &what)
{
    return QCoreApplication::translate("ContractMessages",
                                       "%1 must be a whole number from -2147483648 to 2147483647.")
        .arg(what);
}
QString qtyCaption()
{
    return QCoreApplication::translate("ContractMessages", "QTY");
}
QString reminderDaysCaption()
{
    return QCoreApplication::translate("ContractMessages", "Review, days before termination date");
}
// The id is written in decimal by arg(int), e.g. 42 gives "The contract with the ID 42 no longer
// exists; ..."; the two literal pieces join into one source text.
QString contractGone(int id)
{
    return QCoreApplication::translate(
               "ContractMessages",
               "The contract with the ID %1 no longer exists; another user may have deleted it. "
               "Nothing was saved.")
        .arg(id);
}
QString linksChangedMeanwhile()
{
    return QCoreApplication::translate("ContractMessages",
                                       "Another user changed these links meanwhile; they were not saved.");
}
QString partyGone(int id)
{
    return QCoreApplication::translate("ContractMessages",
                                       "There is no party with the ID %1; another user may have deleted it.")
        .arg(id);
}

QString administratorGone(int id)
{
    return QCoreApplication::translate(
               "ContractMessages",
               "There is no administrator with the ID %1; another user may have deleted it.")
        .arg(id);
}

QString contractNotFound(int id)
{
    return QCoreApplication::translate("ContractMessages", "There is no contract with the ID %1.").arg(id);
}
QString saveBeforeClosing()
{
    return QCoreApplication::translate("ContractMessages", "Save changes before closing?");
}
QString endsBeforeStartQuestion()
{
    return QCoreApplication::translate("ContractMessages",
                                       "The termination date is before the commencement date. Save anyway?");
}
QString endsBeforeStartRefused()
{
    return QCoreApplication::translate("ContractMessages",
                                       "The termination date is before the commencement date. Nothing was "
                                       "saved; use --force to save it so.");
}
// The name is set between literal double quotes as given, e.g. "Remove link to "Supplier A"?".
QString unlinkParty(const QString &partyName)
{
    return QCoreApplication::translate("ContractMessages", "Remove link to \"%1\"?").arg(partyName);
}
QString unlinkFile(const QString &path)
{
    // The path follows two CR-LF pairs, so it stands on its own line after a blank one.
    return QCoreApplication::translate("ContractMessages", "Remove link to file : \r\n\r\n\"%1\"").arg(path);
}
QString linkedFileMissing(const QString &path)
{
    return QCoreApplication::translate("ContractMessages", "The linked file \"%1\" does not exist.")
        .arg(path);
}
// The angle brackets belong to the text itself; nothing is filled in.
QString noAdministrator()
{
    return QCoreApplication::translate("ContractMessages", "< No Administrator Set >");
}
QString noStatus()
{
    return QCoreApplication::translate("ContractMessages", "No Status");
}

} // namespace ContractMessages
