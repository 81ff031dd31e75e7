/*
 * Builds the texts the custom menu shows the user; each one goes through
 * QCoreApplication::translate under the "CustomMenuMessages" context and has its placeholders
 * filled by QString::arg. The reason functions, tooLarge through unreadable, return lowercase
 * clauses that start with "it" and carry no final period. They fill the reason slot of
 * unreadableFile, cannotKeep or cannotWrite, so that, for example, unreadableFile("menu.xml",
 * tooDeep()) reads "The menu file "menu.xml" could not be read: its elements are nested too
 * deeply." followed by a second paragraph. The functions keep no state.
 */
#include "core/custommenu/Messages.h"

#include <QCoreApplication>

namespace CustomMenuMessages {

QString unreadableFile(const QString &fileName, const QString &reason)
{
    // The reason sits between a colon and a period, so it must not end with its own period. The
    // "\r\n\r\n" separates the two paragraphs.
    return QCoreApplication::translate(
               "CustomMenuMessages",
               "The menu file \"%1\" could not be read: %2.\r\n\r\n"
               "The menu is shown empty. The file stays as it is until you press OK in the "
               "Menu Builder, which keeps a copy of it beside the new one.")
        .arg(fileName, reason);
}

QString keptAside(const QString &fileName, const QString &copy)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%2" that appears inside the file
    // name is not substituted again.
    return QCoreApplication::translate("CustomMenuMessages",
                                       "The menu file \"%1\" could not be read, so a copy of it was kept as "
                                       "\"%2\" before the new menu replaced it.")
        .arg(fileName, copy);
}

QString cannotKeep(const QString &fileName, const QString &copy, const QString &reason)
{
    // Unlike unreadableFile, this puts the reason in parentheses after the copy's name.
    return QCoreApplication::translate(
               "CustomMenuMessages", "The menu file \"%1\" could not be read and no copy of it could be kept "
                                     "as \"%2\" (%3), so it was not replaced.")
        .arg(fileName, copy, reason);
}

QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QCoreApplication::translate("CustomMenuMessages", "Could not write the menu file \"%1\": %2")
        .arg(fileName, reason);
}

QString tooLarge(qint64 limit)
{
    // The qint64 overload of arg prints the number without digit grouping: 1048576 gives "it is
    // larger than 1048576 bytes".
    return QCoreApplication::translate("CustomMenuMessages", "it is larger than %1 bytes").arg(limit);
}
QString notWellFormed(const QString &detail)
{
    return QCoreApplication::translate("CustomMenuMessages", "it is not a well-formed menu file (%1)")
        .arg(detail);
}
QString declarations()
{
    return QCoreApplication::translate("CustomMenuMessages",
                                       "it holds a document type declaration or entity references");
}
QString tooDeep()
{
    return QCoreApplication::translate("CustomMenuMessages", "its elements are nested too deeply");
}
QString tooManyEntries(int limit)
{
    return QCoreApplication::translate("CustomMenuMessages", "it holds more than %1 entries").arg(limit);
}
QString wrongRoot()
{
    return QCoreApplication::translate("CustomMenuMessages", "its root element is not Menu");
}
QString unknownEncoding(const QString &encoding)
{
    return QCoreApplication::translate("CustomMenuMessages", "its encoding \"%1\" is not supported")
        .arg(encoding);
}
QString unreadable(const QString &detail)
{
    return QCoreApplication::translate("CustomMenuMessages", "it cannot be opened (%1)").arg(detail);
}

QString noFile(const QString &caption)
{
    return QCoreApplication::translate("CustomMenuMessages", "The menu item \"%1\" has no file to act on.")
        .arg(caption);
}
QString unknownAction(const QString &action, const QString &fileName)
{
    // The text offers only Open, Edit and Play as valid actions.
    return QCoreApplication::translate("CustomMenuMessages",
                                       "The action \"%1\" is not known, so \"%2\" was not opened. "
                                       "Use Open, Edit or Play.")
        .arg(action, fileName);
}
QString programNeedsOpen(const QString &action, const QString &fileName)
{
    // The text uses %2 before %1, but arg fills placeholders by number, so the action still lands
    // in %1. Trimming makes an action of " Edit " read as "Edit".
    return QCoreApplication::translate("CustomMenuMessages",
                                       "\"%2\" is a program, and only Open runs a program; %1 opens "
                                       "documents. Choose Open for this menu item.")
        .arg(action.trimmed(), fileName);
}
QString fileNotFound(const QString &fileName)
{
    return QCoreApplication::translate("CustomMenuMessages", "Could not open \"%1\": the file was not found.")
        .arg(fileName);
}
QString directoryNotFound(const QString &fileName, const QString &directory)
{
    return QCoreApplication::translate("CustomMenuMessages",
                                       "Could not start \"%1\": the working directory \"%2\" does not exist.")
        .arg(fileName, directory);
}
QString notExecutable(const QString &fileName)
{
    return QCoreApplication::translate("CustomMenuMessages",
                                       "Could not start \"%1\": the file is not a program that can be run.")
        .arg(fileName);
}
QString unbalancedQuotes(const QString &fileName)
{
    return QCoreApplication::translate(
               "CustomMenuMessages",
               "Could not start \"%1\": the parameters have a quote (\") that is not closed.")
        .arg(fileName);
}
QString startFailed(const QString &fileName)
{
    return QCoreApplication::translate("CustomMenuMessages",
                                       "Could not start \"%1\": the program failed to start.")
        .arg(fileName);
}
// Used when a document has no application to open it, as distinct from fileNotFound.
QString noApplication(const QString &fileName)
{
    return QCoreApplication::translate(
               "CustomMenuMessages", "Could not open \"%1\": no application is set up for this kind of file.")
        .arg(fileName);
}

} // namespace CustomMenuMessages
