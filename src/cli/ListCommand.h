#pragma once

#include <QStringList>

// pactora-cli list FILE [--status S] [--category TEXT] [--search TEXT]
//   [--at YYYY-MM-DD[THH:MM[:SS]]] [--columns KEY,...] [--format text|csv|json]
// The contract grid's rows and statuses with the window's filter and search
// rules. `args` follow the command name; returns the exit code.
int runListCommand(const QStringList &args);
