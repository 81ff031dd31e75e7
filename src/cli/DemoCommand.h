#pragma once

#include "cli/CliOptions.h"

// pactora-cli demo: a sample register made from the template.
Cli::Command demoCommand();
