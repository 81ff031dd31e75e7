/*
 * Builds the desktop program's command-line options afresh on each call, so the argument parser
 * and the manual page writer share the same names, help texts and value names.
 */
#include "core/app/DesktopOptions.h"

namespace DesktopOptions {

QString description()
{
    return QStringLiteral("Pactora, a register of contracts.");
}

QCommandLineOption help()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("show this help"));
}

QCommandLineOption version()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("show the version"));
}

QCommandLineOption debug()
{
    return QCommandLineOption(QStringLiteral("debug"),
                              QStringLiteral("show the Debug menu (also with PACTORA_DEBUG=1)"));
}

QCommandLineOption language()
{
    // The third argument makes --language take a value shown as CODE; the other options are plain
    // switches.
    return QCommandLineOption(QStringLiteral("language"),
                              QStringLiteral("speak CODE in the window (en, de; default: the choice in "
                                             "Options > Language, else the system's language)"),
                              QStringLiteral("CODE"));
}

QList<QCommandLineOption> all()
{
    return {help(), version(), debug(), language()};
}

Argument file()
{
    // Only the syntax field carries the brackets, which mark the argument as optional in the usage
    // line.
    return {QStringLiteral("FILE"), QStringLiteral("register to open instead of the most recent one"),
            QStringLiteral("[FILE]")};
}

} // namespace DesktopOptions
