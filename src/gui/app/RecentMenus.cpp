#include "gui/app/RecentMenus.h"

#include "core/prefs/RecentDatabases.h"
#include "gui/app/Icons.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {
// Menu entries show a path as it is: '&' is not an access key.
QString literalCaption(const QString &text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}
} // namespace

RecentMenus::RecentMenus(RecentDatabases &recent, std::function<void(const QString &)> open, QObject *parent)
    : QObject(parent), m_recent(recent), m_open(std::move(open))
{
}

void RecentMenus::BuildRecentMenus()
{
    m_recent.PruneRecentDatabases();
    for (QMenu *menu : std::as_const(m_menus)) {
        if (!menu)
            continue;
        menu->clear();
        for (const QString &path : m_recent.paths()) {
            QAction *item = menu->addAction(Icons::database(), literalCaption(path));
            item->setData(path);
            connect(item, &QAction::triggered, this, [this, path] { m_open(path); });
        }
    }
    for (QListWidget *pane : std::as_const(m_panes)) {
        if (!pane)
            continue;
        pane->clear();
        for (const QString &path : m_recent.paths())
            new QListWidgetItem(Icons::database(), path, pane);
    }
}
