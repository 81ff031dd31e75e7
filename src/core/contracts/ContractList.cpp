#include "core/contracts/ContractList.h"

#include "core/access/Rights.h"
#include "core/db/Transaction.h"

#include "core/Error.h"
#include "core/contracts/DayNumber.h"
#include "core/db/Connection.h"
#include "core/db/DateText.h"
#include "core/db/Query.h"
#include "core/platform/Clock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <numeric>

namespace ContractListSql {
QString list()
{
    return QStringLiteral("SELECT * FROM tblContracts LEFT OUTER JOIN tblAdministrators ON "
                          "tblContracts.AdministratorID = tblAdministrators.ID;");
}
QString otherParties()
{
    return QStringLiteral("SELECT * FROM tblPartyLinks LEFT JOIN tblPartys ON tblPartyLinks.PartyID = "
                          "tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 2;");
}
QString localParties()
{
    return QStringLiteral("SELECT * FROM tblPartyLinks LEFT JOIN tblPartys ON tblPartyLinks.PartyID = "
                          "tblPartys.ID WHERE tblPartyLinks.LinkPartyType = 1;");
}
QString administrators()
{
    return QStringLiteral("SELECT * FROM tblAdministrators;");
}
QString categories()
{
    return QStringLiteral("SELECT DISTINCT Category FROM tblContracts ORDER BY Category ASC;");
}
} // namespace ContractListSql

namespace {

constexpr const char *listFieldNames[listFieldCount] = {
    "tblContracts.ID",
    "Name",
    "Active",
    "Serial",
    "QTY",
    "Notes",
    "CommencementDate",
    "TerminationDate",
    "ReviewReminder",
    "ReminderDaysBefore",
    "Category",
    "AdministratorID",
    "tblAdministrators.ID",
    "AdministratorName",
    "AdministratorAddress",
    "AdministratorPhone",
    "AdministratorMobilePhone",
    "AdministratorFAX",
    "AdministratorEmail",
    "AdministratorNotes",
};

constexpr quint16 bit(ListField field)
{
    return quint16(1u << int(field));
}

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Conversions as Field does them, with the common storage types first: the
// list reads two million values from a large register.
qint32 toInt(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return qint32(v.toLongLong());
    return Field(v).asInteger();
}

bool toBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong() != 0;
    return Field(v).asBoolean();
}

QString toText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return Field(v).asString();
}

bool toDate(const QVariant &v, qint64 *msecs)
{
    if (v.typeId() == QMetaType::QString)
        return ListDate::parse(v.toString(), msecs);
    const QDateTime dt = Field(v).asDateTime();
    if (!dt.isValid())
        return false;
    *msecs = DayNumber::msecsFromDateTime(dt);
    return true;
}

// Column indexes of a query's fields by name, once its columns are known;
// -1 for the fields not asked for.
template <int N>
void resolveColumns(const Query &query, const char *const (&names)[N], int (&columns)[N],
                    quint32 wanted = 0xFFFFFFFFu)
{
    for (int i = 0; i < N; ++i) {
        columns[i] = -1;
        if (!(wanted & (1u << i)))
            continue;
        columns[i] = query.fieldIndex(QLatin1String(names[i]));
        if (columns[i] < 0)
            throw PctError(QStringLiteral("Field '%1' not found").arg(QLatin1String(names[i])),
                           ErrorType::database());
    }
}

constexpr const char *administratorFieldNames[] = {"ID",
                                                   "AdministratorName",
                                                   "AdministratorAddress",
                                                   "AdministratorPhone",
                                                   "AdministratorMobilePhone",
                                                   "AdministratorFAX",
                                                   "AdministratorEmail",
                                                   "AdministratorNotes"};

// Reads an administrator from eight columns in administratorFieldNames order.
// A column index of -1 reads as Null.
AdministratorRecord readAdministrator(const Query::RowView &r, const int *columns)
{
    AdministratorRecord a;
    QString *texts[] = {&a.name, &a.address, &a.phone, &a.mobilePhone, &a.fax, &a.email, &a.notes};
    const QVariant id = r.value(columns[0]);
    if (id.isNull())
        a.nulls |= 1u << AdministratorRecord::ID;
    else
        a.id = toInt(id);
    for (int i = 0; i < 7; ++i) {
        const QVariant v = columns[i + 1] < 0 ? QVariant() : r.value(columns[i + 1]);
        if (v.isNull())
            a.nulls |= 1u << (i + 1);
        else
            *texts[i] = toText(v);
    }
    return a;
}

constexpr const char *partyLinkFieldNames[] = {
    "ContractID",       "PartyID",      "LinkPartyType", "tblPartys.ID",     "PartyName",
    "PartyContactName", "PartyAddress", "PartyPhone",    "PartyMobilePhone", "PartyFAX",
    "PartyEmail",       "PartyNotes",   "PartyDisplay",
};

PartyRecord readParty(const Query::RowView &r, const int *columns)
{
    PartyRecord p;
    QString *texts[] = {&p.name,        &p.contactName, &p.address, &p.phone,
                        &p.mobilePhone, &p.fax,         &p.email,   &p.notes};
    const QVariant id = r.value(columns[0]);
    if (id.isNull())
        p.nulls |= 1u << PartyRecord::ID;
    else
        p.id = toInt(id);
    for (int i = 0; i < 8; ++i) {
        const QVariant v = r.value(columns[i + 1]);
        if (v.isNull())
            p.nulls |= 1u << (i + 1);
        else
            *texts[i] = toText(v);
    }
    const QVariant display = r.value(columns[9]);
    if (display.isNull())
        p.nulls |= 1u << PartyRecord::Display;
    else
        p.display = toInt(display);
    return p;
}

// Rank of every text in collation order; equal texts share a rank.
template <typename Compare> std::vector<int> ranksBy(int n, Compare compare)
{
    std::vector<int> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> ranks(size_t(n), 0);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && compare(order[size_t(i - 1)], order[size_t(i)]) != 0)
            ++rank;
        ranks[size_t(order[size_t(i)])] = rank;
    }
    return ranks;
}

// Texts ordered by UTF-16 code unit, as QString::compare orders them, with a
// three-way radix quicksort (Bentley and Sedgewick): a list's names share long
// prefixes, which comparison sorts read again at every comparison.
struct CodeText
{
    const char16_t *text;
    int length;
    int index;
};

int codeAt(const CodeText &t, int depth)
{
    return depth < t.length ? int(t.text[depth]) : -1;
}

void sortCodeTexts(CodeText *a, int n, int depth, int level)
{
    const auto fullCompare = [depth](const CodeText &x, const CodeText &y) {
        const int dx = std::min(depth, x.length), dy = std::min(depth, y.length);
        const int r =
            QStringView(x.text + dx, x.length - dx).compare(QStringView(y.text + dy, y.length - dy));
        return r < 0 || (r == 0 && x.index < y.index);
    };
    while (n > 1) {
        // Small or (against all odds) deeply split parts: a plain sort.
        if (n < 16 || level > 64) {
            std::sort(a, a + n, fullCompare);
            return;
        }
        const int pivot = codeAt(a[n / 2], depth);
        int lt = 0, gt = n - 1, i = 0;
        while (i <= gt) {
            const int c = codeAt(a[i], depth);
            if (c < pivot)
                std::swap(a[lt++], a[i++]);
            else if (c > pivot)
                std::swap(a[i], a[gt--]);
            else
                ++i;
        }
        sortCodeTexts(a, lt, depth, level + 1);
        sortCodeTexts(a + gt + 1, n - gt - 1, depth, level + 1);
        if (pivot < 0) {
            // Equal texts keep their order.
            std::sort(a + lt, a + gt + 1,
                      [](const CodeText &x, const CodeText &y) { return x.index < y.index; });
            return;
        }
        a += lt;
        n = gt - lt + 1;
        ++depth;
    }
}

std::vector<int> codeRanks(const std::vector<const QString *> &texts, bool foldCase)
{
    const int n = int(texts.size());
    // Case folding by character into one buffer: QString::toCaseFolded per
    // text costs several times more.
    std::vector<char16_t> buffer;
    std::vector<CodeText> items(texts.size());
    size_t total = 0;
    for (const QString *t : texts)
        total += size_t(t->size());
    buffer.reserve(total);
    for (int i = 0; i < n; ++i) {
        const QString &t = *texts[size_t(i)];
        const char16_t *p = reinterpret_cast<const char16_t *>(t.utf16());
        const size_t start = buffer.size();
        for (qsizetype k = 0; k < t.size(); ++k) {
            const char16_t c = p[k];
            if (!foldCase || QChar::isSurrogate(c))
                buffer.push_back(c);
            else if (c < 0x80)
                buffer.push_back(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
            else
                buffer.push_back(char16_t(QChar::toCaseFolded(char32_t(c))));
        }
        items[size_t(i)] = {nullptr, int(buffer.size() - start), i};
    }
    size_t offset = 0;
    for (CodeText &item : items) {
        item.text = buffer.data() + offset;
        offset += size_t(item.length);
    }
    sortCodeTexts(items.data(), n, 0, 0);
    std::vector<int> ranks(size_t(n), 0);
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            const CodeText &x = items[size_t(i - 1)], &y = items[size_t(i)];
            if (QStringView(x.text, x.length) != QStringView(y.text, y.length))
                ++rank;
        }
        ranks[size_t(items[size_t(i)].index)] = rank;
    }
    return ranks;
}

} // namespace

std::vector<int> collationRanks(const std::vector<const QString *> &texts, const QCollator &collator)
{
    // The C collation compares character codes (its sort keys ignore the
    // case setting, so they are not used).
    if (collator.locale().language() == QLocale::C)
        return codeRanks(texts, collator.caseSensitivity() == Qt::CaseInsensitive);
    const int n = int(texts.size());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (const QString *t : texts)
        keys.push_back(collator.sortKey(*t));
    return ranksBy(n, [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); });
}

QString listFieldName(ListField field)
{
    const int i = int(field);
    return i >= 0 && i < listFieldCount ? QString(QLatin1String(listFieldNames[i])) : QString();
}

ListFields listFieldsForColumns(const MainColumnFlags &columns)
{
    ListFields fields = listFieldBit(ListField::ContractID) | listFieldBit(ListField::Name) |
                        listFieldBit(ListField::TerminationDate) | listFieldBit(ListField::ReviewReminder) |
                        listFieldBit(ListField::ReminderDaysBefore) | listFieldBit(ListField::Category);
    for (int i = 0; i < mainColumnCount; ++i) {
        if (!columns.isVisible(MainColumn(i)))
            continue;
        if (const std::optional<ListField> field = listFieldForColumn(MainColumn(i)))
            fields |= listFieldBit(*field);
    }
    return fields;
}

std::optional<ListField> listFieldForColumn(MainColumn column)
{
    switch (column) {
    case MainColumn::ContractName:
        return ListField::Name;
    case MainColumn::Status:
        return std::nullopt;
    case MainColumn::CommencementDate:
        return ListField::CommencementDate;
    case MainColumn::TerminationDate:
        return ListField::TerminationDate;
    case MainColumn::AdministratorName:
        return ListField::AdministratorName;
    case MainColumn::Serial:
        return ListField::Serial;
    case MainColumn::ID:
        return ListField::ContractID;
    case MainColumn::QTY:
        return ListField::QTY;
    case MainColumn::Category:
        return ListField::Category;
    case MainColumn::ReminderEnabled:
        return ListField::ReviewReminder;
    case MainColumn::ReminderDays:
        return ListField::ReminderDaysBefore;
    case MainColumn::AdminPhone:
        return ListField::AdministratorPhone;
    case MainColumn::AdminEmail:
        return ListField::AdministratorEmail;
    }
    return std::nullopt;
}

// ---- Dates

namespace ListDate {

namespace {
// Proleptic Gregorian calendar as QDate keeps it, by H. Hinnant's day
// algorithms; days count from 1899-12-30 (25569 days before 1970-01-01).
constexpr qint64 originToEpoch = 25569;

qint64 daysFromCivil(qint64 y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + originToEpoch;
}

void civilFromDays(qint64 days, qint64 *year, int *month, int *day)
{
    const qint64 z = days - originToEpoch + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    *day = int(doy - (153 * mp + 2) / 5 + 1);
    *month = int(mp < 10 ? mp + 3 : mp - 9);
    *year = yoe + era * 400 + (*month <= 2);
}

int daysInMonth(qint64 y, int m)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The stored form, read by hand: QDateTime::fromString costs microseconds and
// a large list holds two dates per row.
bool parseFixed(QStringView t, qint64 *msecs)
{
    const qsizetype n = t.size();
    if (n != 10 && n != 19)
        return false;
    int value[6] = {0, 0, 0, 0, 0, 0};
    // Digit runs and the separators between them.
    static constexpr int starts[6] = {0, 5, 8, 11, 14, 17};
    static constexpr int lengths[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char separators[5] = {'-', '-', ' ', ':', ':'};
    const int parts = n == 10 ? 3 : 6;
    for (int p = 0; p < parts; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value[p] = value[p] * 10 + (c - u'0');
        }
        if (p + 1 < parts && t[starts[p] + lengths[p]].unicode() != char16_t(separators[p]))
            return false;
    }
    if (value[0] == 0 || value[1] < 1 || value[1] > 12 || value[2] < 1 ||
        value[2] > daysInMonth(value[0], value[1]) || value[3] > 23 || value[4] > 59 || value[5] > 59)
        return false;
    *msecs = daysFromCivil(value[0], value[1], value[2]) * DayNumber::msecsPerDay +
             ((value[3] * 60 + value[4]) * 60 + value[5]) * qint64(1000);
    return true;
}

template <typename Char> void putDigits(Char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = Char('0' + value % 10);
        value /= 10;
    }
}

// "yyyy-MM-dd[ HH:mm:ss]" for the years 1000 to 9999; 0 for the others.
template <typename Char> int formatFixed(qint64 msecs, Char *buf)
{
    const qint64 days = floorDiv(msecs, DayNumber::msecsPerDay);
    const int msOfDay = int(msecs - days * DayNumber::msecsPerDay);
    qint64 y = 0;
    int m = 0, d = 0;
    civilFromDays(days, &y, &m, &d);
    if (y < 1000 || y > 9999)
        return 0;
    putDigits(buf, int(y), 4);
    buf[4] = Char('-');
    putDigits(buf + 5, m, 2);
    buf[7] = Char('-');
    putDigits(buf + 8, d, 2);
    if (msOfDay == 0)
        return 10;
    const int secs = msOfDay / 1000;
    buf[10] = Char(' ');
    putDigits(buf + 11, secs / 3600, 2);
    buf[13] = Char(':');
    putDigits(buf + 14, secs / 60 % 60, 2);
    buf[16] = Char(':');
    putDigits(buf + 17, secs % 60, 2);
    return 19;
}

QString formatAnyYear(qint64 msecs)
{
    const qint64 days = floorDiv(msecs, DayNumber::msecsPerDay);
    const int msOfDay = int(msecs - days * DayNumber::msecsPerDay);
    QString text = DayNumber::origin().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    if (msOfDay != 0)
        text +=
            QLatin1Char(' ') + QTime::fromMSecsSinceStartOfDay(msOfDay).toString(QStringLiteral("HH:mm:ss"));
    return text;
}
} // namespace

bool parse(const QString &text, qint64 *msecs)
{
    if (parseFixed(text, msecs))
        return true;
    const QDateTime dt = DateText::fromStorage(text);
    if (!dt.isValid())
        return false;
    *msecs = DayNumber::msecsFromDateTime(dt);
    return true;
}

void appendTo(QString &out, qint64 msecs)
{
    char16_t buf[19];
    const int length = formatFixed(msecs, buf);
    if (length == 0)
        out += formatAnyYear(msecs);
    else
        out.append(reinterpret_cast<const QChar *>(buf), length);
}

int formatAscii(qint64 msecs, char *out)
{
    const int length = formatFixed(msecs, out);
    if (length > 0)
        return length;
    const QByteArray text = formatAnyYear(msecs).toLatin1().left(31);
    std::memcpy(out, text.constData(), size_t(text.size()));
    return int(text.size());
}

QString format(qint64 msecs)
{
    QString text;
    appendTo(text, msecs);
    return text;
}

QDateTime toDateTime(qint64 msecs)
{
    const qint64 days = floorDiv(msecs, DayNumber::msecsPerDay);
    const int msOfDay = int(msecs - days * DayNumber::msecsPerDay);
    return QDateTime(DayNumber::origin().addDays(days), QTime::fromMSecsSinceStartOfDay(msOfDay),
                     Qt::LocalTime);
}

} // namespace ListDate

// ---- Small rules

std::optional<quint32> searchStateColor(SearchState state)
{
    switch (state) {
    case SearchState::Normal:
        break;
    case SearchState::NoneFound:
        return 0x800000;
    case SearchState::Found:
        return 0x008000;
    }
    return std::nullopt;
}

StatusFilterRestore RestoreStatusFilter(int storedStatusFilter)
{
    StatusFilterRestore r;
    if (storedStatusFilter >= 0 && storedStatusFilter <= 3) {
        r = {true, storedStatusFilter, true};
    } else if (storedStatusFilter == StatusChoice::All) {
        r = {true, StatusChoice::All, true};
    } else if (storedStatusFilter == StatusChoice::AllWithoutApplying) {
        r = {true, StatusChoice::All, false};
    }
    return r;
}

void BuildCategoryMenu(Connection &connection, const QString &categoryFilter, CategoryMenu &menu)
{
    menu = CategoryMenu();
    std::exception_ptr failure;
    try {
        Query query(connection);
        QueryCloser closer{query};
        query.setSql(ContractListSql::categories());
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const QString category = query.field(QStringLiteral("Category")).asString();
            if (category.trimmed().isEmpty())
                continue;
            menu.entries << category;
            // One exclusive group: a later match unchecks an earlier one.
            if (category.compare(categoryFilter, Qt::CaseInsensitive) == 0) {
                menu.checked = int(menu.entries.size()) - 1;
                menu.icon = CategoryMenu::Icon::FilterActive;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // "All" comes last, also after a failure.
    if (categoryFilter.isEmpty()) {
        menu.checked = int(menu.entries.size());
        menu.icon = CategoryMenu::Icon::NoFilter;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void DeleteContractRows(Connection &connection, int contractId)
{
    RequireChangeRights(connection);
    const QString id = QString::number(contractId);
    static const char *const statements[] = {
        "DELETE FROM tblLinkedFiles WHERE ContractID = ",
        "DELETE FROM tblPartyLinks WHERE ContractID = ",
        "DELETE FROM tblContracts WHERE ID = ",
    };
    Query query(connection);
    Transaction transaction(connection);
    for (const char *statement : statements) {
        query.setSql(QLatin1String(statement) + id);
        query.execSql();
    }
    transaction.commit();
}

QString deleteContractTitle()
{
    return QStringLiteral("Delete Contract?");
}

QString deleteContractQuestion(const QString &contractName)
{
    return QStringLiteral("Delete \"") + contractName + QLatin1Char('"');
}

// ---- The list

struct ContractList::Snapshot
{
    ContractRows rows;
    QVector<QString> categories;
    std::vector<AdministratorRecord> joined;
    std::vector<AdministratorRecord> administrators;
    QHash<qint32, int> administratorIndex;
    std::vector<PartyRecord> parties;
    std::vector<PartyLinkRecord> localLinks;
    std::vector<PartyLinkRecord> otherLinks;
};

namespace {

void readContracts(Query &query, ListFields fields, ContractRows &rows, QVector<QString> &categories,
                   std::vector<AdministratorRecord> &joined)
{
    int columns[listFieldCount];
    bool resolved = false;
    QHash<QString, int> categoryIndex;
    // A register has a few dozen categories at most: comparing with each is
    // cheaper than hashing, until there are many.
    constexpr qsizetype fewCategories = 32;
    auto internCategory = [&](const QString &text) {
        if (categories.size() <= fewCategories) {
            for (qsizetype i = 0; i < categories.size(); ++i) {
                if (categories[i].size() == text.size() && categories[i] == text)
                    return int(i);
            }
            categories.append(text);
            if (categories.size() > fewCategories) {
                for (qsizetype i = 0; i < categories.size(); ++i)
                    categoryIndex.insert(categories[i], int(i));
            }
            return int(categories.size()) - 1;
        }
        auto it = categoryIndex.constFind(text);
        if (it == categoryIndex.constEnd()) {
            it = categoryIndex.insert(text, int(categories.size()));
            categories.append(text);
        }
        return it.value();
    };
    QHash<qint32, int> joinedIndex;
    query.setSql(ContractList::listSql(fields));
    query.forEachRow([&](const Query::RowView &r) {
        if (!resolved) {
            resolveColumns(query, listFieldNames, columns, fields);
            resolved = true;
        }
        ContractRow row;
        quint16 nulls = 0;
        // A field not read is Null.
        auto column = [&](ListField f) {
            return columns[int(f)] < 0 ? QVariant() : r.value(columns[int(f)]);
        };
        // A Null marks the field; anything else is converted into `out`.
        auto read = [&](ListField f, auto &out, auto convert) {
            const QVariant v = column(f);
            if (v.isNull())
                nulls |= bit(f);
            else
                out = convert(v);
        };
        auto readInt = [&](ListField f, qint32 &out) { read(f, out, toInt); };
        auto readText = [&](ListField f, QString &out) { read(f, out, toText); };
        auto readBool = [&](ListField f, bool &out) { read(f, out, toBool); };
        // An unreadable date reads as Null: no status, and shown empty.
        auto readDate = [&](ListField f, qint64 &out) {
            const QVariant v = column(f);
            if (v.isNull() || !toDate(v, &out)) {
                nulls |= bit(f);
                out = 0;
            }
        };
        readInt(ListField::ContractID, row.id);
        readText(ListField::Name, row.name);
        readBool(ListField::Active, row.active);
        readText(ListField::Serial, row.serial);
        readInt(ListField::QTY, row.qty);
        readText(ListField::Notes, row.notes);
        readDate(ListField::CommencementDate, row.commencement);
        readDate(ListField::TerminationDate, row.termination);
        readBool(ListField::ReviewReminder, row.reviewReminder);
        readInt(ListField::ReminderDaysBefore, row.reminderDays);
        readInt(ListField::AdministratorID, row.administratorId);

        const QVariant category = column(ListField::Category);
        if (category.isNull())
            nulls |= bit(ListField::Category);
        else
            row.category = internCategory(toText(category));

        // Every contract of one administrator joins the same row: read it once.
        const QVariant adminId = column(ListField::AdministratorTableID);
        if (!adminId.isNull()) {
            const qint32 id = toInt(adminId);
            auto it = joinedIndex.constFind(id);
            if (it == joinedIndex.constEnd()) {
                it = joinedIndex.insert(id, int(joined.size()));
                joined.push_back(readAdministrator(r, &columns[int(ListField::AdministratorTableID)]));
            }
            row.administrator = it.value();
        }
        row.nulls = nulls;
        rows.push_back(std::move(row));
    });
}

void readPartyLinks(Query &query, const QString &sql, std::vector<PartyLinkRecord> &links,
                    std::vector<PartyRecord> &parties, QHash<qint32, int> &partyIndex)
{
    int columns[std::size(partyLinkFieldNames)];
    bool resolved = false;
    query.setSql(sql);
    query.forEachRow([&](const Query::RowView &r) {
        if (!resolved) {
            resolveColumns(query, partyLinkFieldNames, columns);
            resolved = true;
        }
        PartyLinkRecord link;
        link.contractId = toInt(r.value(columns[0]));
        link.partyId = toInt(r.value(columns[1]));
        link.linkPartyType = toInt(r.value(columns[2]));
        const QVariant partyId = r.value(columns[3]);
        if (!partyId.isNull()) {
            const qint32 id = toInt(partyId);
            auto it = partyIndex.constFind(id);
            if (it == partyIndex.constEnd()) {
                it = partyIndex.insert(id, int(parties.size()));
                parties.push_back(readParty(r, &columns[3]));
            }
            link.party = it.value();
        }
        links.push_back(link);
    });
    std::stable_sort(links.begin(), links.end(), [](const PartyLinkRecord &a, const PartyLinkRecord &b) {
        return a.contractId < b.contractId;
    });
}

void readAdministrators(Query &query, std::vector<AdministratorRecord> &administrators,
                        QHash<qint32, int> &index)
{
    int columns[std::size(administratorFieldNames)];
    bool resolved = false;
    query.setSql(ContractListSql::administrators());
    query.forEachRow([&](const Query::RowView &r) {
        if (!resolved) {
            resolveColumns(query, administratorFieldNames, columns);
            resolved = true;
        }
        AdministratorRecord a = readAdministrator(r, columns);
        if (!a.isNull(AdministratorRecord::ID) && !index.contains(a.id))
            index.insert(a.id, int(administrators.size()));
        administrators.push_back(std::move(a));
    });
}

void computeStatuses(ContractRows &rows, const Clock &clock)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        ContractRow &row = rows[i];
        if (row.isNull(ListField::TerminationDate)) {
            row.status = ContractStatus::None;
            continue;
        }
        // Read afresh per row, as the rule wants the present of each evaluation.
        row.status = ContractList::listStatus(row, DayNumber::msecsFromDateTime(clock.now()));
    }
}

} // namespace

QString ContractList::listSql(ListFields fields)
{
    fields &= allListFields;
    if (fields == allListFields)
        return ContractListSql::list();
    // Every row's administrator is read once, by its ID.
    if (fields & ~(listFieldBit(ListField::AdministratorTableID) - 1))
        fields |= listFieldBit(ListField::AdministratorTableID);
    QStringList names;
    for (int i = 0; i < listFieldCount; ++i) {
        if (!(fields & (1u << i)))
            continue;
        const QString name = QLatin1String(listFieldNames[i]);
        names << (name.contains(QLatin1Char('.'))            ? name
                  : i < int(ListField::AdministratorTableID) ? QStringLiteral("tblContracts.") + name
                                                             : QStringLiteral("tblAdministrators.") + name);
    }
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM tblContracts LEFT OUTER JOIN tblAdministrators ON "
                          "tblContracts.AdministratorID = tblAdministrators.ID;");
}

void ContractList::load(Connection &connection, const Clock &clock, Load what, ListFields fields)
{
    fields &= allListFields;
    if (fields & ~(listFieldBit(ListField::AdministratorTableID) - 1))
        fields |= listFieldBit(ListField::AdministratorTableID);
    Snapshot s;
    Query query(connection);
    QueryCloser closer{query};
    readContracts(query, fields, s.rows, s.categories, s.joined);
    computeStatuses(s.rows, clock);
    if (what == Load::WithDetails)
        readDetails(query, s);

    m_rows = std::move(s.rows);
    m_categories = std::move(s.categories);
    m_joined = std::move(s.joined);
    m_administrators = std::move(s.administrators);
    m_administratorIndex = std::move(s.administratorIndex);
    m_parties = std::move(s.parties);
    m_localLinks = std::move(s.localLinks);
    m_otherLinks = std::move(s.otherLinks);
    m_hasDetails = what == Load::WithDetails;
    sortOrder();
    filterRows();
}

void ContractList::readDetails(Query &query, Snapshot &s)
{
    QHash<qint32, int> partyIndex;
    readPartyLinks(query, ContractListSql::otherParties(), s.otherLinks, s.parties, partyIndex);
    readPartyLinks(query, ContractListSql::localParties(), s.localLinks, s.parties, partyIndex);
    readAdministrators(query, s.administrators, s.administratorIndex);
}

void ContractList::loadDetails(Connection &connection)
{
    Snapshot s;
    Query query(connection);
    QueryCloser closer{query};
    readDetails(query, s);
    m_administrators = std::move(s.administrators);
    m_administratorIndex = std::move(s.administratorIndex);
    m_parties = std::move(s.parties);
    m_localLinks = std::move(s.localLinks);
    m_otherLinks = std::move(s.otherLinks);
    m_hasDetails = true;
}

void ContractList::clear()
{
    m_rows.clear();
    m_categories.clear();
    m_joined.clear();
    m_administrators.clear();
    m_administratorIndex.clear();
    m_parties.clear();
    m_localLinks.clear();
    m_otherLinks.clear();
    m_hasDetails = false;
    m_order.clear();
    m_filtered.clear();
    m_shown.clear();
    m_qtyTotal = 0;
}

void ContractList::ComputeStatuses(const Clock &clock)
{
    computeStatuses(m_rows, clock);
}

ContractStatus ContractList::listStatus(const ContractRow &row, qint64 nowMsecs)
{
    // Unlike GetContractStatus: only Null is None (an early date is Expired),
    // and a termination equal to the present is already Expired.
    if (row.isNull(ListField::TerminationDate))
        return ContractStatus::None;
    if (row.termination <= nowMsecs)
        return ContractStatus::Expired;
    if (row.isNull(ListField::ReviewReminder) || !row.reviewReminder ||
        row.isNull(ListField::ReminderDaysBefore))
        return ContractStatus::Current;
    if (row.termination < nowMsecs + qint64(row.reminderDays) * DayNumber::msecsPerDay)
        return ContractStatus::Review;
    return ContractStatus::Current;
}

// ---- Reading cells

const QString &ContractList::category(int row) const
{
    static const QString none;
    const int c = m_rows[size_t(row)].category;
    return c < 0 ? none : m_categories.at(c);
}

bool ContractList::isNull(int row, ListField field) const
{
    const ContractRow &r = m_rows[size_t(row)];
    if (int(field) < int(ListField::AdministratorTableID))
        return r.isNull(field);
    const AdministratorRecord *a = joinedAdministrator(row);
    return !a || a->isNull(AdministratorRecord::Field(int(field) - int(ListField::AdministratorTableID)));
}

QVariant ContractList::value(int row, ListField field) const
{
    if (isNull(row, field))
        return {};
    const ContractRow &r = m_rows[size_t(row)];
    const AdministratorRecord *a = joinedAdministrator(row);
    switch (field) {
    case ListField::ContractID:
        return r.id;
    case ListField::Name:
        return r.name;
    case ListField::Active:
        return r.active;
    case ListField::Serial:
        return r.serial;
    case ListField::QTY:
        return r.qty;
    case ListField::Notes:
        return r.notes;
    case ListField::CommencementDate:
        return ListDate::toDateTime(r.commencement);
    case ListField::TerminationDate:
        return ListDate::toDateTime(r.termination);
    case ListField::ReviewReminder:
        return r.reviewReminder;
    case ListField::ReminderDaysBefore:
        return r.reminderDays;
    case ListField::Category:
        return category(row);
    case ListField::AdministratorID:
        return r.administratorId;
    case ListField::AdministratorTableID:
        return a->id;
    case ListField::AdministratorName:
        return a->name;
    case ListField::AdministratorAddress:
        return a->address;
    case ListField::AdministratorPhone:
        return a->phone;
    case ListField::AdministratorMobilePhone:
        return a->mobilePhone;
    case ListField::AdministratorFAX:
        return a->fax;
    case ListField::AdministratorEmail:
        return a->email;
    case ListField::AdministratorNotes:
        return a->notes;
    }
    return {};
}

QString ContractList::text(int row, ListField field) const
{
    const QVariant v = value(row, field);
    if (!v.isValid())
        return {};
    switch (field) {
    case ListField::CommencementDate:
        return ListDate::format(m_rows[size_t(row)].commencement);
    case ListField::TerminationDate:
        return ListDate::format(m_rows[size_t(row)].termination);
    case ListField::Active:
    case ListField::ReviewReminder:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

QString ContractList::cellText(int row, MainColumn column) const
{
    if (column == MainColumn::Status)
        return contractStatusWord(m_rows[size_t(row)].status);
    const std::optional<ListField> field = listFieldForColumn(column);
    return field ? text(row, *field) : QString();
}

QString ContractList::groupKey(int row, GroupBy by) const
{
    switch (by) {
    case GroupBy::None:
        break;
    case GroupBy::Status:
        return contractStatusWord(m_rows[size_t(row)].status);
    case GroupBy::Administrator: {
        const AdministratorRecord *a = joinedAdministrator(row);
        return a ? a->name : QString();
    }
    case GroupBy::Category:
        return category(row);
    }
    return {};
}

// ---- Filtering, search, sort

void ContractList::setColumns(const MainColumnFlags &columns)
{
    const bool searchedChanged = columns.serial != m_columns.serial ||
                                 columns.administratorName != m_columns.administratorName ||
                                 columns.adminEmail != m_columns.adminEmail;
    m_columns = columns;
    if (searchedChanged && !m_searchText.isEmpty())
        search();
}

void ContractList::ApplyListFilter()
{
    m_commencementFilter.reset();
    m_terminationFilter.reset();
    filterRows();
}

void ContractList::setDateFilter(MainColumn column, std::optional<DateRange> range)
{
    if (column == MainColumn::CommencementDate)
        m_commencementFilter = range;
    else if (column == MainColumn::TerminationDate)
        m_terminationFilter = range;
    else
        return;
    filterRows();
}

std::optional<DateRange> ContractList::dateFilter(MainColumn column) const
{
    if (column == MainColumn::CommencementDate)
        return m_commencementFilter;
    if (column == MainColumn::TerminationDate)
        return m_terminationFilter;
    return std::nullopt;
}

void ContractList::filterRows()
{
    const bool byStatus = m_statusChoice >= 0 && m_statusChoice <= 3;
    // The condition compares the untrimmed text; blanks alone are no filter.
    constexpr int anyCategory = INT_MIN, noCategory = INT_MIN + 1;
    int category = anyCategory;
    if (!m_categoryFilter.trimmed().isEmpty()) {
        const qsizetype i = m_categories.indexOf(m_categoryFilter);
        category = i < 0 ? noCategory : int(i);
    }
    m_filtered.clear();
    m_filtered.reserve(m_order.size());
    for (const int i : m_order) {
        const ContractRow &r = m_rows[size_t(i)];
        if (byStatus && int(r.status) != m_statusChoice)
            continue;
        if (category != anyCategory && r.category != category)
            continue;
        if (m_commencementFilter && (r.isNull(ListField::CommencementDate) ||
                                     !m_commencementFilter->contains(r.commencement)))
            continue;
        if (m_terminationFilter &&
            (r.isNull(ListField::TerminationDate) || !m_terminationFilter->contains(r.termination)))
            continue;
        m_filtered.push_back(i);
    }
    search();
}

bool ContractList::matchesSearch(const ContractRow &row, const std::vector<quint8> *adminMatches) const
{
    if (m_matcher.indexIn(row.name) >= 0)
        return true;
    if (m_columns.serial && m_matcher.indexIn(row.serial) >= 0)
        return true;
    if (row.administrator < 0 || !(m_columns.administratorName || m_columns.adminEmail))
        return false;
    quint8 matches = 0;
    if (adminMatches) {
        matches = (*adminMatches)[size_t(row.administrator)];
    } else {
        const AdministratorRecord &a = m_joined[size_t(row.administrator)];
        matches = (m_matcher.indexIn(a.name) >= 0 ? 1 : 0) | (m_matcher.indexIn(a.email) >= 0 ? 2 : 0);
    }
    return (m_columns.administratorName && (matches & 1)) || (m_columns.adminEmail && (matches & 2));
}

bool ContractList::FilterRecord(int row) const
{
    if (m_searchText.isEmpty())
        return true;
    return matchesSearch(m_rows[size_t(row)], nullptr);
}

void ContractList::search()
{
    m_shown.clear();
    if (m_searchText.isEmpty()) {
        m_shown = m_filtered;
    } else {
        // The administrator's texts are shared by many rows: test each once.
        std::vector<quint8> adminMatches(m_joined.size(), 0);
        for (size_t i = 0; i < m_joined.size(); ++i) {
            adminMatches[i] = (m_matcher.indexIn(m_joined[i].name) >= 0 ? 1 : 0) |
                              (m_matcher.indexIn(m_joined[i].email) >= 0 ? 2 : 0);
        }
        for (const int i : m_filtered) {
            if (matchesSearch(m_rows[size_t(i)], &adminMatches))
                m_shown.push_back(i);
        }
    }
    m_qtyTotal = 0;
    for (const int i : m_shown)
        m_qtyTotal += m_rows[size_t(i)].qty;
}

SearchState ContractList::SearchContracts(const QString &text)
{
    m_searchText = text.trimmed();
    // Case-blind by Unicode case folding: the same for every locale except the
    // Turkic dotted and dotless i, and it needs no folded copy of any text.
    m_matcher = QStringMatcher(m_searchText, Qt::CaseInsensitive);
    search();
    return searchState();
}

SearchState ContractList::searchState() const
{
    if (m_searchText.isEmpty())
        return SearchState::Normal;
    return m_shown.empty() ? SearchState::NoneFound : SearchState::Found;
}

QString ContractList::countFooter() const
{
    return QStringLiteral("Count : ") + QString::number(m_shown.size());
}

QString ContractList::totalFooter() const
{
    return QStringLiteral("Total : ") + QString::number(m_qtyTotal);
}

void ContractList::sortBy(MainColumn column, Qt::SortOrder order, const QCollator &collator)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_collator = collator;
    sortOrder();
    filterRows();
}

void ContractList::sortOrder()
{
    const int n = rowCount();
    m_order.resize(size_t(n));
    std::iota(m_order.begin(), m_order.end(), 0);
    if (!m_sortColumn || n == 0)
        return;

    // Texts sort by their rank in collation order, the others by a whole
    // number key per row; Null before everything else.
    std::vector<qint64> key(size_t(n), 0);
    bool ranked = false;
    auto rankTexts = [&](const std::vector<const QString *> &texts, const std::vector<int> &owner) {
        const std::vector<int> textRanks = collationRanks(texts, m_collator);
        std::vector<int> ranks(m_rows.size());
        for (int i = 0; i < n; ++i)
            ranks[size_t(i)] = owner[size_t(i)] < 0 ? -1 : textRanks[size_t(owner[size_t(i)])];
        orderByRanks(ranks);
        ranked = true;
    };
    auto perRowTexts = [&](auto textOf) {
        std::vector<const QString *> texts(m_rows.size());
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i) {
            texts[size_t(i)] = &textOf(m_rows[size_t(i)]);
            owner[size_t(i)] = i;
        }
        rankTexts(texts, owner);
    };
    auto adminTexts = [&](QString AdministratorRecord::*member) {
        std::vector<const QString *> texts;
        for (const AdministratorRecord &a : m_joined)
            texts.push_back(&(a.*member));
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = m_rows[size_t(i)].administrator;
        rankTexts(texts, owner);
    };
    auto numbers = [&](ListField field, auto valueOf) {
        for (int i = 0; i < n; ++i) {
            const ContractRow &r = m_rows[size_t(i)];
            key[size_t(i)] = r.isNull(field) ? LLONG_MIN : qint64(valueOf(r));
        }
    };

    switch (*m_sortColumn) {
    case MainColumn::ContractName:
        perRowTexts([](const ContractRow &r) -> const QString & { return r.name; });
        break;
    case MainColumn::Serial:
        perRowTexts([](const ContractRow &r) -> const QString & { return r.serial; });
        break;
    case MainColumn::Status:
        for (int i = 0; i < n; ++i)
            key[size_t(i)] = int(m_rows[size_t(i)].status);
        break;
    case MainColumn::CommencementDate:
        numbers(ListField::CommencementDate, [](const ContractRow &r) { return r.commencement; });
        break;
    case MainColumn::TerminationDate:
        numbers(ListField::TerminationDate, [](const ContractRow &r) { return r.termination; });
        break;
    case MainColumn::AdministratorName:
        adminTexts(&AdministratorRecord::name);
        break;
    case MainColumn::ID:
        numbers(ListField::ContractID, [](const ContractRow &r) { return r.id; });
        break;
    case MainColumn::QTY:
        numbers(ListField::QTY, [](const ContractRow &r) { return r.qty; });
        break;
    case MainColumn::Category: {
        std::vector<const QString *> texts;
        for (const QString &c : m_categories)
            texts.push_back(&c);
        std::vector<int> owner(m_rows.size());
        for (int i = 0; i < n; ++i)
            owner[size_t(i)] = m_rows[size_t(i)].category;
        rankTexts(texts, owner);
        break;
    }
    case MainColumn::ReminderEnabled:
        numbers(ListField::ReviewReminder, [](const ContractRow &r) { return r.reviewReminder ? 1 : 0; });
        break;
    case MainColumn::ReminderDays:
        numbers(ListField::ReminderDaysBefore, [](const ContractRow &r) { return r.reminderDays; });
        break;
    case MainColumn::AdminPhone:
        adminTexts(&AdministratorRecord::phone);
        break;
    case MainColumn::AdminEmail:
        adminTexts(&AdministratorRecord::email);
        break;
    }
    if (ranked)
        return;
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
    else
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](int a, int b) { return key[size_t(b)] < key[size_t(a)]; });
}

void ContractList::orderByRanks(const std::vector<int> &ranks)
{
    // Ranks run from -1 (Null) to below the row count: a counting sort, stable
    // in both directions.
    const int n = rowCount();
    std::vector<int> counts(size_t(n) + 2, 0);
    auto slot = [&](int row) {
        const int r = ranks[size_t(row)] + 1;
        return size_t(m_sortOrder == Qt::AscendingOrder ? r : n - r);
    };
    for (int i = 0; i < n; ++i)
        ++counts[slot(i) + 1];
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    for (int i = 0; i < n; ++i)
        m_order[size_t(counts[slot(i)]++)] = i;
}

int ContractList::contractIdAt(int shownIndex) const
{
    if (shownIndex < 0 || shownIndex >= shownCount())
        return -1;
    return m_rows[size_t(m_shown[size_t(shownIndex)])].id;
}

int ContractList::shownIndexOf(int contractId) const
{
    if (contractId < 0)
        return -1;
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (m_rows[size_t(m_shown[i])].id == contractId)
            return int(i);
    }
    return -1;
}

// ---- Details

const AdministratorRecord *ContractList::administrator(int row) const
{
    const ContractRow &r = m_rows[size_t(row)];
    if (r.isNull(ListField::AdministratorID))
        return nullptr;
    const auto it = m_administratorIndex.constFind(r.administratorId);
    return it == m_administratorIndex.constEnd() ? nullptr : &m_administrators[size_t(it.value())];
}

std::vector<const PartyRecord *> ContractList::partiesOf(const std::vector<PartyLinkRecord> &links,
                                                         int contractId) const
{
    std::vector<const PartyRecord *> out;
    const auto range = std::equal_range(
        links.begin(), links.end(), PartyLinkRecord{contractId, 0, 0, -1},
        [](const PartyLinkRecord &a, const PartyLinkRecord &b) { return a.contractId < b.contractId; });
    for (auto it = range.first; it != range.second; ++it) {
        if (it->party >= 0)
            out.push_back(&m_parties[size_t(it->party)]);
    }
    return out;
}

std::vector<const PartyRecord *> ContractList::localParties(int contractId) const
{
    return partiesOf(m_localLinks, contractId);
}

std::vector<const PartyRecord *> ContractList::otherParties(int contractId) const
{
    return partiesOf(m_otherLinks, contractId);
}
