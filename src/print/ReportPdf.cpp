#include "print/ReportPdf.h"

#include "core/Error.h"
#include "core/export/Messages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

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
        document.setHtml(html);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        document.print(&writer);
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw PctError(ExportMessages::pdfFailed(pdfFile) + QLatin1Char(' ') + file.errorString(),
                       ErrorType::os());
}
