/*
 * Guards every write to a register. Each Require function reads the connection's rights code and,
 * when the code falls short, raises a general PctError. The error's text depends on whether the
 * file itself is read-only.
 */
#include "core/access/Rights.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"

QString RightsRefusalText(int code)
{
    // This text is not translated; the rights name comes from AccessRightsName for the numeric
    // code.
    return QStringLiteral("Your access rights to this register are %1: changes cannot be saved.")
        .arg(AccessRightsName(code));
}

namespace {
[[noreturn]] void refuse(const Connection &connection)
{
    // A file nobody may write to says so, whatever the access list gives.
    if (connection.readOnlyCause() != ReadOnlyCause::None)
        throw PctError(DbMessages::readOnlyRefusal(connection.readOnlyCause()), ErrorType::general());
    throw PctError(RightsRefusalText(connection.rights()), ErrorType::general());
}
} // namespace

void RequireChangeRights(const Connection &connection)
{
    const quint8 code = connection.rights();
    // Any code other than Change or SuperUser, including values outside the known set, is refused.
    if (code != Change && code != SuperUser)
        refuse(connection);
}

void RequireSuperUserRights(const Connection &connection)
{
    const quint8 code = connection.rights();
    if (code != SuperUser)
        refuse(connection);
}
