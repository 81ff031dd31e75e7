#pragma once

#include <QString>

class Connection;

// Deletes the contract's linked files, party links and row, in one
// transaction; on failure rolls back and raises the engine's error.
void DeleteContractRows(Connection &connection, int contractId);
QString deleteContractTitle();
QString deleteContractQuestion(const QString &contractName);
