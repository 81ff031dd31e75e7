#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Where a register lies: a file path, or a database on a PostgreSQL server
// given as a libpq URI, postgresql://[user[:password]@]host[:port]/database[?key=value&...].
// A password in a URI is used for that connection only; every name of a
// register that is shown, stored or remembered is taken without it.
namespace RegisterAddress {

bool isServer(const QString &location);
inline bool isFile(const QString &location)
{
    return !isServer(location);
}

// The URI without its password; a file path as it stands.
QString withoutPassword(const QString &location);

// The address with `password` added, for one connection made now; never to be
// shown or stored. A file path, or an empty password, leaves it as it stands.
QString withPassword(const QString &location, const QString &password);

// How a register is named to the user: the absolute path of a file, the
// URI without its password.
QString display(const QString &location);

// A server address taken apart. Options are libpq connection keywords from a
// short list (service, sslmode, connect_timeout, host for a socket folder, ...).
struct Server
{
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password;
    QList<QPair<QString, QString>> options;

    QString option(const QString &key) const;
};

// Raises PctError naming what is wrong: not a postgresql:// URI, an option
// libpq does not know or that could change more than its own value.
Server parseServer(const QString &location);
QString toUri(const Server &server); // the password is left out

} // namespace RegisterAddress
