#pragma once

#include <QString>

// The user's own choice of LDAP directory, over what ldap.conf, ~/.ldaprc and
// LDAPURI/LDAPBASE say. Kept beside the other per-user values in
// QSettings("Orvisk", "Pactora"): LdapURI, LdapBase and LdapBindDN, each
// empty or missing to leave the library's setting in force. No password is
// ever kept here.
struct LdapPreferences
{
    QString uri;
    QString base;
    QString bindDn; // set: bind as this DN with a password asked for when needed

    // From the user's store, or from another file in the native format.
    static LdapPreferences load();
    static LdapPreferences load(const QString &fileName);
    void save(const QString &fileName = {}) const;

    bool operator==(const LdapPreferences &o) const
    {
        return uri == o.uri && base == o.base && bindDn == o.bindDn;
    }
};
