/*
 * Lets a widget accept local files dragged onto it. An event filter on the target checks each drag
 * with the caller's Takes predicate and passes the accepted paths, in drop order, to the Dropped
 * callback. takenPaths serves both the hover and the drop, so a drag that shows the copy pointer
 * is also one that delivers paths.
 */
#include "gui/app/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

FileDrop::FileDrop(QWidget *target, Takes takes, Dropped dropped)
    : QObject(target), m_takes(std::move(takes)), m_dropped(std::move(dropped))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

void FileDrop::install(QWidget *target, Takes takes, Dropped dropped)
{
    // The object is not leaked: its parent, the target widget, owns and later deletes it.
    new FileDrop(target, std::move(takes), std::move(dropped));
}

QStringList FileDrop::takenPaths(const QMimeData *mime, const Takes &takes)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        // Only files this machine can reach: a web address is not a file.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (takes(path))
            paths << path;
    }
    return paths;
}

bool FileDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Refused drags are still consumed, so the widget's own drag handling never sees any drag
        // event.
        if (takenPaths(drag->mimeData(), m_takes).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = takenPaths(drop->mimeData(), m_takes);
        if (paths.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_dropped(paths);
        return true;
    }
    default:
        // Events other than drags and drops reach the widget unchanged.
        return QObject::eventFilter(watched, event);
    }
}
