#include "core/access/AccessControl.h"

#include "core/Error.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"
#include "core/platform/Prompter.h"

#include <algorithm>

namespace AccessControl {

namespace {
void refuseOwnEntry(const QString &ownSid, const QString &sid)
{
    if (SameSID(ownSid, sid))
        throw PctError(AccessMessages::ownEntry());
}
} // namespace

AccessList load(Connection &connection)
{
    AccessList list;
    LoadAccessList(connection, list);
    return list;
}

bool enable(Connection &connection, const QString &ownSid, Prompter &prompter)
{
    RequireSuperUserRights(connection);
    if (!load(connection).isEmpty()) {
        prompter.warning(AccessMessages::alreadyEnabled());
        return false;
    }
    AddAccessEntry(connection, ownSid, SuperUser);
    return true;
}

void disable(Connection &connection)
{
    ClearAccessList(connection);
}

bool isListed(const AccessList &list, const QString &sid)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&sid](const AccessEntry &entry) { return SameSID(entry.SID, sid); });
}

bool addUser(Connection &connection, AccessList &list, const QString &sid, int code)
{
    RequireSuperUserRights(connection);
    if (list.isEmpty())
        throw PctError(AccessMessages::addWhileOff());
    if (isListed(list, sid))
        return false;
    AddAccessEntry(connection, sid, code);
    list.append({sid, code});
    return true;
}

void setUserRights(Connection &connection, const QString &ownSid, const QString &sid, int code)
{
    RequireSuperUserRights(connection);
    refuseOwnEntry(ownSid, sid);
    SetAccessEntryRights(connection, sid, code);
}

void removeUser(Connection &connection, const QString &ownSid, const QString &sid)
{
    RequireSuperUserRights(connection);
    refuseOwnEntry(ownSid, sid);
    RemoveAccessEntry(connection, sid);
}

} // namespace AccessControl
