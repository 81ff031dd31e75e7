#pragma once

#include "cli/CliOptions.h"

// Prints the register's history of changes, of one record or of all, or
// trims it (Super-User only).
Cli::Command historyCommand();
