#pragma once

#include "cli/CliOptions.h"

// Copies a register between any two addresses (file or server): all tables,
// keys kept, the copy's row counts checked against the source. Prints one
// line per table; exit 0 when the copy is complete, 1 when it failed.
Cli::Command copyCommand();
