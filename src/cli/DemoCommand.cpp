#include "cli/DemoCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Messages.h"
#include "core/db/RegisterAddress.h"
#include "core/db/uDataModule.h"
#include "core/demo/DemoRegister.h"
#include "core/platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

using namespace Cli;

// More than any real register holds; beyond it the file is only a disk filler.
constexpr int maxContracts = 10000000;
constexpr int maxParties = 1000000;

int usageError(const QString &problem)
{
    return Cli::usageError(QStringLiteral("demo"), problem);
}

} // namespace

int runDemoCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption contracts(QStringLiteral("contracts"), QStringLiteral("number of contracts"),
                                       QStringLiteral("N"));
    const QCommandLineOption parties(QStringLiteral("parties"), QStringLiteral("number of parties"),
                                     QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S"));
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("the day the dates centre on"),
                                QStringLiteral("DATE"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing file"));
    QString file;
    if (!parseFileCommand(parser, QStringLiteral("demo"), args, {contracts, parties, seed, at, force}, file))
        return Usage;

    DemoOptions options;
    if (parser.isSet(contracts)) {
        bool ok = false;
        options.contracts = parser.value(contracts).toInt(&ok);
        if (!ok || options.contracts < 0 || options.contracts > maxContracts)
            return usageError(QStringLiteral("--contracts takes a whole number from 0 to %1, not \"%2\"")
                                  .arg(maxContracts)
                                  .arg(parser.value(contracts)));
    }
    if (parser.isSet(parties)) {
        bool ok = false;
        options.parties = parser.value(parties).toInt(&ok);
        if (!ok || options.parties < 1 || options.parties > maxParties)
            return usageError(QStringLiteral("--parties takes a whole number from 1 to %1, not \"%2\"")
                                  .arg(maxParties)
                                  .arg(parser.value(parties)));
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        options.seed = parser.value(seed).toULongLong(&ok);
        if (!ok)
            return usageError(
                QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615, not \"%1\"")
                    .arg(parser.value(seed)));
    }
    SystemClock clock;
    options.today = clock.now().date();
    if (parser.isSet(at)) {
        options.today = DateText::dateFromIso(parser.value(at));
        if (!options.today.isValid())
            return usageError(
                QStringLiteral("--at takes a date YYYY-MM-DD, not \"%1\"").arg(parser.value(at)));
    }

    // A server register is made in an existing, empty database; a file from the template.
    const bool onServer = RegisterAddress::isServer(file);
    if (onServer && parser.isSet(force))
        return usageError(DbMessages::forceOnlyForFiles());
    if (onServer) {
        try {
            TfrmDataModule::CreateDatabaseAtVersion(file, TfrmDataModule::RequiredDBVersion, appDir());
        } catch (const PctError &e) {
            err(QStringLiteral("The database \"%1\" could not be created.\nError : \"%2\"")
                    .arg(RegisterAddress::withoutPassword(file), e.message()));
            return Failure;
        }
    } else if (!clearTarget(file, parser.isSet(force)) || !copyTemplate(file)) {
        return Failure;
    }

    DemoSummary summary;
    {
        Session s(CliPrompter::Mode::AskTerminal, clock);
        TfrmDataModule &dm = s.dm;
        bool filled = false;
        if (dm.OpenDatabase(file)) {
            try {
                summary = FillDemoRegister(dm.ADOConnection, options);
                filled = true;
            } catch (const PctError &e) {
                err(QStringLiteral("The sample register could not be filled.\nError : \"%1\"")
                        .arg(e.message()));
            }
            dm.CloseDatabase();
        }
        if (!filled) {
            // Only a file this command made is removed.
            if (!onServer)
                QFile::remove(file);
            return Failure;
        }
    }
    std::fputs(QStringLiteral("%1: %2 contracts, %3 administrators, %4 parties, %5 local and %6 other party "
                              "links, %7 linked files, %8 new templates\n")
                   .arg(RegisterAddress::withoutPassword(file))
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
