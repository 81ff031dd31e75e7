#pragma once

#include <QStringList>

// pactora-cli mailto FILE --template ID --contract ID [--open]
// Prints the mailto: texts of a template for a contract, one a line, exactly
// as the window hands them to the desktop; --open hands each to the desktop's
// mail program through xdg-open. Returns the exit code.
int runMailtoCommand(const QStringList &args);
