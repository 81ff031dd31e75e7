#pragma once

#include "core/history/Conflict.h"

#include <optional>

#include "core/access/AccessList.h"
#include "core/db/Connection.h"
#include "core/db/PCTSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Clock;
class Identity;
struct AccountName;
class Prompter;

// The database data module: opens and closes the one register, keeps the
// location it was given and its settings record, checks the version (with
// the upgrade), backs it up, and works out the current user's rights. The
// rights live on the connection, where every writer checks them; the forms
// that mirror them connect to rightsChanged.
class TfrmDataModule : public QObject
{
    Q_OBJECT

public:
    // appDir is the folder the program runs from; the upgrade scripts lie below it.
    TfrmDataModule(Prompter &prompter, Identity &identity, Clock &clock, QString appDir,
                   QObject *parent = nullptr);

    Connection &ADOConnection() { return m_connection; }
    const Connection &ADOConnection() const { return m_connection; }
    // The location last given to OpenDatabase, never with a password; kept
    // when the open fails and after the register is closed.
    const QString &DatabasePath() const { return m_databasePath; }
    // The settings record as last loaded or saved.
    const TPCTSettings &Settings() const { return m_settings; }
    // Reads the settings again, as another user may have saved them.
    void ReloadSettings();
    // Writes `settings` to the register (Change rights needed) and keeps them.
    // Saves the settings edited from Settings() as it was when the edit
    // began: inside the write transaction, fields only another user changed
    // since are merged, fields both changed are a conflict (with Refuse
    // nothing is written). The change's history rows land with it.
    std::optional<RecordConflict> SaveSettings(const TPCTSettings &settings,
                                               OnConflict onConflict = OnConflict::Refuse);
    // Where a backup of a server register goes (a register file); empty: the documents folder.
    const QString &BackupFolder() const { return m_backupFolder; }
    void SetBackupFolder(const QString &folder) { m_backupFolder = folder; }

    bool OpenDatabase(const RegisterAddress &address);
    // The open register's address, without a password.
    const RegisterAddress &address() const { return m_address; }
    void CloseDatabase();
    bool isOpen() const { return m_connection.isOpen(); }
    QString BackupDatabase();
    void ListTables(QStringList &list);
    void ShowTables();
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // Version check and upgrade; false when the register is not at the required version.
    bool CheckVersionAndUpgrade();

    // The current user's rights (AccessRightsCode) on the register last
    // opened: 255 before any. Capped at Read-Only for a register nobody may write.
    quint8 CurrentRights() const { return m_connection.rights(); }
    bool CanChange() const;
    // Why the open register is read-only whatever its access list says (None
    // when it is not): SQLite must write the file and its journal beside it.
    ::ReadOnlyCause ReadOnlyCause() const { return m_connection.readOnlyCause(); }
    static ::ReadOnlyCause readOnlyCauseOf(const QString &path);
    // The current user's rights by name, in the window's language.
    QString CurrentRightsName();
    // Reads the access-control list, announces the user's rights and keeps them.
    quint8 ComputeAccessRights();
    QString CurrentUserSID() const;
    QString AccountToSIDString(const QString &account, const QString &domain) const;
    AccountName DescribeSID(const QString &sid) const;

    // Whoever answers the data module's questions and hears its messages.
    Prompter &prompter() { return m_prompter; }
    // The folder the program runs from; the upgrade scripts lie below it.
    const QString &appDir() const { return m_appDir; }

signals:
    // The user's rights on the register just opened (or changed by its
    // upgrade), heard before CurrentRights() holds them. Forms that enable or
    // disable their controls connect in the order main window, settings,
    // editor, party selector, party editor.
    void rightsChanged(quint8 code);

private:
    // The upgrade the user agreed to, from the version the question showed.
    void Upgrade(double seenVersion);
    // The file register's backup copied by the engine to a name of its own.
    void backupFileRegister(const QString &backupPath);
    // Opens the connection, asking for a password when the server wants one.
    void openConnection(const RegisterAddress &address);
    // Rights from the access list when the register has one; otherwise every
    // user may do everything the file allows.
    void setRightsFromRegister();
    quint8 capRights(quint8 code) const;
    void announceRights(quint8 code);
    void recordActor();
    bool rightsAllowOpen() const;

    Prompter &m_prompter;
    Identity &m_identity;
    Clock &m_clock;
    QString m_appDir;
    RegisterAddress m_address;
    Connection m_connection;
    QString m_databasePath;
    TPCTSettings m_settings;
    QString m_backupFolder;
};
