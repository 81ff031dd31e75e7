#pragma once

#include <QString>
#include <QStringList>

// A program and its arguments, ready for QProcess::startDetached.
struct DesktopCommand
{
    QString program;
    QStringList arguments;

    bool isValid() const { return !program.isEmpty(); }
};

namespace DesktopDefaults {

// The desktop's default application for a MIME type as the XDG lists
// (mimeapps.list, then defaults.list) name it, its Exec line turned into a
// command that opens `path`. Invalid when none is set up, its desktop entry is
// missing, or it runs in a terminal.
DesktopCommand commandFor(const QString &mimeType, const QString &path);

// An Exec value split and its field codes filled: %f %F %u %U become the
// path (appended when none is given), %% a percent sign, the others vanish.
// Invalid for an unclosed quote.
DesktopCommand execCommand(const QString &exec, const QString &path);

} // namespace DesktopDefaults
