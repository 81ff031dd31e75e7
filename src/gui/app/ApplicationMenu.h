#pragma once

#include <QObject>

class QListWidget;
class QMenu;
class TfrmMain;

// The menu of the ribbon's application button: Open Database, Help, About
// and Close, beside a pane of the recent registers.
class ApplicationMenu : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationMenu(TfrmMain &shell);

    QMenu *menu() const { return m_menu; }
    QListWidget *recentPane() const { return m_recentPane; }

private:
    TfrmMain &m_shell;
    QMenu *m_menu = nullptr;
    QListWidget *m_recentPane = nullptr;
};
