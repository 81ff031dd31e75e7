#include "cli/ReportCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/export/ContractReport.h"
#include "core/platform/Clock.h"
#include "print/ReportPdf.h"

#include <QDir>
#include <QProcess>
#include <QUrl>

using namespace Cli;

int runReportCommand(const QStringList &args)
{
    const QString command = QStringLiteral("report");
    QCommandLineParser parser;
    const QCommandLineOption contract(QStringLiteral("contract"), QStringLiteral("contract ID"),
                                      QStringLiteral("ID"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("file written"),
                                    QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("html or pdf"),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("open the file with the desktop"));
    QString file;
    if (!parseFileCommand(parser, command, args, {contract, output, format, open}, file))
        return Usage;
    bool ok = false;
    const int id = parser.value(contract).toInt(&ok);
    if (!ok)
        return usageError(
            command,
            QStringLiteral("--contract takes a contract ID, not \"%1\"").arg(parser.value(contract)));
    const QString kind = parser.isSet(format) ? parser.value(format).toLower() : QStringLiteral("html");
    if (kind != QLatin1String("html") && kind != QLatin1String("pdf"))
        return usageError(command,
                          QStringLiteral("--format takes html or pdf, not \"%1\"").arg(parser.value(format)));
    const bool pdf = kind == QLatin1String("pdf");
    QString target = parser.value(output);
    if (target.isEmpty()) {
        if (pdf)
            return usageError(command, QStringLiteral("--format pdf needs --output OUT"));
        target = QDir(reportOutputFolder()).filePath(QStringLiteral("temp.html"));
    }

    SystemClock clock;
    Session session(CliPrompter::Mode::AskTerminal, clock);
    if (!session.dm.OpenDatabase(file))
        return Failure;
    try {
        const QString page =
            BuildContractReportPage(session.dm.ADOConnection, id,
                                    QDir(appDir()).filePath(QStringLiteral("Reports/Contract.html")), clock);
        if (pdf)
            WriteHtmlAsPdf(page, target);
        else
            SaveReportFile(target, page);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    // The desktop's opener, started directly (never through a shell).
    if (parser.isSet(open))
        QProcess::startDetached(QStringLiteral("xdg-open"),
                                {QUrl::fromLocalFile(QDir(target).absolutePath()).toString()});
    out(target);
    return Success;
}
