#include "gui/app/GuiPrompter.h"

#include "gui/app/Dialogs.h"
#include "gui/app/uFrmProgress.h"

#include <QClipboard>
#include <QGuiApplication>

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
