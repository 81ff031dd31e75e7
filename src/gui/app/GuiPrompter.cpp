#include "gui/app/GuiPrompter.h"

#include "gui/app/Dialogs.h"
#include "gui/app/ServerDialogs.h"
#include "gui/app/uFrmProgress.h"

#include "core/db/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

GuiPrompter::GuiPrompter(Dialogs &dialogs) : m_dialogs(dialogs)
{
    // The engine asks every 20 ms or so while it waits; a pause longer than
    // this means the statement has stopped waiting.
    m_waitEnded.setSingleShot(true);
    m_waitEnded.setInterval(150);
    QObject::connect(&m_waitEnded, &QTimer::timeout, [this] { endLockWait(); });
}

GuiPrompter::~GuiPrompter()
{
    endLockWait();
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
            new QDialog(m_owner.data(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_workWindow->setObjectName(QStringLiteral("frmServerWait"));
        m_workWindow->setWindowTitle(QStringLiteral("Pactora"));
        m_workWindow->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_workWindow);
        auto *label = new QLabel(m_workWindow);
        label->setObjectName(QStringLiteral("lblServerWait"));
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        // Moving while the server is awaited: the window is alive.
        auto *busy = new QProgressBar(m_workWindow);
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        layout->addWidget(busy);
    }
    m_workWindow->findChild<QLabel *>(QStringLiteral("lblServerWait"))->setText(text);
    // A server that answers at once shows no window.
    QTimer showWindow;
    showWindow.setSingleShot(true);
    QObject::connect(&showWindow, &QTimer::timeout, m_workWindow, [this] { m_workWindow->show(); });
    showWindow.start(400);
    while (!done) {
        // The user's clicks and keys wait while no (modal) window shows that
        // the program is busy, so no command starts in the middle of this one.
        const bool windowUp = m_workWindow && m_workWindow->isVisible();
        QCoreApplication::processEvents(windowUp ? QEventLoop::WaitForMoreEvents
                                                 : QEventLoop::WaitForMoreEvents |
                                                       QEventLoop::ExcludeUserInputEvents);
    }
    worker.join();
    showWindow.stop();
    if (m_workWindow)
        m_workWindow->hide();
    QApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
}

bool GuiPrompter::lockWait(int waitedMs)
{
    if (!m_waiting) {
        m_waiting = true;
        m_waitCancelled = false;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    m_waitEnded.start();
    if (waitedMs >= 500 && !m_waitCancelled && !(m_waitWindow && m_waitWindow->isVisible())) {
        if (!m_waitWindow) {
            m_waitWindow =
                new QDialog(m_owner.data(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            m_waitWindow->setObjectName(QStringLiteral("frmLockWait"));
            m_waitWindow->setWindowTitle(QStringLiteral("Pactora"));
            m_waitWindow->setWindowModality(Qt::ApplicationModal);
            auto *layout = new QVBoxLayout(m_waitWindow);
            auto *text = new QLabel(DbMessages::waitingForOtherUser(), m_waitWindow);
            text->setObjectName(QStringLiteral("lblLockWait"));
            layout->addWidget(text);
            auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_waitWindow);
            cancel->setObjectName(QStringLiteral("btnLockWaitCancel"));
            layout->addWidget(cancel, 0, Qt::AlignRight);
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
    if (m_waiting) {
        m_waiting = false;
        QApplication::restoreOverrideCursor();
    }
}
