/*
 * Builds a sample register. It reads the counts, the seed and the centre date from the options,
 * then prepares the target: an empty server database is brought to the required version, or a file
 * is cleared and copied from the template. It then opens the register through a Session and fills
 * it with FillDemoRegister. If the fill fails, what was made is discarded and a file target is
 * removed; on success, a summary of the generated rows goes to stdout.
 */
#include "cli/DemoCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Messages.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterUpgrade.h"
#include "core/demo/DemoRegister.h"
#include "core/platform/Clock.h"
#include "core/register/uDataModule.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

using namespace Cli;

// More than any real register holds; beyond it the file is only a disk filler.
constexpr int maxContracts = 10000000;
constexpr int maxParties = 1000000;

int demo(const ParsedArgs &args)
{
    const RegisterAddress address(args.value(QStringLiteral("FILE")));
    const QString file = address.filePath();
    DemoOptions options;
    // Absent options keep the DemoOptions defaults; the table's ranges keep the int casts in
    // bounds.
    options.contracts = int(args.whole(QStringLiteral("contracts"), options.contracts));
    options.parties = int(args.whole(QStringLiteral("parties"), options.parties));
    options.seed = args.unsignedWhole(QStringLiteral("seed"), options.seed);
    SystemClock clock;
    // --at replaces today as the day the generated dates centre on.
    options.today = args.isSet(QStringLiteral("at")) ? args.date(QStringLiteral("at")) : clock.now().date();

    // A server register is made in an existing, empty database; a file from the template.
    const bool onServer = address.isServer();
    // --force only replaces files, so with a server address it is a usage error.
    if (onServer && args.isSet(QStringLiteral("force")))
        return args.usageError(DbMessages::forceOnlyForFiles());
    // Either preparing step failing ends with exit 1 before any session is opened.
    if (onServer) {
        try {
            CreateDatabaseAtVersion(address, RequiredDBVersion, appDir());
        } catch (const PctError &e) {
            err(QStringLiteral("The database \"%1\" could not be created.\nError : \"%2\"")
                    .arg(address.shown(), e.message()));
            return Failure;
        }
    } else if (!clearTarget(file, args.isSet(QStringLiteral("force"))) || !copyTemplate(file)) {
        return Failure;
    }

    DemoSummary summary;
    {
        // The session lives in its own block, so it is closed and destroyed before the summary is
        // printed.
        Session s(CliPrompter::Mode::AskTerminal, clock);
        TfrmDataModule &dm = s.dm;
        bool filled = false;
        // A failed open leaves filled false, so a file target is removed in that case too.
        if (dm.OpenDatabase(address)) {
            try {
                summary = FillDemoRegister(dm.ADOConnection(), options);
                filled = true;
            } catch (const PctError &e) {
                err(QStringLiteral("The sample register could not be filled.\nError : \"%1\"")
                        .arg(e.message()));
                // What this command made goes: the file, or the tables in the server database.
                dm.ADOConnection().discardMadeRegister();
            }
            // Closed on both success and failure, before the file target is removed.
            dm.CloseDatabase();
        }
        if (!filled) {
            // Only a file target is removed here; a server database is left in place.
            if (!onServer)
                QFile::remove(file);
            return Failure;
        }
    }
    std::fputs(QStringLiteral("%1: %2 contracts, %3 administrators, %4 parties, %5 local and %6 other party "
                              "links, %7 linked files, %8 new templates\n")
                   .arg(address.shown())
                   .arg(summary.contracts)
                   .arg(summary.administrators)
                   .arg(summary.parties)
                   .arg(summary.localLinks)
                   .arg(summary.otherLinks)
                   .arg(summary.files)
                   .arg(summary.templates)
                   .toLocal8Bit()
                   .constData(),
               stdout);
    return Success;
}

} // namespace

// Contracts may be 0, but at least one party is required; the seed takes the full unsigned 64-bit
// range.
Command demoCommand()
{
    return Command::of(
        {{{QStringLiteral("demo"),
           QStringLiteral("a register filled with sample contracts"),
           {registerArgument()},
           {Option::whole(QStringLiteral("contracts"), QStringLiteral("N"),
                          QStringLiteral("number of contracts"))
                .range(0, maxContracts),
            Option::whole(QStringLiteral("parties"), QStringLiteral("N"), QStringLiteral("number of parties"))
                .range(1, maxParties),
            Option::whole(QStringLiteral("seed"), QStringLiteral("S"), QStringLiteral("random seed"))
                .range(0, std::numeric_limits<quint64>::max()),
            Option::date(QStringLiteral("at"), QStringLiteral("the day the dates centre on")),
            Option::flag(QStringLiteral("force"), QStringLiteral("replace an existing file"))},
           {}},
          demo}});
}
