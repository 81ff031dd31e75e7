#pragma once

#include <QStringList>

// pactora-cli users [--domain D]
// The user picker's list: the people of domain D (default: the domain the
// picker starts on), one name a line, in the directory's order. `args` follow
// the command name; returns the exit code.
int runUsersCommand(const QStringList &args);
