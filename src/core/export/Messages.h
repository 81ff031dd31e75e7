#pragma once

#include <QString>

// Texts of the export and report commands, for the window and the command line alike.
namespace ExportMessages {

inline QString noContractSelected()
{
    return QStringLiteral("A contract must be selected in the grid-view to run this report.");
}
inline QString writeFailed(const QString &reason)
{
    return QStringLiteral("The file could not be written: %1").arg(reason);
}
inline QString cannotCreate(const QString &file, const QString &reason)
{
    return QStringLiteral("The file \"%1\" could not be written: %2").arg(file, reason);
}
inline QString templateMissing(const QString &file, const QString &reason)
{
    return QStringLiteral("The report template \"%1\" could not be read: %2").arg(file, reason);
}
inline QString workbookFailed(const QString &reason)
{
    return QStringLiteral("The workbook could not be written: %1").arg(reason);
}
inline QString pdfFailed(const QString &file)
{
    return QStringLiteral("The PDF file \"%1\" could not be written.").arg(file);
}
inline QString progressTitle()
{
    return QStringLiteral("Exporting the contract list");
}
inline QString progressDetail(qint64 done, qint64 total)
{
    return QStringLiteral("%1 of %2 rows").arg(done).arg(total);
}
inline QString cancelled()
{
    return QStringLiteral("The export was cancelled; no file was written.");
}

} // namespace ExportMessages
