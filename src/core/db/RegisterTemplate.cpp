#include "core/db/RegisterTemplate.h"

#include "core/Error.h"
#include "core/db/Connection.h"
#include "core/db/RegisterIdentity.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString RegisterTemplatePath(const QString &appDir)
{
    return QDir(appDir).filePath(QStringLiteral("DB/contracts.pctdb"));
}

void CopyRegisterTemplate(const QString &appDir, const QString &path)
{
    QFile source(RegisterTemplatePath(appDir));
    if (!source.open(QIODevice::ReadOnly))
        throw PctError(source.errorString(), ErrorType::os());
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) < 0 || !target.commit())
        throw PctError(target.errorString(), ErrorType::os());
    // The installed template may be read-only; the copy is the user's to write.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    // Every register made from the template is a register of its own.
    Connection copy;
    copy.open(path);
    if (!RegisterIdentity(copy).isEmpty())
        AssignRegisterIdentity(copy);
    copy.close();
}
