#pragma once

#include "core/access/UnixIdentity.h"
#include "core/platform/Directory.h"

// This machine's own people as a directory of one domain, "Unix User": the
// accounts of the passwd database (files, or whatever NSS adds) with a uid of
// 1000 or more and a login shell, sorted by name.
class LocalDirectory : public Directory
{
public:
    static constexpr uid_t FirstPersonUid = 1000;

    QStringList ListDomainTrees() const override;
    QString CurrentDomainName() const override;
    QStringList QueryDirectoryNames(const QString &domain) const override;
    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override;
    LookupStatus lookupName(const QString &accountString, Sid &sid) const override;

    // Whether a passwd entry is a person who can log in (and so may be picked).
    static bool isPerson(uid_t uid, const QString &shell);

private:
    UnixIdentity m_accounts;
};
