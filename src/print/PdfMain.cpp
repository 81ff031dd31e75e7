// pactora-pdf: the report's PDF form for pactora-cli, in a program of its own
// so that only a PDF report loads Qt Gui; every other command starts without
// it. Reads the HTML page from standard input and writes the PDF file named
// by its argument; a failure is told on standard error with status 1.
#include "core/Error.h"
#include "print/ReportPdf.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Text is laid out, no window is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("usage: pactora-pdf OUT.pdf < page.html\n", stderr);
        return 2;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fputs("pactora-pdf: cannot read standard input\n", stderr);
        return 1;
    }
    try {
        WriteHtmlAsPdf(QString::fromUtf8(input.readAll()), args.at(1));
    } catch (const PctError &e) {
        std::fputs(e.message().toLocal8Bit().constData(), stderr);
        return 1;
    }
    return 0;
}
