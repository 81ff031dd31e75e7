#pragma once

#include <QString>

// What the custom menu tells the user, for the window and any other front end.
namespace CustomMenuMessages {

inline QString unreadableFile(const QString &fileName, const QString &reason)
{
    return QStringLiteral("The menu file \"%1\" could not be read: %2.\r\n\r\n"
                          "The menu is shown empty. The file stays as it is until you press OK in the "
                          "Menu Builder, which keeps a copy of it beside the new one.")
        .arg(fileName, reason);
}

// A menu file that could not be read is copied before OK replaces it.
inline QString keptAside(const QString &fileName, const QString &copy)
{
    return QStringLiteral("The menu file \"%1\" could not be read, so a copy of it was kept as \"%2\" "
                          "before the new menu replaced it.")
        .arg(fileName, copy);
}
inline QString cannotKeep(const QString &fileName, const QString &copy, const QString &reason)
{
    return QStringLiteral("The menu file \"%1\" could not be read and no copy of it could be kept as "
                          "\"%2\" (%3), so it was not replaced.")
        .arg(fileName, copy, reason);
}

inline QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Could not write the menu file \"%1\": %2").arg(fileName, reason);
}

// Why a file was rejected.
inline QString tooLarge(qint64 limit)
{
    return QStringLiteral("it is larger than %1 bytes").arg(limit);
}
inline QString notWellFormed(const QString &detail)
{
    return QStringLiteral("it is not a well-formed menu file (%1)").arg(detail);
}
inline QString declarations()
{
    return QStringLiteral("it holds a document type declaration or entity references");
}
inline QString tooDeep()
{
    return QStringLiteral("its elements are nested too deeply");
}
inline QString tooManyEntries(int limit)
{
    return QStringLiteral("it holds more than %1 entries").arg(limit);
}
inline QString wrongRoot()
{
    return QStringLiteral("its root element is not Menu");
}
inline QString unknownEncoding(const QString &encoding)
{
    return QStringLiteral("its encoding \"%1\" is not supported").arg(encoding);
}
inline QString unreadable(const QString &detail)
{
    return QStringLiteral("it cannot be opened (%1)").arg(detail);
}

// Running an entry: each names the entry's file and the reason.
inline QString noFile(const QString &caption)
{
    return QStringLiteral("The menu item \"%1\" has no file to act on.").arg(caption);
}
inline QString unknownAction(const QString &action, const QString &fileName)
{
    return QStringLiteral("The action \"%1\" is not known, so \"%2\" was not opened. "
                          "Use Open, Edit or Play.")
        .arg(action, fileName);
}
inline QString fileNotFound(const QString &fileName)
{
    return QStringLiteral("Could not open \"%1\": the file was not found.").arg(fileName);
}
inline QString directoryNotFound(const QString &fileName, const QString &directory)
{
    return QStringLiteral("Could not start \"%1\": the working directory \"%2\" does not exist.")
        .arg(fileName, directory);
}
inline QString notExecutable(const QString &fileName)
{
    return QStringLiteral("Could not start \"%1\": the file is not a program that can be run.").arg(fileName);
}
inline QString unbalancedQuotes(const QString &fileName)
{
    return QStringLiteral("Could not start \"%1\": the parameters have a quote (\") that is not closed.")
        .arg(fileName);
}
inline QString startFailed(const QString &fileName)
{
    return QStringLiteral("Could not start \"%1\": the program failed to start.").arg(fileName);
}
inline QString noApplication(const QString &fileName)
{
    return QStringLiteral("Could not open \"%1\": no application is set up for this kind of file.")
        .arg(fileName);
}

} // namespace CustomMenuMessages
