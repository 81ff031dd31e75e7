// pactora-cli: the register engine from the command line. Every command opens
// the register the way the window does, so the version check, the upgrade
// question and the access rights apply alike.
#include "CliPrompter.h"
#include "DemoCommand.h"
#include "ListCommand.h"
#include "Error.h"
#include "access/UnixIdentity.h"
#include "db/PCTSettings.h"
#include "db/uDataModule.h"
#include "platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <cstdio>

namespace {

enum Exit { Success = 0, Failure = 1, Usage = 2 };

void out(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void err(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

const char *usageText = "Usage: pactora-cli <command> [options]\n"
                        "\n"
                        "Commands:\n"
                        "  create FILE [--force] [--at-version V]  make a new register (from the template,\n"
                        "                                          or at an older schema version V)\n"
                        "  info FILE [--json]                      version, rights, user and tables\n"
                        "  tables FILE                             the register's tables\n"
                        "  backup FILE                             time-stamped copy beside the file\n"
                        "  upgrade FILE [--yes]                    bring an older register up to date\n"
                        "  list FILE [--status current|review|expired|none] [--category TEXT]\n"
                        "            [--search TEXT] [--at YYYY-MM-DD[THH:MM[:SS]]]\n"
                        "            [--columns KEY,...] [--format text|csv|json]\n"
                        "                                          the contracts with their status, filtered\n"
                        "                                          and searched as in the window; --at fixes\n"
                        "                                          the present instant; KEY is a column's\n"
                        "                                          storage key (ContractName, Status, ID, ...)\n"
                        "  demo FILE [--contracts N] [--seed S] [--at YYYY-MM-DD] [--force]\n"
                        "                                          a sample register (250 contracts, seed 1\n"
                        "                                          unless told), dates spread around today\n"
                        "                                          or the day given\n"
                        "\n"
                        "Without --yes and without a terminal, every question is answered No.\n";

int usage(const QString &problem = {})
{
    if (!problem.isEmpty())
        err(QStringLiteral("pactora-cli: ") + problem);
    std::fputs(usageText, stderr);
    return Usage;
}

struct Command
{
    QString name;
    QStringList args; // after the command name
};

// Parses the options of one command; returns false (after saying why) on bad usage.
bool parseOptions(QCommandLineParser &parser, const Command &cmd, const QList<QCommandLineOption> &options,
                  QString &file)
{
    parser.addOptions(options);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("register file"));
    if (!parser.parse(QStringList{QStringLiteral("pactora-cli")} + cmd.args)) {
        usage(parser.errorText());
        return false;
    }
    if (parser.positionalArguments().size() != 1) {
        usage(QStringLiteral("%1 needs exactly one FILE").arg(cmd.name));
        return false;
    }
    file = parser.positionalArguments().constFirst();
    return true;
}

struct Session
{
    CliPrompter prompter;
    UnixIdentity identity;
    SystemClock clock;
    TfrmDataModule dm;

    explicit Session(CliPrompter::Mode mode)
        : prompter(mode), dm(prompter, identity, clock, QCoreApplication::applicationDirPath())
    {
    }
};

int cmdCreate(const Command &cmd)
{
    QCommandLineParser parser;
    QString file;
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("replace an existing file"));
    const QCommandLineOption atVersion(QStringLiteral("at-version"), QStringLiteral("schema version"),
                                       QStringLiteral("V"));
    if (!parseOptions(parser, cmd, {force, atVersion}, file))
        return Usage;

    const QString appDir = QCoreApplication::applicationDirPath();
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

    if (parser.isSet(atVersion)) {
        bool ok = false;
        const double version = parser.value(atVersion).toDouble(&ok);
        // Registers only ever stand at a step: 1.0, 1.1, ... 1.9.
        const double tenths = version * 10.0;
        if (!ok || std::abs(tenths - std::round(tenths)) > 1e-9 || roundVersion(version) < 1.0 ||
            roundVersion(version) > TfrmDataModule::RequiredDBVersion)
            return usage(QStringLiteral("--at-version takes a version from 1.0 to %1 in steps of 0.1")
                             .arg(versionText(TfrmDataModule::RequiredDBVersion)));
        try {
            TfrmDataModule::CreateDatabaseAtVersion(file, roundVersion(version), appDir);
        } catch (const PctError &e) {
            err(QStringLiteral("The database \"%1\" could not be created.\nError : \"%2\"").arg(file, e.message()));
            return Failure;
        }
        out(file);
        return Success;
    }

    const QString templatePath = QDir(appDir).filePath(QStringLiteral("DB/contracts.pctdb"));
    if (!QFile::copy(templatePath, file)) {
        err(QStringLiteral("Could not copy the template \"%1\" to \"%2\".").arg(templatePath, file));
        return Failure;
    }
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    Session s(CliPrompter::Mode::AskTerminal);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    out(file);
    return Success;
}

int cmdInfo(const Command &cmd)
{
    QCommandLineParser parser;
    QString file;
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON"));
    if (!parseOptions(parser, cmd, {json}, file))
        return Usage;
    Session s(CliPrompter::Mode::AskTerminal);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        QStringList tables;
        s.dm.ListTables(tables);
        const QString path = QFileInfo(file).absoluteFilePath();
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
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    return Success;
}

int cmdTables(const Command &cmd)
{
    QCommandLineParser parser;
    QString file;
    if (!parseOptions(parser, cmd, {}, file))
        return Usage;
    Session s(CliPrompter::Mode::AskTerminal);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        QStringList tables;
        s.dm.ListTables(tables);
        for (const QString &t : tables)
            out(t);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    return Success;
}

int cmdBackup(const Command &cmd)
{
    QCommandLineParser parser;
    QString file;
    if (!parseOptions(parser, cmd, {}, file))
        return Usage;
    Session s(CliPrompter::Mode::AskTerminal);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    try {
        out(s.dm.BackupDatabase());
    } catch (const PctError &e) {
        err(QString(e.message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return Failure;
    }
    return Success;
}

int cmdUpgrade(const Command &cmd)
{
    QCommandLineParser parser;
    QString file;
    const QCommandLineOption yes(QStringLiteral("yes"), QStringLiteral("answer Yes to the upgrade question"));
    if (!parseOptions(parser, cmd, {yes}, file))
        return Usage;
    Session s(parser.isSet(yes) ? CliPrompter::Mode::AnswerYes : CliPrompter::Mode::AskTerminal);
    if (!s.dm.OpenDatabase(file))
        return Failure;
    out(QStringLiteral("%1: version %2").arg(file, versionText(s.dm.Settings.DBVersion)));
    return Success;
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pactora-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PACTORA_VERSION_TEXT));
    // Version numbers and file names use a point whatever the user's locale.
    QLocale::setDefault(QLocale::c());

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
    const Command cmd{args.first(), args.mid(1)};
    using Handler = int (*)(const Command &);
    const QList<QPair<QString, Handler>> commands = {
        {QStringLiteral("create"), cmdCreate}, {QStringLiteral("info"), cmdInfo},
        {QStringLiteral("tables"), cmdTables}, {QStringLiteral("backup"), cmdBackup},
        {QStringLiteral("upgrade"), cmdUpgrade},
        {QStringLiteral("list"), [](const Command &c) { return runListCommand(c.args); }},
        {QStringLiteral("demo"), [](const Command &c) { return runDemoCommand(c.args); }},
    };
    for (const auto &c : commands)
        if (c.first == cmd.name)
            return c.second(cmd);
    return usage(QStringLiteral("unknown command \"%1\"").arg(cmd.name));
}
