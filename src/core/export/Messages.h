#pragma once

#include <QString>

// Texts of the export and report commands, for the window and the command line alike.
namespace ExportMessages {

QString noContractSelected();
QString writeFailed(const QString &reason);
QString cannotCreate(const QString &file, const QString &reason);
QString templateMissing(const QString &file, const QString &reason);
QString workbookFailed(const QString &reason);
QString pdfFailed(const QString &file);
QString progressTitle();
QString progressDetail(qint64 done, qint64 total);
QString cancelled();

} // namespace ExportMessages
