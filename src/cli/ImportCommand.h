#pragma once

#include "cli/CliOptions.h"

// Contracts brought in from a CSV file or an .xlsx workbook.
Cli::Command importCommand();
