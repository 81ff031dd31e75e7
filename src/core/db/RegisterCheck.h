#pragma once

#include <QString>
#include <QStringList>

class Connection;

// The full check of an open register, asked for by a person: the engine's
// integrity check of the storage, then ours of what opening needs and of the
// data — the settings row and its version, the tables and columns of that
// version (against a register the upgrade scripts below `appDir` make at
// it), links to contracts, parties or administrators that do not exist,
// dates that do not read. It reads every page, so it is never run on open.
struct RegisterCheckResult
{
    QStringList storageProblems; // the engine's own words
    QStringList dataProblems;

    bool sound() const { return storageProblems.isEmpty() && dataProblems.isEmpty(); }
    // A plain report, one fact a line.
    QStringList report(const QString &location) const;
};

RegisterCheckResult CheckRegister(Connection &connection, const QString &appDir);
