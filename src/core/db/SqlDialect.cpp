/*
 * Holds the base-class behaviour that backends inherit or override. It reads column names with
 * their source tables, streams rows through QSqlQuery, and turns engine errors into PctError.
 * dialectFor picks PostgreSQL for a server address and SQLite for anything else.
 */
#include "core/db/SqlDialect.h"

#include "core/Error.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Reads from the query's current row, so it is good only inside onRow, while the query stays on
// that row.
class QtRow : public SqlRow
{
public:
    explicit QtRow(const QSqlQuery &q) : m_q(q) {}
    QVariant value(int column) const override { return m_q.value(column); }
    bool isNull(int column) const override { return m_q.isNull(column); }

private:
    const QSqlQuery &m_q;
};
} // namespace

QList<SqlColumn> SqlDialect::columnsOf(const QSqlQuery &query) const
{
    const QSqlRecord record = query.record();
    QList<SqlColumn> columns;
    for (int c = 0; c < record.count(); ++c)
        columns.append({record.fieldName(c), record.field(c).tableName()});
    return columns;
}

void SqlDialect::streamRows(QSqlDatabase &db, const QString &sql, const QVariantList &values,
                            const std::function<void(const QList<SqlColumn> &)> &onColumns,
                            const std::function<void(const SqlRow &)> &onRow) const
{
    QSqlQuery q(db);
    // Forward-only, so Qt keeps no rows for scrolling back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw engineError(q.lastError());
    // Positional: the i-th value fills the i-th ? placeholder.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw engineError(q.lastError());
    onColumns(columnsOf(q));
    // One row object serves every row and reads whichever row next() moved to.
    const QtRow row(q);
    while (q.next())
        onRow(row);
    // next() also returns false on a failed fetch, and lastError tells that case apart from the
    // end of the result.
    if (q.lastError().isValid())
        throw engineError(q.lastError());
}

PctError SqlDialect::engineError(const QSqlError &error) const
{
    PctError e(errorText(error), ErrorType::database());
    // Marks failures users meet in normal work, such as a busy register, so callers can tell them
    // from faults.
    e.setForeseen(isForeseen(error));
    return e;
}

std::unique_ptr<SqlDialect> dialectFor(const RegisterAddress &address)
{
    if (address.isServer())
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}
