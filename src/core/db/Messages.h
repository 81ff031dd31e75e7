#pragma once

#include "core/db/ReadOnlyCause.h"

#include <QString>

// What the register engine tells the user when a file cannot be used as asked:
// one wording for the window and the command line alike. The texts live in
// Messages.cpp, so a changed wording rebuilds that file alone.
namespace DbMessages {

QString fileDoesNotExist(const QString &path);
QString folderDoesNotExist(const QString &folder);
QString isAFolder(const QString &path);
// A damaged file met while opening or reading it.
QString damaged(const QString &path, const QString &engineText);
QString notARegister(const QString &path, const QString &engineText);
// A file that cannot be a register, and why.
enum class NotRegisterBecause
{
    Empty,
    NotADatabase,
    OtherTables
};
QString notAPactoraRegister(const QString &path, NotRegisterBecause why);
// An open that failed: the register and the reason, each said once.
QString couldNotOpen(const QString &shown, const QString &reason);
QString notARegisterDatabase(const QString &shown, const QString &engineText);
QString busy(bool heldByWriter, const QString &engineText);
QString fileReadOnly(const QString &path);
QString folderNotWritable(const QString &folder, const QString &osText);
QString upgradeRefusedDamaged(const QString &path, const QString &problem);
QString backupCopyDamaged(const QString &problem);
QString backupOperation();
QString backupWaiting(int seconds);
QString backupCopying();
QString pathNotText(const QString &shown);

// Registers on a database server.
QString badServerAddress(const QString &shown, const QString &why);
QString badServerOption(const QString &shown, const QString &key);
QString badServerOptionValue(const QString &shown, const QString &key);
QString serverUnreachable(const QString &shown, const QString &engineText);
QString passwordRefused(const QString &shown, const QString &engineText);
QString passwordPrompt(const QString &shown);
QString passwordPromptAgain(const QString &shown);

// What a test of a server address found.
QString testFoundRegister(const QString &shown, const QString &version);
QString testFoundEmpty(const QString &shown);
QString testFoundOther(const QString &shown);
QString testFailed(const QString &engineText);

// The status bar while a register on a server is open.
QString serverStatus(const QString &server, const QString &database);

QString copyOperation();
QString copyingTable(const QString &table);
QString copyFailed(const QString &shownTarget, const QString &text);
// After a copy whose row counts matched: `counts` lists them, one table a line.
QString copyDone(const QString &shownTarget, const QString &counts);
QString copiedRows(const QString &table, qint64 rows);
QString databaseDoesNotExist(const QString &shown, const QString &engineText);
QString notEmpty(const QString &shown);
QString connectionLost(const QString &engineText);
QString serverReadOnly(const QString &shown);
QString serverRefused(const QString &shown, const QString &engineText);
QString noWriteGrant(const QString &shown, const QString &role);
QString copyMissingTable(const QString &table);
QString copyCountsDiffer(const QString &table, qint64 source, qint64 target);
QString forceOnlyForFiles();

// The register check's report.
namespace Check {
QString title(const QString &path);
QString engineOk();
QString engineDamaged(qsizetype count);
QString dataOk();
QString dataDamaged(qsizetype count);
QString sound();
QString damaged();
QString missingAdministrator(qint64 contract, qint64 administrator);
QString partyLinkWithoutContract(qint64 contract, qint64 party);
QString partyLinkWithoutParty(qint64 contract, qint64 party);
QString linkedFileWithoutContract(qint64 contract);
QString unreadableDate(qint64 contract, const QString &column);
QString noSettingsRow();
QString missingTable(const QString &table);
QString missingColumn(const QString &table, const QString &column);
QString extraColumn(const QString &table, const QString &column, const QString &version);
QString extraTable(const QString &table, const QString &version);
QString versionEmpty();
QString versionNotANumber(const QString &stored);
QString versionNewer(const QString &version, const QString &known);
QString versionUnknown(const QString &version);
QString noReference(const QString &version, const QString &reason);
QString unreadable(const QString &what, const QString &error);
QString more(qsizetype count);
} // namespace Check

// The cause as the status bar adds it to the rights: "file not writable";
// empty for None.
QString readOnlyCauseText(ReadOnlyCause cause);
// A write refused because the file or its folder cannot be written.
QString readOnlyRefusal(ReadOnlyCause cause);

// File > New into a folder nobody may write to.
QString folderNotWritable(const QString &folder);

// Shown while the engine waits for another user's lock.
QString connectingTo(const QString &shown);
QString waitingForOtherUser();

} // namespace DbMessages
