#pragma once

#include "core/db/RegisterAddress.h"

#include <QList>
#include <QString>
#include <functional>

class Connection;

// The rows of one table in the register copied from and in the copy.
struct CopiedTable
{
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
};

// Copies the register open on `source` into a new register at `target` (a
// file that does not exist yet, or an empty server database): the schema of
// the same version, then every table's rows with their keys, read from one
// consistent moment of the source. New keys of the copy continue past the
// highest copied. Raises PctError when the copy fails or its row counts
// differ from the source's. A file is written under a hidden name beside the
// target and named only once counted and checked, never over a file; a server
// database gets schema and rows in one transaction. Either way a copy that
// fails, or is killed, leaves no register behind. `onTable` hears each table
// as it is copied, with how many tables came before it and how many there are.
using CopyProgress = std::function<void(const QString &table, int done, int total)>;
QList<CopiedTable> CopyRegister(Connection &source, const RegisterAddress &target, const QString &appDir,
                                const CopyProgress &onTable = {});
