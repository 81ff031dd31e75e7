#pragma once

#include <QString>
#include <functional>
#include <optional>

// What the core needs from whoever faces the user: questions, messages, the
// progress window and the clipboard. The desktop answers with dialogs, the
// command line with the terminal, tests with scripted answers.
class Prompter
{
public:
    enum class Kind
    {
        Warning,
        Error,
        Information,
        Confirmation
    };
    enum class Buttons
    {
        Ok,
        YesNo,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    virtual ~Prompter() = default;

    virtual Answer ask(Kind kind, const QString &text, Buttons buttons) = 0;
    virtual void showProgress(const QString &operation, const QString &detail, double position) = 0;
    virtual void hideProgress() = 0;
    // Progress of an operation the user may stop (the desktop adds a Cancel
    // button): false once the user asked to stop. By default nobody can.
    virtual bool showCancellableProgress(const QString &operation, const QString &detail, double position)
    {
        showProgress(operation, detail, position);
        return true;
    }
    virtual void setClipboardText(const QString &text) = 0;
    // Asks for a password without showing it; nothing when the user declines
    // or cannot be asked. The answer is used once and never stored.
    virtual std::optional<QString> askPassword(const QString &prompt)
    {
        Q_UNUSED(prompt);
        return std::nullopt;
    }

    // Runs `work`, which shares nothing with the caller's thread but what it
    // is handed, while the user waits for `text` (a server to answer). The
    // desktop runs it on a thread of its own and keeps its windows painted;
    // by default it runs here. What `work` raises is raised here.
    virtual void waitFor(const QString &text, const std::function<void()> &work)
    {
        Q_UNUSED(text);
        work();
    }

    // Shorthands for the message kinds with a single OK button.
    void warning(const QString &text) { ask(Kind::Warning, text, Buttons::Ok); }
    void error(const QString &text) { ask(Kind::Error, text, Buttons::Ok); }
    void information(const QString &text) { ask(Kind::Information, text, Buttons::Ok); }
    bool confirm(const QString &text) { return ask(Kind::Confirmation, text, Buttons::YesNo) == Answer::Yes; }
};

// Answers nothing is asked of: every question is No, messages vanish.
class SilentPrompter : public Prompter
{
public:
    Answer ask(Kind, const QString &, Buttons buttons) override
    {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    void showProgress(const QString &, const QString &, double) override {}
    void hideProgress() override {}
    void setClipboardText(const QString &) override {}
};
