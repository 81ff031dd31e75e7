/*
 * Builds the user-visible texts of the export and report commands, each through
 * QCoreApplication::translate under the "ExportMessages" context, so a loaded translation replaces
 * the English. Placeholders are filled with arg after translation, so a translated text may place
 * them in any order.
 */
#include "core/export/Messages.h"

#include <QCoreApplication>

namespace ExportMessages {

QString noContractSelected()
{
    return QCoreApplication::translate("ExportMessages",
                                       "A contract must be selected in the grid-view to run this report.");
}
QString writeFailed(const QString &reason)
{
    return QCoreApplication::translate("ExportMessages", "The file could not be written: %1").arg(reason);
}
QString cannotCreate(const QString &file, const QString &reason)
{
    // The two-argument arg fills %1 and %2 in one pass, so a file name that itself contains "%2"
    // is not substituted a second time.
    return QCoreApplication::translate("ExportMessages", "The file \"%1\" could not be written: %2")
        .arg(file, reason);
}
QString templateMissing(const QString &file, const QString &reason)
{
    return QCoreApplication::translate("ExportMessages", "The report template \"%1\" could not be read: %2")
        .arg(file, reason);
}
QString workbookFailed(const QString &reason)
{
    return QCoreApplication::translate("ExportMessages", "The workbook could not be written: %1").arg(reason);
}
QString pdfFailed(const QString &file)
{
    return QCoreApplication::translate("ExportMessages", "The PDF file \"%1\" could not be written.")
        .arg(file);
}
QString progressTitle()
{
    return QCoreApplication::translate("ExportMessages", "Exporting the contract list");
}
QString progressDetail(qint64 done, qint64 total)
{
    // Chained arg fills the lowest placeholder first: done 4096 and total 20000 give "4096 of
    // 20000 rows".
    return QCoreApplication::translate("ExportMessages", "%1 of %2 rows").arg(done).arg(total);
}
QString cancelled()
{
    return QCoreApplication::translate("ExportMessages", "The export was cancelled; no file was written.");
}

} // namespace ExportMessages
