/*
 * Sets GetContractStatus, which reads a reminder flag, a day count, a termination date and a
 * clock, beside listContractStatus, which takes optional termination and reminder values and times
 * in milliseconds. Both are checked on each row, at the millisecond around the termination and
 * around the opening of the reminder window. The time zone is fixed first so that local times map
 * to the same instants on every machine.
 */
#include "core/contracts/Status.h"
#include "core/dates/DayNumber.h"
#include "core/platform/Clock.h"

#include <QtTest>

#include <ctime>
#include <optional>

namespace {
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}
} // namespace

// The status rule and the list's variant of it, side by side at the
// boundaries where they agree and where they differ on purpose.
class TestStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // tzset makes the C library read the new TZ before any local time is converted.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void bothRules_data()
    {
        QTest::addColumn<QDateTime>("termination"); // invalid: Null
        QTest::addColumn<QVariant>("reminder");     // Null: the list reads no reminder
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<ContractStatus>("rule");
        QTest::addColumn<ContractStatus>("list");
        const QDateTime t = at(2024, 6, 30);
        const QVariant on(true), off(false), null;
        const auto current = ContractStatus::Current, review = ContractStatus::Review,
                   expired = ContractStatus::Expired, none = ContractStatus::None;

        QTest::newRow("no termination") << QDateTime() << on << 30 << t << none << none;
        // The row name calls this date day 0: the rule reads it as no date, the list as a date
        // that has passed.
        QTest::newRow("day 0: None for the rule, Expired in the list")
            << at(1899, 12, 30) << off << 0 << t << none << expired;
        QTest::newRow("day 1 is a date") << at(1899, 12, 31) << off << 0 << t << expired << expired;
        // At the very millisecond of the termination the rule still says Current.
        QTest::newRow("at the termination: the list says Expired")
            << t << off << 0 << t << current << expired;
        QTest::newRow("a millisecond before") << t << off << 0 << t.addMSecs(-1) << current << current;
        QTest::newRow("a millisecond after") << t << off << 0 << t.addMSecs(1) << expired << expired;
        // Exactly 30 days before the termination the window is not yet open; one millisecond later
        // it is.
        QTest::newRow("window opens: not yet") << t << on << 30 << t.addDays(-30) << current << current;
        QTest::newRow("window open") << t << on << 30 << t.addDays(-30).addMSecs(1) << review << review;
        QTest::newRow("last millisecond of the window")
            << t << on << 30 << t.addMSecs(-1) << review << review;
        QTest::newRow("reminder off in the window") << t << off << 30 << t.addDays(-1) << current << current;
        QTest::newRow("reminder Null in the window")
            << t << null << 30 << t.addDays(-1) << current << current;
        // With 0 days or fewer there is no window at all.
        QTest::newRow("zero days") << t << on << 0 << t.addMSecs(-1) << current << current;
        QTest::newRow("negative days") << t << on << -5 << t.addDays(-1) << current << current;
    }

    void bothRules()
    {
        QFETCH(QDateTime, termination);
        QFETCH(QVariant, reminder);
        QFETCH(int, days);
        QFETCH(QDateTime, now);
        QFETCH(ContractStatus, rule);
        QFETCH(ContractStatus, list);
        const FixedClock clock(now);
        QCOMPARE(GetContractStatus(reminder.toBool(), days, termination, clock), rule);
        // An invalid termination and a Null reminder both become no value for the list, while the
        // rule reads a Null reminder as false through toBool.
        const std::optional<qint64> end =
            termination.isValid() ? std::optional<qint64>(DayNumber::msecsFromDateTime(termination))
                                  : std::nullopt;
        const std::optional<bool> enabled =
            reminder.isNull() ? std::nullopt : std::optional<bool>(reminder.toBool());
        QCOMPARE(listContractStatus(end, enabled, days, DayNumber::msecsFromDateTime(now)), list);
    }
};

QTEST_GUILESS_MAIN(TestStatus)
#include "tst_status.moc"
