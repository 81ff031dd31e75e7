#include "cli/CheckCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/db/Connection.h"
#include "core/db/RegisterCheck.h"

using namespace Cli;

namespace {

int check(const ParsedArgs &args)
{
    const RegisterAddress address(args.value(QStringLiteral("FILE")));
    // The check opens the file as it is, without the upgrade question, so a
    // register too damaged to open normally can still be examined. It reports
    // problems, never the contracts' contents, but it reads the register: a
    // user its access list leaves out is refused.
    Connection connection;
    try {
        connection.open(address);
        if (listedRights(connection) == NoAccess) {
            err(noAccessText());
            return Failure;
        }
        const RegisterCheckResult result = CheckRegister(connection, appDir());
        const QStringList lines = result.report(address.shown());
        for (const QString &line : lines)
            out(line);
        return result.sound() ? Success : Failure;
    } catch (const PctError &e) {
        err(QStringLiteral("The database \"%1\" could not be checked.\nError : \"%2\"")
                .arg(address.shown(), e.message()));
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
