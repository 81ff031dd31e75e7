#include "core/db/RegisterCopy.h"

#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/PCTSettings.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/uDataModule.h"

#include <QScopeGuard>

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
    TfrmDataModule::CreateDatabaseAtVersion(target, settings.DBVersion, appDir);

    QList<CopiedTable> copied;
    Connection copy;
    bool done = false;
    const auto removeUnlessDone = qScopeGuard([&] {
        if (done)
            return;
        if (copy.isOpen())
            copy.discardMadeRegister();
        else
            dialectFor(target)->discardNew(target);
    });
    copy.open(target);
    const QStringList sourceTables = snapshot.tables();
    const QStringList targetTables = copy.tables();

    copy.beginTransaction();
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
    copy.commit();

    // The copy is checked against the moment it was read from.
    for (const QString &table : targetTables) {
        CopiedTable counts{table, rowCount(snapshot, findTable(sourceTables, table)), rowCount(copy, table)};
        if (counts.sourceRows != counts.targetRows)
            throw PctError(DbMessages::copyCountsDiffer(table, counts.sourceRows, counts.targetRows),
                           ErrorType::database());
        copied << counts;
    }
    done = true;
    copy.close();
    return copied;
}
