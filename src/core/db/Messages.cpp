/*
 * Builds the user-facing texts of the database layer and returns them as strings. Every text
 * passes through QCoreApplication::translate under the single context "DbMessages", so one
 * translation catalogue covers them all, and QString::arg then fills in the placeholders. No
 * function here raises an error or touches a connection: callers such as Connection wrap the
 * result in a PctError or show it. The Check functions phrase the lines of a register-check
 * report, and the ReadOnlyCause functions turn a cause into either a short label or a full
 * refusal. Qt looks translations up by context and source text together, so rewording an English
 * string leaves it untranslated until the catalogue is updated.
 */
#include "core/db/Messages.h"

#include <QCoreApplication>
#include <QDir>

namespace DbMessages {

QString fileDoesNotExist(const QString &path)
{
    return QCoreApplication::translate("DbMessages", "The file \"%1\" does not exist.").arg(path);
}

QString folderDoesNotExist(const QString &folder)
{
    return QCoreApplication::translate("DbMessages", "The folder \"%1\" does not exist.").arg(folder);
}

QString isAFolder(const QString &path)
{
    return QCoreApplication::translate("DbMessages", "\"%1\" is a folder, not a register file.").arg(path);
}

// The two-argument arg fills %1 and %2 in one pass. A path that itself contains "%2" is therefore
// shown as written, instead of having the engine text put into it.
QString damaged(const QString &path, const QString &engineText)
{
    return QCoreApplication::translate(
               "DbMessages", "The register \"%1\" is damaged (%2). Check it, or restore a backup of it.")
        .arg(path, engineText);
}

// Unlike damaged, this text leaves open whether the file was ever a register, since the engine
// text alone cannot tell the two apart.
QString notARegister(const QString &path, const QString &engineText)
{
    return QCoreApplication::translate("DbMessages", "\"%1\" is not a register file, or it is damaged (%2).")
        .arg(path, engineText);
}

// The enum is turned into a clause that follows the colon. The switch has no default, so a value
// outside the three cases leaves reason empty and the sentence ends right after the colon.
QString notAPactoraRegister(const QString &path, NotRegisterBecause why)
{
    QString reason;
    switch (why) {
    case NotRegisterBecause::Empty:
        reason = QCoreApplication::translate("DbMessages", "the file is empty");
        break;
    case NotRegisterBecause::NotADatabase:
        reason = QCoreApplication::translate("DbMessages", "it is not a database file");
        break;
    case NotRegisterBecause::OtherTables:
        reason = QCoreApplication::translate("DbMessages",
                                             "it is a SQLite database without the register's tables");
        break;
    }
    return QCoreApplication::translate("DbMessages", "\"%1\" is not a Pactora register: %2.")
        .arg(path, reason);
}

// The reason goes on its own line below the first sentence. The \r\n break matches the other
// multi-line texts here, while copyFailed uses a bare \n.
QString couldNotOpen(const QString &shown, const QString &reason)
{
    return QCoreApplication::translate("DbMessages", "The register \"%1\" could not be opened.\r\n%2")
        .arg(shown, reason);
}

QString notARegisterDatabase(const QString &shown, const QString &engineText)
{
    return QCoreApplication::translate("DbMessages", "The database \"%1\" is not a register (%2).")
        .arg(shown, engineText);
}

// heldByWriter chooses between two whole sentences rather than inserting a word, so each can be
// translated as a unit. Both end with the engine's own text in parentheses.
QString busy(bool heldByWriter, const QString &engineText)
{
    return heldByWriter
               ? QCoreApplication::translate(
                     "DbMessages",
                     "The register is busy: another user is writing to it. Try again in a moment. (%1)")
                     .arg(engineText)
               : QCoreApplication::translate(
                     "DbMessages",
                     "The register is busy: another user is using it. Try again in a moment. (%1)")
                     .arg(engineText);
}

QString fileReadOnly(const QString &path)
{
    return QCoreApplication::translate("DbMessages",
                                       "The register \"%1\" cannot be changed: the file is read-only.")
        .arg(path);
}

QString folderNotWritable(const QString &folder, const QString &osText)
{
    return QCoreApplication::translate("DbMessages", "The folder \"%1\" cannot be written (%2).")
        .arg(folder, osText);
}

// The problem sits on its own line, and a blank line separates it from the advice to restore a
// backup.
QString upgradeRefusedDamaged(const QString &path, const QString &problem)
{
    return QCoreApplication::translate("DbMessages",
                                       "The register \"%1\" is damaged and cannot be upgraded:\r\n%2\r\n\r\n"
                                       "Restore a backup of it and upgrade that copy.")
        .arg(path, problem);
}

QString backupCopyDamaged(const QString &problem)
{
    return QCoreApplication::translate("DbMessages",
                                       "The copy failed the integrity check and was removed (%1).")
        .arg(problem);
}

QString backupOperation()
{
    return QCoreApplication::translate("DbMessages", "Backup Database");
}

// seconds is shown as a plain number after the colon, for example 12 gives "... writing : 12 s".
QString backupWaiting(int seconds)
{
    return QCoreApplication::translate("DbMessages", "Waiting for other users to finish writing : %1 s")
        .arg(seconds);
}

QString backupCopying()
{
    return QCoreApplication::translate("DbMessages", "Copying the register");
}

QString pathNotText(const QString &shown)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The path \"%1\" is not valid text (UTF-8): read as text it would name another file. "
               "Rename the file or folder, or give another path.")
        .arg(shown);
}

// shown is the address as the user gave it and why is the reason parsing failed. The expected form
// is spelled out in the text itself.
QString badServerAddress(const QString &shown, const QString &why)
{
    return QCoreApplication::translate("DbMessages", "\"%1\" is not a server address of the form "
                                                     "postgresql://[user@]host[:port]/database (%2).")
        .arg(shown, why);
}

QString badServerOption(const QString &shown, const QString &key)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The server address \"%1\" names the option \"%2\", which is not a connection option.")
        .arg(shown, key);
}

QString badServerOptionValue(const QString &shown, const QString &key)
{
    return QCoreApplication::translate("DbMessages",
                                       "The option \"%2\" of the server address \"%1\" holds blanks, quotes, "
                                       "backslashes or semicolons.")
        .arg(shown, key);
}

QString serverUnreachable(const QString &shown, const QString &engineText)
{
    return QCoreApplication::translate("DbMessages", "The database server of \"%1\" cannot be reached (%2).")
        .arg(shown, engineText);
}

QString passwordRefused(const QString &shown, const QString &engineText)
{
    return QCoreApplication::translate("DbMessages", "The server refused the password for \"%1\" (%2).")
        .arg(shown, engineText);
}

// The prompt ends in ": " so that typed input follows on the same line. passwordPromptAgain puts
// the refusal in front of the same prompt.
QString passwordPrompt(const QString &shown)
{
    return QCoreApplication::translate("DbMessages", "Password for %1: ").arg(shown);
}

QString passwordPromptAgain(const QString &shown)
{
    return QCoreApplication::translate("DbMessages", "The server refused the password. Password for %1: ")
        .arg(shown);
}

// version arrives as text and is inserted unchanged.
QString testFoundRegister(const QString &shown, const QString &version)
{
    return QCoreApplication::translate(
               "DbMessages", "The connection to \"%1\" works: the database holds a register of version %2.")
        .arg(shown, version);
}

QString testFoundEmpty(const QString &shown)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The connection to \"%1\" works: the database is empty, so a register can be copied into it.")
        .arg(shown);
}

QString testFoundOther(const QString &shown)
{
    return QCoreApplication::translate(
               "DbMessages", "The connection to \"%1\" works, but the database holds tables of something "
                             "other than a register.")
        .arg(shown);
}

QString testFailed(const QString &engineText)
{
    return QCoreApplication::translate("DbMessages", "The connection failed: %1").arg(engineText);
}

// The spaced " : " separators and the wide gap between the two parts are part of the translatable
// text.
QString serverStatus(const QString &server, const QString &database)
{
    return QCoreApplication::translate("DbMessages", "Server : %1   Database : %2").arg(server, database);
}

QString copyOperation()
{
    return QCoreApplication::translate("DbMessages", "Copy Register to Server");
}

QString copyingTable(const QString &table)
{
    return QCoreApplication::translate("DbMessages", "Copying : %1").arg(table);
}

QString copyFailed(const QString &shownTarget, const QString &text)
{
    return QCoreApplication::translate("DbMessages",
                                       "The register could not be copied to \"%1\".\nError : \"%2\"")
        .arg(shownTarget, text);
}

// counts is one block already formed by the caller, set between blank lines. The text ends in a
// question, so the caller must offer a yes/no choice.
QString copyDone(const QString &shownTarget, const QString &counts)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The register was copied to \"%1\"; every table of the copy holds as many rows as "
               "the register:\r\n\r\n%2\r\n\r\nOpen the register on the server now?")
        .arg(shownTarget, counts);
}

// translate replaces %n using the count and chooses a plural form from the catalogue; the table
// name then goes into %1. The qint64 count is narrowed to int, the type translate takes. With no
// translation loaded, ("tblParty", 1) yields "tblParty: 1 rows".
QString copiedRows(const QString &table, qint64 rows)
{
    return QCoreApplication::translate("DbMessages", "%1: %n rows", nullptr, int(rows)).arg(table);
}

QString databaseDoesNotExist(const QString &shown, const QString &engineText)
{
    return QCoreApplication::translate("DbMessages",
                                       "The database of \"%1\" does not exist on the server (%2).")
        .arg(shown, engineText);
}

QString notEmpty(const QString &shown)
{
    return QCoreApplication::translate(
               "DbMessages", "\"%1\" already holds tables; a register is made only in an empty database.")
        .arg(shown);
}

// engineText is a short reason. Connection passes its own phrases here too, such as "the server
// ended the connection", not only engine output.
QString connectionLost(const QString &engineText)
{
    return QCoreApplication::translate(
               "DbMessages", "The connection to the database server was lost; what was being saved was not "
                             "stored (%1). The next command connects again.")
        .arg(engineText);
}

QString serverReadOnly(const QString &shown)
{
    return QCoreApplication::translate(
               "DbMessages", "The register \"%1\" cannot be changed: the server accepts only reading.")
        .arg(shown);
}

QString serverRefused(const QString &shown, const QString &engineText)
{
    return QCoreApplication::translate(
               "DbMessages", "The database server refused this to your role on \"%1\" (%2). The rights to "
                             "read and change a register on a server are granted on the server.")
        .arg(shown, engineText);
}

QString noWriteGrant(const QString &shown, const QString &role)
{
    return QCoreApplication::translate(
               "DbMessages", "The register \"%1\" cannot be changed: the role \"%2\" may not write to it.")
        .arg(shown, role);
}

QString copyMissingTable(const QString &table)
{
    return QCoreApplication::translate("DbMessages", "The register copied from has no table %1.").arg(table);
}

// The chained arg calls each replace the lowest-numbered marker still present: table goes into %1,
// source into %2 and target into %3, even though %3 comes first in the text. For ("tblX", 10, 9)
// the result is "The copy of tblX holds 9 rows where the register holds 10; the copy was removed."
QString copyCountsDiffer(const QString &table, qint64 source, qint64 target)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The copy of %1 holds %3 rows where the register holds %2; the copy was removed.")
        .arg(table)
        .arg(source)
        .arg(target);
}

QString forceOnlyForFiles()
{
    return QCoreApplication::translate(
        "DbMessages", "--force replaces files only; a register on a server is made in an empty database");
}

namespace Check {
// The Check functions phrase the title, the section summaries and the per-problem lines of a
// register-check report.
QString title(const QString &path)
{
    return QCoreApplication::translate("DbMessages", "Register check of \"%1\"").arg(path);
}
QString engineOk()
{
    return QCoreApplication::translate("DbMessages", "Storage (the engine's integrity check): sound");
}
// count is narrowed to int so that translate can pick the plural form of "problem(s)".
QString engineDamaged(qsizetype count)
{
    return QCoreApplication::translate("DbMessages", "Storage (the engine's integrity check): %n problem(s)",
                                       nullptr, int(count));
}
QString dataOk()
{
    return QCoreApplication::translate("DbMessages", "Links, dates and settings: sound");
}
QString dataDamaged(qsizetype count)
{
    return QCoreApplication::translate("DbMessages", "Links, dates and settings: %n problem(s)", nullptr,
                                       int(count));
}
QString sound()
{
    return QCoreApplication::translate("DbMessages", "The register is sound.");
}
QString damaged()
{
    return QCoreApplication::translate(
        "DbMessages", "The register is damaged. Restore a backup of it, or copy what can still be read.");
}
// Chained arg with numbers: contract fills %1 and administrator fills %2, so (12, 3) gives
// "Contract 12 names administrator 3, which does not exist."
QString missingAdministrator(qint64 contract, qint64 administrator)
{
    return QCoreApplication::translate("DbMessages",
                                       "Contract %1 names administrator %2, which does not exist.")
        .arg(contract)
        .arg(administrator);
}
QString partyLinkWithoutContract(qint64 contract, qint64 party)
{
    return QCoreApplication::translate("DbMessages",
                                       "A party link names contract %1 (party %2), which does not exist.")
        .arg(contract)
        .arg(party);
}
QString partyLinkWithoutParty(qint64 contract, qint64 party)
{
    return QCoreApplication::translate("DbMessages",
                                       "Contract %1 is linked to party %2, which does not exist.")
        .arg(contract)
        .arg(party);
}
QString linkedFileWithoutContract(qint64 contract)
{
    return QCoreApplication::translate("DbMessages", "A linked file names contract %1, which does not exist.")
        .arg(contract);
}
// column is inserted as given, followed by the sentence about the date.
QString unreadableDate(qint64 contract, const QString &column)
{
    return QCoreApplication::translate("DbMessages", "Contract %1: %2 does not read as a date.")
        .arg(contract)
        .arg(column);
}
QString noSettingsRow()
{
    return QCoreApplication::translate("DbMessages", "The settings row (tblSettings) is missing.");
}
QString missingTable(const QString &table)
{
    return QCoreApplication::translate("DbMessages", "The table %1 is missing.").arg(table);
}
// arg(column, table) puts the column into %1 and the table into %2, matching the text's order
// "column %1 of table %2".
QString missingColumn(const QString &table, const QString &column)
{
    return QCoreApplication::translate("DbMessages", "The column %1 of table %2 is missing.")
        .arg(column, table);
}

// The three arguments fill %1 to %3 in one pass: table, column and then version.
QString extraColumn(const QString &table, const QString &column, const QString &version)
{
    return QCoreApplication::translate(
               "DbMessages", "Table %1 holds a column %2, which registers of version %3 do not have.")
        .arg(table, column, version);
}

QString extraTable(const QString &table, const QString &version)
{
    return QCoreApplication::translate("DbMessages",
                                       "The table %1 is not one that registers of version %2 have.")
        .arg(table, version);
}

QString versionEmpty()
{
    return QCoreApplication::translate("DbMessages",
                                       "The register's version (DBVersion of tblSettings) is empty.");
}

// stored is quoted exactly as read, so the user sees the faulty value itself.
QString versionNotANumber(const QString &stored)
{
    return QCoreApplication::translate(
               "DbMessages",
               "The register's version (DBVersion of tblSettings) is \"%1\", which is not a number.")
        .arg(stored);
}

// version and known are both texts and fill %1 and %2 in one pass.
QString versionNewer(const QString &version, const QString &known)
{
    return QCoreApplication::translate(
               "DbMessages", "The register's version %1 is newer than this program's %2: it cannot open it.")
        .arg(version, known);
}

QString versionUnknown(const QString &version)
{
    return QCoreApplication::translate("DbMessages",
                                       "The register's version %1 is not one that registers have had.")
        .arg(version);
}

QString noReference(const QString &version, const QString &reason)
{
    return QCoreApplication::translate("DbMessages",
                                       "The tables of version %1 could not be made to compare with: %2")
        .arg(version, reason);
}

QString unreadable(const QString &what, const QString &error)
{
    return QCoreApplication::translate("DbMessages", "%1 could not be read: %2").arg(what, error);
}
// This uses %1 rather than %n, so no plural form is chosen; 7 gives "... and 7 more of this kind."
QString more(qsizetype count)
{
    return QCoreApplication::translate("DbMessages", "... and %1 more of this kind.").arg(count);
}
} // namespace Check

// Returns a short label for a cause. ReadOnlyCause::None, and any value the switch does not list,
// reach the final return and yield an empty string.
QString readOnlyCauseText(ReadOnlyCause cause)
{
    switch (cause) {
    case ReadOnlyCause::FileNotWritable:
        return QCoreApplication::translate("DbMessages", "file not writable");
    case ReadOnlyCause::FolderNotWritable:
        return QCoreApplication::translate("DbMessages", "folder not writable");
    case ReadOnlyCause::ServerReadOnly:
        return QCoreApplication::translate("DbMessages", "server read-only");
    case ReadOnlyCause::NoWriteGrant:
        return QCoreApplication::translate("DbMessages", "no write grant on the server");
    case ReadOnlyCause::None:
        break;
    }
    return {};
}

// Only the three causes that need their own sentence are tested. FileNotWritable, None and any
// other value fall through to the file wording at the end.
QString readOnlyRefusal(ReadOnlyCause cause)
{
    if (cause == ReadOnlyCause::FolderNotWritable)
        return QCoreApplication::translate(
            "DbMessages", "This register is read-only: the folder it lies in cannot be written, so changes "
                          "cannot be saved.");
    if (cause == ReadOnlyCause::ServerReadOnly)
        return QCoreApplication::translate(
            "DbMessages", "This register is read-only: its database server accepts only reading, so changes "
                          "cannot be saved.");
    if (cause == ReadOnlyCause::NoWriteGrant)
        return QCoreApplication::translate(
            "DbMessages",
            "This register is read-only for you: the database server does not grant your role the "
            "right to change it, so changes cannot be saved. Whoever keeps the server can grant it.");
    return QCoreApplication::translate(
        "DbMessages", "This register is read-only: its file cannot be written, so changes cannot be saved.");
}

// This overload of folderNotWritable takes no OS text and speaks of creating a new register. It
// converts the folder to native separators, so "C:/Data" reads "C:\Data" on Windows.
QString folderNotWritable(const QString &folder)
{
    return QCoreApplication::translate(
               "DbMessages", "The new register cannot be created: the folder \"%1\" cannot be written.")
        .arg(QDir::toNativeSeparators(folder));
}

QString connectingTo(const QString &shown)
{
    return QCoreApplication::translate("DbMessages", "Connecting to \"%1\"\u2026").arg(shown);
}

// No arguments are filled in, so this text is the same for every register and every user.
QString waitingForOtherUser()
{
    return QCoreApplication::translate("DbMessages", "Waiting for another user of this register\u2026");
}

} // namespace DbMessages
