#pragma once

#include "cli/CliOptions.h"

// Prints the mailto: texts of a template for a contract, one a line, exactly
// as the window hands them to the desktop; --open hands each to the desktop's
// mail program through xdg-open.
Cli::Command mailtoCommand();
