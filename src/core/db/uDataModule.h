#pragma once

#include "core/access/AccessList.h"
#include "core/db/Connection.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"

#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class Identity;
struct AccountName;
class Prompter;

// The database data module: the one connection to the open register and
// everything tied to it — its path, the settings record, the current user's
// rights, transactions, the version check with the upgrade, and backups.
class TfrmDataModule
{
public:
    static constexpr double RequiredDBVersion = 1.9;

    // appDir is the folder the program runs from; the upgrade scripts lie below it.
    TfrmDataModule(Prompter &prompter, Identity &identity, Clock &clock, QString appDir);

    Connection ADOConnection;
    Query ADOQuery;
    Query ADOUpgradeQuery;
    QString DatabasePath; // the open register's shown address (never with a password)
    TPCTSettings Settings;
    quint8 CurrentRights = RightsNotComputed;
    // Where a backup of a server register goes (a register file); empty: the documents folder.
    QString BackupFolder;

    bool OpenDatabase(const RegisterAddress &address);
    // The open register's address, without a password.
    const RegisterAddress &address() const { return m_address; }
    void CloseDatabase();
    bool isOpen() const { return ADOConnection.isOpen(); }
    QString BackupDatabase();
    void ListTables(QStringList &list);
    void ShowTables();
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // Version check and upgrade.
    bool CheckVersionAndUpgrade();
    void RunUpgradeScript(double version);
    QString upgradeScriptPath(double version) const;
    // Runs every step above the version up to `target`, one write transaction
    // each; a step another program has done meanwhile is left out. `onStep`
    // hears the version of the step under way; `beforeFirstStep` runs inside
    // the transaction of the first step that runs, with the stored version.
    void RunUpgradeSteps(double target, const std::function<void(double)> &onStep = {},
                         const std::function<void(double)> &beforeFirstStep = {});
    // The version the register holds now, read afresh.
    double StoredDBVersion();

    // Rights and the access-control list.
    bool CanChange() const { return CurrentRights == Change || CurrentRights == SuperUser; }
    // Why the open register is read-only whatever its access list says (None
    // when it is not): SQLite must write the file and its journal beside it.
    ::ReadOnlyCause ReadOnlyCause() const { return ADOConnection.readOnlyCause(); }
    static ::ReadOnlyCause readOnlyCauseOf(const QString &path);
    QString CurrentRightsName();
    quint8 ComputeAccessRights();
    void LoadAccessList(AccessList &list);
    void AddAccessEntry(const QString &sid, int code);
    void SetAccessEntryRights(const QString &sid, int code);
    void RemoveAccessEntry(const QString &sid);
    void ClearAccessList();
    // Adds the user as the only Super-User; false (with a warning) when the
    // list is not empty any more.
    bool EnableAccessControl();
    QString CurrentUserSID() const;
    QString AccountToSIDString(const QString &account, const QString &domain) const;
    AccountName DescribeSID(const QString &sid) const;

    // Forms that enable or disable their controls by the rights join here, in the
    // order they are told: main window, settings, editor, party selector, party editor.
    void addRightsReceiver(std::function<void(quint8)> receiver)
    {
        m_rightsReceivers.push_back(std::move(receiver));
    }

    Prompter &prompter() { return m_prompter; }
    const QString &appDir() const { return m_appDir; }

    // Creates a register at `version` (base schema plus the steps up to it). The
    // file must not exist. Used for the template and to try upgrades.
    // `path` may also be a server address of an existing, empty database.
    static void CreateDatabaseAtVersion(const RegisterAddress &address, double version,
                                        const QString &appDir);

private:
    // The upgrade the user agreed to, from the version the question showed.
    void Upgrade(double seenVersion);
    void executeScriptFile(const QString &path);
    QString backupServerRegister();
    // Opens the connection, asking for a password when the server wants one.
    void openConnection(const RegisterAddress &address);
    void notifyRights(quint8 code);
    quint8 capRights(quint8 code) const;

    Prompter &m_prompter;
    Identity &m_identity;
    Clock &m_clock;
    QString m_appDir;
    RegisterAddress m_address;
    std::vector<std::function<void(quint8)>> m_rightsReceivers;
};
