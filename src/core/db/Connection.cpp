#include "core/db/Connection.h"

#include "core/Error.h"
#include "core/db/Messages.h"

#include <QAtomicInt>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("pactora-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

Connection::Connection() : m_name(nextConnectionName()), m_dialect(std::make_unique<SqliteDialect>()) {}

Connection::~Connection()
{
    close();
    m_prepared.clear();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString Connection::errorText(const QSqlError &error) const
{
    return m_dialect->errorText(error);
}

void Connection::open(const RegisterAddress &address)
{
    close();
    // Rights are worked out anew for every register opened.
    m_rights = 255;
    m_openNeedsPassword = false;
    m_lastIdentity = QVariant();
    // What is wrong with a server address was said, without its password, when it was read.
    if (!address.error().isEmpty())
        throw PctError(address.error(), ErrorType::database()).setForeseen(true);
    m_address = address;
    m_dialect = dialectFor(address);
    if (!m_db.isValid() || m_db.driverName() != m_dialect->driverName()) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    }
    if (!m_db.isValid())
        throw PctError(
            QStringLiteral("The database driver %1 is not available.").arg(m_dialect->driverName()),
            ErrorType::database());
    m_dialect->setLockWaitHook(m_lockWaitHook);
    openDatabase();
}

void Connection::reachServer()
{
    if (!m_connectWaitHook || !m_address.isServer())
        return;
    // Statements run meanwhile (a timer of the window's) find the connection
    // still being made, and fail as on a lost one.
    if (m_reaching)
        throw PctError(DbMessages::connectionLost(QStringLiteral("the connection is being made")),
                       ErrorType::database())
            .setForeseen(true);
    m_reaching = true;
    const auto reached = qScopeGuard([this] { m_reaching = false; });
    const RegisterAddress address = m_address;
    bool needsPassword = false;
    try {
        m_connectWaitHook(address.shown(), [address, &needsPassword] {
            Connection trial;
            try {
                trial.open(address);
            } catch (const PctError &) {
                needsPassword = trial.openNeedsPassword();
                throw;
            }
        });
    } catch (...) {
        m_openNeedsPassword = needsPassword;
        throw;
    }
}

void Connection::openDatabase()
{
    reachServer();
    ++m_generation;
    m_prepared.clear();
    m_dialect->configure(m_db, m_address, m_busyTimeoutMs);
    // Kept in memory for this connection alone, so it can connect again.
    if (m_address.hasPassword())
        m_db.setPassword(m_address.password());
    if (!m_db.open()) {
        m_openNeedsPassword = m_dialect->needsPassword(m_db.lastError());
        // Whatever keeps a register from opening is the user's to mend, not a fault.
        PctError error(m_dialect->openErrorText(m_address, m_db.lastError()), ErrorType::database());
        error.setForeseen(true);
        m_db.close();
        throw error;
    }
    try {
        m_dialect->afterOpen(m_db);
    } catch (...) {
        m_db.close();
        throw;
    }
    m_opened = true;
}

bool Connection::connectionGone()
{
    // The server's driver counts a connection the server ended as closed.
    return m_lost || !m_db.isOpen() || m_dialect->connectionLost(m_db);
}

void Connection::ensureConnected()
{
    if (!m_opened || !connectionGone())
        return;
    m_lost = true;
    if (m_transactionDepth > 0)
        throw PctError(DbMessages::connectionLost(QStringLiteral("the server ended the connection")),
                       ErrorType::database())
            .setForeseen(true);
    // Statements prepared on the lost connection are of no use on the new one.
    m_prepared.clear();
    m_db.close();
    openDatabase();
    m_lost = false;
}

void Connection::setBusyTimeout(int ms, const std::function<void(int)> &onWait)
{
    m_busyTimeoutMs = ms;
    if (isOpen())
        m_dialect->setBusyWait(m_db, ms, onWait);
}

void Connection::close()
{
    m_prepared.clear();
    m_lost = false;
    m_opened = false;
    // A password serves the connection it was given for, and no longer.
    m_address = m_address.withoutPassword();
    if (m_db.isValid())
        m_db.setPassword(QString());
    if (!m_db.isOpen()) {
        m_transactionDepth = 0;
        return;
    }
    m_readOnlyCause = ReadOnlyCause::None;
    if (m_transactionDepth > 0 && !m_dialect->connectionLost(m_db))
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    m_transactionDepth = 0;
    m_db.close();
}

void Connection::discardMadeRegister()
{
    const RegisterAddress made = m_address;
    if (isOpen()) {
        try {
            rollback();
            ensureConnected();
            m_dialect->discardMade(m_db);
        } catch (const PctError &) {
            // The caller reports why the register was not wanted; an empty one stays.
        }
    }
    close();
    m_dialect->discardNew(made);
}

void Connection::setLockWaitHook(LockWaitHook hook)
{
    // Shared with the dialect, which may be replaced at the next open.
    *m_lockWaitHook = std::move(hook);
}

bool Connection::isOpen() const
{
    return m_opened;
}

void Connection::execRaw(const QString &sql)
{
    ensureConnected();
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw m_dialect->engineError(q.lastError());
}

// Nested begins only count; the outermost commit writes, any rollback undoes all.
void Connection::beginTransaction()
{
    if (m_transactionDepth == 0) {
        if (!isOpen())
            throw PctError(QStringLiteral("The database is not open."), ErrorType::database());
        ensureConnected();
        QSqlQuery q(m_db);
        // Waiting here is waiting for the write lock: whoever holds it is writing.
        if (!q.exec(m_dialect->beginTransactionSql()))
            throw PctError(m_dialect->errorText(q.lastError(), true), ErrorType::database());
    }
    ++m_transactionDepth;
}

void Connection::commit()
{
    if (m_transactionDepth == 0)
        return;
    if (m_transactionDepth == 1)
        execRaw(QStringLiteral("COMMIT"));
    --m_transactionDepth;
}

void Connection::rollback()
{
    if (m_transactionDepth == 0)
        return;
    m_transactionDepth = 0;
    // A lost connection took the transaction with it; the server undid it.
    if (m_opened && connectionGone()) {
        m_lost = true;
        return;
    }
    execRaw(QStringLiteral("ROLLBACK"));
}

void Connection::forgetPrepared()
{
    m_prepared.clear();
    if (isOpen())
        m_dialect->schemaChanged(m_db);
}

PreparedStatement *Connection::findPrepared(const QString &sql)
{
    const auto it = m_prepared.find(sql);
    return it == m_prepared.end() ? nullptr : &it->second;
}

PreparedStatement &Connection::addPrepared(const QString &sql, PreparedStatement &&statement)
{
    // A few statements alternate in any one task: start over rather than
    // keep every statement ever run.
    if (m_prepared.size() >= MaxPrepared)
        m_prepared.clear();
    return m_prepared.insert_or_assign(sql, std::move(statement)).first->second;
}

QStringList Connection::tables()
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    ensureConnected();
    return m_dialect->userTables(m_db);
}

void Connection::copyTo(const QString &target, int waitMs, const std::function<void(int)> &onWait)
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    ensureConnected();
    m_dialect->copyDatabaseTo(m_db, target, waitMs, onWait);
}

QStringList Connection::integrityProblems(bool quick)
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    ensureConnected();
    return m_dialect->integrityProblems(m_db, quick);
}

void Connection::beginSnapshot()
{
    if (m_transactionDepth > 0)
        throw PctError(QStringLiteral("A snapshot cannot start inside a transaction."),
                       ErrorType::database());
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database());
    ensureConnected();
    QSqlQuery q(m_db);
    if (!q.exec(m_dialect->beginSnapshotSql()))
        throw PctError(m_dialect->errorText(q.lastError()), ErrorType::database());
    ++m_transactionDepth;
}

void Connection::afterKeysWritten(const QString &table)
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database());
    ensureConnected();
    m_dialect->afterKeysWritten(m_db, table);
}

void Connection::lockForUpgrade()
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database());
    ensureConnected();
    m_dialect->lockForUpgrade(m_db);
}

std::optional<bool> Connection::trySessionLock(qint64 key)
{
    ensureConnected();
    return m_dialect->trySessionLock(m_db, key);
}

void Connection::releaseSessionLock(qint64 key)
{
    ensureConnected();
    m_dialect->releaseSessionLock(m_db, key);
}

ReadOnlyCause Connection::backendReadOnlyCause()
{
    ensureConnected();
    return m_dialect->readOnlyCause(m_db);
}

void Connection::checkWritable()
{
    if (!isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    ensureConnected();
    m_dialect->checkWritable(m_db);
}

void Connection::noteOwnHistory(qint64 id)
{
    static constexpr size_t kept = 4096;
    if (m_ownHistory.contains(id))
        return;
    m_ownHistory.insert(id);
    m_ownHistoryOrder.push_back(id);
    if (m_ownHistoryOrder.size() > kept) {
        m_ownHistory.remove(m_ownHistoryOrder.front());
        m_ownHistoryOrder.pop_front();
    }
}
