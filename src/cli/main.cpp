// pactora-cli: the register engine from the command line. Every command opens
// the register the way the window does, so the version check, the upgrade
// question and the access rights apply alike.
#include "cli/AccessCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CliCommon.h"
#include "cli/ContractCommand.h"
#include "cli/CopyCommand.h"
#include "cli/DemoCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ListCommand.h"
#include "cli/MailtoCommand.h"
#include "cli/PartyCommand.h"
#include "cli/ReportCommand.h"
#include "cli/SettingsCommand.h"
#include "cli/TemplateCommand.h"
#include "core/Error.h"
#include "core/Version.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/db/RegisterAddress.h"
#include "core/platform/ArgumentText.h"
#include "core/platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace Cli;

const char *usageText =
    "Usage: pactora-cli <command> [options]\n"
    "\n"
    "Commands:\n"
    "  create FILE [--force] [--at-version V]  make a new register (from the template,\n"
    "                                          or at an older schema version V)\n"
    "  info FILE [--json]                      version, rights, user and tables\n"
    "  tables FILE                             the register's tables\n"
    "  backup FILE                             time-stamped copy beside the file\n"
    "  upgrade FILE [--yes]                    bring an older register up to date\n"
    "  check FILE                              full check of storage, links, dates, settings\n"
    "  list FILE [--status S] [--category TEXT] [--search TEXT]\n"
    "       [--at YYYY-MM-DD[THH:MM[:SS]]] [--columns KEY,...] [--format text|csv|json]\n"
    "                                          the contracts with their status\n"
    "  export FILE --format text|html|xlsx|xml|csv --output OUT [--status S] [--category TEXT]\n"
    "       [--search TEXT] [--at ...] [--columns KEY,...] [--group-by status|category|administrator]\n"
    "                                          the contract list written to a file\n"
    "  report FILE --contract ID [--output OUT] [--format html|pdf] [--open]\n"
    "                                          the one-contract report page (or PDF)\n"
    "  settings FILE [--json] [--contract-days N] [--reminder on|off] [--reminder-days N]\n"
    "                                          show or change the defaults for new contracts\n"
    "  template list FILE                      the e-mail templates (ID and name)\n"
    "  template show FILE --id ID [--json]     one template\n"
    "  template add FILE --name NAME [--to administrator|local|other] [--subject TEXT]\n"
    "       [--body TEXT | --body-file PATH]   a new template; prints its ID\n"
    "  template set FILE --id ID [--name NAME] [--to ...] [--subject TEXT]\n"
    "       [--body TEXT | --body-file PATH]   change a template\n"
    "  template delete FILE --name NAME        delete every template of that name\n"
    "  mailto FILE --template ID --contract ID [--open]\n"
    "                                          the template's mailto: addresses for the contract,\n"
    "                                          one a line; --open starts the mail program\n"
    "  demo FILE [--contracts N] [--parties N] [--seed S] [--at YYYY-MM-DD] [--force]\n"
    "  copy SOURCE TARGET                      copy a register to a new file or an empty\n"
    "                                          server database, keys kept, rows counted\n"
    "                                          a register filled with sample contracts\n"
    "  contract show FILE ID [--json]          one contract with its links\n"
    "  contract add FILE --name N [--serial S] [--qty Q] [--category C] [--notes T]\n"
    "       [--commence DATE] [--terminate DATE] [--reminder on|off] [--reminder-days N]\n"
    "       [--admin ID] [--local-party ID]... [--other-party ID]... [--file PATH]...\n"
    "                                          a new contract; prints its ID\n"
    "  contract set FILE ID [the options of add]  changes what is given; a list given\n"
    "                                          replaces that list\n"
    "  contract delete FILE ID [--yes]         a contract with its links\n"
    "  party list FILE [--mode local|other|all] [--search TEXT] [--format text|csv|json]\n"
    "  party show FILE ID [--json]\n"
    "  party add FILE --name N [--contact C] [--email E] [--phone P] [--mobile M]\n"
    "       [--fax F] [--address A] [--notes T] [--use local|other|all]\n"
    "                                          prints the new party's ID\n"
    "  party set FILE ID [the options of add]  changes only the fields given\n"
    "  party delete FILE ID [--yes]            deletes the party and its links\n"
    "  admin list FILE [--search TEXT] [--format text|csv|json]\n"
    "  admin show FILE ID [--json]\n"
    "  admin add FILE --name N [--email E] [--phone P] [--mobile M] [--fax F]\n"
    "       [--address A] [--notes T]            prints the new administrator's ID\n"
    "  admin set FILE ID [the options of add]  changes only the fields given\n"
    "  access FILE list [--json] | on | off | add ACCOUNT... [--rights read|change|super]\n"
    "       | set ACCOUNT --rights R | remove ACCOUNT\n"
    "                                          the access-control list (Super-User only);\n"
    "                                          ACCOUNT is a local user name, DOMAIN\\name or a SID\n"
    "\n"
    "\n"
    "FILE is a register file or a server database given as\n"
    "postgresql://[user@]host[:port]/database[?service=NAME&sslmode=MODE]; create\n"
    "makes a server register in an existing, empty database.\n"
    "Without --yes and without a terminal, every question is answered No.\n";

int usage(const QString &problem = {})
{
    if (!problem.isEmpty())
        err(QStringLiteral("pactora-cli: ") + problem);
    std::fputs(usageText, stderr);
    return Usage;
}

// Registers only ever stand at a step: 1.0, 1.1, ... 1.9.
bool isStepVersion(const QString &text, double &version)
{
    bool ok = false;
    version = text.toDouble(&ok);
    const double tenths = version * 10.0;
    return ok && std::abs(tenths - std::round(tenths)) < 1e-9 && roundVersion(version) >= 1.0 &&
           roundVersion(version) <= TfrmDataModule::RequiredDBVersion;
}

int cmdCreate(const QStringList &args)
{
    QCommandLineParser parser;
    QString file;
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing file"));
    const QCommandLineOption atVersion(QStringLiteral("at-version"), QStringLiteral("schema version"),
                                       QStringLiteral("V"));
    if (!parseFileCommand(parser, QStringLiteral("create"), args, {force, atVersion}, file))
        return Usage;
    double version = TfrmDataModule::RequiredDBVersion;
    if (parser.isSet(atVersion) && !isStepVersion(parser.value(atVersion), version))
        return usageError(QStringLiteral("create"),
                          QStringLiteral("--at-version takes a version from 1.0 to %1 in steps of 0.1")
                              .arg(versionText(TfrmDataModule::RequiredDBVersion)));
    const bool onServer = RegisterAddress::isServer(file);
    if (onServer && parser.isSet(force))
        return usageError(QStringLiteral("create"), DbMessages::forceOnlyForFiles());
    if (!onServer && !clearTarget(file, parser.isSet(force)))
        return Failure;

    // A server database gets the schema from the scripts; a file is a copy of the template.
    if (parser.isSet(atVersion) || onServer) {
        try {
            TfrmDataModule::CreateDatabaseAtVersion(file, roundVersion(version), appDir());
        } catch (const PctError &e) {
            err(QStringLiteral("The database \"%1\" could not be created.\nError : \"%2\"")
                    .arg(RegisterAddress::withoutPassword(file), e.message()));
            return Failure;
        }
    } else {
        if (!copyTemplate(file))
            return Failure;
        SystemClock clock;
        Session s(CliPrompter::Mode::AskTerminal, clock);
        if (!s.dm.OpenDatabase(file))
            return Failure;
    }
    out(RegisterAddress::withoutPassword(file));
    return Success;
}

int cmdInfo(const QStringList &args)
{
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    return withRegister(
        QStringLiteral("info"), args, {json}, [&](Session &s, const QCommandLineParser &parser) {
            QStringList tables;
            s.dm.ListTables(tables);
            const QString path = RegisterAddress::display(s.dm.DatabasePath);
            const QString version = versionText(s.dm.Settings.DBVersion);
            const QString rights = AccessRightsName(s.dm.CurrentRights);
            const QString sid = s.dm.CurrentUserSID();
            if (parser.isSet(json)) {
                QJsonObject o;
                o.insert(QStringLiteral("path"), path);
                o.insert(QStringLiteral("version"), version);
                o.insert(QStringLiteral("rights"), rights);
                o.insert(QStringLiteral("userSid"), sid);
                o.insert(QStringLiteral("tables"), QJsonArray::fromStringList(tables));
                out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
            } else {
                out(QStringLiteral("Path     : ") + path);
                out(QStringLiteral("Version  : ") + version);
                out(QStringLiteral("Rights   : ") + rights);
                out(QStringLiteral("User SID : ") + sid);
                out(QStringLiteral("Tables   : ") + tables.join(QStringLiteral(", ")));
            }
            return Success;
        });
}

int cmdTables(const QStringList &args)
{
    return withRegister(QStringLiteral("tables"), args, {}, [](Session &s, const QCommandLineParser &) {
        QStringList tables;
        s.dm.ListTables(tables);
        for (const QString &t : tables)
            out(t);
        return Success;
    });
}

int cmdBackup(const QStringList &args)
{
    return withRegister(QStringLiteral("backup"), args, {}, [](Session &s, const QCommandLineParser &) {
        out(s.dm.BackupDatabase());
        return Success;
    });
}

int cmdUpgrade(const QStringList &args)
{
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("answer Yes to the upgrade question"));
    return withRegister(
        QStringLiteral("upgrade"), args, {yes},
        [](Session &s, const QCommandLineParser &) {
            out(QStringLiteral("%1: version %2")
                    .arg(s.dm.DatabasePath, versionText(s.dm.Settings.DBVersion)));
            return Success;
        },
        CliPrompter::Mode::AskTerminal, &yes);
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    const QString undecodable = UndecodableArgumentMessage(argc, argv);
    // The PDF report lays out text, which needs Qt Gui; the program never
    // shows a window, so it runs without a display.
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(report ? new QGuiApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("pactora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PACTORA_VERSION_TEXT));
    // Version numbers and file names use a point whatever the user's locale.
    QLocale::setDefault(QLocale::c());

    if (!undecodable.isEmpty()) {
        err(QStringLiteral("pactora-cli: ") + undecodable);
        return Usage;
    }
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        std::fputs(usageText, stdout);
        return Success;
    }
    if (args.first() == QLatin1String("--version")) {
        out(QStringLiteral(PACTORA_VERSION_TEXT));
        return Success;
    }
    using Handler = int (*)(const QStringList &);
    const QList<QPair<QString, Handler>> commands = {
        {QStringLiteral("create"), cmdCreate},
        {QStringLiteral("info"), cmdInfo},
        {QStringLiteral("tables"), cmdTables},
        {QStringLiteral("backup"), cmdBackup},
        {QStringLiteral("upgrade"), cmdUpgrade},
        {QStringLiteral("list"), runListCommand},
        {QStringLiteral("demo"), runDemoCommand},
        {QStringLiteral("check"), runCheckCommand},
        {QStringLiteral("export"), runExportCommand},
        {QStringLiteral("report"), runReportCommand},
        {QStringLiteral("settings"), runSettingsCommand},
        {QStringLiteral("template"), runTemplateCommand},
        {QStringLiteral("mailto"), runMailtoCommand},
        {QStringLiteral("contract"), runContractCommand},
        {QStringLiteral("party"), runPartyCommand},
        {QStringLiteral("admin"), runAdminCommand},
        {QStringLiteral("copy"), runCopyCommand},
        {QStringLiteral("access"), runAccessCommand},
    };
    for (const auto &c : commands)
        if (c.first == args.first())
            return c.second(args.mid(1));
    return usage(QStringLiteral("unknown command \"%1\"").arg(args.first()));
}
