#pragma once

#include "cli/CliOptions.h"

// One contract with its administrator, party links and linked files, through
// the same core operations as the contract editor.
Cli::Command contractCommand();
