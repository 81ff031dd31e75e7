#pragma once

#include <QString>

// Renders an HTML page (the contract report) to a PDF file of A4 pages,
// written through a save file. Needs a QGuiApplication. Raises PctError.
void WriteHtmlAsPdf(const QString &html, const QString &pdfFile);
