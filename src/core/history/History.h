#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Connection;

// The register's history of changes: one row per changed field, written in
// the write transaction of the change itself, so a change and its history
// land together or not at all. A record's revision is the ID of its latest
// history row; IDs only grow, so a larger revision is a later change.

namespace HistoryTable {
inline const QString contracts = QStringLiteral("tblContracts");
inline const QString parties = QStringLiteral("tblPartys");
inline const QString administrators = QStringLiteral("tblAdministrators");
inline const QString history = QStringLiteral("tblHistory");
inline const QString settings = QStringLiteral("tblSettings");
inline const QString templates = QStringLiteral("tblEmailTemplates");
// One record, ID 0, whose fields are the listed SIDs with their rights.
inline const QString access = QStringLiteral("tblAccessControl");
} // namespace HistoryTable

namespace HistoryAction {
inline const QString insert = QStringLiteral("insert");
inline const QString update = QStringLiteral("update");
inline const QString remove = QStringLiteral("delete");
inline const QString trim = QStringLiteral("trim");
} // namespace HistoryAction

// A record's fields as text, in a fixed order, named as the register names them.
using FieldValues = QList<std::pair<QString, QString>>;

struct FieldChange
{
    QString field;
    QString oldValue;
    QString newValue;
};

// The fields whose text differs; a field missing on one side counts as empty.
QList<FieldChange> ChangedFields(const FieldValues &before, const FieldValues &after);

// Writes one history row per change, stamped now with the connection's actor.
// Runs inside the caller's write transaction (one of its own when there is none).
void RecordHistory(Connection &connection, const QString &table, int recordId, const QString &action,
                   const QList<FieldChange> &changes);

struct HistoryEntry
{
    qint64 id = 0;
    QDateTime changedAt;
    QString userSid;
    QString userName;
    QString table;
    int recordId = 0;
    QString action;
    QString field;
    QString oldValue;
    QString newValue;
};

// What a writer's change notice says (see SqlDialect::changeNoticeSql):
// "table:record:history ID" of the change's last history row.
QString ChangeNoticePayload(const QString &table, int recordId, qint64 historyId);

// Newest first. An empty table gives every record's rows; `since` (when valid)
// keeps the rows from that instant on.
QList<HistoryEntry> LoadHistory(Connection &connection, const QString &table = {}, int recordId = -1,
                                const QDateTime &since = {});

// The ID of the record's latest history row; 0 when it has none.
qint64 RecordRevision(Connection &connection, const QString &table, int recordId);

// The fields of the record changed after `revision`, each once, oldest first.
QStringList FieldsChangedSince(Connection &connection, const QString &table, int recordId, qint64 revision);

// Super-User only: removes the rows older than `before` and records the trim
// (field TrimBefore, with the number of rows removed as the old value) in the
// same transaction. Returns how many rows went.
int TrimHistory(Connection &connection, const QDateTime &before);
