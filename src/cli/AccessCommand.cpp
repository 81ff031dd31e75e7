/*
 * Runs the access subcommand of pactora-cli. It reads the action, the accounts and the rights, and
 * checks every usage rule. It then opens the register through withRegister and runs list, on, off,
 * add, set or remove against AccessControl. sidOf turns an account into a SID, either as typed or
 * resolved through the data module. list prints a padded table or JSON, and add reports on each
 * account. set and remove first require Super-User rights and that the account is already listed.
 * accessCommand builds the option table that runAccess reads from.
 */
#include "cli/AccessCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/access/AccessControl.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using namespace Cli;

// The words of --rights and their codes.
const QList<QPair<QString, int>> rightsWords = {{QStringLiteral("read"), ReadOnly},
                                                {QStringLiteral("change"), Change},
                                                {QStringLiteral("super"), SuperUser}};

// ACCOUNT: a SID as it stands, "DOMAIN\name", or a name of this machine's users.
QString sidOf(const Session &s, const QString &account)
{
    // Matches text such as "S-1-5-32-544": an S of either case, then "-1", then one or more
    // dash-separated numbers. Such text is returned without any lookup.
    static const QRegularExpression sidText(QStringLiteral("^[Ss]-1(-[0-9]+)+$"));
    if (sidText.match(account).hasMatch())
        return account;
    // An account with a backslash carries its own domain, so the domain passed is empty; a bare
    // name gets this machine's user domain.
    const QString domain = account.contains(QLatin1Char('\\')) ? QString() : UnixIdentity::userDomain();
    return s.dm.AccountToSIDString(account, domain);
}

QString padded(const QString &text, qsizetype width)
{
    return text.leftJustified(width);
}

int list(Session &s, bool json)
{
    const AccessList entries = AccessControl::load(s.dm.ADOConnection());
    const QString ownSid = s.dm.CurrentUserSID();
    struct Row
    {
        QString domain, user, access, sid;
        int code;
        bool own;
    };
    QList<Row> rows;
    for (const AccessEntry &entry : std::as_const(entries)) {
        const AccountName account = s.dm.DescribeSID(entry.SID);
        // Only the low byte of the rights picks the shown name, while "code" keeps the full value.
        // own marks the current user's entry.
        rows.append({account.domain, account.name, AccessRightsName(entry.AccessRights & 0xFF), entry.SID,
                     entry.AccessRights, SameSID(entry.SID, ownSid)});
    }
    if (json) {
        QJsonArray array;
        for (const Row &r : std::as_const(rows))
            array.append(QJsonObject{{QStringLiteral("domain"), r.domain},
                                     {QStringLiteral("userName"), r.user},
                                     {QStringLiteral("access"), r.access},
                                     {QStringLiteral("code"), r.code},
                                     {QStringLiteral("sid"), r.sid},
                                     {QStringLiteral("own"), r.own}});
        // "enabled" follows from the list alone: no entries means access control is off.
        const QJsonObject o{{QStringLiteral("enabled"), !rows.isEmpty()}, {QStringLiteral("entries"), array}};
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed());
        return Success;
    }
    out(rows.isEmpty() ? AccessMessages::disabledState() : AccessMessages::enabledState());
    if (rows.isEmpty())
        return Success;
    const QStringList headings = {QStringLiteral("Domain"), QStringLiteral("User Name"),
                                  QStringLiteral("Access"), QStringLiteral("Security Identifier")};
    // Each width starts at its heading's length and grows to the longest value. For example, the
    // heading "Domain" is 6 wide, and a domain "WORKGROUP" makes it 9; each cell is then padded to
    // that width plus two spaces. The SID column is last and is not padded.
    qsizetype widths[3] = {headings[0].size(), headings[1].size(), headings[2].size()};
    for (const Row &r : std::as_const(rows)) {
        widths[0] = qMax(widths[0], r.domain.size());
        widths[1] = qMax(widths[1], r.user.size());
        widths[2] = qMax(widths[2], r.access.size());
    }
    auto line = [&](const QString &a, const QString &b, const QString &c, const QString &d) {
        out(padded(a, widths[0]) + QStringLiteral("  ") + padded(b, widths[1]) + QStringLiteral("  ") +
            padded(c, widths[2]) + QStringLiteral("  ") + d);
    };
    line(headings[0], headings[1], headings[2], headings[3]);
    for (const Row &r : std::as_const(rows))
        line(r.domain, r.user, r.access, r.sid);
    return Success;
}

// Adds the accounts in order; the first that cannot be resolved ends the run,
// those before it stay added.
int add(Session &s, const QStringList &accounts, int code)
{
    // The Super-User check comes before the list is loaded or changed.
    RequireSuperUserRights(s.dm.ADOConnection());
    AccessList entries = AccessControl::load(s.dm.ADOConnection());
    for (const QString &account : accounts) {
        const QString sid = sidOf(s, account);
        // false means the SID is already on the list. That is reported and the run goes on.
        if (AccessControl::addUser(s.dm.ADOConnection(), entries, sid, code))
            out(QStringLiteral("%1 (%2): added as %3").arg(account, sid, AccessRightsName(code)));
        else
            out(QStringLiteral("%1 (%2): already on the list").arg(account, sid));
    }
    return Success;
}

// The listed SID of an account, or an error when it is not on the list.
QString listedSid(Session &s, const QString &account)
{
    const QString sid = sidOf(s, account);
    // The list is loaded fresh for this check. The PctError thrown for an unlisted account becomes
    // a message and exit Failure in withRegister.
    if (!AccessControl::isListed(AccessControl::load(s.dm.ADOConnection()), sid))
        throw PctError(AccessMessages::notListed(sid));
    return sid;
}

int runAccess(const ParsedArgs &args)
{
    // ACTION is lowercased before every comparison below.
    const QString action = args.value(QStringLiteral("ACTION")).toLower();
    const QStringList accounts = args.values(QStringLiteral("ACCOUNT"));

    // Every mistake of usage is found before the register is opened.
    const bool takesAccounts =
        action == QLatin1String("add") || action == QLatin1String("set") || action == QLatin1String("remove");
    if (!takesAccounts && !accounts.isEmpty())
        return args.usageError(QStringLiteral("%1 takes no ACCOUNT").arg(action));
    if (takesAccounts && accounts.isEmpty())
        return args.usageError(QStringLiteral("%1 needs an ACCOUNT").arg(action));
    // With the two checks above, this leaves add alone taking several accounts: set and remove
    // take exactly one, and list, on and off take none.
    if (action != QLatin1String("add") && accounts.size() > 1)
        return args.usageError(QStringLiteral("%1 takes one ACCOUNT").arg(action));
    if (args.isSet(QStringLiteral("json")) && action != QLatin1String("list"))
        return args.usageError(QStringLiteral("--json is for list"));
    const bool takesRights = action == QLatin1String("add") || action == QLatin1String("set");
    const bool rightsGiven = args.isSet(QStringLiteral("rights"));
    if (rightsGiven && !takesRights)
        return args.usageError(QStringLiteral("--rights is for add and set"));
    if (action == QLatin1String("set") && !rightsGiven)
        return args.usageError(QStringLiteral("set needs --rights"));
    // The index that choice() returns maps into rightsWords, whose order also builds the --rights
    // choices in accessCommand. Without --rights, add uses Change.
    const int code = rightsGiven ? rightsWords.at(args.choice(QStringLiteral("rights"))).second : int(Change);

    return withRegister(args, [&](Session &s) {
        Connection &c = s.dm.ADOConnection();
        if (action == QLatin1String("list"))
            return list(s, args.isSet(QStringLiteral("json")));
        if (action == QLatin1String("on")) {
            // When enable returns false, the run ends with Failure and nothing is printed here.
            if (!AccessControl::enable(c, s.dm.CurrentUserSID(), s.prompter))
                return int(Failure);
            out(QStringLiteral("Access Control is on: %1 added as %2.")
                    .arg(s.dm.CurrentUserSID(), AccessRightsName(SuperUser)));
            return int(Success);
        }
        if (action == QLatin1String("off")) {
            AccessControl::disable(c);
            out(AccessMessages::disabledState());
            return int(Success);
        }
        if (action == QLatin1String("add"))
            return add(s, accounts, code);
        // Only set and remove reach this point, and the rights check comes before the account is
        // looked up.
        RequireSuperUserRights(c);
        const QString sid = listedSid(s, accounts.constFirst());
        if (action == QLatin1String("set")) {
            AccessControl::setUserRights(c, s.dm.CurrentUserSID(), sid, code);
            out(QStringLiteral("%1 (%2): %3").arg(accounts.constFirst(), sid, AccessRightsName(code)));
        } else {
            AccessControl::removeUser(c, s.dm.CurrentUserSID(), sid);
            out(QStringLiteral("%1 (%2): removed").arg(accounts.constFirst(), sid));
        }
        return int(Success);
    });
}

} // namespace

Command accessCommand()
{
    // The choices keep rightsWords' order, so the parsed index in runAccess leads straight back to
    // a code.
    QStringList rights;
    for (const auto &w : rightsWords)
        rights << w.first;
    return Command::of(
        {{{QStringLiteral("access"),
           QStringLiteral("the access-control list (Super-User only; never one's own entry)"),
           {registerArgument(),
            Option::choice(
                QStringLiteral("ACTION"),
                {QStringLiteral("list"), QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("add"),
                 QStringLiteral("set"), QStringLiteral("remove")},
                QStringLiteral("list; on (adds you as Super-User); off; add, set or remove ACCOUNT")),
            Option::text(QStringLiteral("ACCOUNT"), QString(),
                         QStringLiteral("a name of this machine's users, DOMAIN\\name, or a SID"))
                .many()},
           {Option::flag(QStringLiteral("json"), QStringLiteral("print the list as JSON")),
            Option::choice(QStringLiteral("rights"), rights,
                           QStringLiteral("the rights of the users added (default change) or set"))},
           {}},
          runAccess}});
}
