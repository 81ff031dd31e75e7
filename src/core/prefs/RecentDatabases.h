#pragma once

#include "core/db/RegisterAddress.h"

#include <QStringList>

class UserRegistry;

// The recently used database files, most recent first, stored in DBPaths.
// Paths are compared ignoring letter case; an entry keeps the spelling it was
// first stored with.
class RecentDatabases
{
public:
    explicit RecentDatabases(UserRegistry &registry) : m_registry(registry) {}

    const QStringList &paths() const { return m_paths; }
    void setPaths(const QStringList &paths) { m_paths = paths; }

    // Replaces the list with the stored one (empty when unreadable).
    void LoadRecentDatabases();
    // Prunes, then stores the whole list. PctError when the list is too big
    // for DBPaths or the store cannot be written.
    void SaveRecentDatabases();
    // From the last entry to the first: drops entries blank after trimming
    // and entries whose file does not exist (server addresses stay).
    void PruneRecentDatabases();
    // Puts the address at the top: an entry equal to it ignoring case moves
    // there with its stored spelling, otherwise its shown form is inserted
    // (a server address's holds no password).
    void moveToTop(const RegisterAddress &address);

private:
    UserRegistry &m_registry;
    QStringList m_paths;
};
