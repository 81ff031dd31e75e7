#include "core/access/Rights.h"

#include "core/Error.h"
#include "core/access/AccessList.h"
#include "core/db/Connection.h"

QString RightsRefusalText(int code)
{
    return QStringLiteral("Your access rights to this register are %1: changes cannot be saved.").arg(AccessRightsName(code));
}

void RequireChangeRights(const Connection &connection)
{
    const quint8 code = connection.rights();
    if (code != Change && code != SuperUser)
        throw PctError(RightsRefusalText(code), ErrorType::general());
}

void RequireSuperUserRights(const Connection &connection)
{
    const quint8 code = connection.rights();
    if (code != SuperUser)
        throw PctError(RightsRefusalText(code), ErrorType::general());
}
