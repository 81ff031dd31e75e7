#pragma once

#include <QObject>

class QAction;
class QToolButton;
class TfrmMain;

// Error reporting: the ribbon's and the menu bar's "Enable Error Report"
// switches, which show one state, and the test errors that try the report.
class ErrorReportCommands : public QObject
{
    Q_OBJECT
public:
    explicit ErrorReportCommands(TfrmMain &shell);

    bool ErrorReportEnabled() const { return m_enabled; }
    void setErrorReportEnabled(bool enabled);
    // An error nobody handles, so that the error reporter shows its window.
    [[noreturn]] void RaiseTestError();

private:
    void showState();

    TfrmMain &m_shell;
    bool m_enabled = false;
    QAction *m_btnEnableErrorReport = nullptr;
    QAction *m_menDebugToggle = nullptr;
    QAction *m_menTestReport = nullptr;
    QAction *m_btnTestError = nullptr;
    QToolButton *m_btnErrorReporting = nullptr;
};
