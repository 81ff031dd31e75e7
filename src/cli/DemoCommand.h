#pragma once

#include <QStringList>

// pactora-cli demo FILE [--contracts N] [--seed S] [--at YYYY-MM-DD] [--force]
// A sample register made from the template. `args` follow the command name;
// returns the exit code.
int runDemoCommand(const QStringList &args);
