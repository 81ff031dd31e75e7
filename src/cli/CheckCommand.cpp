#include "cli/CheckCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/RegisterCheck.h"

using namespace Cli;

namespace {

int check(const ParsedArgs &args)
{
    const QString file = args.value(QStringLiteral("FILE"));
    // The check opens the file as it is: no upgrade question, no access list,
    // so a register too damaged to open normally can still be examined. It
    // reports problems, never the contracts' contents.
    Connection connection;
    try {
        connection.open(file);
        const RegisterCheckResult result = CheckRegister(connection, appDir());
        const QStringList lines = result.report(file);
        for (const QString &line : lines)
            out(line);
        return result.sound() ? Success : Failure;
    } catch (const PctError &e) {
        err(QStringLiteral("The database \"%1\" could not be checked.\nError : \"%2\"")
                .arg(file, e.message()));
        return Failure;
    }
}

} // namespace

Command checkCommand()
{
    return Command::of({{{QStringLiteral("check"),
                          QStringLiteral("full check of storage, links, dates, settings"),
                          {registerArgument()},
                          {},
                          {}},
                         check}});
}
