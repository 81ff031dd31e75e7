#pragma once

#include "cli/CliOptions.h"

// The grid's export: the rows and columns `list` would print, written to OUT.
Cli::Command exportCommand();
