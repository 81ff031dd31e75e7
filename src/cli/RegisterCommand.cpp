/*
 * Defines the register-wide commands create, info, tables, backup and upgrade, each a
 * single-action Command built by table with the FILE argument. create works on a RegisterAddress
 * itself: it either builds the schema at a version or copies the template and opens the copy. The
 * others go through withRegister, which hands an opened Session to their bodies. Results go to out
 * and errors to err, and each body's return value is the exit code.
 */
#include "cli/RegisterCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/access/Messages.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterUpgrade.h"
#include "core/platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

using namespace Cli;

// Registers only ever stand at a step: 1.0, 1.1, ... 1.9, 2.0, 2.1, 2.2.
bool isStepVersion(const QString &text)
{
    // Accepts only text that parses as a number whose tenfold is whole to within 1e-9 and that
    // lies from 1.0 up to RequiredDBVersion. For example "1.3" gives 13.0 and passes, "1.25" gives
    // 12.5 and fails, and text that does not parse fails on ok.
    bool ok = false;
    const double version = text.toDouble(&ok);
    const double tenths = version * 10.0;
    return ok && std::abs(tenths - std::round(tenths)) < 1e-9 && roundVersion(version) >= 1.0 &&
           roundVersion(version) <= RequiredDBVersion;
}

int create(const ParsedArgs &args)
{
    const RegisterAddress address(args.value(QStringLiteral("FILE")));
    const bool force = args.isSet(QStringLiteral("force"));
    const bool atVersion = args.isSet(QStringLiteral("at-version"));
    const bool onServer = address.isServer();
    // --force applies only to files. On a server it is a usage error, raised before anything is
    // touched.
    if (onServer && force)
        return args.usageError(DbMessages::forceOnlyForFiles());
    // For a file the target is cleared first; --force lets clearTarget replace an existing file.
    // Its refusal ends the command with Failure.
    if (!onServer && !clearTarget(address.filePath(), force))
        return Failure;

    // A server database gets the schema from the scripts; a file is a copy of the template.
    if (atVersion || onServer) {
        // The --at-version text has already passed isStepVersion. A server database without
        // --at-version is built at RequiredDBVersion.
        const double version =
            atVersion ? args.value(QStringLiteral("at-version")).toDouble() : RequiredDBVersion;
        try {
            CreateDatabaseAtVersion(address, roundVersion(version), appDir());
        } catch (const PctError &e) {
            err(QStringLiteral("The database \"%1\" could not be created.\nError : \"%2\"")
                    .arg(address.shown(), e.message()));
            return Failure;
        }
    } else {
        // The template copy is then opened in a session; a failed open gives Failure.
        if (!copyTemplate(address.filePath()))
            return Failure;
        SystemClock clock;
        Session s(CliPrompter::Mode::AskTerminal, clock);
        if (!s.dm.OpenDatabase(address))
            return Failure;
    }
    // On success the address is printed in its shown form.
    out(address.shown());
    return Success;
}

int info(const ParsedArgs &args)
{
    // The values are gathered once, so JSON and text report the same path, version, SID and
    // tables.
    return withRegister(args, [&](Session &s) {
        QStringList tables;
        s.dm.ListTables(tables);
        const QString path = s.dm.address().display();
        const QString version = versionText(s.dm.Settings().DBVersion);
        const QString rights = AccessRightsName(s.dm.CurrentRights());
        const QString sid = s.dm.CurrentUserSID();
        if (args.isSet(QStringLiteral("json"))) {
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
            // With the reason a register is read-only whatever its list says, as the status bar shows it.
            out(QStringLiteral("Rights   : ") +
                AccessMessages::rightsStatus(s.dm.CurrentRights(), s.dm.ReadOnlyCause()));
            out(QStringLiteral("User SID : ") + sid);
            out(QStringLiteral("Tables   : ") + tables.join(QStringLiteral(", ")));
        }
        return int(Success);
    });
}

int tables(const ParsedArgs &args)
{
    return withRegister(args, [](Session &s) {
        QStringList names;
        s.dm.ListTables(names);
        for (const QString &t : names)
            out(t);
        return int(Success);
    });
}

int backup(const ParsedArgs &args)
{
    return withRegister(args, [](Session &s) {
        // Prints what BackupDatabase returns and exits with Success.
        out(s.dm.BackupDatabase());
        return int(Success);
    });
}

int upgrade(const ParsedArgs &args)
{
    return withRegister(args, [](Session &s) {
        // The body only prints the path and the version that Settings reports once withRegister
        // has opened the register.
        out(QStringLiteral("%1: version %2")
                .arg(s.dm.DatabasePath(), versionText(s.dm.Settings().DBVersion)));
        return int(Success);
    });
}

CommandTable table(const QString &name, const QString &summary, const QList<Option> &options = {})
{
    return {name, summary, {registerArgument()}, options, {}};
}

} // namespace

QList<Command> registerCommands()
{
    // RequiredDBVersion is formatted with one decimal for the --at-version description.
    const QString newest = QString::number(RequiredDBVersion, 'f', 1);
    const Option json = Option::flag(QStringLiteral("json"), QStringLiteral("print JSON"));
    return {
        Command::of(
            {{table(QStringLiteral("create"),
                    QStringLiteral("make a new register (from the template, or at an older schema "
                                   "version V)"),
                    {Option::flag(QStringLiteral("force"), QStringLiteral("replace an existing file")),
                     Option::custom(QStringLiteral("at-version"), QStringLiteral("V"),
                                    QStringLiteral("make the register at this older schema version"),
                                    QStringLiteral("a version from 1.0 to %1 in steps of 0.1").arg(newest),
                                    isStepVersion)}),
              create}}),
        Command::of(
            {{table(QStringLiteral("info"), QStringLiteral("version, rights, user and tables"), {json}),
              info}}),
        Command::of({{table(QStringLiteral("tables"), QStringLiteral("the register's tables")), tables}}),
        Command::of(
            {{table(QStringLiteral("backup"), QStringLiteral("time-stamped copy beside the file")), backup}}),
        Command::of({{table(QStringLiteral("upgrade"), QStringLiteral("bring an older register up to date"),
                            {Option::flag(QStringLiteral("yes"),
                                          QStringLiteral("answer Yes to the upgrade question"))}),
                      upgrade}}),
    };
}
