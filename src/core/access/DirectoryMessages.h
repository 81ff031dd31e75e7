#pragma once

#include <QString>

// What the directories say to the user, in the window and on the command line.
namespace DirectoryMessages {

// A directory search that failed: the search as the directory was asked, then
// the directory's own words.
QString queryFailed(const QString &search, const QString &error);

QString noDirectoryFor(const QString &domain);

QString passwordPrompt(const QString &bindDn, const QString &server);

QString noPassword(const QString &bindDn);

// A simple bind would send the password unencrypted to another machine.
QString needsEncryption(const QString &server, const QString &tlsError);

QString noServer();

} // namespace DirectoryMessages
