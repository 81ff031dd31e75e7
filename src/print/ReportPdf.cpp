#include "print/ReportPdf.h"

#include "core/Error.h"
#include "core/export/Messages.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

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

} // namespace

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
        // Laid out with the writer's own font metrics and page width: at the
        // screen's, the tables took half the page and broke words apart.
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
        document.setHtml(breakableAddresses(html));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        document.print(&writer);
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw PctError(ExportMessages::pdfFailed(pdfFile) + QLatin1Char(' ') + file.errorString(),
                       ErrorType::os());
}
