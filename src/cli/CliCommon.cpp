#include "cli/CliCommon.h"
#include "core/app/DataDir.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/db/Messages.h"
#include "core/db/RegisterTemplate.h"
#include "core/platform/Clock.h"
#include "core/prefs/LdapPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

QString appDir()
{
    return PactoraDataDir(QCoreApplication::applicationDirPath());
}

bool clearTarget(const QString &file, bool force)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!force) {
        err(QStringLiteral("The database already exists. Use --force to replace it: ") + file);
        return false;
    }
    // Replacing a register changes it for everyone its list names.
    if (info.isFile()) {
        Connection existing;
        quint8 rights = SuperUser;
        try {
            existing.open(file);
            rights = listedRights(existing);
        } catch (const PctError &) {
            // Not a register: it may be replaced.
        }
        existing.close();
        if (rights != SuperUser) {
            err(QStringLiteral("The register \"%1\" is not replaced: only a Super-User of its access list "
                               "may replace it, and your rights are %2.")
                    .arg(file, AccessRightsName(rights)));
            return false;
        }
    }
    if (info.isDir() || !QFile::remove(file)) {
        err(QStringLiteral("Could not replace \"%1\".").arg(file));
        return false;
    }
    return true;
}

bool copyTemplate(const QString &file)
{
    try {
        CopyRegisterTemplate(appDir(), file);
    } catch (const PctError &e) {
        err(QStringLiteral("Could not copy the template \"%1\" to \"%2\": %3")
                .arg(RegisterTemplatePath(appDir()), file, e.message()));
        return false;
    }
    return true;
}

quint8 listedRights(Connection &connection)
{
    AccessList list;
    try {
        LoadAccessList(connection, list);
    } catch (const PctError &) {
        return SuperUser; // no access table (an older register, or no register at all)
    }
    if (list.isEmpty())
        return SuperUser;
    const std::unique_ptr<MachineDirectory> directory = machineDirectory(nullptr);
    const DirectoryIdentity identity(*directory);
    return RightsForSID(list, identity.CurrentUserSID());
}

QString noAccessText()
{
    return QStringLiteral("You do not have sufficient rights to access this database.\n\n"
                          "A user with \"Super-User\" rights must grant you access.");
}

std::unique_ptr<MachineDirectory> machineDirectory(Prompter *prompter)
{
    return MachineDirectory::fromSystem(LdapPreferences::load(), prompter);
}

bool Session::lockWaitLine(int waitedMs)
{
    static bool said = false;
    if (waitedMs == 0)
        said = false;
    else if (waitedMs >= 500 && !said) {
        said = true;
        std::fprintf(stderr, "%s\n", qPrintable(DbMessages::waitingForOtherUser()));
        std::fflush(stderr);
    }
    return true;
}

int withRegister(const ParsedArgs &args, const std::function<int(Session &)> &body, CliPrompter::Mode mode)
{
    if (args.table().findOption(QStringLiteral("yes")) && args.isSet(QStringLiteral("yes")))
        mode = CliPrompter::Mode::AnswerYes;
    SystemClock clock;
    Session s(mode, clock);
    if (!s.dm.OpenDatabase(args.value(QStringLiteral("FILE"))))
        return Failure;
    try {
        return body(s);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
}

Option registerArgument()
{
    return Option::file(QStringLiteral("FILE"), QString(),
                        QStringLiteral("a register file or postgresql://... server database"));
}

Option rawOption()
{
    return Option::flag(QStringLiteral("raw"),
                        QStringLiteral("CSV values exactly as stored; without it a value starting with "
                                       "= + - @, a tab or a CR gets a ' first, so that a spreadsheet "
                                       "does not run it as a formula"));
}

} // namespace Cli
