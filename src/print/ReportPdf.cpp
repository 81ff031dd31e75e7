#include "print/ReportPdf.h"

#include "core/Error.h"
#include "core/export/Messages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <numeric>

namespace {

// Mail addresses may break after "@" and "." (a zero-width space there), so
// a narrow column breaks them there rather than inside other words. Only
// the text between tags changes.
QString breakableAddresses(const QString &html)
{
    static const QRegularExpression address(QStringLiteral("[^\\s<>]+@[^\\s<>]+"));
    QString out;
    out.reserve(html.size() + html.size() / 16);
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype tag = html.indexOf(QLatin1Char('<'), at);
        const qsizetype textEnd = tag < 0 ? html.size() : tag;
        QString text = html.mid(at, textEnd - at);
        for (auto it = address.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString broken = m.captured();
            broken.replace(QLatin1Char('@'), QStringLiteral("@\u200B"));
            broken.replace(QLatin1Char('.'), QStringLiteral(".\u200B"));
            text.replace(m.captured(), broken);
        }
        out += text;
        if (tag < 0)
            break;
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), tag);
        const qsizetype next = tagEnd < 0 ? html.size() : tagEnd + 1;
        out += html.mid(tag, next - tag);
        at = next;
    }
    return out;
}

// What a column needs: its longest word, below which a word would break
// inside, and its longest line, above which it has room to spare. Both
// include the cells' padding.
struct ColumnNeed
{
    qreal word = 0;
    qreal line = 0;
};

bool breaksHere(QChar c)
{
    return c.isSpace() || c == QChar(0x200B);
}

// Lengths set in the page's style (padding, spacing, borders) are in pixels
// of a 96 dpi screen, and the layout scales them to the device.
qreal styleScale(const QPaintDevice *device)
{
    return device->logicalDpiY() / 96.0;
}

void measureCell(const QTextTableCell &cell, QPaintDevice *device, ColumnNeed &need)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    // A little over the padding, so that rounding never pushes a word over.
    const qreal padding = (format.leftPadding() + format.rightPadding() + 2) * styleScale(device);
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        qreal line = 0;
        for (auto f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            const QFontMetricsF metrics(fragment.charFormat().font(), device);
            const QString text = fragment.text();
            qsizetype start = 0;
            for (qsizetype i = 0; i <= text.size(); ++i) {
                const bool end = i == text.size();
                if (!end && !breaksHere(text.at(i)))
                    continue;
                const qreal word = metrics.horizontalAdvance(text.mid(start, i - start));
                need.word = std::max(need.word, word + padding);
                line += word;
                if (!end && text.at(i) == QChar::LineSeparator) {
                    need.line = std::max(need.line, line + padding);
                    line = 0;
                } else if (!end) {
                    line += metrics.horizontalAdvance(text.at(i));
                }
                start = i + 1;
            }
        }
        need.line = std::max(need.line, line + padding);
    }
}

// Share the width out: first what each column's longest word needs, then
// the rest towards each column's longest line. Only when the longest words
// alone are too wide for the page do words break inside.
QList<qreal> columnShares(const QList<ColumnNeed> &needs, qreal width)
{
    qreal words = 0;
    qreal lines = 0;
    for (const ColumnNeed &n : needs) {
        words += n.word;
        lines += std::max(n.line, n.word);
    }
    QList<qreal> shares;
    for (const ColumnNeed &n : needs) {
        const qreal line = std::max(n.line, n.word);
        qreal share = 0;
        if (lines <= width)
            share = line + (width - lines) * line / lines;
        else if (words <= width)
            share = n.word + (width - words) * (line - n.word) / (lines - words);
        else
            share = width * n.word / words;
        shares << share;
    }
    return shares;
}

// A first row of bold cells only is the table's heading: it repeats on
// every page the table runs onto.
bool hasHeadingRow(const QTextTable *table)
{
    if (table->rows() < 2)
        return false;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextBlock block = table->cellAt(0, c).firstCursorPosition().block();
        if (block.charFormat().fontWeight() < QFont::DemiBold &&
            (block.begin().atEnd() || block.begin().fragment().charFormat().fontWeight() < QFont::DemiBold))
            return false;
    }
    return true;
}

// The width the layout shares out among a table's columns, cells' padding
// included: the sum of what it gave them.
qreal columnsWidth(QTextDocument &document, const QTextTable *table, const QPaintDevice *device)
{
    qreal width = 0;
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(0, c);
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        width += document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).width() +
                 (format.leftPadding() + format.rightPadding()) * styleScale(device);
    }
    return width;
}

void fitTable(QTextDocument &document, QTextTable *table, QPaintDevice *device)
{
    QList<ColumnNeed> needs(table->columns());
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c)
            measureCell(table->cellAt(r, c), device, needs[c]);
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.clearColumnWidthConstraints();
    if (hasHeadingRow(table))
        format.setHeaderRowCount(1);
    table->setFormat(format);
    const QList<qreal> shares = columnShares(needs, columnsWidth(document, table, device));
    const qreal total = std::accumulate(shares.cbegin(), shares.cend(), qreal(0));
    QList<QTextLength> constraints;
    for (qreal share : shares)
        constraints << QTextLength(QTextLength::PercentageLength, 100 * share / total);
    format.setColumnWidthConstraints(constraints);
    table->setFormat(format);
}

// The layout redoes only what a format change touched, and leaves what
// follows a table that grew where it was: everything is laid out again.
void relayOut(QTextDocument &document)
{
    document.markContentsDirty(0, document.characterCount());
}

// Where on the page the content after a heading starts: a table's first
// row, or the next block.
qreal topOf(QTextDocument &document, const QTextFrame::iterator &it)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    if (auto *table = qobject_cast<QTextTable *>(it.currentFrame()))
        return layout->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block()).top();
    if (it.currentFrame())
        return layout->frameBoundingRect(it.currentFrame()).top();
    return layout->blockBoundingRect(it.currentBlock()).top();
}

// A heading left alone at the foot of a page moves to the next one, with
// what it heads. Moving one shifts the rest, so it is checked again.
void keepHeadingsWithTheirContent(QTextDocument &document)
{
    const qreal page = document.pageSize().height();
    for (int pass = 0; pass < 50; ++pass) {
        bool moved = false;
        QTextFrame *root = document.rootFrame();
        for (auto it = root->begin(); !it.atEnd() && !moved; ++it) {
            const QTextBlock heading = it.currentBlock();
            if (!heading.isValid() || heading.blockFormat().headingLevel() == 0)
                continue;
            auto next = it;
            ++next;
            if (next.atEnd())
                break;
            const qreal top = document.documentLayout()->blockBoundingRect(heading).top();
            if (int(top / page) == int(topOf(document, next) / page) ||
                heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            QTextCursor cursor(heading);
            QTextBlockFormat format = heading.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
            relayOut(document);
            moved = true;
        }
        if (!moved)
            return;
    }
}

} // namespace

void LayOutReportForPages(QTextDocument &document, QPagedPaintDevice &device)
{
    // Laid out with the device's own font metrics and page width: at the
    // screen's, the tables took half the page and broke words apart.
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            fitTable(document, table, &device);
    relayOut(document);
    keepHeadingsWithTheirContent(document);
}

void WriteHtmlAsPdf(const QString &html, const QString &pdfFile)
{
    QSaveFile file(pdfFile);
    if (!file.open(QIODevice::WriteOnly))
        throw PctError(ExportMessages::cannotCreate(pdfFile, file.errorString()), ErrorType::os());
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Pactora"));
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setHtml(breakableAddresses(html));
        LayOutReportForPages(document, writer);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        document.print(&writer);
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw PctError(ExportMessages::pdfFailed(pdfFile) + QLatin1Char(' ') + file.errorString(),
                       ErrorType::os());
}
