#pragma once

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

// Lays a report page out on the device's pages: tables take the page's
// width and give each column at least its longest word, heading rows repeat
// on every page a table runs onto, and a heading stays on the page of what
// it heads.
void LayOutReportForPages(QTextDocument &document, QPagedPaintDevice &device);

// Renders an HTML page (the contract report) to a PDF file of A4 pages,
// written through a save file. Needs a QGuiApplication. Raises PctError.
void WriteHtmlAsPdf(const QString &html, const QString &pdfFile);
