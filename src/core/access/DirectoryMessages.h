#pragma once

#include <QString>

// What the directories say to the user, in the window and on the command line.
namespace DirectoryMessages {

// A directory search that failed: the search as the directory was asked, then
// the directory's own words.
inline QString queryFailed(const QString &search, const QString &error)
{
    return QStringLiteral("The following ADO ADSI query failed \"") + search +
           QStringLiteral("\r\n\" Returned Error : \"") + error + QLatin1Char('"');
}

inline QString noDirectoryFor(const QString &domain)
{
    return QStringLiteral("No directory serves the domain \"%1\".").arg(domain);
}

inline QString passwordPrompt(const QString &bindDn, const QString &server)
{
    return QStringLiteral("Password for %1 on %2: ").arg(bindDn, server);
}

inline QString noPassword(const QString &bindDn)
{
    return QStringLiteral("No password was given for \"%1\".").arg(bindDn);
}

// A simple bind would send the password unencrypted to another machine.
inline QString needsEncryption(const QString &server, const QString &tlsError)
{
    return QStringLiteral("The password is only sent to %1 over an encrypted connection, and StartTLS "
                          "failed: %2")
        .arg(server, tlsError);
}

inline QString noServer()
{
    return QStringLiteral("No LDAP directory is configured.");
}

} // namespace DirectoryMessages
