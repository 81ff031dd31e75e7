#include "Query.h"

#include "Connection.h"
#include "DateText.h"
#include "Error.h"
#include "SqlTranslator.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

namespace {
// Names of fields and parameters are ASCII and compared without case; folding
// them this way is much cheaper than a full Unicode lower-casing per call.
QString foldName(const QString &name)
{
    const QChar *c = name.constData();
    qsizetype i = 0, n = name.size();
    while (i < n && !(c[i] >= u'A' && c[i] <= u'Z') && c[i].unicode() < 128)
        ++i;
    if (i == n)
        return name;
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
    if (m_value.typeId() == QMetaType::Double)
        return QString::number(m_value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return m_value.toString();
}

int Field::asInteger() const
{
    if (m_value.isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double)
        return int(std::lround(m_value.toDouble()));
    bool ok = false;
    const qlonglong v = m_value.toLongLong(&ok);
    if (ok)
        return int(v);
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
    return DateText::fromStorage(m_value.toString());
}

Query::Query(Connection &connection) : m_connection(connection) {}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(foldName(name), value);
}

void Query::run(Mode mode, const std::function<void(const RowView &)> *onRow)
{
    close();
    if (!m_connection.isOpen())
        throw PctError(QStringLiteral("The database is not open."), ErrorType::database());
    Prepared &prepared = preparedStatement();
    QSqlQuery &statement = prepared.statement;
    for (int i = 0; i < prepared.parameters.size(); ++i) {
        const auto it = m_params.constFind(prepared.parameters.at(i));
        if (it == m_params.constEnd())
            throw PctError(QStringLiteral("Parameter %1 has no value.").arg(prepared.parameters.at(i)),
                           ErrorType::database());
        statement.bindValue(i, m_connection.dialect().toStorage(*it));
    }
    if (!statement.exec()) {
        const QString text = m_connection.errorText(statement.lastError());
        statement.finish();
        throw PctError(text, ErrorType::database());
    }
    if (mode != Mode::Exec) {
        readColumns(statement.record());
        if (mode == Mode::Stream) {
            const RowView view(statement);
            try {
                while (statement.next())
                    (*onRow)(view);
            } catch (...) {
                statement.finish();
                throw;
            }
        } else {
            while (statement.next()) {
                for (int c = 0; c < m_columnCount; ++c)
                    m_values.append(statement.value(c));
                ++m_rowCount;
            }
        }
        if (statement.lastError().isValid()) {
            const QString text = m_connection.errorText(statement.lastError());
            statement.finish();
            m_values.clear();
            m_rowCount = 0;
            throw PctError(text, ErrorType::database());
        }
        m_isOpen = mode == Mode::Snapshot;
    }
    const int affected = mode == Mode::Exec ? statement.numRowsAffected() : 0;
    statement.finish();
    m_lastAffected = affected;
}

Query::Prepared &Query::preparedStatement()
{
    if (m_cacheGeneration != m_connection.generation()) {
        m_cache.clear();
        m_cacheGeneration = m_connection.generation();
    }
    auto it = m_cache.find(m_sql);
    if (it != m_cache.end())
        return it->second;
    if (m_cache.size() >= MaxPrepared)
        m_cache.clear();

    Prepared prepared;
    QString positional;
    const QString translated = m_connection.dialect().translate(m_sql);
    for (const SqlToken &token : tokenizeSql(translated)) {
        if (token.kind == SqlToken::Parameter) {
            prepared.parameters << foldName(token.text.mid(1).toString());
            positional += QLatin1Char('?');
        } else {
            positional += token.text;
        }
    }
    prepared.statement = QSqlQuery(m_connection.database());
    prepared.statement.setForwardOnly(true);
    if (!prepared.statement.prepare(positional))
        throw PctError(m_connection.errorText(prepared.statement.lastError()), ErrorType::database());
    return m_cache.emplace(m_sql, std::move(prepared)).first->second;
}

void Query::readColumns(const QSqlRecord &record)
{
    m_columnCount = record.count();
    for (int c = 0; c < m_columnCount; ++c) {
        const QSqlField f = record.field(c);
        m_columnNames << f.name();
        const QString bare = foldName(f.name());
        if (!m_columnIndex.contains(bare))
            m_columnIndex.insert(bare, c);
        if (!f.tableName().isEmpty())
            m_columnIndex.insert(foldName(f.tableName()) + QLatin1Char('.') + bare, c);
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
    if (m_row < m_rowCount)
        ++m_row;
}

void Query::last()
{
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
    if (m_row >= m_rowCount)
        throw PctError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."),
                       ErrorType::database());
    return Field(m_values.at(m_row * m_columnCount + c));
}
