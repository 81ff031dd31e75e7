#pragma once

#include "core/platform/Identity.h"

#include <QStringList>

// A directory of user accounts the access-control page picks users from: this
// machine's own accounts, an LDAP directory, or several of them side by side.
// Each domain a directory serves is named by its DNS-style name ("pactora.test")
// or, for the machine's own users, by the identity's domain ("Unix User").
class Directory
{
public:
    virtual ~Directory() = default;

    // The domains this directory serves, in its own order.
    virtual QStringList ListDomainTrees() const = 0;

    // The domain the user picker starts on.
    virtual QString CurrentDomainName() const = 0;

    // The user names of `domain`, in the directory's order. Raises PctError with
    // the text shown to the user when the directory cannot be read.
    virtual QStringList QueryDirectoryNames(const QString &domain) const = 0;

    // Raw account look-ups for the accounts of this directory, as Identity's:
    // noMapping() when the account is not in this directory.
    virtual LookupStatus lookupSid(const Sid &sid, AccountName &account) const = 0;
    virtual LookupStatus lookupName(const QString &accountString, Sid &sid) const = 0;
};
