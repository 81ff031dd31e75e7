#pragma once

#include "core/platform/Prompter.h"

#include <QPointer>
#include <QTimer>

class Dialogs;
class TfrmProgress;
class QDialog;
class QWidget;

// The desktop's answer to the core's questions: message boxes owned by the
// main window, the progress window, the system clipboard.
class GuiPrompter : public Prompter
{
public:
    explicit GuiPrompter(Dialogs &dialogs);
    ~GuiPrompter() override;

    // Both are created after the data module that uses this prompter.
    void setOwner(QWidget *owner) { m_owner = owner; }
    void setProgressWindow(TfrmProgress *progress) { m_progress = progress; }

    Answer ask(Kind kind, const QString &text, Buttons buttons) override;
    void showProgress(const QString &operation, const QString &detail, double position) override;
    void hideProgress() override;
    bool showCancellableProgress(const QString &operation, const QString &detail, double position) override;
    void setClipboardText(const QString &text) override;
    std::optional<QString> askPassword(const QString &prompt) override;
    // `work` runs on a thread of its own; a busy cursor at once, after a
    // moment a window saying what is awaited. Until it shows, the user's
    // input waits; the windows keep repainting throughout.
    void waitFor(const QString &text, const std::function<void()> &work) override;
    QDialog *waitForWindow() const { return m_workWindow; }

    // While the engine waits for another user's lock: a busy cursor at once,
    // after half a second the waiting window, whose Cancel ends the wait
    // (false); the window keeps repainting meanwhile. Both go once the
    // statement stops waiting.
    bool lockWait(int waitedMs);
    QDialog *lockWaitWindow() const { return m_waitWindow; }

private:
    void endLockWait();

    Dialogs &m_dialogs;
    QPointer<QWidget> m_owner;
    QPointer<TfrmProgress> m_progress;
    QPointer<QDialog> m_waitWindow;
    QPointer<QDialog> m_workWindow;
    QTimer m_waitEnded;
    bool m_waiting = false;
    bool m_waitCancelled = false;
};
