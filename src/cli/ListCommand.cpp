#include "cli/ListCommand.h"

#include "core/contracts/Collation.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/contracts/ContractList.h"
#include "core/platform/Clock.h"

#include <QCollator>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Cli;

enum class Format
{
    Text,
    Csv,
    Json
};

int usageError(const QString &problem)
{
    return Cli::usageError(QStringLiteral("list"), problem);
}

// The grid's column order, left to right.
constexpr MainColumn gridOrder[] = {
    MainColumn::Status,
    MainColumn::ID,
    MainColumn::ContractName,
    MainColumn::CommencementDate,
    MainColumn::TerminationDate,
    MainColumn::AdministratorName,
    MainColumn::QTY,
    MainColumn::Category,
    MainColumn::Serial,
    MainColumn::ReminderEnabled,
    MainColumn::ReminderDays,
    MainColumn::AdminPhone,
    MainColumn::AdminEmail,
};

QString validKeys()
{
    QStringList keys;
    for (int i = 0; i < mainColumnCount; ++i)
        keys << mainColumnKey(MainColumn(i));
    return keys.join(QStringLiteral(", "));
}

bool parseAt(const QString &text, QDateTime *at)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:T(\\d{2}:\\d{2}(?::\\d{2})?))?$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    if (m.capturedLength(2) > 0)
        time = QTime::fromString(m.captured(2), m.capturedLength(2) == 5 ? QStringLiteral("HH:mm")
                                                                         : QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return false;
    *at = QDateTime(date, time, Qt::LocalTime);
    return at->isValid();
}

enum class Kind
{
    Text,
    Number,
    Boolean
};

Kind kindOf(MainColumn column)
{
    switch (column) {
    case MainColumn::ID:
    case MainColumn::QTY:
    case MainColumn::ReminderDays:
        return Kind::Number;
    case MainColumn::ReminderEnabled:
        return Kind::Boolean;
    default:
        return Kind::Text;
    }
}

// The cell's text, pointing at the stored text where there is one and built
// in `scratch` otherwise; a large list writes a million cells.
QStringView cell(const ContractList &list, int r, MainColumn column, QString &scratch, bool *isNull)
{
    const ContractRow &row = list.row(r);
    const AdministratorRecord *admin = list.joinedAdministrator(r);
    *isNull = false;
    auto number = [&](ListField f, qint64 value) -> QStringView {
        if (row.isNull(f)) {
            *isNull = true;
            return {};
        }
        scratch.setNum(value);
        return scratch;
    };
    auto text = [&](ListField f, const QString &value) -> QStringView {
        *isNull = row.isNull(f);
        return value;
    };
    auto adminText = [&](AdministratorRecord::Field f, QString AdministratorRecord::*member) -> QStringView {
        *isNull = !admin || admin->isNull(f);
        return *isNull ? QStringView() : QStringView(admin->*member);
    };
    auto date = [&](ListField f, qint64 value) -> QStringView {
        if (row.isNull(f)) {
            *isNull = true;
            return {};
        }
        scratch.resize(0);
        ListDate::appendTo(scratch, value);
        return scratch;
    };
    switch (column) {
    case MainColumn::ContractName:
        return text(ListField::Name, row.name);
    case MainColumn::Status:
        scratch = contractStatusWord(row.status);
        return scratch;
    case MainColumn::CommencementDate:
        return date(ListField::CommencementDate, row.commencement);
    case MainColumn::TerminationDate:
        return date(ListField::TerminationDate, row.termination);
    case MainColumn::AdministratorName:
        return adminText(AdministratorRecord::Name, &AdministratorRecord::name);
    case MainColumn::Serial:
        return text(ListField::Serial, row.serial);
    case MainColumn::ID:
        return number(ListField::ContractID, row.id);
    case MainColumn::QTY:
        return number(ListField::QTY, row.qty);
    case MainColumn::Category:
        return text(ListField::Category, list.category(r));
    case MainColumn::ReminderEnabled:
        if (row.isNull(ListField::ReviewReminder)) {
            *isNull = true;
            return {};
        }
        return row.reviewReminder ? u"true" : u"false";
    case MainColumn::ReminderDays:
        return number(ListField::ReminderDaysBefore, row.reminderDays);
    case MainColumn::AdminPhone:
        return adminText(AdministratorRecord::Phone, &AdministratorRecord::phone);
    case MainColumn::AdminEmail:
        return adminText(AdministratorRecord::Email, &AdministratorRecord::email);
    }
    return {};
}

// Output gathered as UTF-8 and written in large pieces.
class Output
{
public:
    Output() : m_buffer(Chunk + 4096) {}
    ~Output() { flush(); }

    void latin1(const char *text) { latin1(text, std::strlen(text)); }
    void latin1(const char *text, size_t n)
    {
        std::memcpy(reserve(n), text, n);
        m_length += n;
    }
    void latin1(char c) { *reserve(1) = c, ++m_length; }
    void spaces(qsizetype n)
    {
        if (n <= 0)
            return;
        std::memset(reserve(size_t(n)), ' ', size_t(n));
        m_length += size_t(n);
    }
    void number(qint64 value)
    {
        char digits[24];
        char *end = digits + sizeof digits, *p = end;
        quint64 v = value < 0 ? 0 - quint64(value) : quint64(value);
        do {
            *--p = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (value < 0)
            *--p = '-';
        latin1(p, size_t(end - p));
    }
    void date(qint64 msecs)
    {
        char text[32];
        latin1(text, size_t(ListDate::formatAscii(msecs, text)));
    }
    // Writes the text as UTF-8, unless it holds a character `stop` refuses:
    // then nothing is written and the answer is false.
    template <typename Stop> bool utf8(QStringView text, Stop stop)
    {
        const qsizetype n = text.size();
        const char16_t *p = text.utf16();
        char *const begin = reserve(size_t(n) * 3);
        char *d = begin;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i];
            if (c < 0x80) {
                if (stop(c))
                    return false;
                *d++ = char(c);
            } else if (c < 0x800) {
                *d++ = char(0xC0 | (c >> 6));
                *d++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
                *d++ = char(0xF0 | (u >> 18));
                *d++ = char(0x80 | ((u >> 12) & 0x3F));
                *d++ = char(0x80 | ((u >> 6) & 0x3F));
                *d++ = char(0x80 | (u & 0x3F));
            } else {
                // A lone surrogate becomes U+FFFD.
                const char16_t v = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
                *d++ = char(0xE0 | (v >> 12));
                *d++ = char(0x80 | ((v >> 6) & 0x3F));
                *d++ = char(0x80 | (v & 0x3F));
            }
        }
        m_length += size_t(d - begin);
        return true;
    }
    void utf8(QStringView text)
    {
        utf8(text, [](char16_t) { return false; });
    }
    void endRecord(const char *lineEnd)
    {
        latin1(lineEnd);
        if (m_length >= Chunk)
            flush();
    }
    void flush()
    {
        std::fwrite(m_buffer.data(), 1, m_length, stdout);
        m_length = 0;
    }

private:
    static constexpr size_t Chunk = 1 << 16;
    char *reserve(size_t n)
    {
        if (m_length + n > m_buffer.size()) {
            flush();
            if (n > m_buffer.size())
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_length;
    }
    std::vector<char> m_buffer;
    size_t m_length = 0;
};

void writeCsvField(Output &out, QStringView value)
{
    // RFC 4180: a field holding a comma, a quote or a line break is quoted,
    // its quotes doubled.
    if (out.utf8(value, [](char16_t u) { return u == u',' || u == u'"' || u == u'\r' || u == u'\n'; }))
        return;
    out.latin1('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('"')) {
            out.utf8(value.mid(from, i + 1 - from));
            out.latin1('"');
            from = i + 1;
        }
    }
    out.utf8(value.mid(from));
    out.latin1('"');
}

void writeJsonString(Output &out, QStringView value)
{
    out.latin1('"');
    if (out.utf8(value, [](char16_t u) { return u < 0x20 || u == u'"' || u == u'\\'; })) {
        out.latin1('"');
        return;
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t u = value[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\')
            continue;
        out.utf8(value.mid(from, i - from));
        from = i + 1;
        switch (u) {
        case u'"':
            out.latin1("\\\"");
            break;
        case u'\\':
            out.latin1("\\\\");
            break;
        case u'\n':
            out.latin1("\\n");
            break;
        case u'\r':
            out.latin1("\\r");
            break;
        case u'\t':
            out.latin1("\\t");
            break;
        default: {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(u));
            out.latin1(escaped);
        }
        }
    }
    out.utf8(value.mid(from));
    out.latin1('"');
}

const QString statusWords[4] = {
    contractStatusWord(ContractStatus::Current), contractStatusWord(ContractStatus::Review),
    contractStatusWord(ContractStatus::Expired), contractStatusWord(ContractStatus::None)};

// One cell for CSV or JSON, straight from the row: a large list writes a
// million of them. Texts go through writeText, which quotes as the format wants.
template <typename WriteText>
void writeCell(Output &out, const ContractList &list, int r, const ContractRow &row,
               const AdministratorRecord *admin, MainColumn column, bool json, WriteText writeText)
{
    const char *const null = json ? "null" : "";
    auto number = [&](ListField f, qint64 value) {
        if (row.isNull(f))
            out.latin1(null);
        else
            out.number(value);
    };
    auto date = [&](ListField f, qint64 value) {
        if (row.isNull(f)) {
            out.latin1(null);
            return;
        }
        if (json)
            out.latin1('"');
        out.date(value);
        if (json)
            out.latin1('"');
    };
    auto text = [&](bool isNull, const QString &value) {
        if (isNull)
            out.latin1(null);
        else
            writeText(out, value);
    };
    auto adminText = [&](AdministratorRecord::Field f, QString AdministratorRecord::*member) {
        if (!admin || admin->isNull(f))
            out.latin1(null);
        else
            writeText(out, admin->*member);
    };
    switch (column) {
    case MainColumn::ContractName:
        return text(row.isNull(ListField::Name), row.name);
    case MainColumn::Status:
        return writeText(out, statusWords[std::min(int(row.status), 3)]);
    case MainColumn::CommencementDate:
        return date(ListField::CommencementDate, row.commencement);
    case MainColumn::TerminationDate:
        return date(ListField::TerminationDate, row.termination);
    case MainColumn::AdministratorName:
        return adminText(AdministratorRecord::Name, &AdministratorRecord::name);
    case MainColumn::Serial:
        return text(row.isNull(ListField::Serial), row.serial);
    case MainColumn::ID:
        return number(ListField::ContractID, row.id);
    case MainColumn::QTY:
        return number(ListField::QTY, row.qty);
    case MainColumn::Category:
        return text(row.isNull(ListField::Category), list.category(r));
    case MainColumn::ReminderEnabled:
        return out.latin1(row.isNull(ListField::ReviewReminder) ? null
                          : row.reviewReminder                  ? "true"
                                                                : "false");
    case MainColumn::ReminderDays:
        return number(ListField::ReminderDaysBefore, row.reminderDays);
    case MainColumn::AdminPhone:
        return adminText(AdministratorRecord::Phone, &AdministratorRecord::phone);
    case MainColumn::AdminEmail:
        return adminText(AdministratorRecord::Email, &AdministratorRecord::email);
    }
}

void writeCsv(const ContractList &list, const std::vector<MainColumn> &columns)
{
    Output out;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out.latin1(',');
        writeCsvField(out, mainColumnKey(columns[c]));
    }
    out.endRecord("\r\n");
    for (const int r : list.shownRows()) {
        const ContractRow &row = list.row(r);
        const AdministratorRecord *admin = list.joinedAdministrator(r);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out.latin1(',');
            writeCell(out, list, r, row, admin, columns[c], false, writeCsvField);
        }
        out.endRecord("\r\n");
    }
}

void writeJson(const ContractList &list, std::vector<MainColumn> columns)
{
    // Every object tells the status, chosen or not.
    if (std::find(columns.begin(), columns.end(), MainColumn::Status) == columns.end())
        columns.push_back(MainColumn::Status);
    Output out;
    out.latin1('[');
    bool first = true;
    std::vector<QString> keys;
    for (const MainColumn c : columns)
        keys.push_back(mainColumnKey(c));
    for (const int r : list.shownRows()) {
        const ContractRow &row = list.row(r);
        const AdministratorRecord *admin = list.joinedAdministrator(r);
        out.latin1(first ? "\n{" : ",\n{");
        first = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out.latin1(',');
            writeJsonString(out, keys[c]);
            out.latin1(':');
            writeCell(out, list, r, row, admin, columns[c], true, writeJsonString);
        }
        out.endRecord("}");
    }
    out.latin1(first ? "]\n" : "\n]\n");
}

void writeText(const ContractList &list, const std::vector<MainColumn> &columns)
{
    // Widths first, from the captions and every cell shown.
    std::vector<qsizetype> widths;
    for (const MainColumn c : columns)
        widths.push_back(mainColumnCaption(c).size());
    QString scratch;
    bool isNull = false;
    for (const int r : list.shownRows()) {
        for (size_t c = 0; c < columns.size(); ++c)
            widths[c] = std::max(widths[c], cell(list, r, columns[c], scratch, &isNull).size());
    }
    Output out;
    QString flat;
    auto put = [&](QStringView value, size_t c) {
        const qsizetype pad = widths[c] - value.size();
        const bool right = kindOf(columns[c]) == Kind::Number;
        if (c > 0)
            out.latin1("  ");
        if (right)
            out.spaces(pad);
        // One record per line: control characters (line breaks) become spaces.
        if (std::any_of(value.begin(), value.end(), [](QChar ch) { return ch.unicode() < 0x20; })) {
            flat = value.toString();
            for (QChar &ch : flat)
                if (ch.unicode() < 0x20)
                    ch = QLatin1Char(' ');
            out.utf8(flat);
        } else {
            out.utf8(value);
        }
        if (!right && c + 1 < columns.size())
            out.spaces(pad);
    };
    for (size_t c = 0; c < columns.size(); ++c)
        put(mainColumnCaption(columns[c]), c);
    out.endRecord("\n");
    for (const int r : list.shownRows()) {
        for (size_t c = 0; c < columns.size(); ++c)
            put(cell(list, r, columns[c], scratch, &isNull), c);
        out.endRecord("\n");
    }
    out.utf8(list.countFooter() + QStringLiteral("    ") + list.totalFooter());
    out.endRecord("\n");
}

} // namespace

int runListCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption status(QStringLiteral("status"),
                                    QStringLiteral("current, review, expired or none"),
                                    QStringLiteral("STATUS"));
    const QCommandLineOption category(QStringLiteral("category"), QStringLiteral("category shown"),
                                      QStringLiteral("TEXT"));
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("search text"),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption at(QStringLiteral("at"), QStringLiteral("present instant"),
                                QStringLiteral("WHEN"));
    const QCommandLineOption columnsOption(QStringLiteral("columns"),
                                           QStringLiteral("columns by storage key"), QStringLiteral("KEYS"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("text, csv or json"),
                                    QStringLiteral("FORMAT"));
    QString file;
    if (!parseFileCommand(parser, QStringLiteral("list"), args, {status, category, search, at, columnsOption, format},
                          file))
        return Usage;

    int statusChoice = StatusChoice::All;
    if (parser.isSet(status)) {
        static const QStringList words = {QStringLiteral("current"), QStringLiteral("review"),
                                          QStringLiteral("expired"), QStringLiteral("none")};
        statusChoice = int(words.indexOf(parser.value(status).toLower()));
        if (statusChoice < 0)
            return usageError(QStringLiteral("--status takes current, review, expired or none, not \"%1\"")
                                  .arg(parser.value(status)));
    }

    Format outputFormat = Format::Text;
    if (parser.isSet(format)) {
        const QString f = parser.value(format).toLower();
        if (f == QLatin1String("csv"))
            outputFormat = Format::Csv;
        else if (f == QLatin1String("json"))
            outputFormat = Format::Json;
        else if (f != QLatin1String("text"))
            return usageError(
                QStringLiteral("--format takes text, csv or json, not \"%1\"").arg(parser.value(format)));
    }

    std::unique_ptr<Clock> clock;
    if (parser.isSet(at)) {
        QDateTime when;
        if (!parseAt(parser.value(at), &when))
            return usageError(
                QStringLiteral("--at takes YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, not \"%1\"")
                    .arg(parser.value(at)));
        clock = std::make_unique<FixedClock>(when);
    } else {
        clock = std::make_unique<SystemClock>();
    }

    // The chosen columns in the order given; without a choice, the columns a
    // user who never chose sees, in the grid's order.
    std::vector<MainColumn> columns;
    MainColumnFlags shown;
    if (parser.isSet(columnsOption)) {
        for (int i = 0; i < mainColumnCount; ++i)
            shown.setVisible(MainColumn(i), false);
        shown.contractName = true; // always shown, always searched
        for (const QString &part : parser.value(columnsOption).split(QLatin1Char(','))) {
            MainColumn column;
            if (!mainColumnFromKey(part.trimmed(), &column))
                return usageError(QStringLiteral("unknown column \"%1\"; the columns are %2")
                                      .arg(part.trimmed(), validKeys()));
            if (std::find(columns.begin(), columns.end(), column) != columns.end())
                return usageError(QStringLiteral("column \"%1\" is named twice").arg(part.trimmed()));
            columns.push_back(column);
            shown.setVisible(column, true);
        }
    } else {
        for (const MainColumn column : gridOrder) {
            if (column == MainColumn::ContractName || shown.isVisible(column))
                columns.push_back(column);
        }
    }

    Session session(CliPrompter::Mode::AskTerminal, *clock);
    TfrmDataModule &dm = session.dm;
    if (!dm.OpenDatabase(file))
        return Failure;

    ContractList list;
    list.setColumns(shown);
    list.setStatusChoice(statusChoice);
    list.setCategoryFilter(parser.value(category));
    list.SearchContracts(parser.value(search));
    // The grid's first sort: Contract Name ascending, by the same collator as
    // the grid; equal names keep the register's order.
    list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, NameCollator());
    try {
        // Only the columns printed or searched are fetched.
        list.load(dm.ADOConnection, *clock, ContractList::Load::ListOnly, listFieldsForColumns(shown));
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }

    switch (outputFormat) {
    case Format::Text:
        writeText(list, columns);
        break;
    case Format::Csv:
        writeCsv(list, columns);
        break;
    case Format::Json:
        writeJson(list, columns);
        break;
    }
    std::fflush(stdout);
    return Success;
}
