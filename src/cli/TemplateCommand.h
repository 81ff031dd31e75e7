#pragma once

#include "cli/CliOptions.h"

// The register's e-mail templates; add, set and delete need Change rights.
Cli::Command templateCommand();
