#pragma once

#include "gui/reminders/DesktopNotifier.h"

#include <QHash>

// Notifications through the freedesktop notification service on the session
// bus. Without a bus or a service nothing is shown; the first failure is
// noted once on the terminal, later ones are not.
class DbusNotifier : public DesktopNotifier
{
    Q_OBJECT
public:
    explicit DbusNotifier(QObject *parent = nullptr);
    void show(int contractId, const QString &summary, const QString &body) override;

private slots:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    void noteFailure(const QString &why);

    bool m_connected = false;
    bool m_failureNoted = false;
    QHash<uint, int> m_contracts; // notification id → contract
};
