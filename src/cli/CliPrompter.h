#pragma once

#include "core/platform/Prompter.h"

// The terminal face of the prompter: messages on stderr, questions read from
// the terminal. Without a terminal (or with --yes) questions are answered
// without asking: No, or Yes when the user said so up front.
class CliPrompter : public Prompter
{
public:
    enum class Mode
    {
        AskTerminal,
        AnswerYes
    };
    explicit CliPrompter(Mode mode, bool showProgress = true) : m_mode(mode), m_showProgress(showProgress) {}

    Answer ask(Kind kind, const QString &text, Buttons buttons) override;
    void showProgress(const QString &operation, const QString &detail, double position) override;
    void hideProgress() override;
    void setClipboardText(const QString &text) override;
    std::optional<QString> askPassword(const QString &prompt) override;

    int messagesShown() const { return m_messages; }

private:
    Mode m_mode;
    bool m_showProgress;
    int m_messages = 0;
    QString m_lastOperation;
    int m_lastPercent = -1;
};
