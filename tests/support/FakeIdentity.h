#pragma once

#include "core/platform/Identity.h"

// An identity that presents whoever a test needs: a user SID, group SIDs with
// their enabled flags, and a small account table for the look-ups. It records
// the account strings it was asked to resolve and can be told to fail.
class FakeIdentity : public Identity
{
public:
    struct Group
    {
        QString sid;
        bool enabled = true;
    };
    struct Account
    {
        QString sid;
        QString name;
        QString domain;
    };

    // With no arguments it has a fixed user SID, no groups and no accounts.
    explicit FakeIdentity(QString userSid = QStringLiteral("S-1-22-1-1000"), QList<Group> groups = {},
                          QList<Account> accounts = {})
        : m_userSid(std::move(userSid)), m_groups(std::move(groups)), m_accounts(std::move(accounts))
    {
    }

    void setUserSid(const QString &sid) { m_userSid = sid; }
    void setGroups(const QList<Group> &groups) { m_groups = groups; }
    void addAccount(const QString &sid, const QString &name, const QString &domain)
    {
        m_accounts.append({sid, name, domain});
    }
    // GetProcessSIDs (and so CurrentUserSID) raises this text; empty to stop.
    void failProcessSids(const QString &message) { m_processError = message; }
    // Every look-up fails with this error; 0 to stop.
    void failLookups(int error, const QString &text = QString()) { m_lookupFailure = {error, text}; }

    int processSidCalls() const { return m_processSidCalls; }
    const QStringList &resolvedNames() const { return m_resolvedNames; }

    // For example, groups A (enabled) and B (disabled) with enabledOnly give [A, user], and [A, B,
    // user] without it. The call is counted even when it then throws.
    QStringList GetProcessSIDs(bool enabledOnly) const override
    {
        ++m_processSidCalls;
        if (!m_processError.isEmpty())
            throw PctError(m_processError, ErrorType::os());
        QStringList sids;
        for (const Group &group : m_groups) {
            if (group.enabled || !enabledOnly)
                sids.append(group.sid);
        }
        sids.append(m_userSid);
        return sids;
    }

    LookupStatus lookupSid(const Sid &sid, AccountName &account) const override
    {
        // A set failure is returned before the table is searched; unlike lookupName, nothing is
        // recorded here.
        if (!m_lookupFailure.ok())
            return m_lookupFailure;
        for (const Account &entry : m_accounts) {
            if (sameSid(entry.sid, sid)) {
                account = {entry.name, entry.domain};
                return LookupStatus::success();
            }
        }
        return LookupStatus::noMapping();
    }

    LookupStatus lookupName(const QString &accountString, Sid &sid) const override
    {
        // Recorded before the failure check, so failed look-ups show up too.
        m_resolvedNames.append(accountString);
        if (!m_lookupFailure.ok())
            return m_lookupFailure;
        // "DOM\ann" matches an entry named ann only if its domain is DOM, ignoring case; a bare
        // "ann" matches any domain. The first matching entry wins.
        const qsizetype slash = accountString.indexOf(QLatin1Char('\\'));
        const QString name = slash < 0 ? accountString : accountString.mid(slash + 1);
        for (const Account &entry : m_accounts) {
            if (entry.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (slash >= 0 && entry.domain.compare(accountString.left(slash), Qt::CaseInsensitive) != 0)
                continue;
            sid = StringToSID(entry.sid);
            return LookupStatus::success();
        }
        return LookupStatus::noMapping();
    }

private:
    // An entry whose SID text does not parse is skipped rather than ending the look-up.
    static bool sameSid(const QString &text, const Sid &sid)
    {
        try {
            return StringToSID(text) == sid;
        } catch (const PctError &) {
            return false;
        }
    }

    QString m_userSid;
    QList<Group> m_groups;
    QList<Account> m_accounts;
    QString m_processError;
    LookupStatus m_lookupFailure;
    mutable int m_processSidCalls = 0;
    mutable QStringList m_resolvedNames;
};
