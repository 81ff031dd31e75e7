#include "core/db/RegisterCopy.h"

#include "core/Error.h"
#include "core/db/BackupCopy.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterUpgrade.h"
#include "core/db/SqlDialect.h"
#include "core/db/Transaction.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

namespace {

qint64 rowCount(Connection &connection, const QString &table)
{
    Query query(connection);
    query.setSql(QStringLiteral("SELECT count(*) AS N FROM ") + table);
    query.open();
    return query.field(QStringLiteral("N")).value().toLongLong();
}

QString findTable(const QStringList &tables, const QString &name)
{
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

// Rows go over in statements of many rows each: on a server one statement per
// row would cost a round trip per row.
constexpr int ParametersPerStatement = 2000;

QString insertStatement(const QString &table, const QStringList &columns, int rows)
{
    QStringList tuples;
    for (int r = 0; r < rows; ++r) {
        QStringList params;
        for (int c = 0; c < columns.size(); ++c)
            params << QStringLiteral(":r%1c%2").arg(r).arg(c);
        tuples << QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, columns.join(QLatin1Char(',')), tuples.join(QLatin1Char(',')));
}

void copyRows(Connection &snapshot, const QString &from, Connection &copy, const QString &table)
{
    Query read(snapshot);
    Query write(copy);
    read.setSql(QStringLiteral("SELECT * FROM ") + from);
    QStringList columns;
    int batch = 0;
    QList<QVariant> pending; // row after row, column after column
    const auto flush = [&](int rows) {
        write.setSql(insertStatement(table, columns, rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns.size(); ++c)
                write.setParam(QStringLiteral("r%1c%2").arg(r).arg(c), pending.at(r * columns.size() + c));
        write.execSql();
        pending.clear();
    };
    read.forEachRow([&](const Query::RowView &row) {
        if (columns.isEmpty()) {
            columns = read.fieldNames();
            batch = qMax(1, ParametersPerStatement / int(qMax<qsizetype>(1, columns.size())));
        }
        for (int c = 0; c < columns.size(); ++c)
            pending << (row.isNull(c) ? QVariant() : row.value(c));
        if (pending.size() == batch * columns.size())
            flush(batch);
    });
    if (!pending.isEmpty())
        flush(int(pending.size() / columns.size()));
}

// Fills the empty register open on `copy`, inside its transaction: the schema
// of `version`, then every table of the snapshot, checked by its row counts.
QList<CopiedTable> fillCopy(Connection &snapshot, Connection &copy, double version, const QString &appDir,
                            const CopyProgress &onTable)
{
    BuildRegisterAtVersion(copy, version, appDir);
    const QStringList sourceTables = snapshot.tables();
    const QStringList targetTables = copy.tables();
    int tablesDone = 0;
    for (const QString &table : targetTables) {
        const QString from = findTable(sourceTables, table);
        if (from.isEmpty())
            throw PctError(DbMessages::copyMissingTable(table), ErrorType::database());
        if (onTable)
            onTable(table, tablesDone++, int(targetTables.size()));
        // The new register's own rows (settings, the first template) give way to the source's.
        Query clear(copy);
        clear.setSql(QStringLiteral("DELETE FROM ") + table);
        clear.execSql();

        copyRows(snapshot, from, copy, table);
        copy.afterKeysWritten(table);
    }

    // The copy is checked against the moment it was read from.
    QList<CopiedTable> copied;
    for (const QString &table : targetTables) {
        CopiedTable counts{table, rowCount(snapshot, findTable(sourceTables, table)), rowCount(copy, table)};
        if (counts.sourceRows != counts.targetRows)
            throw PctError(DbMessages::copyCountsDiffer(table, counts.sourceRows, counts.targetRows),
                           ErrorType::database());
        copied << counts;
    }
    return copied;
}

QString osErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QList<CopiedTable> copyToFile(Connection &snapshot, const QString &target, double version,
                              const QString &appDir, const CopyProgress &onTable)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw PctError(formatErrorCode(EEXIST, osErrorText(EEXIST)), ErrorType::os());
    // What a killed copy left beside the target is of no use to anyone.
    RemoveStaleBackupCopies(target);
    PartialBackupCopy partial(target);
    QList<CopiedTable> copied;
    {
        Connection copy;
        copy.open(partial.path());
        Transaction transaction(copy);
        copied = fillCopy(snapshot, copy, version, appDir, onTable);
        transaction.commit();
    }
    const QStringList problems = SqliteDialect::checkFile(partial.path(), false);
    if (!problems.isEmpty())
        throw PctError(DbMessages::backupCopyDamaged(problems.first()), ErrorType::database());
    if (const int error = partial.moveTo(target))
        throw PctError(formatErrorCode(quint32(error), osErrorText(error)), ErrorType::os());
    return copied;
}

QList<CopiedTable> copyToServer(Connection &snapshot, const RegisterAddress &target, double version,
                                const QString &appDir, const CopyProgress &onTable)
{
    Connection copy;
    copy.open(target);
    if (!copy.tables().isEmpty())
        throw PctError(DbMessages::notEmpty(target.shown()), ErrorType::database());
    // Schema and rows in one transaction: a copy that fails or is killed
    // leaves the database as empty as it was.
    Transaction transaction(copy);
    const QList<CopiedTable> copied = fillCopy(snapshot, copy, version, appDir, onTable);
    transaction.commit();
    return copied;
}

} // namespace

QList<CopiedTable> CopyRegister(Connection &source, const RegisterAddress &target, const QString &appDir,
                                const CopyProgress &onTable)
{
    // A connection of its own for the snapshot, so the copy works while the
    // source connection is inside a transaction (the backup before an upgrade).
    Connection snapshot;
    snapshot.openLike(source);
    snapshot.beginSnapshot();
    const auto endSnapshot = qScopeGuard([&] { snapshot.close(); });

    TPCTSettings settings;
    settings.Load(snapshot);
    if (!target.error().isEmpty())
        throw PctError(target.error(), ErrorType::database());
    return target.isServer() ? copyToServer(snapshot, target, settings.DBVersion, appDir, onTable)
                             : copyToFile(snapshot, target.filePath(), settings.DBVersion, appDir, onTable);
}
