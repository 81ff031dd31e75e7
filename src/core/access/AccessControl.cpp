/*
 * Wraps the access-list statements with the checks that the pages and pactora-cli share:
 * Super-User rights first, the caller's own entry never changed or removed, no SID added twice,
 * and for a rights change an optional conflict check against what the caller last saw. The writes
 * themselves, and their history rows, go through the AccessList functions.
 */
#include "core/access/AccessControl.h"

#include "core/Error.h"
#include "core/access/Messages.h"
#include "core/access/Rights.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"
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
    // The list is read after the rights check; a non-empty list means access control is already
    // on, which gives a warning and false, not an exception.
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
    // An empty list means access control is off, so adding is refused; enable() starts the list.
    if (list.isEmpty())
        throw PctError(AccessMessages::addWhileOff());
    if (isListed(list, sid))
        return false;
    AddAccessEntry(connection, sid, code);
    // Keeps the caller's copy in step with the register, so adding the same SID again returns
    // false without another read.
    list.append({sid, code});
    return true;
}

std::optional<RecordConflict> setUserRights(Connection &connection, const QString &ownSid, const QString &sid,
                                            int code, std::optional<int> loadedCode, OnConflict onConflict)
{
    RequireSuperUserRights(connection);
    refuseOwnEntry(ownSid, sid);
    Transaction transaction(connection);
    // Without loadedCode the new rights are written without any check.
    if (loadedCode) {
        // Holds the entry until the transaction ends.
        Query hold(connection);
        hold.setSql(
            QStringLiteral("UPDATE tblAccessControl SET AccessRights = AccessRights WHERE SID = :SID;"));
        hold.setParam(QStringLiteral("SID"), sid);
        hold.execSql();
        // The stored list is read after the hold. Rights are compared by name, so codes outside 0
        // to 3 all read "Not Set" and match each other, e.g. 7 and 9.
        const AccessList stored = load(connection);
        for (const AccessEntry &entry : stored) {
            if (entry.SID != sid)
                continue;
            VersionCompare compare = CompareVersions({{sid, AccessRightsName(*loadedCode)}},
                                                     {{sid, AccessRightsName(entry.AccessRights)}},
                                                     {{sid, AccessRightsName(code)}});
            // With Refuse the conflict is recorded and returned before commit, so the new rights
            // are not committed; with Overwrite the write goes ahead.
            if (!compare.conflicts.isEmpty() && onConflict == OnConflict::Refuse) {
                AttributeConflicts(connection, HistoryTable::access, 0, compare.conflicts);
                return RecordConflict{HistoryTable::access, 0, compare.conflicts, {}};
            }
        }
    }
    SetAccessEntryRights(connection, sid, code);
    transaction.commit();
    return std::nullopt;
}

void removeUser(Connection &connection, const QString &ownSid, const QString &sid)
{
    RequireSuperUserRights(connection);
    refuseOwnEntry(ownSid, sid);
    RemoveAccessEntry(connection, sid);
}

} // namespace AccessControl
