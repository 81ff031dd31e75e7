/*
 * Supplies the texts the e-mail templates and e-mail generation show the user. Each one is built
 * on demand through QCoreApplication::translate under the "EmailMessages" context, so the
 * translator installed at call time applies. The two confirmations put a template name into %1,
 * and toChoice turns a To code into its label.
 */
#include "core/email/Messages.h"

#include <QCoreApplication>

namespace EmailMessages {

QString templateNotFound()
{
    return QCoreApplication::translate(
        "EmailMessages", "The email template could not be found.  It may have been deleted by another user.");
}
QString contractNotFound()
{
    return QCoreApplication::translate(
        "EmailMessages", "The contract could not be found.  It may have been deleted by another user.");
}
QString invalidToParty()
{
    return QCoreApplication::translate("EmailMessages", "\"Invalid or no To Party\" in email template.");
}
QString templateNameMissing()
{
    return QCoreApplication::translate("EmailMessages",
                                       "Please enter a name for the template before saving.");
}
QString confirmSaveTemplate(const QString &name)
{
    // The name goes in with arg after translation, so every translation of this text must keep its
    // %1 placeholder.
    return QCoreApplication::translate("EmailMessages",
                                       "Are you sure you want to save the current template as \"%1\"?")
        .arg(name);
}
QString confirmDeleteTemplate(const QString &name)
{
    return QCoreApplication::translate("EmailMessages",
                                       "Are you sure you want to delete the template \"%1\"?")
        .arg(name);
}
QString longMailto()
{
    return QCoreApplication::translate(
        "EmailMessages", "This e-mail is long: some mail programs accept only about 2,000 characters from "
                         "another program and may cut the end of the body. Please check the message before "
                         "you send it.");
}

// Codes outside 0 to 2, such as 3 or -1, fall to default and give an empty string rather than an
// error.
QString toChoice(int code)
{
    switch (code) {
    case 0:
        return QCoreApplication::translate("EmailMessages", "Administrator");
    case 1:
        return QCoreApplication::translate("EmailMessages", "Local Party");
    case 2:
        return QCoreApplication::translate("EmailMessages", "Other Party");
    default:
        return QString();
    }
}

} // namespace EmailMessages
