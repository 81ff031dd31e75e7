#pragma once

#include <QString>

class Connection;

// The register's identity: a random text stored once in the register (from
// version 2.2 on). A copy or a move of the register keeps it; a register made
// anew, from the template or by the upgrade, gets one of its own.

// The identity the register holds; empty when it has none (before 2.2).
QString RegisterIdentity(Connection &connection);

// Gives the register a fresh identity in place of any it had, inside the
// caller's write transaction (one of its own when there is none).
void AssignRegisterIdentity(Connection &connection);
