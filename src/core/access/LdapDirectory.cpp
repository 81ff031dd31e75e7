/*
 * Looks up people in an LDAP directory through libldap and maps them to names and SIDs. The public
 * calls take m_lock, build a base DN and an escaped filter, and hand them to search. search opens
 * the single kept Session on first use, through connect and then bind, pages through the results,
 * and keeps the first value of each requested attribute in an Entry. lookup then picks one entry
 * and gets its SID through Entry::sid. A connection failure or a refused password is remembered
 * with a timer, so that for a while lookup returns it at once instead of waiting again.
 */
#include "core/access/LdapDirectory.h"

#include "core/Error.h"
#include "core/access/DirectoryMessages.h"
#include "core/access/UnixIdentity.h"
#include "core/platform/Prompter.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <ldap.h>
#include <vector>

namespace {

// Active Directory hands out at most this many entries per page.
constexpr int PageSize = 1000;
// For this long after a remembered failure, lookup repeats that failure without searching.
// QueryDirectoryNames does not check it and always searches.
constexpr qint64 LookupQuietAfterFailureMs = 30000;

// Passing a null handle reads libldap's global default. The library allocates the returned string,
// so it is freed after conversion. The result is empty when the option is unset or the call fails.
QString libraryDefault(int option)
{
    char *value = nullptr;
    if (ldap_get_option(nullptr, option, &value) != LDAP_OPT_SUCCESS || !value)
        return {};
    const QString text = QString::fromUtf8(value);
    ldap_memfree(value);
    return text;
}

// Splits milliseconds into seconds and microseconds, for example 10500 becomes {10, 500000}. A
// value of zero or less becomes 1 ms, so an expired deadline still gives libldap a nonzero limit.
timeval toTimeval(qint64 ms)
{
    ms = std::max<qint64>(ms, 1);
    return {time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
}

// After any of these codes, search drops the session and the callers start the quiet period.
bool isConnectionFailure(int code)
{
    return code == LDAP_SERVER_DOWN || code == LDAP_CONNECT_ERROR || code == LDAP_TIMEOUT ||
           code == LDAP_UNAVAILABLE || code == LDAP_BUSY;
}

// Whether a simple bind to every server of `uris` keeps the password on this
// machine or encrypted: ldapi:// and ldaps:// do, ldap:// only to a loopback address.
bool passwordStaysSafe(const QString &uris)
{
    const QStringList list = uris.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    for (const QString &text : list) {
        const QUrl url(text);
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("ldapi") || scheme == QLatin1String("ldaps"))
            continue;
        // The hosts "localhost", "::1" and any "127." address count as loopback.
        const QString host = url.host().toLower();
        if (host == QLatin1String("localhost") || host == QLatin1String("::1") ||
            host.startsWith(QLatin1String("127.")))
            continue;
        return false;
    }
    return !list.isEmpty();
}

// No SASL mechanism we use asks the user anything; the Kerberos ticket or the
// socket's credentials speak for the user.
int noInteraction(LDAP *, unsigned, void *, void *)
{
    // Succeeds without filling any prompt, so a mechanism that needs an answer fails instead of
    // blocking.
    return LDAP_SUCCESS;
}

QString escapeDnValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const bool edge = (i == 0 && (c == u'#' || c == u' ')) || (i == value.size() - 1 && c == u' ');
        if (c == QChar(0))
            out += QStringLiteral("\\00");
        else if (edge || QStringView(u"\"+,;<>\\=").contains(c))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

} // namespace

// Each label is escaped on its own, so "corp.example" becomes "DC=corp,DC=example", and a label
// containing a comma stays one value.
QString DomainToDN(const QString &domain)
{
    QStringList parts;
    for (const QString &label : domain.split(QLatin1Char('.')))
        parts.append(escapeDnValue(label));
    return QStringLiteral("DC=") + parts.join(QStringLiteral(",DC="));
}

// Parses with libldap's LDAPv3 DN parser rather than splitting on commas, so escaped characters
// are handled. The dc values are kept in order, so "CN=x,DC=corp,DC=example" becomes
// "corp.example". An unparsable DN gives an empty string.
QString DNToDomain(const QString &dn)
{
    const QByteArray text = dn.toUtf8();
    LDAPDN parsed = nullptr;
    if (ldap_str2dn(text.constData(), &parsed, LDAP_DN_FORMAT_LDAPV3) != LDAP_SUCCESS)
        return {};
    QStringList parts;
    for (int i = 0; parsed && parsed[i]; ++i) {
        LDAPRDN rdn = parsed[i];
        // Skips multi-valued RDNs and values given in binary (hex) form. Only single, textual dc
        // values name the domain.
        if (!rdn[0] || rdn[1] || (rdn[0]->la_flags & LDAP_AVA_BINARY))
            continue;
        const QByteArray type(rdn[0]->la_attr.bv_val, qsizetype(rdn[0]->la_attr.bv_len));
        if (type.compare("dc", Qt::CaseInsensitive) == 0)
            parts.append(QString::fromUtf8(rdn[0]->la_value.bv_val, qsizetype(rdn[0]->la_value.bv_len)));
    }
    // The parsed structure belongs to the caller and is released once the values have been copied
    // out.
    ldap_dnfree(parsed);
    return parts.join(QLatin1Char('.'));
}

// Works on the UTF-8 bytes, so multibyte characters pass through unchanged. Only NUL, '(', ')',
// '*' and '\' become a backslash and two lowercase hex digits, for example "a*b" becomes "a\2ab".
QString EscapeFilterValue(const QString &value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        if (c == '\0' || c == '(' || c == ')' || c == '*' || c == '\\')
            out += '\\' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return QString::fromUtf8(out);
}

// Every byte is escaped whatever its value, for example bytes 01 05 become "\01\05". This lets a
// binary objectSid be matched exactly.
QString EscapeFilterBytes(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes)
        out += QLatin1Char('\\') + QString::number(uchar(c), 16).rightJustified(2, QLatin1Char('0'));
    return out;
}

// An empty override falls back to libldap's default. bindDn has no library default, so without an
// override bind uses SASL or goes anonymous. saslMech always comes from the library, and timeoutMs
// keeps its default.
LdapSettings LdapSettings::fromSystem(const QString &uriOverride, const QString &baseOverride,
                                      const QString &bindDnOverride)
{
    LdapSettings s;
    s.uri = uriOverride.isEmpty() ? libraryDefault(LDAP_OPT_URI) : uriOverride;
    s.base = baseOverride.isEmpty() ? libraryDefault(LDAP_OPT_DEFBASE) : baseOverride;
    s.bindDn = bindDnOverride;
    s.saslMech = libraryDefault(LDAP_OPT_X_SASL_MECH);
    return s;
}

// Owns the libldap handle. Destroying it unbinds, so resetting m_session closes the connection.
struct LdapDirectory::Session
{
    LDAP *ld = nullptr;
    ~Session()
    {
        if (ld)
            ldap_unbind_ext_s(ld, nullptr, nullptr);
    }
};

// Keeps only the first value of each requested attribute. search inserts the keys in lower case,
// so members look them up as "objectsid", "sambasid" and so on.
struct LdapDirectory::Entry
{
    QString dn;
    QHash<QByteArray, QByteArray> values; // attribute in lower case → its first value

    QString text(const char *attribute) const { return QString::fromUtf8(values.value(attribute)); }

    // The name the picker lists: name, else cn, else uid.
    QString displayName() const
    {
        for (const char *attribute : {"name", "cn", "uid"}) {
            const QString value = text(attribute);
            if (!value.isEmpty())
                return value;
        }
        return {};
    }

    // Tries the binary objectSid first, then the textual sambaSID, then a Unix user SID built from
    // uidNumber. It is empty when none gives a SID.
    std::optional<Sid> sid() const
    {
        const QByteArray binary = values.value("objectsid");
        if (!binary.isEmpty()) {
            const Sid sid = Sid::fromBytes(binary);
            // The parsed SID must use every byte of the attribute, so a value with trailing bytes
            // falls through to the next source.
            if (sid.isValid() && sid.bytes().size() == binary.size())
                return sid;
        }
        const QString samba = text("sambasid");
        if (!samba.isEmpty()) {
            // A malformed sambaSID is ignored and uidNumber is tried, rather than the whole lookup
            // failing.
            try {
                return StringToSID(samba);
            } catch (const PctError &) {
            }
        }
        bool ok = false;
        const uint uid = text("uidnumber").toUInt(&ok);
        if (ok)
            return UnixIdentity::userSid(uid);
        return std::nullopt;
    }
};

// A libldap result code with the text shown to the user. A default-constructed Outcome is a
// success.
struct LdapDirectory::Outcome
{
    int code = LDAP_SUCCESS;
    QString text;
    bool ok() const { return code == LDAP_SUCCESS; }
};

// m_domain is read from m_settings.base after the move; this works because m_settings is declared
// before m_domain. A base without DC parts leaves the directory unconfigured.
LdapDirectory::LdapDirectory(LdapSettings settings, Prompter *prompter)
    : m_settings(std::move(settings)), m_domain(DNToDomain(m_settings.base)), m_prompter(prompter)
{
}

LdapDirectory::~LdapDirectory() = default;

// Locked so that the prompter cannot change while a bind, which always runs under m_lock through
// the callers, is using it.
void LdapDirectory::setPrompter(Prompter *prompter)
{
    QMutexLocker lock(&m_lock);
    m_prompter = prompter;
}

// Matches Active Directory users (a person category with the user class), posixAccount entries and
// inetOrgPerson entries.
QString LdapDirectory::personFilter()
{
    return QStringLiteral("(|(&(objectCategory=person)(objectClass=user))(objectClass=posixAccount)"
                          "(objectClass=inetOrgPerson))");
}

QStringList LdapDirectory::ListDomainTrees() const
{
    return isConfigured() ? QStringList{m_domain} : QStringList{};
}

QString LdapDirectory::CurrentDomainName() const
{
    return m_domain;
}

// The next search calls connect, which opens and binds a new session.
void LdapDirectory::disconnect() const
{
    m_session.reset();
}

// Returns at once when a session is already open. Otherwise the handle is stored in m_session
// before binding, so that bind can reach it and a failed bind's disconnect frees it.
LdapDirectory::Outcome LdapDirectory::connect() const
{
    if (m_session)
        return {};
    LDAP *ld = nullptr;
    const QByteArray uri = m_settings.uri.toUtf8();
    // An empty URI lets libldap use its configured default servers.
    const int rc = ldap_initialize(&ld, uri.isEmpty() ? nullptr : uri.constData());
    if (rc != LDAP_SUCCESS)
        return {rc, QString::fromUtf8(ldap_err2string(rc))};
    m_session = std::make_unique<Session>();
    m_session->ld = ld;
    const int version = LDAP_VERSION3;
    ldap_set_option(ld, LDAP_OPT_PROTOCOL_VERSION, &version);
    // Active Directory refers to other domains; following them would bind again elsewhere.
    ldap_set_option(ld, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    // One limit applies both to opening the network connection and to synchronous operations such
    // as bind.
    const timeval limit = toTimeval(m_settings.timeoutMs);
    ldap_set_option(ld, LDAP_OPT_NETWORK_TIMEOUT, &limit);
    ldap_set_option(ld, LDAP_OPT_TIMEOUT, &limit);
    const Outcome bound = bind();
    if (!bound.ok())
        disconnect();
    return bound;
}

// Tries a simple bind when a bind DN is set, otherwise a SASL bind when a mechanism is set,
// otherwise no bind at all.
LdapDirectory::Outcome LdapDirectory::bind() const
{
    LDAP *ld = m_session->ld;
    // Adds the server's diagnostic message in parentheses when it is not empty, and frees the
    // library's copy of it.
    const auto failure = [ld](int rc) {
        QString text = QString::fromUtf8(ldap_err2string(rc));
        char *diagnostic = nullptr;
        if (ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic) == LDAP_OPT_SUCCESS && diagnostic) {
            if (*diagnostic)
                text += QStringLiteral(" (%1)").arg(QString::fromUtf8(diagnostic));
            ldap_memfree(diagnostic);
        }
        return Outcome{rc, text};
    };

    if (!m_settings.bindDn.isEmpty()) {
        // Names the server for the safety check and the prompt: the configured URI, else the one
        // libldap resolved.
        QString server = m_settings.uri;
        if (server.isEmpty()) {
            char *effective = nullptr;
            if (ldap_get_option(ld, LDAP_OPT_URI, &effective) == LDAP_OPT_SUCCESS && effective) {
                server = QString::fromUtf8(effective);
                ldap_memfree(effective);
            }
        }
        // StartTLS is demanded unless every server is local or already encrypted. If it fails, the
        // bind stops before any password is asked for or sent.
        if (!passwordStaysSafe(server)) {
            const int rc = ldap_start_tls_s(ld, nullptr, nullptr);
            if (rc != LDAP_SUCCESS)
                return {rc, DirectoryMessages::needsEncryption(server, failure(rc).text)};
        }
        // The password is asked for once and kept. With no prompter, or when the user gives
        // nothing, the bind fails with noPassword.
        if (!m_password) {
            if (m_prompter)
                m_password =
                    m_prompter->askPassword(DirectoryMessages::passwordPrompt(m_settings.bindDn, server));
            // An empty password makes an unauthenticated bind, which servers accept as anonymous.
            if (!m_password || m_password->isEmpty()) {
                m_password.reset();
                return {LDAP_INVALID_CREDENTIALS, DirectoryMessages::noPassword(m_settings.bindDn)};
            }
        }
        const QByteArray dn = m_settings.bindDn.toUtf8();
        QByteArray secret = m_password->toUtf8();
        berval credentials{ber_len_t(secret.size()), secret.data()};
        const int rc =
            ldap_sasl_bind_s(ld, dn.constData(), LDAP_SASL_SIMPLE, &credentials, nullptr, nullptr, nullptr);
        // Zeroes this UTF-8 copy after the bind; m_password still holds the text for later binds.
        secret.fill('\0');
        // Only refused credentials clear the stored password. Other failures keep it for the next
        // attempt.
        if (rc == LDAP_INVALID_CREDENTIALS)
            m_password.reset(); // ask again next time
        return rc == LDAP_SUCCESS ? Outcome{} : failure(rc);
    }
    if (!m_settings.saslMech.isEmpty()) {
        const QByteArray mech = m_settings.saslMech.toUtf8();
        // LDAP_SASL_QUIET together with noInteraction means the user is never prompted; the
        // mechanism must find its credentials itself.
        const int rc = ldap_sasl_interactive_bind_s(ld, nullptr, mech.constData(), nullptr, nullptr,
                                                    LDAP_SASL_QUIET, noInteraction, nullptr);
        return rc == LDAP_SUCCESS ? Outcome{} : failure(rc);
    }
    return {}; // anonymous: LDAPv3 needs no bind
}

LdapDirectory::Outcome LdapDirectory::search(const QString &base, const QString &filter,
                                             const QStringList &attributes, std::vector<Entry> &entries) const
{
    // One deadline covers every page and both attempts, and each request gets whatever time is
    // left.
    const QDeadlineTimer deadline(m_settings.timeoutMs);
    const QByteArray baseText = base.toUtf8();
    const QByteArray filterText = filter.toUtf8();
    QList<QByteArray> attributeTexts;
    std::vector<char *> attributeList;
    // Builds the NULL-terminated char* array libldap needs. It points into attributeTexts, which
    // is not changed afterwards, so the pointers stay valid.
    for (const QString &a : attributes)
        attributeTexts.append(a.toUtf8());
    for (QByteArray &a : attributeTexts)
        attributeList.push_back(a.data());
    attributeList.push_back(nullptr);

    Outcome outcome;
    // A kept connection the server has since closed gets one more try on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Only a session that existed before this attempt may be stale, and only then does a
        // dropped connection earn a retry.
        const bool reused = bool(m_session);
        // Cleared on every attempt so that a retry does not append to the entries of a partial
        // first attempt.
        entries.clear();
        outcome = connect();
        if (!outcome.ok())
            break;
        LDAP *ld = m_session->ld;
        berval *cookie = nullptr;
        for (;;) {
            LDAPControl *page = nullptr;
            // The first request has no cookie. Each later one carries the cookie of the previous
            // response to ask for the next page.
            int rc = ldap_create_page_control(ld, PageSize, cookie, 0, &page);
            if (rc != LDAP_SUCCESS) {
                outcome = {rc, QString::fromUtf8(ldap_err2string(rc))};
                break;
            }
            LDAPControl *controls[] = {page, nullptr};
            timeval limit = toTimeval(deadline.remainingTime());
            LDAPMessage *result = nullptr;
            rc =
                ldap_search_ext_s(ld, baseText.constData(), LDAP_SCOPE_SUBTREE, filterText.constData(),
                                  attributeList.data(), 0, controls, nullptr, &limit, LDAP_NO_LIMIT, &result);
            // The control and the old cookie are freed after every request; the next cookie is a
            // fresh copy taken from the response.
            ldap_control_free(page);
            if (cookie) {
                ber_bvfree(cookie);
                cookie = nullptr;
            }
            if (rc != LDAP_SUCCESS) {
                QString text = QString::fromUtf8(ldap_err2string(rc));
                char *diagnostic = nullptr;
                if (ldap_get_option(ld, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic) == LDAP_OPT_SUCCESS &&
                    diagnostic) {
                    if (*diagnostic)
                        text += QStringLiteral(" (%1)").arg(QString::fromUtf8(diagnostic));
                    ldap_memfree(diagnostic);
                }
                ldap_msgfree(result);
                outcome = {rc, text};
                break;
            }
            for (LDAPMessage *e = ldap_first_entry(ld, result); e; e = ldap_next_entry(ld, e)) {
                Entry entry;
                if (char *dn = ldap_get_dn(ld, e)) {
                    entry.dn = QString::fromUtf8(dn);
                    ldap_memfree(dn);
                }
                for (const QByteArray &a : attributeTexts) {
                    berval **values = ldap_get_values_len(ld, e, a.constData());
                    if (values && values[0])
                        entry.values.insert(a.toLower(),
                                            QByteArray(values[0]->bv_val, qsizetype(values[0]->bv_len)));
                    ldap_value_free_len(values);
                }
                entries.push_back(std::move(entry));
            }
            LDAPControl **returned = nullptr;
            int code = LDAP_SUCCESS;
            ldap_parse_result(ld, result, &code, nullptr, nullptr, nullptr, &returned, 0);
            // A page control with a non-empty cookie means another page follows. A missing control
            // or an empty cookie ends the loop.
            if (LDAPControl *response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, returned, nullptr)) {
                ber_int_t estimate = 0;
                berval next{0, nullptr};
                if (ldap_parse_pageresponse_control(ld, response, &estimate, &next) == LDAP_SUCCESS &&
                    next.bv_len > 0)
                    cookie = ber_bvdup(&next);
                ber_memfree(next.bv_val);
            }
            ldap_controls_free(returned);
            ldap_msgfree(result);
            if (!cookie)
                break;
        }
        // Drops the session after a connection failure so that the next call reconnects.
        if (isConnectionFailure(outcome.code))
            disconnect();
        // Retries only a reused session that failed with "server down", for example when the
        // server has closed an idle connection. A new connection that fails is not retried.
        if (!(outcome.code == LDAP_SERVER_DOWN && reused))
            break;
    }
    return outcome;
}

QString LdapDirectory::searchText(const QString &base, const QString &filter,
                                  const QStringList &attributes) const
{
    QString server = m_settings.uri.section(QLatin1Char(' '), 0, 0);
    if (server.isEmpty())
        server = QStringLiteral("ldap://localhost");
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QLatin1Char('/') + base + QLatin1Char('?') + attributes.join(QLatin1Char(',')) +
           QStringLiteral("?sub?") + filter;
}

QStringList LdapDirectory::QueryDirectoryNames(const QString &domain) const
{
    QMutexLocker lock(&m_lock);
    const QString base = DomainToDN(domain);
    const QString filter = personFilter();
    const QStringList attributes{QStringLiteral("name"), QStringLiteral("cn"), QStringLiteral("uid")};
    std::vector<Entry> entries;
    const Outcome outcome = search(base, filter, attributes, entries);
    if (!outcome.ok()) {
        // Records the failure so that the following lookups fail at once instead of each waiting
        // for the time-out.
        if (isConnectionFailure(outcome.code) || outcome.code == LDAP_INVALID_CREDENTIALS) {
            m_sinceConnectFailure.start();
            m_connectFailureCode = outcome.code;
            m_connectFailure = outcome.text;
        }
        throw PctError(DirectoryMessages::queryFailed(searchText(base, filter, attributes), outcome.text));
    }
    // A successful search ends any quiet period.
    m_sinceConnectFailure.invalidate();
    QStringList names;
    names.reserve(qsizetype(entries.size()));
    for (const Entry &entry : entries) {
        const QString name = entry.displayName();
        if (!name.isEmpty())
            names.append(name);
    }
    // Sorts ignoring case, and breaks ties by code-unit order so the result is fixed, for example
    // "Ann" before "ann". Entries without any name are dropped, but duplicate names are kept.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

LookupStatus LdapDirectory::lookup(const QString &base, const QString &filter, const QString &name,
                                   const Sid *wanted, AccountName *account, Sid *found) const
{
    // The caller holds m_lock. During the quiet period the remembered failure is returned without
    // contacting the server.
    if (m_sinceConnectFailure.isValid() && m_sinceConnectFailure.elapsed() < LookupQuietAfterFailureMs)
        return LookupStatus::failure(m_connectFailureCode, m_connectFailure);
    const QStringList attributes{QStringLiteral("name"),      QStringLiteral("cn"),
                                 QStringLiteral("uid"),       QStringLiteral("sAMAccountName"),
                                 QStringLiteral("objectSid"), QStringLiteral("sambaSID"),
                                 QStringLiteral("uidNumber")};
    std::vector<Entry> entries;
    const Outcome outcome = search(base, filter, attributes, entries);
    // A base the server does not hold, such as a domain typed by the user, counts as "no such
    // account" rather than as a failure.
    if (outcome.code == LDAP_NO_SUCH_OBJECT)
        return LookupStatus::noMapping();
    if (!outcome.ok()) {
        if (isConnectionFailure(outcome.code) || outcome.code == LDAP_INVALID_CREDENTIALS) {
            m_sinceConnectFailure.start();
            m_connectFailureCode = outcome.code;
            m_connectFailure = outcome.text;
        }
        return LookupStatus::failure(outcome.code, outcome.text);
    }
    m_sinceConnectFailure.invalidate();

    if (wanted) {
        // The filter finds candidates; the entry's own SID must be the one asked for
        // (an entry with a sambaSID is not S-1-22-1-<its uidNumber>).
        for (const Entry &entry : entries) {
            // An entry from which no SID can be derived never equals the wanted SID.
            if (entry.sid() == *wanted) {
                *account = {entry.displayName(), DNToDomain(entry.dn)};
                return LookupStatus::success();
            }
        }
        return LookupStatus::noMapping();
    }

    // The listed name first; a login name (uid, sAMAccountName) only when no listed name matches.
    // Two people of one name are not told apart: neither is picked.
    std::vector<const Entry *> listed, login;
    // An entry matched by its listed name is not also counted as a login match.
    for (const Entry &entry : entries) {
        if (entry.displayName().compare(name, Qt::CaseInsensitive) == 0)
            listed.push_back(&entry);
        else if (entry.text("uid").compare(name, Qt::CaseInsensitive) == 0 ||
                 entry.text("samaccountname").compare(name, Qt::CaseInsensitive) == 0)
            login.push_back(&entry);
    }
    // Two entries listed as "Pat" give no mapping, even if another entry's uid is uniquely "Pat".
    const std::vector<const Entry *> &chosen = listed.empty() ? login : listed;
    if (chosen.size() != 1)
        return LookupStatus::noMapping();
    const std::optional<Sid> sid = chosen.front()->sid();
    if (!sid)
        return LookupStatus::noMapping();
    *found = *sid;
    return LookupStatus::success();
}

LookupStatus LdapDirectory::lookupSid(const Sid &sid, AccountName &account) const
{
    if (!isConfigured() || !sid.isValid())
        return LookupStatus::noMapping();
    QString match;
    // Unix SIDs are only resolved for users, with exactly two sub-authorities, and are searched by
    // uidNumber. Any other SID is matched against the binary objectSid or the textual sambaSID.
    if (sid.identifierAuthority() == UnixIdentity::UnixAuthority) {
        if (sid.subAuthorityCount() != 2 || sid.subAuthority(0) != UnixIdentity::UserKind)
            return LookupStatus::noMapping();
        match = QStringLiteral("(uidNumber=%1)").arg(sid.subAuthority(1));
    } else {
        match = QStringLiteral("(|(objectSid=%1)(sambaSID=%2))")
                    .arg(EscapeFilterBytes(sid.bytes()), EscapeFilterValue(SIDToString(sid)));
    }
    // Locked only after the checks that need no search.
    QMutexLocker lock(&m_lock);
    return lookup(DomainToDN(m_domain), QStringLiteral("(&%1%2)").arg(personFilter(), match), {}, &sid,
                  &account, nullptr);
}

LookupStatus LdapDirectory::lookupName(const QString &accountString, Sid &sid) const
{
    // Splits at the first backslash, so "corp\pat" gives domain "corp" and name "pat", and a bare
    // "pat" uses the configured domain.
    const qsizetype slash = accountString.indexOf(QLatin1Char('\\'));
    const QString domain = slash < 0 ? m_domain : accountString.left(slash);
    const QString name = slash < 0 ? accountString : accountString.mid(slash + 1);
    // An empty part or a NUL character gives no mapping without any search.
    if (domain.isEmpty() || name.isEmpty() || accountString.contains(QChar(0)))
        return LookupStatus::noMapping();
    const QString value = EscapeFilterValue(name);
    // The server returns every person matching any of the four attributes; lookup then prefers the
    // listed name and needs exactly one match.
    const QString filter =
        QStringLiteral("(&%1(|(name=%2)(cn=%2)(uid=%2)(sAMAccountName=%2)))").arg(personFilter(), value);
    QMutexLocker lock(&m_lock);
    return lookup(DomainToDN(domain), filter, name, nullptr, nullptr, &sid);
}
