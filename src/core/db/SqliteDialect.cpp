#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Messages.h"
#include "core/db/SqlDialect.h"
#include "core/db/SqlTranslator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <unistd.h>

// Waiting for another user's lock. SQLite's own busy timeout backs off to
// 100 ms sleeps, so a writer that has waited long keeps losing the lock to
// one that just saved and may run out of time. Short random sleeps give every
// waiter a fair chance while the overall limit stays the same.
struct BusyWait
{
    int timeoutMs = 0;
    std::chrono::steady_clock::time_point started;
    // Told the whole seconds waited, once a second, for a progress display.
    std::function<void(int)> onWait;
    int reportedSeconds = 0;
    std::chrono::steady_clock::time_point lastHeard;
    std::shared_ptr<std::function<bool(int)>> hook;
};

namespace {

int shortSleepBusyHandler(void *arg, int attempt)
{
    using namespace std::chrono;
    auto *wait = static_cast<BusyWait *>(arg);
    const auto now = steady_clock::now();
    if (attempt == 0) {
        wait->started = now;
        wait->reportedSeconds = 0;
    }
    if (now - wait->started >= milliseconds(wait->timeoutMs))
        return 0;
    if (wait->onWait) {
        const int seconds = int(duration_cast<std::chrono::seconds>(now - wait->started).count());
        if (seconds > wait->reportedSeconds) {
            wait->reportedSeconds = seconds;
            wait->onWait(seconds);
        }
    }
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

// The engine's words, made plain where they concern the file as a whole: who
// holds the lock, and which file is damaged.
QString sqliteErrorText(int code, const QString &text, const QString &location, bool lockHeldByWriter = false)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
        // Only a wait for the write lock proves the holder writes; readers block a commit too.
        return DbMessages::busy(lockHeldByWriter, text);
    case SQLITE_CORRUPT:
        return location.isEmpty() ? text : DbMessages::damaged(location, text);
    case SQLITE_NOTADB:
        return location.isEmpty() ? text : DbMessages::notARegister(location, text);
    case SQLITE_READONLY:
        // The file or the folder SQLite keeps its journal in cannot be written.
        if (location.isEmpty())
            return QStringLiteral("The register cannot be changed: its file or its folder is read-only. (%1)")
                .arg(text);
        return QStringLiteral(
                   "The register \"%1\" cannot be changed: its file or its folder is read-only. (%2)")
            .arg(location, text);
    default:
        return text;
    }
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

PctError sqliteError(int code, const QString &text, const QString &location, bool lockHeldByWriter = false)
{
    PctError e(sqliteErrorText(code, text, location, lockHeldByWriter), ErrorType::database());
    e.setForeseen(foreseenSqliteCode(code));
    return e;
}

QString sqliteErrorText(const QSqlError &error, const QString &location, bool lockHeldByWriter = false)
{
    return sqliteErrorText(error.nativeErrorCode().toInt(),
                           error.databaseText().isEmpty() ? error.driverText() : error.databaseText(),
                           location, lockHeldByWriter);
}

PctError sqliteError(const QSqlError &error, const QString &location)
{
    return sqliteError(error.nativeErrorCode().toInt(),
                       error.databaseText().isEmpty() ? error.driverText() : error.databaseText(), location);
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
            // The file's own UTF-8, decoded once: asking SQLite for UTF-16
            // makes it convert into a buffer of its own first.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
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

void execOrThrow(QSqlDatabase &db, const QString &sql, const QString &location)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw sqliteError(q.lastError(), location);
}

// "file:/abs/path?mode=...": a URI so the open mode can be given; the path is
// percent-encoded so '?', '#' and '%' in names stay part of the name.
QString fileUri(const QString &location, const char *mode)
{
    const QString absolute = QFileInfo(location).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/")) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}

// A raw read-only handle on a file, closed when it goes out of scope.
struct ReadHandle
{
    sqlite3 *db = nullptr;
    int rc = SQLITE_OK;
    explicit ReadHandle(const QString &location)
    {
        rc = sqlite3_open_v2(fileUri(location, "ro").toUtf8().constData(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "PRAGMA trusted_schema=OFF; PRAGMA cell_size_check=ON", nullptr, nullptr,
                         nullptr);
    }
    ~ReadHandle() { sqlite3_close_v2(db); }
    ReadHandle(const ReadHandle &) = delete;
    ReadHandle &operator=(const ReadHandle &) = delete;
    QString message() const
    {
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    }
};

// Every line of an integrity check; a check that cannot even run is one problem.
QStringList integrityLines(sqlite3 *db, bool quick)
{
    QStringList lines;
    sqlite3_stmt *statement = nullptr;
    const char *sql = quick ? "PRAGMA quick_check(100)" : "PRAGMA integrity_check(100)";
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    if (rc != SQLITE_DONE)
        lines << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (lines == QStringList{QStringLiteral("ok")})
        lines.clear();
    return lines;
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

void SqliteDialect::configure(QSqlDatabase &db, const RegisterAddress &address, int busyTimeoutMs) const
{
    m_busyWait->timeoutMs = busyTimeoutMs;
    m_busyWait->onWait = nullptr;
    m_location = address.filePath();
    // mode=rw: opening must never create a file that is not there.
    db.setDatabaseName(fileUri(m_location, "rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
}

void SqliteDialect::afterOpen(QSqlDatabase &db) const
{
    sqlite3 *handle = nativeHandle(db);
    if (!handle)
        throw PctError(QStringLiteral("The SQLite driver did not provide its connection handle."),
                       ErrorType::database());
    // Our wait before the first read: a register another user holds shows
    // the same wait (with Cancel) on opening as on saving, no frozen window.
    sqlite3_busy_handler(handle, &shortSleepBusyHandler, m_busyWait.get());
    // Files on a share are untrusted input.
    execOrThrow(db, QStringLiteral("PRAGMA trusted_schema=OFF"), m_location);
    execOrThrow(db, QStringLiteral("PRAGMA cell_size_check=ON"), m_location);
    // Reading the schema here makes a file that is not a database fail at open,
    // and rolls back a journal left behind by a crash.
    execOrThrow(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), m_location);
    const int rc =
        sqlite3_create_function_v2(handle, "UCASE", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, &ucaseFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw PctError(QString::fromUtf8(sqlite3_errstr(rc)), ErrorType::database());
}

void SqliteDialect::setLockWaitHook(const std::shared_ptr<std::function<bool(int)>> &hook)
{
    m_busyWait->hook = hook;
}

SqliteDialect::SqliteDialect() : m_busyWait(std::make_unique<BusyWait>()) {}

SqliteDialect::~SqliteDialect() = default;

QString SqliteDialect::errorText(const QSqlError &error, bool lockHeldByWriter) const
{
    return sqliteErrorText(error, m_location, lockHeldByWriter);
}

QString SqliteDialect::openErrorText(const RegisterAddress &address, const QSqlError &error) const
{
    const QString location = address.filePath();
    const QFileInfo file(location);
    if (file.isDir())
        return DbMessages::isAFolder(location);
    if (!file.exists() && !file.isSymLink()) {
        const QString folder = file.absolutePath();
        return QFileInfo(folder).isDir() ? DbMessages::fileDoesNotExist(location)
                                         : DbMessages::folderDoesNotExist(QDir::toNativeSeparators(folder));
    }
    if (file.isSymLink() && !file.exists())
        return DbMessages::fileDoesNotExist(file.symLinkTarget());
    return sqliteErrorText(error, location);
}

bool SqliteDialect::isForeseen(const QSqlError &error) const
{
    return foreseenSqliteCode(error.nativeErrorCode().toInt());
}

std::optional<qint64> SqliteDialect::changeCounter(QSqlDatabase &db) const
{
    // Changes when another connection commits; this connection's own writes
    // leave it as it is. Answered from the connection's cache when nothing
    // changed, so a poll reads no more than the file's first page.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        throw engineError(q.lastError());
    return q.value(0).toLongLong();
}

void SqliteDialect::streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                               const std::function<void(const QList<SqlColumn> &)> &onColumns,
                               const std::function<void(const SqlRow &)> &onRow) const
{
    sqlite3 *handle = nativeHandle(db);
    if (!handle)
        return SqlDialect::streamRows(db, sql, values, onColumns, onRow);
    auto fail = [&](int code) {
        return sqliteError(code, QString::fromUtf8(sqlite3_errmsg(handle)), m_location);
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
        throw sqliteError(q.lastError(), m_location);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void SqliteDialect::copyDatabaseTo(QSqlDatabase &, const QString &target, int waitMs,
                                   const std::function<void(int)> &onWait) const
{
    // A connection of its own: VACUUM INTO cannot run inside a transaction, and
    // the upgrade copies the register while it holds the write lock.
    ReadHandle source(m_location);
    if (source.rc != SQLITE_OK)
        throw PctError(
            formatErrorCode(quint32(source.rc), sqliteErrorText(source.rc, source.message(), m_location)),
            ErrorType::database());
    BusyWait wait;
    wait.timeoutMs = waitMs;
    wait.onWait = onWait;
    sqlite3_busy_handler(source.db, &shortSleepBusyHandler, &wait);

    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(source.db, "VACUUM INTO ?1", -1, &statement, nullptr);
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    const QByteArray name = QFile::encodeName(target);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // A writer may take the lock between the copy's reads; the copy starts
        // over from an empty target while there is time left.
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline)
            break;
        sqlite3_reset(statement);
        wait.timeoutMs = int(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        if (::truncate(name.constData(), 0) != 0 && errno != ENOENT)
            break;
        QFile::remove(target + QStringLiteral("-journal"));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE)
        throw PctError(
            formatErrorCode(quint32(rc),
                            sqliteErrorText(rc, QString::fromUtf8(sqlite3_errmsg(source.db)), m_location)),
            ErrorType::database());
}

QStringList SqliteDialect::integrityProblems(QSqlDatabase &db, bool quick) const
{
    sqlite3 *handle = nativeHandle(db);
    if (!handle)
        throw PctError(QStringLiteral("The SQLite driver did not provide its connection handle."),
                       ErrorType::database());
    return integrityLines(handle, quick);
}

QStringList SqliteDialect::checkFile(const QString &path, bool quick)
{
    ReadHandle file(path);
    if (file.rc != SQLITE_OK)
        return {file.message()};
    return integrityLines(file.db, quick);
}

void SqliteDialect::setBusyWait(QSqlDatabase &, int ms, const std::function<void(int)> &onWait) const
{
    m_busyWait->timeoutMs = ms;
    m_busyWait->onWait = onWait;
}

void SqliteDialect::checkWritable(QSqlDatabase &db) const
{
    // The engine falls back to reading when the file cannot be written; the
    // journal beside it needs the folder to be writable.
    sqlite3 *handle = nativeHandle(db);
    // The journal lies beside the real file, not beside a link to it.
    const QFileInfo real(realFilePath(m_location));
    const QByteArray file = QFile::encodeName(real.absoluteFilePath());
    if ((handle && sqlite3_db_readonly(handle, "main") == 1) || ::access(file.constData(), W_OK) != 0)
        throw PctError(DbMessages::fileReadOnly(m_location), ErrorType::database());
    const QString folder = real.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw PctError(DbMessages::folderNotWritable(folder, QString::fromLocal8Bit(std::strerror(errno))),
                       ErrorType::os());
}

QString SqliteDialect::realFilePath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

void SqliteDialect::createEmptyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        throw PctError(f.errorString(), ErrorType::os());
}

void SqliteDialect::discardNew(const RegisterAddress &address) const
{
    QFile::remove(address.filePath());
}
