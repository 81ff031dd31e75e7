/*
 * Combines the local accounts with an optional LDAP directory and routes each query by the domain
 * it names. The local domains are UnixIdentity's user and group domains, and any other domain goes
 * to LDAP when it exists. SID look-ups and bare-name look-ups try the local side first. They reach
 * LDAP only when the local side reports no mapping, so a real local error is returned as it is.
 */
#include "core/access/MachineDirectory.h"

#include "core/prefs/LdapPreferences.h"

namespace {

bool isLocalDomain(const QString &domain)
{
    return domain.compare(UnixIdentity::userDomain(), Qt::CaseInsensitive) == 0 ||
           domain.compare(UnixIdentity::groupDomain(), Qt::CaseInsensitive) == 0;
}

} // namespace

MachineDirectory::MachineDirectory(std::unique_ptr<LdapDirectory> ldap) : m_ldap(std::move(ldap))
{
    // An LDAP directory that reports itself unconfigured is dropped here, so every later m_ldap
    // check treats it as absent.
    if (m_ldap && !m_ldap->isConfigured())
        m_ldap.reset();
}

std::unique_ptr<MachineDirectory> MachineDirectory::fromSystem(const LdapPreferences &preferences,
                                                               Prompter *prompter)
{
    const LdapSettings settings =
        LdapSettings::fromSystem(preferences.uri, preferences.base, preferences.bindDn);
    return std::make_unique<MachineDirectory>(std::make_unique<LdapDirectory>(settings, prompter));
}

void MachineDirectory::setPrompter(Prompter *prompter)
{
    if (m_ldap)
        m_ldap->setPrompter(prompter);
}

QStringList MachineDirectory::ListDomainTrees() const
{
    QStringList domains;
    // The LDAP domains come before the local one in the list.
    if (m_ldap)
        domains.append(m_ldap->ListDomainTrees());
    domains.append(m_local.ListDomainTrees());
    return domains;
}

QString MachineDirectory::CurrentDomainName() const
{
    return m_ldap ? m_ldap->CurrentDomainName() : m_local.CurrentDomainName();
}

QStringList MachineDirectory::QueryDirectoryNames(const QString &domain) const
{
    // A local domain, or any domain when there is no LDAP, goes to the local side, which raises an
    // error for a domain it does not know.
    if (isLocalDomain(domain) || !m_ldap)
        return m_local.QueryDirectoryNames(domain);
    return m_ldap->QueryDirectoryNames(domain);
}

LookupStatus MachineDirectory::lookupSid(const Sid &sid, AccountName &account) const
{
    const LookupStatus local = m_local.lookupSid(sid, account);
    if (local.error != LookupStatus::NoMappingError || !m_ldap)
        return local;
    return m_ldap->lookupSid(sid, account);
}

LookupStatus MachineDirectory::lookupName(const QString &accountString, Sid &sid) const
{
    const qsizetype slash = accountString.indexOf(QLatin1Char('\\'));
    // Example: "Unix Group\staff" stays local, while "corp\ann" goes to LDAP, or gives no mapping
    // when there is no LDAP.
    if (slash >= 0 && !isLocalDomain(accountString.left(slash)))
        return m_ldap ? m_ldap->lookupName(accountString, sid) : LookupStatus::noMapping();
    const LookupStatus local = m_local.lookupName(accountString, sid);
    // A name with a local domain never falls through to LDAP; only a bare name that found nothing
    // locally is tried there.
    if (slash >= 0 || local.error != LookupStatus::NoMappingError || !m_ldap)
        return local;
    return m_ldap->lookupName(accountString, sid);
}
