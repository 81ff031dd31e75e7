// The contract list snapshot on real registers: the list's status rule at
// its boundaries, filters and search, the category menu, footer, sort,
// details and deleting a contract.
#include "RegisterFixture.h"
#include "core/contracts/ContractColumns.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractGroups.h"
#include "core/contracts/ContractList.h"
#include "core/dates/DayNumber.h"
#include "core/demo/DemoRegister.h"

#include <QtTest>

#include <algorithm>
#include <ctime>

namespace {

// Builds a local wall-clock time. Because initTestCase sets TZ, every call names a Berlin time,
// and the defaults make at(2024, 6, 1) that day's midnight. The boundary rows in listStatus_data
// rely on this.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// Every value as quoted text, which each backend converts by the column
// (a number fits a boolean column that way too).
QString lit(const QVariant &v)
{
    // A default-constructed QVariant (what {} gives in a Contract initializer) and a null one both
    // become the bare keyword NULL. The column then holds a real Null rather than empty text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // Single quotes inside the text are doubled, as SQL escapes them, so O'Brien is written
    // 'O''Brien'. Numbers go through toString as well, so 30 is written '30'.
    return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// One row of tblContracts as insert() writes it. The fields follow the INSERT's column order, so
// tests can brace-initialize positionally: {1, "A", "2024-06-30", 1, 30, "Leases", 1, 1, "SN-1"}
// is id, name, termination, reminder, days, category, administrator, qty, serial.
struct Contract
{
    int id = 0;
    QString name;
    // Kept as a QVariant of text so a test can store text that parses as no date, which only a
    // file register keeps.
    QVariant termination; // stored text
    // The defaults are reminder off, 30 days before and quantity 1. The other QVariants stay
    // invalid and so insert NULL.
    QVariant reminder = 0;
    QVariant days = 30;
    QVariant category;
    QVariant administrator;
    QVariant qty = 1;
    QVariant serial;
};

// The id fills %1 through the int overload, unquoted. The eight quoted values then go through one
// multi-argument arg call, which substitutes %2 to %9 in a single pass, so text such as "%5"
// inside a name is not replaced again.
QString insert(const Contract &c)
{
    return QStringLiteral(
               "INSERT INTO tblContracts (ID, Name, TerminationDate, ReviewReminder, ReminderDaysBefore, "
               "Category, AdministratorID, QTY, Serial) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
        .arg(c.id)
        .arg(lit(c.name), lit(c.termination), lit(c.reminder), lit(c.days), lit(c.category),
             lit(c.administrator), lit(c.qty), lit(c.serial));
}

// A cell's text as every writer shows it.
QString cellOf(const ContractSnapshot &s, int row, MainColumn column)
{
    // Goes through contractCell and cellText, so a comparison checks the text a writer shows
    // rather than the stored value.
    return cellText(contractCell(s, row, column));
}
QString fieldText(const ContractSnapshot &s, int row, ListField field)
{
    // Dereferences the column found for field without a check, so callers pass only fields that
    // have a main column.
    return cellText(contractCell(s, row, *ContractColumns::ofField(field)));
}

// A register open in the data module, and a list over it.
struct ListFixture : RegisterFixture
{
    // Path of the register; add() and scalar() reach the stored data through it, beside the data
    // module's open connection.
    QString file;
    // The snapshot under test. load() fills it from the data module's connection and the fixture's
    // clock.
    ContractList list;

    // OnFile forces a file register through createFile(), for tests about what only a file can
    // hold. The default uses create(), the register kind of the current run.
    enum Where
    {
        OnRunsBackend,
        OnFile
    };
    // A constructor cannot use QVERIFY, so a register that will not open ends the whole test
    // program through qFatal.
    explicit ListFixture(Where where = OnRunsBackend)
    {
        file = where == OnFile ? createFile() : create();
        if (!dm->OpenDatabase(file))
            qFatal("cannot open the test register");
    }
    // Writes straight to the stored data. The list sees these rows only at its next load or
    // readContract.
    void add(const QStringList &statements) { exec(file, statements); }
    // The default WithDetails is what detailCards relies on for parties and administrators.
    // ListOnly is used by columnSubsetReadsAsFullJoin.
    void load(ContractList::Load what = ContractList::Load::WithDetails)
    {
        list.load(dm->ADOConnection(), clock, what);
    }

    // shownRows gives indexes into the snapshot of the rows the filter and search let through, in
    // shown order. Names are collected in that order.
    QStringList shownNames() const
    {
        QStringList names;
        for (const int r : list.shownRows())
            names << list.row(r).name;
        return names;
    }
};

// A clock one millisecond later at every reading.
class SteppingClock : public Clock
{
public:
    explicit SteppingClock(QDateTime start) : m_next(std::move(start)) {}
    // now() is const yet advances m_next and counts readings, hence both are mutable. Started at
    // 23:59:59.999, the first three calls return .999, then 00:00:00.000, then 00:00:00.001 of the
    // next day.
    QDateTime now() const override
    {
        const QDateTime t = m_next;
        m_next = m_next.addMSecs(1);
        ++readings;
        return t;
    }
    // Number of now() calls, so a test can check how often the list read the present.
    mutable int readings = 0;

private:
    mutable QDateTime m_next;
};

} // namespace

// Each private slot is one test. Every test builds its own ListFixture and so its own register,
// and data-driven tests get a fresh one per row.
class TestContractList : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test, so the time zone holds for all of them.
    void initTestCase()
    {
        // Day boundaries are wall-clock midnights, also on the 23-hour day.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library re-read TZ after qputenv. Without it, local-time conversions
        // could keep the zone the process started with.
        tzset();
    }

    // One contract per row: its stored termination text, reminder flag and days before, the moment
    // of the load, and the status expected as an int.
    void listStatus_data()
    {
        QTest::addColumn<QVariant>("termination");
        QTest::addColumn<QVariant>("reminder");
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("expected");
        const QVariant null;
        const QString t = QStringLiteral("2024-06-30 00:00:00");
        // These ints follow ContractStatus's order, because listStatus compares int(status).
        const int current = 0, review = 1, expired = 2, none = 3;

        QTest::newRow("no termination, reminder on")
            << null << QVariant(1) << QVariant(30) << at(2024, 6, 1) << none;
        QTest::newRow("1899-12-30 is day 0 yet Expired")
            << QVariant("1899-12-30 00:00:00") << QVariant(1) << QVariant(30) << at(2024, 6, 1) << expired;
        QTest::newRow("before the origin")
            << QVariant("1850-01-01") << QVariant(0) << QVariant(0) << at(2024, 6, 1) << expired;
        // At the very moment of termination the contract is already Expired, so Current ends just
        // before T.
        QTest::newRow("termination equal to now")
            << QVariant(t) << QVariant(0) << QVariant(0) << at(2024, 6, 30) << expired;
        QTest::newRow("a millisecond before termination")
            << QVariant(t) << QVariant(0) << QVariant(0) << at(2024, 6, 29, 23, 59, 59, 999) << current;
        // With T = 2024-06-30 00:00 and 30 days, the window opens at 2024-05-31 00:00. That
        // instant itself is still Current, and one millisecond later is Review.
        QTest::newRow("T-D exactly: still Current")
            << QVariant(t) << QVariant(1) << QVariant(30) << at(2024, 5, 31) << current;
        QTest::newRow("T-D plus a millisecond: Review")
            << QVariant(t) << QVariant(1) << QVariant(30) << at(2024, 5, 31, 0, 0, 0, 1) << review;
        QTest::newRow("last millisecond before the window")
            << QVariant(t) << QVariant(1) << QVariant(30) << at(2024, 5, 30, 23, 59, 59, 999) << current;
        QTest::newRow("last millisecond of the window")
            << QVariant(t) << QVariant(1) << QVariant(30) << at(2024, 6, 29, 23, 59, 59, 999) << review;
        QTest::newRow("reminder off in the window")
            << QVariant(t) << QVariant(0) << QVariant(30) << at(2024, 6, 15) << current;
        QTest::newRow("reminder Null") << QVariant(t) << null << QVariant(30) << at(2024, 6, 15) << current;
        QTest::newRow("reminder days Null")
            << QVariant(t) << QVariant(1) << null << at(2024, 6, 15) << current;
        // A zero-day window is empty, so even the last millisecond before T stays Current.
        QTest::newRow("zero days never Review")
            << QVariant(t) << QVariant(1) << QVariant(0) << at(2024, 6, 29, 23, 59, 59, 999) << current;
        QTest::newRow("negative days never Review")
            << QVariant(t) << QVariant(1) << QVariant(-5) << at(2024, 6, 29, 23) << current;
        // 2024-06-20 is ten days before T, well inside a 30-day window.
        QTest::newRow("more days than remain")
            << QVariant(t) << QVariant(1) << QVariant(30) << at(2024, 6, 20) << review;
        // 2024-03-31 has 23 hours in Berlin: the window opens at the wall-clock midnight.
        QTest::newRow("window across the clock change") << QVariant("2024-04-01 00:00:00") << QVariant(1)
                                                        << QVariant(1) << at(2024, 3, 30, 23, 30) << current;
        // A date-only text reads as that day's midnight: this row gives the same result as the T-D
        // plus a millisecond row.
        QTest::newRow("date without time")
            << QVariant("2024-06-30") << QVariant(1) << QVariant(30) << at(2024, 5, 31, 0, 0, 0, 1) << review;
    }

    // The clock is set before load because the status is fixed when the list is loaded (see
    // presentIsReadAfreshPerRow).
    void listStatus()
    {
        QFETCH(QVariant, termination);
        QFETCH(QVariant, reminder);
        QFETCH(QVariant, days);
        QFETCH(QDateTime, now);
        QFETCH(int, expected);
        ListFixture f;
        Contract c;
        c.id = 1;
        c.name = QStringLiteral("A");
        c.termination = termination;
        c.reminder = reminder;
        c.days = days;
        f.add({insert(c)});
        f.clock.set(now);
        f.load();
        QCOMPARE(f.list.rowCount(), 1);
        QCOMPARE(int(f.list.row(0).status), expected);
    }

    // Only a file can hold text that is no date in a date column.
    void unreadableDateReadsAsNull()
    {
        ListFixture f(ListFixture::OnFile);
        // "30/06/2024" is stored as plain text. Expecting None shows it counts as a missing
        // termination rather than as an old date, which would read as Expired.
        f.add({insert({1, "A", "30/06/2024", 1, 30, {}, {}, 1, {}})});
        f.clock.set(at(2024, 6, 1));
        f.load();
        QCOMPARE(f.list.rowCount(), 1);
        QCOMPARE(f.list.row(0).status, ContractStatus::None);
    }

    void presentIsReadAfreshPerRow()
    {
        ListFixture f;
        QStringList rows;
        for (int id = 1; id <= 3; ++id)
            rows << QStringLiteral("INSERT INTO tblContracts (ID, Name, TerminationDate) VALUES (%1, 'C%1', "
                                   "'2024-06-30 00:00:00')")
                        .arg(id);
        rows << QStringLiteral(
            "INSERT INTO tblContracts (ID, Name, TerminationDate) VALUES (4, 'no date', NULL)");
        f.add(rows);
        // Row 1 is evaluated a millisecond before the end, row 2 at it.
        SteppingClock clock(at(2024, 6, 29, 23, 59, 59, 999));
        // Loads with the stepping clock instead of f.clock. Rows 1 and 2 hold the same termination
        // yet differ, because each row gets its own reading: Current at .999 and Expired at
        // 00:00:00.000.
        f.list.load(f.dm->ADOConnection(), clock);
        QCOMPARE(f.list.row(0).status, ContractStatus::Current);
        QCOMPARE(f.list.row(1).status, ContractStatus::Expired);
        QCOMPARE(f.list.row(2).status, ContractStatus::Expired);
        QCOMPARE(f.list.row(3).status, ContractStatus::None);
        // Four rows, one of them without a termination, cost three readings; the test pins that
        // count.
        QCOMPARE(clock.readings, 3);

        // The statuses stay as loaded while time passes, until the next load.
        f.clock.set(at(2024, 6, 1));
        // f.clock moved back, yet the row keeps the status it got at load from the stepping clock.
        QCOMPARE(f.list.row(0).status, ContractStatus::Current);
        f.clock.set(at(2024, 7, 1));
        f.load();
        QCOMPARE(f.list.row(0).status, ContractStatus::Expired);
    }

    void joinKeepsBothIdsAndNullAdministrators()
    {
        ListFixture f;
        f.add({QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail, "
                              "AdministratorPhone) VALUES (70, 'Anna Brown', 'anna@example.org', '+44 1')"),
               QStringLiteral(
                   "INSERT INTO tblContracts (ID, Name, AdministratorID, QTY, Notes) VALUES (5, 'With', "
                   "70, 3, 'line 1\r\nline 2')"),
               QStringLiteral(
                   "INSERT INTO tblContracts (ID, Name, AdministratorID) VALUES (6, 'Without', NULL)"),
               QStringLiteral(
                   "INSERT INTO tblContracts (ID, Name, AdministratorID) VALUES (7, 'Dangling', 99)")});
        // Contract 7 names administrator 99, which does not exist. Like contract 6 with its Null,
        // it must still be listed, with the administrator side empty.
        f.load();
        QCOMPARE(f.list.rowCount(), 3);
        // ContractID and AdministratorTableID are separate fields, so the join keeps both tables'
        // ID columns instead of one hiding the other.
        QCOMPARE(f.list.value(0, ListField::ContractID).toInt(), 5);
        QCOMPARE(f.list.value(0, ListField::AdministratorTableID).toInt(), 70);
        QCOMPARE(fieldText(f.list, 0, ListField::AdministratorName), QStringLiteral("Anna Brown"));
        // The notes come back with their CR LF intact.
        QCOMPARE(fieldText(f.list, 0, ListField::Notes), QStringLiteral("line 1\r\nline 2"));
        QCOMPARE(fieldText(f.list, 0, ListField::Active), QStringLiteral("true")); // the column's default
        for (const int row : {1, 2}) {
            QVERIFY(!f.list.isNull(row, ListField::ContractID));
            QVERIFY(f.list.isNull(row, ListField::AdministratorTableID));
            QVERIFY(f.list.isNull(row, ListField::AdministratorName));
            QCOMPARE(cellOf(f.list, row, MainColumn::AdministratorName), QString());
            QVERIFY(!f.list.joinedAdministrator(row));
        }
        // The dangling contract keeps its own stored AdministratorID even though nothing joined to
        // it.
        QCOMPARE(f.list.value(2, ListField::AdministratorID).toInt(), 99);
        QCOMPARE(ContractGroups::keyOf(f.list, 0, GroupBy::Administrator), QStringLiteral("Anna Brown"));
        // Contract 6 has no termination, so it groups under the None status.
        QCOMPARE(ContractGroups::keyOf(f.list, 1, GroupBy::Status), QStringLiteral("None"));
    }

    // The command line fetches only some columns of the same join; what it
    // fetches must read exactly as the window's "SELECT *".
    void columnSubsetReadsAsFullJoin()
    {
        ListFixture f;
        DemoOptions options;
        options.contracts = 300;
        options.seed = 5;
        options.today = QDate(2024, 6, 1);
        // 300 demo contracts from a fixed seed and day, so every run compares the same register.
        FillDemoRegister(f.dm->ADOConnection(), options);
        f.load();
        MainColumnFlags all;
        for (int c = 0; c < mainColumnCount; ++c)
            all.setVisible(MainColumn(c), true);
        // Two column sets: the default flags and every column shown.
        for (const MainColumnFlags &columns : {MainColumnFlags(), all}) {
            ContractList subset;
            subset.load(f.dm->ADOConnection(), f.clock, ContractList::Load::ListOnly,
                        listFieldsForColumns(columns));
            QCOMPARE(subset.rowCount(), 300);
            for (int r = 0; r < subset.rowCount(); ++r) {
                for (int c = 0; c < mainColumnCount; ++c) {
                    // Status is compared even when its column is hidden. A subset load must still
                    // fetch what the status rule reads.
                    if (columns.isVisible(MainColumn(c)) || c == int(MainColumn::Status))
                        QCOMPARE(cellOf(subset, r, MainColumn(c)), cellOf(f.list, r, MainColumn(c)));
                }
            }
            QVERIFY(subset.isNull(0, ListField::Notes)); // never fetched
        }
        // Every status occurs in a demo register.
        QList<int> seen(4, 0);
        for (int r = 0; r < f.list.rowCount(); ++r)
            ++seen[int(f.list.row(r).status)];
        QVERIFY2(
            !seen.contains(0),
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(seen[0]).arg(seen[1]).arg(seen[2]).arg(seen[3])));
    }

    void filterAndSearch_data()
    {
        QTest::addColumn<int>("statusChoice");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("extraColumns"); // storage keys shown besides the defaults
        QTest::addColumn<QStringList>("hiddenColumns");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("state");
        // Used both as "no columns named" and as "no rows expected".
        const QStringList none;
        // In insert order, which is also the shown order since no sort is applied.
        const QStringList all = {"Alpha lease", "Beta cleaning", "Gamma audit", "Delta undated",
                                 "Épsilon hosting"};
        const int normal = int(SearchState::Normal), found = int(SearchState::Found),
                  noneFound = int(SearchState::NoneFound);

        // 255 selects every status; -1, nothing checked, must show the same.
        QTest::newRow("everything") << 255 << ""
                                    << "" << none << none << all << normal;
        QTest::newRow("no status entry checked") << -1 << ""
                                                 << "" << none << none << all << normal;
        QTest::newRow("Review") << 1 << ""
                                << "" << none << none << QStringList{"Alpha lease", "Gamma audit"} << normal;
        QTest::newRow("Null termination is None")
            << 3 << ""
            << "" << none << none << QStringList{"Delta undated"} << normal;
        QTest::newRow("Review and a category") << 1 << "Leases"
                                               << "" << none << none << QStringList{"Alpha lease"} << normal;
        // Only Gamma's category is stored as " Leases" with a leading blank. The filter compares
        // the text as given, so it matches Gamma alone.
        QTest::newRow("category compared untrimmed")
            << 255 << " Leases"
            << "" << none << none << QStringList{"Gamma audit"} << normal;
        // Yet a filter made only of blanks counts as no filter at all.
        QTest::newRow("blank category is no filter") << 255 << "   "
                                                     << "" << none << none << all << normal;
        // The category filter is case-sensitive, unlike the category menu (see the letter case
        // ignored row of categoryMenu_data).
        QTest::newRow("category with other letter case") << 255 << "leases"
                                                         << "" << none << none << none << normal;
        QTest::newRow("category that no longer exists") << 255 << "Fleet"
                                                        << "" << none << none << none << normal;
        // The search is trimmed before use and matches regardless of case, so "  ALPHA " finds
        // "Alpha lease" and the state is Found.
        QTest::newRow("search trimmed, case-blind")
            << 255 << ""
            << "  ALPHA " << none << none << QStringList{"Alpha lease"} << found;
        // Case folding also covers letters beyond ASCII: é finds É.
        QTest::newRow("search beyond ASCII")
            << 255 << ""
            << "épsilon" << none << none << QStringList{"Épsilon hosting"} << found;
        QTest::newRow("blank search is no search") << 255 << ""
                                                   << "   " << none << none << all << normal;
        QTest::newRow("search finds nothing") << 255 << ""
                                              << "zebra" << none << none << none << noneFound;
        // At 2024-06-15 Alpha is in its Review window, so the Expired filter (2) removes it first.
        // The search then finds nothing among the shown rows, giving NoneFound.
        QTest::newRow("search within the filter") << 2 << ""
                                                  << "alpha" << none << none << none << noneFound;
        QTest::newRow("serial while shown")
            << 255 << ""
            << "sn-77" << none << none << QStringList{"Beta cleaning"} << found;
        // Hiding the Serial column takes serials out of the search.
        QTest::newRow("serial while hidden") << 255 << ""
                                             << "sn-77" << none << QStringList{"Serial"} << none << noneFound;
        // Ivan Petrov administers Beta and Gamma.
        QTest::newRow("administrator name while shown")
            << 255 << ""
            << "petrov" << none << none << QStringList{"Beta cleaning", "Gamma audit"} << found;
        QTest::newRow("administrator name while hidden")
            << 255 << ""
            << "petrov" << none << QStringList{"AdministratorName"} << none << noneFound;
        QTest::newRow("administrator e-mail hidden by default")
            << 255 << ""
            << "anna@" << none << none << none << noneFound;
        QTest::newRow("administrator e-mail while shown")
            << 255 << ""
            << "anna@" << QStringList{"AdminEmail"} << none << QStringList{"Alpha lease"} << found;
        // The phone column is shown here, yet a search never matches it.
        QTest::newRow("phone is never searched")
            << 255 << ""
            << "+44" << QStringList{"AdminPhone"} << none << none << noneFound;
        QTest::newRow("category is not searched") << 255 << ""
                                                  << "Facilities" << none << none << none << noneFound;
    }

    // Sets up two administrators and five contracts. Evaluated at 2024-06-15, Alpha and Gamma are
    // in Review, Beta is Current, Delta is None and Épsilon is Expired.
    void filterAndSearch()
    {
        QFETCH(int, statusChoice);
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QStringList, extraColumns);
        QFETCH(QStringList, hiddenColumns);
        QFETCH(QStringList, expected);
        QFETCH(int, state);

        ListFixture f;
        f.clock.set(at(2024, 6, 15));
        f.add({QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail, "
                              "AdministratorPhone) VALUES (1, 'Anna Brown', 'anna@example.org', '+44 20')"),
               QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) "
                              "VALUES (2, 'Ivan Petrov', 'ivan@example.org')"),
               insert({1, "Alpha lease", "2024-06-30", 1, 30, "Leases", 1, 1, "SN-1"}),
               insert({2, "Beta cleaning", "2025-06-30", 1, 30, "Facilities", 2, 1, "SN-77"}),
               insert({3, "Gamma audit", "2024-07-01", 1, 30, " Leases", 2, 1, {}}),
               insert({4, "Delta undated", {}, 1, 30, {}, {}, 1, {}}),
               insert({5, "Épsilon hosting", "2023-01-01", 0, 0, "Leases", {}, 1, {}})});
        f.load();
        MainColumnFlags columns;
        // A key in extraColumns is made visible and one only in hiddenColumns hidden. Columns not
        // named keep the defaults of MainColumnFlags.
        for (const QString &key : extraColumns + hiddenColumns) {
            const ContractColumns::Info *c = ContractColumns::ofKey(key);
            QVERIFY(c);
            columns.setVisible(*c->column, extraColumns.contains(key));
        }
        // Order used by the window: columns, then status and category, ApplyListFilter, and the
        // search last. The search's return value is the state checked.
        f.list.setColumns(columns);
        f.list.setStatusChoice(statusChoice);
        f.list.setCategoryFilter(category);
        f.list.ApplyListFilter();
        QCOMPARE(int(f.list.SearchContracts(search)), state);
        QCOMPARE(f.shownNames(), expected);
        // The search text is kept trimmed.
        QCOMPARE(f.list.searchText(), search.trimmed());
        // FilterRecord is the search alone, row by row.
        for (const int r : f.list.shownRows())
            QVERIFY(f.list.FilterRecord(r));
    }

    void showingASearchedColumnSearchesAgain()
    {
        ListFixture f;
        f.add({QStringLiteral(
                   "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) VALUES (1, "
                   "'Anna', 'anna@example.org')"),
               insert({1, "Alpha", "2030-01-01", 0, 0, {}, 1, 1, {}})});
        f.load();
        // The e-mail column is hidden by default, so its text is not searched yet.
        QCOMPARE(f.list.SearchContracts(QStringLiteral("example.org")), SearchState::NoneFound);
        MainColumnFlags columns;
        columns.adminEmail = true;
        // Showing the column makes the list run the kept search again, with no new SearchContracts
        // call.
        f.list.setColumns(columns);
        QCOMPARE(f.list.shownCount(), 1);
        QCOMPARE(f.list.searchState(), SearchState::Found);
        // The colours of the search states are pinned; Normal has none.
        QCOMPARE(searchStateColor(SearchState::Found), std::optional<quint32>(0x008000));
        QCOMPARE(searchStateColor(SearchState::NoneFound), std::optional<quint32>(0x800000));
        QCOMPARE(searchStateColor(SearchState::Normal), std::nullopt);
    }

    void footerAndRowLookups()
    {
        ListFixture f;
        f.clock.set(at(2024, 6, 15));
        f.add({insert({10, "A", "2030-01-01", 0, 0, "X", {}, 5, {}}),
               insert({11, "B", "2020-01-01", 0, 0, "X", {}, {}, {}}),
               insert({12, "C", "2020-01-01", 0, 0, "Y", {}, 7, {}})});
        // A list that was never loaded gives zero footers and -1 for any index.
        ContractList empty;
        QCOMPARE(empty.countFooter(), QStringLiteral("Count : 0"));
        QCOMPARE(empty.totalFooter(), QStringLiteral("Total : 0"));
        QCOMPARE(empty.contractIdAt(0), -1);
        f.load();
        QCOMPARE(f.list.countFooter(), QStringLiteral("Count : 3"));
        // The quantities are 5, Null and 7, so the total is 12.
        QCOMPARE(f.list.totalFooter(), QStringLiteral("Total : 12")); // Null counts nothing
        // At 2024-06-15 only B and C, both ending in 2020, are Expired. That gives Count 2 and a
        // total of 0 + 7, since B's Null quantity counts nothing.
        f.list.setStatusChoice(int(ContractStatus::Expired));
        f.list.ApplyListFilter();
        QCOMPARE(f.list.countFooter(), QStringLiteral("Count : 2"));
        QCOMPARE(f.list.totalFooter(), QStringLiteral("Total : 7"));
        // contractIdAt takes a shown position; past the end or negative it gives -1.
        QCOMPARE(f.list.contractIdAt(0), 11);
        QCOMPARE(f.list.contractIdAt(1), 12);
        QCOMPARE(f.list.contractIdAt(2), -1);
        QCOMPARE(f.list.contractIdAt(-1), -1);
        // shownIndexOf maps a contract id to its shown position, or -1 when the row is filtered
        // out or the id is unknown.
        QCOMPARE(f.list.shownIndexOf(12), 1);
        QCOMPARE(f.list.shownIndexOf(10), -1); // hidden by the filter
        QCOMPARE(f.list.shownIndexOf(-1), -1);
    }

    void sortOrders()
    {
        ListFixture f;
        f.add({insert({1, "banana", "2024-01-02", 0, 0, {}, {}, 1, {}}),
               insert({2, "Apple", {}, 0, 0, {}, {}, 1, {}}),
               insert({3, "apple", "2023-05-01", 0, 0, {}, {}, 1, {}}),
               insert({4, "Äpfel", "2025-01-01", 0, 0, {}, {}, 1, {}}),
               insert({5, "cherry", "2024-01-01", 0, 0, {}, {}, 1, {}})});
        f.load();
        // The C-locale collator, case-insensitive, so "Apple" and "apple" compare equal.
        QCollator c{QLocale::c()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        f.list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, c);
        // Equal names keep the load order, in either direction.
        QCOMPARE(f.shownNames(), (QStringList{"Apple", "apple", "banana", "cherry", "Äpfel"}));
        f.list.sortBy(MainColumn::ContractName, Qt::DescendingOrder, c);
        // Descending reverses the keys but not the tie: Apple still precedes apple.
        QCOMPARE(f.shownNames(), (QStringList{"Äpfel", "cherry", "banana", "Apple", "apple"}));
        f.list.sortBy(MainColumn::TerminationDate, Qt::AscendingOrder, c);
        // Ascending by termination puts the Null one (Apple) first, then 2023-05-01, 2024-01-01,
        // 2024-01-02 and 2025-01-01.
        QCOMPARE(f.shownNames(), (QStringList{"Apple", "apple", "cherry", "banana", "Äpfel"}));
        // A later filter keeps the order.
        f.list.setStatusChoice(int(ContractStatus::Expired));
        f.list.ApplyListFilter();
        // The filter drops Apple, whose Null termination is None, and the rest keep the
        // termination order.
        QCOMPARE(f.shownNames().first(), QStringLiteral("apple"));
    }

    // The radix sort of names must order exactly as a comparison sort by
    // QString::compare, also for prefixes, empty texts and surrogate pairs.
    void nameSortMatchesComparisonSort()
    {
        // Fixed names cover empty text, prefixes, case pairs, a ligature, a surrogate pair and
        // Greek and German case forms. The random ones below are added on top.
        ListFixture f;
        QStringList names = {"",
                             "a",
                             "A",
                             "ab",
                             "aB",
                             "abc",
                             "b",
                             "Ab c",
                             "ab-c",
                             "Z",
                             "z",
                             "zz",
                             "é",
                             "É",
                             "e",
                             "ﬀ",
                             "\U0001F600 smile",
                             "\U0001F600",
                             "Σίσυφος",
                             "ΣΊΣΥΦΟΣ",
                             "straße",
                             "STRASSE",
                             "ǅ"};
        // Seeded, so the 600 names are the same each run. They are built from eight characters,
        // including a blank, a dash and accented letters, so many collide or share prefixes.
        DemoRandom rnd(3);
        for (int i = 0; i < 600; ++i) {
            QString s;
            const int len = rnd.below(12);
            for (int k = 0; k < len; ++k)
                s += QChar(u"aAbB -éÉ"[rnd.below(8)]);
            names << s;
        }
        QStringList rows;
        // Ids are index + 1, so the load order is the order of names.
        for (int i = 0; i < names.size(); ++i)
            rows << QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (%1, %2)")
                        .arg(i + 1)
                        .arg(lit(names[i]));
        f.add(rows);
        f.load();
        for (const Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
            QCollator c{QLocale::c()};
            c.setCaseSensitivity(cs);
            f.list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, c);
            QStringList expected = names;
            // stable_sort keeps equal names in insert order, as the list's sort must. Under
            // CaseInsensitive, "a" and "A" are such a tie.
            std::stable_sort(expected.begin(), expected.end(),
                             [cs](const QString &a, const QString &b) { return a.compare(b, cs) < 0; });
            QCOMPARE(f.shownNames(), expected);
        }
    }

    // A contract read again after a save or delete lands where a full load
    // puts it, under every sort and with a filter and search on, and says
    // beforehand where it will be shown.
    void contractReadAgainLandsWhereALoadPutsIt_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("search");
        // Every status shown, as opposed to a single status in the Expired-only row.
        const int all = StatusChoice::All;
        QTest::newRow("name") << int(MainColumn::ContractName) << false << all << "";
        QTest::newRow("name descending, searched") << int(MainColumn::ContractName) << true << all << "e";
        QTest::newRow("QTY") << int(MainColumn::QTY) << false << all << "";
        QTest::newRow("termination descending, Expired only")
            << int(MainColumn::TerminationDate) << true << int(ContractStatus::Expired) << "";
        QTest::newRow("category") << int(MainColumn::Category) << false << all << "";
        QTest::newRow("administrator descending") << int(MainColumn::AdministratorName) << true << all << "";
        QTest::newRow("status") << int(MainColumn::Status) << false << all << "";
    }

    void contractReadAgainLandsWhereALoadPutsIt()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(int, status);
        QFETCH(QString, search);
        ListFixture f;
        DemoOptions options;
        options.contracts = 120;
        options.seed = 11;
        options.today = QDate(2024, 6, 1);
        FillDemoRegister(f.dm->ADOConnection(), options);
        QCollator collator{QLocale::c()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const MainColumn sorted = MainColumn(column);
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Applies sort, status filter and search. It is used on a list before loading, so a load
        // must honour what was set beforehand.
        auto arrange = [&](ContractList &l) {
            l.sortBy(sorted, order, collator);
            l.setStatusChoice(status);
            l.ApplyListFilter();
            l.SearchContracts(search);
        };
        arrange(f.list);
        f.load();
        // Ties keep the register's order, which a server may change on an
        // update: compare the sort keys and the contracts shown.
        auto keys = [&](const ContractList &l) {
            QStringList out;
            for (const int r : l.shownRows())
                out << cellOf(l, r, sorted).toCaseFolded();
            return out;
        };
        // Sorted, so only which contracts are shown counts, not their tie order.
        auto ids = [](const ContractList &l) {
            QList<int> out;
            for (const int r : l.shownRows())
                out << l.row(r).id;
            std::sort(out.begin(), out.end());
            return out;
        };
        // Builds a second list arranged the same way and loaded from scratch. The reread list must
        // agree with it in sort keys, shown contracts and total.
        auto compareWithLoad = [&](const char *step) {
            ContractList fresh;
            arrange(fresh);
            fresh.load(f.dm->ADOConnection(), f.clock);
            QVERIFY2(keys(f.list) == keys(fresh), step);
            QVERIFY2(ids(f.list) == ids(fresh), step);
            QCOMPARE(f.list.totalFooter(), fresh.totalFooter());
        };
        // shownBefore must equal the position before apply and shownAfter the position after it;
        // both are -1 when the contract is not shown.
        auto reread = [&](int id) {
            const ContractList::ContractChange change =
                f.list.readContract(f.dm->ADOConnection(), f.clock, id);
            QCOMPARE(change.shownBefore(), f.list.shownIndexOf(id));
            f.list.apply(change);
            QCOMPARE(change.shownAfter(), f.list.shownIndexOf(id));
        };
        // The largest administrator id in the demo register, so changes point at an administrator
        // that exists.
        const QString top = f.scalar(f.file, "SELECT MAX(ID) FROM tblAdministrators").toString();
        // Contract 5 changes name, quantity, category and a termination in 2001, which moves it in
        // every sort and makes it Expired. Contract 10 changes name and administrator, 500 is new,
        // and 12 changes only notes, which no sorted column shows.
        const QList<QPair<int, QString>> changes = {
            {5, "UPDATE tblContracts SET Name = 'Zeta renamed', QTY = 999, Category = 'Fleet', "
                "TerminationDate = '2001-01-01 00:00:00' WHERE ID = 5"},
            {10, "UPDATE tblContracts SET Name = 'aardvark', AdministratorID = " + top + " WHERE ID = 10"},
            {500, insert({500, "Beta new", "2030-01-01", 1, 30, "Leases", top, 4, {}})},
            {12, "UPDATE tblContracts SET Notes = 'not shown' WHERE ID = 12"}};
        for (const auto &[id, sql] : changes) {
            f.add({sql});
            reread(id);
            compareWithLoad(qPrintable(QString::number(id)));
        }
        // Deleted in the register, then reread: the list must drop the row.
        DeleteContractRows(f.dm->ADOConnection(), 7);
        reread(7);
        QCOMPARE(f.list.rowOf(7), -1);
        compareWithLoad("deleted");
        // The whole order is kept: a later filter shows what a load shows.
        for (const int choice : {int(StatusChoice::All), int(ContractStatus::Current)}) {
            f.list.setStatusChoice(choice);
            f.list.ApplyListFilter();
            ContractList fresh;
            arrange(fresh);
            fresh.setStatusChoice(choice);
            fresh.load(f.dm->ADOConnection(), f.clock);
            QCOMPARE(keys(f.list), keys(fresh));
        }
    }

    void categoryMenu_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("icon");
        // The icon the menu asks for, as an int so the data rows can hold it.
        const int unchanged = int(CategoryMenu::Icon::Unchanged),
                  active = int(CategoryMenu::Icon::FilterActive),
                  noFilter = int(CategoryMenu::Icon::NoFilter);
        // Entries: "IT", "Legal", "facilities"; "All" is index 3.
        QTest::newRow("no filter: All") << "" << 3 << noFilter;
        QTest::newRow("a category") << "Legal" << 1 << active;
        QTest::newRow("letter case ignored") << "it" << 0 << active;
        // A category that no row uses checks nothing and leaves the icon Unchanged.
        QTest::newRow("gone: nothing checked") << "Fleet" << -1 << unchanged;
        QTest::newRow("blanks only: nothing checked") << "  " << -1 << unchanged;
    }

    void categoryMenu()
    {
        QFETCH(QString, filter);
        QFETCH(int, checked);
        QFETCH(int, icon);
        ListFixture f;
        // The stored categories include blanks only, empty text, Null and a duplicate IT. The menu
        // lists each real category once, with the capitals before "facilities".
        f.add({insert({1, "a", {}, 0, 0, "Legal", {}, 1, {}}), insert({2, "b", {}, 0, 0, "IT", {}, 1, {}}),
               insert({3, "c", {}, 0, 0, "  ", {}, 1, {}}), insert({4, "d", {}, 0, 0, {}, {}, 1, {}}),
               insert({5, "e", {}, 0, 0, "", {}, 1, {}}), insert({6, "f", {}, 0, 0, "facilities", {}, 1, {}}),
               insert({7, "g", {}, 0, 0, "IT", {}, 1, {}})});
        CategoryMenu menu;
        BuildCategoryMenu(f.dm->ADOConnection(), filter, menu);
        QCOMPARE(menu.entries, (QStringList{"IT", "Legal", "facilities"}));
        QCOMPARE(menu.checked, checked);
        QCOMPARE(int(menu.icon), icon);
    }

    void categoryMenuEndsWithAllWhenTheQueryFails()
    {
        ListFixture f;
        // Renaming the table makes the menu's query fail.
        f.add({QStringLiteral("ALTER TABLE tblContracts RENAME TO tblGone")});
        CategoryMenu menu;
        menu.entries << QStringLiteral("stale");
        // The stale entry from before the failure must be gone: the menu is left with All checked
        // and no filter.
        QVERIFY_THROWS_EXCEPTION(PctError, BuildCategoryMenu(f.dm->ADOConnection(), QString(), menu));
        QVERIFY(menu.entries.isEmpty());
        QVERIFY(menu.allChecked());
        QCOMPARE(menu.icon, CategoryMenu::Icon::NoFilter);
    }

    void restoreStatusFilter_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("apply");
        // A stored status 0 to 3 is checked, chosen and applied.
        for (int s = 0; s <= 3; ++s)
            QTest::addRow("status %d", s) << s << true << s << true;
        QTest::newRow("all") << 255 << true << 255 << true;
        // 254 restores the All choice but is not applied; other values check nothing and give
        // choice -1.
        QTest::newRow("all without applying") << 254 << true << 255 << false;
        QTest::newRow("other value") << 7 << false << -1 << false;
        QTest::newRow("negative") << -1 << false << -1 << false;
    }

    void restoreStatusFilter()
    {
        QFETCH(int, stored);
        QFETCH(bool, check);
        QFETCH(int, choice);
        QFETCH(bool, apply);
        const StatusFilterRestore r = RestoreStatusFilter(stored);
        QCOMPARE(r.check, check);
        QCOMPARE(r.choice, choice);
        QCOMPARE(r.apply, apply);
    }

    void detailCards()
    {
        ListFixture f;
        f.add({QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (3, 'Anna')"),
               QStringLiteral("INSERT INTO tblPartys (ID, PartyName, PartyDisplay) VALUES (1, 'Ours', 1), "
                              "(2, 'Theirs', 2), (3, 'Both', 3)"),
               insert({8, "A", {}, 0, 0, {}, 3, 1, {}}), insert({9, "B", {}, 0, 0, {}, {}, 1, {}}),
               QStringLiteral(
                   "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (8, 2, 2), "
                   "(9, 3, 1), (8, 1, 1), (8, 3, 2), (8, 404, 2)")});
        f.load();
        auto names = [](const std::vector<const PartyRecord *> &parties) {
            QStringList out;
            for (const PartyRecord *p : parties)
                out << p->name;
            return out;
        };
        QCOMPARE(names(f.list.localParties(8)), QStringList{"Ours"});
        QCOMPARE(names(f.list.otherParties(8)),
                 (QStringList{"Theirs", "Both"})); // the missing party has no card
        QCOMPARE(names(f.list.localParties(9)), QStringList{"Both"});
        QVERIFY(f.list.otherParties(9).empty());
        // administrator() takes a row index: row 0 is contract 8 with Anna, and row 1 has none.
        QVERIFY(f.list.administrator(0));
        QCOMPARE(f.list.administrator(0)->name, QStringLiteral("Anna"));
        QVERIFY(!f.list.administrator(1));
        // Every stored party is read, including Both, which links to two contracts.
        QCOMPARE(f.list.parties().size(), size_t(3));
    }

    void deleteContract()
    {
        ListFixture f;
        f.add(
            {QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Anna')"),
             QStringLiteral("INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'P')"),
             insert({1, "Gone", {}, 0, 0, "Only here", 1, 1, {}}),
             insert({2, "Stays", {}, 0, 0, "Kept", 1, 1, {}}),
             QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (1, '/a'), (2, '/b')"),
             QStringLiteral(
                 "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1), "
                 "(2, 1, 2)")});
        // The title and the question text are pinned exactly; the question has no question mark.
        QCOMPARE(deleteContractTitle(), QStringLiteral("Delete Contract?"));
        QCOMPARE(deleteContractQuestion(QStringLiteral("Gone")), QStringLiteral("Delete \"Gone\""));
        // Deletes contract 1 with its linked files and party links. Contract 2's links and the
        // shared administrator and party rows stay.
        DeleteContractRows(f.dm->ADOConnection(), 1);
        auto count = [&](const char *sql) { return f.scalar(f.file, QString::fromLatin1(sql)).toInt(); };
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblLinkedFiles WHERE ContractID = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks WHERE ContractID = 1"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tblLinkedFiles"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblAdministrators"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartys"), 1);
        // No transaction is left open after a delete that succeeds.
        QVERIFY(!f.dm->ADOConnection().inTransaction());
        // The last contract of a category takes it out of the menu.
        CategoryMenu menu;
        BuildCategoryMenu(f.dm->ADOConnection(), QString(), menu);
        // "Only here" belonged only to the deleted contract, so it leaves the menu.
        QCOMPARE(menu.entries, QStringList{"Kept"});
    }

    void failedDeleteRollsBack()
    {
        ListFixture f;
        f.add({insert({1, "Guarded", {}, 0, 0, {}, {}, 1, {}}),
               QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (1, '/a')"),
               QStringLiteral(
                   "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1)"),
               // The last of the three deletes fails after the first two ran.
               QStringLiteral("ALTER TABLE tblContracts RENAME TO tblHeldBack")});
        try {
            DeleteContractRows(f.dm->ADOConnection(), 1);
            QFAIL("the delete should have failed");
        } catch (const PctError &e) {
            // The error names the table whose delete failed.
            QVERIFY2(e.message().contains(QStringLiteral("tblContracts"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
        // The rollback restores the file and party link that the two earlier deletes removed, and
        // closes the transaction.
        QVERIFY(!f.dm->ADOConnection().inTransaction());
        QCOMPARE(f.scalar(f.file, QStringLiteral("SELECT COUNT(*) FROM tblLinkedFiles")).toInt(), 1);
        QCOMPARE(f.scalar(f.file, QStringLiteral("SELECT COUNT(*) FROM tblPartyLinks")).toInt(), 1);
        // Renamed back so the contract row can be counted and loaded again.
        f.add({QStringLiteral("ALTER TABLE tblHeldBack RENAME TO tblContracts")});
        QCOMPARE(f.scalar(f.file, QStringLiteral("SELECT COUNT(*) FROM tblContracts")).toInt(), 1);
        // The connection is usable afterwards.
        f.load();
        QCOMPARE(f.list.rowCount(), 1);
    }

    void failedLoadKeepsTheSnapshot()
    {
        ListFixture f;
        f.add({insert({1, "Kept", {}, 0, 0, {}, {}, 1, {}})});
        f.load();
        // Without tblPartyLinks, the detail part of the next load fails.
        f.add({QStringLiteral("DROP TABLE tblPartyLinks")});
        // The earlier snapshot must survive a load that throws.
        QVERIFY_THROWS_EXCEPTION(PctError, f.load());
        QCOMPARE(f.shownNames(), QStringList{"Kept"});
    }
};

// Runs every private slot under a QCoreApplication with no GUI. The moc include supplies the
// meta-object that Q_OBJECT needs for a class declared in a .cpp.
QTEST_GUILESS_MAIN(TestContractList)
#include "tst_contractlist.moc"
