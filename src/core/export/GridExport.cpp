/*
 * Writes the contract grid to a file in one of five formats, all through one QSaveFile so the
 * target is replaced only on commit. Text, HTML, XML and CSV stream through an ExportOutput
 * straight into the save file. Excel is first written as a workbook in a per-process temporary
 * folder and then copied in. When a prompter is given and the rows reach options.progressFromRows,
 * the table's progress callback drives a cancellable display and turns a cancel into Cancelled,
 * which ExportGrid catches to discard the file.
 */
#include "core/export/GridExport.h"

#include "core/Error.h"
#include "core/export/ExportOutput.h"
#include "core/export/Messages.h"
#include "core/platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <limits>
#include <signal.h>
#include <unistd.h>

namespace {

// This table is indexed by the ExportFormat value, so its order must match the enum.
constexpr ExportFormatInfo formats[] = {
    {"Text", "Text File|*.txt|All Files|*.*", "txt", "text"},
    {"HTML", "HTML File|*.html|All Files|*.*", "html", "html"},
    // The binary .xls format is obsolete: Excel files are written as .xlsx.
    {"Excel", "Excel File|*.xlsx|All Files|*.*", "xlsx", "xlsx"},
    {"XML", "XML File|*.xml|All Files|*.*", "xml", "xml"},
    {"CSV", "CSV File|*.csv|All Files|*.*", "csv", "csv"},
};

// Thrown from inside the progress callback to unwind the writer, and caught only in ExportGrid.
struct Cancelled
{
};

// The workbook is put together in a folder of its own in the temporary
// folder, named after the process, so that a later export can tell one
// that a killed run left behind.
const QString workPrefix = QStringLiteral("pactora-export-");

// Removes the work folders of this user's exports whose process is gone.
void removeStaleWorkFolders()
{
    const QDir tmp(QDir::tempPath());
    const QFileInfoList entries =
        tmp.entryInfoList({workPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        // Symlinks and folders owned by other users are skipped.
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        bool ok = false;
        // The part after the prefix, up to the first dash, is the pid, so "1234-Ab3xYz" gives
        // 1234.
        const qint64 pid =
            entry.fileName().mid(workPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        // Still running (or another user's process of that number): kept.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(entry.filePath()).removeRecursively();
    }
}

// Copies the finished workbook into the save file.
void copyInto(const QString &from, QSaveFile &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw PctError(ExportMessages::workbookFailed(in.errorString()), ErrorType::os());
    ExportOutput out(&to);
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw PctError(ExportMessages::workbookFailed(in.errorString()), ErrorType::os());
        if (n == 0)
            break;
        // Each read of up to 64 KiB is appended, and endRecord flushes once Chunk is reached, so
        // memory stays bounded.
        out.latin1(buffer, size_t(n));
        out.endRecord();
    }
    out.flush();
}

} // namespace

const ExportFormatInfo &exportFormatInfo(ExportFormat format)
{
    return formats[int(format)];
}

bool exportFormatFromName(const QString &name, ExportFormat *format)
{
    // The short name is matched without regard to case, so "csv" gives ExportFormat::CSV. With no
    // match, format is left untouched and false is returned.
    for (const ExportFormat f : allExportFormats) {
        if (name.compare(QLatin1String(exportFormatInfo(f).name), Qt::CaseInsensitive) == 0) {
            *format = f;
            return true;
        }
    }
    return false;
}

QString exportDialogFilter(ExportFormat format)
{
    const QStringList parts = QString::fromLatin1(exportFormatInfo(format).filter).split(QLatin1Char('|'));
    QStringList filters;
    // Label and pattern pairs become Qt filters: "Text File|*.txt|All Files|*.*" gives "Text File
    // (*.txt);;All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") +
                       (parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1]) +
                       QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

QString exportFileName(const QString &chosen, ExportFormat format)
{
    // The extension is what follows the last dot of the name, not of the folders.
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name is ignored, so for CSV "/a.b/report" gives "/a.b/report.csv" and
    // "/x/r.txt" gives "/x/r.csv".
    const QString stem = dot > slash ? chosen.left(dot) : chosen;
    return stem + QLatin1Char('.') + QLatin1String(exportFormatInfo(format).extension);
}

ExportOutcome ExportGrid(const QString &fileName, ExportFormat format, ExportTable table,
                         const ExportOptions &options)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw PctError(ExportMessages::cannotCreate(fileName, file.errorString()), ErrorType::os());
    Prompter *prompter = options.prompter;
    const qint64 rows = table.list->shownCount();
    const bool showProgress = prompter && rows >= options.progressFromRows;
    if (showProgress) {
        table.progress = [prompter](qint64 done, qint64 total) {
            // The percentage is done over total; a total of zero shows 100.
            if (!prompter->showCancellableProgress(ExportMessages::progressTitle(),
                                                   ExportMessages::progressDetail(done, total),
                                                   total > 0 ? 100.0 * double(done) / double(total) : 100.0))
                throw Cancelled();
        };
    }
    try {
        // The display shows at 0 before any writing, so a cancel there discards an empty file.
        if (showProgress)
            table.progress(0, rows);
        if (format == ExportFormat::Excel) {
            removeStaleWorkFolders();
            // QTemporaryDir replaces XXXXXX with a unique suffix and removes the folder when work
            // goes out of scope, after the copy.
            QTemporaryDir work(QDir::tempPath() + QLatin1Char('/') + workPrefix +
                               QString::number(QCoreApplication::applicationPid()) +
                               QStringLiteral("-XXXXXX"));
            if (!work.isValid())
                throw PctError(ExportMessages::workbookFailed(work.errorString()), ErrorType::os());
            const QString workbook = work.filePath(QStringLiteral("export.xlsx"));
            writeXlsxTable(workbook, table);
            copyInto(workbook, file);
        } else {
            ExportOutput out(&file);
            switch (format) {
            case ExportFormat::Text:
                writeTextTable(out, table);
                break;
            case ExportFormat::HTML:
                writeHtmlTable(out, table);
                break;
            case ExportFormat::XML:
                writeXmlTable(out, table);
                break;
            case ExportFormat::CSV:
                writeCsvTable(out, table);
                break;
            // Excel is handled above; this case only keeps the switch covering every format.
            case ExportFormat::Excel:
                break;
            }
        }
    } catch (const Cancelled &) {
        // After cancelWriting the save file leaves the target untouched.
        file.cancelWriting();
        if (showProgress)
            prompter->hideProgress();
        return ExportOutcome::Cancelled;
    } catch (...) {
        file.cancelWriting();
        if (showProgress)
            prompter->hideProgress();
        throw;
    }
    if (showProgress)
        prompter->hideProgress();
    // Only this commit replaces the target, after the progress display is hidden.
    if (!file.commit())
        throw PctError(ExportMessages::cannotCreate(fileName, file.errorString()), ErrorType::os());
    return ExportOutcome::Written;
}
