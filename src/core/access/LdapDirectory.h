#pragma once

#include "core/platform/Directory.h"

#include <QElapsedTimer>
#include <QMutex>
#include <memory>
#include <optional>

class Prompter;

// "DC=" + the domain with every "." replaced by ",DC="; characters a DN gives
// a meaning to are escaped, so a typed domain names a place and nothing more.
QString DomainToDN(const QString &domain);
// The inverse: the DN's DC parts joined with "."; empty when it has none.
QString DNToDomain(const QString &dn);
// A value for an LDAP search filter, escaped by RFC 4515 (UTF-8; NUL * ( ) \ as \XX).
QString EscapeFilterValue(const QString &value);
// Raw bytes (a binary SID) as a filter value: every byte as \XX.
QString EscapeFilterBytes(const QByteArray &bytes);

// Where and how to reach the LDAP directory.
struct LdapSettings
{
    static constexpr int DefaultTimeoutMs = 10000;

    QString uri;                      // empty: the library's default server
    QString base;                     // its DC parts name the domain
    QString bindDn;                   // set: simple bind, the password asked for when first needed
    QString saslMech;                 // set (and no bind DN): SASL bind with this mechanism, e.g. GSSAPI
    int timeoutMs = DefaultTimeoutMs; // connecting, binding, and each search as a whole

    // What ldap.conf, ~/.ldaprc and LDAPURI/LDAPBASE/... give (read once per
    // process by the library), with the user's preferences put over them.
    static LdapSettings fromSystem(const QString &uriOverride = {}, const QString &baseOverride = {},
                                   const QString &bindDnOverride = {});
};

// An LDAP directory through OpenLDAP's libldap: the domain named by the base,
// its people (Active Directory users, posixAccount and inetOrgPerson entries)
// named by name, else cn, else uid, and their SIDs from objectSid, else
// sambaSID, else S-1-22-1-<uidNumber>. One connection is kept and reused; calls
// are serialised. A password for a simple bind is asked for through the
// prompter when first needed and kept in memory only, until the server refuses it.
class LdapDirectory : public Directory
{
public:
    explicit LdapDirectory(LdapSettings settings, Prompter *prompter = nullptr);
    ~LdapDirectory() override;
    LdapDirectory(const LdapDirectory &) = delete;
    LdapDirectory &operator=(const LdapDirectory &) = delete;

    // Who asks for the password; may be set once the window exists.
    void setPrompter(Prompter *prompter);

    // A directory is configured when its base names a domain.
    bool isConfigured() const { return !m_domain.isEmpty(); }
    QString domain() const { return m_domain; }
    const LdapSettings &settings() const { return m_settings; }

    // The filter that picks the people of a domain.
    static QString personFilter();

    QStringList ListDomainTrees() const override;
    QString CurrentDomainName() const override;
    // Every domain is looked for on this directory's server, under DomainToDN.
    QStringList QueryDirectoryNames(const QString &domain) const override;
    // SIDs are looked for in the configured domain; the account's domain is the
    // one its entry lies in.
    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override;
    // "domain\name" or a bare name (the configured domain): the person whose
    // listed name is `name`, else whose uid or sAMAccountName is.
    LookupStatus lookupName(const QString &accountString, Sid &sid) const override;

private:
    struct Session;
    struct Entry;
    struct Outcome;

    Outcome search(const QString &base, const QString &filter, const QStringList &attributes,
                   std::vector<Entry> &entries) const;
    Outcome connect() const;
    Outcome bind() const;
    void disconnect() const;
    QString searchText(const QString &base, const QString &filter, const QStringList &attributes) const;
    LookupStatus lookup(const QString &base, const QString &filter, const QString &name, const Sid *wanted,
                        AccountName *account, Sid *found) const;

    LdapSettings m_settings;
    QString m_domain;
    Prompter *m_prompter;
    mutable QMutex m_lock;
    mutable std::unique_ptr<Session> m_session;
    mutable std::optional<QString> m_password;
    // After a failed connect, look-ups fail at once for a while: the access
    // page describes every row, and each would wait for the time-out again.
    mutable QElapsedTimer m_sinceConnectFailure;
    mutable QString m_connectFailure;
    mutable int m_connectFailureCode = 0;
};
