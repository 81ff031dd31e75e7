#pragma once

#include <QString>

// What the custom menu tells the user, for the window and any other front end.
namespace CustomMenuMessages {

QString unreadableFile(const QString &fileName, const QString &reason);

// A menu file that could not be read is copied before OK replaces it.
QString keptAside(const QString &fileName, const QString &copy);
QString cannotKeep(const QString &fileName, const QString &copy, const QString &reason);

QString cannotWrite(const QString &fileName, const QString &reason);

// Why a file was rejected.
QString tooLarge(qint64 limit);
QString notWellFormed(const QString &detail);
QString declarations();
QString tooDeep();
QString tooManyEntries(int limit);
QString wrongRoot();
QString unknownEncoding(const QString &encoding);
QString unreadable(const QString &detail);

// Running an entry: each names the entry's file and the reason.
QString noFile(const QString &caption);
QString unknownAction(const QString &action, const QString &fileName);
// Edit or Play on a program, which only Open runs.
QString programNeedsOpen(const QString &action, const QString &fileName);
QString fileNotFound(const QString &fileName);
QString directoryNotFound(const QString &fileName, const QString &directory);
QString notExecutable(const QString &fileName);
QString unbalancedQuotes(const QString &fileName);
QString startFailed(const QString &fileName);
QString noApplication(const QString &fileName);

} // namespace CustomMenuMessages
