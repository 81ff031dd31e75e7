#include "core/db/RegisterAddress.h"

#include "core/db/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cctype>

namespace {

const QLatin1String schemes[] = {QLatin1String("postgresql://"), QLatin1String("postgres://")};

// Where the authority starts: after the scheme's "//"; -1 for no server address.
qsizetype afterScheme(const QString &text)
{
    for (const QLatin1String scheme : schemes)
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    return -1;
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

// The decoded key must match exactly and in the same letter case, so sslmode passes and SSLMODE is
// refused; password is not listed because its items are stripped before the query is read.
bool isAllowedOption(const QString &key)
{
    for (const char *k : allowedOptions)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// Refuses any whitespace, quote, backslash, semicolon or control character below 32; an empty
// value passes.
bool isPlainValue(const QString &value)
{
    for (const QChar c : value)
        if (c.isSpace() || c == u'\'' || c == u'"' || c == u'\\' || c == u';' || c.unicode() < 32)
            return false;
    return true;
}

// The key is percent-decoded and compared in any letter case, so PASSWORD or an escaped spelling
// is found and hidden like the plain one.
bool isPasswordKey(QStringView key)
{
    return QUrl::fromPercentEncoding(key.toUtf8()).compare(QLatin1String("password"), Qt::CaseInsensitive) ==
           0;
}

// Empty text is false, so a ':' followed by nothing is never taken for a port.
bool allDigits(QStringView text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether every '%' starts an escape of two hexadecimal digits.
bool wellEscaped(QStringView text)
{
    // For "ab%4", i is 2 and i + 2 equals the size, so a '%' in either of the last two places
    // fails; after a good escape its two digits are skipped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'%')
            continue;
        const auto hex = [&](qsizetype at) {
            return std::isxdigit(static_cast<unsigned char>(text.at(at).toLatin1())) != 0;
        };
        if (i + 2 >= text.size() || !hex(i + 1) || !hex(i + 2))
            return false;
        i += 2;
    }
    return true;
}

QString decoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString tr(const char *text)
{
    return QCoreApplication::translate("RegisterAddress", text);
}

} // namespace

// ---- Where passwords lie

QList<RegisterAddress::Span> RegisterAddress::passwordSpans(const QString &text)
{
    QList<Span> spans;
    // No scheme means a file path, which never has spans; all positions below are indexes into the
    // whole text.
    const qsizetype start = afterScheme(text);
    if (start < 0)
        return spans;

    // The user information ends at the last '@' before the path, as URI
    // readers take it (a raw '?', '#' or '@' may stand in a password); a
    // password holding a raw '/' ends the host part early, and is then told by
    // what follows the ':', which is no port.
    qsizetype slash = text.indexOf(u'/', start);
    if (slash < 0)
        slash = text.size();
    const QStringView authority = QStringView(text).mid(start, slash - start);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const qsizetype colon = authority.left(at).indexOf(u':');
        if (colon >= 0)
            spans.append({start + colon, start + colon + 1, start + at});
    } else if (!authority.startsWith(u'[')) {
        const qsizetype colon = authority.indexOf(u':');
        const qsizetype end = colon < 0 ? -1 : text.indexOf(u'@', start + colon);
        if (end >= 0 && !allDigits(authority.mid(colon + 1)))
            spans.append({start + colon, start + colon + 1, end});
    }

    // password= items, wherever a '?' or '&' starts one; the value runs to the next '&'.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) != u'?' && text.at(i) != u'&')
            continue;
        qsizetype equals = i + 1;
        while (equals < text.size() && text.at(equals) != u'=' && text.at(equals) != u'&' &&
               text.at(equals) != u'?')
            ++equals;
        if (equals >= text.size() || text.at(equals) != u'=' ||
            !isPasswordKey(QStringView(text).mid(i + 1, equals - i - 1)))
            continue;
        // Only '&' ends the value, so a raw '?' or '#' stays inside the password.
        qsizetype end = text.indexOf(u'&', equals + 1);
        if (end < 0)
            end = text.size();
        spans.append({i, equals + 1, end});
        // With the loop's ++i, the next index checked is end, the '&' that may start the next
        // item.
        i = end - 1;
    }
    // The two passes can yield spans that are out of order or that overlap (a raw '?' or '&' in a
    // user-information password), so they are sorted for stripPasswords, which walks them left to
    // right.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.cutFrom < b.cutFrom; });
    return spans;
}

QString RegisterAddress::stripPasswords(const QString &text)
{
    const QList<Span> spans = passwordSpans(text);
    if (spans.isEmpty())
        return text;
    QString kept;
    qsizetype from = 0;
    bool queryOpened = false; // a cut '?' opened the query: the next item opens it instead
    for (const Span &s : spans) {
        // Only text after what earlier spans consumed is copied; a span lying inside an earlier
        // cut adds nothing.
        if (s.cutFrom > from) {
            QString part = text.mid(from, s.cutFrom - from);
            // The last cut took the '?' that opened the query, so the next item's '&' opens it
            // instead: db?password=pw&x=1 becomes db?x=1.
            if (queryOpened && part.startsWith(u'&'))
                part[0] = u'?';
            kept += part;
            queryOpened = false;
        }
        // The flag holds across back-to-back cuts, so db?password=a&password=b&x=1 also ends as
        // db?x=1.
        queryOpened = queryOpened || (s.cutFrom >= from && text.at(s.cutFrom) == u'?');
        from = std::max(from, s.to);
    }
    QString part = text.mid(from);
    if (queryOpened && part.startsWith(u'&'))
        part[0] = u'?';
    kept += part;
    return kept;
}

// ---- Reading an address

RegisterAddress::RegisterAddress(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!isServerText(text)) {
        m_kind = Kind::File;
        m_shown = text;
        return;
    }
    m_kind = Kind::Server;
    parseServer(text);
}

bool RegisterAddress::isServerText(const QString &text)
{
    return afterScheme(text) >= 0;
}

void RegisterAddress::parseServer(const QString &text)
{
    // Passwords go first: whatever is wrong with the rest is said without them.
    for (const Span &s : passwordSpans(text)) {
        const QStringView password = QStringView(text).mid(s.from, s.to - s.from);
        if (!wellEscaped(password) && m_error.isEmpty())
            m_error = tr("a password holds a '%' that is not followed by two hexadecimal digits");
        m_password = decoded(password);
    }
    const QString rest = stripPasswords(text);
    // If the URL is invalid, the stripped text becomes the shown form and nothing of m_server is
    // set.
    const QUrl url(rest, QUrl::StrictMode);
    if (!url.isValid()) {
        m_shown = rest;
        m_error = DbMessages::badServerAddress(rest, url.errorString());
        return;
    }
    m_shown = url.toString(QUrl::FullyEncoded);
    if (!m_error.isEmpty()) {
        m_error = DbMessages::badServerAddress(m_shown, m_error);
        return;
    }
    m_server.host = url.host(QUrl::FullyDecoded);
    m_server.port = url.port(-1);
    // The path's leading '/' is dropped: /db gives db, and no path gives an empty name.
    m_server.database = url.path(QUrl::FullyDecoded).mid(1);
    m_server.user = url.userName(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    // Items are read in order, so a host, port, dbname or user item overrides what the authority
    // or path gave. The first refused key or value stops the parse, and m_server keeps what was
    // read so far.
    for (const auto &item : query.queryItems(QUrl::FullyDecoded)) {
        const QString &key = item.first;
        const QString &value = item.second;
        if (!isAllowedOption(key)) {
            m_error = DbMessages::badServerOption(m_shown, key);
            return;
        }
        if (!isPlainValue(value)) {
            m_error = DbMessages::badServerOptionValue(m_shown, key);
            return;
        }
        // A port item that is no number gives 0; keys other than these four stay in options in
        // their written order.
        if (key == QLatin1String("host"))
            m_server.host = value;
        else if (key == QLatin1String("port"))
            m_server.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            m_server.database = value;
        else if (key == QLatin1String("user"))
            m_server.user = value;
        else
            m_server.options.append({key, value});
    }
}

QString RegisterAddress::display() const
{
    // A relative path is made absolute against the working directory at the time of the call.
    return isFile() ? QFileInfo(m_shown).absoluteFilePath() : m_shown;
}

RegisterAddress RegisterAddress::withPassword(const QString &password) const
{
    RegisterAddress copy = *this;
    if (isServer() && !password.isEmpty())
        copy.m_password = password;
    return copy;
}

RegisterAddress RegisterAddress::withoutPassword() const
{
    RegisterAddress copy = *this;
    copy.m_password.clear();
    return copy;
}

QString RegisterAddress::Server::option(const QString &key) const
{
    // The first item with the key wins; an absent key and an empty value both give an empty
    // string.
    for (const auto &o : options)
        if (o.first == key)
            return o.second;
    return {};
}

QString RegisterAddress::toUri(const Server &server)
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    QUrlQuery query;
    // A socket folder is no host name: it goes into the query.
    if (server.host.startsWith(u'/'))
        query.addQueryItem(QStringLiteral("host"), server.host);
    else
        url.setHost(server.host);
    // Only a positive port is written, so -1 (none) and 0 (an unreadable port item) are left out.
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

QString RegisterAddress::hidePasswordsIn(QString text)
{
    // An address may stand anywhere (--to=postgresql://..., "not \"postgresql://...\"").
    for (const QLatin1String scheme : schemes) {
        // Each occurrence is read as an address running to the end of the text. Overwriting with
        // the same number of 'x' keeps later positions valid; the ':' or key before a password
        // stays.
        for (qsizetype at = text.indexOf(scheme, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(scheme, at + 1, Qt::CaseInsensitive)) {
            for (const Span &s : passwordSpans(text.mid(at)))
                for (qsizetype i = at + s.from; i < at + s.to; ++i)
                    text[i] = u'x';
        }
    }
    return text;
}

void HidePasswordsInArguments(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        // Latin-1: one character per byte, so positions are byte offsets.
        const QString text = QString::fromLatin1(argv[i]);
        // hidePasswordsIn changes characters only in place, so each differing position is a byte
        // of argv[i], and that byte is overwritten with 'x' in the process's own argument memory.
        const QString hidden = RegisterAddress::hidePasswordsIn(text);
        for (qsizetype at = 0; at < text.size(); ++at)
            if (hidden.at(at) != text.at(at))
                argv[i][at] = 'x';
    }
}
