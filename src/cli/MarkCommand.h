#pragma once

#include "cli/CliOptions.h"

// Marks a contract's reminders handled (for its present termination date) or
// snoozed until a date, or clears the mark: what the next reminder run obeys.
Cli::Command markCommand();
