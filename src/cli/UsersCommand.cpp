/*
 * Lists the names of a directory domain, one per line: users() builds the machine directory with a
 * terminal prompter, takes --domain or else the directory's current domain, and prints what
 * QueryDirectoryNames returns.
 */
#include "cli/UsersCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"

using namespace Cli;

namespace {

int users(const ParsedArgs &args)
{
    CliPrompter prompter(CliPrompter::Mode::AskTerminal);
    const auto directory = machineDirectory(&prompter);
    const QString domain = args.isSet(QStringLiteral("domain")) ? args.value(QStringLiteral("domain"))
                                                                : directory->CurrentDomainName();
    // Only the query is guarded here; a PctError from it becomes a message on standard error and
    // Failure.
    try {
        for (const QString &name : directory->QueryDirectoryNames(domain))
            out(name);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    return Success;
}

// Rejects a --domain that is empty or only white space.
bool notBlank(const QString &value)
{
    return !value.trimmed().isEmpty();
}

} // namespace

Command usersCommand()
{
    return Command::of(
        {{{QStringLiteral("users"),
           QStringLiteral("the people of a domain (default: the LDAP domain when one is set up, "
                          "else this machine's users), one a line"),
           {},
           {Option::custom(QStringLiteral("domain"), QStringLiteral("D"),
                           QStringLiteral("the domain to list"), QStringLiteral("a domain name"), notBlank)},
           {}},
          users}});
}
