#include "core/db/RegisterAddress.h"

#include "core/Error.h"
#include "core/db/Messages.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace RegisterAddress {

namespace {

bool hasServerScheme(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The keywords a register address may carry. Options are handed to libpq as
// "key=value" words, so a value may not hold what would start another word.
const char *const allowedOptions[] = {"host",
                                      "hostaddr",
                                      "port",
                                      "dbname",
                                      "user",
                                      "service",
                                      "sslmode",
                                      "sslrootcert",
                                      "sslcert",
                                      "sslkey",
                                      "sslcrl",
                                      "connect_timeout",
                                      "application_name",
                                      "gssencmode",
                                      "krbsrvname",
                                      "target_session_attrs",
                                      "passfile",
                                      "requiressl",
                                      "channel_binding"};

bool isAllowedOption(const QString &key)
{
    for (const char *k : allowedOptions)
        if (key == QLatin1String(k))
            return true;
    return false;
}

bool isPlainValue(const QString &value)
{
    for (const QChar c : value)
        if (c.isSpace() || c == u'\'' || c == u'"' || c == u'\\' || c == u';' || c.unicode() < 32)
            return false;
    return true;
}

} // namespace

bool isServer(const QString &location)
{
    return hasServerScheme(location);
}

QString withoutPassword(const QString &location)
{
    if (!isServer(location))
        return location;
    QUrl url(location, QUrl::StrictMode);
    if (!url.isValid())
        return location.section(u'@', -1); // never hand on what may hold a password
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    url.setPassword(QString());
    return url.toString(QUrl::FullyEncoded);
}

QString withPassword(const QString &location, const QString &password)
{
    if (!isServer(location) || password.isEmpty())
        return location;
    // A query item, since a socket address has no authority to put it in.
    QUrl url(withoutPassword(location), QUrl::StrictMode);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("password"), QString::fromLatin1(QUrl::toPercentEncoding(password)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QString display(const QString &location)
{
    return isServer(location) ? withoutPassword(location) : QFileInfo(location).absoluteFilePath();
}

QString Server::option(const QString &key) const
{
    for (const auto &o : options)
        if (o.first == key)
            return o.second;
    return {};
}

Server parseServer(const QString &location)
{
    const QUrl url(location, QUrl::StrictMode);
    const QString shown = withoutPassword(location);
    if (!hasServerScheme(location) || !url.isValid())
        throw PctError(DbMessages::badServerAddress(shown, url.errorString()), ErrorType::database());
    Server server;
    server.host = url.host(QUrl::FullyDecoded);
    server.port = url.port(-1);
    server.database = url.path(QUrl::FullyDecoded).mid(1);
    server.user = url.userName(QUrl::FullyDecoded);
    server.password = url.password(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        const QString &key = item.first;
        const QString &value = item.second;
        if (key == QLatin1String("password")) {
            server.password = value;
            continue;
        }
        if (!isAllowedOption(key))
            throw PctError(DbMessages::badServerOption(shown, key), ErrorType::database());
        if (!isPlainValue(value))
            throw PctError(DbMessages::badServerOptionValue(shown, key), ErrorType::database());
        if (key == QLatin1String("host"))
            server.host = value;
        else if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            server.database = value;
        else if (key == QLatin1String("user"))
            server.user = value;
        else
            server.options.append({key, value});
    }
    return server;
}

QString toUri(const Server &server)
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    QUrlQuery query;
    // A socket folder is no host name: it goes into the query.
    if (server.host.startsWith(u'/'))
        query.addQueryItem(QStringLiteral("host"), server.host);
    else
        url.setHost(server.host);
    if (server.port > 0)
        url.setPort(server.port);
    url.setUserName(server.user);
    url.setPath(QLatin1Char('/') + server.database);
    for (const auto &o : server.options)
        query.addQueryItem(o.first, o.second);
    url.setQuery(query);
    QString text = url.toString(QUrl::FullyEncoded);
    // QUrl leaves out the empty authority of a socket address.
    if (url.host().isEmpty() && !text.startsWith(QLatin1String("postgresql://")))
        text.replace(0, int(qstrlen("postgresql:")), QStringLiteral("postgresql://"));
    return text;
}

} // namespace RegisterAddress
