#pragma once

#include "core/db/ReadOnlyCause.h"
#include "core/db/SqlDialect.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <map>
#include <memory>

// A statement prepared on a connection, kept by its SQL text.
struct PreparedStatement
{
    QString sql;            // translated, with ? marks
    QStringList parameters; // lower-case names in order of the ? marks
    QSqlQuery statement;    // prepared on first use by Qt SQL
    bool prepared = false;
};

// The one connection to a register. Opening never creates a file; write
// transactions take the write lock up front so a second user waits for the
// first instead of failing half-way.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Raises PctError with the engine's text, or the address's own error. A
    // password the address holds (written into it, or asked of the user) is
    // used for this connection only, and forgotten at close.
    void open(const RegisterAddress &address);
    // Opens a second connection to the register `other` has open, with the
    // same credentials (a password asked for included).
    void openLike(const Connection &other) { open(other.m_address); }
    // A read transaction that sees one moment of the register throughout.
    void beginSnapshot();
    // After rows were written with their keys given: new keys follow the highest.
    void afterKeysWritten(const QString &table);
    // Whether the last failed open wanted a (right) password.
    bool openNeedsPassword() const { return m_openNeedsPassword; }
    void close();
    // Closes, removing the register this connection made moments ago and no
    // more (see SqlDialect::discardMade); what cannot be removed stays.
    void discardMadeRegister();
    // Open, or lost and to be opened again by the next statement.
    bool isOpen() const;
    // A server connection found lost is opened again here with the same
    // address and password, outside a transaction; inside one the transaction
    // is gone, and PctError says so. Every statement passes through here.
    void ensureConnected();
    // The register's address, without a password once closed.
    const RegisterAddress &address() const { return m_address; }

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

    QStringList tables();
    // Consistent copy into `target` (absent or empty), even inside a write
    // transaction; waits up to `waitMs` for others' writes, telling `onWait`
    // the seconds waited.
    void copyTo(const QString &target, int waitMs, const std::function<void(int)> &onWait = {});
    // The engine's own integrity check (quick: page structure only); empty when sound.
    QStringList integrityProblems(bool quick);
    // The integrity check of a file written by copyTo; empty when sound.
    QStringList copyProblems(const QString &copy) const { return m_dialect->copyProblems(copy); }
    // Raises PctError naming the cause when the register cannot take changes.
    void checkWritable();
    // Why the backend lets this register be read only; None when it may be written.
    ReadOnlyCause backendReadOnlyCause();
    // Inside a write transaction: a second upgrader waits until it ends.
    void lockForUpgrade();
    // See SqlDialect::trySessionLock.
    std::optional<bool> trySessionLock(qint64 key);
    void releaseSessionLock(qint64 key);

    // The key the last INSERT handed back, on backends that hand it back.
    QVariant lastIdentity() const { return m_lastIdentity; }
    void setLastIdentity(const QVariant &id) { m_lastIdentity = id; }

    // How long a statement waits for another user's lock before failing; an
    // open connection waits so from now on, telling `onWait` the seconds waited.
    void setBusyTimeout(int ms, const std::function<void(int)> &onWait = {});
    int busyTimeout() const { return m_busyTimeoutMs; }
    // Heard while a statement waits for another user's lock, with the time
    // waited so far (0 when a wait begins); returning false ends the wait,
    // and the statement fails as busy. Whoever faces the user shows the wait.
    using LockWaitHook = std::function<bool(int waitedMs)>;
    void setLockWaitHook(LockWaitHook hook);

    // Heard before a server is connected to (at open and when the next
    // statement connects again): `reach` makes a trial connection of its own,
    // touching nothing of this one, and raises what the real one would. Whoever
    // faces the user may run it off their thread so that windows stay painted
    // while an unreachable server times out; this connection is then opened
    // once the server has answered.
    using ConnectWaitHook = std::function<void(const QString &shown, const std::function<void()> &reach)>;
    void setConnectWaitHook(ConnectWaitHook hook) { m_connectWaitHook = std::move(hook); }

    QSqlDatabase &database() { return m_db; }
    // Changes at every open, so statements prepared before know they are stale.
    quint64 generation() const { return m_generation; }
    const SqlDialect &dialect() const { return *m_dialect; }

    // The current user's rights on this register (AccessRightsCode), set by
    // whoever computed them at open; writers check them through core/access/Rights.h.
    // 255 (not computed) from every open; kept after close, for what was open last.
    quint8 rights() const { return m_rights; }
    void setRights(quint8 code) { m_rights = code; }
    // Set when the file or its folder cannot be written: the rights are then
    // capped at Read-Only and a refused write says why.
    ReadOnlyCause readOnlyCause() const { return m_readOnlyCause; }
    void setReadOnlyCause(ReadOnlyCause cause) { m_readOnlyCause = cause; }
    // Who writes through this connection, as the history records it: the
    // user's SID and the name shown for it at the time. Empty until set.
    const QString &actorSid() const { return m_actorSid; }
    const QString &actorName() const { return m_actorName; }
    void setActor(const QString &sid, const QString &name)
    {
        m_actorSid = sid;
        m_actorName = name;
    }

    // History rows written through this connection (their IDs), so that a
    // watcher of the register tells its own window's changes from others'.
    // The latest few thousand are kept; kept across close and open.
    void noteOwnHistory(qint64 id);
    bool isOwnHistory(qint64 id) const { return m_ownHistory.contains(id); }

    // Statements already prepared on this connection, by SQL text: every
    // Query on it shares them, so a short-lived Query does not prepare again.
    // Emptied at open and close.
    PreparedStatement *findPrepared(const QString &sql);
    PreparedStatement &addPrepared(const QString &sql, PreparedStatement &&statement);
    int preparedCount() const { return int(m_prepared.size()); }
    // Drops them all: after a change of the schema a statement prepared
    // before may no longer fit it.
    void forgetPrepared();

    // Raised text for a failed Qt SQL call.
    QString errorText(const QSqlError &error) const;

private:
    void execRaw(const QString &sql);
    void openDatabase();
    void reachServer();
    bool connectionGone();

    QString m_name;
    RegisterAddress m_address; // its password serves this connection alone, in memory only
    QSqlDatabase m_db;
    std::unique_ptr<SqlDialect> m_dialect;
    int m_busyTimeoutMs = 10000;
    int m_transactionDepth = 0;
    quint64 m_generation = 0;
    quint8 m_rights = 255;
    bool m_openNeedsPassword = false;
    bool m_opened = false; // from a successful open to close, lost or not
    bool m_lost = false;   // the server went away; the next statement connects again
    QVariant m_lastIdentity;
    static constexpr int MaxPrepared = 16;
    std::map<QString, PreparedStatement> m_prepared;
    ReadOnlyCause m_readOnlyCause = ReadOnlyCause::None;
    QString m_actorSid;
    QString m_actorName;
    QSet<qint64> m_ownHistory;
    std::deque<qint64> m_ownHistoryOrder;
    std::shared_ptr<LockWaitHook> m_lockWaitHook = std::make_shared<LockWaitHook>();
    ConnectWaitHook m_connectWaitHook;
    bool m_reaching = false;
};
