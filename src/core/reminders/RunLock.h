#pragma once

#include <QDateTime>
#include <QString>

class Connection;

// Keeps two reminder runs on one register from overlapping (two machines'
// timers): a server's advisory lock, which ends with the session, or on a
// file the lock row of tblReminderSettings with an expiry, so that a run
// that was killed holds nobody up for longer than that.
class RunLock
{
public:
    explicit RunLock(Connection &connection);
    ~RunLock();
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // True when this run holds the lock now; false when another run does.
    bool tryAcquire(const QDateTime &now);
    // Pushes the expiry on while the run goes on (a file's lock row).
    void renew(const QDateTime &now);
    void release();

    // How long a file's lock lasts without being renewed.
    static constexpr int ExpirySeconds = 15 * 60;

private:
    bool updateRow(const QString &sql, const QDateTime &now);

    Connection &m_connection;
    QString m_owner;
    bool m_held = false;
    bool m_onServer = false;
};
