#pragma once

#include <QStringList>

// pactora-cli contract show|add|set|delete FILE ...
// One contract with its administrator, party links and linked files, through
// the same core operations as the contract editor. `args` follow the command
// name; returns the exit code.
int runContractCommand(const QStringList &args);
