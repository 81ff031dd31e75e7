#include "core/register/uDataModule.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/access/Rights.h"
#include "core/db/BackupCopy.h"
#include "core/db/Messages.h"
#include "core/db/Migrations.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterCopy.h"
#include "core/db/RegisterFile.h"
#include "core/db/RegisterUpgrade.h"
#include "core/db/Transaction.h"
#include "core/platform/Clock.h"
#include "core/platform/Identity.h"
#include "core/platform/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString insufficientRights()
{
    return QStringLiteral("You do not have sufficient rights to access this database.") + CRLF + CRLF +
           QStringLiteral("A user with \"Super-User\" rights must grant you access.");
}

QString osErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A backup is asked for by a person, who may wait while others finish saving.
constexpr int BackupWaitMs = 60 * 1000;
// An upgrade started by a second program waits for the first one's steps.
constexpr int UpgradeWaitMs = 5 * 60 * 1000;

} // namespace

TfrmDataModule::TfrmDataModule(Prompter &prompter, Identity &identity, Clock &clock, QString appDir,
                               QObject *parent)
    : QObject(parent), m_prompter(prompter), m_identity(identity), m_clock(clock), m_appDir(std::move(appDir))
{
}

void TfrmDataModule::ReloadSettings()
{
    m_settings.Load(m_connection);
}

std::optional<RecordConflict> TfrmDataModule::SaveSettings(const TPCTSettings &settings,
                                                           OnConflict onConflict)
{
    // The defaults and reminder texts are the register's: a reader cannot change them.
    RequireChangeRights(m_connection);
    Transaction transaction(m_connection);
    {
        // Holds the one row until the transaction ends.
        Query hold(m_connection);
        hold.setSql(QStringLiteral("UPDATE tblSettings SET DBVersion = DBVersion;"));
        hold.execSql();
    }
    TPCTSettings stored;
    stored.Load(m_connection);
    VersionCompare compare =
        CompareVersions(m_settings.historyValues(), stored.historyValues(), settings.historyValues());
    if (!compare.conflicts.isEmpty() && onConflict == OnConflict::Refuse) {
        AttributeConflicts(m_connection, HistoryTable::settings, 0, compare.conflicts);
        return RecordConflict{HistoryTable::settings, 0, compare.conflicts, compare.takeTheirs};
    }
    TPCTSettings saved = settings;
    for (const QString &field : std::as_const(compare.takeTheirs))
        saved.takeField(stored, field);
    saved.DBVersion = stored.DBVersion;
    saved.Save(m_connection);
    RecordHistory(m_connection, HistoryTable::settings, 0, HistoryAction::update,
                  ChangedFields(stored.historyValues(), saved.historyValues()));
    transaction.commit();
    m_settings = saved;
    return std::nullopt;
}

bool TfrmDataModule::OpenDatabase(const RegisterAddress &address)
{
    CloseDatabase();
    // A password in a server address serves this connection only; the
    // address that is shown and remembered never holds it.
    m_address = address.withoutPassword();
    m_databasePath = m_address.shown();
    try {
        if (address.isFile())
            if (const QString problem = RegisterFileProblem(address.filePath()); !problem.isEmpty())
                throw PctError(problem);
        openConnection(address);
        if (address.isFile()) {
            m_connection.setReadOnlyCause(readOnlyCauseOf(address.filePath()));
            // Copies left by a backup that was killed are of no use to anyone.
            RemoveStaleBackupCopies(address.filePath());
        }
        m_settings.Load(m_connection);
        // A server that takes no writes from this role: read-only, as a file nobody may write.
        if (address.isServer())
            m_connection.setReadOnlyCause(m_connection.backendReadOnlyCause());
        setRightsFromRegister();
        // The version question comes only to a user the list lets in; an
        // upgrade may bring a list that does not name the user.
        const bool allowedBefore = rightsAllowOpen();
        if (allowedBefore && !CheckVersionAndUpgrade()) {
            CloseDatabase();
            m_prompter.warning(
                QStringLiteral("The database is not compatible with this version of Pactora."));
        } else if (!allowedBefore || !rightsAllowOpen()) {
            m_prompter.warning(insufficientRights());
            CloseDatabase();
        }
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const PctError *>(&e);
        const QString text = error ? error->message() : QString::fromLocal8Bit(e.what());
        CloseDatabase();
        m_prompter.error(DbMessages::couldNotOpen(m_databasePath, text));
    }
    return m_connection.isOpen();
}

void TfrmDataModule::openConnection(const RegisterAddress &address)
{
    // A server that wants a password none of the user's own settings give
    // (.pgpass, service file, PGPASSWORD) gets one asked for, again when wrong.
    constexpr int attempts = 3;
    RegisterAddress attempt = address;
    for (int asked = 1;; ++asked) {
        try {
            m_connection.open(attempt);
            return;
        } catch (const PctError &) {
            if (!m_connection.openNeedsPassword() || asked > attempts)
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

void TfrmDataModule::CloseDatabase()
{
    m_connection.close();
}

QString TfrmDataModule::BackupDatabase()
{
    if (!m_connection.isOpen())
        throw PctError(QStringLiteral("Database backup failed, you do not have a database open."));
    const bool server = m_address.isServer();
    QString folder;
    QString name;
    if (server) {
        // A register file anyone can open, named like a file register's backup
        // after the database, in the folder of the last backup or the documents.
        const RegisterAddress::Server &address = m_address.server();
        name = address.database.isEmpty() ? address.user : address.database;
        if (name.isEmpty())
            name = QStringLiteral("register");
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
        name += QStringLiteral(".pctdb");
        folder = m_backupFolder.isEmpty()
                     ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                     : m_backupFolder;
    } else {
        RemoveStaleBackupCopies(m_databasePath);
        const QFileInfo source(m_databasePath);
        folder = source.absolutePath();
        name = source.fileName();
    }
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString backupPath = QDir(folder).filePath(stamp + QLatin1Char('-') + name);

    QString lastError;
    if (QFileInfo::exists(backupPath)) {
        lastError = formatErrorCode(EEXIST, osErrorText(EEXIST));
    } else {
        try {
            if (server) {
                if (!QDir().mkpath(folder))
                    throw PctError(DbMessages::folderNotWritable(folder, osErrorText(errno)));
                m_prompter.showProgress(DbMessages::backupOperation(), DbMessages::backupCopying(), 0);
                // Written under a name of its own and named only once complete and checked.
                CopyRegister(m_connection, backupPath, m_appDir);
            } else {
                backupFileRegister(backupPath);
            }
        } catch (const PctError &e) {
            lastError = e.message();
        }
    }
    if (!lastError.isEmpty())
        throw PctError(QStringLiteral("Database backup failed, could not copy file:") + CRLF +
                       QStringLiteral("Database file : ") + m_databasePath + CRLF +
                       QStringLiteral("Backup file    : ") + backupPath + CRLF +
                       QStringLiteral("Last Error : ") + lastError);
    return backupPath;
}

void TfrmDataModule::backupFileRegister(const QString &backupPath)
{
    // The copy is made by the engine while the connection stays open, so it is
    // consistent even while others write; it only gets its name once complete
    // and checked.
    bool waited = false;
    const auto hideWaiting = qScopeGuard([&] {
        if (waited)
            m_prompter.hideProgress();
    });
    PartialBackupCopy partial(m_databasePath);
    m_connection.copyTo(partial.path(), BackupWaitMs, [&](int seconds) {
        waited = true;
        m_prompter.showProgress(DbMessages::backupOperation(), DbMessages::backupWaiting(seconds),
                                100.0 * seconds * 1000 / BackupWaitMs);
    });
    const QStringList problems = m_connection.copyProblems(partial.path());
    if (!problems.isEmpty())
        throw PctError(DbMessages::backupCopyDamaged(problems.first()));
    if (const int error = partial.moveTo(backupPath))
        throw PctError(formatErrorCode(quint32(error), osErrorText(error)));
}

void TfrmDataModule::ListTables(QStringList &list)
{
    list.clear();
    list << m_connection.tables();
}

void TfrmDataModule::ShowTables()
{
    QStringList tables;
    ListTables(tables);
    m_prompter.information(tables.join(CRLF));
}

void TfrmDataModule::BeginTransaction()
{
    m_connection.beginTransaction();
}

void TfrmDataModule::CommitTransaction()
{
    if (m_connection.inTransaction())
        m_connection.commit();
}

void TfrmDataModule::RollbackTransaction()
{
    if (m_connection.inTransaction())
        m_connection.rollback();
}

// ---- Version check and upgrade

bool TfrmDataModule::CheckVersionAndUpgrade()
{
    m_settings.Load(m_connection);
    const double current = roundVersion(m_settings.DBVersion);
    const QString required = versionText(RequiredDBVersion);
    if (RequiredDBVersion > current) {
        const QString question =
            QStringLiteral("The database needs to be upgraded to work with this version of Pactora.") + CRLF +
            CRLF +
            QStringLiteral(
                "Exclusive access to the database is required to perform the upgrade (No other users "
                "can be connected).") +
            CRLF + CRLF + QStringLiteral("Current Database Version   : ") +
            versionText(m_settings.DBVersion) + CRLF + QStringLiteral("Required Database Version : ") +
            required + CRLF + CRLF + QStringLiteral("Upgrade the database now?");
        if (m_prompter.ask(Prompter::Kind::Confirmation, question, Prompter::Buttons::YesNo) ==
            Prompter::Answer::Yes) {
            Upgrade(current);
            // Whatever the steps did to the access list holds from now on.
            setRightsFromRegister();
        }
    } else if (current > RequiredDBVersion) {
        m_prompter.warning(QStringLiteral("The database version is newer than expected.") + CRLF +
                           QStringLiteral("Pactora must be upgraded to work with this database.") + CRLF +
                           QStringLiteral("Current Database Version   : ") +
                           versionText(m_settings.DBVersion) + CRLF +
                           QStringLiteral("Expected Database Version : ") + required);
    }
    m_prompter.hideProgress();
    m_settings.Load(m_connection);
    return roundVersion(m_settings.DBVersion) == RequiredDBVersion;
}

void TfrmDataModule::Upgrade(double seenVersion)
{
    // Another program upgrading the same register holds its write lock for a
    // step at a time; this one waits its turn, then finds the steps done.
    const int normalWait = m_connection.busyTimeout();
    m_connection.setBusyTimeout(UpgradeWaitMs);
    const auto restoreWait = qScopeGuard([&] { m_connection.setBusyTimeout(normalWait); });

    // A failure before the first step still names the step that could not be made.
    double stepVersion = FirstStepAbove(seenVersion, RequiredDBVersion);
    try {
        // The upgrade changes the register for everyone: a Super-User's to make.
        RequireSuperUserRights(m_connection);
        // A damaged register is not upgraded, nor backed up as if it were sound.
        const QStringList problems = m_connection.integrityProblems(true);
        if (!problems.isEmpty()) {
            m_prompter.error(DbMessages::upgradeRefusedDamaged(m_databasePath, problems.join(CRLF)));
            return;
        }
        UpgradeHooks hooks;
        hooks.onStep = [&](double v) { stepVersion = v; };
        hooks.beforeFirstStep = [&](double stored) {
            // Inside the first step's transaction: nobody else can start a
            // step until this backup and that step are done.
            m_connection.checkWritable();
            // A register some other program has taken further was backed up by it.
            if (roundVersion(stored) == seenVersion)
                BackupDatabase();
        };
        hooks.afterAccessStep = [&](double) {
            // The list now exists; what it says holds for the steps still to come.
            setRightsFromRegister();
            RequireSuperUserRights(m_connection);
        };
        RunUpgradeSteps(m_connection, m_settings, m_prompter, m_appDir, RequiredDBVersion, hooks);
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const PctError *>(&e);
        try {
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
        m_prompter.setClipboardText(report);
        m_prompter.error(QStringLiteral("The following information has been copied to the clipboard:") +
                         CRLF + CRLF + report);
    }
}

// ---- Rights

ReadOnlyCause TfrmDataModule::readOnlyCauseOf(const QString &path)
{
    // The real file decides, and its folder, where the journal goes: not a link's.
    const QFileInfo file(SqliteDialect::realFilePath(path));
    if (!file.isWritable())
        return ReadOnlyCause::FileNotWritable;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return ReadOnlyCause::FolderNotWritable;
    return ReadOnlyCause::None;
}

bool TfrmDataModule::CanChange() const
{
    const quint8 code = CurrentRights();
    return code == Change || code == SuperUser;
}

bool TfrmDataModule::rightsAllowOpen() const
{
    const quint8 code = CurrentRights();
    return code != NoAccess && code != RightsNotComputed;
}

// Rights above Read-Only are worth nothing on a register that cannot be written.
quint8 TfrmDataModule::capRights(quint8 code) const
{
    if ((code == Change || code == SuperUser) && m_connection.readOnlyCause() != ReadOnlyCause::None)
        return ReadOnly;
    return code;
}

void TfrmDataModule::announceRights(quint8 code)
{
    code = capRights(code);
    // Heard while CurrentRights() still holds the code before.
    emit rightsChanged(code);
    m_connection.setRights(code);
    recordActor();
}

void TfrmDataModule::recordActor()
{
    // The history names who wrote; a user the system cannot name is kept by SID alone.
    try {
        const QString sid = CurrentUserSID();
        const AccountName account = DescribeSID(sid);
        m_connection.setActor(
            sid, account.domain.isEmpty() ? account.name : account.domain + QLatin1Char('\\') + account.name);
    } catch (const PctError &) {
        m_connection.setActor(QString(), QString());
    }
}

void TfrmDataModule::setRightsFromRegister()
{
    // A register from before the list (below 1.7) may be used, and upgraded,
    // by whoever may write its file; one that has a list is what it says.
    if (roundVersion(m_settings.DBVersion) < RequiredDBVersion && !HasAccessTable(m_connection))
        announceRights(SuperUser);
    else
        ComputeAccessRights();
}

QString TfrmDataModule::CurrentRightsName()
{
    if (CurrentRights() == RightsNotComputed)
        ComputeAccessRights();
    return translatedRightsName(CurrentRights());
}

quint8 TfrmDataModule::ComputeAccessRights()
{
    AccessList list;
    LoadAccessList(m_connection, list);
    announceRights(list.isEmpty() ? quint8(SuperUser) : RightsForSID(list, CurrentUserSID()));
    return CurrentRights();
}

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
