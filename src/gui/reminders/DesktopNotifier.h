#pragma once

#include <QObject>
#include <QString>

// Desktop notifications about contracts, behind an interface so tests use a
// fake: show() puts a note up; `opened` is emitted when the user clicks one.
class DesktopNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void show(int contractId, const QString &summary, const QString &body) = 0;

signals:
    void opened(int contractId);
};
