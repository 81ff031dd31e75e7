/*
 * Implements report. It builds one contract's report page from the Reports/Contract.html template
 * beside the program and writes it as HTML, or pipes it to the pactora-pdf helper for a PDF. The
 * target path is checked before the register is opened, and any PctError from building or writing
 * becomes an error message with Failure. On success the target path is printed, and with --open
 * the file is handed to xdg-open.
 */
#include "cli/ReportCommand.h"

#include "cli/CliCommon.h"
#include "core/Error.h"
#include "core/export/ContractReport.h"
#include "core/platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUrl>

using namespace Cli;

namespace {

// The PDF is laid out by pactora-pdf beside this program (it needs Qt Gui,
// which no other command loads); its message, if any, is raised here.
void writePdf(const QString &page, const QString &target)
{
    QProcess writer;
    // Separate channels keep stderr apart, so it can be read as the helper's error message.
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    // The helper is looked up in this program's own directory, and the target path is its only
    // argument.
    writer.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pactora-pdf")),
                 {target});
    if (!writer.waitForStarted())
        throw PctError(writer.errorString(), ErrorType::os());
    // The page goes to the helper's stdin as UTF-8. Closing the write channel marks its end.
    writer.write(page.toUtf8());
    writer.closeWriteChannel();
    // -1 means no timeout: the command waits as long as the helper runs.
    writer.waitForFinished(-1);
    if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
        const QString message = QString::fromLocal8Bit(writer.readAllStandardError()).trimmed();
        // The helper's stderr, read in the local 8-bit encoding, is the message. When it is empty,
        // QProcess's errorString is used instead.
        throw PctError(message.isEmpty() ? writer.errorString() : message, ErrorType::os());
    }
}

int report(const ParsedArgs &args)
{
    const QString file = args.value(QStringLiteral("FILE"));
    const int id = int(args.whole(QStringLiteral("contract")));
    // Index 1 of the html/pdf choice is pdf; without --format the default index 0 gives html.
    const bool pdf = args.choice(QStringLiteral("format"), 0) == 1;
    QString target = args.value(QStringLiteral("output"));
    if (target.isEmpty()) {
        // PDF needs an explicit --output. This is a usage error raised before the register is
        // opened. HTML falls back to temp.html in reportOutputFolder.
        if (pdf)
            return args.usageError(QStringLiteral("--format pdf needs --output OUT"));
        target = QDir(reportOutputFolder()).filePath(QStringLiteral("temp.html"));
    }

    SystemClock clock;
    Session session(CliPrompter::Mode::AskTerminal, clock);
    if (!session.dm.OpenDatabase(file))
        return Failure;
    try {
        const QString page =
            BuildContractReportPage(session.dm.ADOConnection(), id,
                                    QDir(appDir()).filePath(QStringLiteral("Reports/Contract.html")), clock);
        if (pdf)
            writePdf(page, target);
        else
            SaveReportFile(target, page);
    } catch (const PctError &e) {
        err(e.message());
        return Failure;
    }
    // The desktop's opener, started directly (never through a shell).
    if (args.isSet(QStringLiteral("open")))
        QProcess::startDetached(QStringLiteral("xdg-open"),
                                {QUrl::fromLocalFile(QDir(target).absolutePath()).toString()});
    // The target path is printed on success, whether or not it was given.
    out(target);
    return Success;
}

} // namespace

Command reportCommand()
{
    return Command::of(
        {{{QStringLiteral("report"),
           QStringLiteral("the one-contract report page (or PDF)"),
           {registerArgument()},
           {Option::whole(QStringLiteral("contract"), QStringLiteral("ID"),
                          QStringLiteral("the contract reported"))
                .range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                .describedAs(QStringLiteral("a contract ID"))
                .needed(),
            Option::text(QStringLiteral("output"), QStringLiteral("OUT"),
                         QStringLiteral("the file written (temp.html in the cache folder unless given)")),
            Option::choice(QStringLiteral("format"), {QStringLiteral("html"), QStringLiteral("pdf")},
                           QStringLiteral("html unless given; pdf needs --output")),
            Option::flag(QStringLiteral("open"), QStringLiteral("open the file with the desktop"))},
           {}},
          report}});
}
