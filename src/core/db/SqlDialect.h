#pragma once

#include "core/Error.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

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
    virtual void configure(QSqlDatabase &db, const QString &location, int busyTimeoutMs) const = 0;
    virtual void afterOpen(QSqlDatabase &db) const = 0;
    // Told about waits for another user's lock (see Connection::setLockWaitHook).
    virtual void setLockWaitHook(std::shared_ptr<std::function<bool(int)>> hook) { Q_UNUSED(hook) }

    // The statement that starts a write transaction.
    virtual QString beginTransactionSql() const = 0;

    // Value as the backend stores it (dates become fixed text on SQLite).
    virtual QVariant toStorage(const QVariant &value) const = 0;

    // The register's own tables, without the backend's internal ones.
    virtual QStringList userTables(QSqlDatabase &db) const = 0;

    // Consistent copy of the open database into a new file at target.
    virtual void copyDatabaseTo(QSqlDatabase &db, const QString &target) const = 0;

    // The text a failed call raises: the engine's own words, made plain where needed.
    virtual QString errorText(const QSqlError &error) const = 0;
    // Whether the failure is one users meet in normal work (busy, read-only,
    // not a register) rather than a fault.
    virtual bool isForeseen(const QSqlError &error) const { Q_UNUSED(error) return false; }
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
    void configure(QSqlDatabase &db, const QString &location, int busyTimeoutMs) const override;
    void afterOpen(QSqlDatabase &db) const override;
    void setLockWaitHook(std::shared_ptr<std::function<bool(int)>> hook) override;
    QString beginTransactionSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QVariant toStorage(const QVariant &value) const override;
    QStringList userTables(QSqlDatabase &db) const override;
    void copyDatabaseTo(QSqlDatabase &db, const QString &target) const override;
    QString errorText(const QSqlError &error) const override;
    bool isForeseen(const QSqlError &error) const override;
    // Steps SQLite's statement itself: only the columns a caller reads are converted.
    void streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                    const std::function<void(const QList<SqlColumn> &)> &onColumns,
                    const std::function<void(const SqlRow &)> &onRow) const override;

    // Creates an empty SQLite file (the only place the engine makes a new file).
    static void createEmptyFile(const QString &path);

private:
    // Lives as long as the connection it serves (the dialect belongs to it).
    std::unique_ptr<struct BusyWait> m_busyWait;
};

// The dialect for a register location: a file path means SQLite.
std::unique_ptr<SqlDialect> dialectForLocation(const QString &location);
