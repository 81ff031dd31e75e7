/*
 * Deletes a contract and the rows that refer to it in one transaction, after the change rights are
 * checked, and records the contract's name in the history.
 */
#include "core/contracts/ContractDelete.h"

#include "core/access/Rights.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
#include "core/history/History.h"

// The name is read before the deletes, which would remove it. Dependent tables are cleared before
// the contract row. An unknown ID still runs every delete, but it records no history because no
// row was found.
void DeleteContractRows(Connection &connection, int contractId)
{
    RequireChangeRights(connection);
    const QString id = QString::number(contractId);
    static const char *const statements[] = {
        "DELETE FROM tblLinkedFiles WHERE ContractID = ", "DELETE FROM tblPartyLinks WHERE ContractID = ",
        "DELETE FROM tblReminderLog WHERE ContractID = ", "DELETE FROM tblReminderMarks WHERE ContractID = ",
        "DELETE FROM tblContracts WHERE ID = ",
    };
    Query query(connection);
    Transaction transaction(connection);
    // The history keeps the name of what went.
    query.setSql(QStringLiteral("SELECT Name FROM tblContracts WHERE ID = ") + id);
    query.open();
    const bool exists = query.recordCount() > 0;
    const QString name = query.field(QStringLiteral("Name")).asString();
    query.close();
    for (const char *statement : statements) {
        query.setSql(QLatin1String(statement) + id);
        query.execSql();
    }
    if (exists)
        RecordHistory(connection, HistoryTable::contracts, contractId, HistoryAction::remove,
                      {{QStringLiteral("Name"), name, QString()}});
    // Nothing is committed unless every statement and the history record succeed.
    transaction.commit();
}

QString deleteContractTitle()
{
    return QStringLiteral("Delete Contract?");
}

QString deleteContractQuestion(const QString &contractName)
{
    return QStringLiteral("Delete \"") + contractName + QLatin1Char('"');
}
