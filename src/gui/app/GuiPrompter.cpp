/*
 * Answers the core's prompts on the desktop: questions and passwords go to dialogs owned by
 * m_owner, and progress goes to the progress window when one is set. waitFor runs work on a worker
 * thread while the GUI thread keeps handling events. The engine calls lockWait repeatedly during a
 * lock wait. Each call restarts the single-shot m_waitEnded timer, so the wait ends 150 ms after
 * the calls stop. Both wait windows are created on first use and then reused.
 */
#include "gui/app/GuiPrompter.h"

#include "gui/app/Dialogs.h"
#include "gui/app/ServerDialogs.h"
#include "gui/app/uFrmProgress.h"

#include "core/db/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

namespace {

// A small modal window that says what the program waits for, in the label `labelName`.
QDialog *newWaitWindow(QWidget *owner, const QString &name, const QString &labelName)
{
    auto *window = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(name);
    window->setWindowTitle(QStringLiteral("Pactora"));
    window->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(window);
    auto *label = new QLabel(window);
    label->setObjectName(labelName);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return window;
}

} // namespace

GuiPrompter::GuiPrompter(Dialogs &dialogs) : m_dialogs(dialogs)
{
    // The engine asks every 20 ms or so while it waits; a pause longer than
    // this means the statement has stopped waiting.
    m_waitEnded.setSingleShot(true);
    m_waitEnded.setInterval(150);
    // When the timer fires, no lockWait call came for 150 ms; endLockWait then hides the window
    // and restores the cursor.
    QObject::connect(&m_waitEnded, &QTimer::timeout, [this] { endLockWait(); });
}

GuiPrompter::~GuiPrompter()
{
    // The busy cursor that lockWait pushed is popped before destruction, so it is not left on the
    // cursor stack.
    endLockWait();
    // If the owner already deleted the window, the QPointer is null and this does nothing.
    delete m_waitWindow;
}

Prompter::Answer GuiPrompter::ask(Kind kind, const QString &text, Buttons buttons)
{
    return m_dialogs.message(m_owner.data(), kind, text, buttons);
}

void GuiPrompter::showProgress(const QString &operation, const QString &detail, double position)
{
    if (m_progress)
        m_progress->ShowProgress(operation, detail, nullptr, position);
}

bool GuiPrompter::showCancellableProgress(const QString &operation, const QString &detail, double position)
{
    // With no progress window set, the answer is always true.
    return !m_progress || m_progress->ShowCancellableProgress(operation, detail, position);
}

void GuiPrompter::hideProgress()
{
    if (m_progress)
        m_progress->HideProgress();
}

void GuiPrompter::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

std::optional<QString> GuiPrompter::askPassword(const QString &prompt)
{
    return PasswordDialog::ask(m_owner.data(), prompt);
}

void GuiPrompter::waitFor(const QString &text, const std::function<void()> &work)
{
    // done and failure live on this stack frame. The join below keeps them alive until the worker
    // is finished with them, and failure is read only after that join.
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // Wakes the loop below.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    if (!m_workWindow) {
        m_workWindow =
            newWaitWindow(m_owner.data(), QStringLiteral("frmServerWait"), QStringLiteral("lblServerWait"));
        // Moving while the server is awaited: the window is alive.
        auto *busy = new QProgressBar(m_workWindow);
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        m_workWindow->layout()->addWidget(busy);
    }
    // The window is reused, so its text is set again on each call.
    m_workWindow->findChild<QLabel *>(QStringLiteral("lblServerWait"))->setText(text);
    // A server that answers at once shows no window.
    QTimer showWindow;
    showWindow.setSingleShot(true);
    QObject::connect(&showWindow, &QTimer::timeout, m_workWindow, [this] { m_workWindow->show(); });
    showWindow.start(400);
    while (!done) {
        // The user's clicks and keys wait while no (modal) window shows that
        // the program is busy, so no command starts in the middle of this one.
        QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
        if (!m_workWindow || !m_workWindow->isVisible())
            flags |= QEventLoop::ExcludeUserInputEvents;
        // WaitForMoreEvents blocks until an event arrives. Once done is set, the worker's queued
        // empty call is such an event, so the loop checks done again without spinning.
        QCoreApplication::processEvents(flags);
    }
    // The join must come before failure is read or the stack frame is left.
    worker.join();
    showWindow.stop();
    if (m_workWindow)
        m_workWindow->hide();
    QApplication::restoreOverrideCursor();
    // The work's exception is raised on the calling thread, after the cursor and window are
    // restored, as if work had run here.
    if (failure)
        std::rethrow_exception(failure);
}

bool GuiPrompter::lockWait(int waitedMs)
{
    // Only the first call of a wait pushes the busy cursor. endLockWait pops it exactly once.
    if (!m_waiting) {
        m_waiting = true;
        m_waitCancelled = false;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    m_waitEnded.start();
    // With calls at waitedMs 20, 40 and so on, nothing shows before 500. After that the window
    // opens once. After a Cancel, m_waitCancelled keeps the window closed for the rest of this
    // wait.
    if (waitedMs >= 500 && !m_waitCancelled && !(m_waitWindow && m_waitWindow->isVisible())) {
        if (!m_waitWindow) {
            m_waitWindow =
                newWaitWindow(m_owner.data(), QStringLiteral("frmLockWait"), QStringLiteral("lblLockWait"));
            m_waitWindow->findChild<QLabel *>()->setText(DbMessages::waitingForOtherUser());
            auto *cancel =
                new QPushButton(QCoreApplication::translate("GuiPrompter", "Cancel"), m_waitWindow);
            cancel->setObjectName(QStringLiteral("btnLockWaitCancel"));
            m_waitWindow->layout()->addWidget(cancel);
            m_waitWindow->layout()->setAlignment(cancel, Qt::AlignRight);
            QObject::connect(cancel, &QPushButton::clicked, m_waitWindow, [this] {
                m_waitCancelled = true;
                m_waitWindow->hide();
            });
        }
        m_waitWindow->show();
    }
    // Repaint; while the waiting window is up (modal) its Cancel can be clicked.
    const bool windowUp = m_waitWindow && m_waitWindow->isVisible();
    QCoreApplication::processEvents(windowUp ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // A Cancel click is delivered by processEvents above and noticed here. The wait then ends at
    // once instead of waiting for the timer.
    if (m_waitCancelled) {
        endLockWait();
        return false;
    }
    return true;
}

void GuiPrompter::endLockWait()
{
    m_waitEnded.stop();
    if (m_waitWindow)
        m_waitWindow->hide();
    // The m_waiting check makes repeated calls harmless, so the timer, Cancel and the destructor
    // can all call this.
    if (m_waiting) {
        m_waiting = false;
        QApplication::restoreOverrideCursor();
    }
}
