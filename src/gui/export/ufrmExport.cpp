/*
 * Holds the report template's path, Reports/Contract.html under the application folder, and the
 * output folder. It delegates building a contract's page to the report code, which either opens
 * the page through the shell or writes it as a PDF.
 */
#include "gui/export/ufrmExport.h"

#include "core/export/ContractReport.h"
#include "core/register/uDataModule.h"
#include "print/ReportPdf.h"

#include <QDir>

TfrmExport::TfrmExport(TfrmDataModule &dataModule, Clock &clock, Shell &shell, const QString &appDir)
    : m_dm(dataModule), m_clock(clock), m_shell(shell),
      m_templateFile(QDir(appDir).filePath(QStringLiteral("Reports/Contract.html"))),
      m_outputFolder(reportOutputFolder())
{
}

QString TfrmExport::BuildContractReport(int contractId)
{
    bool opened = false;
    const QString file = ::BuildContractReport(m_dm.ADOConnection(), contractId, m_templateFile,
                                               m_outputFolder, m_clock, m_shell, &opened);
    // The builder's opened flag decides the result: empty when a program took the file, otherwise
    // the path so the caller can show it.
    return opened ? QString() : file;
}

void TfrmExport::SaveContractReportPdf(int contractId, const QString &pdfFile)
{
    // The PDF path builds the page in memory and uses neither the output folder nor the shell.
    WriteHtmlAsPdf(BuildContractReportPage(m_dm.ADOConnection(), contractId, m_templateFile, m_clock),
                   pdfFile);
}
