#pragma once

#include <QObject>

class Prompter;
class QLabel;
class TfrmMain;

// Registers on a database server: File > "Open Server Register…" and
// "Copy Register to Server…", and the status bar's server and database while
// such a register is open.
class ServerCommands : public QObject
{
    Q_OBJECT
public:
    ServerCommands(TfrmMain &shell, Prompter &prompter);

    void OpenServerRegisterClick();
    void CopyToServerClick();

private:
    void showServerStatus();

    TfrmMain &m_shell;
    Prompter &m_prompter;
    QLabel *m_lblServer = nullptr;
};
