#pragma once

#include "cli/CliOptions.h"

// Sends the register's reminder digests by mail (or prints them with
// --dry-run): one line per mail, exit 1 when any was not accepted.
Cli::Command remindCommand();
