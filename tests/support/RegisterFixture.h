#pragma once

#include "FakeIdentity.h"
#include "ScriptedPrompter.h"
#include "TestServer.h"
#include "core/Error.h"
#include "core/db/Query.h"
#include "core/db/RegisterAddress.h"
#include "core/db/RegisterUpgrade.h"
#include "core/platform/Clock.h"
#include "core/register/uDataModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <unistd.h>

// Registers of this run's backend (a file in a temporary folder, or a fresh
// database on the test cluster) and a data module wired to test doubles.
// Helpers take a register's location, whichever backend it is on.
struct RegisterFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeIdentity identity;
    FixedClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 30, 15))};
    std::unique_ptr<TfrmDataModule> dm;

    RegisterFixture()
    {
        dm = std::make_unique<TfrmDataModule>(prompter, identity, clock, appDir());
        // A server register's backups go here rather than to the documents folder.
        dm->SetBackupFolder(dir.path());
    }
    RegisterFixture(const RegisterFixture &) = delete;
    RegisterFixture &operator=(const RegisterFixture &) = delete;
    // Databases made on the server go with the fixture, as its folder does.
    ~RegisterFixture()
    {
        dm.reset();
        for (const QString &database : std::as_const(m_databases))
            TestServer::dropDatabase(database);
    }

    static QString appDir() { return QStringLiteral(PACTORA_BIN_DIR); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A register at the given schema version, made from the shipped scripts:
    // a file named `name` in the folder, or on a server run a new database.
    QString create(const QString &name = QStringLiteral("reg.pctdb"),
                   double version = RequiredDBVersion) const
    {
        if (!TestServer::serverRun())
            return createFile(name, version);
        // Made once per version and run by the scripts, then copied by the server.
        static QHash<int, QString> made;
        const int key = qRound(version * 10);
        if (!made.contains(key)) {
            const QString first = TestServer::newDatabase(QStringLiteral("v%1").arg(key));
            CreateDatabaseAtVersion(TestServer::cluster().address(first), version, appDir());
            made.insert(key, first);
        }
        m_databases << TestServer::newDatabase(QFileInfo(name).completeBaseName(), made.value(key));
        return TestServer::cluster().address(m_databases.constLast());
    }

    // A register file whatever the backend, for what is about the file itself.
    QString createFile(const QString &name = QStringLiteral("reg.pctdb"),
                       double version = RequiredDBVersion) const
    {
        const QString p = path(name);
        QFile::remove(p);
        CreateDatabaseAtVersion(p, version, appDir());
        return p;
    }

    // Runs SQL on the register through a connection of its own (as another
    // user would). On a server the statements go through the register's own
    // SQL translation, and keys given by them are continued afterwards.
    static void exec(const QString &file, const QStringList &statements)
    {
        if (RegisterAddress::isServerText(file)) {
            execOnServer(file, statements);
            return;
        }
        const QString name = QStringLiteral("fixture-exec");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QVERIFY(db.open());
            for (const QString &s : statements) {
                QSqlQuery q(db);
                if (!q.exec(s))
                    QTest::qFail(qPrintable(s + QStringLiteral(": ") + q.lastError().text()), __FILE__,
                                 __LINE__);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The first column of the first row, as every backend reads it back
    // (dates as fixed text, booleans as 0 and 1).
    static QVariant scalar(const QString &file, const QString &sql)
    {
        if (RegisterAddress::isServerText(file))
            return firstColumn(file, sql).value(0);
        const QString name = QStringLiteral("fixture-scalar");
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql) && q.next())
                    result = q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

    // A file or folder nobody may change, root included (through the immutable
    // flag); false when this system cannot do that. Undone by makeWritable.
    static bool makeReadOnly(const QString &path)
    {
        if (::geteuid() == 0)
            return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        return QFile::setPermissions(path, QFileInfo(path).isDir()
                                               ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner);
    }
    static void makeWritable(const QString &path)
    {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The first column of every row, as every backend reads it back.
    static QVariantList firstColumn(const QString &location, const QString &sql)
    {
        QVariantList values;
        try {
            Connection c;
            c.open(location);
            Query q(c);
            q.setSql(sql);
            q.open();
            for (q.first(); !q.eof(); q.next())
                values << q.field(q.fieldNames().constFirst()).value();
        } catch (const PctError &e) {
            QTest::qFail(qPrintable(sql + QStringLiteral(": ") + e.message()), __FILE__, __LINE__);
        }
        return values;
    }

    // The first column of every row as text (Null as "NULL").
    static QStringList column(const QString &location, const QString &sql)
    {
        QStringList values;
        for (const QVariant &v : firstColumn(location, sql))
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        return values;
    }

    // Every row of every table of a register, either backend, in one order.
    static QByteArray dump(const QString &location)
    {
        QByteArray all;
        try {
            Connection c;
            c.open(location);
            QStringList tables = c.tables();
            tables.sort();
            for (const QString &table : tables) {
                Query q(c);
                q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
                q.open();
                all += "== " + table.toUtf8() + '\n';
                for (q.first(); !q.eof(); q.next()) {
                    for (const QString &name : q.fieldNames()) {
                        const Field f = q.field(name);
                        all += (f.isNull() ? QByteArray("<null>") : f.value().toString().toUtf8()) + '|';
                    }
                    all += '\n';
                }
            }
        } catch (const PctError &e) {
            QTest::qFail(qPrintable(location + QStringLiteral(": ") + e.message()), __FILE__, __LINE__);
        }
        return all;
    }

    // What a register holds, to see whether anything changed: a file's
    // bytes, every row of a server register.
    static QByteArray contents(const QString &location)
    {
        return RegisterAddress::isServerText(location) ? dump(location) : bytes(location);
    }

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    mutable QStringList m_databases;

    static void execOnServer(const QString &location, const QStringList &statements)
    {
        try {
            Connection c;
            c.open(location);
            for (const QString &sql : statements) {
                Query q(c);
                q.setSql(sql);
                q.execSql();
            }
            for (const QString &table : c.tables())
                c.afterKeysWritten(table);
        } catch (const PctError &e) {
            QTest::qFail(qPrintable(statements.join(u'\n') + QStringLiteral(": ") + e.message()), __FILE__,
                         __LINE__);
        }
    }
};
