#pragma once

#include <QString>

// Exit codes and the two output streams of pactora-cli.
namespace Cli {

enum Exit
{
    Success = 0,
    Failure = 1,
    Usage = 2
};

void out(const QString &text); // a line on stdout
void err(const QString &text); // a line on stderr, CR LF turned into LF

} // namespace Cli
