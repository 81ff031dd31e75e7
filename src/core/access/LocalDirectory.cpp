/*
 * Presents this machine's passwd accounts as a directory with a single domain, the user domain,
 * and hands SID and name look-ups to a UnixIdentity member. Listing names walks the passwd
 * database under the file-wide mutex and keeps only the entries isPerson accepts. The names are
 * then sorted without regard to case and repeats are dropped.
 */
#include "core/access/LocalDirectory.h"

#include "core/Error.h"
#include "core/access/DirectoryMessages.h"

#include <QMutex>
#include <algorithm>
#include <pwd.h>

namespace {
// getpwent walks one process-wide cursor.
QMutex passwdWalk;
} // namespace

QStringList LocalDirectory::ListDomainTrees() const
{
    return {UnixIdentity::userDomain()};
}

QString LocalDirectory::CurrentDomainName() const
{
    return UnixIdentity::userDomain();
}

bool LocalDirectory::isPerson(uid_t uid, const QString &shell)
{
    if (uid < FirstPersonUid || uid == uid_t(65534)) // 65534: nobody
        return false;
    // The shell is judged by its last path component, so /usr/sbin/nologin and /bin/false both
    // count as no login, and an empty shell is rejected as well.
    const QString program = shell.section(QLatin1Char('/'), -1);
    return !shell.isEmpty() && program != QLatin1String("nologin") && program != QLatin1String("false");
}

QStringList LocalDirectory::QueryDirectoryNames(const QString &domain) const
{
    // Any domain other than the user domain, compared without case, raises an error instead of
    // returning an empty list.
    if (domain.compare(UnixIdentity::userDomain(), Qt::CaseInsensitive) != 0)
        throw PctError(DirectoryMessages::noDirectoryFor(domain));
    QStringList names;
    {
        QMutexLocker lock(&passwdWalk);
        // setpwent rewinds the shared cursor so each walk starts at the first entry, and the lock
        // keeps other threads from moving the cursor during the walk.
        setpwent();
        while (const passwd *entry = getpwent()) {
            if (isPerson(entry->pw_uid, QString::fromLocal8Bit(entry->pw_shell)))
                names.append(QString::fromLocal8Bit(entry->pw_name));
        }
        endpwent();
    }
    // The order ignores case, so "alice", "Bob" and "carol" sort in that order.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.removeDuplicates(); // NSS may list an account from two sources
    return names;
}

LookupStatus LocalDirectory::lookupSid(const Sid &sid, AccountName &account) const
{
    return m_accounts.lookupSid(sid, account);
}

LookupStatus LocalDirectory::lookupName(const QString &accountString, Sid &sid) const
{
    return m_accounts.lookupName(accountString, sid);
}
