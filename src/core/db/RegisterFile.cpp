#include "core/db/RegisterFile.h"

#include "core/db/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <optional>

namespace {

// Whether a SQLite file holds the register's settings table; nullopt when
// the engine cannot read it (left to the open to name).
std::optional<bool> hasRegisterTables(const QString &path)
{
    const QString name =
        QStringLiteral("pct-file-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<bool> found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // The settings table is read first on every open: without it
            // the file is another program's.
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                          "name = 'tblSettings'")) &&
                query.next())
                found = query.value(0).toInt() == 1;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace

QString RegisterFileProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return QString();
    if (info.size() == 0)
        return DbMessages::notAPactoraRegister(path, DbMessages::NotRegisterBecause::Empty);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return DbMessages::notAPactoraRegister(path, DbMessages::NotRegisterBecause::NotADatabase);
    file.close();
    if (hasRegisterTables(path) == false)
        return DbMessages::notAPactoraRegister(path, DbMessages::NotRegisterBecause::OtherTables);
    return QString();
}
