#pragma once

#include <QStringList>

// pactora-cli settings FILE [--json]
//   [--contract-days N] [--reminder on|off] [--reminder-days N]
// Shows the register's settings record, or changes the defaults for new
// contracts first (Change or Super-User rights). Returns the exit code.
int runSettingsCommand(const QStringList &args);
