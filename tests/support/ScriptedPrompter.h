#pragma once

#include "core/platform/Prompter.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTest>

// A prompter that answers from a script and remembers what it was told.
// A question nobody scripted fails the running test.
class ScriptedPrompter : public Prompter
{
public:
    struct Message
    {
        Kind kind;
        QString text;
    };

    // Answers for the coming questions (Yes/No/Cancel), in order.
    QList<Answer> answers;
    QList<Message> messages;
    QStringList progress; // "operation|detail|position"
    QString clipboard;
    int hides = 0;
    // Answers for the coming password prompts; std::nullopt declines.
    QList<std::optional<QString>> passwords;
    QStringList passwordPrompts;

    Answer ask(Kind kind, const QString &text, Buttons buttons) override
    {
        messages.append({kind, text});
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + text), __FILE__, __LINE__);
            return Answer::No;
        }
        return answers.takeFirst();
    }
    void showProgress(const QString &operation, const QString &detail, double position) override
    {
        progress << QStringLiteral("%1|%2|%3").arg(operation, detail).arg(position);
    }
    void hideProgress() override { ++hides; }
    // Cancellable progress is recorded like any other; the report numbered
    // cancelAtProgress (1-based) answers that the user pressed Cancel.
    int cancelAtProgress = -1;
    bool showCancellableProgress(const QString &operation, const QString &detail, double position) override
    {
        showProgress(operation, detail, position);
        return progress.size() != cancelAtProgress;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    std::optional<QString> askPassword(const QString &prompt) override
    {
        passwordPrompts << prompt;
        if (passwords.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("Unexpected password prompt: ") + prompt), __FILE__,
                         __LINE__);
            return std::nullopt;
        }
        return passwords.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }
    QString lastText() const { return messages.isEmpty() ? QString() : messages.constLast().text; }
    void clear()
    {
        messages.clear();
        progress.clear();
        clipboard.clear();
        hides = 0;
    }
};
