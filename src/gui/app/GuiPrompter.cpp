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
#include <QPushButton>
#include <QVBoxLayout>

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
