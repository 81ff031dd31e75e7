#pragma once

#include "cli/CliOptions.h"

// pactora-cli party list|show|add|set|delete FILE ...
// pactora-cli admin list|show|add|set FILE ...
// Parties and administrators through the same core operations, validation
// texts and rights checks as the window.
Cli::Command partyCommand();
Cli::Command adminCommand();
