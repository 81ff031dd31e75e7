#include "cli/UsersCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"

#include <QCommandLineParser>

using namespace Cli;

int runUsersCommand(const QStringList &args)
{
    const QString command = QStringLiteral("users");
    QCommandLineParser parser;
    const QCommandLineOption domainOption(QStringLiteral("domain"), QStringLiteral("the domain to list"),
                                          QStringLiteral("D"));
    parser.addOption(domainOption);
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args))
        return usageError(command, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(command, QStringLiteral("users takes no FILE"));
    if (parser.isSet(domainOption) && parser.value(domainOption).trimmed().isEmpty())
        return usageError(command, QStringLiteral("--domain needs a domain name"));

    CliPrompter prompter(CliPrompter::Mode::AskTerminal);
    const auto directory = machineDirectory(&prompter);
    const QString domain =
        parser.isSet(domainOption) ? parser.value(domainOption) : directory->CurrentDomainName();
    try {
        for (const QString &name : directory->QueryDirectoryNames(domain))
            out(name);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    return Success;
}
