#pragma once

#include "cli/CliOptions.h"

// pactora-cli create|info|tables|backup|upgrade FILE ...: making, describing,
// copying and upgrading a register as a whole.
QList<Cli::Command> registerCommands();
