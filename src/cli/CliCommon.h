#pragma once

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliPrompter.h"
#include "core/access/MachineDirectory.h"
#include "core/db/uDataModule.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>

// What every pactora-cli command shares: exit codes, output, option parsing,
// making room for a new register, and a session on a register.
namespace Cli {

// Parses the arguments after the command name: the options and exactly one
// FILE. On bad usage it says why and returns false. (Commands described by a
// CommandTable get this from Cli::run.)
bool parseFileCommand(QCommandLineParser &parser, const QString &command, const QStringList &args,
                      const QList<QCommandLineOption> &options, QString &file);

// The folder the program runs from: the template and the upgrade scripts lie below it.
QString appDir();

// Makes way for a new register at `file`: an existing one is refused unless
// `force` is set, then removed. Says why when it returns false.
bool clearTarget(const QString &file, bool force);

// Copies the template register to `file`. Says why when it returns false.
bool copyTemplate(const QString &file);

// The machine's directory as the user set it up (ldap.conf, the preferences).
std::unique_ptr<MachineDirectory> machineDirectory(Prompter *prompter);

// A register opened as the window opens it, with the terminal as prompter.
struct Session
{
    CliPrompter prompter;
    std::unique_ptr<MachineDirectory> directory; // the local accounts and the LDAP directory
    DirectoryIdentity identity;
    TfrmDataModule dm;

    Session(CliPrompter::Mode mode, Clock &clock)
        : prompter(mode), directory(machineDirectory(&prompter)), identity(*directory),
          dm(prompter, identity, clock, appDir())
    {
        dm.ADOConnection().setLockWaitHook(lockWaitLine);
    }

    // Says once on standard error that a wait for another user's lock is long.
    static bool lockWaitLine(int waitedMs);
};

// Opens FILE as the window would, then runs `body` on it; errors become
// messages. `yesOption`, when given and set, answers the questions Yes.
int withRegister(const QString &command, const QStringList &args, const QList<QCommandLineOption> &options,
                 const std::function<int(Session &, const QCommandLineParser &)> &body,
                 CliPrompter::Mode mode = CliPrompter::Mode::AskTerminal,
                 const QCommandLineOption *yesOption = nullptr);

// The FILE argument of a table's command, opened as the window opens it; then
// `body`, with errors turned into messages. A --yes option given answers the
// questions Yes.
int withRegister(const ParsedArgs &args, const std::function<int(Session &)> &body,
                 CliPrompter::Mode mode = CliPrompter::Mode::AskTerminal);

// The argument every register command starts with.
Option registerArgument();

} // namespace Cli
