#pragma once

#include "core/contracts/ContractList.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

class Query;

// The four list queries read into the list's own structures: the join of
// contracts and administrators, the two party-link queries and the
// administrators. Texts that repeat across rows are kept once.
namespace ListReader {
void readContracts(Query &query, ListFields fields, ContractRows &rows, QVector<QString> &categories,
                   std::vector<AdministratorRecord> &joined);
void readPartyLinks(Query &query, const QString &sql, std::vector<PartyLinkRecord> &links,
                    std::vector<PartyRecord> &parties, QHash<qint32, int> &partyIndex);
void readAdministrators(Query &query, std::vector<AdministratorRecord> &administrators,
                        QHash<qint32, int> &index);
} // namespace ListReader
