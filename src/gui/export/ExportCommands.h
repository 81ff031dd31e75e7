#pragma once

#include "core/export/GridExport.h"
#include "gui/export/ufrmExport.h"

#include <QList>
#include <QObject>
#include <QString>

class Clock;
class Dialogs;
class ErrorReporter;
class Prompter;
class QAction;
class QMenu;
class Shell;
class TfrmDataModule;
class TfrmMain;

// The main window's export and report commands: the "Export Grid" entries
// (ribbon drop-down and menu bar), "Selected Contract" and "Save as PDF..."
// of the Reports drop-down, and the grid menu's "Open Contract in Browser".
class ExportCommands : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        TfrmMain &main;
        TfrmDataModule &dataModule;
        Dialogs &dialogs;
        ErrorReporter &errors;
        Prompter &prompter;
        Shell &shell;
        Clock &clock;
        QString appDir;
    };
    explicit ExportCommands(const Services &services);

    const QList<QAction *> &exportActions() const { return m_exportActions; }
    QMenu *menuBarMenu() const { return m_menuBarMenu; }
    QAction *selectedContractAction() const { return m_actSelectedContract; }
    QAction *saveReportPdfAction() const { return m_actSavePdf; }
    QAction *openInBrowserAction() const { return m_actOpenInBrowser; }
    QAction *calendarAction() const { return m_actCalendar; }
    TfrmExport &frmExport() { return m_frmExport; }

    // The grid as shown, to `chosen` (its extension replaced by the format's).
    ExportOutcome ExportGridTo(const QString &chosen, ExportFormat format);
    void ExportGrid(ExportFormat format);
    void ReportSelectedContract();
    void SaveSelectedContractAsPdf();
    // The contracts the grid shows as an iCalendar file the user chooses.
    void ExportCalendar();

private:
    QAction *command(const QString &caption, const QString &objectName, std::function<void()> handler);
    // The focused contract's ID; -1 on a group row; nullopt (after the
    // information box) when no row is focused.
    std::optional<int> focusedContract();

    Services m_s;
    TfrmExport m_frmExport;
    QList<QAction *> m_exportActions;
    QMenu *m_menuBarMenu = nullptr;
    QAction *m_actSelectedContract = nullptr;
    QAction *m_actSavePdf = nullptr;
    QAction *m_actOpenInBrowser = nullptr;
    QAction *m_actCalendar = nullptr;
    QString m_lastFolder;
    QString m_lastFileName;
};
