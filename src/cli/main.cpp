// pactora-cli: the register engine from the command line. Every command opens
// the register the way the window does, so the version check, the upgrade
// question and the access rights apply alike.
#include "cli/AccessCommand.h"
#include "cli/CalendarCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CliCommon.h"
#include "cli/CliManual.h"
#include "cli/ContractCommand.h"
#include "cli/CopyCommand.h"
#include "cli/DemoCommand.h"
#include "cli/ExportCommand.h"
#include "cli/HistoryCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/MailtoCommand.h"
#include "cli/MarkCommand.h"
#include "cli/PartyCommand.h"
#include "cli/RegisterCommand.h"
#include "cli/RemindCommand.h"
#include "cli/ReportCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/TemplateCommand.h"
#include "cli/UsersCommand.h"
#include "core/Version.h"
#include "core/db/RegisterAddress.h"
#include "core/platform/ArgumentText.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace {

using namespace Cli;

QList<Command> commands()
{
    // The register commands come first, then the rest in this order; main runs the first command
    // in this list whose name matches.
    return registerCommands() + QList<Command>{
                                    checkCommand(),    listCommand(),     exportCommand(), reportCommand(),
                                    settingsCommand(), templateCommand(), mailtoCommand(), demoCommand(),
                                    copyCommand(),     contractCommand(), partyCommand(),  adminCommand(),
                                    usersCommand(),    accessCommand(),   remindCommand(), markCommand(),
                                    historyCommand(),  calendarCommand(), importCommand(),
                                };
}

// The closing lines of the usage, also the manual page's description.
QString notesText()
{
    // Shared by the usage text and writeDocs, so the help and the manual page describe FILE the
    // same way.
    return QStringLiteral("FILE is a register file or a server database given as\n"
                          "postgresql://[user@]host[:port]/database[?service=NAME&sslmode=MODE]; create\n"
                          "makes a server register in an existing, empty database.\n"
                          "Without --yes and without a terminal, every question is answered No.\n"
                          "\"pactora-cli help COMMAND\" (or COMMAND --help) describes a command.\n");
}

QString usageText(const QList<Command> &all)
{
    return QStringLiteral("Usage: pactora-cli <command> [options]\n"
                          "\n"
                          "Commands:\n") +
           commandList(all) + QLatin1Char('\n') + notesText();
}

// Usage goes to standard error with the Usage code, after the problem line when there is one; a
// call with no arguments ends here too.
int usage(const QList<Command> &all, const QString &problem = {})
{
    if (!problem.isEmpty())
        err(QStringLiteral("pactora-cli: ") + problem);
    std::fputs(usageText(all).toLocal8Bit().constData(), stderr);
    return Usage;
}

int help(const QList<Command> &all, const QStringList &words)
{
    QString text = usageText(all);
    // With words, helpFor replaces the text with that command's help; an unknown command returns
    // Usage without printing the general text.
    if (!words.isEmpty() && !helpFor(all, words, text)) {
        err(QStringLiteral("pactora-cli help: unknown command \"%1\"\nTry \"pactora-cli --help\".")
                .arg(words.join(QLatin1Char(' '))));
        return Usage;
    }
    // Help that was asked for goes to standard output and returns Success.
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return Success;
}

// The build's hidden step: the manual pages and the completion into `dir`.
int writeDocs(const QList<Command> &all, const QStringList &args)
{
    // The folder must already exist, because only the files are created in it.
    if (args.size() != 1)
        return usage(all, QStringLiteral("--write-docs needs exactly one folder"));
    const QDir dir(args.first());
    const QString version = QStringLiteral(PACTORA_VERSION_TEXT);
    const QList<QPair<QString, QString>> files{
        {QStringLiteral("pactora-cli.1"), cliManual(all, notesText(), version)},
        {QStringLiteral("pactora.1"), desktopManual(version)},
        {QStringLiteral("pactora-cli.bash"), bashCompletion(all)},
    };
    for (const auto &[name, text] : files) {
        // QSaveFile replaces a file only after a full write and commit, so a failed file keeps its
        // old content; the loop stops at the first failure, and the files before it stay written.
        QSaveFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            err(QStringLiteral("pactora-cli: cannot write %1: %2").arg(file.fileName(), file.errorString()));
            return Failure;
        }
    }
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    // The raw argv is checked before QCoreApplication decodes it, but the problem is only reported
    // after the passwords are hidden, so even a rejected command line does not leave a password
    // visible.
    const QString undecodable = UndecodableArgumentMessage(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pactora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PACTORA_VERSION_TEXT));
    // Version numbers and file names use a point whatever the user's locale.
    QLocale::setDefault(QLocale::c());

    // Read before a password written into an address is hidden from other users.
    const QStringList args = app.arguments().mid(1);
    HidePasswordsInArguments(argc, argv);
    if (!undecodable.isEmpty()) {
        err(QStringLiteral("pactora-cli: ") + undecodable);
        return Usage;
    }
    const QList<Command> all = commands();
    if (args.isEmpty())
        return usage(all);
    // Help, --write-docs and --version count only as the first argument, and only before command
    // names, e.g. "pactora-cli list --version" goes to the list command.
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help"))
        return help(all, args.mid(1));
    if (args.first() == QLatin1String("--write-docs"))
        return writeDocs(all, args.mid(1));
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral(PACTORA_VERSION_TEXT));
        return Success;
    }
    // Names match exactly and case-sensitively; the remaining arguments go to the command's own
    // parser.
    for (const Command &c : all)
        if (c.name == args.first())
            return run(c, args.mid(1));
    return usage(all, QStringLiteral("unknown command \"%1\"").arg(args.first()));
}
