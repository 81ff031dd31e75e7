#pragma once

#include "cli/CliOptions.h"

// The one-contract report; without --output the HTML page goes where the
// window puts it (temp.html in the user's cache folder). Needs a
// QGuiApplication for PDF.
Cli::Command reportCommand();
