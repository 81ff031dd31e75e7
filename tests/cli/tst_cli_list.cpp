// pactora-cli list and demo as a script meets them: a real process, the
// answer read from the exit code, stdout and stderr.
#include "CliProcess.h"
#include "RegisterFixture.h"
#include "core/db/RegisterUpgrade.h"

#include <QCollator>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

using Result = CliResult;

// The environment that runs pactora-cli in `language` ("de_DE.UTF-8") in place of the C locale.
QMap<QString, QString> languageEnv(const QString &language)
{
    // An empty LC_ALL, LC_COLLATE or LANGUAGE counts as unset, so none of them overrides LANG, and
    // LANG alone picks the locale that sorting uses.
    return {{QStringLiteral("LC_ALL"), QString()},
            {QStringLiteral("LC_COLLATE"), QString()},
            {QStringLiteral("LANGUAGE"), QString()},
            {QStringLiteral("LANG"), language}};
}

// RFC 4180 records: CRLF between records, quoted fields may hold anything.
QList<QStringList> parseCsv(const QString &text, bool *wellFormed)
{
    // Only records closed by a CRLF are collected; text left after the last CRLF is not returned
    // and marks the input as not well formed.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, any = false;
    *wellFormed = true;
    // One pass keeps a single state: inside quotes every character is literal except the quote
    // itself; outside, a comma ends a field and a CRLF ends a record.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes yields one quote, so the field "The ""Quoted"" deal"
            // parses as The "Quoted" deal.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                // A lone quote closes the quoted part; any characters after it go on into the same
                // field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote that opens after a field already has characters, as in ab"c, breaks RFC
            // 4180.
            if (!field.isEmpty())
                *wellFormed = false;
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            *wellFormed = false; // a bare line break outside quotes
        } else {
            field += c;
        }
    }
    // Well-formed text ends directly after a CRLF, with no quote left open and no field or record
    // pending.
    if (quoted || !field.isEmpty() || !record.isEmpty())
        *wellFormed = false;
    Q_UNUSED(any);
    return records;
}

} // namespace

// Each slot runs pactora-cli list or demo as a child process through runCli and judges the exit
// code, stdout and stderr; most slots read the register in m_file, and those that need other rows
// build their own in a fresh QTemporaryDir.
class TestCliList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // demoIsDeterministic points this at its demo register; no slot declared after it reads
    // m_file.
    QString m_file;

    // Runs list --format csv on m_file with the given options and returns one column's values in
    // the printed order; an out-of-range column yields empty strings.
    QStringList csvColumn(const QStringList &args, int column = 0)
    {
        const Result r = runCli(
            QStringList{QStringLiteral("list"), m_file, QStringLiteral("--format"), QStringLiteral("csv")} +
            args);
        // qFail records the failure but does not leave this function, so the records parsed from
        // the failed run's output are still returned.
        if (r.code != 0)
            QTest::qFail(qPrintable(describe(r)), __FILE__, __LINE__);
        bool ok = false;
        const QList<QStringList> records = parseCsv(r.out, &ok);
        QStringList values;
        // Starts at 1 to skip the header record.
        for (qsizetype i = 1; i < records.size(); ++i)
            values << records[i].value(column);
        return values;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = TestServer::newRegisterLocation(m_dir, QStringLiteral("list"));
        CreateDatabaseAtVersion(m_file, RequiredDBVersion, RegisterFixture::appDir());
        // The rows test the writers: a comma in a name, embedded quotes, a CRLF inside a name,
        // non-ASCII letters, a category with a leading space, and a contract with no QTY, dates or
        // category; banana lease has a 30-day reminder, which atFixesThePresent relies on.
        RegisterFixture::exec(
            m_file,
            {QStringLiteral(
                 "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail, "
                 "AdministratorPhone) VALUES (1, 'Anna Brown', 'anna@example.org', '+44 20 7946')"),
             QStringLiteral(
                 "INSERT INTO tblContracts (ID, Name, Serial, QTY, CommencementDate, TerminationDate, "
                 "ReviewReminder, ReminderDaysBefore, Category, AdministratorID) VALUES "
                 "(1, 'banana lease', 'SN-1', 3, '2023-07-01 00:00:00', '2024-06-30 00:00:00', '1', 30, "
                 "'Leases', 1), "
                 "(2, 'Apple, Inc. support', 'SN-22', 10, NULL, '2026-01-01 00:00:00', '0', 0, 'IT', NULL), "
                 "(3, 'The \"Quoted\" deal', NULL, NULL, NULL, NULL, '1', 30, NULL, 1), "
                 "(4, 'Two\r\nlines', 'SN-4', 1, NULL, '2020-01-01 00:00:00', '0', 0, "
                 "'Leases', NULL), "
                 "(5, 'Überweisung €', 'SN-5', 2, NULL, '2024-07-10 00:00:00', '1', 60, ' Leases', 1)")});
    }

    void csvFollowsRfc4180()
    {
        const Result r =
            runCli({QStringLiteral("list"), m_file, QStringLiteral("--format"), QStringLiteral("csv"),
                    QStringLiteral("--columns"), QStringLiteral("ID,ContractName,QTY,TerminationDate"),
                    QStringLiteral("--at"), QStringLiteral("2024-06-15")});
        // --at fixes the day the statuses are computed for, so the output does not change with the
        // day the test runs.
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        bool wellFormed = false;
        const QList<QStringList> records = parseCsv(r.out, &wellFormed);
        // The parse only passes when records end in CRLF and the CRLF inside "Two\r\nlines" is
        // inside quotes.
        QVERIFY2(wellFormed, qPrintable(r.out));
        // Sorted by name ignoring case; Null is an empty field.
        const QList<QStringList> expected = {
            {"ID", "ContractName", "QTY", "TerminationDate"},
            {"2", "Apple, Inc. support", "10", "2026-01-01"},
            {"1", "banana lease", "3", "2024-06-30"},
            {"3", "The \"Quoted\" deal", "", ""},
            {"4", "Two\r\nlines", "1", "2020-01-01"},
            {"5", "Überweisung €", "2", "2024-07-10"},
        };
        // Dates come out as the day alone, without the stored time, and a Null prints as an empty
        // field.
        QCOMPARE(records, expected);
        // The raw text is checked as well: the parsed records cannot tell whether a field was
        // quoted or how inner quotes were written.
        QVERIFY(r.out.contains(QStringLiteral("\"Apple, Inc. support\"")));
        QVERIFY(r.out.contains(QStringLiteral("\"The \"\"Quoted\"\" deal\"")));
    }

    // A spreadsheet would run these as formulas: the lists' CSV puts a quote
    // before them unless --raw asks for the values as stored. Numbers never.
    void csvOfTheListsGuardsFormulas_data()
    {
        // column is where the name sits in each record: 0 for the contract list, whose first
        // column is ContractName, and 1 for the party and admin lists, whose first column is a
        // number.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("list") << QStringList{"list", "--columns", "ContractName,QTY"} << 0
                              << QStringList{"+1+1", "=SUM(A1)", "@x", "plain"};
        QTest::newRow("party list") << QStringList{"party", "list"} << 1
                                    << QStringList{"\tTab", "-2+3", "ok"};
        QTest::newRow("admin list") << QStringList{"admin", "list"} << 1
                                    << QStringList{"=HYPERLINK(\"http://x.example\",\"open\")", "Anna"};
    }
    // Each value is stored as a contract, a party and an administrator alike, so whichever list
    // runs finds all of them; the same list is then printed without and with --raw.
    void csvOfTheListsGuardsFormulas()
    {
        QFETCH(QStringList, command);
        QFETCH(int, column);
        QFETCH(QStringList, stored);
        QTemporaryDir dir;
        const QString file = TestServer::newRegisterLocation(dir, QStringLiteral("formulas"));
        CreateDatabaseAtVersion(file, RequiredDBVersion, RegisterFixture::appDir());
        QStringList inserts;
        for (QString value : std::as_const(stored)) {
            // Single quotes are doubled so the value fits inside an SQL string literal.
            value.replace(QLatin1Char('\''), QStringLiteral("''"));
            // QTY -5 is a number that begins with '-', so it shows that numbers never get the
            // guarding quote.
            inserts << QStringLiteral("INSERT INTO tblContracts (Name, QTY) VALUES ('%1', -5)").arg(value)
                    << QStringLiteral("INSERT INTO tblPartys (PartyName) VALUES ('%1')").arg(value)
                    << QStringLiteral("INSERT INTO tblAdministrators (AdministratorName) VALUES ('%1')")
                           .arg(value);
        }
        RegisterFixture::exec(file, inserts);
        QStringList args = command;
        // list takes the register right after the command; party list and admin list take it after
        // the subcommand, as in {"party", "list", file}.
        args.insert(command.first() == QLatin1String("list") ? 1 : 2, file);
        args << QStringLiteral("--format") << QStringLiteral("csv");
        for (const bool raw : {false, true}) {
            const Result r = runCli(raw ? args + QStringList{QStringLiteral("--raw")} : args);
            QVERIFY2(r.code == 0, qPrintable(describe(r)));
            bool wellFormed = false;
            const QList<QStringList> records = parseCsv(r.out, &wellFormed);
            QVERIFY2(wellFormed, qPrintable(r.out));
            QStringList expected;
            for (const QString &value : std::as_const(stored)) {
                // A value is guarded when its first character is =, +, -, @, tab or CR: without
                // --raw "-2+3" is expected as "'-2+3", while "plain" and "ok" stay as they are.
                const bool formula = QStringLiteral("=+-@\t\r").contains(value.front());
                expected << (formula && !raw ? QLatin1Char('\'') + value : value);
            }
            QStringList printed;
            for (const QStringList &record : records.mid(1)) {
                printed << record.value(column);
                // The ID and the QTY are numbers, never quoted.
                if (command.first() == QLatin1String("list"))
                    QCOMPARE(record.value(1), QStringLiteral("-5"));
                else
                    QVERIFY(!record.value(0).startsWith(QLatin1Char('\'')));
            }
            // Both sides are sorted, since this test checks the values and not the order of the
            // rows.
            printed.sort();
            expected.sort();
            QCOMPARE(printed, expected);
        }
    }

    void namesSortAsTheCollatorSays_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de_DE.UTF-8";
        QTest::newRow("English") << "en_US.UTF-8";
    }

    // Only the language changes between rows, and both languages expect the same order.
    void namesSortAsTheCollatorSays()
    {
        QFETCH(QString, language);
        QTemporaryDir dir;
        const QString file = TestServer::newRegisterLocation(dir, QStringLiteral("names"));
        CreateDatabaseAtVersion(file, RequiredDBVersion, RegisterFixture::appDir());
        // The names mix case, umlauts and numbers: "item 9" before "Item 10" needs numbers
        // compared by value, and "Ärger" after "apfel" needs the umlaut placed beside its base
        // letter rather than after Z.
        const QStringList names = {"Zander", "Öl 10", "item 9", "Ärger", "Öl 9", "Item 10", "apfel", "Oz"};
        QStringList inserts;
        for (const QString &name : names)
            inserts << QStringLiteral("INSERT INTO tblContracts (Name) VALUES ('%1')").arg(name);
        RegisterFixture::exec(file, inserts);

        const Result r =
            runCli({QStringLiteral("list"), file, QStringLiteral("--format"), QStringLiteral("csv"),
                    QStringLiteral("--columns"), QStringLiteral("ContractName")},
                   languageEnv(language));
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        bool wellFormed = false;
        QStringList printed;
        for (const QStringList &record : parseCsv(r.out, &wellFormed).mid(1))
            printed << record.value(0);
        // Accents next to their letter, numbers by value, case ignored.
        const QStringList expected = {"apfel", "Ärger", "item 9", "Item 10", "Öl 9", "Öl 10", "Oz", "Zander"};
        QCOMPARE(printed, expected);
        // The locale name drops its encoding, "de_DE.UTF-8" giving "de_DE"; a QCollator set up the
        // same way has to reach the same expected list, so the list holds what the collator says
        // and not just what the CLI happens to print.
        QCollator collator{QLocale(language.section(QLatin1Char('.'), 0, 0))};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        QStringList sorted = names;
        // stable_sort keeps names that compare equal in their input order, so the result is fixed.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        QCOMPARE(sorted, expected);
    }

    void jsonIsAnArrayOfObjects()
    {
        const Result r =
            runCli({QStringLiteral("list"), m_file, QStringLiteral("--format"), QStringLiteral("json"),
                    QStringLiteral("--columns"),
                    QStringLiteral("ContractName,QTY,ReminderEnabled,TerminationDate,AdminEmail"),
                    QStringLiteral("--at"), QStringLiteral("2024-06-15")});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonArray rows = doc.array();
        // All five contracts, in the same order as the CSV: index 1 is banana lease, 2 the quoted
        // deal, 3 the two-line name.
        QCOMPARE(rows.size(), 5);
        // QJsonObject keeps its keys sorted, so the list is alphabetical and not in --columns
        // order; Status is added to the chosen columns.
        const QJsonObject banana = rows.at(1).toObject();
        // The chosen keys plus the status, typed; Null as null.
        QCOMPARE(banana.keys(), (QStringList{"AdminEmail", "ContractName", "QTY", "ReminderEnabled", "Status",
                                             "TerminationDate"}));
        QCOMPARE(banana.value("ContractName").toString(), QStringLiteral("banana lease"));
        QCOMPARE(banana.value("QTY").toInt(-1), 3);
        // The reminder flag, stored as the text '1', comes out as a JSON boolean, and QTY as a
        // number.
        QCOMPARE(banana.value("ReminderEnabled"), QJsonValue(true));
        QCOMPARE(banana.value("TerminationDate").toString(), QStringLiteral("2024-06-30"));
        QCOMPARE(banana.value("AdminEmail").toString(), QStringLiteral("anna@example.org"));
        // Review because on the --at day the termination is 15 days away, inside its 30-day
        // reminder window.
        QCOMPARE(banana.value("Status").toString(), QStringLiteral("Review"));
        const QJsonObject quoted = rows.at(2).toObject();
        QVERIFY(quoted.value("QTY").isNull());
        QVERIFY(quoted.value("TerminationDate").isNull());
        // With no termination date the status is None, and the missing values are JSON null rather
        // than empty strings.
        QCOMPARE(quoted.value("Status").toString(), QStringLiteral("None"));
        QCOMPARE(rows.at(3).toObject().value("ContractName").toString(), QStringLiteral("Two\r\nlines"));
        // Contract 2 has no administrator, so the joined e-mail column is null.
        QVERIFY(rows.at(0).toObject().value("AdminEmail").isNull());

        // A search that matches nothing must still print a JSON array, one with no elements.
        const Result empty =
            runCli({QStringLiteral("list"), m_file, QStringLiteral("--format"), QStringLiteral("json"),
                    QStringLiteral("--search"), QStringLiteral("nothing like it")});
        QCOMPARE(QJsonDocument::fromJson(empty.out.toUtf8()).array().size(), 0);
        QVERIFY(QJsonDocument::fromJson(empty.out.toUtf8()).isArray());
    }

    void textIsAligned()
    {
        const Result r =
            runCli({QStringLiteral("list"), m_file, QStringLiteral("--at"), QStringLiteral("2024-06-15")});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7); // header, five rows, footer
        // The footer totals QTY as 3 + 10 + 1 + 2 = 16, leaving out the contract whose QTY is
        // Null.
        QCOMPARE(lines.takeLast(), QStringLiteral("Count : 5    Total : 16"));
        // The default columns, in the grid's order; the last one is a number,
        // right-aligned, so every line is equally long.
        const QString header = lines.first();
        QVERIFY(header.startsWith(QStringLiteral("Status   Contract Name")));
        QVERIFY(header.endsWith(QStringLiteral("Reminder Days")));
        QVERIFY(!header.contains(QStringLiteral("Administrator Email")));
        // The character before the Category heading is a space on every line, so that column
        // starts at the same place in each row.
        const qsizetype category = header.indexOf(QStringLiteral("Category"));
        for (const QString &line : lines) {
            QCOMPARE(line.size(), header.size());
            QVERIFY(line.at(category - 1).isSpace());
        }
        // Row 4 is the two-line name, its CR and LF each printed as a space so the record stays on
        // one line.
        QVERIFY(lines.at(4).contains(QStringLiteral("Two  lines"))); // one record per line
    }

    void filtersAndSearch_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("names");
        // Every row fixes the day, so the status filters do not depend on the day the test runs.
        const QString at = QStringLiteral("--at=2024-06-15");
        QTest::newRow("all, sorted ignoring case")
            << QStringList{at}
            << QStringList{"Apple, Inc. support", "banana lease", "The \"Quoted\" deal", "Two\r\nlines",
                           "Überweisung €"};
        QTest::newRow("review") << QStringList{at, "--status", "review"}
                                << QStringList{"banana lease", "Überweisung €"};
        // The status word matches regardless of case.
        QTest::newRow("status word in capitals")
            << QStringList{at, "--status", "EXPIRED"} << QStringList{"Two\r\nlines"};
        QTest::newRow("none") << QStringList{at, "--status", "none"} << QStringList{"The \"Quoted\" deal"};
        QTest::newRow("category") << QStringList{at, "--category", "Leases"}
                                  << QStringList{"banana lease", "Two\r\nlines"};
        // The category must match exactly: " Leases" with its leading space is a category of its
        // own and is not trimmed, unlike the search text.
        QTest::newRow("category untrimmed")
            << QStringList{at, "--category", " Leases"} << QStringList{"Überweisung €"};
        QTest::newRow("review in a category")
            << QStringList{at, "--status", "review", "--category", "Leases"} << QStringList{"banana lease"};
        QTest::newRow("search trimmed and case-blind")
            << QStringList{at, "--search", "  APPLE "} << QStringList{"Apple, Inc. support"};
        QTest::newRow("search beyond ASCII")
            << QStringList{at, "--search", "überw"} << QStringList{"Überweisung €"};
        // Search looks only in the shown columns: the administrator's name matches only when
        // AdministratorName is among them, as the next row shows.
        QTest::newRow("search an administrator")
            << QStringList{at, "--search", "anna b", "--columns", "ContractName,AdministratorName"}
            << QStringList{"banana lease", "The \"Quoted\" deal", "Überweisung €"};
        QTest::newRow("administrator not shown, not searched")
            << QStringList{at, "--search", "anna b"} << QStringList();
        QTest::newRow("e-mail not shown, not searched")
            << QStringList{at, "--search", "anna@"} << QStringList();
        QTest::newRow("e-mail shown, searched")
            << QStringList{at, "--search", "anna@", "--columns", "ContractName,AdminEmail"}
            << QStringList{"banana lease", "The \"Quoted\" deal", "Überweisung €"};
        // The serial is searched only when shown, so a serial that exists still finds nothing
        // here.
        QTest::newRow("serial hidden, not searched")
            << QStringList{at, "--search", "SN-22", "--columns", "ContractName"} << QStringList();
    }

    void filtersAndSearch()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, names);
        // When a row sets no columns, ContractName alone is shown, so column 0 holds the names the
        // row expects.
        if (!args.contains(QStringLiteral("--columns")))
            args << QStringLiteral("--columns") << QStringLiteral("ContractName");
        QCOMPARE(csvColumn(args), names);
    }

    // The day is given with minutes, with seconds, or as the day alone, and each form sets the
    // moment the status is computed for.
    void atFixesThePresent_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("status");
        // banana lease: terminates 2024-06-30 with a 30-day reminder.
        QTest::newRow("window not yet open") << "2024-05-30T23:59"
                                             << "Current";
        // At the exact instant 30 days before termination the reminder window has not opened yet;
        // Review begins only strictly after it.
        QTest::newRow("T-D itself") << "2024-05-31T00:00:00"
                                    << "Current";
        QTest::newRow("a second later") << "2024-05-31T00:00:01"
                                        << "Review";
        // On the termination day itself the status is already Expired.
        QTest::newRow("termination day") << "2024-06-30"
                                         << "Expired";
    }

    void atFixesThePresent()
    {
        QFETCH(QString, at);
        QFETCH(QString, status);
        QCOMPARE(csvColumn({QStringLiteral("--at"), at, QStringLiteral("--search"), QStringLiteral("banana"),
                            QStringLiteral("--columns"), QStringLiteral("Status")}),
                 QStringList{status});
    }

    // Each row is a usage error; the message must appear on standard error and nothing on standard
    // output.
    void badOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("status") << QStringList{"--status", "soon"}
                                << "--status takes current, review, expired or none";
        QTest::newRow("format") << QStringList{"--format", "xml"} << "--format takes text, csv or json";
        // --at refuses a day the calendar lacks, hour 25 and a space where the T belongs.
        QTest::newRow("no such day") << QStringList{"--at", "2024-02-30"} << "--at takes";
        QTest::newRow("hour 25") << QStringList{"--at", "2024-06-01T25:00"} << "--at takes";
        QTest::newRow("space instead of T") << QStringList{"--at", "2024-06-01 10:00"} << "--at takes";
        QTest::newRow("unknown column") << QStringList{"--columns", "Name"} << "unknown column \"Name\"";
        // An empty --columns value is read as a single column with an empty name.
        QTest::newRow("no column") << QStringList{"--columns", ""} << "unknown column \"\"";
        QTest::newRow("column twice") << QStringList{"--columns", "ID,ID"} << "named twice";
        QTest::newRow("option without value") << QStringList{"--search"} << "search";
        QTest::newRow("unknown option") << QStringList{"--sort"} << "sort";
    }

    void badOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Result r = runCli(QStringList{QStringLiteral("list"), m_file} + args);
        QVERIFY2(r.code == 2, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        QVERIFY(r.out.isEmpty());
    }

    // Leaving out the register is a usage error (2); naming a register that is missing fails at
    // run time (1), and list must not create the file.
    void fileProblems()
    {
        Result r = runCli({QStringLiteral("list")});
        QCOMPARE(r.code, 2);
        r = runCli({QStringLiteral("list"), m_dir.filePath(QStringLiteral("missing.pctdb"))});
        QVERIFY2(r.code == 1, qPrintable(describe(r)));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.pctdb"))));
    }

    // The same seed must give the same rows and another seed different ones; each run also gets a
    // fixed --at, so the generated dates do not move with the test day.
    void demoIsDeterministic()
    {
        const QString a = TestServer::newRegisterLocation(m_dir, QStringLiteral("a")),
                      b = TestServer::newRegisterLocation(m_dir, QStringLiteral("b")),
                      c = TestServer::newRegisterLocation(m_dir, QStringLiteral("c"));
        for (const auto &[file, seed] : {std::pair{a, "9"}, std::pair{b, "9"}, std::pair{c, "10"}}) {
            const Result r =
                runCli({QStringLiteral("demo"), file, QStringLiteral("--contracts"), QStringLiteral("400"),
                        QStringLiteral("--seed"), QString::fromLatin1(seed), QStringLiteral("--at"),
                        QStringLiteral("2024-06-01")});
            QVERIFY2(r.code == 0, qPrintable(describe(r)));
            QVERIFY(r.out.contains(QStringLiteral("400 contracts")));
        }
        // Every row but the register's identity, which each register draws anew.
        const auto rows = [](const QString &location) {
            // Removes the register-identity section from the dump, from its header up to the next
            // "== " header, or to the end when none follows; it is found in lower case so the
            // table name's capitals do not matter.
            QByteArray dump = RegisterFixture::dump(location);
            const qsizetype at = dump.toLower().indexOf("== tblregisteridentity\n");
            if (at >= 0) {
                const qsizetype next = dump.indexOf("\n== ", at);
                // next + 1 also removes the newline before the next header, so that header starts
                // where the removed section did.
                dump.remove(at, next < 0 ? dump.size() - at : next + 1 - at);
            }
            return dump;
        };
        const QByteArray dumpA = rows(a);
        // Equal dumps prove something only when the contracts are in them.
        QVERIFY(dumpA.contains("== tblContracts"));
        QCOMPARE(dumpA, rows(b));
        QVERIFY(dumpA != rows(c));

        // What makes it a realistic sample.
        auto count = [&](const char *sql) {
            return RegisterFixture::scalar(a, QString::fromLatin1(sql)).toInt();
        };
        QCOMPARE(count("SELECT COUNT(*) FROM tblContracts"), 400);
        // The sample has three distinct party display codes, two link types and templates for
        // three recipients.
        QCOMPARE(count("SELECT COUNT(DISTINCT PartyDisplay) FROM tblPartys"), 3);
        QCOMPARE(count("SELECT COUNT(DISTINCT LinkPartyType) FROM tblPartyLinks"), 2);
        QCOMPARE(count("SELECT COUNT(DISTINCT MailToParty) FROM tblEmailTemplates"), 3);
        QVERIFY(count("SELECT COUNT(*) FROM tblEmailTemplates WHERE Body LIKE '%<PartyName>%'") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM tblLinkedFiles") > 0);
        QVERIFY(count("SELECT COUNT(DISTINCT Category) FROM tblContracts") > 5);
        QVERIFY(count("SELECT COUNT(*) FROM tblContracts WHERE AdministratorID IS NULL") > 0);
        QVERIFY(count("SELECT COUNT(DISTINCT ReviewReminder) FROM tblContracts") == 2);
        // No administrator name occurs twice, even when case is ignored.
        QCOMPARE(
            count("SELECT COUNT(*) FROM (SELECT UPPER(AdministratorName) FROM tblAdministrators GROUP BY 1 "
                  "HAVING COUNT(*) > 1) dup"),
            0);
        // Parties are linked only where their display code offers them.
        QCOMPARE(count("SELECT COUNT(*) FROM tblPartyLinks l JOIN tblPartys p ON p.ID = l.PartyID WHERE "
                       "(l.LinkPartyType = 1 AND p.PartyDisplay = 2) OR (l.LinkPartyType = 2 AND "
                       "p.PartyDisplay = 1)"),
                 0);
        // New records go on after the sample's, on a server as on a file.
        for (const char *kind : {"contract", "party", "admin"}) {
            const Result add = runCli({QString::fromLatin1(kind), QStringLiteral("add"), a,
                                       QStringLiteral("--name"), QStringLiteral("Added after the sample")});
            QVERIFY2(add.code == 0, qPrintable(describe(add)));
        }
        // The added contract takes ID 401, right after the 400 sample contracts.
        QCOMPARE(count("SELECT MAX(ID) FROM tblContracts"), 401);
        // Every status occurs on the day the dates centre on.
        m_file = a;
        // At midday of the day the dates centre on, each of the four statuses finds at least one
        // contract.
        for (const char *status : {"current", "review", "expired", "none"})
            QVERIFY2(!csvColumn({QStringLiteral("--at"), QStringLiteral("2024-06-01T12:00"),
                                 QStringLiteral("--status"), QString::fromLatin1(status)})
                          .isEmpty(),
                     status);
    }

    void demoOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Each row is a usage error with exit code 2: a negative or non-numeric count, a seed that
        // is not a number, a day the calendar lacks.
        QTest::newRow("negative count") << QStringList{"--contracts", "-1"} << 2 << "--contracts takes";
        QTest::newRow("count not a number") << QStringList{"--contracts", "many"} << 2 << "--contracts takes";
        QTest::newRow("seed not a number") << QStringList{"--seed", "x1"} << 2 << "--seed takes";
        QTest::newRow("bad day") << QStringList{"--at", "2024-02-30"} << 2 << "--at takes";
    }

    void demoOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const QString file = m_dir.filePath(QStringLiteral("bad-demo.pctdb"));
        const Result r = runCli(QStringList{QStringLiteral("demo"), file} + args);
        QVERIFY2(r.code == code, qPrintable(describe(r)));
        QVERIFY2(r.err.contains(message), qPrintable(describe(r)));
        // Options are checked before anything is written, so a bad option leaves no file behind.
        QVERIFY(!QFileInfo::exists(file));
    }

    void demoKeepsAnExistingFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("existing.pctdb"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        // demo refuses a file that already exists: exit 1, and its bytes stay as they were.
        Result r = runCli({QStringLiteral("demo"), file, QStringLiteral("--contracts"), QStringLiteral("5")});
        QCOMPARE(r.code, 1);
        QCOMPARE(RegisterFixture::bytes(file), QByteArray("keep me"));
        // With --force the file is replaced by a register that holds exactly the 5 contracts asked
        // for.
        r = runCli({QStringLiteral("demo"), file, QStringLiteral("--contracts"), QStringLiteral("5"),
                    QStringLiteral("--force")});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        QCOMPARE(RegisterFixture::scalar(file, QStringLiteral("SELECT COUNT(*) FROM tblContracts")).toInt(),
                 5);
    }
};

// QTEST_GUILESS_MAIN runs the slots inside a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliList)
#include "tst_cli_list.moc"
