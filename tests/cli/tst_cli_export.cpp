// pactora-cli export and report as a script meets them: a real process,
// the files it writes read back by xmllint, openpyxl and pdftotext.
#include "CliProcess.h"
#include "RegisterFixture.h"

#include <QDir>
#include <QtTest>

namespace {

using Result = CliResult;

} // namespace

// Each slot starts pactora-cli as a separate process on one register, which initTestCase builds
// once and every later slot reads, and checks the files it writes with outside tools (python3 with
// openpyxl, xmllint, pdftotext), so those must be installed where the tests run.
class TestCliExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the register that every slot reads; initTestCase sets it before any other slot runs.
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_file = TestServer::newRegisterLocation(m_dir, QStringLiteral("export"));
        CreateDatabaseAtVersion(m_file, RequiredDBVersion, RegisterFixture::appDir());
        // The seeded names hold <, > and &, so the XML, HTML and PDF checks below show whether
        // each format escapes them on writing and gives the plain text back on reading; contract 1
        // alone gets an administrator, a party link and a linked file, which the report test then
        // looks for.
        RegisterFixture::exec(
            m_file,
            {QStringLiteral("INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Anna & Co')"),
             QStringLiteral("INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Local <One>')"),
             QStringLiteral(
                 "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 1, 1)"),
             QStringLiteral("INSERT INTO tblLinkedFiles (ContractID, FilePath) VALUES (1, '/srv/lease.pdf')"),
             QStringLiteral("INSERT INTO tblContracts (ID, Name, QTY, TerminationDate, Category, "
                            "AdministratorID) VALUES "
                            "(1, 'Lease <A> & B', 3, '2024-06-30 00:00:00', 'Leases', 1), "
                            "(2, 'Support', 10, '2026-01-01 00:00:00', 'IT', NULL), "
                            "(3, 'Cleaning', 2, NULL, 'IT', NULL)")});
    }

    // Each row is a usage mistake: no format, an unknown format, no output, a grouping or a column
    // the command does not know.
    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no format") << QStringList{"--output", "x.csv"};
        QTest::newRow("unknown format") << QStringList{"--format", "xls", "--output", "x.xls"};
        QTest::newRow("no output") << QStringList{"--format", "csv"};
        QTest::newRow("bad group") << QStringList{"--format", "csv",        "--output",
                                                  "x.csv",    "--group-by", "name"};
        QTest::newRow("bad column") << QStringList{"--format", "csv",       "--output",
                                                   "x.csv",    "--columns", "Nope"};
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        // The register comes right after the command, then the row's options; usage errors must
        // exit 2, not 1, and name the command on standard error.
        const Result r = runCli(QStringList{"export", m_file} + args);
        QVERIFY2(r.code == 2, qPrintable(describe(r)));
        QVERIFY(r.err.contains(QStringLiteral("pactora-cli export:")));
    }

    void exportsGroupedWorkbook()
    {
        const QString out = m_dir.filePath(QStringLiteral("grid.xlsx"));
        // Grouped by category, each group opens with a caption row holding its count, IT (2)
        // before Leases (1); after an empty row the footer holds the contract count 3 and the QTY
        // total 2 + 10 + 3 = 15.
        const Result r =
            runCli({"export", m_file, "--format", "xlsx", "--output", out, "--group-by", "category",
                    "--columns", "ContractName,QTY,TerminationDate", "--at", "2024-06-15"});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        // The script prints each sheet row with its cells joined by '|', an empty cell as nothing,
        // so "Cleaning|2|" means no termination date.
        const Result read =
            runProcess(QStringLiteral("/usr/bin/python3"),
                       {"-c",
                        "import sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                        "for row in ws.iter_rows(values_only=True): print('|'.join('' if v is None "
                        "else str(v) for v in row))",
                        out});
        QVERIFY2(read.code == 0, qPrintable(describe(read)));
        QCOMPARE(read.out.split('\n', Qt::SkipEmptyParts),
                 // The footer's count and total are numbers the sheet shows with captions.
                 (QStringList{"Contract Name|QTY|Termination Date", "Category : IT (2)||", "Cleaning|2|",
                              "Support|10|2026-01-01 00:00:00", "Category : Leases (1)||",
                              "Lease <A> & B|3|2024-06-30 00:00:00", "||", "3|15|"}));
    }

    void exportsXmlAndSearch()
    {
        const QString out = m_dir.filePath(QStringLiteral("grid.xml"));
        // "lease" matches only contract 1, whose name mixes cases, so the search ignores case.
        const Result r = runCli({"export", m_file, "--format", "xml", "--output", out, "--search", "lease"});
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        // xmllint must parse the file, which fails if <, > or & were written unescaped; string()
        // then returns the decoded text, so a match shows the name survives the round trip intact.
        const Result lint =
            runProcess(QStringLiteral("xmllint"), {"--xpath", "string(//contract/ContractName)", out});
        QVERIFY2(lint.code == 0, qPrintable(describe(lint)));
        QCOMPARE(lint.out.trimmed(), QStringLiteral("Lease <A> & B"));
        // Exactly one contract element shows that the search left out the other two contracts.
        QCOMPARE(runProcess(QStringLiteral("xmllint"), {"--xpath", "count(//contract)", out}).out.trimmed(),
                 QStringLiteral("1"));
    }

    void reportAsHtmlAndPdf()
    {
        // XDG_CACHE_HOME points into the temporary folder, so the report written without --output
        // lands under cache/Pactora there and the test can read it; the same environment goes to
        // the PDF run and the blocked run.
        const QMap<QString, QString> env{
            {QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache"))}};
        const Result html = runCli({"report", m_file, "--contract", "1"}, env);
        QVERIFY2(html.code == 0, qPrintable(describe(html)));
        const QString page = m_dir.filePath(QStringLiteral("cache/Pactora/temp.html"));
        // Without --output the command prints the path of the page it wrote and nothing else.
        QCOMPARE(html.out.trimmed(), page);
        // In HTML the heading carries the name with each special character as an entity.
        QVERIFY(QString::fromUtf8(RegisterFixture::bytes(page))
                    .contains(QStringLiteral("<h1>Lease &lt;A&gt; &amp; B</h1>")));

        const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
        const Result r =
            runCli({"report", m_file, "--contract", "1", "--format", "pdf", "--output", pdf}, env);
        QVERIFY2(r.code == 0, qPrintable(describe(r)));
        // With "-" as its output, pdftotext writes the text to standard output; simplified()
        // collapses line breaks and runs of spaces, so a phrase broken across lines still matches.
        const Result text = runProcess(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.code == 0, qPrintable(describe(text)));
        for (const char *expected : {"Lease <A> & B", "Anna & Co", "Local", "/srv/lease.pdf", "2024-06-30"})
            QVERIFY2(text.out.simplified().contains(QString::fromUtf8(expected)), expected);
        // The tables use the page's width: headings keep their words whole.
        const Result layout =
            runProcess(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // -layout keeps each line's spacing, so a heading split over two lines would no longer
        // hold its words in sequence.
        for (const char *heading : {"Address", "Mobile Phone", "Email", "Notes"})
            QVERIFY2(layout.out.contains(QLatin1String(heading)), qPrintable(layout.out));

        // A contract that is not a number, and a PDF with no --output, are both usage errors with
        // exit code 2.
        QCOMPARE(runCli({"report", m_file, "--contract", "x"}).code, 2);
        QCOMPARE(runCli({"report", m_file, "--contract", "1", "--format", "pdf"}).code, 2);
        // A folder that cannot take the file (a file stands where it would be): a message and failure.
        const QString notAFolder = m_dir.filePath(QStringLiteral("not-a-folder"));
        // An empty regular file takes the name the folder would have, so the report path beneath
        // it cannot be created; that is a failure at run time, exit 1, not a usage error.
        QFile blocker(notAFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Result blocked = runCli(
            {"report", m_file, "--contract", "1", "--output", notAFolder + QStringLiteral("/r.html")}, env);
        QCOMPARE(blocked.code, 1);
        QVERIFY(blocked.err.contains(QStringLiteral("could not be written")));
    }
};

// QTEST_GUILESS_MAIN runs the slots inside a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCliExport)
#include "tst_cli_export.moc"
