#pragma once

#include "gui/app/CrashReport.h"

#include <QDialog>

class Dialogs;
class QPlainTextEdit;
class Shell;

// Shown for an error nobody handled while error reporting is on: what went
// wrong, where, and on what; the user can copy it, save it or mail it to us.
class CrashReportDialog : public QDialog
{
    Q_OBJECT
public:
    CrashReportDialog(CrashReport report, Dialogs &dialogs, Shell &shell, QWidget *parent = nullptr);

    const CrashReport &report() const { return m_report; }
    // The mailto: text "Send by e-mail" hands to the desktop.
    QString mailtoText() const;

    void btnCopyClick();
    void btnSaveClick();
    void btnSendEmailClick();

private:
    CrashReport m_report;
    Dialogs &m_dialogs;
    Shell &m_shell;
};
