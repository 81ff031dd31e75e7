/*
 * Shows desktop notes through the freedesktop notification service on the session bus, and turns a
 * click on one back into its contract. The constructor subscribes to the service's ActionInvoked
 * and NotificationClosed signals. show() sends an asynchronous Notify call, and when the reply
 * comes it records the id the service gave against the contract id. A "default" action on a
 * recorded id emits opened(contract), and a close drops the id. Failures go through noteFailure,
 * which prints only the first.
 */
#include "app/DbusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DbusNotifier::DbusNotifier(QObject *parent) : DesktopNotifier(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus, m_connected stays false and no signal is subscribed, so every show() only
    // notes the failure.
    if (!bus.isConnected())
        return;
    m_connected = true;
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                SLOT(onClosed(uint, uint)));
}

void DbusNotifier::show(int contractId, const QString &summary, const QString &body)
{
    if (!m_connected) {
        noteFailure(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The "default" action is the click on the note itself.
    const QStringList actions{QStringLiteral("default"), tr("Open")};
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("pactora"));
    // Notify's arguments in order: application name, replaces-id 0 (a new note), icon, summary,
    // body, actions as key/label pairs, hints, and expire timeout -1 (the server's default).
    call << QStringLiteral("Pactora") << uint(0) << QStringLiteral("pactora") << summary << body << actions
         << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, contractId](QDBusPendingCallWatcher *w) {
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError())
                    noteFailure(reply.error().message());
                else
                    m_contracts.insert(reply.value(), contractId);
                w->deleteLater();
            });
}

void DbusNotifier::onActionInvoked(uint id, const QString &action)
{
    const auto it = m_contracts.constFind(id);
    if (it != m_contracts.constEnd() && action == QLatin1String("default"))
        emit opened(*it);
}

void DbusNotifier::onClosed(uint id, uint)
{
    // Keeps the table from growing with notes that are gone.
    m_contracts.remove(id);
}

void DbusNotifier::noteFailure(const QString &why)
{
    if (m_failureNoted)
        return;
    m_failureNoted = true;
    std::fprintf(stderr, "pactora: desktop notifications are not shown: %s\n", qPrintable(why));
}
