/*
 * Maps Unix users and groups to and from SIDs through the reentrant getpw*_r and getgr*_r calls.
 * One template runs each call, grows its buffer on ERANGE, and turns the C library's various
 * not-found codes into a no-mapping status. Name look-ups split an optional domain off the front
 * and use it to choose the user or group database. SID look-ups accept only the Unix authority
 * with exactly two sub-authorities, a kind and an id. The process SIDs are built from the kernel's
 * group list and the real uid.
 */
#include "core/access/UnixIdentity.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// NSS back ends may hold large group entries; past this something is wrong.
constexpr size_t MaxEntryBuffer = size_t(16) * 1024 * 1024;

LookupStatus systemFailure(int error)
{
    // qt_error_string gives the system's text for an errno-style code.
    return LookupStatus::failure(error, qt_error_string(error));
}

// Runs one of the getpw*_r / getgr*_r calls, growing the buffer while it is too
// small. Returns the entry through `found` (null when there is none).
template <typename Entry, typename Call>
LookupStatus readEntry(Call call, Entry &entry, Entry *&found, std::vector<char> &buffer)
{
    // The buffer starts at the larger size hint the system gives for either database, and at least
    // 4096, which also covers sysconf returning -1.
    const long hint = qMax(sysconf(_SC_GETPW_R_SIZE_MAX), sysconf(_SC_GETGR_R_SIZE_MAX));
    size_t size = hint > 4096 ? size_t(hint) : 4096;
    for (;;) {
        buffer.resize(size);
        found = nullptr;
        const int rc = call(&entry, buffer.data(), buffer.size(), &found);
        // Doubling from 4096 reaches the 16 MiB cap after 12 steps; an ERANGE at that size falls
        // through and is reported as a system failure.
        if (rc == ERANGE && size < MaxEntryBuffer) {
            size *= 2;
            continue;
        }
        // A success with a null result is how the _r calls say that the name or id does not exist.
        if (rc == 0)
            return found ? LookupStatus::success() : LookupStatus::noMapping();
        // The C library reports "no such entry" in any of these ways.
        if (rc == ENOENT || rc == ESRCH || rc == EBADF || rc == EPERM)
            return LookupStatus::noMapping();
        return systemFailure(rc);
    }
}

LookupStatus userByName(const QByteArray &name, Sid &sid)
{
    passwd entry{};
    passwd *found = nullptr;
    std::vector<char> buffer;
    LookupStatus status = readEntry(
        [&](passwd *e, char *b, size_t n, passwd **r) { return getpwnam_r(name.constData(), e, b, n, r); },
        entry, found, buffer);
    // found is non-null here, since ok() only comes from the branch that checked it.
    if (status.ok())
        sid = UnixIdentity::userSid(found->pw_uid);
    return status;
}

LookupStatus groupByName(const QByteArray &name, Sid &sid)
{
    group entry{};
    group *found = nullptr;
    std::vector<char> buffer;
    LookupStatus status = readEntry(
        [&](group *e, char *b, size_t n, group **r) { return getgrnam_r(name.constData(), e, b, n, r); },
        entry, found, buffer);
    if (status.ok())
        sid = UnixIdentity::groupSid(found->gr_gid);
    return status;
}

[[noreturn]] void processSidsFailed(int error)
{
    throw PctError(QStringLiteral("GetProcessSIDs : GetTokenInformation Error : ") + qt_error_string(error),
                   ErrorType::os());
}

} // namespace

QStringList UnixIdentity::GetProcessSIDs(bool /*enabledOnly: every Unix group is in force*/) const
{
    // Passing a size of zero asks only for the number of supplementary groups.
    const int count = getgroups(0, nullptr);
    if (count < 0)
        processSidsFailed(errno);
    // The vector has one spare slot and is then cut to the count the second call actually
    // returned.
    std::vector<gid_t> groups(size_t(count) + 1);
    const int read = getgroups(count, groups.data());
    if (read < 0)
        processSidsFailed(errno);
    groups.resize(size_t(read));

    // Seeding the list with the effective gid makes contains skip it later; for example, egid 100
    // with groups 27 and 100 gives 100, 27.
    QList<gid_t> ordered{getegid()};
    for (gid_t gid : groups) {
        if (!ordered.contains(gid))
            ordered.append(gid);
    }

    QStringList sids;
    for (gid_t gid : ordered)
        sids.append(SIDToString(groupSid(gid)));
    // The real user from getuid, not the effective user, closes the list.
    sids.append(SIDToString(userSid(getuid())));
    return sids;
}

LookupStatus UnixIdentity::lookupSid(const Sid &sid, AccountName &account) const
{
    // A SID with another authority or another sub-authority count maps to nothing instead of
    // failing.
    if (sid.identifierAuthority() != UnixAuthority || sid.subAuthorityCount() != 2)
        return LookupStatus::noMapping();
    const quint32 kind = sid.subAuthority(0);
    const quint32 id = sid.subAuthority(1);
    // One buffer serves whichever branch runs.
    std::vector<char> buffer;

    if (kind == UserKind) {
        passwd entry{};
        passwd *found = nullptr;
        LookupStatus status = readEntry(
            [&](passwd *e, char *b, size_t n, passwd **r) { return getpwuid_r(uid_t(id), e, b, n, r); },
            entry, found, buffer);
        if (status.ok())
            account = {QString::fromLocal8Bit(found->pw_name), userDomain()};
        return status;
    }
    if (kind == GroupKind) {
        group entry{};
        group *found = nullptr;
        LookupStatus status = readEntry(
            [&](group *e, char *b, size_t n, group **r) { return getgrgid_r(gid_t(id), e, b, n, r); }, entry,
            found, buffer);
        if (status.ok())
            account = {QString::fromLocal8Bit(found->gr_name), groupDomain()};
        return status;
    }
    // Kinds other than user and group have no mapping.
    return LookupStatus::noMapping();
}

LookupStatus UnixIdentity::lookupName(const QString &accountString, Sid &sid) const
{
    // A NUL would cut the name short in the C call and find somebody else.
    if (accountString.contains(QChar(0)))
        return LookupStatus::noMapping();

    const qsizetype slash = accountString.indexOf(QLatin1Char('\\'));
    // Only the first backslash splits the text, so everything after it is the name; "Unix
    // User\bob" gives "bob".
    const QString name = slash < 0 ? accountString : accountString.mid(slash + 1);
    // An empty name, as in "Unix User\", maps to nothing.
    if (name.isEmpty())
        return LookupStatus::noMapping();
    // The name is encoded to the locale's bytes because the C databases compare bytes.
    const QByteArray encoded = name.toLocal8Bit();

    if (slash < 0) {
        LookupStatus user = userByName(encoded, sid);
        // Only a no-mapping result falls through to the groups, so a real error from the user
        // look-up is returned, and a bare name is read as a group only when no such user exists.
        if (user.error != LookupStatus::NoMappingError)
            return user;
        return groupByName(encoded, sid);
    }
    const QString domain = accountString.left(slash);
    if (domain.compare(userDomain(), Qt::CaseInsensitive) == 0)
        return userByName(encoded, sid);
    if (domain.compare(groupDomain(), Qt::CaseInsensitive) == 0)
        return groupByName(encoded, sid);
    // A domain that is neither the user domain nor the group domain has no mapping here.
    return LookupStatus::noMapping();
}
