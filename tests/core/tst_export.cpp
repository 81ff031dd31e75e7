// The grid's export and the contract report, read back by the programs
// people use for these files: openpyxl, xmllint, Python's HTML and CSV parsers.
#include "RegisterFixture.h"

#include "core/Error.h"
#include "core/contracts/ContractGroups.h"
#include "core/contracts/ContractList.h"
#include "core/demo/DemoRegister.h"
#include "core/export/ContractReport.h"
#include "core/export/GridExport.h"
#include "core/platform/Shell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Runs /usr/bin/python3 on a script with the file as argv[1]; its stdout as JSON.
QJsonDocument python(const QString &script, const QString &file)
{
    // Starts the interpreter with the script passed by -c, so inside the script sys.argv[1] is the
    // exported file; every reader above relies on that.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    // Waits at most a minute, which leaves room for openpyxl loading a workbook; the output read
    // afterwards is whatever the script printed.
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    // A reader that rejects the file, such as the strict CSV reader calling sys.exit with a
    // message, exits non-zero with the reason on stderr; it is logged here and the caller's
    // comparisons then fail.
    if (p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    // Empty or broken output parses to a null document, whose array() and object() are empty, so
    // the caller sees zero rows instead of a crash.
    return QJsonDocument::fromJson(out);
}

// Every format read back as rows of cell texts (group rows included), by a real reader.
const char *readers[] = {
    // Text: fixed width is checked separately; here whole lines.
    R"(import sys, json
print(json.dumps([[l] for l in open(sys.argv[1], encoding='utf-8').read().split('\n') if l]))
)",
    // HTML
    R"(import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(s):
        super().__init__(); s.rows=[]; s.cell=None
    def handle_starttag(s, t, a):
        if t == 'tr': s.rows.append([])
        elif t in ('td','th'): s.cell=''
        elif t == 'br' and s.cell is not None: s.cell += '\n'
    def handle_endtag(s, t):
        if t in ('td','th'): s.rows[-1].append(s.cell); s.cell=None
    def handle_data(s, d):
        if s.cell is not None: s.cell += d
p=P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print(json.dumps(p.rows))
)",
    // xlsx: values with their types, then the sheet's settings
    R"(import sys, json, datetime, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in ws.iter_rows():
    rows.append([None if c.value is None else (c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value) for c in row])
print(json.dumps({'rows': rows, 'filter': ws.auto_filter.ref, 'freeze': ws.freeze_panes,
  'bold': ws['A1'].font.b, 'types': [c.data_type for c in ws[3]], 'dateFormat': ws['D3'].number_format,
  'groupBold': ws['A2'].font.b,
  'levels': [ws.row_dimensions[i].outline_level for i in range(1, ws.max_row + 1)],
  'summaryBelow': ws.sheet_properties.outlinePr.summaryBelow if ws.sheet_properties.outlinePr else None}))
)",
    // XML
    R"(import sys, json
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
rows = [[c.text or '' for c in root.find('columns')]]
for g in root.iter('group'):
    rows.append([g.get('value')])
    rows += [[e.text or '' for e in c] for c in g.iter('contract')]
print(json.dumps(rows))
)",
    // CSV, read strictly by RFC 4180: a quote only opens a field or is doubled
    // inside a quoted one, records end with CR LF; anything else fails.
    R"(import sys, json
d = open(sys.argv[1], encoding='utf-8', newline='').read()
def fail(m): sys.exit('not RFC 4180: %s at %d' % (m, i))
rows, row, i, n = [], [], 0, len(d)
while i < n:
    if d[i] == '"':
        i += 1; cell = ''
        while True:
            j = d.find('"', i)
            if j < 0: fail('unterminated quote')
            cell += d[i:j]
            if d.startswith('""', j): cell += '"'; i = j + 2
            else: i = j + 1; break
    else:
        j = i
        while j < n and d[j] not in ',\r\n':
            if d[j] == '"': i = j; fail('bare quote')
            j += 1
        cell = d[i:j]; i = j
    row.append(cell)
    if i == n: rows.append(row); break
    if d[i] == ',':
        i += 1
        if i == n: row.append(''); rows.append(row)
    elif d.startswith('\r\n', i): i += 2; rows.append(row); row = []
    else: fail('bad character after a field')
print(json.dumps(rows))
)",
};

// Builds a register of four contracts chosen to stress the writers (markup and entities in a name,
// a comma in a serial, a control character and CR LF, Arabic and an emoji, an administrator with
// <, &, > and both quote kinds), then shows them sorted, searched and grouped by status, with an
// eight-column table over them.
struct ExportFixture : RegisterFixture
{
    // Path of the register created by the fixture; exec and OpenDatabase both use it.
    QString file;
    ContractList list;
    ContractGroups groups;
    // Holds only pointers to list and groups, so both members must outlive any export of it.
    ExportTable table;

    ExportFixture()
    {
        file = create();
        // In the SQL text '' is one quote, so the administrator reads back as Ann <&> "O'Neil".
        // QTY is 3, 10, NULL and 1; with contract 4 hidden the footer total is 3 + 10 = 13, and
        // contract 3's NULL adds nothing.
        exec(
            file,
            {QStringLiteral(
                 "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Ann <&> \"O''Neil\"')"),
             QStringLiteral(
                 "INSERT INTO tblContracts (ID, Name, Serial, QTY, CommencementDate, TerminationDate, "
                 "ReviewReminder, ReminderDaysBefore, Category, AdministratorID, Notes) VALUES "
                 "(1, 'Alpha <b>&amp;</b> \"quoted\"', 'S,1', 3, '2023-07-01 00:00:00', '2024-06-30 "
                 "00:00:00', '1', "
                 "0, 'Leases', 1, NULL), "
                 "(2, 'Beta\x01\r\ntwo lines', NULL, 10, NULL, '2026-01-01 "
                 "14:30:00', '0', "
                 "0, 'IT', NULL, NULL), "
                 "(3, 'Gamma عقد 📄', 'S3', NULL, NULL, NULL, '0', 0, 'IT', NULL, NULL), "
                 "(4, 'Zed out of sight', 'S4', 1, NULL, '2020-01-01 00:00:00', '0', 0, 'IT', NULL, NULL)")});
        // qFatal aborts the whole run, because a constructor cannot report through QVERIFY.
        if (!dm->OpenDatabase(file))
            qFatal("cannot open the test register");
        // The C locale and case-insensitive comparison give the same order on every machine, so
        // rows can be checked by fixed index.
        QCollator collator{QLocale::c()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The sort is set before load; the tests expect Alpha before Beta inside the Current
        // group.
        list.sortBy(MainColumn::ContractName, Qt::AscendingOrder, collator);
        list.setColumns(MainColumnFlags());
        // load reads the contracts through the open connection and takes the fixture's clock.
        list.load(dm->ADOConnection(), clock);
        // Alpha, Beta and Gamma contain an a and Zed out of sight has none; the tests expect three
        // contracts shown, and only those reach the export.
        list.SearchContracts(QStringLiteral(" A "));
        // Grouping by status gives the layout the tests check: a Current group holding Alpha and
        // Beta, and a None group holding Gamma.
        groups.build(list, GroupBy::Status, collator);
        table.list = &list;
        // The order fixes the column indexes used below: 0 status, 1 name, 2 commencement, 3
        // termination, 4 administrator, 5 QTY, 6 serial, 7 reminder.
        for (const MainColumn c : {MainColumn::Status, MainColumn::ContractName, MainColumn::CommencementDate,
                                   MainColumn::TerminationDate, MainColumn::AdministratorName,
                                   MainColumn::QTY, MainColumn::Serial, MainColumn::ReminderEnabled})
            table.columns.push_back(ContractColumns::of(c));
        table.groups = &groups;
        // A title holding markup characters, so writers that print the title have to escape it.
        table.title = QStringLiteral("Contracts <test>");
    }
};

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the path the user chose, a format and the path expected to be written.
    void fileNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("written");
        // A known extension that belongs to another format is replaced, not kept: list.csv in Text
        // becomes list.txt.
        QTest::newRow("csv in Text") << "/d/list.csv" << int(ExportFormat::Text) << "/d/list.txt";
        // Without an extension, the format's extension is appended.
        QTest::newRow("no extension") << "/d/list" << int(ExportFormat::HTML) << "/d/list.html";
        // The dot in d.x belongs to the folder, so it is not taken as the file's extension and
        // .xml is appended to list.
        QTest::newRow("dot in folder") << "/d.x/list" << int(ExportFormat::XML) << "/d.x/list.xml";
        // The old Excel extension is upgraded to .xlsx.
        QTest::newRow("Excel") << "/d/list.xls" << int(ExportFormat::Excel) << "/d/list.xlsx";
        QTest::newRow("CSV") << "/d/list.txt" << int(ExportFormat::CSV) << "/d/list.csv";
    }
    void fileNames()
    {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, written);
        // The format travels through the data table as an int and is cast back to ExportFormat
        // here.
        QCOMPARE(exportFileName(chosen, ExportFormat(format)), written);
    }

    // Every format holds the shown rows (search applied) under their group
    // rows, values exactly as stored, read back by a real reader.
    void formatsReadBack_data()
    {
        QTest::addColumn<int>("format");
        // One row per export format, named after it, so a failure shows which writer broke.
        for (const ExportFormat f : allExportFormats)
            QTest::newRow(exportFormatInfo(f).name) << int(f);
    }
    void formatsReadBack()
    {
        QFETCH(int, format);
        // A fresh fixture for every row, so each format is written from the same untouched
        // register.
        ExportFixture f;
        // The names as stored in the register; the Beta name keeps U+0001 and CR LF, and each
        // format is checked against these.
        const QStringList names = {QStringLiteral("Alpha <b>&amp;</b> \"quoted\""),
                                   QString(QStringLiteral("Beta")) + QChar(1) +
                                       QStringLiteral("\r\ntwo lines"),
                                   QStringLiteral("Gamma عقد 📄")};
        // Checks the search first, so that the fixed row indexes below cannot be thrown off by an
        // extra contract.
        QCOMPARE(f.list.shownCount(), 3);
        const ExportFormat fmt = ExportFormat(format);
        const QString out = f.path(QStringLiteral("grid.") + QLatin1String(exportFormatInfo(fmt).extension));
        // Written with default options, so no prompter is involved.
        QCOMPARE(ExportGrid(out, fmt, f.table), ExportOutcome::Written);

        // XML is also checked by xmllint --noout, which prints nothing and exits with 0 only for a
        // well-formed document; otherwise its stderr becomes the failure message.
        if (fmt == ExportFormat::XML) {
            QProcess lint;
            lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
            QVERIFY(lint.waitForFinished(30000));
            QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
        }
        // readers is indexed by the format's int value, so the order of that array has to follow
        // the ExportFormat values.
        const QJsonDocument doc = python(QLatin1String(readers[format]), out);
        // Only the Excel reader prints an object, with the sheet settings next to rows; every
        // other reader prints the rows array itself.
        QJsonArray rows =
            fmt == ExportFormat::Excel ? doc.object().value(QStringLiteral("rows")).toArray() : doc.array();
        // at() outside the array gives an undefined value, whose text is empty, so a missing cell
        // fails the comparison instead of crashing.
        auto cell = [&](int r, int c) { return rows.at(r).toArray().at(c); };
        const int name = 1;
        // CSV carries no group rows or footer: row 0 is the heading and rows 1 to 3 are Alpha,
        // Beta and Gamma. Beta's CR LF comes back whole only because the field is quoted, since
        // the strict reader ends a record at any unquoted CR LF.
        if (fmt == ExportFormat::CSV) {
            // Data for other programs: the heading and the contracts, no group rows.
            QCOMPARE(rows.size(), 4);
            QCOMPARE(cell(1, name).toString(), names[0]);
            QCOMPARE(cell(2, name).toString(), names[1]);
            QCOMPARE(cell(3, name).toString(), names[2]);
            // Read back as stored: CSV needs no entity escaping, and the embedded double quotes
            // have to be doubled inside a quoted field.
            QCOMPARE(cell(1, 4).toString(), QStringLiteral("Ann <&> \"O'Neil\""));
            // A midnight time is written as the date alone, while 14:30 keeps its time in the next
            // row.
            QCOMPARE(cell(1, 3).toString(), QStringLiteral("2024-06-30"));
            QCOMPARE(cell(2, 3).toString(), QStringLiteral("2026-01-01 14:30:00"));
            // The comma survives only because the field is quoted; unquoted, the strict reader
            // would split it into two cells.
            QCOMPARE(cell(1, 6).toString(), QStringLiteral("S,1"));
            QCOMPARE(cell(1, 7).toString(), QStringLiteral("true"));
            return;
        }
        // At least header, Current caption, two contracts, None caption and Gamma; on failure the
        // whole parsed document is shown.
        QVERIFY2(rows.size() >= 6, doc.toJson().constData());
        // The text reader splits on LF, so any line break left inside a value would break the row
        // into separate lines.
        if (fmt == ExportFormat::Text) {
            // Header, groups and rows line up: every data line as long as the header.
            const QString header = rows.at(0).toArray().at(0).toString();
            QVERIFY(header.startsWith(QStringLiteral("Status   Contract Name")));
            // A group line is the column's title, the group value and its count: two contracts are
            // Current.
            QCOMPARE(rows.at(1).toArray().at(0).toString(), QStringLiteral("Status : Current (2)"));
            QVERIFY(rows.at(2).toArray().at(0).toString().contains(names[0]));
            // Each of U+0001, CR and LF shows up as one space, which turns Beta\x01\r\ntwo lines
            // into three spaces between the words and keeps the row on one line.
            QVERIFY(rows.at(3).toArray().at(0).toString().contains(QStringLiteral("Beta   two lines")));
            // The footer counts the three shown contracts and totals QTY as 3 + 10 = 13.
            QCOMPARE(rows.last().toArray().at(0).toString(), QStringLiteral("Count : 3    Total : 13"));
            return;
        }
        // Header, then per group its caption and its rows (Current: Alpha, Beta; None: Gamma).
        QCOMPARE(rows.at(0).toArray().at(1).toString(), QStringLiteral("Contract Name"));
        // XML puts the bare status in the group element's value attribute; HTML and Excel show the
        // full caption.
        const QString current =
            fmt == ExportFormat::XML ? QStringLiteral("Current") : QStringLiteral("Status : Current (2)");
        QCOMPARE(cell(1, 0).toString(), current);
        QString beta = names[1];
        // U+0001 cannot appear in XML 1.0 text, so the formats built on markup show it as U+2401,
        // its control picture.
        if (fmt == ExportFormat::HTML || fmt == ExportFormat::XML || fmt == ExportFormat::Excel)
            beta.replace(QChar(1), QChar(0x2401)); // shown by its control picture
        // HTML and Excel turn CR LF into one line break in a cell; XML has to bring the CR back,
        // and through the parser's line-end normalization a CR survives only as a character
        // reference.
        if (fmt == ExportFormat::HTML || fmt == ExportFormat::Excel)
            beta.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // <br>, a cell's line break
        QCOMPARE(cell(2, name).toString(), names[0]);
        QCOMPARE(cell(3, name).toString(), beta);
        // Row 4 is the None caption, so Gamma is row 5.
        QCOMPARE(cell(5, name).toString(), names[2]);
        // Entities and quotes come back decoded, in HTML and XML as well.
        QCOMPARE(cell(2, 4).toString(), QStringLiteral("Ann <&> \"O'Neil\""));
        // openpyxl numbers rows from 1, so ws[3] and D3 in the reader are Alpha's row, the same
        // row as cell(2, …) here.
        if (fmt == ExportFormat::Excel) {
            // The whole object, to reach the settings the Excel reader adds beside rows.
            const QJsonObject sheet = doc.object();
            // Grouped: the captions are outline rows above their contracts, and
            // no filter would sort them among the contracts.
            QVERIFY(sheet.value(QStringLiteral("filter")).isNull());
            // (the blank row and the footer after them stand outside)
            QCOMPARE(sheet.value(QStringLiteral("levels")).toArray(), QJsonArray({0, 0, 1, 1, 0, 1, 0, 0}));
            // With summaryBelow false a group's caption row sits above its contracts, which are
            // outlined one level deeper.
            QCOMPARE(sheet.value(QStringLiteral("summaryBelow")), QJsonValue(false));
            // Freezing at A2 keeps the heading row in view while scrolling.
            QCOMPARE(sheet.value(QStringLiteral("freeze")).toString(), QStringLiteral("A2"));
            QVERIFY(sheet.value(QStringLiteral("bold")).toBool());
            QVERIFY(sheet.value(QStringLiteral("groupBold")).toBool());
            // Native types: text, text, date, date, text, number, text, Boolean.
            QCOMPARE(sheet.value(QStringLiteral("types")).toArray(),
                     QJsonArray({"s", "s", "d", "d", "s", "n", "s", "b"}));
            // The date is a real date cell, formatted to show only year, month and day.
            QCOMPARE(sheet.value(QStringLiteral("dateFormat")).toString(), QStringLiteral("yyyy-mm-dd"));
            // openpyxl reads date cells as datetimes, which the reader prints in ISO form.
            QCOMPARE(cell(2, 3).toString(), QStringLiteral("2024-06-30T00:00:00"));
            QCOMPARE(cell(3, 3).toString(), QStringLiteral("2026-01-01T14:30:00"));
            QCOMPARE(cell(2, 5).toInt(), 3);
            // The reminder is a Boolean cell, not the text true.
            QCOMPARE(cell(2, 7).toBool(), true);
            // The footer's count and total are numbers, not text.
            QCOMPARE(rows.last().toArray().at(name), QJsonValue(3));
            // The count sits under the name column and the total under QTY, as numbers: 3 and 13.
            QCOMPARE(rows.last().toArray().at(5), QJsonValue(13));
        } else {
            QCOMPARE(cell(2, 3).toString(), QStringLiteral("2024-06-30"));
            // XML writes the ISO T between date and time; HTML and Text use a space.
            QCOMPARE(cell(3, 3).toString(), fmt == ExportFormat::XML ? QStringLiteral("2026-01-01T14:30:00")
                                                                     : QStringLiteral("2026-01-01 14:30:00"));
            QCOMPARE(cell(2, 6).toString(), QStringLiteral("S,1"));
            QCOMPARE(cell(2, 7).toString(), QStringLiteral("true"));
        }
    }

    // Ungrouped, the contracts are one range under a filter, without outline.
    void xlsxUngroupedHasItsFilter()
    {
        // A new fixture, whose table keeps pointing at its groups, rebuilt below without grouping.
        ExportFixture f;
        QCollator collator{QLocale::c()};
        // With no groups there are no caption rows, so the contracts form one plain range.
        f.groups.build(f.list, GroupBy::None, collator);
        const QString out = f.path(QStringLiteral("flat.xlsx"));
        QCOMPARE(ExportGrid(out, ExportFormat::Excel, f.table), ExportOutcome::Written);
        const QJsonObject sheet = python(QLatin1String(readers[int(ExportFormat::Excel)]), out).object();
        // Eight columns span A to H; the heading plus three contracts fill rows 1 to 4.
        QCOMPARE(sheet.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:H4"));
        // Six rows with no outline: heading, three contracts, the blank row and the footer.
        QCOMPARE(sheet.value(QStringLiteral("levels")).toArray(), QJsonArray({0, 0, 0, 0, 0, 0}));
    }

    // A failed or cancelled export leaves what was there and no partial file.
    void failuresLeaveNoPartialFile()
    {
        ExportFixture f;
        const QString out = f.path(QStringLiteral("kept.csv"));
        // A file already at the target path, whose bytes must still be there after each failed
        // attempt.
        QFile earlier(out);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\n");
        earlier.close();
        // Set to cancel when progress is reported; the export must then give up and report
        // Cancelled.
        f.prompter.cancelAtProgress = 1;
        ExportOptions options;
        options.prompter = &f.prompter;
        // With progressFromRows at 0, progress is shown even for three rows, which gives the
        // prompter its chance to cancel.
        options.progressFromRows = 0;
        for (const ExportFormat fmt : {ExportFormat::CSV, ExportFormat::Excel}) {
            // Resets what the prompter recorded, so each format is checked on its own.
            f.prompter.clear();
            QCOMPARE(ExportGrid(out, fmt, f.table, options), ExportOutcome::Cancelled);
            // The progress shown is hidden exactly once, cancelled or not.
            QCOMPARE(f.prompter.hides, 1);
            QCOMPARE(RegisterFixture::bytes(out), QByteArray("earlier\n"));
        }
        // A folder that cannot hold the file: a clear message, nothing written.
        const QString blocked = f.path(QStringLiteral("kept.csv/grid.csv"));
        try {
            ExportGrid(blocked, ExportFormat::CSV, f.table);
            QFAIL("no error");
        } catch (const PctError &e) {
            // The message names the path that could not be written.
            QVERIFY2(e.message().contains(blocked), qPrintable(e.message()));
        }
        // Nothing else starting with kept was left in the folder by any of the attempts.
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("kept*")}, QDir::Files),
                 QStringList{"kept.csv"});
    }

    // A text a spreadsheet would run as a formula gets a quote first, in
    // CSV only and unless asked for raw text; numbers and dates never do.
    void csvGuardsFormulas_data()
    {
        // Each row gives a stored text and whether CSV must put a quote before it.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("guarded");
        QTest::newRow("=") << "=1+1" << true;
        QTest::newRow("= with quotes and comma") << "=HYPERLINK(\"http://x.example\",\"open\")" << true;
        QTest::newRow("= DDE") << "=cmd|' /C calc'!A0" << true;
        QTest::newRow("+") << "+1+1" << true;
        QTest::newRow("-") << "-2+3" << true;
        QTest::newRow("@") << "@SUM(1)" << true;
        // A leading tab or CR counts as well as =, +, - and @.
        QTest::newRow("tab") << "\tTab" << true;
        QTest::newRow("CR") << "\rCR" << true;
        // Only the first character counts: a = later on, or after a blank, is not guarded.
        QTest::newRow("= later") << "a=1+1" << false;
        QTest::newRow("blank first") << " =1" << false;
        // Text that already starts with a quote gets no second one.
        QTest::newRow("quote first") << "'kept" << false;
    }
    // Stores one contract whose name and category are the value; QTY -5 checks that a number
    // starting with - gets no quote.
    void csvGuardsFormulas()
    {
        QFETCH(QString, value);
        QFETCH(bool, guarded);
        RegisterFixture r;
        const QString file = r.create();
        // Doubles single quotes for the SQL literal: 'kept becomes ''kept, and the DDE row carries
        // quotes too.
        QString literal = value;
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        // Both %1 markers take the same literal, so name and category hold the same text.
        RegisterFixture::exec(
            file,
            {QStringLiteral("INSERT INTO tblContracts (ID, Name, Category, QTY, TerminationDate) VALUES "
                            "(1, '%1', '%1', -5, '2024-06-30 00:00:00')")
                 .arg(literal)});
        QVERIFY(r.dm->OpenDatabase(file));
        ContractList list;
        list.load(r.dm->ADOConnection(), r.clock);
        ContractGroups groups;
        QCollator collator{QLocale::c()};
        // Grouping by category gives the other formats a caption row holding the value; CSV still
        // has none.
        groups.build(list, GroupBy::Category, collator);
        ExportTable table;
        table.list = &list;
        table.groups = &groups;
        table.columns = exportColumns(
            {MainColumn::ContractName, MainColumn::Category, MainColumn::QTY, MainColumn::TerminationDate});
        // Guarded text is the value with one quote in front of it: =1+1 is expected as '=1+1.
        const QString shown = guarded ? QLatin1Char('\'') + value : value;
        for (const bool raw : {false, true}) {
            // rawText turns the guard off; the second pass expects the value unchanged.
            table.rawText = raw;
            // Both passes write the same path, the second replacing the first.
            const QString out = r.path(QStringLiteral("guard.csv"));
            QCOMPARE(ExportGrid(out, ExportFormat::CSV, table), ExportOutcome::Written);
            const QJsonArray rows = python(QLatin1String(readers[int(ExportFormat::CSV)]), out).array();
            QCOMPARE(rows.size(), 2); // heading, contract: no group row
            const QString expected = raw ? value : shown;
            // The number and the date come out unguarded in both passes, even though -5 starts
            // with -.
            QCOMPARE(rows.at(1).toArray(), QJsonArray({expected, expected, "-5", "2024-06-30"}));
        }
        // The workbook keeps the text as it is: a string cell, never a formula.
        const QString book = r.path(QStringLiteral("guard.xlsx"));
        // The same table, grouped by category, written as a workbook.
        QCOMPARE(ExportGrid(book, ExportFormat::Excel, table), ExportOutcome::Written);
        const QJsonObject sheet = python(QLatin1String(readers[int(ExportFormat::Excel)]), book).object();
        // (XML reads a lone CR as a line break.)
        QCOMPARE(sheet.value(QStringLiteral("rows")).toArray().at(2).toArray().at(0).toString(),
                 QString(value).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }

    // A run killed while writing a workbook leaves its work folder in the
    // temporary folder; the next export removes those of processes gone.
    void staleWorkFoldersAreRemoved()
    {
        ExportFixture f;
        // A temporary folder of its own, so that only the folders made below are in it.
        const QString tmp = f.path(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.toUtf8());
        // Puts TMPDIR back when the function returns, including an early return from a failed
        // QVERIFY.
        const auto restore = qScopeGuard([&] { qputenv("TMPDIR", before); });
        // A process number that was in use a moment ago and is free now.
        QProcess gone;
        // Runs true only to get a process number and let it end, so that number names a process
        // that no longer runs.
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // Uses the export's work-folder prefix with the dead process number: the folder that has
        // to be removed.
        const QString stale = QStringLiteral("pactora-export-%1-aaaaaa").arg(deadPid);
        // Same prefix with this running process's number: it must stay.
        const QString living =
            QStringLiteral("pactora-export-%1-bbbbbb").arg(QCoreApplication::applicationPid());
        // Another prefix with the dead number: not the export's, so it stays as well.
        const QString foreign = QStringLiteral("other-%1-cccccc").arg(deadPid);
        for (const QString &name : {stale, living, foreign}) {
            QVERIFY(QDir(tmp).mkpath(name));
            // Each folder gets a file, so removing one means removing a folder that is not empty.
            QFile part(tmp + QLatin1Char('/') + name + QStringLiteral("/export.xlsx"));
            QVERIFY(part.open(QIODevice::WriteOnly));
        }
        // A workbook export is what looks for and removes such folders.
        QCOMPARE(ExportGrid(f.path(QStringLiteral("book.xlsx")), ExportFormat::Excel, f.table),
                 ExportOutcome::Written);
        QStringList left = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Sorted so the comparison does not depend on the order the folder lists its entries in.
        left.sort();
        QCOMPARE(left, (QStringList{foreign, living}));
    }

    void largeExportReportsProgress()
    {
        RegisterFixture r;
        const QString file = r.create();
        QVERIFY(r.dm->OpenDatabase(file));
        // A fixed seed and a fixed day produce the same 10,000 contracts on every run.
        DemoOptions demo;
        demo.contracts = 10000;
        demo.seed = 1;
        demo.today = QDate(2024, 6, 1);
        FillDemoRegister(r.dm->ADOConnection(), demo);
        ContractList list;
        list.load(r.dm->ADOConnection(), r.clock);
        ExportTable table;
        table.list = &list;
        table.columns = exportColumns({MainColumn::ContractName, MainColumn::QTY});
        ExportOptions options;
        options.prompter = &r.prompter;
        // 10,000 rows is above this limit of 5,000, so progress is shown.
        options.progressFromRows = 5000;
        r.prompter.clear();
        QCOMPARE(ExportGrid(r.path(QStringLiteral("big.csv")), ExportFormat::CSV, table, options),
                 ExportOutcome::Written);
        // Progress is reported at 0 and then every 4096 rows: 0, 4096 and 8192; the next step,
        // 12288, lies past 10,000.
        QCOMPARE(r.prompter.progress.size(), 3); // 0, 4096, 8192 rows
        QVERIFY(r.prompter.progress.at(1).contains(QStringLiteral("4096 of 10000 rows")));
        QCOMPARE(r.prompter.hides, 1);
        // One line end per record: the heading plus 10,000 rows gives 10,001.
        QCOMPARE(RegisterFixture::bytes(r.path(QStringLiteral("big.csv"))).count('\n'), 10001);
    }

    // ---- The report

    void markers()
    {
        // The marker is written in three different cases, twice on the second line.
        QStringList lines = {QStringLiteral("<p><!--name--></p>"),
                             QStringLiteral("<i><!--NAME--> <!--Name--></i>")};
        ReplaceMarker(lines, QStringLiteral("<!--Name-->"), QStringLiteral("X"));
        // Every case of the marker is replaced, and each occurrence in a line.
        QCOMPARE(lines, (QStringList{"<p>X</p>", "<i>X X</i>"}));
    }

    void reportPage()
    {
        RegisterFixture r;
        const QString file = r.create();
        // Fifty parties, each with & in the name and CR LF in the address.
        QStringList links;
        for (int i = 1; i <= 50; ++i)
            links << QStringLiteral("(%1, 'Party %1 & Co', 'a\r\nb')").arg(i);
        QStringList linkRows, files;
        for (int i = 1; i <= 50; ++i) {
            // Every party is linked to contract 7, with the link type alternating between 2 (odd
            // i) and 1 (even i).
            linkRows << QStringLiteral("(7, %1, %2)").arg(i).arg(i % 2 + 1);
            // Fifty linked files, each with markup in its path.
            files << QStringLiteral("(7, '/files/f%1 <x>.pdf')").arg(i);
        }
        // The contract's name holds a script tag, an & and a marker, so the page must escape
        // values and must not read a marker inside a value.
        RegisterFixture::exec(
            file,
            {QStringLiteral("INSERT INTO tblPartys (ID, PartyName, PartyAddress) VALUES ") + links.join(','),
             QStringLiteral("INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES ") +
                 linkRows.join(','),
             QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES ") + files.join(','),
             // A name holding markup and a later marker; notes of 100,000 characters.
             QStringLiteral(
                 "INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, ReviewReminder, Notes) "
                 "VALUES (7, '<script>x</script> & <!--Category-->', 5, '2024-06-30 00:00:00', '1', "
                 "'line1\n") +
                 QString(100000, u'n') + QStringLiteral("')")});
        QVERIFY(r.dm->OpenDatabase(file));
        const QString templateFile = QStringLiteral(PACTORA_BIN_DIR "/Reports/Contract.html");
        // The page is built as a string from the template, without writing a file.
        const QString page = BuildContractReportPage(r.dm->ADOConnection(), 7, templateFile, r.clock);
        QVERIFY(!page.contains(QStringLiteral("<script>")));
        // The marker inside the name is escaped like the rest of the name, not replaced by a
        // category.
        QVERIFY(page.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt; &amp; &lt;!--Category--&gt;")));
        // The time of the report comes from the fixture's clock.
        QVERIFY(page.contains(QStringLiteral("Report of 2024-06-01 09:30:15")));
        QVERIFY(page.contains(QStringLiteral("<td>2024-06-30</td>")));
        QVERIFY(page.contains(QStringLiteral("<td>True</td>")));
        // The LF after line1 becomes <br>, and the notes of 100,000 characters are kept.
        QVERIFY(page.contains(QStringLiteral("line1<br>nnn")));
        // No marker of the template is left unreplaced, filled or not.
        QVERIFY(!page.contains(QStringLiteral("<!--")));
        // Administrator: heading row only (none set).
        QVERIFY(page.contains(
            QStringLiteral("<th>ID</th><th>Name</th><th>Address</th><th>Phone</th><th>Mobile Phone</th>"
                           "<th>FAX</th><th>Email</th><th>Notes</th>\r\n</tr>\r\n</table>")));
        // Party 10 to 50 do not match Party 1 followed by the escaped &, so this counts party 1
        // alone: listed once.
        QCOMPARE(page.count(QStringLiteral("Party 1 &amp; Co")), 1);
        // All fifty file paths appear, each escaped.
        QCOMPARE(page.count(QStringLiteral("&lt;x&gt;.pdf")), 50);
        // All fifty addresses, each with CR LF turned into <br>.
        QCOMPARE(page.count(QStringLiteral("a<br>b")), 50);

        // A deleted contract: empty values, heading-only tables, still a page.
        const QString gone = BuildContractReportPage(r.dm->ADOConnection(), 999, templateFile, r.clock);
        // Four tables end right after their heading row.
        QCOMPARE(gone.count(QStringLiteral("</th>\r\n</tr>\r\n</table>")), 4);

        // Written as temp.html in the folder and handed to the shell; a second one replaces it.
        RecordingShell shell;
        const QString written = BuildContractReport(r.dm->ADOConnection(), 7, templateFile,
                                                    r.path(QStringLiteral("out")), r.clock, shell);
        // A second report into the same folder, for the missing contract.
        BuildContractReport(r.dm->ADOConnection(), 999, templateFile, r.path(QStringLiteral("out")), r.clock,
                            shell);
        // The page is always written as temp.html in the given folder.
        QCOMPARE(written, r.path(QStringLiteral("out/temp.html")));
        QCOMPARE(shell.opened.size(), 2);
        // The shell got a file URL for the written page.
        QCOMPARE(QUrl(shell.opened.at(0)).toLocalFile(), written);
        // The file now holds the second page: the later report replaced the first.
        QCOMPARE(QString::fromUtf8(RegisterFixture::bytes(written)), gone);
        // readers[1] is the HTML reader; the page has to parse into rows.
        const QJsonDocument parsed = python(QLatin1String(readers[1]), written);
        QVERIFY(parsed.isArray());
    }
};

// The tests need no windows, so they run without a GUI.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
