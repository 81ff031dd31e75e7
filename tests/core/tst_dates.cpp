/*
 * Checks the date layer against Qt's own date types. DateText reads stored and ISO text and writes
 * it back. DayNumber converts between local QDateTime values and a millisecond count from its
 * origin day. datePeriodRange turns a filter period and today into a half-open millisecond range.
 * Each _data table feeds the slot of the same name through QFETCH, and an invalid QDate or
 * QDateTime in a row means the text must be refused; initTestCase fixes the zone first because
 * every expectation is a local time.
 */
#include "core/dates/DatePeriod.h"
#include "core/dates/DateText.h"
#include "core/dates/DayNumber.h"

#include <QtTest>

#include <ctime>
#include <limits>

namespace {
// Builds a local-time moment with the omitted parts at zero, so at(2024, 2, 29) is the midnight
// that starts that day in the zone set by initTestCase.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}
} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Setting TZ and then calling tzset makes the C library re-read the zone, so local-time
        // conversions give the same millisecond counts on any host instead of following the
        // machine's own zone.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void storedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: unreadable
        QTest::newRow("stored form") << "2024-02-29 13:45:07" << at(2024, 2, 29, 13, 45, 7);
        QTest::newRow("date alone") << "2024-02-29" << at(2024, 2, 29);
        QTest::newRow("ISO with milliseconds")
            << "2024-02-29T13:45:07.250" << at(2024, 2, 29, 13, 45, 7, 250);
        QTest::newRow("origin") << "1899-12-30 00:00:00" << at(1899, 12, 30);
        // From here on the refused rows cover an impossible day, month, hour or second, year 0,
        // text with no digits, empty text and non-ASCII digits.
        QTest::newRow("no leap day") << "2023-02-29" << QDateTime();
        QTest::newRow("no month 13") << "2024-13-01" << QDateTime();
        QTest::newRow("hour 25") << "2024-01-01 25:00:00" << QDateTime();
        QTest::newRow("letters") << "yyyy-mm-dd" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("blanks around the stored form")
            << " 2024-02-29 13:45:07 " << at(2024, 2, 29, 13, 45, 7);
        QTest::newRow("year 1") << "0001-01-01 00:00:00" << at(1, 1, 1);
        QTest::newRow("year 0") << "0000-01-01" << QDateTime();
        QTest::newRow("second 60") << "2024-01-01 10:00:60" << QDateTime();
        QTest::newRow("other digits") << QString::fromUtf8("２０２４-01-01") << QDateTime();
    }

    void storedText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        qint64 msecs = 0;
        // One comparison checks both outcomes: parse must return true for each valid expectation
        // and false for each invalid one.
        QCOMPARE(DateText::parse(text, &msecs), expected.isValid());
        // Where the fast path reads a text, the general reader agrees with it.
        qint64 fast = 0;
        // A refusal by parseFixed is not a failure; only texts it accepts are compared, and its
        // count must equal fromStorage's reading passed through msecsFromDateTime.
        if (DateText::parseFixed(text, &fast))
            QCOMPARE(fast, DayNumber::msecsFromDateTime(DateText::fromStorage(text)));
        if (expected.isValid()) {
            QCOMPARE(msecs, DayNumber::msecsFromDateTime(expected));
            // The conversion must round-trip exactly, so the 250 ms of the ISO row survive both
            // directions.
            QCOMPARE(DayNumber::dateTimeFromMsecs(msecs), expected);
        }
    }

    void calendarAgreesWithQDate()
    {
        // Hand-made calendar arithmetic against QDate, over thousands of years.
        for (qint64 day = -700000; day <= 2950000; day += 997) {
            // day counts from DayNumber's origin in steps of 997, so msecs is the midnight that
            // starts date d.
            const QDate d = DayNumber::origin().addDays(day);
            const qint64 msecs = day * DayNumber::msecsPerDay;
            const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
            QCOMPARE(DateText::format(msecs), text);
            // At midnight format gives the date alone; 3723000 ms is 3600000 + 120000 + 3000, that
            // is 1 h, 2 min and 3 s, so the time is appended here.
            QCOMPARE(DateText::format(msecs + 3723000), text + QStringLiteral(" 01:02:03"));
            char ascii[32];
            // formatAscii fills the buffer and returns the count of characters written, which
            // bounds the QString built from it.
            QCOMPARE(QString::fromLatin1(ascii, DateText::formatAscii(msecs, ascii)), text);
            // Reading back is checked only for years 1000 to 9999; 23:59:59 is one second before
            // the next midnight, hence msecsPerDay - 1000.
            if (d.year() >= 1000 && d.year() <= 9999) {
                qint64 parsed = 0;
                QVERIFY(DateText::parse(text + QStringLiteral(" 23:59:59"), &parsed));
                QCOMPARE(parsed, msecs + DayNumber::msecsPerDay - 1000);
            }
        }
    }

    void isoArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");        // dateFromIso; invalid: refused
        QTest::addColumn<QDateTime>("instant"); // dateTimeFromIso; invalid: refused
        // dateFromIso takes a date alone; dateTimeFromIso also takes a T with hours and minutes
        // and optional seconds, and refuses a space, a zone suffix, hour 24, hours alone or a
        // two-digit year.
        QTest::newRow("date") << "2024-06-30" << QDate(2024, 6, 30) << at(2024, 6, 30);
        QTest::newRow("minutes") << "2024-06-30T10:15" << QDate() << at(2024, 6, 30, 10, 15);
        QTest::newRow("seconds") << "2024-06-30T10:15:30" << QDate() << at(2024, 6, 30, 10, 15, 30);
        QTest::newRow("space instead of T") << "2024-06-30 10:15" << QDate() << QDateTime();
        QTest::newRow("hours alone") << "2024-06-30T10" << QDate() << QDateTime();
        QTest::newRow("no such day") << "2024-02-30" << QDate() << QDateTime();
        QTest::newRow("hour 24") << "2024-06-30T24:00" << QDate() << QDateTime();
        QTest::newRow("short year") << "24-06-30" << QDate() << QDateTime();
        QTest::newRow("zone") << "2024-06-30T10:15Z" << QDate() << QDateTime();
    }

    void isoArguments()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QDateTime, instant);
        QCOMPARE(DateText::dateFromIso(text), date);
        QCOMPARE(DateText::dateTimeFromIso(text), instant);
    }

    // The header filter's periods: weeks from Monday, months and weeks across
    // a year end, and Past and Future leaving today out. An open end is given
    // as an invalid date.
    void periods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("afterLast");
        auto row = [](const char *name, DatePeriod p, QDate today, QDate first, QDate afterLast) {
            QTest::newRow(name) << int(p) << today << first << afterLast;
        };
        using P = DatePeriod;
        const QDate none;
        row("yesterday across New Year", P::Yesterday, QDate(2025, 1, 1), QDate(2024, 12, 31),
            QDate(2025, 1, 1));
        row("today", P::Today, QDate(2024, 6, 12), QDate(2024, 6, 12), QDate(2024, 6, 13));
        row("tomorrow across New Year", P::Tomorrow, QDate(2024, 12, 31), QDate(2025, 1, 1),
            QDate(2025, 1, 2));
        row("tomorrow is a leap day", P::Tomorrow, QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1));
        // With weeks from Monday, Sunday 2 June 2024 belongs to the week from 27 May, and the
        // exclusive end is Monday 3 June.
        row("this week on a Sunday", P::ThisWeek, QDate(2024, 6, 2), QDate(2024, 5, 27), QDate(2024, 6, 3));
        row("this week on a Monday", P::ThisWeek, QDate(2024, 6, 3), QDate(2024, 6, 3), QDate(2024, 6, 10));
        row("last week across New Year", P::LastWeek, QDate(2025, 1, 1), QDate(2024, 12, 23),
            QDate(2024, 12, 30));
        row("next week on a Sunday across New Year", P::NextWeek, QDate(2024, 12, 29), QDate(2024, 12, 30),
            QDate(2025, 1, 6));
        row("last month across New Year", P::LastMonth, QDate(2025, 1, 15), QDate(2024, 12, 1),
            QDate(2025, 1, 1));
        // From 31 March, last month is the whole of February, from 1 February up to 1 March, with
        // no day-of-month carried over.
        row("last month from the 31st", P::LastMonth, QDate(2024, 3, 31), QDate(2024, 2, 1),
            QDate(2024, 3, 1));
        row("this month in a leap February", P::ThisMonth, QDate(2024, 2, 10), QDate(2024, 2, 1),
            QDate(2024, 3, 1));
        row("next month across New Year", P::NextMonth, QDate(2024, 12, 31), QDate(2025, 1, 1),
            QDate(2025, 2, 1));
        row("past ends before today", P::Past, QDate(2024, 6, 12), none, QDate(2024, 6, 12));
        row("future starts after today", P::Future, QDate(2024, 6, 12), QDate(2024, 6, 13), none);
    }

    void periods()
    {
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, afterLast);
        // start maps a date to the millisecond count of its midnight: days from DayNumber's origin
        // times msecsPerDay.
        auto start = [](QDate d) { return DayNumber::origin().daysTo(d) * DayNumber::msecsPerDay; };
        const DateRange range = datePeriodRange(DatePeriod(period), today);
        // An open end is the extreme qint64 value, so Past starts at min and Future ends at max.
        QCOMPARE(range.from, first.isValid() ? start(first) : std::numeric_limits<qint64>::min());
        QCOMPARE(range.to, afterLast.isValid() ? start(afterLast) : std::numeric_limits<qint64>::max());
        // Every moment of the last day is inside, the next midnight is not.
        if (afterLast.isValid()) {
            QVERIFY(range.contains(start(afterLast) - 1));
            QVERIFY(!range.contains(start(afterLast)));
        }
        if (first.isValid())
            QVERIFY(!range.contains(start(first) - 1));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
