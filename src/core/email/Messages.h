#pragma once

#include <QString>

// What the e-mail templates and e-mail generation say to the user: shared by
// the window and pactora-cli.
namespace EmailMessages {

inline QString templateNotFound()
{
    return QStringLiteral(
        "The email template could not be found.  It may have been deleted by another user.");
}
inline QString contractNotFound()
{
    return QStringLiteral("The contract could not be found.  It may have been deleted by another user.");
}
inline QString invalidToParty()
{
    return QStringLiteral("\"Invalid or no To Party\" in email template.");
}
inline QString templateNameMissing()
{
    return QStringLiteral("Please enter a name for the template before saving.");
}
inline QString confirmSaveTemplate(const QString &name)
{
    return QStringLiteral("Are you sure you want to save the current template as \"") + name +
           QStringLiteral("\"?");
}
inline QString confirmDeleteTemplate(const QString &name)
{
    return QStringLiteral("Are you sure you want to delete the template \"") + name + QStringLiteral("\"?");
}
// Said once per Generate Email when a mail's address text is longer than
// some mail programs take.
inline QString longMailto()
{
    return QStringLiteral("This e-mail is long: some mail programs accept only about 2,000 characters from "
                          "another program and may cut the end of the body. Please check the message before "
                          "you send it.");
}

// The To choices in the order of their codes 0, 1, 2.
inline QString toChoice(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Administrator");
    case 1:
        return QStringLiteral("Local Party");
    case 2:
        return QStringLiteral("Other Party");
    default:
        return QString();
    }
}

} // namespace EmailMessages
