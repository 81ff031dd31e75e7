#pragma once

#include "core/platform/Identity.h"

// Unix accounts seen as SIDs the way Samba maps them, so that a register file
// shared with Samba clients names the same people: user <uid> is S-1-22-1-<uid>
// ("Unix User"), group <gid> is S-1-22-2-<gid> ("Unix Group"). Look-ups go
// through the passwd and group databases (files, LDAP, ... as NSS is set up).
class UnixIdentity : public Identity
{
public:
    static constexpr quint64 UnixAuthority = 22;
    static constexpr quint32 UserKind = 1;
    static constexpr quint32 GroupKind = 2;

    static QString userDomain() { return QStringLiteral("Unix User"); }
    static QString groupDomain() { return QStringLiteral("Unix Group"); }
    static Sid userSid(quint32 uid) { return Sid(UnixAuthority, {UserKind, uid}); }
    static Sid groupSid(quint32 gid) { return Sid(UnixAuthority, {GroupKind, gid}); }

    // The effective group, then the supplementary groups in the order the kernel
    // keeps them (each once), all enabled; then the real user.
    QStringList GetProcessSIDs(bool enabledOnly) const override;
    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override;
    // "Unix User\name", "Unix Group\name" (domain in any case) or a bare name,
    // which is tried as a user first, then as a group.
    LookupStatus lookupName(const QString &accountString, Sid &sid) const override;
};
