#pragma once

#include <QStringList>

// pactora-cli party list|show|add|set|delete FILE ...
// pactora-cli admin list|show|add|set FILE ...
// Parties and administrators through the same core operations, validation
// texts and rights checks as the window. `args` follow the command name;
// returns the exit code.
int runPartyCommand(const QStringList &args);
int runAdminCommand(const QStringList &args);
