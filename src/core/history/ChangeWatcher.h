#pragma once

#include "core/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

// A record another user changed, as its latest history row tells it.
struct RecordChange
{
    QString table; // see HistoryTable
    int recordId = 0;
    QString action; // see HistoryAction; "delete" when the record went
    QString userName;
    QDateTime changedAt;
    qint64 revision = 0; // the latest history row seen for the record
};

// Watches an open register for changes others make, through a read
// connection of its own. On a file it polls a counter the engine keeps
// (about once a second; while nothing changed that costs a lock and the
// file's first page); on a server it listens for the notices writers send
// when their change commits.
// Either way it then reads the history rows it has not seen, so it knows
// what changed, who changed it and when, and leaves out the rows the watched
// connection wrote itself: a window's own saves never come back to it.
//
// A server connection that is lost is opened again (waiting longer after
// each failure) and the changes made meanwhile are read then. A register
// that cannot be read for a moment (locked, on a share that went away) is
// tried again at the next poll.
class ChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ChangeWatcher(QObject *parent = nullptr);
    ~ChangeWatcher() override;

    // Watches the register `watched` has open; its writes are the own ones.
    // `watched` must stay alive until stop(). Raises PctError when the
    // register cannot be watched (no history yet, the server refuses).
    void start(Connection &watched);
    void stop();
    bool isWatching() const { return m_watched != nullptr; }

    // Paused, nothing is read: a file is not polled and a server's notices
    // wait; resuming reads what came meanwhile.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // Milliseconds between two polls of a file, and between two looks at a
    // server connection's health.
    void setInterval(int ms);
    int interval() const;

    // Polls now (a file), or reads the notices that came (a server).
    void check();

    // The watcher's own connection (for tests that end it).
    Connection &connection() { return m_connection; }
    bool isListening() const { return m_notifier != nullptr; }

signals:
    // Records others changed, each once with its latest change, oldest first.
    void changed(const QList<RecordChange> &changes);
    // The lost server connection is open again and listening.
    void reconnected();

private:
    void open();
    void listen();
    void noticesArrived();
    void connectionLost();
    void reconnect();
    void readSince(qint64 after);
    void readRevisions(const QList<qint64> &ids);
    void report(const QString &where, const QList<qint64> &ids, qint64 after);

    Connection *m_watched = nullptr;
    Connection m_connection;
    QTimer *m_timer;
    QTimer *m_retry;
    QSocketNotifier *m_notifier = nullptr;
    bool m_paused = false;
    bool m_polls = false; // a file: polls the counter
    bool m_lost = false;
    qint64 m_counter = -1;
    qint64 m_lastSeen = 0;      // the highest history row read
    QList<qint64> m_pendingIds; // notices heard while paused
    bool m_catchUp = false;     // rows after m_lastSeen to read when resumed
    int m_retryMs = 0;
    quint64 m_listened = 0; // the connection's generation that listens
};
