#include "core/db/RegisterCheck.h"

#include "core/Error.h"
#include "core/dates/DateText.h"
#include "core/db/Connection.h"
#include "core/db/Messages.h"
#include "core/db/Query.h"

namespace {

namespace Msg = DbMessages::Check;

// Lists of one kind stop here; the count of the rest is still given.
constexpr qsizetype MaxPerKind = 20;

class ProblemList
{
public:
    explicit ProblemList(QStringList &out) : m_out(out) {}
    ~ProblemList()
    {
        if (m_count > MaxPerKind)
            m_out << Msg::more(m_count - MaxPerKind);
    }
    void add(const QString &problem)
    {
        if (++m_count <= MaxPerKind)
            m_out << problem;
    }

private:
    QStringList &m_out;
    qsizetype m_count = 0;
};

// The stored form "yyyy-MM-dd HH:mm:ss" read without the general parser, which
// is slow over hundreds of thousands of dates; anything else takes the long way.
bool readsAsDate(const QString &text)
{
    if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') &&
        text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') &&
        text.at(16) == QLatin1Char(':')) {
        auto number = [&](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                value = value * 10 + (c - u'0');
            }
            return value;
        };
        const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
        const int h = number(11, 2), mi = number(14, 2), sec = number(17, 2);
        if (y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && sec >= 0)
            return QDate::isValid(y, mo, d) && QTime::isValid(h, mi, sec);
    }
    return DateText::fromStorage(text).isValid();
}

// Runs `sql`, handing each row to `onRow`; a statement that fails is itself a problem.
void eachRow(Connection &connection, QStringList &problems, const QString &what, const QString &sql,
             const std::function<void(const Query::RowView &)> &onRow)
{
    Query query(connection);
    query.setSql(sql);
    try {
        query.forEachRow(onRow);
    } catch (const PctError &e) {
        problems << Msg::unreadable(what, e.message());
    }
}

void checkData(Connection &connection, QStringList &problems)
{
    QStringList tables;
    for (const QString &t : connection.tables())
        tables << t.toLower();
    auto has = [&](const char *table) { return tables.contains(QString::fromLatin1(table).toLower()); };
    for (const char *table : {"tblSettings", "tblContracts"})
        if (!has(table))
            problems << Msg::missingTable(QString::fromLatin1(table));

    if (has("tblSettings")) {
        qint64 rows = -1;
        eachRow(connection, problems, QStringLiteral("tblSettings"),
                QStringLiteral("SELECT count(*) FROM tblSettings"),
                [&](const Query::RowView &r) { rows = r.value(0).toLongLong(); });
        if (rows == 0)
            problems << Msg::noSettingsRow();
    }
    if (!has("tblContracts"))
        return;

    {
        ProblemList dates(problems);
        eachRow(connection, problems, QStringLiteral("tblContracts"),
                QStringLiteral("SELECT ID, CommencementDate, TerminationDate FROM tblContracts"),
                [&](const Query::RowView &r) {
                    for (int column : {1, 2}) {
                        if (r.isNull(column))
                            continue;
                        const QString text = r.value(column).toString();
                        if (!text.trimmed().isEmpty() && !readsAsDate(text))
                            dates.add(Msg::unreadableDate(r.value(0).toLongLong(),
                                                          column == 1 ? QStringLiteral("CommencementDate")
                                                                      : QStringLiteral("TerminationDate")));
                    }
                });
    }
    if (has("tblAdministrators")) {
        ProblemList links(problems);
        eachRow(connection, problems, QStringLiteral("tblContracts"),
                QStringLiteral(
                    "SELECT c.ID, c.AdministratorID FROM tblContracts c WHERE c.AdministratorID IS NOT "
                    "NULL AND c.AdministratorID <> 0 AND NOT EXISTS (SELECT 1 FROM tblAdministrators a "
                    "WHERE a.ID = c.AdministratorID) ORDER BY c.ID"),
                [&](const Query::RowView &r) {
                    links.add(Msg::missingAdministrator(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    if (has("tblPartyLinks")) {
        ProblemList contracts(problems);
        eachRow(connection, problems, QStringLiteral("tblPartyLinks"),
                QStringLiteral(
                    "SELECT l.ContractID, l.PartyID FROM tblPartyLinks l WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblContracts c WHERE c.ID = l.ContractID) ORDER BY l.ContractID, l.PartyID"),
                [&](const Query::RowView &r) {
                    contracts.add(
                        Msg::partyLinkWithoutContract(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    if (has("tblPartyLinks") && has("tblPartys")) {
        ProblemList parties(problems);
        eachRow(connection, problems, QStringLiteral("tblPartyLinks"),
                QStringLiteral(
                    "SELECT l.ContractID, l.PartyID FROM tblPartyLinks l WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblPartys p WHERE p.ID = l.PartyID) ORDER BY l.ContractID, l.PartyID"),
                [&](const Query::RowView &r) {
                    parties.add(Msg::partyLinkWithoutParty(r.value(0).toLongLong(), r.value(1).toLongLong()));
                });
    }
    if (has("tblLinkedFiles")) {
        ProblemList files(problems);
        eachRow(connection, problems, QStringLiteral("tblLinkedFiles"),
                QStringLiteral(
                    "SELECT DISTINCT f.ContractID FROM tblLinkedFiles f WHERE NOT EXISTS (SELECT 1 FROM "
                    "tblContracts c WHERE c.ID = f.ContractID) ORDER BY f.ContractID"),
                [&](const Query::RowView &r) {
                    files.add(Msg::linkedFileWithoutContract(r.value(0).toLongLong()));
                });
    }
}

} // namespace

RegisterCheckResult CheckRegister(Connection &connection)
{
    RegisterCheckResult result;
    result.storageProblems = connection.integrityProblems(false);
    try {
        checkData(connection, result.dataProblems);
    } catch (const PctError &e) {
        result.dataProblems << e.message();
    }
    return result;
}

QStringList RegisterCheckResult::report(const QString &location) const
{
    QStringList lines{Msg::title(location)};
    lines << (storageProblems.isEmpty() ? Msg::engineOk() : Msg::engineDamaged(storageProblems.size()));
    for (const QString &p : storageProblems)
        lines << QStringLiteral("  ") + p;
    lines << (dataProblems.isEmpty() ? Msg::dataOk() : Msg::dataDamaged(dataProblems.size()));
    for (const QString &p : dataProblems)
        lines << QStringLiteral("  ") + p;
    lines << (sound() ? Msg::sound() : Msg::damaged());
    return lines;
}
