#pragma once

#include "core/platform/Prompter.h"
#include "gui/app/CrashReport.h"

#include <QString>

class QWidget;

// A file to choose: the dialog's caption, the folder it starts in, the name it
// proposes, the filter ("Database (*.pctdb *.db)") and the suffix a typed name
// gets when it has none.
struct FileRequest
{
    QString caption;
    QString folder;
    QString fileName;
    QString filter;
    QString defaultSuffix;
};

// Every modal box the window raises goes through here, so tests can answer
// them by script instead of blocking on a real dialog.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box of the kind with the buttons; the answer.
    virtual Prompter::Answer message(QWidget *parent, Prompter::Kind kind, const QString &text,
                                     Prompter::Buttons buttons) = 0;
    // A titled question without icon, Yes and No with No the default. Doubles
    // that only script message() answer it there, as a confirmation.
    virtual Prompter::Answer questionDefaultNo(QWidget *parent, const QString &title, const QString &text)
    {
        Q_UNUSED(title)
        return message(parent, Prompter::Kind::Confirmation, text, Prompter::Buttons::YesNo);
    }
    // Unsaved changes: Save (Yes), Discard (No) or Cancel, Escape being Cancel.
    // Doubles that only script message() answer it there.
    virtual Prompter::Answer saveDiscardCancel(QWidget *parent, const QString &text)
    {
        return message(parent, Prompter::Kind::Confirmation, text, Prompter::Buttons::YesNoCancel);
    }
    // The chosen path, empty when cancelled.
    virtual QString openFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    // A folder to choose, starting at `folder`; empty when cancelled. Doubles
    // that script no folders cancel.
    virtual QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder)
    {
        Q_UNUSED(parent)
        Q_UNUSED(caption)
        Q_UNUSED(folder)
        return QString();
    }
    // The crash-report window, modal.
    virtual void crashReport(QWidget *parent, const CrashReport &report) = 0;
    // A warning whose text the user may copy, with a button that puts
    // `copyText` on the clipboard. Doubles without it record a warning.
    virtual void messageWithCopy(QWidget *parent, const QString &text, const QString &copyCaption,
                                 const QString &copyText)
    {
        Q_UNUSED(copyCaption)
        Q_UNUSED(copyText)
        message(parent, Prompter::Kind::Warning, text, Prompter::Buttons::Ok);
    }
};

class Shell;

// The real boxes and file dialogs.
class WidgetDialogs : public Dialogs
{
public:
    explicit WidgetDialogs(Shell &shell) : m_shell(shell) {}

    Prompter::Answer message(QWidget *parent, Prompter::Kind kind, const QString &text,
                             Prompter::Buttons buttons) override;
    Prompter::Answer questionDefaultNo(QWidget *parent, const QString &title, const QString &text) override;
    Prompter::Answer saveDiscardCancel(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const FileRequest &request) override;
    QString saveFile(QWidget *parent, const FileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder) override;
    void crashReport(QWidget *parent, const CrashReport &report) override;
    void messageWithCopy(QWidget *parent, const QString &text, const QString &copyCaption,
                         const QString &copyText) override;

    // Caption of the box of a kind: "Warning", "Error", "Information", "Confirm".
    static QString kindCaption(Prompter::Kind kind);

private:
    Shell &m_shell;
};
