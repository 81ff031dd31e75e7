/*
 * Reads and replaces the register's identity in tblRegisterIdentity. Reading checks first that the
 * table exists, so a register without it gives empty text rather than failing on the SELECT.
 */
#include "core/db/RegisterIdentity.h"

#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/Transaction.h"

#include <QUuid>

QString RegisterIdentity(Connection &connection)
{
    if (!connection.tables().contains(QStringLiteral("tblRegisterIdentity"), Qt::CaseInsensitive))
        return {};
    Query query(connection);
    QueryCloser closer{query};
    query.setSql(QStringLiteral("SELECT RegisterID FROM tblRegisterIdentity"));
    query.open();
    query.first();
    return query.eof() ? QString() : query.field(QStringLiteral("RegisterID")).asString();
}

void AssignRegisterIdentity(Connection &connection)
{
    Transaction transaction(connection);
    Query query(connection);
    // Every row goes before the insert, so after the commit the table holds just the one fresh
    // identity, however many rows it had.
    query.setSql(QStringLiteral("DELETE FROM tblRegisterIdentity"));
    query.execSql();
    query.setSql(QStringLiteral("INSERT INTO tblRegisterIdentity (RegisterID) VALUES (:RegisterID)"));
    query.setParam(QStringLiteral("RegisterID"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    query.execSql();
    transaction.commit();
}
