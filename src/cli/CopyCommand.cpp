/*
 * Runs the copy subcommand. A file target that already exists is refused, and so is a symlink
 * whose target is missing. The source is then opened through a Session as the window opens it, and
 * CopyRegister copies it. One row-count line is printed per copied table, followed by a summary.
 * Any PctError from the copy becomes a copy-failed message and exit 1.
 */
#include "cli/CopyCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/db/Messages.h"
#include "core/db/RegisterCopy.h"
#include "core/platform/Clock.h"

#include <QFileInfo>

using namespace Cli;

namespace {

int copy(const ParsedArgs &args)
{
    const RegisterAddress source(args.value(QStringLiteral("SOURCE")));
    const RegisterAddress target(args.value(QStringLiteral("TARGET")));
    const QString &shownTarget = target.shown();
    // exists() follows symlinks and reports a broken link as absent; isSymLink catches that case
    // too.
    if (target.isFile() &&
        (QFileInfo::exists(target.filePath()) || QFileInfo(target.filePath()).isSymLink())) {
        err(QStringLiteral("The database already exists: ") + shownTarget);
        return Failure;
    }

    // The source opens as in the window: version check, upgrade question, rights.
    SystemClock clock;
    // No --yes is offered here, so any question from opening the source is asked on the terminal.
    Session s(CliPrompter::Mode::AskTerminal, clock);
    if (!s.dm.OpenDatabase(source))
        return Failure;
    try {
        const QList<CopiedTable> tables = CopyRegister(s.dm.ADOConnection(), target, appDir());
        for (const CopiedTable &t : tables)
            out(DbMessages::copiedRows(t.table, t.targetRows));
        out(QStringLiteral("Copied %1 to %2").arg(s.dm.DatabasePath(), shownTarget));
        return Success;
    } catch (const PctError &e) {
        err(DbMessages::copyFailed(shownTarget, e.message()));
        return Failure;
    }
}

} // namespace

Command copyCommand()
{
    return Command::of(
        {{{QStringLiteral("copy"),
           QStringLiteral(
               "copy a register to a new file or an empty server database, keys kept, rows counted"),
           {Option::file(QStringLiteral("SOURCE"), QString(), QStringLiteral("the register to copy")),
            Option::file(QStringLiteral("TARGET"), QString(),
                         QStringLiteral("a new register file or an empty server database"))},
           {},
           {}},
          copy}});
}
