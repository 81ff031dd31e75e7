#pragma once

#include <QString>

// A backup is written under a hidden name beside the register and gets its
// real name only once complete. While it is written its file is locked, so
// that any program can tell a copy under way from one left by a backup that
// was killed, and remove only the latter.
class PartialBackupCopy
{
public:
    // Creates and locks ".NAME.<uuid>.partial" beside `registerPath`; raises
    // PctError, with the folder named when it cannot be written.
    explicit PartialBackupCopy(const QString &registerPath);
    ~PartialBackupCopy(); // removes the copy unless it was moved to its name
    PartialBackupCopy(const PartialBackupCopy &) = delete;
    PartialBackupCopy &operator=(const PartialBackupCopy &) = delete;

    QString path() const { return m_path; }
    // Gives the copy its final name, never replacing a file already there;
    // returns 0 or the system's error code.
    int moveTo(const QString &finalPath);

private:
    QString m_path;
    int m_fd = -1;
    bool m_moved = false;
};

// Removes the partial copies (and their journals) of earlier backups of
// `registerPath` that no running program holds; returns how many files went.
int RemoveStaleBackupCopies(const QString &registerPath);
