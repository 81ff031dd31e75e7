/*
 * Writes and reads the history table, where each row records one field of one record changing.
 * ChangedFields works out which fields differ between two versions. RecordHistory writes them,
 * marks each new row as the connection's own and, when the dialect has a notice statement, queues
 * a change notice whose payload comes from ChangeNoticePayload. LoadHistory, RecordRevision and
 * FieldsChangedSince read rows back by table, record, time or ID, and TrimHistory deletes old rows
 * and records that it did so.
 */
#include "core/history/History.h"

#include "core/access/Rights.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace {

const QString insertRow = QStringLiteral(
    "INSERT INTO tblHistory "
    "(ChangedAt,UserSID,UserName,TableName,RecordID,Action,FieldName,OldValue,NewValue) "
    "VALUES(:ChangedAt,:UserSID,:UserName,:TableName,:RecordID,:Action,:FieldName,:OldValue,:NewValue) "
    "RETURNING ID;");
const QString selectColumns =
    QStringLiteral("SELECT ID,ChangedAt,UserSID,UserName,TableName,RecordID,Action,FieldName,OldValue,"
                   "NewValue FROM tblHistory");

// A field that is absent gives an empty text, so absent and empty compare equal.
QString valueOf(const FieldValues &values, const QString &field)
{
    for (const auto &[name, value] : values)
        if (name == field)
            return value;
    return {};
}

} // namespace

// ChangeWatcher takes the history row ID from the third colon-separated part of this text.
QString ChangeNoticePayload(const QString &table, int recordId, qint64 historyId)
{
    return table + u':' + QString::number(recordId) + u':' + QString::number(historyId);
}

QList<FieldChange> ChangedFields(const FieldValues &before, const FieldValues &after)
{
    QList<FieldChange> changes;
    QStringList seen;
    // seen stops a field named on both sides from being compared twice.
    const auto compare = [&](const QString &field) {
        if (seen.contains(field))
            return;
        seen << field;
        const QString oldValue = valueOf(before, field);
        const QString newValue = valueOf(after, field);
        if (oldValue != newValue)
            changes.append({field, oldValue, newValue});
    };
    // Fields of after come first in their order, then those only before has: before (A, B) and
    // after (B, C), all values different, give B, C, A.
    for (const auto &entry : after)
        compare(entry.first);
    for (const auto &entry : before)
        compare(entry.first);
    return changes;
}

void RecordHistory(Connection &connection, const QString &table, int recordId, const QString &action,
                   const QList<FieldChange> &changes)
{
    // No changes write nothing: no transaction and no notice.
    if (changes.isEmpty())
        return;
    // Taken once, so every row of one change carries the same ChangedAt.
    const QString now = DateText::toStorage(QDateTime::currentDateTime());
    // The caller may still want the key of the record it inserted.
    const QVariant identity = connection.lastIdentity();
    qint64 lastRow = 0;
    Transaction transaction(connection);
    Query query(connection);
    for (const FieldChange &change : changes) {
        query.setSql(insertRow);
        query.clearParams();
        query.setParam(QStringLiteral("ChangedAt"), now);
        query.setParam(QStringLiteral("UserSID"), connection.actorSid());
        query.setParam(QStringLiteral("UserName"), connection.actorName());
        query.setParam(QStringLiteral("TableName"), table);
        query.setParam(QStringLiteral("RecordID"), recordId);
        query.setParam(QStringLiteral("Action"), action);
        query.setParam(QStringLiteral("FieldName"), change.field);
        query.setParam(QStringLiteral("OldValue"), change.oldValue);
        query.setParam(QStringLiteral("NewValue"), change.newValue);
        query.execSql();
        // The row's key, so that this program's watcher knows the change as its own.
        lastRow = connection.lastIdentity().toLongLong();
        connection.noteOwnHistory(lastRow);
    }
    // Listeners hear of the change when it commits, and not at all when it does not.
    const QString notice = connection.dialect().changeNoticeSql();
    // An empty statement means the dialect has no notice to send, and only the rows are written.
    if (!notice.isEmpty()) {
        query.setSql(notice);
        query.clearParams();
        // The payload names the last row written for this change.
        query.setParam(QStringLiteral("Payload"), ChangeNoticePayload(table, recordId, lastRow));
        query.execSql();
    }
    // Puts back the identity saved above, which each history insert overwrote.
    connection.setLastIdentity(identity);
    transaction.commit();
}

QList<HistoryEntry> LoadHistory(Connection &connection, const QString &table, int recordId,
                                const QDateTime &since)
{
    // Each filter is added only when given; the same three conditions set the parameters below, so
    // clauses and parameters must stay in step.
    QStringList where;
    if (!table.isEmpty())
        where << QStringLiteral("TableName = :TableName");
    if (recordId >= 0)
        where << QStringLiteral("RecordID = :RecordID");
    if (since.isValid())
        where << QStringLiteral("ChangedAt >= :Since");
    Query query(connection);
    query.setSql(
        selectColumns +
        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))) +
        QStringLiteral(" ORDER BY ID DESC;"));
    if (!table.isEmpty())
        query.setParam(QStringLiteral("TableName"), table);
    if (recordId >= 0)
        query.setParam(QStringLiteral("RecordID"), recordId);
    if (since.isValid())
        query.setParam(QStringLiteral("Since"), DateText::toStorage(since));
    query.open();
    QList<HistoryEntry> entries;
    for (query.first(); !query.eof(); query.next()) {
        HistoryEntry e;
        e.id = query.field(QStringLiteral("ID")).asFloat();
        e.changedAt = query.field(QStringLiteral("ChangedAt")).asDateTime();
        e.userSid = query.field(QStringLiteral("UserSID")).asString();
        e.userName = query.field(QStringLiteral("UserName")).asString();
        e.table = query.field(QStringLiteral("TableName")).asString();
        e.recordId = query.field(QStringLiteral("RecordID")).asInteger();
        e.action = query.field(QStringLiteral("Action")).asString();
        e.field = query.field(QStringLiteral("FieldName")).asString();
        e.oldValue = query.field(QStringLiteral("OldValue")).asString();
        e.newValue = query.field(QStringLiteral("NewValue")).asString();
        entries.append(e);
    }
    query.close();
    return entries;
}

qint64 RecordRevision(Connection &connection, const QString &table, int recordId)
{
    Query query(connection);
    query.setSql(QStringLiteral(
        "SELECT MAX(ID) AS Revision FROM tblHistory WHERE TableName = :TableName AND RecordID = :RecordID;"));
    query.setParam(QStringLiteral("TableName"), table);
    query.setParam(QStringLiteral("RecordID"), recordId);
    query.open();
    const Field revision = query.field(QStringLiteral("Revision"));
    // MAX over no rows is NULL, which becomes revision 0.
    const qint64 result = revision.isNull() ? 0 : qint64(revision.asFloat());
    query.close();
    return result;
}

QStringList FieldsChangedSince(Connection &connection, const QString &table, int recordId, qint64 revision)
{
    Query query(connection);
    // Ascending IDs with only the first occurrence kept give oldest first: rows Name (10), Qty
    // (11), Name (12) after revision 9 give Name, Qty.
    query.setSql(QStringLiteral("SELECT FieldName FROM tblHistory WHERE TableName = :TableName AND "
                                "RecordID = :RecordID AND ID > :Revision ORDER BY ID;"));
    query.setParam(QStringLiteral("TableName"), table);
    query.setParam(QStringLiteral("RecordID"), recordId);
    query.setParam(QStringLiteral("Revision"), revision);
    query.open();
    QStringList fields;
    for (query.first(); !query.eof(); query.next()) {
        const QString field = query.field(QStringLiteral("FieldName")).asString();
        if (!fields.contains(field))
            fields << field;
    }
    query.close();
    return fields;
}

int TrimHistory(Connection &connection, const QDateTime &before)
{
    // Rights are checked before the transaction opens, so a refused caller starts no write.
    RequireSuperUserRights(connection);
    Transaction transaction(connection);
    Query query(connection);
    query.setSql(QStringLiteral("DELETE FROM tblHistory WHERE ChangedAt < :Before;"));
    query.setParam(QStringLiteral("Before"), DateText::toStorage(before));
    const int removed = query.execSql();
    // The trim record is written in the same transaction as the delete and stamped now, so it
    // outlives the cut it records; its table is the history table itself, which ChangeWatcher
    // leaves out of what it reports.
    RecordHistory(connection, HistoryTable::history, 0, HistoryAction::trim,
                  {{QStringLiteral("TrimBefore"), QString::number(removed), DateText::toStorage(before)}});
    transaction.commit();
    return removed;
}
