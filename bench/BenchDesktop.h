#pragma once

#include "core/access/LocalDirectory.h"
#include "core/access/UnixIdentity.h"
#include "core/platform/Clock.h"
#include "core/prefs/TdmSettings.h"
#include "core/prefs/UserRegistry.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/Dialogs.h"
#include "gui/app/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

// The desktop program's forms on the real services, with settings in a
// private home so a run leaves nothing behind.
struct BenchDesktop
{
    QTemporaryDir home;
    TdmSettings dmSettings{home.filePath(QStringLiteral("config"))};
    UserRegistry registry{home.filePath(QStringLiteral("registry.conf"))};
    DesktopShell shell;
    WidgetDialogs dialogs{shell};
    UnixIdentity identity;
    LocalDirectory directory;
    SystemClock now;
    const AppServices services{dmSettings,
                               registry,
                               dialogs,
                               shell,
                               identity,
                               directory,
                               now,
                               SystemInfo::current(),
                               QCoreApplication::applicationDirPath(),
                               QStringLiteral("0.0.0.0")};
    PactoraForms forms{services};

    // Starts the main window as the program does, on `registerLocation`.
    TfrmMain &launch(const QString &registerLocation)
    {
        LaunchMainWindow(forms, nullptr, registerLocation);
        return forms.frmMain;
    }
};

namespace BenchTiming {

// The middle of the measured values (the upper one of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// How long a step took, in milliseconds.
template <class F> double timedMs(F &&step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace BenchTiming
