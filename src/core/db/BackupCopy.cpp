#include "core/db/BackupCopy.h"

#include "core/Error.h"
#include "core/db/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString osErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A lock on the first byte, owned by the open file itself (not the process),
// so closing another descriptor of the same file never drops it. The engine's
// own locks lie far from byte 0 and do not meet it.
bool lockFirstByte(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

} // namespace

PartialBackupCopy::PartialBackupCopy(const QString &registerPath)
{
    const QFileInfo source(registerPath);
    const QString folder = source.absolutePath();
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_path =
            QDir(folder).filePath(QStringLiteral(".%1.%2.partial")
                                      .arg(source.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
        const QByteArray name = QFile::encodeName(m_path);
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd < 0) {
            const int error = errno;
            const QString text = error == EACCES || error == EPERM || error == EROFS
                                     ? DbMessages::folderNotWritable(folder, osErrorText(error))
                                     : osErrorText(error);
            throw PctError(formatErrorCode(quint32(error), text), ErrorType::os());
        }
        // Another program's clean-up may have taken the file between its
        // creation and the lock; then it is no longer ours under that name.
        struct stat held = {}, named = {};
        if (lockFirstByte(m_fd) && ::fstat(m_fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return;
        ::close(m_fd);
        m_fd = -1;
    }
    throw PctError(formatErrorCode(quint32(EBUSY), osErrorText(EBUSY)), ErrorType::os());
}

PartialBackupCopy::~PartialBackupCopy()
{
    if (!m_moved) {
        QFile::remove(m_path);
        QFile::remove(journalOf(m_path));
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

int PartialBackupCopy::moveTo(const QString &finalPath)
{
    const QByteArray src = QFile::encodeName(m_path), dst = QFile::encodeName(finalPath);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return errno;
        // File systems without the no-replace rename: a hard link also refuses an existing target.
        if (::link(src.constData(), dst.constData()) != 0)
            return errno;
        ::unlink(src.constData());
    }
    m_moved = true;
    QFile::remove(journalOf(m_path));
    return 0;
}

int RemoveStaleBackupCopies(const QString &registerPath)
{
    const QFileInfo source(registerPath);
    const QDir folder(source.absolutePath());
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.[0-9a-f]{32}\\.partial(-journal)?$")
                                         .arg(QRegularExpression::escape(source.fileName())));
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const QString path = folder.filePath(name);
        if (match.capturedLength(1) > 0) {
            // A journal goes with its copy; alone, it is a leftover.
            if (!QFileInfo::exists(path.chopped(int(qstrlen("-journal")))) && QFile::remove(path))
                ++removed;
            continue;
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (lockFirstByte(fd)) {
            // No running backup holds it: a copy that will never be finished.
            if (QFile::remove(path))
                ++removed;
            if (QFile::remove(journalOf(path)))
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}
