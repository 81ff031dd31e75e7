/*
 * Opens, backs up, upgrades and creates a register through one connection, and works out the
 * current user's rights on it. OpenDatabase opens the connection, asking for a password when a
 * server needs one, then loads the settings, computes rights and hands over to
 * CheckVersionAndUpgrade. When the user agrees, Upgrade walks the ordered upgradeSteps table
 * through RunUpgradeSteps: each step runs in a Transaction under the engine's write lock and
 * rereads the stored version, so two programs never both make the same step. The first step
 * actually run is preceded by BackupDatabase. CreateDatabaseAtVersion builds a new register from
 * base.sql plus the steps and discards it on any failure.
 */
#include "core/db/uDataModule.h"

#include "core/Error.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"
#include "core/db/BackupCopy.h"
#include "core/db/Messages.h"
#include "core/db/Migrations.h"
#include "core/db/RegisterCopy.h"
#include "core/db/Transaction.h"
#include "core/db/UpgradeScript.h"
#include "core/platform/Clock.h"
#include "core/platform/Identity.h"
#include "core/platform/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstring>

namespace {

// Separates the lines of every message given to the prompter, and the table names shown by
// ShowTables.
const QString CRLF = QStringLiteral("\r\n");

// Turns a C errno value into text in the local 8-bit encoding, for the backup failure messages.
QString osErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A backup is asked for by a person, who may wait while others finish saving.
constexpr int BackupWaitMs = 60 * 1000;
// An upgrade started by a second program waits for the first one's steps.
constexpr int UpgradeWaitMs = 5 * 60 * 1000;

} // namespace

// The prompter, identity and clock are held by reference, so they must outlive this module. appDir
// is the folder under which upgrade/<dialect>/... scripts are found.
TfrmDataModule::TfrmDataModule(Prompter &prompter, Identity &identity, Clock &clock, QString appDir)
    : ADOQuery(ADOConnection), ADOUpgradeQuery(ADOConnection), m_prompter(prompter), m_identity(identity),
      m_clock(clock), m_appDir(std::move(appDir))
{
}

// Returns whether the connection is open at the end. Every path that ends closed (no rights, an
// incompatible version, an exception) has already told the user, so false needs no further
// message. Any register open before is closed first, even if the new one then fails.
bool TfrmDataModule::OpenDatabase(const RegisterAddress &address)
{
    CloseDatabase();
    // A password in a server address serves this connection only; the
    // address that is shown and remembered never holds it.
    m_address = address.withoutPassword();
    // For a file register this is also the file that BackupDatabase copies and names its backup
    // after.
    DatabasePath = m_address.shown();
    try {
        openConnection(address);
        if (address.isFile()) {
            // Set before the settings and rights are read, so that capRights sees it when the
            // rights are computed.
            ADOConnection.setReadOnlyCause(readOnlyCauseOf(address.filePath()));
            // Copies left by a backup that was killed are of no use to anyone.
            RemoveStaleBackupCopies(address.filePath());
        }
        Settings.Load(ADOConnection);
        // A server that takes no writes from this role: read-only, as a file nobody may write.
        if (address.isServer())
            ADOConnection.setReadOnlyCause(ADOConnection.backendReadOnlyCause());
        // Below the required version, a SuperUser right capped by the read-only cause is announced
        // here. ComputeAccessRights does its own notifying, so the else branch needs no call.
        if (roundVersion(Settings.DBVersion) < RequiredDBVersion) {
            // The access list may not exist yet; whoever opens an old file may upgrade it.
            CurrentRights = capRights(SuperUser);
            notifyRights(CurrentRights);
        } else {
            CurrentRights = ComputeAccessRights();
        }
        // RightsNotComputed counts as no access, as does NoAccess.
        if (CurrentRights == NoAccess || CurrentRights == RightsNotComputed) {
            m_prompter.warning(QStringLiteral("You do not have sufficient rights to access this database.") +
                               CRLF + CRLF +
                               QStringLiteral("A user with \"Super-User\" rights must grant you access."));
            CloseDatabase();
        } else if (!CheckVersionAndUpgrade()) {
            CloseDatabase();
            m_prompter.warning(
                QStringLiteral("The database is not compatible with this version of Pactora."));
        }
    } catch (const std::exception &e) {
        // A PctError's own message is preferred over what(); other exceptions fall back to what()
        // in the local encoding.
        const auto *error = dynamic_cast<const PctError *>(&e);
        const QString text = error ? error->message() : QString::fromLocal8Bit(e.what());
        CloseDatabase();
        m_prompter.error(QStringLiteral("The database \"") + DatabasePath +
                         QStringLiteral("\" could not be opened.") + CRLF + QStringLiteral("Error : \"") +
                         text + QStringLiteral("\""));
    }
    return ADOConnection.isOpen();
}

// The address is first tried as given. Only a failure the connection reports as needing a password
// leads to a prompt. With attempts = 3: try 1 fails and the first prompt is shown; tries 2 and 3
// fail and the "again" prompt is shown; try 4 fails and the error is rethrown. That makes at most
// four opens and three typed passwords. Each password is applied to the original address.
void TfrmDataModule::openConnection(const RegisterAddress &address)
{
    // A server that wants a password none of the user's own settings give
    // (.pgpass, service file, PGPASSWORD) gets one asked for, again when wrong.
    constexpr int attempts = 3;
    RegisterAddress attempt = address;
    for (int asked = 1;; ++asked) {
        try {
            ADOConnection.open(attempt);
            return;
        } catch (const PctError &) {
            // A bare throw rethrows the PctError from the last open. A cancelled prompt does the
            // same at the next throw.
            if (!ADOConnection.openNeedsPassword() || asked > attempts)
                throw;
            const std::optional<QString> answer =
                m_prompter.askPassword(asked == 1 ? DbMessages::passwordPrompt(address.shown())
                                                  : DbMessages::passwordPromptAgain(address.shown()));
            if (!answer)
                throw;
            attempt = address.withPassword(*answer);
        }
    }
}

// The queries are closed before the connection they run on.
void TfrmDataModule::CloseDatabase()
{
    ADOQuery.close();
    ADOUpgradeQuery.close();
    ADOConnection.close();
}

QString TfrmDataModule::BackupDatabase()
{
    if (!ADOConnection.isOpen())
        throw PctError(QStringLiteral("Database backup failed, you do not have a database open."));
    if (m_address.isServer())
        return backupServerRegister();
    RemoveStaleBackupCopies(DatabasePath);

    const QFileInfo source(DatabasePath);
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString backupPath =
        QDir(source.absolutePath()).filePath(stamp + QLatin1Char('-') + source.fileName());
    auto fail = [&](const QString &lastError) {
        return PctError(QStringLiteral("Database backup failed, could not copy file:") + CRLF +
                        QStringLiteral("Database file : ") + DatabasePath + CRLF +
                        QStringLiteral("Backup file    : ") + backupPath + CRLF +
                        QStringLiteral("Last Error : ") + lastError);
    };

    // The copy is made by the engine while the connection stays open, so it is
    // consistent even while others write; it only gets its name once complete
    // and checked.
    if (QFileInfo::exists(backupPath))
        throw fail(formatErrorCode(EEXIST, osErrorText(EEXIST)));
    // waited is set only when the engine reports waiting, so hideProgress runs only after
    // showProgress. The guard does this on a throw as well.
    bool waited = false;
    const auto hideWaiting = qScopeGuard([&] {
        if (waited)
            m_prompter.hideProgress();
    });
    QString lastError;
    try {
        // The engine writes into the partial copy's path. Only moveTo gives it backupPath, and it
        // returns a nonzero errno value on failure.
        PartialBackupCopy partial(DatabasePath);
        ADOConnection.copyTo(partial.path(), BackupWaitMs, [&](int seconds) {
            waited = true;
            // The bar shows the share of the wait allowance used: after 15 s it reads 100.0 * 15 *
            // 1000 / 60000 = 25.
            m_prompter.showProgress(DbMessages::backupOperation(), DbMessages::backupWaiting(seconds),
                                    100.0 * seconds * 1000 / BackupWaitMs);
        });
        // Only the first problem found is put in the message.
        const QStringList problems = ADOConnection.copyProblems(partial.path());
        if (!problems.isEmpty())
            lastError = DbMessages::backupCopyDamaged(problems.first());
        else if (const int error = partial.moveTo(backupPath))
            lastError = formatErrorCode(quint32(error), osErrorText(error));
    } catch (const PctError &e) {
        lastError = e.message();
    }
    if (!lastError.isEmpty())
        throw fail(lastError);
    return backupPath;
}

QString TfrmDataModule::backupServerRegister()
{
    // A register file anyone can open, named like a file register's backup
    // after the database, in the folder of the last backup or the documents.
    const RegisterAddress::Server &server = m_address.server();
    // The file is named after the database, else the user, else "register". Each character outside
    // A-Z, a-z, 0-9, '.', '_' and '-' becomes '_', so "my db/1" becomes "my_db_1".
    QString name = server.database.isEmpty() ? server.user : server.database;
    if (name.isEmpty())
        name = QStringLiteral("register");
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // With no BackupFolder set, the user's documents folder is used.
    const QString folder = BackupFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : BackupFolder;
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString backupPath =
        QDir(folder).filePath(stamp + QLatin1Char('-') + name + QStringLiteral(".pctdb"));
    auto fail = [&](const QString &lastError) {
        return PctError(QStringLiteral("Database backup failed, could not copy file:") + CRLF +
                        QStringLiteral("Database file : ") + DatabasePath + CRLF +
                        QStringLiteral("Backup file    : ") + backupPath + CRLF +
                        QStringLiteral("Last Error : ") + lastError);
    };
    if (QFileInfo::exists(backupPath))
        throw fail(formatErrorCode(EEXIST, osErrorText(EEXIST)));
    // mkpath creates any missing parents. errno is read straight after it, for the message.
    if (!QDir().mkpath(folder))
        throw fail(DbMessages::folderNotWritable(folder, osErrorText(errno)));
    // Written under a name of its own, named only once complete and checked.
    const QString partial = QDir(folder).filePath(
        QLatin1Char('.') + QFileInfo(backupPath).fileName() + QLatin1Char('.') +
        QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".partial"));
    QString lastError;
    try {
        m_prompter.showProgress(DbMessages::backupOperation(), DbMessages::backupCopying(), 0);
        CopyRegister(ADOConnection, partial, m_appDir);
        const QStringList problems = ADOConnection.copyProblems(partial);
        if (!problems.isEmpty())
            lastError = DbMessages::backupCopyDamaged(problems.first());
        else if (!QFile::rename(partial, backupPath))
            lastError = formatErrorCode(EEXIST, osErrorText(EEXIST));
    } catch (const PctError &e) {
        lastError = e.message();
    }
    // After a successful rename nothing is left under the temporary name. After a failure this
    // removes the unfinished copy.
    QFile::remove(partial);
    if (!lastError.isEmpty())
        throw fail(lastError);
    return backupPath;
}

// The caller's list is emptied first, so it holds only the connection's tables afterwards.
void TfrmDataModule::ListTables(QStringList &list)
{
    list.clear();
    list << ADOConnection.tables();
}

void TfrmDataModule::ShowTables()
{
    QStringList tables;
    ListTables(tables);
    m_prompter.information(tables.join(CRLF));
}

void TfrmDataModule::BeginTransaction()
{
    ADOConnection.beginTransaction();
}

// Commit and rollback do nothing when no transaction is open, so they can be called after a
// failure that has already ended it.
void TfrmDataModule::CommitTransaction()
{
    if (ADOConnection.inTransaction())
        ADOConnection.commit();
}

void TfrmDataModule::RollbackTransaction()
{
    if (ADOConnection.inTransaction())
        ADOConnection.rollback();
}

// ---- Version check and upgrade

QString TfrmDataModule::upgradeScriptPath(double version) const
{
    // The script is looked up by the dialect's name and the version's text:
    // <appDir>/upgrade/<dialect>/<version>.sql.
    return QDir(m_appDir).filePath(
        QStringLiteral("upgrade/%1/%2.sql").arg(ADOConnection.dialect().name(), versionText(version)));
}

void TfrmDataModule::RunUpgradeScript(double version)
{
    const QString v = versionText(version);
    m_prompter.showProgress(QStringLiteral("Upgrade to Version ") + v,
                            QStringLiteral("Processing : ") + v + QStringLiteral(".sql"), 0);
    executeScriptFile(upgradeScriptPath(version));
}

// A missing file and an unreadable file give different errors. The text is read as UTF-8, split by
// parseUpgradeScript and executed statement by statement, in order. The first failing statement
// throws with its SQL appended. Statements already run are not undone here; the caller's
// transaction decides.
void TfrmDataModule::executeScriptFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw PctError(QStringLiteral("The database upgrade file:") + CRLF + QLatin1Char('"') + path +
                       QLatin1Char('"') + CRLF + QStringLiteral("could not be found."));
    if (!file.open(QIODevice::ReadOnly))
        throw PctError(file.errorString(), ErrorType::os());
    const QStringList statements = parseUpgradeScript(QString::fromUtf8(file.readAll()));

    ADOQuery.close();
    QueryCloser closer{ADOQuery};
    for (const QString &statement : statements) {
        ADOQuery.setSql(statement);
        try {
            ADOQuery.execSql();
        } catch (PctError &e) {
            e.appendMessage(CRLF + QStringLiteral("SQL:\"") + statement + QLatin1Char('"'));
            throw;
        }
    }
    // The script changed the schema.
    ADOConnection.forgetPrepared();
}

namespace {
using StepAction = void (*)(TfrmDataModule &, double);

// One entry per schema version. run takes a register from the previous entry's version to this
// one, and that includes saving the new version.
struct UpgradeStep
{
    double version;
    StepAction run;
};

// Used by most steps: run the version's script, then store the new version.
void scriptThenSave(TfrmDataModule &dm, double v)
{
    dm.RunUpgradeScript(v);
    dm.Settings.SaveVersion(dm.ADOConnection, v);
}

// Must stay in ascending version order. RunUpgradeSteps stops at the first entry past its target,
// and Upgrade names the first entry above the version it saw. The whole of run, including any data
// work after SaveVersion, happens before the step's commit.
const UpgradeStep upgradeSteps[] = {
    {1.1,
     [](TfrmDataModule &dm, double v) {
         dm.RunUpgradeScript(v);
         // The reminder template is inserted after the 1.1 script and before the version is saved.
         InsertReminderTemplate(dm.ADOQuery, dm.Settings);
         dm.Settings.SaveVersion(dm.ADOConnection, v);
     }},
    {1.2, scriptThenSave},
    {1.3,
     [](TfrmDataModule &dm, double v) {
         scriptThenSave(dm, v);
         // Runs after the version is saved but still inside the step's transaction. A failure here
         // also undoes the saved version.
         MigrateAdministrators(dm.ADOQuery, dm.prompter());
     }},
    {1.4,
     [](TfrmDataModule &dm, double v) {
         scriptThenSave(dm, v);
         MigrateOtherParties(dm.ADOQuery, dm.ADOUpgradeQuery, dm.prompter());
     }},
    {1.5, scriptThenSave},
    {1.6,
     [](TfrmDataModule &dm, double v) {
         dm.RunUpgradeScript(v);
         RenameTemplateVariables(dm.ADOQuery, dm.ADOUpgradeQuery, dm.prompter(), TemplateRenaming::First);
         dm.Settings.SaveVersion(dm.ADOConnection, v);
     }},
    {1.7, scriptThenSave},
    {1.8,
     [](TfrmDataModule &dm, double v) {
         // Step 1.8 runs no script file, only the second renaming.
         RenameTemplateVariables(dm.ADOQuery, dm.ADOUpgradeQuery, dm.prompter(), TemplateRenaming::Second);
         dm.Settings.SaveVersion(dm.ADOConnection, v);
     }},
    {1.9, scriptThenSave},
};
} // namespace

// Reads the version from tblSettings instead of Settings, so it sees other programs' commits. With
// no row it returns 0.0.
double TfrmDataModule::StoredDBVersion()
{
    ADOQuery.close();
    QueryCloser closer{ADOQuery};
    ADOQuery.setSql(QStringLiteral("SELECT DBVersion FROM tblSettings"));
    ADOQuery.open();
    ADOQuery.first();
    return ADOQuery.eof() ? 0.0 : roundVersion(ADOQuery.field(QStringLiteral("DBVersion")).asFloat());
}

// Runs every table step above Settings.DBVersion, up to target. onStep hears of each candidate
// before its transaction starts. beforeFirstStep is called once, with the stored version, and only
// before the first step that is actually run, inside that step's transaction.
void TfrmDataModule::RunUpgradeSteps(double target, const std::function<void(double)> &onStep,
                                     const std::function<void(double)> &beforeFirstStep)
{
    bool first = true;
    for (const UpgradeStep &step : upgradeSteps) {
        // The 1e-9 tolerance keeps a step whose version equals the target from being cut off by
        // floating-point rounding of the target.
        if (step.version > target + 1e-9)
            break;
        if (!(Settings.DBVersion < step.version))
            continue;
        if (onStep)
            onStep(step.version);
        Transaction transaction(ADOConnection);
        ADOConnection.lockForUpgrade();
        // With the write lock held, the stored version is the truth: another
        // program may have taken the register past this step meanwhile.
        const double stored = StoredDBVersion();
        if (!(stored < step.version)) {
            // The step is skipped. Its Transaction is left without commit(), so its destructor
            // rolls it back.
            Settings.DBVersion = stored;
            continue;
        }
        if (first && beforeFirstStep)
            beforeFirstStep(stored);
        first = false;
        step.run(*this, step.version);
        transaction.commit();
        // The step changed the schema, so statements prepared against the old one are dropped.
        ADOConnection.forgetPrepared();
    }
}

// Returns true only if the version stored at the end equals RequiredDBVersion. A declined upgrade,
// a failed one or a newer register all give false. The settings are reloaded because steps, or
// another program, may have changed them.
bool TfrmDataModule::CheckVersionAndUpgrade()
{
    Settings.Load(ADOConnection);
    const double current = roundVersion(Settings.DBVersion);
    const QString required = versionText(RequiredDBVersion);
    if (RequiredDBVersion > current) {
        const QString question =
            QStringLiteral("The database needs to be upgraded to work with this version of Pactora.") + CRLF +
            CRLF +
            QStringLiteral(
                "Exclusive access to the database is required to perform the upgrade (No other users "
                "can be connected).") +
            CRLF + CRLF + QStringLiteral("Current Database Version   : ") + versionText(Settings.DBVersion) +
            CRLF + QStringLiteral("Required Database Version : ") + required + CRLF + CRLF +
            QStringLiteral("Upgrade the database now?");
        if (m_prompter.ask(Prompter::Kind::Confirmation, question, Prompter::Buttons::YesNo) ==
            Prompter::Answer::Yes)
            Upgrade(current);
    } else if (current > RequiredDBVersion) {
        m_prompter.warning(QStringLiteral("The database version is newer than expected.") + CRLF +
                           QStringLiteral("Pactora must be upgraded to work with this database.") + CRLF +
                           QStringLiteral("Current Database Version   : ") + versionText(Settings.DBVersion) +
                           CRLF + QStringLiteral("Expected Database Version : ") + required);
    }
    // Hides the progress left by RunUpgradeScript.
    m_prompter.hideProgress();
    Settings.Load(ADOConnection);
    return roundVersion(Settings.DBVersion) == RequiredDBVersion;
}

void TfrmDataModule::Upgrade(double seenVersion)
{
    // Another program upgrading the same register holds its write lock for a
    // step at a time; this one waits its turn, then finds the steps done.
    const int normalWait = ADOConnection.busyTimeout();
    // The busy timeout is raised to five minutes while upgrading. The guard restores the old value
    // on every exit, whether by return or by exception.
    ADOConnection.setBusyTimeout(UpgradeWaitMs);
    const auto restoreWait = qScopeGuard([&] { ADOConnection.setBusyTimeout(normalWait); });

    // A failure before the first step still names the step that could not be made.
    double stepVersion = RequiredDBVersion;
    for (const UpgradeStep &step : upgradeSteps)
        if (step.version > seenVersion + 1e-9) {
            stepVersion = step.version;
            break;
        }
    try {
        RequireSuperUserRights(ADOConnection);
        // A damaged register is not upgraded, nor backed up as if it were sound.
        const QStringList problems = ADOConnection.integrityProblems(true);
        if (!problems.isEmpty()) {
            m_prompter.error(DbMessages::upgradeRefusedDamaged(DatabasePath, problems.join(CRLF)));
            return;
        }
        RunUpgradeSteps(
            RequiredDBVersion, [&](double v) { stepVersion = v; },
            [&](double stored) {
                // Inside the first step's transaction: nobody else can start a
                // step until this backup and that step are done.
                ADOConnection.checkWritable();
                // A register some other program has taken further was backed up by it.
                if (roundVersion(stored) == seenVersion)
                    BackupDatabase();
            });
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const PctError *>(&e);
        try {
            // The step's Transaction destructor has already run during unwinding.
            // RollbackTransaction acts only if a transaction is still open.
            RollbackTransaction();
        } catch (const PctError &) {
            // The connection is gone; the engine has undone the step already.
        }
        const QString report =
            QStringLiteral("An error occured while updating the database to version ") +
            versionText(stepVersion) + QStringLiteral(".") + CRLF + CRLF +
            QStringLiteral("Exception Type: ") + (error ? error->typeName() : QStringLiteral("Exception")) +
            CRLF + QStringLiteral("Error Message: \"") +
            (error ? error->message() : QString::fromLocal8Bit(e.what())) + QStringLiteral("\"");
        // The same report is put on the clipboard and shown, so the user can pass it on.
        m_prompter.setClipboardText(report);
        m_prompter.error(QStringLiteral("The following information has been copied to the clipboard:") +
                         CRLF + CRLF + report);
    }
}

// Works through a private module with a silent prompter, a fixed clock and an identity that finds
// no accounts, so nothing is asked of anyone. The order is: check the address, create the empty
// register, open it, refuse it if it holds tables, then run base.sql and the steps in one
// transaction. Any failure closes, discards the new register and rethrows.
void TfrmDataModule::CreateDatabaseAtVersion(const RegisterAddress &address, double version,
                                             const QString &appDir)
{
    SilentPrompter quiet;
    FixedClock clock;
    struct NoIdentity : Identity
    {
        QStringList GetProcessSIDs(bool) const override { return {}; }
        LookupStatus lookupSid(const Sid &, AccountName &) const override
        {
            return LookupStatus::noMapping();
        }
        LookupStatus lookupName(const QString &, Sid &) const override { return LookupStatus::noMapping(); }
    } identity;
    TfrmDataModule dm(quiet, identity, clock, appDir);

    if (!address.error().isEmpty())
        throw PctError(address.error(), ErrorType::database());
    const std::unique_ptr<SqlDialect> dialect = dialectFor(address);
    dialect->createEmpty(address);
    try {
        dm.openConnection(address);
        if (!dm.ADOConnection.tables().isEmpty())
            throw PctError(DbMessages::notEmpty(address.shown()), ErrorType::database());
        // One transaction for the whole making: a register is there complete or not at all.
        dm.BeginTransaction();
        dm.executeScriptFile(QDir(appDir).filePath(
            QStringLiteral("upgrade/%1/base.sql").arg(dm.ADOConnection.dialect().name())));
        dm.ADOConnection.forgetPrepared();
        dm.Settings.Load(dm.ADOConnection);
        // No callbacks are given, so no backup is taken and no progress is reported.
        dm.RunUpgradeSteps(version);
        dm.CommitTransaction();
        dm.CloseDatabase();
    } catch (...) {
        dm.CloseDatabase();
        dialect->discardNew(address);
        throw;
    }
}

// ---- Rights

ReadOnlyCause TfrmDataModule::readOnlyCauseOf(const QString &path)
{
    // The real file decides, and its folder, where the journal goes: not a link's.
    const QFileInfo file(SqliteDialect::realFilePath(path));
    // The file is checked before its folder. A writable file in a read-only folder gives
    // FolderNotWritable, because the journal is created in that folder.
    if (!file.isWritable())
        return ReadOnlyCause::FileNotWritable;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return ReadOnlyCause::FolderNotWritable;
    return ReadOnlyCause::None;
}

// Rights above Read-Only are worth nothing on a file that cannot be written.
quint8 TfrmDataModule::capRights(quint8 code) const
{
    // Only Change and SuperUser are lowered, and only when there is a read-only cause. NoAccess
    // and ReadOnly pass unchanged.
    if ((code == Change || code == SuperUser) && ADOConnection.readOnlyCause() != ReadOnlyCause::None)
        return ReadOnly;
    return code;
}

// The connection and each registered receiver all get the capped code.
void TfrmDataModule::notifyRights(quint8 code)
{
    code = capRights(code);
    ADOConnection.setRights(code);
    for (const auto &receiver : m_rightsReceivers)
        receiver(code);
}

QString TfrmDataModule::CurrentRightsName()
{
    // Rights are computed on first request and then kept.
    if (CurrentRights == RightsNotComputed)
        CurrentRights = ComputeAccessRights();
    return AccessRightsName(CurrentRights);
}

quint8 TfrmDataModule::ComputeAccessRights()
{
    AccessList list;
    LoadAccessList(list);
    // An empty access list means access control is off, so everyone gets SuperUser, capped by
    // capRights.
    const quint8 rights =
        capRights(list.isEmpty() ? quint8(SuperUser) : RightsForSID(list, CurrentUserSID()));
    notifyRights(rights);
    return rights;
}

void TfrmDataModule::LoadAccessList(AccessList &list)
{
    ::LoadAccessList(ADOConnection, list);
}

void TfrmDataModule::AddAccessEntry(const QString &sid, int code)
{
    ::AddAccessEntry(ADOConnection, sid, code);
}

void TfrmDataModule::SetAccessEntryRights(const QString &sid, int code)
{
    ::SetAccessEntryRights(ADOConnection, sid, code);
}

void TfrmDataModule::RemoveAccessEntry(const QString &sid)
{
    ::RemoveAccessEntry(ADOConnection, sid);
}

void TfrmDataModule::ClearAccessList()
{
    ::ClearAccessList(ADOConnection);
}

// Requires SuperUser rights first. Enabling means making the list non-empty with the current user
// as SuperUser. When the list already has entries, the user is warned and false is returned.
bool TfrmDataModule::EnableAccessControl()
{
    RequireSuperUserRights(ADOConnection);
    AccessList list;
    LoadAccessList(list);
    if (!list.isEmpty()) {
        m_prompter.warning(AccessMessages::alreadyEnabled());
        return false;
    }
    AddAccessEntry(CurrentUserSID(), SuperUser);
    return true;
}

// Account questions are answered by the injected identity.
QString TfrmDataModule::CurrentUserSID() const
{
    return m_identity.CurrentUserSID();
}

AccountName TfrmDataModule::DescribeSID(const QString &sid) const
{
    return m_identity.DescribeSID(sid);
}

QString TfrmDataModule::AccountToSIDString(const QString &account, const QString &domain) const
{
    return m_identity.AccountToSIDString(account, domain);
}
