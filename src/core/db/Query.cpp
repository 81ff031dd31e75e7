/*
 * Runs SQL statements with :Name parameters on a Connection and exposes their results as typed
 * fields. On first use, a statement's text is translated by the connection's dialect into
 * positional form and cached on the connection as a PreparedStatement. Each run looks up that
 * entry and lines the stored values up with its parameter list. run() then takes one of three
 * paths: Exec counts changed rows, Snapshot copies every row into a flat row-major array that the
 * cursor methods walk, and Stream hands rows to a callback without keeping them. Field turns one
 * stored value into text, numbers, booleans or dates.
 */
#include "core/db/Query.h"

#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/SqlTranslator.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

namespace {
// Names of fields and parameters are ASCII and compared without case; folding
// them this way is much cheaper than a full Unicode lower-casing per call.
QString foldName(const QString &name)
{
    // Skips characters that are neither upper-case ASCII nor non-ASCII, so an already folded name
    // such as "name" comes back unchanged without a copy.
    const QChar *c = name.constData();
    qsizetype i = 0, n = name.size();
    while (i < n && !(c[i] >= u'A' && c[i] <= u'Z') && c[i].unicode() < 128)
        ++i;
    if (i == n)
        return name;
    // "Name" folds to "name" here, but a name with any non-ASCII character, such as "Näme", falls
    // back to a full toLower().
    QString folded = name;
    for (QChar &ch : folded) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + 32);
        else if (ch.unicode() >= 128)
            return name.toLower();
    }
    return folded;
}
} // namespace

QString Field::asString() const
{
    if (m_value.isNull())
        return {};
    // Doubles print in the shortest form that reads back equal, so 0.1 gives "0.1".
    if (m_value.typeId() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return m_value.toString();
}

int Field::asInteger() const
{
    if (m_value.isNull())
        return 0;
    // lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (m_value.typeId() == QMetaType::Double)
        return int(std::lround(m_value.toDouble()));
    bool ok = false;
    const qlonglong v = m_value.toLongLong(&ok);
    if (ok)
        return int(v);
    // Text that is not an integer, such as "2.6", fails toLongLong and is rounded from its double
    // value to 3; non-numeric text reads as 0.
    return int(std::lround(m_value.toDouble()));
}

double Field::asFloat() const
{
    return m_value.isNull() ? 0.0 : m_value.toDouble();
}

bool Field::asBoolean() const
{
    if (m_value.isNull())
        return false;
    // Text is trimmed, then "true" or "false" in any case is read directly; other text counts as
    // true only when it parses to a non-zero number, so "yes" reads as false.
    if (m_value.typeId() == QMetaType::QString) {
        const QString t = m_value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return t.toDouble() != 0.0;
    }
    return m_value.toDouble() != 0.0;
}

QDateTime Field::asDateTime() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    // Values that are not already date-times are parsed from their stored text form.
    return DateText::fromStorage(m_value.toString());
}

Query::Query(Connection &connection) : m_connection(connection) {}

void Query::setSql(const QString &sql)
{
    // Closing drops the previous result, and clearing the parameters means setParam must come
    // after setSql.
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Keys are folded so that setParam("ID") matches :id in the SQL.
    m_params.insert(foldName(name), value);
}

QVariantList Query::boundValues(const PreparedStatement &prepared) const
{
    QVariantList values;
    values.reserve(prepared.parameters.size());
    for (const QString &name : prepared.parameters) {
        const auto it = m_params.constFind(name);
        // The dialect's identity parameter falls back to the connection's last identity only when
        // no explicit value was set.
        if (it == m_params.constEnd() && name == SqlDialect::identityParameter()) {
            values.append(m_connection.dialect().toStorage(m_connection.lastIdentity()));
            continue;
        }
        // A missing value throws rather than binding Null.
        if (it == m_params.constEnd())
            throw PctError(QStringLiteral("Parameter %1 has no value.").arg(name), ErrorType::database());
        values.append(m_connection.dialect().toStorage(*it));
    }
    return values;
}

void Query::run(Mode mode, const std::function<void(const RowView &)> *onRow)
{
    close();
    if (!m_connection.isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database()).setForeseen(true);
    m_connection.ensureConnected();
    // Stream mode hands the SQL text to the dialect's streamRows, so it skips building a Qt
    // statement.
    PreparedStatement &prepared = preparedStatement(mode != Mode::Stream);
    const QVariantList values = boundValues(prepared);

    if (mode == Mode::Stream) {
        // A copy: the rows' receiver may run statements that renew the cache.
        const QString sql = prepared.sql;
        m_connection.dialect().streamRows(
            m_connection.database(), sql, values,
            [this](const QList<SqlColumn> &columns) { readColumns(columns); }, *onRow);
        return;
    }

    if (!prepared.prepared) {
        // A statement the backend does not prepare (a schema change) takes no values.
        if (!values.isEmpty())
            throw PctError(QStringLiteral("Parameters are not allowed in this statement."),
                           ErrorType::database());
        QSqlQuery direct(m_connection.database());
        if (!direct.exec(prepared.sql))
            throw PctError(m_connection.errorText(direct.lastError()), ErrorType::database());
        m_lastAffected = direct.numRowsAffected();
        return;
    }
    QSqlQuery &statement = prepared.statement;
    // Positions follow prepared.parameters, so a name used twice is bound at both positions.
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i, values.at(i));
    if (!statement.exec()) {
        // The error is taken before finish() releases the statement, then thrown.
        const PctError error = m_connection.dialect().engineError(statement.lastError());
        statement.finish();
        throw error;
    }
    if (mode == Mode::Snapshot) {
        readColumns(m_connection.dialect().columnsOf(statement));
        const SqlDialect &dialect = m_connection.dialect();
        // Values are stored row-major: with 3 columns, row 2 column 1 sits at index 2*3+1 = 7.
        while (statement.next()) {
            for (int c = 0; c < m_columnCount; ++c)
                m_values.append(dialect.fromStorage(statement.value(c)));
            ++m_rowCount;
        }
        // A fetch error discards the rows read so far, and m_isOpen stays false.
        if (statement.lastError().isValid()) {
            const PctError error = m_connection.dialect().engineError(statement.lastError());
            statement.finish();
            m_values.clear();
            m_rowCount = 0;
            throw error;
        }
        m_isOpen = true;
    }
    // Snapshot mode leaves the affected count at 0.
    int affected = 0;
    if (mode == Mode::Exec && statement.isSelect()) {
        // An INSERT that hands back the new rows' keys (where @@IDENTITY is
        // read so): one row per row written, the last one's key is the identity.
        // The count of a statement read row by row is only known by reading it.
        while (statement.next()) {
            // Each returned row overwrites the identity, so the last row written wins.
            m_connection.setLastIdentity(statement.value(0));
            ++affected;
        }
    } else if (mode == Mode::Exec) {
        affected = statement.numRowsAffected();
    }
    statement.finish();
    m_lastAffected = affected;
}

PreparedStatement &Query::preparedStatement(bool withQtStatement)
{
    // The cache is keyed by the untranslated SQL, so translate() runs only on a miss.
    PreparedStatement *found = m_connection.findPrepared(m_sql);
    PreparedStatement &prepared = found ? *found : m_connection.addPrepared(m_sql, translate());
    // When the dialect cannot prepare the text, prepared stays false and run() executes it
    // directly.
    if (withQtStatement && !prepared.prepared && m_connection.dialect().canPrepare(prepared.sql)) {
        prepared.statement = QSqlQuery(m_connection.database());
        prepared.statement.setForwardOnly(true);
        if (!prepared.statement.prepare(prepared.sql))
            throw m_connection.dialect().engineError(prepared.statement.lastError());
        prepared.prepared = true;
    }
    return prepared;
}

PreparedStatement Query::translate() const
{
    PreparedStatement prepared;
    QString positional;
    const QString translated = m_connection.dialect().translate(m_sql);
    // For example, "ID = :Id OR P = :id" becomes "ID = ? OR P = ?" with parameters [id, id]; the
    // leading character of each parameter token is dropped before folding.
    for (const SqlToken &token : tokenizeSql(translated)) {
        if (token.kind == SqlToken::Parameter) {
            prepared.parameters << foldName(token.text.mid(1).toString());
            positional += QLatin1Char('?');
        } else {
            positional += token.text;
        }
    }
    prepared.sql = positional;
    return prepared;
}

void Query::readColumns(const QList<SqlColumn> &columns)
{
    m_columnCount = int(columns.size());
    for (int c = 0; c < m_columnCount; ++c) {
        const SqlColumn &column = columns.at(c);
        m_columnNames << column.name;
        const QString bare = foldName(column.name);
        // For a repeated bare name the first column wins, while a qualified name is always
        // inserted and overwrites any earlier entry.
        if (!m_columnIndex.contains(bare))
            m_columnIndex.insert(bare, c);
        if (!column.table.isEmpty())
            m_columnIndex.insert(foldName(column.table) + QLatin1Char('.') + bare, c);
    }
}

void Query::open()
{
    run(Mode::Snapshot);
}

int Query::execSql()
{
    run(Mode::Exec);
    return m_lastAffected;
}

void Query::forEachRow(const std::function<void(const RowView &)> &onRow)
{
    run(Mode::Stream, &onRow);
}

void Query::close()
{
    // The SQL, the parameters and the last affected count survive close().
    m_isOpen = false;
    m_columnNames.clear();
    m_columnIndex.clear();
    m_values.clear();
    m_columnCount = 0;
    m_rowCount = 0;
    m_row = 0;
}

void Query::first()
{
    m_row = 0;
}

void Query::next()
{
    // next() stops at m_rowCount, which is the eof position.
    if (m_row < m_rowCount)
        ++m_row;
}

void Query::last()
{
    // On an empty result this sets 0, which eof() also reports as the end.
    m_row = m_rowCount > 0 ? m_rowCount - 1 : 0;
}

bool Query::eof() const
{
    return m_row >= m_rowCount;
}

int Query::fieldIndex(const QString &name) const
{
    return m_columnIndex.value(foldName(name), -1);
}

bool Query::hasField(const QString &name) const
{
    return fieldIndex(name) >= 0;
}

Field Query::field(const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        throw PctError(QStringLiteral("Field '%1' not found").arg(name), ErrorType::database());
    // Reading at eof throws, also for a result with no rows.
    if (m_row >= m_rowCount)
        throw PctError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                       ErrorType::database());
    // Same row-major index as the snapshot loop in run().
    return Field(m_values.at(m_row * m_columnCount + c));
}
