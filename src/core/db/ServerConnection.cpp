/*
 * Answers a connection dialog's questions about a server address. test opens a throwaway
 * connection and sorts what the database holds into empty, a register with its version, or other
 * tables. statusText formats host, port and database for a status line.
 */
#include "core/db/ServerConnection.h"

#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"

namespace ServerConnection {

TestResult test(const RegisterAddress &address)
{
    const QString &shown = address.shown();
    TestResult result;
    Connection connection;
    try {
        connection.open(address);
        const QStringList tables = connection.tables();
        // works is true once the open and the table list succeed, even when the database holds
        // another program's tables.
        result.works = true;
        if (tables.isEmpty()) {
            result.text = DbMessages::testFoundEmpty(shown);
        } else if (tables.contains(QStringLiteral("tblSettings"), Qt::CaseInsensitive)) {
            TPCTSettings settings;
            settings.Load(connection);
            result.text = DbMessages::testFoundRegister(shown, versionText(settings.DBVersion));
        } else {
            result.text = DbMessages::testFoundOther(shown);
        }
    } catch (const PctError &e) {
        result.works = false;
        // Read from the failed connection, so the caller can ask for a password and call test
        // again.
        result.needsPassword = connection.openNeedsPassword();
        result.text = DbMessages::testFailed(e.message());
    }
    return result;
}

QString statusText(const RegisterAddress &address)
{
    if (!address.isServer() || !address.error().isEmpty())
        return {};
    const RegisterAddress::Server &server = address.server();
    QString host = server.host;
    const QString service = server.option(QStringLiteral("service"));
    // No host and a service option "main" gives "service main". With neither, it gives
    // "localhost", and a port of 5432 then makes "localhost:5432".
    if (host.isEmpty())
        host = service.isEmpty() ? QStringLiteral("localhost") : QStringLiteral("service ") + service;
    if (server.port > 0)
        host += QLatin1Char(':') + QString::number(server.port);
    // Without a database name, the user name is shown in its place.
    return DbMessages::serverStatus(host, server.database.isEmpty() ? server.user : server.database);
}

} // namespace ServerConnection
