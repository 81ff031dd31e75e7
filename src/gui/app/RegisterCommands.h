#pragma once

#include "core/prefs/RecentDatabases.h"

#include <QObject>

class QAction;
class QMenu;
class QToolButton;
class RecentMenus;
class TfrmMain;

// The register commands: New, Open, Recent, Close and Backup on the ribbon's
// Options tab and in the File menu, the road of opening a register, the
// closed state, and the recent-register list with its menus.
class RegisterCommands : public QObject
{
    Q_OBJECT
public:
    explicit RegisterCommands(TfrmMain &shell);

    // Start-up: the stored list, then the register named on the command line
    // or else the most recent one.
    void LoadRecentDatabases();
    void BuildRecentMenus();
    void OpenAtStartup(const RegisterAddress &startupFile);

    // Opens the register. Only a register that opened joins the recent list;
    // when it fails, the register open before stays open.
    bool OpenDatabaseFile(const RegisterAddress &address);
    void ShowClosedState();
    void CreateDatabaseFromTemplate(const QString &path);
    void ConfirmAndBackup();
    void OpenDBClick();
    void NewDBClick();
    void CloseDBClick();
    void btnDBRecentClick();
    void ApplyAccessRights(quint8 code);

    RecentDatabases &recentDatabases() { return m_recent; }
    RecentMenus &recentMenus() const { return *m_recentMenus; }

private:
    void showOpenState(const RegisterAddress &address);

    TfrmMain &m_shell;
    RecentDatabases m_recent;
    RecentMenus *m_recentMenus = nullptr;
    QToolButton *m_btnRecent = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_menBackup = nullptr;
    QAction *m_actBackup = nullptr;
};
