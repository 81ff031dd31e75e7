#pragma once

#include "core/Error.h"
#include "core/db/ReadOnlyCause.h"
#include "core/db/RegisterAddress.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// One row of a streamed result, read in place while the statement runs.
class SqlRow
{
public:
    virtual ~SqlRow() = default;
    virtual QVariant value(int column) const = 0;
    virtual bool isNull(int column) const = 0;
};

// A column of a result: its name and the table it comes from (empty for expressions).
struct SqlColumn
{
    QString name;
    QString table;
};

// One backend's way of speaking: how the register's SQL texts are rewritten,
// how a connection is set up, and how the few backend-specific operations run.
// Callers never ask which backend they talk to.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // Folder name of the backend's upgrade scripts (upgrade/<name>/V.sql).
    virtual QString name() const = 0;
    virtual QString driverName() const = 0;

    // Rewrites a register SQL text into the backend's dialect.
    virtual QString translate(const QString &sql) const = 0;

    // Connection set-up: options before opening, checks and functions after.
    virtual void configure(QSqlDatabase &db, const RegisterAddress &address, int busyTimeoutMs) const = 0;
    virtual void afterOpen(QSqlDatabase &db) const = 0;
    // Told about waits for another user's lock (see Connection::setLockWaitHook).
    virtual void setLockWaitHook(const std::shared_ptr<std::function<bool(int)>> &hook) { Q_UNUSED(hook) }

    // The statement that starts a write transaction.
    virtual QString beginTransactionSql() const = 0;
    // The statement that starts a read transaction seeing one moment throughout.
    virtual QString beginSnapshotSql() const { return QStringLiteral("BEGIN"); }
    // Rows of `table` were written with their keys given: the autonumber
    // continues past the highest (SQLite does so by itself).
    virtual void afterKeysWritten(QSqlDatabase &db, const QString &table) const
    {
        Q_UNUSED(db);
        Q_UNUSED(table);
    }

    // Value as the backend stores it (dates become fixed text on SQLite).
    virtual QVariant toStorage(const QVariant &value) const = 0;
    // A value read back, in the form every backend hands it on: dates as the
    // fixed text, booleans as 0 and 1.
    virtual QVariant fromStorage(const QVariant &value) const { return value; }

    // The parameter a translated statement reads the key of the connection's
    // last INSERT from, on backends that hand the key back with the INSERT.
    static QString identityParameter() { return QStringLiteral("pct_last_identity"); }

    // Inside a write transaction: makes a second upgrader wait until this
    // transaction ends (the write lock does that already on SQLite).
    virtual void lockForUpgrade(QSqlDatabase &db) const { Q_UNUSED(db); }
    // A lock named by `key` that the connection holds until it releases it or
    // ends, so a holder that is killed frees it at once: true when taken,
    // false when another holds it, none on backends without such locks.
    virtual std::optional<bool> trySessionLock(QSqlDatabase &db, qint64 key) const
    {
        Q_UNUSED(db);
        Q_UNUSED(key);
        return std::nullopt;
    }
    virtual void releaseSessionLock(QSqlDatabase &db, qint64 key) const
    {
        Q_UNUSED(db);
        Q_UNUSED(key);
    }
    // Ends a SELECT read inside a write transaction so that the rows it reads
    // stay as read until the transaction ends: `exclusive` for rows about to
    // be changed or deleted, shared for rows that must merely go on existing.
    // Empty on SQLite, whose write transaction keeps every other writer out.
    virtual QString rowLockClause(bool exclusive) const
    {
        Q_UNUSED(exclusive);
        return {};
    }

    // A new register is about to be made at `address`: a file is created
    // (never replacing one); a server database must exist already.
    virtual void createEmpty(const RegisterAddress &address) const { Q_UNUSED(address); }
    // Making the register at `address` failed: what createEmpty made goes.
    virtual void discardNew(const RegisterAddress &address) const { Q_UNUSED(address); }
    // A register made moments ago on this open connection is not wanted after
    // all (a copy or a sample that failed half-way): a server database, empty
    // before, loses the register's tables again. A file goes by discardNew.
    virtual void discardMade(QSqlDatabase &db) const { Q_UNUSED(db); }

    // The columns of an executed statement's result, each with its table.
    virtual QList<SqlColumn> columnsOf(const QSqlQuery &query) const;
    // Tables were made or changed: what the dialect knows of them is read again.
    virtual void schemaChanged(QSqlDatabase &db) const { Q_UNUSED(db); }

    // Whether a translated statement can be prepared; others run as they stand
    // (the server prepares no schema changes).
    virtual bool canPrepare(const QString &sql) const
    {
        Q_UNUSED(sql);
        return true;
    }

    // Whether the open connection is gone (the server ended it or went away);
    // asked before every statement, so it must cost no round trip.
    virtual bool connectionLost(QSqlDatabase &db) const
    {
        Q_UNUSED(db);
        return false;
    }

    // Whether opening failed for want of a (right) password, which the user may give.
    virtual bool needsPassword(const QSqlError &error) const
    {
        Q_UNUSED(error);
        return false;
    }

    // Live updates. A writer tells listeners of its change inside the write
    // transaction (they hear it at commit) with this statement, its text in
    // :Payload; empty on backends whose readers poll instead.
    virtual QString changeNoticeSql() const { return {}; }
    // Starts listening for change notices on the open connection and returns
    // the socket that becomes readable when one comes; -1 on backends that poll.
    virtual int listenForChanges(QSqlDatabase &db) const
    {
        Q_UNUSED(db);
        return -1;
    }
    // The payloads of the notices that came since asked last, without waiting;
    // none when the connection is lost.
    virtual std::optional<QStringList> takeChangeNotices(QSqlDatabase &db) const
    {
        Q_UNUSED(db);
        return QStringList();
    }
    // A number that changes whenever another connection committed a change to
    // the register; none on backends that notify instead. Cheap: no table is read.
    virtual std::optional<qint64> changeCounter(QSqlDatabase &db) const
    {
        Q_UNUSED(db);
        return std::nullopt;
    }

    // The register's own tables, without the backend's internal ones.
    virtual QStringList userTables(QSqlDatabase &db) const = 0;

    // Consistent copy of the open database into `target` (absent or empty), made
    // through a reading connection of its own, so it works inside a write
    // transaction of `db` too. Waits up to `waitMs` for other users' writes,
    // telling `onWait` the seconds waited so far.
    virtual void copyDatabaseTo(QSqlDatabase &db, const QString &target, int waitMs,
                                const std::function<void(int)> &onWait) const = 0;

    // Problems the engine's own integrity check finds in the open database
    // (quick: page structure only); empty when sound.
    virtual QStringList integrityProblems(QSqlDatabase &db, bool quick) const = 0;

    // The integrity check of a copy written by copyDatabaseTo; empty when sound.
    virtual QStringList copyProblems(const QString &copy) const = 0;

    // Raises PctError naming the cause when the open database cannot take changes.
    virtual void checkWritable(QSqlDatabase &db) const = 0;
    // Why the backend itself lets the open register be read only (a server in
    // read-only mode, a role without the grant to write); None when it may be
    // written, and for a file, whose cause lies in the file system.
    virtual ReadOnlyCause readOnlyCause(QSqlDatabase &db) const
    {
        Q_UNUSED(db);
        return ReadOnlyCause::None;
    }

    // Changes how long the open connection waits for another user's lock, and
    // who hears the seconds waited (for a progress display).
    virtual void setBusyWait(QSqlDatabase &db, int ms, const std::function<void(int)> &onWait) const = 0;

    // The text a failed call raises: the engine's own words, made plain where
    // needed. `lockHeldByWriter`: the call waited for the write lock, so whoever
    // held the register was writing.
    virtual QString errorText(const QSqlError &error, bool lockHeldByWriter) const = 0;
    QString errorText(const QSqlError &error) const { return errorText(error, false); }

    // Why the database at `address` did not open: a missing file or folder is
    // named as such, anything else in the engine's words.
    virtual QString openErrorText(const RegisterAddress &address, const QSqlError &error) const = 0;
    // Whether the failure is one users meet in normal work (busy, read-only,
    // not a register) rather than a fault.
    virtual bool isForeseen(const QSqlError &error) const
    {
        Q_UNUSED(error)
        return false;
    }
    // The error a failed call raises.
    PctError engineError(const QSqlError &error) const;

    // Runs a translated statement (? placeholders, `values` in order) and hands
    // the columns, then every row, to the callbacks without keeping any row.
    // This base version goes through Qt SQL; a backend may read more directly.
    virtual void streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                            const std::function<void(const QList<SqlColumn> &)> &onColumns,
                            const std::function<void(const SqlRow &)> &onRow) const;
};

class SqliteDialect : public SqlDialect
{
public:
    SqliteDialect();
    ~SqliteDialect() override;
    QString name() const override { return QStringLiteral("sqlite"); }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString translate(const QString &sql) const override;
    void configure(QSqlDatabase &db, const RegisterAddress &address, int busyTimeoutMs) const override;
    void afterOpen(QSqlDatabase &db) const override;
    void setLockWaitHook(const std::shared_ptr<std::function<bool(int)>> &hook) override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QVariant toStorage(const QVariant &value) const override;
    void createEmpty(const RegisterAddress &address) const override { createEmptyFile(address.filePath()); }
    void discardNew(const RegisterAddress &address) const override;
    QStringList userTables(QSqlDatabase &db) const override;
    void copyDatabaseTo(QSqlDatabase &db, const QString &target, int waitMs,
                        const std::function<void(int)> &onWait) const override;
    QStringList integrityProblems(QSqlDatabase &db, bool quick) const override;
    QStringList copyProblems(const QString &copy) const override { return checkFile(copy, false); }
    void checkWritable(QSqlDatabase &db) const override;
    void setBusyWait(QSqlDatabase &db, int ms, const std::function<void(int)> &onWait) const override;
    using SqlDialect::errorText;
    QString errorText(const QSqlError &error, bool lockHeldByWriter) const override;
    QString openErrorText(const RegisterAddress &address, const QSqlError &error) const override;
    bool isForeseen(const QSqlError &error) const override;
    std::optional<qint64> changeCounter(QSqlDatabase &db) const override;
    // Steps SQLite's statement itself: only the columns a caller reads are converted.
    void streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                    const std::function<void(const QList<SqlColumn> &)> &onColumns,
                    const std::function<void(const SqlRow &)> &onRow) const override;

    // The file a path names once links are followed: its folder holds the journal.
    static QString realFilePath(const QString &path);

    // Creates an empty SQLite file (the only place the engine makes a new file).
    static void createEmptyFile(const QString &path);

    // The engine's integrity check of a database file that is not open (a
    // fresh backup copy); empty when sound.
    static QStringList checkFile(const QString &path, bool quick);

private:
    // Lives as long as the connection it serves (the dialect belongs to it).
    std::unique_ptr<struct BusyWait> m_busyWait;
    // The file this dialect's connection opened, named in errors about it.
    mutable QString m_location;
};

// A register on a PostgreSQL server (QPSQL). The register's SQL keeps its
// Jet forms; values go to the server as text it converts by the column, and
// come back as they do from SQLite.
class PostgresDialect : public SqlDialect
{
public:
    QString name() const override { return QStringLiteral("postgresql"); }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString translate(const QString &sql) const override;
    void configure(QSqlDatabase &db, const RegisterAddress &address, int busyTimeoutMs) const override;
    void afterOpen(QSqlDatabase &db) const override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN"); }
    QString beginSnapshotSql() const override
    {
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }
    void afterKeysWritten(QSqlDatabase &db, const QString &table) const override;
    QVariant toStorage(const QVariant &value) const override;
    QVariant fromStorage(const QVariant &value) const override;
    void lockForUpgrade(QSqlDatabase &db) const override;
    std::optional<bool> trySessionLock(QSqlDatabase &db, qint64 key) const override;
    void releaseSessionLock(QSqlDatabase &db, qint64 key) const override;
    QString rowLockClause(bool exclusive) const override
    {
        return exclusive ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
    }
    void discardMade(QSqlDatabase &db) const override;
    QStringList userTables(QSqlDatabase &db) const override;
    void copyDatabaseTo(QSqlDatabase &db, const QString &target, int waitMs,
                        const std::function<void(int)> &onWait) const override;
    QStringList integrityProblems(QSqlDatabase &db, bool quick) const override;
    QStringList copyProblems(const QString &copy) const override;
    void checkWritable(QSqlDatabase &db) const override;
    ReadOnlyCause readOnlyCause(QSqlDatabase &db) const override;
    void setBusyWait(QSqlDatabase &db, int ms, const std::function<void(int)> &onWait) const override;
    using SqlDialect::errorText;
    QString errorText(const QSqlError &error, bool lockHeldByWriter) const override;
    QString openErrorText(const RegisterAddress &address, const QSqlError &error) const override;
    bool needsPassword(const QSqlError &error) const override;
    bool connectionLost(QSqlDatabase &db) const override;
    QString changeNoticeSql() const override;
    int listenForChanges(QSqlDatabase &db) const override;
    std::optional<QStringList> takeChangeNotices(QSqlDatabase &db) const override;
    bool isForeseen(const QSqlError &error) const override;
    bool canPrepare(const QString &sql) const override;
    QList<SqlColumn> columnsOf(const QSqlQuery &query) const override;
    void schemaChanged(QSqlDatabase &db) const override;
    void streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                    const std::function<void(const QList<SqlColumn> &)> &onColumns,
                    const std::function<void(const SqlRow &)> &onRow) const override;

    // Seconds a connection attempt may take unless the address says otherwise.
    static constexpr int ConnectTimeoutSeconds = 10;

private:
    mutable QString m_shown; // the address without its password
    mutable int m_lockTimeoutMs = 10000;
    mutable QHash<quint32, QString> m_tableNames; // by the server's table oid
};

// The dialect for a register's address: the server's, or SQLite's for a file.
std::unique_ptr<SqlDialect> dialectFor(const RegisterAddress &address);
