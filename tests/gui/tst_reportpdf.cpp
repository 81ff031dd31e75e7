// The contract report on PDF pages: tables across the page with their
// words whole, headings on the page of what they head, every heading
// printed however many pages the tables run to.
#include "print/ReportPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

namespace {

// The fixed font and size, full-width collapsed tables and cell padding give every layout the same
// measurements.
const char *const style = "<style>body { font-family: 'DejaVu Sans'; font-size: 10pt; }"
                          "table { border-collapse: collapse; width: 100%; }"
                          "th, td { text-align: left; padding: 3px 6px; }</style>";

// A parties table as the report writes it: a heading row, then one row per
// party, with the words that broke apart before ("Northwind", "Mobile Phone")
// beside long notes that take the room.
QString partiesTable(int rows)
{
    // Nine columns in one 100% table leave each cell narrow, which is what puts word breaking to
    // the test.
    QString html = QStringLiteral("<table width=\"100%\"><tr><th>ID</th><th>Name</th><th>Contact</th>"
                                  "<th>Address</th><th>Phone</th><th>Mobile Phone</th><th>FAX</th>"
                                  "<th>Email</th><th>Notes</th></tr>");
    // Each row gets ID r*10 (10, 20, 30, ...). The zero-width spaces in the e-mail address are its
    // only allowed break points.
    for (int r = 1; r <= rows; ++r)
        html += QStringLiteral("<tr><td>%1</td><td>Northwind Ltd</td><td>Chloé Kowalski</td>"
                               "<td>118 Park Avenue<br>62800 Porto</td><td>+48 39 841 5901</td>"
                               "<td>+44 83 718 9198</td><td>+44 53 411 8444</td>"
                               "<td>chloe@\u200Bparty1.\u200Bexample</td>"
                               "<td>Notice period: 90 days before the termination date.</td></tr>")
                    .arg(r * 10);
    return html + QStringLiteral("</table>");
}

// Members are built in declaration order. The buffer therefore exists before the writer takes its
// address, and both exist before the constructor lays out the document.
struct Laid
{
    QBuffer out;
    QPdfWriter writer{&out};
    QTextDocument document;

    explicit Laid(const QString &html)
    {
        // The buffer is opened for writing before anything goes through the writer.
        out.open(QIODevice::WriteOnly);
        // The A4 portrait page with 15 mm margins at 300 dpi is the page that LayOutReportForPages
        // lays the document out for.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(300);
        document.setHtml(QStringLiteral("<html><head>") + QLatin1String(style) +
                         QStringLiteral("</head><body>") + html + QStringLiteral("</body></html>"));
        // pageOf below divides by the page size the document has after this call.
        LayOutReportForPages(document, writer);
    }

    int pageOf(const QTextBlock &block)
    {
        // The page index is the block's top divided by the page height, truncated. A top at 2.4
        // page heights is page 2.
        return int(document.documentLayout()->blockBoundingRect(block).top() / document.pageSize().height());
    }
};

// A break counts as allowed only when the character on either side is white space or a zero-width
// space.
bool breakAllowedBetween(QChar before, QChar after)
{
    auto breaks = [](QChar c) { return c.isSpace() || c == QChar(0x200B); };
    return breaks(before) || breaks(after);
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private slots:
    void tableColumnsKeepWordsWhole()
    {
        Laid laid(QStringLiteral("<h2>Other Parties</h2>") + partiesTable(3));
        QTextTable *table = nullptr;
        // The loop keeps the last child frame, cast to a table. It is null when that frame is not
        // a table; here the one table is the last frame.
        for (QTextFrame *frame : laid.document.rootFrame()->childFrames())
            table = qobject_cast<QTextTable *>(frame);
        QVERIFY(table);
        // Across the page, as the page's style asks.
        QCOMPARE(table->format().width(), QTextLength(QTextLength::PercentageLength, 100));
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextBlock block = table->cellAt(r, c).firstCursorPosition().block();
                const QTextLayout *layout = block.layout();
                const QString text = block.text();
                // Every line except the last is checked. The last line ends at the end of the
                // text, where text.at(end) has no character to read.
                for (int i = 0; i + 1 < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    // `end` is the index of the first character on the next line, so the pair
                    // checked is the one on each side of the break.
                    const int end = line.textStart() + line.textLength();
                    QVERIFY2(breakAllowedBetween(text.at(end - 1), text.at(end)),
                             qPrintable(QStringLiteral("'%1' breaks after '%2'").arg(text, text.left(end))));
                }
            }
    }

    void headingsStayWithTheirTables()
    {
        // The filler moves the heading down a line at a time, so that at
        // some length it comes last on the first page.
        for (int filler = 40; filler < 80; ++filler) {
            // Each length from 40 to 79 filler paragraphs is laid out afresh in its own document
            // and writer.
            Laid laid(QStringLiteral("<p>x</p>").repeated(filler) + QStringLiteral("<h2>Other Parties</h2>") +
                      partiesTable(4));
            QTextBlock heading;
            QTextTable *table = nullptr;
            // Walking the root frame keeps the last heading block and the last table seen. There
            // is one of each.
            for (auto it = laid.document.rootFrame()->begin(); !it.atEnd(); ++it) {
                if (it.currentBlock().blockFormat().headingLevel() > 0)
                    heading = it.currentBlock();
                if (auto *t = qobject_cast<QTextTable *>(it.currentFrame()))
                    table = t;
            }
            QVERIFY(heading.isValid() && table);
            // The heading must share a page with the table's first cell, the header row.
            QVERIFY2(laid.pageOf(heading) == laid.pageOf(table->cellAt(0, 0).firstCursorPosition().block()),
                     qPrintable(QStringLiteral("after %1 lines").arg(filler)));
            // One header row is the row that QTextTableFormat repeats at the top of each page the
            // table runs onto.
            QCOMPARE(table->format().headerRowCount(), 1);
        }
    }

    void everyHeadingIsPrinted()
    {
        // The directory and the PDF are removed when the test returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        // Tables over several pages: what follows them must still be drawn.
        WriteHtmlAsPdf(QStringLiteral("<html><head>") + QLatin1String(style) +
                           QStringLiteral("</head><body>") + QStringLiteral("<h2>Contract</h2><p>") +
                           QStringLiteral("Long notes line. ").repeated(400) +
                           QStringLiteral("</p><h2>Local Parties</h2>") + partiesTable(30) +
                           QStringLiteral("<h2>Other Parties</h2>") + partiesTable(30) +
                           QStringLiteral("<h2>Linked Files</h2><p>/srv/lease.pdf</p></body></html>"),
                       pdf);
        QProcess text;
        // With "-" as its output, pdftotext writes the text to standard output. If the tool cannot
        // start, waitForFinished returns false and the test fails.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        // The linked file's path is checked as well, because it is the last thing on the last
        // page, after both long tables.
        for (const char *heading :
             {"Contract", "Local Parties", "Other Parties", "Linked Files", "/srv/lease.pdf"})
            QVERIFY2(out.contains(QLatin1String(heading)), heading);
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
