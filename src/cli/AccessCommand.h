#pragma once

#include "cli/CliOptions.h"

// pactora-cli access FILE list [--json] | on | off | add ACCOUNT... [--rights R]
//                         | set ACCOUNT --rights R | remove ACCOUNT
// The register's access-control list through the same core operations and
// rules as the settings dialog's Access Control page: Super-User only, never
// one's own entry.
Cli::Command accessCommand();
