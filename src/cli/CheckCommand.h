#pragma once

#include "cli/CliOptions.h"

// The full check of a register: storage, links, dates, settings. Prints a
// plain report; exit 0 when sound, 1 when damaged or unreadable.
Cli::Command checkCommand();
