#include "core/history/ChangeWatcher.h"

#include "core/Error.h"
#include "core/db/Query.h"
#include "core/history/History.h"

#include <QHash>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int defaultIntervalMs = 1000;
constexpr int longestRetryMs = 60000;

const QString selectRows = QStringLiteral(
    "SELECT ID,ChangedAt,UserName,TableName,RecordID,Action FROM tblHistory WHERE %1 ORDER BY ID;");

// The history row a notice names (see ChangeNoticePayload); 0 when unreadable.
qint64 noticedRow(const QString &payload)
{
    return payload.section(u':', 2, 2).toLongLong();
}

} // namespace

ChangeWatcher::ChangeWatcher(QObject *parent)
    : QObject(parent), m_timer(new QTimer(this)), m_retry(new QTimer(this))
{
    m_timer->setInterval(defaultIntervalMs);
    m_retry->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ChangeWatcher::check);
    connect(m_retry, &QTimer::timeout, this, &ChangeWatcher::reconnect);
}

ChangeWatcher::~ChangeWatcher()
{
    stop();
}

void ChangeWatcher::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

int ChangeWatcher::interval() const
{
    return m_timer->interval();
}

void ChangeWatcher::start(Connection &watched)
{
    stop();
    m_connection.openLike(watched);
    try {
        Query query(m_connection);
        query.setSql(QStringLiteral("SELECT MAX(ID) AS Seen FROM tblHistory;"));
        query.open();
        m_lastSeen = qint64(query.field(QStringLiteral("Seen")).asFloat());
        query.close();
        const std::optional<qint64> counter = m_connection.dialect().changeCounter(m_connection.database());
        m_polls = counter.has_value();
        m_counter = counter.value_or(-1);
        // A look at a file never waits for its lock: the next poll looks
        // again. Waiting would hold the window for the whole lock wait, and a
        // long write of the window's own (an import, whose progress lets this
        // timer run) would wait for its own watcher.
        if (m_polls)
            m_connection.setBusyTimeout(0);
        if (!m_polls)
            listen();
    } catch (...) {
        m_connection.close();
        throw;
    }
    m_watched = &watched;
    m_lost = false;
    m_catchUp = false;
    m_pendingIds.clear();
    m_retryMs = 0;
    if (!m_paused)
        m_timer->start();
}

void ChangeWatcher::stop()
{
    m_timer->stop();
    m_retry->stop();
    delete m_notifier;
    m_notifier = nullptr;
    m_watched = nullptr;
    if (m_connection.isOpen())
        m_connection.close();
}

void ChangeWatcher::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (!m_watched)
        return;
    if (paused) {
        m_timer->stop();
        return;
    }
    m_timer->start();
    check();
}

void ChangeWatcher::listen()
{
    delete m_notifier;
    m_notifier = nullptr;
    const int socket = m_connection.dialect().listenForChanges(m_connection.database());
    if (socket < 0)
        return;
    m_notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ChangeWatcher::noticesArrived);
    m_listened = m_connection.generation();
}

void ChangeWatcher::check()
{
    if (!m_watched || m_paused || m_lost)
        return;
    if (!m_polls) {
        // Notices come by themselves; a look at the connection finds it lost
        // even when no notice is due.
        noticesArrived();
        return;
    }
    try {
        const qint64 counter = m_connection.dialect().changeCounter(m_connection.database()).value_or(-1);
        if (counter == m_counter)
            return;
        readSince(m_lastSeen);
        m_counter = counter; // after the read: a failed one is tried again
    } catch (const PctError &) {
        // Locked by a writer, or the share is away for a moment: the next poll tries again.
    }
}

void ChangeWatcher::noticesArrived()
{
    if (!m_watched || m_lost)
        return;
    // Reading the rows may queue further notices without the socket telling
    // again: taken until none are left.
    for (;;) {
        const std::optional<QStringList> notices =
            m_connection.dialect().takeChangeNotices(m_connection.database());
        if (!notices) {
            connectionLost();
            return;
        }
        for (const QString &payload : *notices)
            if (const qint64 row = noticedRow(payload); row > 0)
                m_pendingIds << row;
        if (m_paused || (m_pendingIds.isEmpty() && !m_catchUp))
            return;
        const QList<qint64> ids = std::exchange(m_pendingIds, {});
        const bool catchUp = std::exchange(m_catchUp, false);
        try {
            if (catchUp)
                readSince(m_lastSeen);
            readRevisions(ids);
            if (m_connection.generation() != m_listened) {
                // A statement found the connection lost and opened it again,
                // without the listening.
                listen();
                m_catchUp = true;
            }
        } catch (const PctError &) {
            // Read again with the next notice, or once connected again.
            m_pendingIds = ids + m_pendingIds;
            m_catchUp = m_catchUp || catchUp;
            if (m_connection.dialect().connectionLost(m_connection.database()))
                connectionLost();
            return;
        }
    }
}

void ChangeWatcher::connectionLost()
{
    delete m_notifier;
    m_notifier = nullptr;
    m_lost = true;
    m_retryMs = 0;
    m_retry->start(0);
}

void ChangeWatcher::reconnect()
{
    if (!m_watched)
        return;
    try {
        m_connection.close();
        m_connection.openLike(*m_watched);
        listen();
    } catch (const PctError &) {
        // The server is still away: wait longer each time, up to a minute.
        m_retryMs = std::min(std::max(m_retryMs * 2, interval()), longestRetryMs);
        m_retry->start(m_retryMs);
        return;
    }
    m_lost = false;
    m_retryMs = 0;
    // What others changed while nobody listened.
    m_catchUp = true;
    emit reconnected();
    noticesArrived();
}

void ChangeWatcher::readSince(qint64 after)
{
    report(QStringLiteral("ID > :After"), {}, after);
}

void ChangeWatcher::readRevisions(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    // Numbers only: the list is written into the statement.
    report(QStringLiteral("ID IN (%1)").arg(numbers.join(u',')), ids, 0);
}

void ChangeWatcher::report(const QString &where, const QList<qint64> &ids, qint64 after)
{
    Query query(m_connection);
    query.setSql(selectRows.arg(where));
    if (ids.isEmpty())
        query.setParam(QStringLiteral("After"), after);
    query.open();
    QList<RecordChange> changes;
    QHash<QPair<QString, int>, int> byRecord;
    for (query.first(); !query.eof(); query.next()) {
        const qint64 id = qint64(query.field(QStringLiteral("ID")).asFloat());
        m_lastSeen = std::max(m_lastSeen, id);
        const QString table = query.field(QStringLiteral("TableName")).asString();
        if (m_watched->isOwnHistory(id) || table == HistoryTable::history)
            continue;
        RecordChange change;
        change.table = table;
        change.recordId = query.field(QStringLiteral("RecordID")).asInteger();
        change.action = query.field(QStringLiteral("Action")).asString();
        change.userName = query.field(QStringLiteral("UserName")).asString();
        change.changedAt = query.field(QStringLiteral("ChangedAt")).asDateTime();
        change.revision = id;
        const QPair<QString, int> key(change.table, change.recordId);
        if (const auto it = byRecord.constFind(key); it != byRecord.constEnd()) {
            changes[*it] = change;
        } else {
            byRecord.insert(key, int(changes.size()));
            changes.append(change);
        }
    }
    query.close();
    if (!changes.isEmpty())
        emit changed(changes);
}
