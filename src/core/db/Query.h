#pragma once

#include "core/db/Connection.h"
#include "core/db/SqlDialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// One field of the current row. Null reads as empty text, 0 and false.
class Field
{
public:
    explicit Field(QVariant value) : m_value(std::move(value)) {}
    bool isNull() const { return m_value.isNull(); }
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const; // invalid when Null or unreadable
    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};

// A statement with :Name parameters on a connection. open() reads every row
// into memory and finishes the statement, so no read lock outlives the call.
// Prepared statements belong to the connection and are kept by SQL text, so
// repeating a statement with new parameters, from this Query or another,
// costs only the execution.
class Query
{
public:
    explicit Query(Connection &connection);
    Connection &connection() const { return m_connection; }

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }

    void open();
    int execSql(); // returns the number of rows changed

    // Runs the statement and hands every row to `onRow` as it is read, keeping
    // none: for large lists that are turned into their own structures.
    // Column indexes are those of fieldNames() (valid once the first row arrives,
    // and also after the call when there were no rows).
    using RowView = SqlRow;
    void forEachRow(const std::function<void(const RowView &)> &onRow);
    void close();
    bool isOpen() const { return m_isOpen; }

    void first();
    void next();
    void last();
    bool eof() const;
    bool bof() const { return m_row == 0; }
    int recordCount() const { return m_rowCount; }
    int recNo() const { return m_rowCount == 0 ? 0 : m_row + 1; }

    // By bare name ("Name") or table-qualified ("tblContracts.ID"), any case.
    Field field(const QString &name) const;
    bool hasField(const QString &name) const;
    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(int row, int column) const { return m_values.at(row * m_columnCount + column); }
    QStringList fieldNames() const { return m_columnNames; }
    int columnCount() const { return m_columnCount; }

private:
    enum class Mode
    {
        Exec,
        Snapshot,
        Stream
    };
    void run(Mode mode, const std::function<void(const RowView &)> *onRow = nullptr);
    void readColumns(const QList<SqlColumn> &columns);

    Connection &m_connection;
    QString m_sql;
    QHash<QString, QVariant> m_params; // keyed by lower-case name

    PreparedStatement &preparedStatement(bool withQtStatement);
    PreparedStatement translate() const;
    QVariantList boundValues(const PreparedStatement &prepared) const;

    bool m_isOpen = false;
    QStringList m_columnNames;
    QHash<QString, int> m_columnIndex; // lower-case bare and qualified names
    QVector<QVariant> m_values;
    int m_columnCount = 0;
    int m_rowCount = 0;
    int m_row = 0;
    int m_lastAffected = 0;
};

// Closes a query on every way out of a scope, also when a statement fails.
struct QueryCloser
{
    Query &query;
    ~QueryCloser() { query.close(); }
};
