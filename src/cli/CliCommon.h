#pragma once

#include "cli/CliOptions.h"
#include "cli/CliOutput.h"
#include "cli/CliPrompter.h"
#include "core/access/MachineDirectory.h"
#include "core/register/uDataModule.h"

#include <QString>
#include <QStringList>
#include <functional>

// What every pactora-cli command shares: exit codes, output, making room for
// a new register, and a session on a register.
namespace Cli {

// The folder the program runs from: the template and the upgrade scripts lie below it.
QString appDir();

// Makes way for a new register at `file`: an existing one is refused unless
// `force` is set, and a register whose access list is on unless the user is
// one of its Super-Users; then it is removed. Says why when it returns false.
bool clearTarget(const QString &file, bool force);

// The current user's rights by the access list of the register open on
// `connection`, the list read as it stands (no upgrade, no cap for a
// read-only file); Super-User when it holds no list that can be read.
quint8 listedRights(Connection &connection);

// The refusal of a user the register's access list leaves out.
QString noAccessText();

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

// The FILE argument of a table's command, opened as the window opens it; then
// `body`, with errors turned into messages. A --yes option given answers the
// questions Yes.
int withRegister(const ParsedArgs &args, const std::function<int(Session &)> &body,
                 CliPrompter::Mode mode = CliPrompter::Mode::AskTerminal);

// The argument every register command starts with.
Option registerArgument();

// --raw of the lists' CSV: values exactly as stored, without the quote that
// keeps a spreadsheet from running a value as a formula.
Option rawOption();

} // namespace Cli
