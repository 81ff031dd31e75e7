#pragma once

#include "core/platform/Prompter.h"

#include <QPointer>

class Dialogs;
class TfrmProgress;
class QWidget;

// The desktop's answer to the core's questions: message boxes owned by the
// main window, the progress window, the system clipboard.
class GuiPrompter : public Prompter
{
public:
    explicit GuiPrompter(Dialogs &dialogs) : m_dialogs(dialogs) {}

    // Both are created after the data module that uses this prompter.
    void setOwner(QWidget *owner) { m_owner = owner; }
    void setProgressWindow(TfrmProgress *progress) { m_progress = progress; }

    Answer ask(Kind kind, const QString &text, Buttons buttons) override;
    void showProgress(const QString &operation, const QString &detail, double position) override;
    void hideProgress() override;
    bool showCancellableProgress(const QString &operation, const QString &detail, double position) override;
    void setClipboardText(const QString &text) override;

private:
    Dialogs &m_dialogs;
    QPointer<QWidget> m_owner;
    QPointer<TfrmProgress> m_progress;
};
