#include "DemoCommand.h"

#include "CliPrompter.h"
#include "Error.h"
#include "access/UnixIdentity.h"
#include "db/uDataModule.h"
#include "demo/DemoRegister.h"
#include "platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

enum Exit
{
    Success = 0,
    Failure = 1,
    Usage = 2
};

// More than any real register holds; beyond it the file is only a disk filler.
constexpr int maxContracts = 10000000;

void err(const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

int usageError(const QString &problem)
{
    err(QStringLiteral("pactora-cli demo: %1\nTry \"pactora-cli --help\".").arg(problem));
    return Usage;
}

} // namespace

int runDemoCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption contracts(QStringLiteral("contracts"), QStringLiteral("number of contracts"),
                                       QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("S"));
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("the day the dates centre on"),
                                QStringLiteral("DATE"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing file"));
    parser.addOptions({contracts, seed, at, force});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("register file"));
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + args))
        return usageError(parser.errorText());
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("demo needs exactly one FILE"));
    const QString file = parser.positionalArguments().constFirst();

    DemoOptions options;
    if (parser.isSet(contracts)) {
        bool ok = false;
        options.contracts = parser.value(contracts).toInt(&ok);
        if (!ok || options.contracts < 0 || options.contracts > maxContracts)
            return usageError(QStringLiteral("--contracts takes a whole number from 0 to %1, not \"%2\"")
                                  .arg(maxContracts)
                                  .arg(parser.value(contracts)));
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
        options.today = QDate::fromString(parser.value(at), QStringLiteral("yyyy-MM-dd"));
        if (!options.today.isValid())
            return usageError(
                QStringLiteral("--at takes a date YYYY-MM-DD, not \"%1\"").arg(parser.value(at)));
    }

    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
        if (!parser.isSet(force)) {
            err(QStringLiteral("The database already exists. Use --force to replace it: ") + file);
            return Failure;
        }
        if (QFileInfo(file).isDir() || !QFile::remove(file)) {
            err(QStringLiteral("Could not replace \"%1\".").arg(file));
            return Failure;
        }
    }
    const QString templatePath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DB/contracts.pctdb"));
    if (!QFile::copy(templatePath, file)) {
        err(QStringLiteral("Could not copy the template \"%1\" to \"%2\".").arg(templatePath, file));
        return Failure;
    }
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner | QFileDevice::WriteUser);

    DemoSummary summary;
    {
        CliPrompter prompter(CliPrompter::Mode::AskTerminal);
        UnixIdentity identity;
        TfrmDataModule dm(prompter, identity, clock, QCoreApplication::applicationDirPath());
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
            QFile::remove(file);
            return Failure;
        }
    }
    std::fputs(QStringLiteral("%1: %2 contracts, %3 administrators, %4 parties, %5 local and %6 other party "
                              "links, %7 linked files, %8 new templates\n")
                   .arg(file)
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
