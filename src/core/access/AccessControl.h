#pragma once

#include "core/access/AccessList.h"
#include "core/history/Conflict.h"

#include <optional>

class Prompter;

// The access-control list as the Access Control page and pactora-cli see and
// change it, on top of the list statements: every change is a Super-User's,
// nobody changes or removes their own entry, and a user already listed is not
// added twice.
namespace AccessControl {

// The list as stored, in the order the register hands it back.
AccessList load(Connection &connection);

// Turns access control on with `ownSid` as the only Super-User. When the list
// is not empty any more (another user turned it on meanwhile) it warns
// through `prompter` and returns false.
bool enable(Connection &connection, const QString &ownSid, Prompter &prompter);

// Turns access control off: the list is emptied.
void disable(Connection &connection);

// Whether `sid` is on the list (ASCII case-blind, as the rights are matched).
bool isListed(const AccessList &list, const QString &sid);

// Adds `sid` with `code` and appends it to `list` (the list as last read) unless
// it is there already; false when it was. Refused while the list is empty.
bool addUser(Connection &connection, AccessList &list, const QString &sid, int code);

// Both refuse the user's own entry (ownSid).
// With `loadedCode` (the rights the caller showed), the entry is checked
// inside the write transaction: another user set it to something else
// meanwhile is a conflict, and with Refuse nothing is written.
std::optional<RecordConflict> setUserRights(Connection &connection, const QString &ownSid, const QString &sid,
                                            int code, std::optional<int> loadedCode = std::nullopt,
                                            OnConflict onConflict = OnConflict::Refuse);
void removeUser(Connection &connection, const QString &ownSid, const QString &sid);

} // namespace AccessControl
