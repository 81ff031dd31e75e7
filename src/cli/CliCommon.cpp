/*
 * Helpers shared by pactora-cli commands: parsing a single FILE argument, finding the program's
 * data folder, clearing a target before a new register is written, and copying the template. The
 * two withRegister forms open a register in a Session and turn a thrown PctError into a message
 * and exit Failure. Session::lockWaitLine is the lock-wait hook each Session installs.
 */
#include "cli/CliCommon.h"
#include "core/app/DataDir.h"

#include "core/Error.h"
#include "core/db/Messages.h"
#include "core/db/RegisterTemplate.h"
#include "core/platform/Clock.h"
#include "core/prefs/LdapPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

bool parseFileCommand(QCommandLineParser &parser, const QString &command, const QStringList &args,
                      const QList<QCommandLineOption> &options, QString &file)
{
    parser.addOptions(options);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("register file"));
    // The parser takes the first item as the program name, so one is put before the arguments.
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args)) {
        usageError(command, parser.errorText());
        return false;
    }
    if (parser.positionalArguments().size() != 1) {
        usageError(command, QStringLiteral("%1 needs exactly one FILE").arg(command));
        return false;
    }
    file = parser.positionalArguments().constFirst();
    return true;
}

QString appDir()
{
    return PactoraDataDir(QCoreApplication::applicationDirPath());
}

bool clearTarget(const QString &file, bool force)
{
    const QFileInfo info(file);
    // A dangling symlink gives exists() false but isSymLink() true; it counts as present, so it is
    // refused without force and removed with it.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!force) {
        err(QStringLiteral("The database already exists. Use --force to replace it: ") + file);
        return false;
    }
    // A directory is never removed, even with force.
    if (info.isDir() || !QFile::remove(file)) {
        err(QStringLiteral("Could not replace \"%1\".").arg(file));
        return false;
    }
    return true;
}

bool copyTemplate(const QString &file)
{
    try {
        CopyRegisterTemplate(appDir(), file);
    } catch (const PctError &e) {
        err(QStringLiteral("Could not copy the template \"%1\" to \"%2\": %3")
                .arg(RegisterTemplatePath(appDir()), file, e.message()));
        return false;
    }
    return true;
}

std::unique_ptr<MachineDirectory> machineDirectory(Prompter *prompter)
{
    return MachineDirectory::fromSystem(LdapPreferences::load(), prompter);
}

bool Session::lockWaitLine(int waitedMs)
{
    // This flag is shared by every call. A wait of 0 starts a new wait and resets it, so each wait
    // prints at most one line once it passes 500 ms. For example, calls at 0, 200, 600 and 900
    // print once, at 600.
    static bool said = false;
    if (waitedMs == 0)
        said = false;
    else if (waitedMs >= 500 && !said) {
        said = true;
        std::fprintf(stderr, "%s\n", qPrintable(DbMessages::waitingForOtherUser()));
        std::fflush(stderr);
    }
    return true;
}

int withRegister(const QString &command, const QStringList &args, const QList<QCommandLineOption> &options,
                 const std::function<int(Session &, const QCommandLineParser &)> &body,
                 CliPrompter::Mode mode, const QCommandLineOption *yesOption)
{
    QCommandLineParser parser;
    QString file;
    if (!parseFileCommand(parser, command, args, options, file))
        return Usage;
    // A given --yes overrides the mode the caller passed.
    if (yesOption && parser.isSet(*yesOption))
        mode = CliPrompter::Mode::AnswerYes;
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        return body(s, parser);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

int withRegister(const ParsedArgs &args, const std::function<int(Session &)> &body, CliPrompter::Mode mode)
{
    // The option is looked up first, so a command without --yes never asks the parser about it.
    if (args.table().findOption(QStringLiteral("yes")) && args.isSet(QStringLiteral("yes")))
        mode = CliPrompter::Mode::AnswerYes;
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(args.value(QStringLiteral("FILE"))))
        return Failure;
    try {
        return body(s);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

Option registerArgument()
{
    return Option::file(QStringLiteral("FILE"), QString(),
                        QStringLiteral("a register file or postgresql://... server database"));
}

} // namespace Cli
