#pragma once

#include "core/contracts/ListRows.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

class Query;

// The SQL texts the contract list issues.
namespace ContractListSql {
QString list();
QString otherParties();
QString localParties();
QString administrators();
QString categories();
} // namespace ContractListSql

// The name the field is read by ("tblContracts.ID", "Name", "tblAdministrators.ID", ...).
QString listFieldName(ListField field);

// The four list queries read into the snapshot's structures: the join of
// contracts and administrators, the two party-link queries and the
// administrators. Texts that repeat across rows are kept once.
namespace ListReader {

// The list query for a set of fields: the window's "SELECT *" for all. With
// a contract ID, the same join for that contract alone (its ID bound as :ID).
QString listSql(ListFields fields, bool oneContract = false);

// Appends the join's rows, all or (contractId 0 or more) that contract's.
// The category and administrator tables may hold entries already (a
// contract read again): a category is found among them, an administrator is
// shared only while its columns read the same.
void readContracts(Query &query, ListFields fields, ContractRows &rows, QVector<QString> &categories,
                   std::vector<AdministratorRecord> &joined, int contractId = -1);
void readPartyLinks(Query &query, const QString &sql, std::vector<PartyLinkRecord> &links,
                    std::vector<PartyRecord> &parties, QHash<qint32, int> &partyIndex);
void readAdministrators(Query &query, std::vector<AdministratorRecord> &administrators,
                        QHash<qint32, int> &index);

} // namespace ListReader
