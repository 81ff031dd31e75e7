/*
 * Picks the data folder. It uses the program folder when that folder has an upgrade subfolder.
 * Otherwise it uses the build-configured path relative to the program folder if that path exists,
 * and falls back to the program folder.
 */
#include "core/app/DataDir.h"

#include "core/Version.h"

#include <QDir>
#include <QFileInfo>

QString PactoraDataDir(const QString &programDir)
{
    const QDir programs(programDir);
    if (QFileInfo(programs.filePath(QStringLiteral("upgrade"))).isDir())
        return programDir;
    const QString installed = QDir::cleanPath(programs.filePath(QStringLiteral(PACTORA_DATA_FROM_PROGRAMS)));
    return QFileInfo(installed).isDir() ? installed : programDir;
}
