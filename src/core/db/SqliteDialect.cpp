#include "core/db/DateText.h"
#include "core/Error.h"
#include "core/db/SqlDialect.h"
#include "core/db/SqlTranslator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QUrl>

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

// Waiting for another user's lock. SQLite's own busy timeout backs off to
// 100 ms sleeps, so a writer that has waited long keeps losing the lock to
// one that just saved and may run out of time. Short random sleeps give every
// waiter a fair chance while the overall limit stays the same.
struct BusyWait
{
    int timeoutMs = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastHeard;
    std::shared_ptr<std::function<bool(int)>> hook;
};

namespace {

int shortSleepBusyHandler(void *arg, int attempt)
{
    using namespace std::chrono;
    auto *wait = static_cast<BusyWait *>(arg);
    const auto now = steady_clock::now();
    if (attempt == 0)
        wait->started = now;
    if (now - wait->started >= milliseconds(wait->timeoutMs))
        return 0;
    // Whoever faces the user hears of the wait every 20 ms or so (to repaint,
    // show it, let it be cancelled), not at every short sleep.
    if (wait->hook && *wait->hook && (attempt == 0 || now - wait->lastHeard >= milliseconds(20))) {
        wait->lastHeard = now;
        if (!(*wait->hook)(int(duration_cast<milliseconds>(now - wait->started).count())))
            return 0;
    }
    thread_local std::minstd_rand random(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 800));
    return 1;
}

QString sqliteErrorText(int code, const QString &text)
{
    // SQLITE_BUSY after the busy timeout: say what it means for a shared register.
    if ((code & 0xFF) == SQLITE_BUSY)
        return QStringLiteral("The register is busy: another user is writing to it. Try again in a moment. (%1)")
            .arg(text);
    // The file or the folder SQLite keeps its journal in cannot be written.
    if ((code & 0xFF) == SQLITE_READONLY)
        return QStringLiteral("The register cannot be changed: its file or its folder is read-only. (%1)").arg(text);
    return text;
}

// Conditions users meet in normal work, not faults.
bool foreseenSqliteCode(int code)
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

PctError sqliteError(int code, const QString &text)
{
    PctError e(sqliteErrorText(code, text), ErrorType::database());
    e.setForeseen(foreseenSqliteCode(code));
    return e;
}

QString sqliteErrorText(const QSqlError &error)
{
    return sqliteErrorText(error.nativeErrorCode().toInt(),
                           error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
}

PctError sqliteError(const QSqlError &error)
{
    return sqliteError(error.nativeErrorCode().toInt(),
                       error.databaseText().isEmpty() ? error.driverText() : error.databaseText());
}

class StatementRow : public SqlRow
{
public:
    explicit StatementRow(sqlite3_stmt *statement) : m_statement(statement) {}
    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_TEXT: {
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_statement, column));
            return QVariant(QString::fromUtf16(text, sqlite3_column_bytes16(m_statement, column) / 2));
        }
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
            return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
        }
        default:
            return QVariant();
        }
    }
    bool isNull(int column) const override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

private:
    sqlite3_stmt *m_statement;
};

void execOrThrow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw sqliteError(q.lastError());
}

sqlite3 *nativeHandle(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// UCASE(x): upper case over the whole of Unicode, not only ASCII as SQLite's upper().
void ucaseFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString upper = QString::fromUtf16(text, bytes / 2).toUpper();
    sqlite3_result_text16(ctx, upper.utf16(), int(upper.size() * 2), SQLITE_TRANSIENT);
}

} // namespace

QString SqliteDialect::translate(const QString &sql) const
{
    static const SqlTranslationRules rules = SqlTranslationRules::sqlite();
    return translateSql(sql, rules);
}

void SqliteDialect::configure(QSqlDatabase &db, const QString &location, int busyTimeoutMs) const
{
    m_busyWait->timeoutMs = busyTimeoutMs;
    // mode=rw: opening must never create a file that is not there.
    const QString absolute = QFileInfo(location).absoluteFilePath();
    const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/")) +
                        QStringLiteral("?mode=rw");
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
}

void SqliteDialect::afterOpen(QSqlDatabase &db) const
{
    // Files on a share are untrusted input.
    execOrThrow(db, QStringLiteral("PRAGMA trusted_schema=OFF"));
    execOrThrow(db, QStringLiteral("PRAGMA cell_size_check=ON"));
    // Reading the schema here makes a file that is not a database fail at open,
    // and rolls back a journal left behind by a crash.
    execOrThrow(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));

    sqlite3 *handle = nativeHandle(db);
    if (!handle)
        throw PctError(QStringLiteral("The SQLite driver did not provide its connection handle."),
                       ErrorType::database());
    sqlite3_busy_handler(handle, &shortSleepBusyHandler, m_busyWait.get());
    const int rc = sqlite3_create_function_v2(handle, "UCASE", 1,
                                              SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, &ucaseFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw PctError(QString::fromUtf8(sqlite3_errstr(rc)), ErrorType::database());
}

void SqliteDialect::setLockWaitHook(std::shared_ptr<std::function<bool(int)>> hook)
{
    m_busyWait->hook = std::move(hook);
}

SqliteDialect::SqliteDialect() : m_busyWait(std::make_unique<BusyWait>()) {}

SqliteDialect::~SqliteDialect() = default;

QString SqliteDialect::errorText(const QSqlError &error) const
{
    return sqliteErrorText(error);
}

bool SqliteDialect::isForeseen(const QSqlError &error) const
{
    return foreseenSqliteCode(error.nativeErrorCode().toInt());
}

void SqliteDialect::streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                               const std::function<void(const QList<SqlColumn> &)> &onColumns,
                               const std::function<void(const SqlRow &)> &onRow) const
{
    sqlite3 *handle = nativeHandle(db);
    if (!handle)
        return SqlDialect::streamRows(db, sql, values, onColumns, onRow);
    auto fail = [&](int code) {
        return sqliteError(code, QString::fromUtf8(sqlite3_errmsg(handle)));
    };

    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        throw fail(rc);
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });

    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
            break;
        default: {
            if (v.isNull()) {
                rc = sqlite3_bind_null(statement, i + 1);
                break;
            }
            const QString s = v.toString();
            rc = sqlite3_bind_text16(statement, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            throw fail(rc);
    }

    QList<SqlColumn> columns;
    for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
        const char *table = sqlite3_column_table_name(statement, c);
        columns.append({QString::fromUtf8(sqlite3_column_name(statement, c)),
                        table ? QString::fromUtf8(table) : QString()});
    }
    onColumns(columns);

    const StatementRow row(statement);
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        onRow(row);
    if (rc != SQLITE_DONE)
        throw fail(rc);
}

QVariant SqliteDialect::toStorage(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DateText::toStorage(value.toDateTime());
    case QMetaType::QDate:
        return DateText::toStorage(value.toDate());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QStringList SqliteDialect::userTables(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")))
        throw sqliteError(q.lastError());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void SqliteDialect::copyDatabaseTo(QSqlDatabase &db, const QString &target) const
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(target);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        throw PctError(formatErrorCode(quint32(e.nativeErrorCode().toInt()), sqliteErrorText(e)),
                       ErrorType::database());
    }
}

void SqliteDialect::createEmptyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        throw PctError(f.errorString(), ErrorType::os());
}

std::unique_ptr<SqlDialect> dialectForLocation(const QString &)
{
    return std::make_unique<SqliteDialect>();
}
