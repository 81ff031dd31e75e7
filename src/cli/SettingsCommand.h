#pragma once

#include "cli/CliOptions.h"

// Shows the register's settings record, or changes the defaults for new
// contracts first (Change or Super-User rights).
Cli::Command settingsCommand();
