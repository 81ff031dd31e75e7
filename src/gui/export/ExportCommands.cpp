/*
 * Builds the main window's export and report actions, runs each one through the error reporter's
 * guard, and works them against the contract grid and the data module. Grid export turns the
 * header's visible columns into an ExportTable for the export routine. The report commands take
 * the focused contract's ID and delegate to TfrmExport. The calendar export writes the grid
 * model's list as iCalendar. All three save dialogs share the last folder chosen in this object,
 * while only the grid export also remembers the file name.
 */
#include "gui/export/ExportCommands.h"

#include "gui/contracts/ContractsPage.h"

#include "core/calendar/CalendarFeed.h"
#include "core/export/Messages.h"
#include "core/prefs/UserRegistry.h"
#include "core/register/uDataModule.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/NotOpened.h"
#include "gui/app/ufrmMain.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/GridIcons.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>

#include "core/platform/Clock.h"

namespace {

// The report's PDF is offered under the contract's name, less what a file
// name cannot hold.
QString reportFileName(const QString &contractName, int id)
{
    // Matches slashes, backslashes, colons, wildcards, quotes, angle brackets, the pipe and
    // control characters 0–31. It is static, so the pattern is compiled only once.
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    // Each unfit character becomes a space, and simplified then trims the ends and collapses runs
    // of spaces: "A/B: C" → "A B  C" → "A B C".
    QString name = QString(contractName).replace(unfit, QStringLiteral(" ")).simplified();
    // Leading dots are stripped one at a time, so "..x" becomes "x" and ".." becomes empty.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A name made only of unfit characters, such as "///", ends up empty and falls back to the ID,
    // for example "Contract 42".
    if (name.isEmpty())
        name = QStringLiteral("Contract %1").arg(id);
    return name + QStringLiteral(".pdf");
}

} // namespace

// Parented to the main window, so this object is deleted along with it. m_frmExport gets appDir,
// from which it finds the report template.
ExportCommands::ExportCommands(const Services &services)
    : QObject(&services.main), m_s(services),
      m_frmExport(services.dataModule, services.clock, services.shell, services.appDir)
{
    m_menuBarMenu = new QMenu(tr("Export Grid"), &m_s.main);
    m_menuBarMenu->setObjectName(QStringLiteral("menExportGrid"));
    m_menuBarMenu->setIcon(GridIcons::exportGrid());
    // One action per format, in allExportFormats order. The object name is "btnExport" plus the
    // caption, so it changes whenever a caption changes. Each action is listed in m_exportActions
    // for the ribbon and is also added to the menu bar menu.
    for (const ExportFormat format : allExportFormats) {
        const QString caption = QLatin1String(exportFormatInfo(format).caption);
        QAction *action =
            command(caption, QStringLiteral("btnExport") + caption, [this, format] { ExportGrid(format); });
        m_exportActions << action;
        m_menuBarMenu->addAction(action);
        m_s.main.addConnectedCommand(action);
    }
    // The grid's contracts as calendar events, beside the grid's formats.
    m_actCalendar = command(tr("Calendar (iCalendar)..."), QStringLiteral("btnExportCalendar"),
                            [this] { ExportCalendar(); });
    m_exportActions << m_actCalendar;
    m_menuBarMenu->addAction(m_actCalendar);
    m_s.main.addConnectedCommand(m_actCalendar);
    m_actSelectedContract = command(tr("Selected Contract"), QStringLiteral("btnSelectedContract"),
                                    [this] { ReportSelectedContract(); });
    m_actSelectedContract->setIcon(GridIcons::report());
    m_actSavePdf = command(tr("Save as PDF..."), QStringLiteral("btnSaveReportPdf"),
                           [this] { SaveSelectedContractAsPdf(); });
    m_actSavePdf->setIcon(GridIcons::report());
    m_s.main.addConnectedCommand(m_actSavePdf);
    // Runs the same handler as "Selected Contract": it opens the report of the focused contract.
    m_actOpenInBrowser = command(tr("Open Contract in Browser"), QStringLiteral("menGridOpenInBrowser"),
                                 [this] { ReportSelectedContract(); });
    m_actOpenInBrowser->setIcon(GridIcons::report());
}

QAction *ExportCommands::command(const QString &caption, const QString &objectName,
                                 std::function<void()> handler)
{
    // The actions are parented to the main window. Each handler is wrapped by errors.guarded
    // before it is connected to triggered.
    auto *action = new QAction(caption, &m_s.main);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, m_s.errors.guarded(std::move(handler)));
    return action;
}

void ExportCommands::ExportGrid(ExportFormat format)
{
    // One dialog for every format: it offers the name and folder last chosen.
    FileRequest request;
    request.caption = tr("Export Grid");
    request.folder = m_lastFolder;
    request.fileName = m_lastFileName;
    request.filter = exportDialogFilter(format);
    request.defaultSuffix = QLatin1String(exportFormatInfo(format).extension);
    const QString chosen = m_s.dialogs.saveFile(&m_s.main, request);
    // An empty result ends here and leaves the remembered folder and name unchanged.
    if (chosen.isEmpty())
        return;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    // The name is remembered as chosen, extension included, and is offered the next time the grid
    // is exported.
    m_lastFileName = QFileInfo(chosen).fileName();
    ExportGridTo(chosen, format);
}

ExportOutcome ExportCommands::ExportGridTo(const QString &chosen, ExportFormat format)
{
    ContractGrid *grid = m_s.main.contracts().grid();
    ContractGridModel *model = grid->model();
    QHeaderView *header = grid->view()->header();
    ExportTable table;
    table.list = &model->list();
    // The shown columns in the order the user sees them.
    for (int v = 0; v < header->count(); ++v) {
        // logicalIndex maps a visual position to a model section. If section 2 was dragged to the
        // front and section 1 is hidden, the columns come out as 2, then 0.
        const int section = header->logicalIndex(v);
        if (!header->isSectionHidden(section))
            table.columns.push_back(&ContractColumns::info(section));
    }
    table.groups = &model->groups();
    // The title is "Contracts - " followed by the database's file name without its folder.
    table.title = QStringLiteral("Contracts - ") + QFileInfo(m_s.dataModule.DatabasePath()).fileName();
    table.exported = m_s.clock.now();
    ExportOptions options;
    options.prompter = &m_s.prompter;
    // exportFileName swaps the chosen extension for the format's own. ExportGrid ignores the
    // returned outcome; the outcome only reaches callers that use ExportGridTo directly.
    return ::ExportGrid(exportFileName(chosen, format), format, table, options);
}

std::optional<int> ExportCommands::focusedContract()
{
    ContractGrid *grid = m_s.main.contracts().grid();
    // Both a valid current index and at least one selected row are needed; otherwise the user sees
    // the information box and gets nullopt.
    if (!grid->view()->currentIndex().isValid() || grid->selectedCount() == 0) {
        m_s.dialogs.message(&m_s.main, Prompter::Kind::Information, ExportMessages::noContractSelected(),
                            Prompter::Buttons::Ok);
        return std::nullopt;
    }
    return m_s.main.contracts().SelectedContractID();
}

void ExportCommands::ReportSelectedContract()
{
    const std::optional<int> id = focusedContract();
    // A negative ID, as on a group row, returns silently with no message, unlike the case where
    // nothing is selected.
    if (!id || *id < 0)
        return;
    // The result is empty when a program opened the page; otherwise it is the written file's path,
    // which NotOpened shows to the user.
    const QString notOpened = m_frmExport.BuildContractReport(*id);
    if (!notOpened.isEmpty())
        NotOpened::tell(m_s.dialogs, &m_s.main, notOpened);
}

void ExportCommands::SaveSelectedContractAsPdf()
{
    const std::optional<int> id = focusedContract();
    if (!id || *id < 0)
        return;
    FileRequest request;
    request.caption = tr("Save Report as PDF");
    request.folder = m_lastFolder;
    // The suggested name comes from the selected contract's name, cleaned by reportFileName. This
    // name is not remembered, but the folder is.
    request.fileName = reportFileName(m_s.main.contracts().grid()->selectedContractName(), *id);
    request.filter = tr("PDF File (*.pdf);;All Files (*)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString chosen = m_s.dialogs.saveFile(&m_s.main, request);
    if (chosen.isEmpty())
        return;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    // The folder is remembered before the PDF is written, so it is kept even if writing fails.
    m_frmExport.SaveContractReportPdf(*id, chosen);
}

void ExportCommands::ExportCalendar()
{
    FileRequest request;
    request.caption = tr("Export Calendar");
    request.folder = m_lastFolder;
    request.filter = tr("iCalendar File (*.ics);;All Files (*)");
    request.defaultSuffix = QStringLiteral("ics");
    const QString chosen = m_s.dialogs.saveFile(&m_s.main, request);
    if (chosen.isEmpty())
        return;
    m_lastFolder = QFileInfo(chosen).absolutePath();
    CalendarOptions options;
    // When ParseAlarmDays gives no value for the stored text, the export uses a single alarm 7
    // days before.
    options.alarmDaysBefore =
        ParseAlarmDays(m_s.main.services().registry.ReadCalendarAlarmDays()).value_or(QList<int>{7});
    options.registerName = CalendarRegisterName(m_s.dataModule.DatabasePath());
    const CalendarReport report =
        ::ExportCalendar(m_s.dataModule.ADOConnection(), m_s.main.contracts().grid()->model()->list(), chosen,
                         options, m_s.clock);
    // For a report of 3, 2 and 4 this reads: "3 end date(s) and 2 review date(s) of 4 contract(s)
    // were written to …".
    QString text = tr("%1 end date(s) and %2 review date(s) of %3 contract(s) were written to %4.")
                       .arg(report.endEvents)
                       .arg(report.reviewEvents)
                       .arg(report.contracts)
                       .arg(chosen);
    // The note on unreadable dates is added only when at least one termination date was left out.
    if (report.unreadableDates > 0)
        text += QStringLiteral("\n\n") +
                tr("%1 termination date(s) could not be read and were left out.").arg(report.unreadableDates);
    m_s.dialogs.message(&m_s.main, Prompter::Kind::Information, text, Prompter::Buttons::Ok);
}
