#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

// The private PostgreSQL cluster CTest starts for the tests (see
// scripts/pg_test_cluster.sh), and which backend a test run is for.
namespace TestServer {

// The backend of this run: "sqlite" or "postgresql" (PACTORA_TEST_BACKEND).
inline bool serverRun()
{
    return qEnvironmentVariable("PACTORA_TEST_BACKEND") == QLatin1String("postgresql");
}

struct Cluster
{
    QString host; // the socket folder
    int port = 0;
    QString user;
    QString passwordUser;
    QString password;

    // Local connections (the socket) need no password.
    QString address(const QString &database) const
    {
        return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
            .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(host)), QString::number(port), user);
    }
    // Over 127.0.0.1 the password user must give a password.
    QString tcpAddress(const QString &database) const
    {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(passwordUser).arg(port).arg(database);
    }
};

// Reads the cluster's state file; fails the test when there is none.
inline const Cluster &cluster()
{
    static Cluster c = [] {
        Cluster read;
        QFile f(QStringLiteral(PACTORA_PG_STATE));
        if (!f.open(QIODevice::ReadOnly)) {
            qFatal("No PostgreSQL test cluster: run the test through ctest (fixture postgresql/start)");
        }
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QString l = QString::fromUtf8(line);
            const QString key = l.section(u'=', 0, 0), value = l.section(u'=', 1);
            if (key == QLatin1String("PACTORA_PG_HOST"))
                read.host = value;
            else if (key == QLatin1String("PACTORA_PG_PORT"))
                read.port = value.toInt();
            else if (key == QLatin1String("PACTORA_PG_USER"))
                read.user = value;
            else if (key == QLatin1String("PACTORA_PG_PASSWORD_USER"))
                read.passwordUser = value;
            else if (key == QLatin1String("PACTORA_PG_PASSWORD"))
                read.password = value;
        }
        return read;
    }();
    return c;
}

// Runs SQL as the cluster's superuser on `database` (default: postgres).
inline bool adminExec(const QString &sql, const QString &database = QStringLiteral("postgres"))
{
    const QString name = QStringLiteral("test-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(cluster().host);
        db.setPort(cluster().port);
        db.setUserName(cluster().user);
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        } else {
            qWarning("%s", qPrintable(db.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// A new database on the cluster, empty or a copy of `copyOf`; its name is
// unique in the run.
inline QString newDatabase(const QString &stem = QStringLiteral("reg"), const QString &copyOf = QString())
{
    static QAtomicInt counter;
    QString name = QStringLiteral("t%1_%2_%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(counter.fetchAndAddRelaxed(1))
                       .arg(stem.toLower());
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    const QString copy = copyOf.isEmpty() ? QString() : QStringLiteral(" TEMPLATE %1").arg(copyOf);
    if (!adminExec(QStringLiteral("CREATE DATABASE %1 OWNER %2%3").arg(name, cluster().passwordUser, copy)))
        qFatal("could not create a test database");
    return name;
}

// Drops a database made by newDatabase, ending whatever connections remain.
inline void dropDatabase(const QString &name)
{
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// Where a new register of this run lies: a file in `dir`, or an empty database.
inline QString newRegisterLocation(const QTemporaryDir &dir, const QString &stem = QStringLiteral("reg"))
{
    if (serverRun())
        return cluster().address(newDatabase(stem));
    return dir.filePath(stem + QStringLiteral(".pctdb"));
}

} // namespace TestServer
