#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Messages.h"
#include "core/db/RegisterAddress.h"
#include "core/db/SqlDialect.h"
#include "core/db/SqlTranslator.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>

namespace {

// Held for the length of one upgrade step's transaction; any number that no
// other program on the same database uses for an advisory lock will do.
constexpr qint64 UpgradeLockKey = 0x5063745570677264; // "PctUpgrd"

// The server folds names to lower case; the register's own spelling is shown.
const char *const registerTables[] = {
    "tblSettings",      "tblContracts",  "tblEmailTemplates",  "tblLinkedFiles",      "tblAdministrators",
    "tblPartys",        "tblPartyLinks", "tblAccessControl",   "tblReminderSettings", "tblReminderLog",
    "tblReminderMarks", "tblHistory",    "tblRegisterIdentity"};

QString registerSpelling(const QString &name)
{
    for (const char *t : registerTables)
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t);
    return name;
}

// The server's words without the "ERROR:" in front and the blanks after.
QString serverText(const QSqlError &error)
{
    QString text = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    // The first line says it; the rest points into the statement.
    text = text.trimmed().section(u'\n', 0, 0).trimmed();
    for (const char *prefix : {"ERROR:", "FATAL:"})
        if (text.startsWith(QLatin1String(prefix)))
            text = text.mid(int(qstrlen(prefix))).trimmed();
    return text;
}

bool isConnectionLoss(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    const QString text = serverText(error);
    return code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
           code == QLatin1String("57P02") || code == QLatin1String("57P03") ||
           text.contains(QLatin1String("server closed the connection"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("terminating connection"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("no connection to the server"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("connection to server was lost"), Qt::CaseInsensitive);
}

class ConvertingRow : public SqlRow
{
public:
    ConvertingRow(const QSqlQuery &q, const PostgresDialect &dialect) : m_q(q), m_dialect(dialect) {}
    QVariant value(int column) const override { return m_dialect.fromStorage(m_q.value(column)); }
    bool isNull(int column) const override { return m_q.isNull(column); }

private:
    const QSqlQuery &m_q;
    const PostgresDialect &m_dialect;
};

const PGresult *resultOf(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_result*") != 0)
        return nullptr;
    return *static_cast<PGresult *const *>(handle.constData());
}

// The server's own type numbers (pg_type) of the columns a register has.
enum : Oid
{
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    BpcharOid = 1042,
    VarcharOid = 1043,
    TimestampOid = 1114,
};

// Rows of a whole result read straight from libpq's text: a large list reads
// millions of values, and Qt's driver turns each date into a QDateTime that
// the register then turns back into its stored text. Values come out as
// ConvertingRow gives them (whole numbers and flags as qlonglong, dates in
// the stored form); anything else, or a date in another shape, goes through it.
class RawRow : public SqlRow
{
public:
    RawRow(const QSqlQuery &q, const PGresult *result, const PostgresDialect &dialect)
        : m_converting(q, dialect), m_q(q), m_result(result)
    {
        const int n = PQnfields(result);
        m_types.reserve(n);
        for (int c = 0; c < n; ++c)
            m_types.append(PQftype(result, c));
    }
    QVariant value(int column) const override
    {
        const int row = m_q.at();
        if (column < 0 || column >= m_types.size() || PQgetisnull(m_result, row, column))
            return m_converting.value(column);
        const char *text = PQgetvalue(m_result, row, column);
        const int length = PQgetlength(m_result, row, column);
        switch (m_types.at(column)) {
        case BoolOid:
            return QVariant(qlonglong(text[0] == 't'));
        case Int2Oid:
        case Int4Oid:
        case Int8Oid: {
            bool ok = false;
            const qlonglong n = QByteArrayView(text, length).toLongLong(&ok);
            return ok ? QVariant(n) : m_converting.value(column);
        }
        case TextOid:
        case BpcharOid:
        case VarcharOid:
            return QVariant(QString::fromUtf8(text, length));
        case TimestampOid:
            // "yyyy-MM-dd HH:mm:ss" is the stored form already; fractions of a
            // second, years past 9999 and the like take the long way.
            if (length == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':')
                return QVariant(QString::fromLatin1(text, length));
            return m_converting.value(column);
        default:
            return m_converting.value(column);
        }
    }
    bool isNull(int column) const override
    {
        if (column < 0 || column >= m_types.size())
            return m_q.isNull(column);
        return PQgetisnull(m_result, m_q.at(), column);
    }

private:
    ConvertingRow m_converting;
    const QSqlQuery &m_q;
    const PGresult *m_result;
    QList<Oid> m_types;
};

} // namespace

QString PostgresDialect::translate(const QString &sql) const
{
    static const SqlTranslationRules rules = SqlTranslationRules::postgresql();
    return translateSql(sql, rules);
}

void PostgresDialect::configure(QSqlDatabase &db, const RegisterAddress &address, int busyTimeoutMs) const
{
    m_shown = address.shown();
    const RegisterAddress::Server &server = address.server();
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(server.database);
    db.setUserName(server.user);
    // The password, if any, is the connection's to set.
    db.setPassword(QString());
    QStringList options;
    bool timeoutGiven = false;
    for (const auto &o : server.options) {
        options << o.first + QLatin1Char('=') + o.second;
        timeoutGiven = timeoutGiven || o.first == QLatin1String("connect_timeout");
    }
    // An unreachable server is reported within seconds, never waited on for minutes.
    if (!timeoutGiven)
        options << QStringLiteral("connect_timeout=%1").arg(ConnectTimeoutSeconds);
    // A network that drops without a word is noticed within about a minute,
    // not after the system's two hours of TCP silence.
    options << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=30")
            << QStringLiteral("keepalives_interval=10") << QStringLiteral("keepalives_count=3");
    options << QStringLiteral("application_name=Pactora");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    m_lockTimeoutMs = busyTimeoutMs;
}

void PostgresDialect::afterOpen(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    // A statement waits for another user's row or table lock as long as the
    // busy timeout says, then fails as "busy" like on a file.
    for (const QString &sql : {QStringLiteral("SET lock_timeout = %1").arg(m_lockTimeoutMs),
                               QStringLiteral("SET client_min_messages = warning"),
                               QStringLiteral("SET standard_conforming_strings = on")}) {
        if (!q.exec(sql))
            throw PctError(errorText(q.lastError()), ErrorType::database());
    }
    schemaChanged(db);
}

QVariant PostgresDialect::toStorage(const QVariant &value) const
{
    // Every value goes as text the server converts to the column's type, so
    // an integer fits a boolean column as it does on SQLite.
    if (value.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QString text = DateText::toStorage(value.toDateTime());
        return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
    }
    case QMetaType::QDate: {
        const QString text = DateText::toStorage(value.toDate());
        return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return value;
    default:
        return value.toString();
    }
}

QVariant PostgresDialect::fromStorage(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                              : QVariant(qlonglong(value.toBool()));
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(DateText::toStorage(value.toDateTime()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(DateText::toStorage(value.toDate()));
    default:
        return value;
    }
}

void PostgresDialect::afterKeysWritten(QSqlDatabase &db, const QString &table) const
{
    static const SqlTranslationRules rules = SqlTranslationRules::postgresql();
    // The history's key is generated too, though no insert asks for it back;
    // it must go on above the rows copied, or a later change would get a
    // smaller revision than an earlier one.
    if (!rules.returningTables.contains(table.toLower()) && table.toLower() != QLatin1String("tblhistory"))
        return;
    // The table name is one of the register's own, never outside input.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
                    "SELECT setval(pg_get_serial_sequence('%1', 'id'), COALESCE(MAX(ID), 0) + 1, false) "
                    "FROM %1")
                    .arg(table.toLower())))
        throw PctError(errorText(q.lastError()), ErrorType::database());
}

void PostgresDialect::lockForUpgrade(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(UpgradeLockKey)))
        throw PctError(errorText(q.lastError(), true), ErrorType::database());
}

std::optional<bool> PostgresDialect::trySessionLock(QSqlDatabase &db, qint64 key) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_try_advisory_lock(%1)").arg(key)) || !q.next())
        throw PctError(errorText(q.lastError()), ErrorType::database());
    return q.value(0).toBool();
}

void PostgresDialect::releaseSessionLock(QSqlDatabase &db, qint64 key) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(key)))
        throw PctError(errorText(q.lastError()), ErrorType::database());
}

QStringList PostgresDialect::userTables(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE c.relkind IN ('r', 'p') AND n.nspname = current_schema() ORDER BY c.oid")))
        throw PctError(errorText(q.lastError()), ErrorType::database());
    QStringList names;
    while (q.next())
        names << registerSpelling(q.value(0).toString());
    return names;
}

void PostgresDialect::discardMade(QSqlDatabase &db) const
{
    // One transaction: the database is empty again, or left as it was.
    const QStringList tables = userTables(db);
    QSqlQuery q(db);
    auto run = [&](const QString &sql) {
        if (!q.exec(sql))
            throw PctError(errorText(q.lastError()), ErrorType::database());
    };
    run(QStringLiteral("BEGIN"));
    try {
        // The names come from the server's own catalogue.
        for (const QString &table : tables)
            run(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(table.toLower()));
        run(QStringLiteral("COMMIT"));
    } catch (const PctError &) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void PostgresDialect::copyDatabaseTo(QSqlDatabase &, const QString &, int,
                                     const std::function<void(int)> &) const
{
    throw PctError(QStringLiteral("A register on a server is backed up with \"pactora-cli copy\"."),
                   ErrorType::database());
}

QStringList PostgresDialect::integrityProblems(QSqlDatabase &, bool) const
{
    // The server keeps its own storage sound; there is no check to run from here.
    return {};
}

QStringList PostgresDialect::copyProblems(const QString &copy) const
{
    return SqliteDialect::checkFile(copy, false);
}

namespace {

struct WriteState
{
    bool readOnly = false; // the server (a standby, a read-only default) takes no writes
    bool granted = true;   // the role may change the register's rows
    QString role;
};

WriteState writeState(QSqlDatabase &db, const PostgresDialect &dialect)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT current_setting('transaction_read_only'), "
                               "has_table_privilege('tblsettings', 'UPDATE') AND "
                               "has_table_privilege('tblcontracts', 'INSERT') AND "
                               "has_table_privilege('tblcontracts', 'UPDATE') AND "
                               "has_table_privilege('tblcontracts', 'DELETE'), current_user")) ||
        !q.next())
        throw PctError(dialect.errorText(q.lastError()), ErrorType::database());
    WriteState state;
    state.readOnly = q.value(0).toString() == QLatin1String("on");
    state.granted = q.value(1).toBool();
    state.role = q.value(2).toString();
    return state;
}

} // namespace

void PostgresDialect::checkWritable(QSqlDatabase &db) const
{
    const WriteState state = writeState(db, *this);
    if (state.readOnly)
        throw PctError(DbMessages::serverReadOnly(m_shown), ErrorType::database());
    if (!state.granted)
        throw PctError(DbMessages::noWriteGrant(m_shown, state.role), ErrorType::database());
}

ReadOnlyCause PostgresDialect::readOnlyCause(QSqlDatabase &db) const
{
    const WriteState state = writeState(db, *this);
    return state.readOnly  ? ReadOnlyCause::ServerReadOnly
           : state.granted ? ReadOnlyCause::None
                           : ReadOnlyCause::NoWriteGrant;
}

void PostgresDialect::setBusyWait(QSqlDatabase &db, int ms, const std::function<void(int)> &) const
{
    m_lockTimeoutMs = ms;
    if (db.isValid() && db.isOpen())
        QSqlQuery(db).exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
}

QString PostgresDialect::errorText(const QSqlError &error, bool lockHeldByWriter) const
{
    const QString code = error.nativeErrorCode();
    const QString text = serverText(error);
    if (code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("40001"))
        return DbMessages::busy(lockHeldByWriter, text);
    if (isConnectionLoss(error))
        return DbMessages::connectionLost(text);
    if (code == QLatin1String("42P01") && text.contains(QLatin1String("tblsettings"), Qt::CaseInsensitive))
        return DbMessages::notARegisterDatabase(m_shown, text);
    if (code == QLatin1String("25006"))
        return DbMessages::serverReadOnly(m_shown);
    if (code == QLatin1String("42501"))
        return DbMessages::serverRefused(m_shown, text);
    return text;
}

bool PostgresDialect::isForeseen(const QSqlError &error) const
{
    // Busy, a lost connection, a read-only server, a missing grant: met in
    // normal work and said plainly, never a fault to report.
    const QString code = error.nativeErrorCode();
    for (const char *c : {"55P03", "40P01", "40001", "25006", "42501"})
        if (code == QLatin1String(c))
            return true;
    return isConnectionLoss(error);
}

void PostgresDialect::schemaChanged(QSqlDatabase &db) const
{
    // Read here, never while a result is being read: a second statement then
    // would cut the first one's rows short.
    m_tableNames.clear();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT c.oid, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
            "c.relnamespace WHERE c.relkind IN ('r', 'p', 'v') AND n.nspname = current_schema()")))
        throw PctError(errorText(q.lastError()), ErrorType::database());
    while (q.next())
        m_tableNames.insert(q.value(0).toUInt(), q.value(1).toString());
}

QList<SqlColumn> PostgresDialect::columnsOf(const QSqlQuery &query) const
{
    // Qt's driver leaves the table of a column empty; libpq knows it by oid.
    QList<SqlColumn> columns = SqlDialect::columnsOf(query);
    // The server folds the names it hands back to lower case; a name the
    // statement spells is given back as spelt there, as on a file (the
    // headings of a report's tables show them).
    QHash<QString, QString> spelt;
    for (const SqlToken &t : tokenizeSql(query.lastQuery()))
        if (t.kind == SqlToken::Word && !spelt.contains(t.text.toString().toLower()))
            spelt.insert(t.text.toString().toLower(), t.text.toString());
    for (SqlColumn &column : columns)
        column.name = spelt.value(column.name, column.name);
    const PGresult *result = resultOf(query);
    if (!result)
        return columns;
    for (int c = 0; c < columns.size(); ++c) {
        const quint32 oid = PQftable(result, c);
        if (oid != InvalidOid)
            columns[c].table = m_tableNames.value(oid);
    }
    return columns;
}

bool PostgresDialect::canPrepare(const QString &sql) const
{
    const QString head = sql.trimmed().section(u' ', 0, 0).section(u'\n', 0, 0).toUpper();
    for (const char *verb : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"})
        if (head == QLatin1String(verb))
            return true;
    return false;
}

namespace {

// libpq's connection behind Qt's driver; none before the open.
PGconn *pgConnection(QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// The channel every register's writers notify on; a database has its own.
constexpr char changeChannel[] = "pactora_changes";

} // namespace

QString PostgresDialect::changeNoticeSql() const
{
    return QStringLiteral("SELECT pg_notify('%1', :Payload) AS Notified;").arg(QLatin1String(changeChannel));
}

int PostgresDialect::listenForChanges(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("LISTEN %1").arg(QLatin1String(changeChannel))))
        throw engineError(q.lastError());
    PGconn *connection = pgConnection(db);
    return connection ? PQsocket(connection) : -1;
}

std::optional<QStringList> PostgresDialect::takeChangeNotices(QSqlDatabase &db) const
{
    PGconn *connection = pgConnection(db);
    if (!connection || PQstatus(connection) != CONNECTION_OK)
        return std::nullopt;
    // Reads what the socket holds without waiting; notices that came while a
    // statement ran are already queued.
    if (PQconsumeInput(connection) == 0 || PQstatus(connection) != CONNECTION_OK)
        return std::nullopt;
    QStringList payloads;
    while (PGnotify *notice = PQnotifies(connection)) {
        if (qstrcmp(notice->relname, changeChannel) == 0)
            payloads << QString::fromUtf8(notice->extra);
        PQfreemem(notice);
    }
    return payloads;
}

bool PostgresDialect::connectionLost(QSqlDatabase &db) const
{
    PGconn *connection = pgConnection(db);
    if (!connection)
        return false;
    // A server that ended the connection meanwhile has said so on the socket:
    // reading what is there (without waiting, and without parsing it, which
    // stays with whoever reads the results) lets libpq mark it bad before a
    // statement is sent into the void. The farewell and the end may take one
    // read each.
    for (int read = 0; read < 2 && PQstatus(connection) == CONNECTION_OK; ++read)
        PQconsumeInput(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

bool PostgresDialect::needsPassword(const QSqlError &error) const
{
    const QString text = serverText(error);
    return text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("password authentication failed"));
}

QString PostgresDialect::openErrorText(const RegisterAddress &address, const QSqlError &error) const
{
    const QString &shown = address.shown();
    const QString text = serverText(error);
    if (needsPassword(error))
        return DbMessages::passwordRefused(shown, text);
    if (text.contains(QLatin1String("database")) && text.contains(QLatin1String("does not exist")))
        return DbMessages::databaseDoesNotExist(shown, text);
    for (const char *unreachable :
         {"Connection refused", "timeout expired", "could not translate host name",
          "No such file or directory", "Network is unreachable", "No route to host", "could not connect"})
        if (text.contains(QLatin1String(unreachable), Qt::CaseInsensitive))
            return DbMessages::serverUnreachable(shown, text);
    return text;
}

void PostgresDialect::streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                 const std::function<void(const QList<SqlColumn> &)> &onColumns,
                                 const std::function<void(const SqlRow &)> &onRow) const
{
    // Not forward-only: the whole result arrives at once, so the receiver of
    // the rows may run statements of its own on this connection meanwhile.
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw PctError(errorText(q.lastError()), ErrorType::database());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw PctError(errorText(q.lastError()), ErrorType::database());
    onColumns(columnsOf(q));
    // The whole result is one of libpq's, its rows numbered as the query's.
    const PGresult *result = resultOf(q);
    if (result && PQntuples(result) == q.size()) {
        const RawRow row(q, result, *this);
        while (q.next())
            onRow(row);
    } else {
        const ConvertingRow row(q, *this);
        while (q.next())
            onRow(row);
    }
    if (q.lastError().isValid())
        throw PctError(errorText(q.lastError()), ErrorType::database());
}
