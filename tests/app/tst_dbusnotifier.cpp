// The program's desktop notes through a real session bus (dbus-run-session,
// started by CTest) and a stand-in notification service in Python.
#include "app/DbusNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestDbusNotifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    // Without the service nothing is shown and nothing breaks.
    void withoutAService()
    {
        DbusNotifier notifier;
        QSignalSpy opened(&notifier, &DesktopNotifier::opened);
        notifier.show(1, "Contract to review: Lease", "It terminates on 20 Jun 2024, in 19 day(s).");
        notifier.show(2, "Contract to review: Far", "");
        // Both calls come back refused (their watchers go) and nothing opens.
        QTRY_VERIFY(notifier.findChildren<QDBusPendingCallWatcher *>().isEmpty());
        QVERIFY(opened.isEmpty());
    }

    // The note carries the contract's name and a default action; a click on
    // it, and on it alone, opens the contract.
    void clickOpensTheContract()
    {
        QTemporaryDir dir;
        const QString calls = dir.filePath("calls.jsonl");
        QProcess service;
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start("/usr/bin/python3",
                      {QStringLiteral(PACTORA_HELPERS) + "/notification_service.py", calls});
        QVERIFY(service.waitForStarted());
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered("org.freedesktop.Notifications"), 10000);

        DbusNotifier notifier;
        QSignalSpy opened(&notifier, &DesktopNotifier::opened);
        notifier.show(42, "Contract to review: Lease", "It terminates on 20 Jun 2024, in 19 day(s).");
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toInt(), 42);

        QFile file(calls);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
        QCOMPARE(call["app"].toString(), QString("Pactora"));
        QCOMPARE(call["icon"].toString(), QString("pactora"));
        QCOMPARE(call["summary"].toString(), QString("Contract to review: Lease"));
        QCOMPARE(call["actions"].toVariant().toStringList().first(), QString("default"));

        // A second note is told apart from the first.
        notifier.show(7, "Contract to review: Far", "");
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.last().first().toInt(), 7);
        service.kill();
        service.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestDbusNotifier)
#include "tst_dbusnotifier.moc"
