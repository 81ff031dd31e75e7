/*
 * Converts between date text and millisecond counts since the DayNumber origin. Output goes
 * through formatFixed, which writes the digits by hand for years 1000 to 9999; other years fall
 * back to formatAnyYear, which uses QDate. Input through parse tries the hand-read parseFixed
 * first and then fromStorage, a chain of QDateTime::fromString attempts. dateFromIso and
 * dateTimeFromIso rewrite the command-line "T" form into the stored shape and reuse parseFixed.
 */
#include "core/dates/DateText.h"

#include "core/dates/DayNumber.h"

#include <cstring>

namespace DateText {

QString toStorage(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString toStorage(const QDate &value)
{
    // Appending midnight gives a date alone the same 19-character shape as a full date-time, so
    // text order stays time order.
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")
                           : QString();
}

QDateTime fromStorage(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The formats are tried in order: stored form, stored form with milliseconds, ISO with
    // milliseconds, then a date alone at midnight. The first valid result wins.
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    // A text with a zone ("Z", "+03:00") names an instant; the register keeps
    // local time, so the same instant is seen in local time.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    return dt;
}

namespace {

// Reads the digit runs of `t` at `starts`/`lengths`, each but the last
// followed by its separator; false on any other character.
bool readFields(QStringView t, int parts, int *value)
{
    // Offsets into "2024-05-17 08:30:00": year at 0, month 5, day 8, hour 11, minute 14, second
    // 17. The separators are checked at 4, 7, 10, 13 and 16.
    static constexpr int starts[6] = {0, 5, 8, 11, 14, 17};
    static constexpr int lengths[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char separators[5] = {'-', '-', ' ', ':', ':'};
    for (int p = 0; p < parts; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            // The value accumulates into value[p], so the caller must pass zeros. The caller's
            // length check to 10 or 19 keeps every index in range.
            value[p] = value[p] * 10 + (c - u'0');
        }
        if (p + 1 < parts && t[starts[p] + lengths[p]].unicode() != char16_t(separators[p]))
            return false;
    }
    return true;
}

template <typename Char> void putDigits(Char *out, int value, int width)
{
    // Writes from right to left, padding with zeros: 7 with width 2 gives "07". Digits beyond the
    // width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = Char('0' + value % 10);
        value /= 10;
    }
}

// "yyyy-MM-dd[ HH:mm:ss]" for the years 1000 to 9999; 0 for the others.
template <typename Char> int formatFixed(qint64 msecs, Char *buf)
{
    // dayOf rounds down, so a negative count falls on its own day and msOfDay stays between 0 and
    // one day.
    const qint64 days = DayNumber::dayOf(msecs);
    const int msOfDay = DayNumber::msecsOfDay(msecs);
    qint64 y = 0;
    int m = 0, d = 0;
    DayNumber::toCivil(days, &y, &m, &d);
    // A result of 0 tells the caller to use formatAnyYear.
    if (y < 1000 || y > 9999)
        return 0;
    putDigits(buf, int(y), 4);
    buf[4] = Char('-');
    putDigits(buf + 5, m, 2);
    buf[7] = Char('-');
    putDigits(buf + 8, d, 2);
    if (msOfDay == 0)
        return 10;
    // Milliseconds are dropped. For example, msOfDay 45,296,789 gives secs 45296, which prints as
    // 12:34:56.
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
    const int msOfDay = DayNumber::msecsOfDay(msecs);
    QString text =
        DayNumber::origin().addDays(DayNumber::dayOf(msecs)).toString(QStringLiteral("yyyy-MM-dd"));
    if (msOfDay != 0)
        text +=
            QLatin1Char(' ') + QTime::fromMSecsSinceStartOfDay(msOfDay).toString(QStringLiteral("HH:mm:ss"));
    return text;
}

} // namespace

bool parseFixed(QStringView t, qint64 *msecs)
{
    const qsizetype n = t.size();
    // Only the date alone (10 characters) or the full stored form (19 characters) is read here;
    // anything else goes to the general reader.
    if (n != 10 && n != 19)
        return false;
    int value[6] = {0, 0, 0, 0, 0, 0};
    if (!readFields(t, n == 10 ? 3 : 6, value))
        return false;
    // Rejects year 0000, impossible months and days, and out-of-range times. For example,
    // "2023-02-29" fails because daysInMonth gives 28.
    if (value[0] == 0 || value[1] < 1 || value[1] > 12 || value[2] < 1 ||
        value[2] > DayNumber::daysInMonth(value[0], value[1]) || value[3] > 23 || value[4] > 59 ||
        value[5] > 59)
        return false;
    *msecs = DayNumber::fromCivil(value[0], value[1], value[2]) * DayNumber::msecsPerDay +
             ((value[3] * 60 + value[4]) * 60 + value[5]) * qint64(1000);
    return true;
}

bool parse(const QString &text, qint64 *msecs)
{
    if (parseFixed(text, msecs))
        return true;
    const QDateTime dt = fromStorage(text);
    if (!dt.isValid())
        return false;
    *msecs = DayNumber::msecsFromDateTime(dt);
    return true;
}

void appendTo(QString &out, qint64 msecs)
{
    // 19 characters is the longest fixed form.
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
    // At most 31 bytes are copied and no terminating zero is written; the returned length marks
    // the end.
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

namespace {
bool readIso(const QString &text, bool withTime, qint64 *msecs)
{
    // The date as the stored form has it, then at most one "THH:MM[:SS]".
    const qsizetype n = text.size();
    // A date alone is always accepted. The lengths 16 and 19 are allowed only when a time is
    // wanted.
    if (n != 10 && !(withTime && (n == 16 || n == 19)))
        return false;
    QString stored = text;
    if (n > 10) {
        if (text[10] != QLatin1Char('T'))
            return false;
        // "2024-05-17T08:30" becomes "2024-05-17 08:30:00", which parseFixed reads.
        stored[10] = QLatin1Char(' ');
        if (n == 16)
            stored += QStringLiteral(":00");
    }
    return parseFixed(stored, msecs);
}
} // namespace

QDate dateFromIso(const QString &text)
{
    qint64 msecs = 0;
    // Without a time the count is whole days, and dayOf recovers that day.
    return readIso(text, false, &msecs) ? DayNumber::origin().addDays(DayNumber::dayOf(msecs)) : QDate();
}

QDateTime dateTimeFromIso(const QString &text)
{
    qint64 msecs = 0;
    if (!readIso(text, true, &msecs))
        return {};
    const QDateTime at = DayNumber::dateTimeFromMsecs(msecs);
    return at.isValid() ? at : QDateTime();
}

} // namespace DateText
