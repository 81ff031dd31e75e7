#pragma once

#include <QStringList>

// pactora-cli export FILE --format text|html|xlsx|xml|csv --output OUT
//   [the list command's --status, --category, --search, --at, --columns]
//   [--group-by status|category|administrator]
// The grid's export: the rows and columns `list` would print, written to OUT.
int runExportCommand(const QStringList &args);
