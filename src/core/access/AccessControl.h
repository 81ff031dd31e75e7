#pragma once

#include "core/access/AccessList.h"

// The changes a Super-User makes to the access-control list on the Access
// Control page and from pactora-cli, on top of the list statements: nobody
// changes or removes their own entry, and a user already listed is not added twice.
namespace AccessControl {

// Whether `sid` is on the list (ASCII case-blind, as the rights are matched).
bool isListed(const AccessList &list, const QString &sid);

// Adds `sid` with `code` and appends it to `list` (the list as last read) unless
// it is there already; false when it was. Refused while the list is empty.
bool addUser(Connection &connection, AccessList &list, const QString &sid, int code);

// Both refuse the user's own entry (ownSid).
void setUserRights(Connection &connection, const QString &ownSid, const QString &sid, int code);
void removeUser(Connection &connection, const QString &ownSid, const QString &sid);

} // namespace AccessControl
