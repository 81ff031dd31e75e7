/*
 * Checks the contract helpers with Qt Test. It covers conversion between local date-times and
 * fractional day numbers counted from 1899-12-30, and the None/Current/Review/Expired status rule
 * evaluated against an injected clock. It also covers the status words and colours, and the
 * per-column table of the main list with its visibility flags. Each `_data` slot fills a table
 * that the slot of the same name reads row by row through QFETCH. initTestCase must set the time
 * zone before any conversion runs, because the expected day numbers assume a zone with daylight
 * saving.
 */
#include "core/contracts/ContractColumns.h"
#include "core/contracts/ListReader.h"
#include "core/contracts/PctGlobal.h"
#include "core/dates/DayNumber.h"
#include "core/platform/Clock.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <ctime>

namespace {
// Builds a wall-clock time in the process's local zone, so every expectation below depends on the
// zone set in initTestCase; omitted fields default to zero, so a bare date means midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}
} // namespace

class TestPctGlobal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A zone with daylight saving shows conversions that count elapsed
        // time instead of wall-clock time.
        qputenv("TZ", "Europe/Berlin");
        // Setting TZ alone does not reach the C library's cached zone; tzset rereads it so
        // local-time conversions in this process use the new zone.
        tzset();
    }

    void dayNumber_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<double>("dayNumber");
        // Day 0 is midnight of 1899-12-30, each whole unit is one calendar day, and the fraction
        // is the share of the wall-clock day.
        QTest::newRow("origin") << at(1899, 12, 30) << 0.0;
        QTest::newRow("first day that has a status") << at(1899, 12, 31) << 1.0;
        // Negative numbers stay linear: 06:00 on day -1 is -1 + 6/24 = -0.75, not -1.25 with a
        // separate positive fraction.
        QTest::newRow("before the origin") << at(1899, 12, 29, 6) << -0.75;
        QTest::newRow("far before") << at(1800, 1, 1, 12) << -36522.0 + 0.5;
        QTest::newRow("example termination") << at(2024, 6, 30) << 45473.0;
        // By noon on the spring-forward day only 11 hours have elapsed, yet the fraction is 12/24
        // = 0.5. By 18:00 on the fall-back day 19 hours have elapsed, yet the fraction is 18/24 =
        // 0.75.
        QTest::newRow("noon on the spring-forward day") << at(2024, 3, 31, 12) << 45382.5;
        QTest::newRow("evening on the fall-back day") << at(2024, 10, 27, 18) << 45592.75;
        // The fraction keeps millisecond precision: 86,399,999 of the day's 86,400,000 ms.
        QTest::newRow("last millisecond of a day")
            << at(2024, 5, 30, 23, 59, 59, 999) << 45442.0 + 86399999.0 / 86400000.0;
    }

    void dayNumber()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(double, dayNumber);
        QCOMPARE(DayNumber::fromDateTime(dateTime), dayNumber);
        // The reverse conversion must give back the same local date-time exactly, so any rounding
        // loss in either direction fails these rows.
        QCOMPARE(DayNumber::toDateTime(dayNumber), dateTime);
        QCOMPARE(DayNumber::fromDateTime(dateTime.toUTC()), dayNumber); // local time counts
    }

    void dayNumberRoundTripsEveryMillisecond()
    {
        // Millisecond steps around midnight and across a wide range of days.
        for (const QDateTime &base : {at(1899, 12, 29, 23, 59, 59, 990), at(2024, 5, 30, 23, 59, 59, 990),
                                      at(9999, 12, 31, 23, 59, 59, 980)}) {
            // Twenty 1 ms steps from .990 cross midnight into 1899-12-30 and into 2024-05-31. From
            // .980 on 9999-12-31 they stop at .999, the day's last millisecond, which checks
            // precision at the largest day numbers.
            for (int i = 0; i < 20; ++i) {
                const QDateTime dt = base.addMSecs(i);
                QCOMPARE(DayNumber::toDateTime(DayNumber::fromDateTime(dt)), dt);
            }
        }
    }

    void dayNumberOddInputs()
    {
        // Invalid inputs map to 0.0, the same number as the origin. Non-finite or far out-of-range
        // numbers give an invalid date-time rather than a clamped one.
        QCOMPARE(DayNumber::fromDateTime(QDateTime()), 0.0);
        QCOMPARE(DayNumber::fromDate(QDate()), 0.0);
        QCOMPARE(DayNumber::fromDate(QDate(2024, 6, 30)), 45473.0);
        QVERIFY(!DayNumber::toDateTime(std::nan("")).isValid());
        QVERIFY(!DayNumber::toDateTime(HUGE_VAL).isValid());
        QVERIFY(!DayNumber::toDateTime(1e300).isValid());
    }

    void status_data()
    {
        QTest::addColumn<double>("termination");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<ContractStatus>("expected");

        const double june30 = 45473.0; // 2024-06-30 00:00
        const QDateTime noon = at(2024, 6, 1, 12);

        // Any termination below 1.0 (zero, a fraction of the first day or a negative number) means
        // no date, and gives None whatever the reminder settings or the clock.
        QTest::newRow("null date, reminder on") << 0.0 << true << 30 << noon << ContractStatus::None;
        QTest::newRow("0.99 is None") << 0.99 << false << 0 << noon << ContractStatus::None;
        QTest::newRow("negative date") << -5.0 << true << 30 << at(1899, 12, 1) << ContractStatus::None;
        // Day 1.0 is 1899-12-31 00:00 and counts as a real date: after it the status is Expired,
        // and at 23:00 the evening before it is Current.
        QTest::newRow("1.0 is a date: Expired") << 1.0 << true << 30 << noon << ContractStatus::Expired;
        QTest::newRow("1.0 before its time")
            << 1.0 << false << 0 << at(1899, 12, 30, 23) << ContractStatus::Current;

        // The worked example: 30 reminder days before 2024-06-30.
        QTest::newRow("example 05-30 23:59")
            << june30 << true << 30 << at(2024, 5, 30, 23, 59) << ContractStatus::Current;
        // With T = 2024-06-30 00:00 and D = 30, the review window opens after 2024-05-31 00:00 and
        // runs up to T inclusive; after T the contract is Expired.
        QTest::newRow("example 05-31 08:00")
            << june30 << true << 30 << at(2024, 5, 31, 8) << ContractStatus::Review;
        QTest::newRow("example 06-29 23:59")
            << june30 << true << 30 << at(2024, 6, 29, 23, 59) << ContractStatus::Review;
        QTest::newRow("example 06-30 08:00")
            << june30 << true << 30 << at(2024, 6, 30, 8) << ContractStatus::Expired;

        // Strict comparisons, to the millisecond.
        QTest::newRow("exactly T-D") << june30 << true << 30 << at(2024, 5, 31) << ContractStatus::Current;
        // Both ends are strict: now must be later than T - D to be in Review and later than T to
        // be Expired. So exactly T - D is still Current, and now == T is still Review while the
        // reminder is on.
        QTest::newRow("T-D + 1 ms") << june30 << true << 30 << at(2024, 5, 31, 0, 0, 0, 1)
                                    << ContractStatus::Review;
        QTest::newRow("now == T, reminder on")
            << june30 << true << 30 << at(2024, 6, 30) << ContractStatus::Review;
        // With the reminder off there is no Review state: the status stays Current up to and
        // including T, whatever the day count.
        QTest::newRow("now == T, reminder off")
            << june30 << false << 30 << at(2024, 6, 30) << ContractStatus::Current;
        QTest::newRow("T + 1 ms") << june30 << false << 0 << at(2024, 6, 30, 0, 0, 0, 1)
                                  << ContractStatus::Expired;

        QTest::newRow("reminder off goes straight to Expired")
            << june30 << false << 30 << at(2024, 6, 29, 23, 59) << ContractStatus::Current;
        // Zero days makes T - D equal to T, so the window is empty and the last millisecond before
        // T stays Current.
        QTest::newRow("0 days: Current on the eve")
            << june30 << true << 0 << at(2024, 6, 29, 23, 59, 59, 999) << ContractStatus::Current;
        // A negative day count puts T - D after T, so no moment is both after it and not after T.
        QTest::newRow("negative days never Review")
            << june30 << true << -5 << at(2024, 6, 29, 23, 59) << ContractStatus::Current;
        QTest::newRow("more days than left: Review at once")
            << june30 << true << 30 << at(2024, 6, 20, 9) << ContractStatus::Review;
        // Extreme day counts must not overflow. INT_MAX pushes T - D far into the past, so even
        // 1900-01-01 is in Review, while INT_MIN pushes it far into the future.
        QTest::newRow("INT_MAX days")
            << june30 << true << INT_MAX << at(1900, 1, 1) << ContractStatus::Review;
        QTest::newRow("INT_MIN days")
            << june30 << true << INT_MIN << at(2024, 6, 29) << ContractStatus::Current;
        // The fraction of T counts: 45473.5 is noon on 2024-06-30, so 11:59 that day is still
        // Current.
        QTest::newRow("time of day in T")
            << june30 + 0.5 << false << 0 << at(2024, 6, 30, 11, 59) << ContractStatus::Current;
    }

    void status()
    {
        QFETCH(double, termination);
        QFETCH(bool, enabled);
        QFETCH(int, days);
        QFETCH(QDateTime, now);
        QFETCH(ContractStatus, expected);

        // FixedClock answers with the given time as now, which makes each row independent of the
        // real date.
        const FixedClock clock(now);
        QCOMPARE(GetContractStatus(enabled, days, termination, clock), expected);
        // The date-time form agrees wherever there is a date.
        if (termination != 0.0) {
            QCOMPARE(GetContractStatus(enabled, days, DayNumber::toDateTime(termination), clock), expected);
        }
    }

    void statusReadsTheClockEveryCall()
    {
        FixedClock clock(at(2024, 6, 1));
        const QDateTime termination = at(2024, 6, 30);
        QCOMPARE(GetContractStatus(true, 10, termination, clock), ContractStatus::Current);
        // The same clock object is moved between calls. With T = 2024-06-30 and 10 days the window
        // opens after 2024-06-20, so June 1, June 25 and July 1 give the three states in turn.
        clock.set(at(2024, 6, 25));
        QCOMPARE(GetContractStatus(true, 10, termination, clock), ContractStatus::Review);
        clock.set(at(2024, 7, 1));
        QCOMPARE(GetContractStatus(true, 10, termination, clock), ContractStatus::Expired);
        // An invalid QDateTime is the date-time form of no date.
        QCOMPARE(GetContractStatus(true, 10, QDateTime(), clock), ContractStatus::None);
    }

    void statusWordsAndColours()
    {
        QCOMPARE(contractStatusWord(ContractStatus::Current), QStringLiteral("Current"));
        QCOMPARE(contractStatusWord(ContractStatus::Review), QStringLiteral("Review"));
        QCOMPARE(contractStatusWord(ContractStatus::Expired), QStringLiteral("Expired"));
        QCOMPARE(contractStatusWord(ContractStatus::None), QStringLiteral("None"));
        QCOMPARE(contractStatusColor(ContractStatus::Current), 0x003500u);
        QCOMPARE(contractStatusColor(ContractStatus::Review), 0xCE0000u);
        QCOMPARE(contractStatusColor(ContractStatus::Expired), 0x5E0000u);
        QCOMPARE(contractStatusColor(ContractStatus::None), 0x002D59u);
        // Unknown codes look like None.
        QCOMPARE(contractStatusWord(ContractStatus(7)), QStringLiteral("None"));
        QCOMPARE(contractStatusColor(ContractStatus(200)), 0x002D59u);
        // Stored code 2 maps to Expired, while -1 and 4, below and above the enum's values, both
        // fall back to None.
        QCOMPARE(contractStatusFromCode(2), ContractStatus::Expired);
        QCOMPARE(contractStatusFromCode(-1), ContractStatus::None);
        QCOMPARE(contractStatusFromCode(4), ContractStatus::None);
    }

    void columns_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("visible");
        // Each row describes one column of the main list: its index, lookup key, header caption,
        // caption in the column chooser, list field name and default visibility. The key doubles
        // as the row name.
        auto row = [](int c, const char *key, const char *caption, const char *chooser, const char *field,
                      bool v) {
            QTest::newRow(key) << c << QString::fromLatin1(key) << QString::fromLatin1(caption)
                               << QString::fromLatin1(chooser) << QString::fromLatin1(field) << v;
        };
        // ContractName has an empty chooser caption and Status has no field, so both empty cases
        // are covered; only ID, AdminPhone and AdminEmail start hidden.
        row(0, "ContractName", "Contract Name", "", "Name", true);
        row(1, "Status", "Status", "Status", "", true);
        row(2, "CommencementDate", "Commencement Date", "Commencement Date", "CommencementDate", true);
        row(3, "TerminationDate", "Termination Date", "Termination Date", "TerminationDate", true);
        row(4, "AdministratorName", "Administrator Name", "Administrator Name", "AdministratorName", true);
        row(5, "Serial", "Serial Number", "Serial", "Serial", true);
        // The ID field is the only one qualified with its table name.
        row(6, "ID", "ID", "ID", "tblContracts.ID", false);
        row(7, "QTY", "QTY", "QTY", "QTY", true);
        row(8, "Category", "Category", "Category", "Category", true);
        row(9, "ReminderEnabled", "Reminder", "Reminder Enabled", "ReviewReminder", true);
        row(10, "ReminderDays", "Reminder Days", "Reminder Days", "ReminderDaysBefore", true);
        row(11, "AdminPhone", "Administrator Phone", "Administrator Phone", "AdministratorPhone", false);
        row(12, "AdminEmail", "Administrator Email", "Administrator Email", "AdministratorEmail", false);
    }

    void columns()
    {
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(QString, chooser);
        QFETCH(QString, field);
        QFETCH(bool, visible);
        const MainColumn c = MainColumn(column);

        QString out = QStringLiteral("untouched");
        // MainColumnKey writes through its out parameter; the placeholder start value would
        // survive if no key were written.
        MainColumnKey(c, out);
        QCOMPARE(out, key);
        const ContractColumns::Info *info = ContractColumns::of(c);
        QVERIFY(info);
        // ofKey must return the very same table entry, pointer-equal to the one looked up by
        // index.
        QCOMPARE(ContractColumns::ofKey(key), info);
        QCOMPARE(info->captionText(), caption);
        QCOMPARE(QString::fromLatin1(info->chooserCaption), chooser);
        // A null field pointer marks a column with no list field, and is compared as an empty
        // string.
        QCOMPARE(info->field ? listFieldName(*info->field) : QString(), field);
        QCOMPARE(info->defaultVisible, visible);
        // A default-constructed MainColumnFlags takes each column's visibility from the table's
        // defaultVisible.
        QCOMPARE(MainColumnFlags().isVisible(c), visible);

        // Each column owns exactly one flag.
        MainColumnFlags flags;
        // Flipping one column and checking every other column against its default shows that
        // setVisible and isVisible address a separate flag for each column.
        flags.setVisible(c, !visible);
        for (int other = 0; other < mainColumnCount; ++other) {
            const MainColumn o = MainColumn(other);
            QCOMPARE(flags.isVisible(o), other == column ? !visible : ContractColumns::of(o)->defaultVisible);
        }
        // The inequality after a single flip shows that operator!= takes this column's flag into
        // account.
        QVERIFY(flags != MainColumnFlags());
    }

    void columnOutOfRange()
    {
        // Indices before the first column and past the last one reach every entry point. The key
        // output is left as it was, the table lookup returns null, and setVisible does nothing, so
        // the flags stay equal to the defaults.
        for (int value : {-1, 13, 100}) {
            QString out = QStringLiteral("kept");
            MainColumnKey(MainColumn(value), out);
            QCOMPARE(out, QStringLiteral("kept"));
            QVERIFY(!ContractColumns::of(MainColumn(value)));
            MainColumnFlags flags;
            flags.setVisible(MainColumn(value), false);
            QVERIFY(flags == MainColumnFlags());
        }
        // Key lookup is case-sensitive and matches keys only, not captions.
        QVERIFY(!ContractColumns::ofKey(QStringLiteral("contractname")));
        QVERIFY(!ContractColumns::ofKey(QStringLiteral("Contract Name")));
    }
};

QTEST_GUILESS_MAIN(TestPctGlobal)
#include "tst_pctglobal.moc"
