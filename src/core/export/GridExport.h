#pragma once

#include "core/export/TableWriters.h"

#include <QString>

class Prompter;

// The commands of the "Export Grid" drop-down.
enum class ExportFormat
{
    Text,
    HTML,
    Excel,
    XML,
    CSV
};

struct ExportFormatInfo
{
    const char *caption;   // the command's caption
    const char *filter;    // the save dialog's filter: description|pattern pairs
    const char *extension; // of the written file
    const char *name;      // the command line's --format word
};
const ExportFormatInfo &exportFormatInfo(ExportFormat format);
constexpr ExportFormat allExportFormats[] = {ExportFormat::Text, ExportFormat::HTML, ExportFormat::Excel,
                                             ExportFormat::XML, ExportFormat::CSV};
bool exportFormatFromName(const QString &name, ExportFormat *format);
// The save dialog's filter in Qt's form: "Text File (*.txt);;All Files (*)".
QString exportDialogFilter(ExportFormat format);

// The chosen name with its extension replaced by the format's (a name without
// one gains it): "list.csv" chosen for Text is written as "list.txt".
QString exportFileName(const QString &chosen, ExportFormat format);

enum class ExportOutcome
{
    Written,
    Cancelled
};

struct ExportOptions
{
    // Shows progress with Cancel for lists of at least progressFromRows rows.
    Prompter *prompter = nullptr;
    qint64 progressFromRows = 20000;
};

// Writes the table to `fileName` in the format, through a save file: a failed
// or cancelled export leaves an earlier file of that name as it was and no
// partial file behind. Failures raise PctError.
ExportOutcome ExportGrid(const QString &fileName, ExportFormat format, ExportTable table,
                         const ExportOptions &options = {});
