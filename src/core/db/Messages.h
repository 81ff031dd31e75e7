#pragma once

#include "core/access/AccessList.h"

#include <QDir>
#include <QString>

// Texts about a register's state that the window and the command line both show.
namespace DbMessages {

// Why a register opened read-only whatever its access list says.
enum class ReadOnlyCause
{
    None,
    FileNotWritable,
    FolderNotWritable,
};

inline QString readOnlyCauseText(ReadOnlyCause cause)
{
    switch (cause) {
    case ReadOnlyCause::FileNotWritable:
        return QStringLiteral("file not writable");
    case ReadOnlyCause::FolderNotWritable:
        return QStringLiteral("folder not writable");
    case ReadOnlyCause::None:
        break;
    }
    return {};
}

// The rights as the status bar shows them: "Read-Only (file not writable)".
inline QString rightsStatus(int code, ReadOnlyCause cause)
{
    if (cause == ReadOnlyCause::None)
        return AccessRightsName(code);
    return AccessRightsName(code) + QStringLiteral(" (") + readOnlyCauseText(cause) + QLatin1Char(')');
}

// A write refused because the file or its folder cannot be written.
inline QString readOnlyRefusal(ReadOnlyCause cause)
{
    if (cause == ReadOnlyCause::FolderNotWritable)
        return QStringLiteral("This register is read-only: the folder it lies in cannot be written, so changes "
                              "cannot be saved.");
    return QStringLiteral("This register is read-only: its file cannot be written, so changes cannot be saved.");
}

// File > New into a folder nobody may write to.
inline QString folderNotWritable(const QString &folder)
{
    return QStringLiteral("The new register cannot be created: the folder \"%1\" cannot be written.")
        .arg(QDir::toNativeSeparators(folder));
}

// Shown while the engine waits for another user's lock.
inline QString waitingForOtherUser()
{
    return QStringLiteral("Waiting for another user of this register\u2026");
}

} // namespace DbMessages
