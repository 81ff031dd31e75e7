#pragma once

#include "FakeIdentity.h"
#include "ScriptedPrompter.h"
#include "core/db/uDataModule.h"
#include "core/platform/Clock.h"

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

// Registers in a temporary folder and a data module wired to test doubles.
struct RegisterFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FakeIdentity identity;
    FixedClock clock{QDateTime(QDate(2024, 6, 1), QTime(9, 30, 15))};
    std::unique_ptr<TfrmDataModule> dm;

    RegisterFixture() { dm = std::make_unique<TfrmDataModule>(prompter, identity, clock, appDir()); }

    static QString appDir() { return QStringLiteral(PACTORA_BIN_DIR); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A register at the given schema version, made from the shipped scripts.
    QString create(const QString &name = QStringLiteral("reg.pctdb"), double version = 1.9) const
    {
        const QString p = path(name);
        QFile::remove(p);
        TfrmDataModule::CreateDatabaseAtVersion(p, version, appDir());
        return p;
    }

    // Runs SQL on the file through a connection of its own (as another user would).
    static void exec(const QString &file, const QStringList &statements)
    {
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

    static QVariant scalar(const QString &file, const QString &sql)
    {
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

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
