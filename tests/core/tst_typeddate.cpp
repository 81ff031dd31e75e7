// Dates as typed into a date field or given on the command line.
#include "core/Error.h"
#include "core/dates/TypedDate.h"

#include <QtTest>

class TestTypedDate : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        const QDate none;
        QTest::newRow("stored form") << "2012-05-03" << QDate(2012, 5, 3);
        QTest::newRow("single digits") << "2012-5-3" << QDate(2012, 5, 3);
        // Against the reference day 2024-06-01, one- and two-digit years fall in its century,
        // three digits are taken as the year written, and two numbers are a month and day of its
        // year.
        QTest::newRow("two-digit year in this century") << "12-5-3" << QDate(2012, 5, 3);
        QTest::newRow("one-digit year") << "7-1-2" << QDate(2007, 1, 2);
        QTest::newRow("three-digit year as written") << "012-1-2" << QDate(12, 1, 2);
        QTest::newRow("month and day of this year") << "5-3" << QDate(2024, 5, 3);
        QTest::newRow("blanks before numbers and dashes") << " 2012 - 5 -  3" << QDate(2012, 5, 3);
        QTest::newRow("trailing dot and blanks") << "2012-05-03 . " << QDate(2012, 5, 3);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2012-02-30" << none;
        QTest::newRow("not a leap year") << "2023-02-29" << none;
        QTest::newRow("month 13") << "2012-13-01" << none;
        QTest::newRow("day 0") << "2012-01-00" << none;
        // Year 0 is refused; QDate has no year 0.
        QTest::newRow("year 0") << "0000-01-01" << none;
        QTest::newRow("five digits") << "02012-01-01" << none;
        QTest::newRow("one number") << "2012" << none;
        QTest::newRow("four numbers") << "2012-1-1-1" << none;
        QTest::newRow("dangling dash") << "2012-05-" << none;
        QTest::newRow("two dots") << "2012-05-03.." << none;
        // Only one dot may end the text, with blanks around it; anything else after the date is
        // refused.
        QTest::newRow("text after") << "2012-05-03x" << none;
        QTest::newRow("blank after dot then dot") << "2012-05-03. ." << none;
        QTest::newRow("slashes") << "2012/05/03" << none;
        QTest::newRow("sign") << "+2012-05-03" << none;
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠١٢-٥-٣") << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks") << "   " << none;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // The reference day is fixed so the rows hold on whatever date the test runs.
        QCOMPARE(TypedDate::parse(text, QDate(2024, 6, 1)), expected);
    }

    void centuryFollowsToday()
    {
        // The century comes from the reference day: against 1999, "99" is 1999 and "5-3" is
        // 1999-05-03.
        QCOMPARE(TypedDate::parse("99-12-31", QDate(1999, 1, 1)), QDate(1999, 12, 31));
        QCOMPARE(TypedDate::parse("5-3", QDate(1999, 1, 1)), QDate(1999, 5, 3));
    }

    // Typed key by key, the text first reads as a date at "2012-05-1".
    void keyByKeyFirstDate()
    {
        const QString full = "2012-05-15";
        QString firstParsed;
        // The loop stops at the first prefix that parses: "2012-05" would be month 2012,
        // "2012-05-" has a dangling dash, and "2012-05-1" is 2012-05-01.
        for (int n = 1; n <= full.size() && firstParsed.isEmpty(); ++n)
            if (TypedDate::parse(full.left(n), QDate(2024, 6, 1)).isValid())
                firstParsed = full.left(n);
        QCOMPARE(firstParsed, QString("2012-05-1"));
    }

    void refusalMessage()
    {
        try {
            // parseOrThrow raises a PctError that names the text in quotes.
            TypedDate::parseOrThrow("2012-02-30", QDate(2024, 6, 1));
            QFAIL("no error");
        } catch (const PctError &e) {
            QCOMPARE(e.message(), QString("'2012-02-30' is not a valid date"));
        }
        // A %1 in the text is shown as typed.
        QCOMPARE(TypedDate::invalidMessage("%1x"), QString("'%1x' is not a valid date"));
        // format pads the year to four digits: year 12 is "0012".
        QCOMPARE(TypedDate::format(QDate(12, 1, 2)), QString("0012-01-02"));
    }
};

QTEST_GUILESS_MAIN(TestTypedDate)
#include "tst_typeddate.moc"
