#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

// Local files dropped onto a widget: the ones it takes are handed on in the
// order they came. A drag that holds none of them is refused while it is
// still over the widget, so the pointer says so before the drop.
class FileDrop : public QObject
{
public:
    using Takes = std::function<bool(const QString &path)>;
    using Dropped = std::function<void(const QStringList &paths)>;

    // Drops onto target (an item view's viewport, for a view) go to dropped.
    static void install(QWidget *target, Takes takes, Dropped dropped);
    static QStringList takenPaths(const QMimeData *mime, const Takes &takes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileDrop(QWidget *target, Takes takes, Dropped dropped);

    Takes m_takes;
    Dropped m_dropped;
};
