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

RecentMenus::RecentMenus(RecentDatabases &recent, std::function<void(const RegisterAddress &)> open,
                         QObject *parent)
    : QObject(parent), m_recent(recent), m_open(std::move(open))
{
}

void RecentMenus::BuildRecentMenus()
{
    m_recent.PruneRecentDatabases();
    // Each entry is read once; what is shown of it never holds a password,
    // even one written into the stored list by hand.
    QList<RegisterAddress> addresses;
    for (const QString &path : m_recent.paths())
        addresses.append(RegisterAddress(path));
    for (QMenu *menu : std::as_const(m_menus)) {
        if (!menu)
            continue;
        menu->clear();
        for (const RegisterAddress &address : std::as_const(addresses)) {
            QAction *item = menu->addAction(Icons::database(), literalCaption(address.shown()));
            item->setData(address.shown());
            connect(item, &QAction::triggered, this, [this, address] { m_open(address); });
        }
        // An empty menu would pop up as a sliver.
        if (addresses.isEmpty())
            menu->addAction(tr("No recent registers"))->setEnabled(false);
    }
    for (QListWidget *pane : std::as_const(m_panes)) {
        if (!pane)
            continue;
        pane->clear();
        for (const RegisterAddress &address : std::as_const(addresses))
            new QListWidgetItem(Icons::database(), address.shown(), pane);
    }
}
