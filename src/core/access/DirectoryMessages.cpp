/*
 * Builds the texts the directory code shows to users. Each is looked up with
 * QCoreApplication::translate under the "DirectoryMessages" context, so an installed translator
 * can replace the English, and the values are then filled in with QString::arg.
 */
#include "core/access/DirectoryMessages.h"

#include <QCoreApplication>

namespace DirectoryMessages {

QString queryFailed(const QString &search, const QString &error)
{
    // Both values are filled in by one arg call, so a "%2" inside the search text stays as typed
    // and is not replaced by the error.
    return QCoreApplication::translate(
               "DirectoryMessages", "The following ADO ADSI query failed \"%1\r\n\" Returned Error : \"%2\"")
        .arg(search, error);
}

QString noDirectoryFor(const QString &domain)
{
    return QCoreApplication::translate("DirectoryMessages", "No directory serves the domain \"%1\".")
        .arg(domain);
}

QString passwordPrompt(const QString &bindDn, const QString &server)
{
    return QCoreApplication::translate("DirectoryMessages", "Password for %1 on %2: ").arg(bindDn, server);
}

QString noPassword(const QString &bindDn)
{
    return QCoreApplication::translate("DirectoryMessages", "No password was given for \"%1\".").arg(bindDn);
}

QString needsEncryption(const QString &server, const QString &tlsError)
{
    return QCoreApplication::translate(
               "DirectoryMessages",
               "The password is only sent to %1 over an encrypted connection, and StartTLS "
               "failed: %2")
        .arg(server, tlsError);
}

QString noServer()
{
    return QCoreApplication::translate("DirectoryMessages", "No LDAP directory is configured.");
}

} // namespace DirectoryMessages
