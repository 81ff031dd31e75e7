#pragma once

#include "core/access/LdapDirectory.h"
#include "core/access/LocalDirectory.h"
#include "core/access/UnixIdentity.h"

#include <memory>

struct LdapPreferences;

// The accounts this machine knows: its own users ("Unix User"), and the LDAP
// directory's domain when one is configured, which the picker then starts on.
class MachineDirectory : public Directory
{
public:
    // The local accounts alone, or with `ldap` beside them.
    explicit MachineDirectory(std::unique_ptr<LdapDirectory> ldap = nullptr);
    // The LDAP directory as the system's ldap.conf and the user's preferences set
    // it up; none when neither names a base with a domain in it.
    static std::unique_ptr<MachineDirectory> fromSystem(const LdapPreferences &preferences,
                                                        Prompter *prompter = nullptr);

    // The LDAP directory, when there is one.
    LdapDirectory *ldap() const { return m_ldap.get(); }
    void setPrompter(Prompter *prompter);

    QStringList ListDomainTrees() const override;
    QString CurrentDomainName() const override;
    QStringList QueryDirectoryNames(const QString &domain) const override;
    // This machine's accounts first, then the directory's.
    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override;
    // "Unix User\..." and "Unix Group\..." here; another domain in the LDAP
    // directory; a bare name here first, then in the directory's domain.
    LookupStatus lookupName(const QString &accountString, Sid &sid) const override;

private:
    LocalDirectory m_local;
    std::unique_ptr<LdapDirectory> m_ldap;
};

// Who runs Pactora as the machine says (UnixIdentity), with the account
// look-ups answered by a directory, so LDAP people show by name and can be picked.
class DirectoryIdentity : public UnixIdentity
{
public:
    explicit DirectoryIdentity(const Directory &directory) : m_directory(directory) {}

    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override
    {
        return m_directory.lookupSid(sid, account);
    }
    LookupStatus lookupName(const QString &accountString, Sid &sid) const override
    {
        return m_directory.lookupName(accountString, sid);
    }

private:
    const Directory &m_directory;
};
