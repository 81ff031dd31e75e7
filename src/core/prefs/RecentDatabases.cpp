#include "core/prefs/RecentDatabases.h"

#include "core/prefs/UserRegistry.h"

#include <QFileInfo>

void RecentDatabases::LoadRecentDatabases()
{
    m_paths = m_registry.readDBPaths();
    // A password stored by hand (or by an older program) is dropped, not shown.
    for (QString &path : m_paths)
        if (RegisterAddress::isServerText(path))
            path = RegisterAddress(path).shown();
}

void RecentDatabases::SaveRecentDatabases()
{
    PruneRecentDatabases();
    m_registry.writeDBPaths(m_paths);
}

void RecentDatabases::PruneRecentDatabases()
{
    for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
        const QString &path = m_paths.at(i);
        // A folder is not a database file; a server's database cannot be looked at from here.
        if (path.trimmed().isEmpty() || (!RegisterAddress::isServerText(path) && !QFileInfo(path).isFile()))
            m_paths.removeAt(i);
    }
}

void RecentDatabases::moveToTop(const RegisterAddress &address)
{
    const QString &path = address.shown();
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        if (m_paths.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            m_paths.move(i, 0);
            return;
        }
    }
    m_paths.prepend(path);
}
