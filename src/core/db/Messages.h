#pragma once

#include "core/access/AccessList.h"

#include <QDir>
#include <QString>

// What the register engine tells the user when a file cannot be used as asked:
// one wording for the window and the command line alike.
namespace DbMessages {

inline QString fileDoesNotExist(const QString &path)
{
    return QStringLiteral("The file \"%1\" does not exist.").arg(path);
}

inline QString folderDoesNotExist(const QString &folder)
{
    return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
}

inline QString isAFolder(const QString &path)
{
    return QStringLiteral("\"%1\" is a folder, not a register file.").arg(path);
}

// A damaged file met while opening or reading it.
inline QString damaged(const QString &path, const QString &engineText)
{
    return QStringLiteral("The register \"%1\" is damaged (%2). Check it, or restore a backup of it.")
        .arg(path, engineText);
}

inline QString notARegister(const QString &path, const QString &engineText)
{
    return QStringLiteral("\"%1\" is not a register file, or it is damaged (%2).").arg(path, engineText);
}

inline QString notARegisterDatabase(const QString &shown, const QString &engineText)
{
    return QStringLiteral("The database \"%1\" is not a register (%2).").arg(shown, engineText);
}

inline QString busy(bool heldByWriter, const QString &engineText)
{
    return heldByWriter
               ? QStringLiteral(
                     "The register is busy: another user is writing to it. Try again in a moment. (%1)")
                     .arg(engineText)
               : QStringLiteral("The register is busy: another user is using it. Try again in a moment. (%1)")
                     .arg(engineText);
}

inline QString fileReadOnly(const QString &path)
{
    return QStringLiteral("The register \"%1\" cannot be changed: the file is read-only.").arg(path);
}

inline QString folderNotWritable(const QString &folder, const QString &osText)
{
    return QStringLiteral("The folder \"%1\" cannot be written (%2).").arg(folder, osText);
}

inline QString upgradeRefusedDamaged(const QString &path, const QString &problem)
{
    return QStringLiteral("The register \"%1\" is damaged and cannot be upgraded:\r\n%2\r\n\r\n"
                          "Restore a backup of it and upgrade that copy.")
        .arg(path, problem);
}

inline QString backupCopyDamaged(const QString &problem)
{
    return QStringLiteral("The copy failed the integrity check and was removed (%1).").arg(problem);
}

inline QString backupOperation()
{
    return QStringLiteral("Backup Database");
}

inline QString backupWaiting(int seconds)
{
    return QStringLiteral("Waiting for other users to finish writing : %1 s").arg(seconds);
}

inline QString backupCopying()
{
    return QStringLiteral("Copying the register");
}

inline QString pathNotText(const QString &shown)
{
    return QStringLiteral(
               "The path \"%1\" is not valid text (UTF-8): read as text it would name another file. "
               "Rename the file or folder, or give another path.")
        .arg(shown);
}

// Registers on a database server.
inline QString badServerAddress(const QString &shown, const QString &why)
{
    return QStringLiteral("\"%1\" is not a server address of the form "
                          "postgresql://[user@]host[:port]/database (%2).")
        .arg(shown, why);
}

inline QString badServerOption(const QString &shown, const QString &key)
{
    return QStringLiteral(
               "The server address \"%1\" names the option \"%2\", which is not a connection option.")
        .arg(shown, key);
}

inline QString badServerOptionValue(const QString &shown, const QString &key)
{
    return QStringLiteral("The option \"%2\" of the server address \"%1\" holds blanks, quotes, "
                          "backslashes or semicolons.")
        .arg(shown, key);
}

inline QString serverUnreachable(const QString &shown, const QString &engineText)
{
    return QStringLiteral("The database server of \"%1\" cannot be reached (%2).").arg(shown, engineText);
}

inline QString passwordRefused(const QString &shown, const QString &engineText)
{
    return QStringLiteral("The server refused the password for \"%1\" (%2).").arg(shown, engineText);
}

inline QString passwordPrompt(const QString &shown)
{
    return QStringLiteral("Password for %1: ").arg(shown);
}

inline QString passwordPromptAgain(const QString &shown)
{
    return QStringLiteral("The server refused the password. Password for %1: ").arg(shown);
}

// What a test of a server address found.
inline QString testFoundRegister(const QString &shown, const QString &version)
{
    return QStringLiteral("The connection to \"%1\" works: the database holds a register of version %2.")
        .arg(shown, version);
}

inline QString testFoundEmpty(const QString &shown)
{
    return QStringLiteral(
               "The connection to \"%1\" works: the database is empty, so a register can be copied into it.")
        .arg(shown);
}

inline QString testFoundOther(const QString &shown)
{
    return QStringLiteral("The connection to \"%1\" works, but the database holds tables of something "
                          "other than a register.")
        .arg(shown);
}

inline QString testFailed(const QString &engineText)
{
    return QStringLiteral("The connection failed: %1").arg(engineText);
}

// The status bar while a register on a server is open.
inline QString serverStatus(const QString &server, const QString &database)
{
    return QStringLiteral("Server : %1   Database : %2").arg(server, database);
}

inline QString copyOperation()
{
    return QStringLiteral("Copy Register to Server");
}

inline QString copyingTable(const QString &table)
{
    return QStringLiteral("Copying : %1").arg(table);
}

inline QString copyFailed(const QString &shownTarget, const QString &text)
{
    return QStringLiteral("The register could not be copied to \"%1\".\nError : \"%2\"")
        .arg(shownTarget, text);
}

// After a copy whose row counts matched: `counts` lists them, one table a line.
inline QString copyDone(const QString &shownTarget, const QString &counts)
{
    return QStringLiteral("The register was copied to \"%1\"; every table of the copy holds as many rows as "
                          "the register:\r\n\r\n%2\r\n\r\nOpen the register on the server now?")
        .arg(shownTarget, counts);
}

inline QString copiedRows(const QString &table, qint64 rows)
{
    return QStringLiteral("%1: %2 rows").arg(table).arg(rows);
}

inline QString databaseDoesNotExist(const QString &shown, const QString &engineText)
{
    return QStringLiteral("The database of \"%1\" does not exist on the server (%2).").arg(shown, engineText);
}

inline QString notEmpty(const QString &shown)
{
    return QStringLiteral("\"%1\" already holds tables; a register is made only in an empty database.")
        .arg(shown);
}

inline QString connectionLost(const QString &engineText)
{
    return QStringLiteral("The connection to the database server was lost; what was being saved was not "
                          "stored (%1). The next command connects again.")
        .arg(engineText);
}

inline QString serverReadOnly(const QString &shown)
{
    return QStringLiteral("The register \"%1\" cannot be changed: the server accepts only reading.")
        .arg(shown);
}

inline QString serverRefused(const QString &shown, const QString &engineText)
{
    return QStringLiteral("The database server refused this to your role on \"%1\" (%2). The rights to "
                          "read and change a register on a server are granted on the server.")
        .arg(shown, engineText);
}

inline QString noWriteGrant(const QString &shown, const QString &role)
{
    return QStringLiteral("The register \"%1\" cannot be changed: the role \"%2\" may not write to it.")
        .arg(shown, role);
}

inline QString copyMissingTable(const QString &table)
{
    return QStringLiteral("The register copied from has no table %1.").arg(table);
}

inline QString copyCountsDiffer(const QString &table, qint64 source, qint64 target)
{
    return QStringLiteral("The copy of %1 holds %3 rows where the register holds %2; the copy was removed.")
        .arg(table)
        .arg(source)
        .arg(target);
}

inline QString forceOnlyForFiles()
{
    return QStringLiteral("--force replaces files only; a register on a server is made in an empty database");
}

// The register check's report.
namespace Check {
inline QString title(const QString &path)
{
    return QStringLiteral("Register check of \"%1\"").arg(path);
}
inline QString engineOk()
{
    return QStringLiteral("Storage (the engine's integrity check): sound");
}
inline QString engineDamaged(qsizetype count)
{
    return QStringLiteral("Storage (the engine's integrity check): %1 problem(s)").arg(count);
}
inline QString dataOk()
{
    return QStringLiteral("Links, dates and settings: sound");
}
inline QString dataDamaged(qsizetype count)
{
    return QStringLiteral("Links, dates and settings: %1 problem(s)").arg(count);
}
inline QString sound()
{
    return QStringLiteral("The register is sound.");
}
inline QString damaged()
{
    return QStringLiteral("The register is damaged. Restore a backup of it, or copy what can still be read.");
}
inline QString missingAdministrator(qint64 contract, qint64 administrator)
{
    return QStringLiteral("Contract %1 names administrator %2, which does not exist.")
        .arg(contract)
        .arg(administrator);
}
inline QString partyLinkWithoutContract(qint64 contract, qint64 party)
{
    return QStringLiteral("A party link names contract %1 (party %2), which does not exist.")
        .arg(contract)
        .arg(party);
}
inline QString partyLinkWithoutParty(qint64 contract, qint64 party)
{
    return QStringLiteral("Contract %1 is linked to party %2, which does not exist.")
        .arg(contract)
        .arg(party);
}
inline QString linkedFileWithoutContract(qint64 contract)
{
    return QStringLiteral("A linked file names contract %1, which does not exist.").arg(contract);
}
inline QString unreadableDate(qint64 contract, const QString &column)
{
    return QStringLiteral("Contract %1: %2 does not read as a date.").arg(contract).arg(column);
}
inline QString noSettingsRow()
{
    return QStringLiteral("The settings row (tblSettings) is missing.");
}
inline QString missingTable(const QString &table)
{
    return QStringLiteral("The table %1 is missing.").arg(table);
}
inline QString missingColumn(const QString &table, const QString &column)
{
    return QStringLiteral("The column %1 of table %2 is missing.").arg(column, table);
}
inline QString extraColumn(const QString &table, const QString &column, const QString &version)
{
    return QStringLiteral("Table %1 holds a column %2, which registers of version %3 do not have.")
        .arg(table, column, version);
}
inline QString extraTable(const QString &table, const QString &version)
{
    return QStringLiteral("The table %1 is not one that registers of version %2 have.").arg(table, version);
}
inline QString versionEmpty()
{
    return QStringLiteral("The register's version (DBVersion of tblSettings) is empty.");
}
inline QString versionNotANumber(const QString &stored)
{
    return QStringLiteral(
               "The register's version (DBVersion of tblSettings) is \"%1\", which is not a number.")
        .arg(stored);
}
inline QString versionNewer(const QString &version, const QString &known)
{
    return QStringLiteral("The register's version %1 is newer than this program's %2: it cannot open it.")
        .arg(version, known);
}
inline QString versionUnknown(const QString &version)
{
    return QStringLiteral("The register's version %1 is not one that registers have had.").arg(version);
}
inline QString noReference(const QString &version, const QString &reason)
{
    return QStringLiteral("The tables of version %1 could not be made to compare with: %2")
        .arg(version, reason);
}
inline QString unreadable(const QString &what, const QString &error)
{
    return QStringLiteral("%1 could not be read: %2").arg(what, error);
}
inline QString more(qsizetype count)
{
    return QStringLiteral("... and %1 more of this kind.").arg(count);
}
} // namespace Check

// Why a register opened read-only whatever its access list says.
enum class ReadOnlyCause
{
    None,
    FileNotWritable,
    FolderNotWritable,
    ServerReadOnly, // the server takes no writes
    NoWriteGrant,   // the server's grants let this role only read
};

inline QString readOnlyCauseText(ReadOnlyCause cause)
{
    switch (cause) {
    case ReadOnlyCause::FileNotWritable:
        return QStringLiteral("file not writable");
    case ReadOnlyCause::FolderNotWritable:
        return QStringLiteral("folder not writable");
    case ReadOnlyCause::ServerReadOnly:
        return QStringLiteral("server read-only");
    case ReadOnlyCause::NoWriteGrant:
        return QStringLiteral("no write grant on the server");
    case ReadOnlyCause::None:
        break;
    }
    return {};
}

// The rights as the status bar shows them: "Read-Only (file not writable)".
inline QString rightsStatus(int code, ReadOnlyCause cause)
{
    if (cause == ReadOnlyCause::None)
        return AccessRightsName(code);
    return AccessRightsName(code) + QStringLiteral(" (") + readOnlyCauseText(cause) + QLatin1Char(')');
}

// A write refused because the file or its folder cannot be written.
inline QString readOnlyRefusal(ReadOnlyCause cause)
{
    if (cause == ReadOnlyCause::FolderNotWritable)
        return QStringLiteral(
            "This register is read-only: the folder it lies in cannot be written, so changes "
            "cannot be saved.");
    if (cause == ReadOnlyCause::ServerReadOnly)
        return QStringLiteral(
            "This register is read-only: its database server accepts only reading, so changes "
            "cannot be saved.");
    if (cause == ReadOnlyCause::NoWriteGrant)
        return QStringLiteral(
            "This register is read-only for you: the database server does not grant your role the "
            "right to change it, so changes cannot be saved. Whoever keeps the server can grant it.");
    return QStringLiteral(
        "This register is read-only: its file cannot be written, so changes cannot be saved.");
}

// File > New into a folder nobody may write to.
inline QString folderNotWritable(const QString &folder)
{
    return QStringLiteral("The new register cannot be created: the folder \"%1\" cannot be written.")
        .arg(QDir::toNativeSeparators(folder));
}

// Shown while the engine waits for another user's lock.
inline QString connectingTo(const QString &shown)
{
    return QStringLiteral("Connecting to \"%1\"\u2026").arg(shown);
}

inline QString waitingForOtherUser()
{
    return QStringLiteral("Waiting for another user of this register\u2026");
}

} // namespace DbMessages
