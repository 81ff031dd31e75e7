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

} // namespace

QList<CopiedTable> CopyRegister(Connection &source, const QString &target, const QString &appDir,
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
        copy.close();
        dialectForLocation(target)->discardNew(target);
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

        Query read(snapshot);
        Query write(copy);
        read.setSql(QStringLiteral("SELECT * FROM ") + from);
        read.forEachRow([&](const Query::RowView &row) {
            if (write.sql().isEmpty()) {
                QStringList columns, params;
                const QStringList names = read.fieldNames();
                for (int c = 0; c < names.size(); ++c) {
                    columns << names.at(c);
                    params << QStringLiteral(":p%1").arg(c);
                }
                write.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
            }
            for (int c = 0; c < read.columnCount(); ++c)
                write.setParam(QStringLiteral("p%1").arg(c), row.isNull(c) ? QVariant() : row.value(c));
            write.execSql();
        });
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
