/*
 * Holds the reminder run's lock in one of two ways. It is a server session lock under a fixed key,
 * or, when the connection offers none, the owner and expiry columns of the settings row. Each row
 * change is one UPDATE in its own transaction, and it succeeds only when exactly one row changed.
 */
#include "core/reminders/RunLock.h"

#include "core/db/Query.h"
#include "core/db/Transaction.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUuid>

namespace {
constexpr qint64 ReminderRunLockKey = 0x50637452656d6e64; // "PctRemnd"
} // namespace

// The owner joins host name, process ID and a fresh UUID, so no two RunLock objects share an
// owner, even in one process. Renew and release therefore touch only a row this object wrote.
RunLock::RunLock(Connection &connection)
    : m_connection(connection), m_owner(QSysInfo::machineHostName() + QLatin1Char(':') +
                                        QString::number(QCoreApplication::applicationPid()) +
                                        QLatin1Char(':') + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

RunLock::~RunLock()
{
    try {
        release();
    } catch (...) {
        // A file's lock expires; a server's ends with the connection.
    }
}

bool RunLock::updateRow(const QString &sql, const QDateTime &now)
{
    Transaction transaction(m_connection);
    Query query(m_connection);
    query.setSql(sql);
    query.setParam(QStringLiteral("Owner"), m_owner);
    query.setParam(QStringLiteral("Until"), now.addSecs(ExpirySeconds));
    query.setParam(QStringLiteral("Now"), now);
    const bool changed = query.execSql() == 1;
    transaction.commit();
    return changed;
}

bool RunLock::tryAcquire(const QDateTime &now)
{
    // An empty optional means the connection has no session locks, so the lock row is used
    // instead.
    if (const std::optional<bool> taken = m_connection.trySessionLock(ReminderRunLockKey)) {
        m_onServer = true;
        m_held = *taken;
        return m_held;
    }
    // The row is taken only when it is unowned or expired. Example: taken at 10:00, it holds until
    // 10:15; a run at 10:10 finds it held, and one at 10:16 takes it.
    m_held = updateRow(
        QStringLiteral("UPDATE tblReminderSettings SET RunLockOwner = :Owner, RunLockUntil = :Until "
                       "WHERE RunLockOwner = '' OR RunLockOwner IS NULL OR RunLockUntil IS NULL "
                       "OR RunLockUntil < :Now"),
        now);
    return m_held;
}

void RunLock::renew(const QDateTime &now)
{
    if (m_held && !m_onServer)
        updateRow(QStringLiteral(
                      "UPDATE tblReminderSettings SET RunLockUntil = :Until WHERE RunLockOwner = :Owner"),
                  now);
}

void RunLock::release()
{
    if (!m_held)
        return;
    // m_held is cleared before the release itself, so a release that throws is not repeated by the
    // destructor.
    m_held = false;
    if (m_onServer) {
        m_connection.releaseSessionLock(ReminderRunLockKey);
        return;
    }
    updateRow(QStringLiteral("UPDATE tblReminderSettings SET RunLockOwner = '', RunLockUntil = NULL "
                             "WHERE RunLockOwner = :Owner"),
              QDateTime::currentDateTime());
}
