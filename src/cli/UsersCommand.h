#pragma once

#include "cli/CliOptions.h"

// pactora-cli users [--domain D]
// The user picker's list: the people of domain D (default: the domain the
// picker starts on), one name a line, in the directory's order.
Cli::Command usersCommand();
