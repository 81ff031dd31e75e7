#pragma once

#include "core/db/RegisterAddress.h"

#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>

class RecentDatabases;

// The places that list the recent registers (the File menu's "Recent
// Databases", the ribbon's Recent pop-up, the application menu's pane), all
// filled from one list; choosing an entry opens that register.
class RecentMenus : public QObject
{
    Q_OBJECT
public:
    RecentMenus(RecentDatabases &recent, std::function<void(const RegisterAddress &)> open, QObject *parent);

    void addMenu(QMenu *menu) { m_menus.append(menu); }
    void addPane(QListWidget *pane) { m_panes.append(pane); }
    // Drops registers that no longer exist, then lists the others, most recent first.
    void BuildRecentMenus();

private:
    RecentDatabases &m_recent;
    std::function<void(const RegisterAddress &)> m_open;
    QList<QPointer<QMenu>> m_menus;
    QList<QPointer<QListWidget>> m_panes;
};
