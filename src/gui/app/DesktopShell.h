#pragma once

#include "core/platform/Shell.h"

// Opens through the desktop (xdg-open and friends): URLs as they are, anything
// else as a local file.
class DesktopShell : public Shell
{
public:
    void open(const QString &target) override;
    bool openDocument(const QString &target) override;
    // The URL a target is handed over as.
    static class QUrl urlFor(const QString &target);
};
