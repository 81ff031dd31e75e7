#pragma once

#include "core/Error.h"
#include "core/access/DirectoryMessages.h"
#include "core/platform/Directory.h"

#include <QMap>

// A directory that lists what a test puts in it: domains with their user names,
// the domain the picker starts on, and a failure to raise instead. Account
// look-ups are the identity's business in the window, so none resolve here.
class FakeDirectory : public Directory
{
public:
    void addDomain(const QString &domain, const QStringList &names)
    {
        m_domains.insert(domain, names);
        m_order.append(domain);
    }
    void setCurrentDomain(const QString &domain) { m_current = domain; }
    // QueryDirectoryNames raises this text; empty to stop.
    void failQueries(const QString &message) { m_failure = message; }
    const QStringList &queried() const { return m_queried; }

    QStringList ListDomainTrees() const override { return m_order; }
    QString CurrentDomainName() const override { return m_current; }
    QStringList QueryDirectoryNames(const QString &domain) const override
    {
        m_queried.append(domain);
        if (!m_failure.isEmpty())
            throw PctError(m_failure);
        for (auto it = m_domains.cbegin(); it != m_domains.cend(); ++it) {
            if (it.key().compare(domain, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        throw PctError(DirectoryMessages::noDirectoryFor(domain));
    }
    LookupStatus lookupSid(const Sid &, AccountName &) const override { return LookupStatus::noMapping(); }
    LookupStatus lookupName(const QString &, Sid &) const override { return LookupStatus::noMapping(); }

private:
    QMap<QString, QStringList> m_domains;
    QStringList m_order;
    QString m_current;
    QString m_failure;
    mutable QStringList m_queried;
};
