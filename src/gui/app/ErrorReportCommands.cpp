/*
 * Error reporting is switched by two checkable actions, one in the ribbon's drop-down and one in
 * the Options menu, and both show the same on/off state. Two test commands throw an unforeseen
 * error. The state lives in m_enabled, and showState copies it onto every control. Construction
 * reads the stored setting, shows it, then resumes or pauses the error reporter. Toggling writes
 * the setting back and switches the reporter the same way.
 */
#include "gui/app/ErrorReportCommands.h"

#include "core/Error.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/ErrorReporter.h"
#include "gui/app/Icons.h"
#include "gui/app/Ribbon.h"
#include "gui/app/ufrmMain.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

ErrorReportCommands::ErrorReportCommands(TfrmMain &shell) : QObject(&shell), m_shell(shell)
{
    // The two switches show one state. Without an icon the menu entry shows its tick.
    m_btnEnableErrorReport = new QAction(tr("Enable Error Report"), &shell);
    m_btnEnableErrorReport->setObjectName(QStringLiteral("btnEnableErrorReport"));
    m_menDebugToggle = new QAction(tr("Enable Error Report"), &shell);
    m_menDebugToggle->setObjectName(QStringLiteral("menDebugToggle"));
    for (QAction *toggle : {m_btnEnableErrorReport, m_menDebugToggle}) {
        toggle->setCheckable(true);
        // triggered() fires only on user action, not on setChecked(), so showState updating the
        // other switch does not loop back here.
        connect(toggle, &QAction::triggered, this,
                [this](bool checked) { m_shell.errors().guard([&] { setErrorReportEnabled(checked); }); });
    }
    m_btnTestError = shell.command(
        tr("Test Error"), QStringLiteral("btnTestError"), [this] { RaiseTestError(); }, Icons::testError());
    m_menTestReport =
        shell.command(tr("Test Report"), QStringLiteral("menTestReport"), [this] { RaiseTestError(); });

    auto *menu = new QMenu(&shell);
    menu->setObjectName(QStringLiteral("mnuErrorReporting"));
    menu->addAction(m_btnEnableErrorReport);
    menu->addAction(m_btnTestError);
    RibbonGroup *configuration =
        shell.ribbon()->group(TfrmMain::OptionsTab, tr("Configuration"), QStringLiteral("grpConfiguration"));
    m_btnErrorReporting = configuration->addLargeDropDown(tr("Error Reporting"), Icons::errorReport(), menu,
                                                          QStringLiteral("btnErrorReporting"));

    QMenu *reporting =
        shell.menu(TfrmMain::Menu::Options)->addMenu(Icons::errorReport(), tr("Error Reporting"));
    reporting->setObjectName(QStringLiteral("ErrorReporting1"));
    reporting->addAction(m_menDebugToggle);
    reporting->addAction(m_menTestReport);

    // The stored setting sets the starting state before any control is shown.
    m_enabled = shell.services().registry.ReadDebugEnable();
    showState();
    if (m_enabled)
        shell.errors().resume();
    else
        shell.errors().pause();
}

void ErrorReportCommands::showState()
{
    m_menDebugToggle->setChecked(m_enabled);
    m_btnEnableErrorReport->setChecked(m_enabled);
    // The test commands are usable only while reporting is on; with it off the test error would
    // get only a plain error box.
    m_menTestReport->setEnabled(m_enabled);
    m_btnTestError->setEnabled(m_enabled);
    m_btnErrorReporting->setToolTip(m_enabled ? tr("Error Reporting: on") : tr("Error Reporting: off"));
}

void ErrorReportCommands::setErrorReportEnabled(bool enabled)
{
    m_enabled = enabled;
    showState();
    // The new setting is stored so the next start reads the same state.
    m_shell.services().registry.WriteDebugEnable(enabled);
    if (enabled)
        m_shell.errors().resume();
    else
        m_shell.errors().pause();
}

void ErrorReportCommands::RaiseTestError()
{
    // A fault on purpose: it must reach the crash report, not a plain box.
    throw PctError(tr("Test error: raised on purpose to try the error report."), ErrorType::general())
        .setForeseen(false);
}
