#pragma once

#include <QString>

class Clock;
class Shell;
class TfrmDataModule;

// The report window: created at start-up, never shown; it holds where the
// report's template is and where its page goes.
class TfrmExport
{
public:
    TfrmExport(TfrmDataModule &dataModule, Clock &clock, Shell &shell, const QString &appDir);

    QString templateFile() const { return m_templateFile; }
    QString outputFolder() const { return m_outputFolder; }

    // Builds the contract's page as temp.html and opens it in the browser;
    // the file written when no browser took it, else empty.
    QString BuildContractReport(int contractId);
    // The same page as a PDF file.
    void SaveContractReportPdf(int contractId, const QString &pdfFile);

private:
    TfrmDataModule &m_dm;
    Clock &m_clock;
    Shell &m_shell;
    QString m_templateFile;
    QString m_outputFolder;
};
