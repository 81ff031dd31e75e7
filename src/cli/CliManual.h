#pragma once

#include "cli/CliOptions.h"

// The manual pages and the bash completion, written from the option tables at
// build time (pactora-cli --write-docs DIR), so they say what --help says.
namespace Cli {

// pactora-cli(1): every command with its usage, summary, arguments and options.
// `notes` is the closing text of "pactora-cli --help".
QString cliManual(const QList<Command> &commands, const QString &notes, const QString &version);
// pactora(1), from the desktop program's option table.
QString desktopManual(const QString &version);
// A bash completion script for pactora-cli: command words, options, choices.
QString bashCompletion(const QList<Command> &commands);

} // namespace Cli
