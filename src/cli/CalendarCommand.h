#pragma once

#include "cli/CliOptions.h"

// pactora-cli calendar: the contracts' dates as an iCalendar feed.
Cli::Command calendarCommand();
