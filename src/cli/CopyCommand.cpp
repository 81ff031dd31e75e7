#include "cli/CopyCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/db/Messages.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterCopy.h"
#include "core/platform/Clock.h"

#include <QFileInfo>

using namespace Cli;

int runCopyCommand(const QStringList &args)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("SOURCE"), QStringLiteral("register to copy"));
    parser.addPositionalArgument(QStringLiteral("TARGET"), QStringLiteral("new register"));
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args))
        return usageError(QStringLiteral("copy"), parser.errorText());
    if (parser.positionalArguments().size() != 2)
        return usageError(QStringLiteral("copy"), QStringLiteral("copy needs a SOURCE and a TARGET"));
    const QString source = parser.positionalArguments().at(0);
    const QString target = parser.positionalArguments().at(1);
    const QString shownTarget = RegisterAddress::withoutPassword(target);
    if (RegisterAddress::isFile(target) && (QFileInfo::exists(target) || QFileInfo(target).isSymLink())) {
        err(QStringLiteral("The database already exists: ") + target);
        return Failure;
    }

    // The source opens as in the window: version check, upgrade question, rights.
    SystemClock clock;
    Session s(CliPrompter::Mode::AskTerminal, clock);
    if (!s.dm.OpenDatabase(source))
        return Failure;
    try {
        const QList<CopiedTable> tables = CopyRegister(s.dm.ADOConnection, target, appDir());
        for (const CopiedTable &t : tables)
            out(DbMessages::copiedRows(t.table, t.targetRows));
        out(QStringLiteral("Copied %1 to %2").arg(s.dm.DatabasePath, shownTarget));
        return Success;
    } catch (const PctError &e) {
        err(DbMessages::copyFailed(shownTarget, e.message()));
        return Failure;
    }
}
