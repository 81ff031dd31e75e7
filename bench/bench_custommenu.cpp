// The custom menu with 1,000 entries (offscreen platform): reading and writing
// the file, loading it into the builder, building the three host menus and
// showing the builder. Prints the median of several runs of each step.
//
//   bench_custommenu [RUNS]
#include "core/custommenu/MenuDocument.h"
#include "core/platform/Shell.h"
#include "core/platform/SystemInfo.h"
#include "core/prefs/TdmSettings.h"
#include "gui/app/Dialogs.h"
#include "gui/app/ErrorReporter.h"
#include "gui/custommenu/uFrmMenuBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every message is answered with Ok and every file request with an empty path, so nothing waits
// for a user during the runs.
class NoDialogs : public Dialogs
{
public:
    Prompter::Answer message(QWidget *, Prompter::Kind, const QString &, Prompter::Buttons) override
    {
        return Prompter::Answer::Ok;
    }
    QString openFile(QWidget *, const FileRequest &) override { return {}; }
    QString saveFile(QWidget *, const FileRequest &) override { return {}; }
    void crashReport(QWidget *, const CrashReport &) override {}
};

// Runs `body` `runs` times and prints the middle of the sorted times; with an even count this is
// the upper middle one, e.g. 4 runs give the third smallest. `runs` is at least 1, so `ms` is
// never empty.
void report(const char *step, int runs, const std::function<void()> &body)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %8.2f ms  (min %.2f, max %.2f, %d runs)\n", step, ms[ms.size() / 2], ms.front(),
                ms.back(), runs);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    TdmSettings settings(dir.path());
    const QString file = MenuDocument::menuFilePath(settings.SettingsFolder(), QStringLiteral("CustomMenu"));
    MenuDocument doc;
    // Each of the 1000 entries is appended with "-", and nine in ten then get their fields from
    // commit; entries 9, 19, 29 and so on stay as appended. Odd and even entries get different
    // target paths.
    for (int i = 0; i < 1000; ++i) {
        doc.appendNew(QStringLiteral("-"));
        if (i % 10 != 9)
            doc.commit(i, {QStringLiteral("Entry %1 \u00e9\u20ac\u2603").arg(i), QStringLiteral("Open"),
                           i % 2 ? QStringLiteral("/etc/hostname") : QStringLiteral("/usr/bin/env"),
                           QStringLiteral("--flag \"%UserName% x\""), QStringLiteral("/tmp"), -1});
    }
    // Written once before timing, so each parse run reads the same bytes and the write step
    // replaces a file that already exists.
    doc.saveFile(file);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    std::printf("menu file: %d entries, %lld bytes\n", doc.count(), qint64(bytes.size()));

    // A new document on each run, so parsing never adds to entries left by the previous run.
    report("parse file", runs, [&] {
        MenuDocument d;
        d.parse(bytes);
    });
    report("write file (QSaveFile)", runs, [&] { doc.saveFile(file); });

    NoDialogs dialogs;
    RecordingShell shell;
    ErrorReporter errors(dialogs, SystemInfo{}, QStringLiteral("0"));
    TfrmMenuBuilder builder(nullptr, settings, dialogs, shell, errors);
    // Uses the same menu name as the file written above.
    report("load into the builder", runs, [&] { builder.setMenuName(QStringLiteral("CustomMenu")); });
    QMenu hosts[3];
    const MenuExpansion expansion = systemMenuExpansion();
    // The same three menus are filled again on each run, with one expansion computed before
    // timing.
    report("build the three host menus", runs, [&] {
        for (QMenu &host : hosts)
            builder.BuildCustomMenu(&host, expansion);
    });
    report("show and close the builder", runs, [&] {
        builder.show();
        // Handling events between show and hide lets the showing take effect before the window is
        // hidden again.
        QCoreApplication::processEvents();
        builder.hide();
    });
    return 0;
}
