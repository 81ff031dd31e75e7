/*
 * Writes one line in the local 8-bit encoding to stdout, or to stderr with CR LF turned into LF.
 */
#include "cli/CliOutput.h"

#include <cstdio>

namespace Cli {

void out(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
}

void err(const QString &text)
{
    QString t = text + QLatin1Char('\n');
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs(t.toLocal8Bit().constData(), stderr);
}

} // namespace Cli
