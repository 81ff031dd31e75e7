// The contract import on real files: CSV written by Python's csv module in
// each encoding and separator, workbooks written by openpyxl, hostile
// packages made with zipfile; the plan (dry run) and the import on a real
// register.
#include "RegisterFixture.h"

#include "core/history/History.h"
#include "core/import/ContractImport.h"
#include "core/import/XlsxSource.h"

#include <QtTest>

namespace {

const QDate today(2024, 6, 1);

// Runs f and gives back the message of the PctError it throws, or an empty string when f returns
// normally; an exception of any other type passes through. Callers use contains or endsWith, so an
// empty result fails those checks.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const PctError &e) {
        return e.message();
    }
    return {};
}

// Flattens each problem to "row|column|value|what" so a data row can name one problem as one
// string. For example row 2, column QTY, value 2.5 gives "2|QTY|2.5|not a whole number". An empty
// column or value leaves its slot empty, as in "2|||the row has 2 values…".
QStringList problemTexts(const ImportPlan &plan)
{
    QStringList out;
    for (const ImportProblem &p : plan.problems)
        out << QStringLiteral("%1|%2|%3|%4").arg(p.row).arg(p.column, p.value, p.what);
    return out;
}

} // namespace

// The fixture files are written once for the whole class in initTestCase. Each test function gets
// a fresh register from init(), which cleanup() discards.
class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // Rebuilt in init() and released in cleanup(), so no test sees another test's imports.
    std::unique_ptr<RegisterFixture> fx;

    QString fixture(const QString &name) const { return m_files.filePath(name); }
    // Valid only between init() and cleanup(), while fx holds an open register.
    Connection &conn() { return fx->dm->ADOConnection(); }
    // Queries the register file by its path with RegisterFixture::scalar, not through conn().
    // Counts after RunImport therefore read what was stored.
    int count(const QString &sql) { return RegisterFixture::scalar(m_register, sql).toInt(); }
    QString m_register;

    // Mapping guessed from the header as the import would guess it. The source name stays
    // "contracts.csv" unless a test sets it, as messySheetImports does for the history text.
    ImportOptions optionsFor(const SourceTable &table)
    {
        ImportOptions o;
        o.mapping = ImportMapping::guess(table.header);
        o.sourceName = QStringLiteral("contracts.csv");
        return o;
    }

private slots:
    // Runs make_fixtures.py once to write every CSV and xlsx fixture into the temporary directory.
    // It waits up to 120 s. A non-zero exit fails the whole class and shows the script's stderr.
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(PACTORA_TEST_DATA "/import/make_fixtures.py"), m_files.path()});
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    }

    // Seeds party 10 "Acme", administrator 5 with an e-mail, and contract 1 "Cleaning" with serial
    // S-1 and QTY 1, then opens the file. The duplicate, e-mail and "count stays 1" checks below
    // all rest on these rows.
    void init()
    {
        fx = std::make_unique<RegisterFixture>();
        m_register = fx->create();
        RegisterFixture::exec(
            m_register,
            {"INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme')",
             "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) "
             "VALUES (5, 'Ann Admin', 'ann@example.org')",
             "INSERT INTO tblContracts (ID, Name, Serial, QTY) VALUES (1, 'Cleaning', 'S-1', 1)"});
        QVERIFY(fx->dm->OpenDatabase(m_register));
    }
    void cleanup() { fx.reset(); }

    // Every encoding and separator Python's csv writes reads back to the same
    // cells: quotes, line breaks and separators inside quoted values kept.
    void csvEncodingsAndSeparators_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("encoding"); // chosen; empty: detected
        // The encoding the read reports back in SourceTable::encoding.
        QTest::addColumn<QString>("read");
        // Each separator gets the same four encodings, so twelve rows in all.
        for (const char *sep : {"comma", "semicolon", "tab"}) {
            const QString s = QString::fromLatin1(sep);
            QTest::addRow("utf-8 %s", sep) << "utf-8-" + s + ".csv"
                                           << ""
                                           << "utf-8";
            // A UTF-8 file with a byte order mark reports plain "utf-8".
            QTest::addRow("utf-8 bom %s", sep) << "utf-8-sig-" + s + ".csv"
                                               << ""
                                               << "utf-8";
            // Detected with no choice given, and reported by its Windows name.
            QTest::addRow("windows-1252 %s", sep) << "cp1252-" + s + ".csv"
                                                  << ""
                                                  << "windows-1252";
            // The one row that names its encoding, so a chosen encoding is covered as well as
            // detection.
            QTest::addRow("iso-8859-15 %s", sep) << "iso-8859-15-" + s + ".csv"
                                                 << "iso-8859-15"
                                                 << "iso-8859-15";
        }
    }
    void csvEncodingsAndSeparators()
    {
        QFETCH(QString, file);
        QFETCH(QString, encoding);
        QFETCH(QString, read);
        ImportSourceOptions options;
        // Must succeed for the empty name too, which leaves the encoding to detection.
        QVERIFY(CsvSource::encodingFromName(encoding, &options.csv.encoding));
        const SourceTable t = ReadImportSource(fixture(file), options);
        QCOMPARE(t.encoding, read);
        QCOMPARE(t.header, QStringList({"Contract Name", "Serial Number", "QTY", "Commencement Date",
                                        "Other Parties"}));
        QCOMPARE(t.rows.size(), 2);
        // Œ and € lie outside Latin-1 but exist in windows-1252 and ISO-8859-15, so each
        // single-byte file must be read with its own table to give these characters.
        QCOMPARE(t.rows[0][0].text, QString::fromUtf8("Müller Œuvre €"));
        // The "; " inside the value survives even in the semicolon file, because the value is
        // quoted.
        QCOMPARE(t.rows[0][4].text, QString("Acme; Bolt"));
        // One quoted value holds a line break, a comma, doubled quotes, a semicolon and a tab.
        // None of them may split the cell.
        QCOMPARE(t.rows[1][0].text, QString("Line\nbreak, \"quoted\"; tab\there"));
        // Rows are numbered as a spreadsheet shows them: the header is row 1 and the first data
        // row is row 2.
        QCOMPARE(t.rowNumbers, QList<int>({2, 3}));
        QVERIFY(t.rowProblems.isEmpty());
    }

    // Files that cannot be read at all: refused with a message that says why,
    // the hostile ones quickly (the bomb is never unpacked).
    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        // Only a part of the message, checked with contains.
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "empty.csv"
                               << ""
                               << "The file is empty.";
        QTest::newRow("header only") << "header-only.csv"
                                     << ""
                                     << "holds a header but no rows";
        // The message names the line where the unclosed quote begins.
        QTest::newRow("unbalanced quotes") << "unbalanced.csv"
                                           << ""
                                           << "Line 2: a quoted value is never closed";
        // Refused by the size the package claims to unpack to, before anything is inflated.
        QTest::newRow("zip bomb") << "bomb.xlsx"
                                  << ""
                                  << "unpacks to more than 400 MB";
        QTest::newRow("deep xml") << "deep.xlsx"
                                  << ""
                                  << "nested more than 64 levels deep";
        QTest::newRow("old .xls renamed") << "old.xlsx"
                                          << ""
                                          << "old Excel workbook (.xls)";
        QTest::newRow("text renamed") << "text.xlsx"
                                      << ""
                                      << "not a zip package";
        // A sheet that does not exist is refused with the names of the sheets that do.
        QTest::newRow("no such sheet")
            << "messy.xlsx"
            << "Sheet9"
            << "The workbook has no sheet \"Sheet9\"; its sheets are: Read me, Contracts.";
        // With no sheet named, the first sheet is read. Its having a header and no rows is an
        // error; the read does not move on to the "Contracts" sheet.
        QTest::newRow("first sheet holds no table") << "messy.xlsx"
                                                    << ""
                                                    << "The sheet \"Read me\" holds a header";
    }
    void unreadableFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        ImportSourceOptions options;
        options.sheet = sheet;
        // A read that succeeds gives an empty error, which contains none of the messages, so that
        // row fails.
        const QString error = errorOf([&] { ReadImportSource(fixture(file), options); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Rows that read but cannot be stored: each problem names the row, the
    // column, the value and what is wrong; nothing is stored.
    void rowProblems_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("problem");
        // The fault lies in the whole row, so the column and value slots stay empty.
        QTest::newRow("ragged") << "ragged.csv"
                                << "2|||the row has 2 values, the header has 3";
        // Row 3's Category cell lies under a merge whose value sits in B2 only. The problem names
        // the cell and the merged range.
        QTest::newRow("merged")
            << "merged.xlsx"
            << "3|Category||B3 lies in the merged cells B2:B3, whose value is in B2 only; "
               "unmerge them and fill in every row";
        QTest::newRow("formula without value")
            << "formula.xlsx"
            << "2|QTY||the formula in B2 has no saved value (open and save the "
               "workbook in a spreadsheet program)";
        // The bad-values rows each name one of the file's data rows 2 to 7, one fault per row.
        QTest::newRow("not whole") << "bad-values.csv"
                                   << "2|QTY|2.5|not a whole number";
        QTest::newRow("no such day") << "bad-values.csv"
                                     << "3|Termination Date|31/02/2024|not a date (2025-01-31, 31.01.2025, "
                                        "31/01/2025 or 01/31/2025)";
        QTest::newRow("out of range")
            << "bad-values.csv"
            << "4|Termination Date|1899-06-01|the date is out of range (1900-01-01 to "
               "9999-12-31)";
        // The value is shown cut to 40 characters and an ellipsis. The message gives the full
        // length, 300.
        QTest::newRow("too long") << "bad-values.csv"
                                  << "5|Contract Name|" + QString(40, 'x') + QString::fromUtf8("…") +
                                         "|longer than 255 characters (300)";
        QTest::newRow("not yes or no") << "bad-values.csv"
                                       << "6|Reminder|perhaps|neither yes nor no (true/false, yes/no, 1/0)";
        QTest::newRow("no name") << "bad-values.csv"
                                 << "7|Contract Name||the contract name is empty";
    }
    void rowProblems()
    {
        QFETCH(QString, file);
        QFETCH(QString, problem);
        // Read with default options: detected encoding, first sheet, no row limit.
        const SourceTable table = ReadImportSource(fixture(file));
        const ImportOptions options = optionsFor(table);
        // PlanImport is the dry run: it reports problems without writing.
        const ImportPlan plan = PlanImport(conn(), table, options, fx->dm->Settings());
        QVERIFY2(problemTexts(plan).contains(problem), qPrintable(problemTexts(plan).join('\n')));
        // With any problem in the plan, RunImport refuses the whole file. It stores no row, not
        // even the good ones, so only the seeded contract remains.
        const QString error = errorOf([&] { RunImport(conn(), table, options, fx->dm->Settings(), today); });
        QVERIFY2(error.endsWith("nothing was imported."), qPrintable(error));
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 1);
    }

    // The preview reads only the first rows: they are the rows a full read
    // gives, merged cells written after every row included.
    void firstRowsAsTheWholeFileReadsThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<bool>("complete");
        // An empty sheet name reads the first sheet.
        const QString first; // the first sheet
        QTest::newRow("csv, part") << QString("bad-values.csv") << first << 3 << false;
        QTest::newRow("csv, all") << QString("bad-values.csv") << first << 7 << true;
        QTest::newRow("xlsx, part") << QString("messy.xlsx") << QString("Contracts") << 2 << false;
        // The merges are written after every row of the sheet. A read cut off after three rows
        // must still know that its third row's cell lies under a merge.
        QTest::newRow("xlsx, merge in part") << QString("merged-long.xlsx") << first << 3 << false;
        QTest::newRow("xlsx, all") << QString("merged-long.xlsx") << first << 6 << true;
    }
    void firstRowsAsTheWholeFileReadsThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, sheet);
        QFETCH(int, maxRows);
        QFETCH(bool, complete);
        ImportSourceOptions options;
        options.sheet = sheet;
        // The whole read comes first. The same options are then reused with only maxRows added, so
        // the two reads differ in the limit alone.
        const SourceTable whole = ReadImportSource(fixture(file), options);
        options.maxRows = maxRows;
        const SourceTable head = ReadImportSource(fixture(file), options);
        // complete is false only when the limit cut rows off.
        QCOMPARE(head.complete, complete);
        QVERIFY(whole.complete);
        QCOMPARE(head.header, whole.header);
        QCOMPARE(head.rowNumbers, whole.rowNumbers.mid(0, maxRows));
        // Flattens each cell to "kind:text", so equal lists mean the same kinds and texts in the
        // same order.
        const auto cells = [](const QList<SourceRow> &rows) {
            QStringList out;
            for (const SourceRow &row : rows)
                for (const SourceCell &c : row)
                    out << QStringLiteral("%1:%2").arg(int(c.kind)).arg(c.text);
            return out;
        };
        QCOMPARE(cells(head.rows), cells(whole.rows.mid(0, maxRows)));
        // The cell under the merge is Broken in the shortened read just as in the whole one.
        if (file == QLatin1String("merged-long.xlsx"))
            QCOMPARE(head.rows[2][1].kind, SourceCell::Kind::Broken);
    }

    // Text that looks like a formula stays text, in CSV and in a workbook;
    // the quote our own CSV export puts before such a value goes again.
    void formulaLookingTextStaysText()
    {
        // Parsed from a string with ',' as separator. The leading quote goes from "'=SUM(A1)",
        // which it protects. It stays on "'plain", which looks like no formula.
        SourceTable csv = CsvSource::parse("Contract Name\n=1+2\n'=SUM(A1)\n'plain\n", ',');
        ImportPlan plan = PlanImport(conn(), csv, optionsFor(csv), fx->dm->Settings());
        QCOMPARE(plan.rows[0].record.name, QString("=1+2"));
        QCOMPARE(plan.rows[1].record.name, QString("=SUM(A1)"));
        QCOMPARE(plan.rows[2].record.name, QString("'plain"));

        // The sheet is named in lower case here while its name is "Contracts", so the lookup must
        // ignore case.
        const SourceTable sheet = ReadImportSource(fixture("messy.xlsx"), {QStringLiteral("contracts"), {}});
        QCOMPARE(sheet.rows.last()[0].text, QString("=looks like a formula"));
    }

    // openpyxl's cells keep their types: dates (a date style, a custom
    // format, a serial), whole numbers written as floats, Booleans.
    void xlsxCellsAsTyped()
    {
        // Five data rows, file rows 2 to 6. The last holds the text that looks like a formula.
        const SourceTable t = ReadImportSource(fixture("messy.xlsx"), {QStringLiteral("Contracts"), {}});
        QCOMPARE(t.sheet, QString("Contracts"));
        QCOMPARE(t.header.first(), QString("Contract"));
        // A cell stored as a date with a date style reads as a Date, not as its serial number.
        QCOMPARE(t.rows[0][2].kind, SourceCell::Kind::Date);
        QCOMPARE(t.rows[0][2].date, QDate(2024, 1, 31));
        QCOMPARE(t.rows[1][3].kind, SourceCell::Kind::Date); // custom dd/mm/yyyy
        QCOMPARE(t.rows[1][3].date, QDate(2026, 3, 14));
        QCOMPARE(t.rows[0][6].kind, SourceCell::Kind::Boolean);
        // A whole number written as a float reads as "1", not "1.0".
        QCOMPARE(t.rows[1][5].text, QString("1"));
        QCOMPARE(t.rows[0][7].kind, SourceCell::Kind::Broken);
        QCOMPARE(t.rowNumbers, QList<int>({2, 3, 4, 5, 6}));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::addColumn<QDate>("date");
        // Cast to int because the data columns carry the order as an int.
        const int detect = int(DateOrder::Detect), dmy = int(DateOrder::DMY), mdy = int(DateOrder::MDY);
        QTest::newRow("iso") << "2025-01-31" << detect << QDate(2025, 1, 31);
        // ISO text with a time part reads as ISO whatever order is chosen.
        QTest::newRow("iso with time") << "2025-01-31 00:00:00" << mdy << QDate(2025, 1, 31);
        // Single-digit months with dots are accepted under detection.
        QTest::newRow("dots") << "31.1.2025" << detect << QDate(2025, 1, 31);
        // The same text gives 3 April under DMY and 4 March under MDY.
        QTest::newRow("d/m/y") << "03/04/2025" << dmy << QDate(2025, 4, 3);
        QTest::newRow("m/d/y") << "03/04/2025" << mdy << QDate(2025, 3, 4);
        // Two-digit years: 29 falls into the 2000s and 30 into the 1900s.
        QTest::newRow("two-digit 29") << "1/2/29" << dmy << QDate(2029, 2, 1);
        QTest::newRow("two-digit 30") << "1/2/30" << dmy << QDate(1930, 2, 1);
        // Bare numbers read as spreadsheet serials: 45322 is 2024-01-31.
        QTest::newRow("serial") << "45322" << detect << QDate(2024, 1, 31);
        // Serial 60 stands for 29 February 1900, a day that does not exist, so 61 is 1 March.
        QTest::newRow("serial after the leap bug") << "61" << detect << QDate(1900, 3, 1);
        QTest::newRow("month name") << "21 Jun 2025" << detect << QDate(2025, 6, 21);
        // An impossible day gives a null QDate rather than a nearby valid one.
        QTest::newRow("no such day") << "30/02/2025" << dmy << QDate();
        QTest::newRow("year 10000") << "10000-01-01" << detect << QDate();
        QTest::newRow("words") << "next week" << detect << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(int, order);
        QFETCH(QDate, date);
        QCOMPARE(ImportDates::parse(SourceCell::ofText(text), DateOrder(order)), date);
    }

    // A column whose every date reads both ways is flagged until an order is
    // chosen; a column with a day over 12 decides for itself.
    void ambiguousDateColumn()
    {
        // Every Start date has both parts at 12 or under. End's 13/02 can only be day/month, so
        // End decides for itself.
        SourceTable t = CsvSource::parse(
            "Contract Name,Start,End\nA,01/02/2024,13/02/2025\nB,03/04/2024,01/03/2025\n", ',');
        ImportOptions o = optionsFor(t);
        ImportPlan plan = PlanImport(conn(), t, o, fx->dm->Settings());
        QCOMPARE(plan.ambiguousDateColumns, QStringList{"Start"});
        // Row 0 marks a problem with the whole column rather than one row.
        QVERIFY(problemTexts(plan).contains(
            "0|Start||every date reads both as day/month and as month/day; choose the date order"));
        // End read as day/month: 13/02/2025 gives 2025-02-13.
        QCOMPARE(plan.rows[0].record.terminationDate, QString("2025-02-13"));
        // The order chosen holds for every column: 13/02 is no month/day date.
        o.dateOrder = DateOrder::MDY;
        // With MDY chosen, Start no longer counts as ambiguous and reads 03/04/2024 as March 4.
        // End's 13/02/2025 fails in row 2. Row 3's 01/03/2025 reads as January 3, so the plan
        // holds one problem only.
        plan = PlanImport(conn(), t, o, fx->dm->Settings());
        QCOMPARE(plan.rows[1].record.commencementDate, QString("2024-03-04"));
        QCOMPARE(problemTexts(plan), QStringList{"2|End|13/02/2025|not a date (2025-01-31, 31.01.2025, "
                                                 "31/01/2025 or 01/31/2025)"});
    }

    // Our own list's headings map exactly; other spellings are guessed; a
    // column named on the command line wins over a guess.
    void mappingFromHeader()
    {
        // "Status" is ignored, since the list's status cannot be imported.
        const QStringList ours = {
            "Status",   "Contract Name", "Commencement Date", "Termination Date", "Administrator Name", "QTY",
            "Category", "Serial Number", "Reminder",          "Reminder Days",    "Administrator Email"};
        QCOMPARE(
            ImportMapping::guess(ours),
            QList<ImportField>({ImportField::Ignore, ImportField::Name, ImportField::Commencement,
                                ImportField::Termination, ImportField::Administrator, ImportField::Quantity,
                                ImportField::Category, ImportField::Serial, ImportField::Reminder,
                                ImportField::ReminderDays, ImportField::AdministratorEmail}));
        // "Title" matches no field and is ignored.
        const QStringList theirs = {"Contract", "Supplier",   "Start", "Expiry",
                                    "Owner",    "Serial No.", "Title"};
        QList<ImportField> m = ImportMapping::guess(theirs);
        QCOMPARE(m,
                 QList<ImportField>({ImportField::Name, ImportField::OtherParties, ImportField::Commencement,
                                     ImportField::Termination, ImportField::Administrator,
                                     ImportField::Serial, ImportField::Ignore}));
        // Overrides name a column by heading, in any case ("title"), or by 1-based position ("2"
        // is Supplier). Giving Name to Title takes it away from "Contract", so one field maps to
        // one column.
        ImportMapping::apply(m, theirs, {"title=name", "2=local-parties"});
        QCOMPARE(m[0], ImportField::Ignore);
        QCOMPARE(m[6], ImportField::Name);
        QCOMPARE(m[1], ImportField::LocalParties);
        // Unknown column names and unknown field names are refused with messages.
        QCOMPARE(errorOf([&] { ImportMapping::apply(m, theirs, {"Nope=name"}); }),
                 QString("The file has no column \"Nope\"."));
        QVERIFY(errorOf([&] {
                    ImportMapping::apply(m, theirs, {"Title=colour"});
                }).startsWith("The field \"colour\" is not known"));
    }

    // The hand-made sheet: parties in one cell created once, an administrator
    // found by e-mail, another created, the duplicate skipped or updating;
    // every new contract has one history entry naming the file.
    void messySheetImports()
    {
        const SourceTable t = ReadImportSource(fixture("messy.xlsx"), {QStringLiteral("Contracts"), {}});
        ImportOptions o = optionsFor(t);
        // The source name becomes the text of each new contract's history entry.
        o.sourceName = "messy.xlsx";
        ImportPlan plan = PlanImport(conn(), t, o, fx->dm->Settings());
        // Without createMissing, a party missing from the register is a row problem.
        QVERIFY(
            problemTexts(plan).join('\n').contains("2|Supplier|Bolt|no party of this name in the register"));
        // With createMissing the plan is clean. Each missing party and administrator is listed
        // once, however many rows name it.
        o.createMissing = true;
        plan = PlanImport(conn(), t, o, fx->dm->Settings());
        QVERIFY2(plan.ok(), qPrintable(problemTexts(plan).join('\n')));
        QCOMPARE(plan.newParties, QStringList{"Bolt"});
        QCOMPARE(plan.newAdministrators, QStringList{"Bert Owner"});
        // The administrator of the first row is matched to the seeded ID 5 by e-mail.
        QCOMPARE(plan.rows[0].record.administratorId, 5);  // by e-mail
        QCOMPARE(plan.rows[0].action, ImportAction::Skip); // "Cleaning" is in the register
        QCOMPARE(plan.rows[2].action, ImportAction::Skip);
        // Three of the five rows are new; the two skipped match existing contracts.
        QCOMPARE(plan.newContracts, 3);

        const ImportResult result = RunImport(conn(), t, o, fx->dm->Settings(), today);
        QCOMPARE(result.newContractIds.size(), 3);
        // The new party named in the Supplier column, which maps to Other Parties, is created with
        // display 2.
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartys WHERE PartyName = 'Bolt' AND PartyDisplay = 2"), 1);
        QCOMPARE(
            count("SELECT COUNT(*) FROM tblContracts c JOIN tblAdministrators a ON a.ID = c.AdministratorID "
                  "WHERE c.Name = 'Lease' AND a.AdministratorName = 'Bert Owner'"),
            1);
        // A date is stored with a midnight time part.
        QCOMPARE(RegisterFixture::scalar(m_register, "SELECT CommencementDate FROM tblContracts WHERE Name = "
                                                     "'Serial start'")
                     .toString(),
                 QString("2023-03-15 00:00:00"));
        const int lease =
            RegisterFixture::scalar(m_register, "SELECT ID FROM tblContracts WHERE Name = 'Lease'").toInt();
        const QList<HistoryEntry> history = LoadHistory(conn(), HistoryTable::contracts, lease);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0].newValue, QString("imported from messy.xlsx"));

        // Again, updating: the duplicates take the file's values and links.
        o.duplicates = DuplicatePolicy::Update;
        plan = PlanImport(conn(), t, o, fx->dm->Settings());
        // Four rows update existing contracts: the seeded one and the contracts the first run
        // made.
        QCOMPARE(plan.updates, 4);
        // Two file rows match contract 1. Only the later one, row 4, updates it; the earlier row
        // is skipped.
        QCOMPARE(plan.rows[0].action, ImportAction::Skip); // replaced by row 4
        RunImport(conn(), t, o, fx->dm->Settings(), today);
        // Contract 1 takes QTY and party links from the later row, and its links are replaced
        // rather than added to.
        QCOMPARE(count("SELECT QTY FROM tblContracts WHERE ID = 1"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks WHERE ContractID = 1"), 1);
        // The update run adds no contract: the seeded one plus the three from the first run.
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 4);

        // Add turns every duplicate into a new contract, so all five rows are new. This is only
        // planned, not run.
        o.duplicates = DuplicatePolicy::Add;
        plan = PlanImport(conn(), t, o, fx->dm->Settings());
        QCOMPARE(plan.newContracts, 5);
    }

    // Same name with another serial number is another contract when the
    // file gives serial numbers.
    void duplicatesBySerial()
    {
        SourceTable t = CsvSource::parse("Contract Name,Serial Number\nCleaning,S-1\ncleaning,S-2\n", ',');
        const ImportPlan plan = PlanImport(conn(), t, optionsFor(t), fx->dm->Settings());
        // Row 0 matches the seeded contract by name and serial. Row 1 has another serial, so it is
        // a new contract.
        QCOMPARE(plan.rows[0].action, ImportAction::Skip);
        QCOMPARE(plan.rows[1].action, ImportAction::New);
    }

    // Cancel undoes every row; a Read-Only user is refused before anything
    // is planned.
    void cancelAndRights()
    {
        // Row A needs a new party, so cancelling must undo a created party as well as contracts.
        const SourceTable t = CsvSource::parse("Contract Name,Other Parties\nA,New One\nB,\nC,\n", ',');
        ImportOptions o = optionsFor(t);
        o.createMissing = true;
        int calls = 0;
        const QString error = errorOf([&] {
            // The progress callback returns false to cancel. It gets (1,3) and then (2,3), stops
            // at the second call, and is not called again.
            RunImport(conn(), t, o, fx->dm->Settings(), today, [&](int done, int total) {
                ++calls;
                return !(done == 2 && total == 3);
            });
        });
        QCOMPARE(error, ImportMessages::cancelled());
        QCOMPARE(calls, 2);
        // After the cancel everything is rolled back: no new contract, no new party, no history
        // entry.
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartys"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tblHistory"), 0);

        // Rights code 1 is Read-Only. The import is refused and no row is stored.
        conn().setRights(1);
        QVERIFY(errorOf([&] { RunImport(conn(), t, o, fx->dm->Settings(), today); }).contains("Read-Only"));
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 1);
    }

    // Another writer's lock is waited for as a save waits: the wait is told,
    // and the import goes on once the other writer is done.
    void waitsForAnotherWriter()
    {
        // A server register has no file lock to hold, so this check runs only on a file register.
        if (TestServer::serverRun())
            QSKIP("a file register's lock");
        QProcess holder;
        // A second process holds an exclusive transaction on the file. Its ".print locked" output
        // tells that the lock is held before the import starts.
        holder.start(QStringLiteral("sqlite3"), {m_register});
        QVERIFY(holder.waitForStarted());
        holder.write("BEGIN EXCLUSIVE; UPDATE tblSettings SET DefContractLifeDays = 1;\n.print locked\n");
        QVERIFY(holder.waitForReadyRead(10000));
        int told = 0;
        // Called each time the import waits for the lock. The first call commits and quits the
        // holder. Returning true keeps waiting until the lock is free.
        conn().setLockWaitHook([&](int) {
            if (told++ == 0) {
                holder.write("COMMIT;\n.quit\n");
                holder.waitForBytesWritten(5000);
            }
            return true;
        });
        const SourceTable t = CsvSource::parse("Contract Name\nWaited\n", ',');
        const ImportResult result = RunImport(conn(), t, optionsFor(t), fx->dm->Settings(), today);
        QVERIFY(told > 0);
        QCOMPARE(result.newContractIds.size(), 1);
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts WHERE Name = 'Waited'"), 1);
    }

    void serials()
    {
        // Serial 1 is 1900-01-01. Serial 60, the day that does not exist, gives a null date. With
        // the 1904 flag, serial 0 is 1904-01-01.
        QCOMPARE(XlsxSource::serialToDate(1), QDate(1900, 1, 1));
        QCOMPARE(XlsxSource::serialToDate(60), QDate());
        QCOMPARE(XlsxSource::serialToDate(0, true), QDate(1904, 1, 1));
        // 164 and up are custom formats, judged by their codes. Quoted literal text and a colour
        // tag such as [Red] hold letters that are not date codes.
        QVERIFY(XlsxSource::isDateFormat(164, "dd/mm/yyyy"));
        QVERIFY(!XlsxSource::isDateFormat(165, "\"Count : \"0"));
        QVERIFY(!XlsxSource::isDateFormat(166, "[Red]0.00"));
        // Column letters count from zero: A is 0, Z is 25, AA is 26.
        QCOMPARE(XlsxSource::columnOfReference(u"AA10"), 26);
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
