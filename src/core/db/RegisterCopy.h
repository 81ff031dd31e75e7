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
// consistent moment of the source, written in one transaction. New keys of
// the copy continue past the highest copied. Raises PctError when the copy
// fails (a file is removed, a server database is emptied again) or its row
// counts differ from the source's. `onTable` hears each table as it is copied, with how many tables
// came before it and how many there are.
using CopyProgress = std::function<void(const QString &table, int done, int total)>;
QList<CopiedTable> CopyRegister(Connection &source, const RegisterAddress &target, const QString &appDir,
                                const CopyProgress &onTable = {});
