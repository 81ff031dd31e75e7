/*
 * Reads the reminder run's inputs from the register and writes back what the run did. The inputs
 * are the contracts with their administrators, the sent-mail log, the handled and snooze marks,
 * and the party names. Each loader turns database values into the ReminderDue types: date columns
 * become millisecond counts through msecsOf, and flag columns go through truthy. logSent and
 * markContract each do their work inside one Transaction that is committed at the end.
 * markContract checks for Change rights before it opens that transaction.
 */
#include "core/reminders/ReminderStore.h"

#include "core/Error.h"
#include "core/access/Rights.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

namespace ReminderStore {

namespace {

// Null or unparsable date text gives no value rather than zero, so callers can tell a missing date
// from a real one.
std::optional<qint64> msecsOf(const QVariant &value)
{
    qint64 msecs = 0;
    if (value.isNull() || !DateText::parse(value.toString(), &msecs))
        return std::nullopt;
    return msecs;
}

// Flag columns may hold a number or text. 1 and -1 count as true, and so does "true" in any case.
// "yes", "0", empty and null give false, since their toInt is 0.
bool truthy(const QVariant &value)
{
    return value.toInt() != 0 || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QVector<ReminderContract> loadContracts(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral(
        "SELECT c.ID, c.Name, c.Serial, c.TerminationDate, c.ReviewReminder, c.ReminderDaysBefore, c.Active, "
        "a.AdministratorName, a.AdministratorEmail FROM tblContracts c "
        "LEFT JOIN tblAdministrators a ON a.ID = c.AdministratorID ORDER BY c.ID"));
    QVector<ReminderContract> contracts;
    query.forEachRow([&](const Query::RowView &row) {
        ReminderContract c;
        c.id = row.value(0).toInt();
        c.name = row.value(1).toString();
        c.serial = row.value(2).toString();
        c.termination = msecsOf(row.value(3));
        c.reminder = truthy(row.value(4));
        c.reminderDays = row.value(5).toInt();
        // A null Active column counts as active; only a stored false value makes a contract
        // inactive.
        c.active = row.isNull(6) || truthy(row.value(6));
        c.administrator = row.value(7).toString();
        c.administratorEmail = row.value(8).toString();
        contracts.append(std::move(c));
    });
    return contracts;
}

QVector<ReminderLogEntry> loadLog(Connection &connection)
{
    Query query(connection);
    query.setSql(
        QStringLiteral("SELECT ContractID, Recipient, ReminderPoint, TerminationDate FROM tblReminderLog"));
    QVector<ReminderLogEntry> entries;
    query.forEachRow([&](const Query::RowView &row) {
        // A log row whose termination date is missing or unparsable is still kept, with
        // termination 0.
        entries.append({row.value(0).toInt(), row.value(1).toString(), row.value(2).toInt(),
                        msecsOf(row.value(3)).value_or(0)});
    });
    return entries;
}

QHash<int, ReminderMark> loadMarks(Connection &connection)
{
    Query query(connection);
    query.setSql(QStringLiteral(
        "SELECT ContractID, TerminationDate, Handled, SnoozedUntil, MarkedBy FROM tblReminderMarks"));
    QHash<int, ReminderMark> marks;
    query.forEachRow([&](const Query::RowView &row) {
        ReminderMark m;
        m.contractId = row.value(0).toInt();
        // The termination date is kept only when Handled is set, so handledFor names the date the
        // contract was handled for; a snooze alone leaves it empty.
        if (truthy(row.value(2)))
            m.handledFor = msecsOf(row.value(1));
        m.snoozedUntil = msecsOf(row.value(3));
        m.markedBy = row.value(4).toString();
        // There is one mark per contract: a later row with the same ContractID replaces an earlier
        // one in the hash.
        marks.insert(m.contractId, m);
    });
    return marks;
}

QHash<int, QStringList> loadParties(Connection &connection, const QSet<int> &ids)
{
    Query query(connection);
    // Every link is read and then filtered by `ids` here. The ORDER BY gives each contract its
    // party names in the order the database sorts them.
    query.setSql(QStringLiteral("SELECT l.ContractID, p.PartyName FROM tblPartyLinks l "
                                "JOIN tblPartys p ON p.ID = l.PartyID ORDER BY p.PartyName"));
    QHash<int, QStringList> parties;
    query.forEachRow([&](const Query::RowView &row) {
        const int id = row.value(0).toInt();
        if (ids.contains(id))
            parties[id] << row.value(1).toString();
    });
    return parties;
}

void logSent(Connection &connection, const QVector<ReminderLogEntry> &entries, const QDateTime &sentAt)
{
    Transaction transaction(connection);
    Query exists(connection);
    exists.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM tblReminderLog WHERE ContractID = :ID AND "
                                 "Recipient = :To AND ReminderPoint = :Point AND TerminationDate = :Term"));
    Query insert(connection);
    insert.setSql(QStringLiteral("INSERT INTO tblReminderLog (ContractID, Recipient, ReminderPoint, "
                                 "TerminationDate, SentAt) VALUES (:ID, :To, :Point, :Term, :SentAt)"));
    for (const ReminderLogEntry &e : entries) {
        // Both statements take the same four key values, so they are bound in one loop; SentAt
        // belongs to the insert alone.
        for (Query *q : {&exists, &insert}) {
            q->setParam(QStringLiteral("ID"), e.contractId);
            q->setParam(QStringLiteral("To"), e.recipient);
            q->setParam(QStringLiteral("Point"), e.point);
            q->setParam(QStringLiteral("Term"), DayNumber::dateTimeFromMsecs(e.termination));
        }
        exists.open();
        // An entry that matches on contract, recipient, point and termination is skipped, so
        // logging the same entries again inserts nothing twice.
        const bool logged = exists.field(QStringLiteral("N")).asInteger() > 0;
        exists.close();
        if (logged)
            continue;
        insert.setParam(QStringLiteral("SentAt"), sentAt);
        insert.execSql();
    }
    transaction.commit();
}

void markContract(Connection &connection, int contractId, bool handled, const QDateTime &until,
                  const QString &markedBy, const QDateTime &at)
{
    RequireChangeRights(connection);
    Transaction transaction(connection);
    Query query(connection);
    query.setSql(QStringLiteral("SELECT TerminationDate FROM tblContracts WHERE ID = :ID"));
    query.setParam(QStringLiteral("ID"), contractId);
    query.open();
    if (query.eof())
        throw PctError(QStringLiteral("There is no contract with the ID %1.").arg(contractId));
    // The mark is stored against the termination date the contract has now, so a handled mark
    // names that date.
    const QDateTime termination = query.field(QStringLiteral("TerminationDate")).asDateTime();
    query.close();
    // Any earlier mark is deleted first, so this function leaves at most one mark per contract.
    // With handled false and an invalid until, nothing is inserted and the mark is simply cleared.
    query.setSql(QStringLiteral("DELETE FROM tblReminderMarks WHERE ContractID = :ID"));
    query.setParam(QStringLiteral("ID"), contractId);
    query.execSql();
    if (handled || until.isValid()) {
        query.setSql(QStringLiteral("INSERT INTO tblReminderMarks (ContractID, TerminationDate, Handled, "
                                    "SnoozedUntil, MarkedBy, MarkedAt) "
                                    "VALUES (:ID, :Term, :Handled, :Until, :By, :At)"));
        query.setParam(QStringLiteral("ID"), contractId);
        query.setParam(QStringLiteral("Term"), termination);
        query.setParam(QStringLiteral("Handled"), handled);
        // An invalid until is stored as NULL, which msecsOf later reads back as no snooze.
        query.setParam(QStringLiteral("Until"), until.isValid() ? QVariant(until) : QVariant());
        query.setParam(QStringLiteral("By"), markedBy);
        query.setParam(QStringLiteral("At"), at);
        query.execSql();
    }
    transaction.commit();
}

} // namespace ReminderStore
