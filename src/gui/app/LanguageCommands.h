#pragma once

#include <QObject>

class QActionGroup;
class TfrmMain;

// Options > Language: the language the window speaks from the next start
// (System Default, English, or a shipped translation), kept per user.
class LanguageCommands : public QObject
{
    Q_OBJECT
public:
    explicit LanguageCommands(TfrmMain &shell);

private:
    void choose(const QString &language);

    TfrmMain &m_shell;
    QActionGroup *m_group = nullptr;
};
