// The contract grid in a whole desktop process on a large register (offscreen
// platform): start to the first painted grid, Refresh, a search, grouping by
// status, and the peak memory. Each step ends with the window painted.
//
//   bench_grid REGISTER [SCREENSHOT_FOLDER]   (a file or a postgresql:// address)
#include "BenchDesktop.h"
#include "core/db/RegisterAddress.h"
#include "core/register/uDataModule.h"
#include "gui/app/Startup.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractsPage.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void paint(QWidget &w)
{
    w.repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer clock;
    clock.start();
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_grid REGISTER [SCREENSHOT_FOLDER]\n");
        return 2;
    }
    const QString given = QString::fromLocal8Bit(argv[1]);
    const QString file = RegisterAddress::isServerText(given) ? given : QFileInfo(given).absoluteFilePath();
    const QString shots = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    BenchDesktop desktop;
    PactoraForms &forms = desktop.forms;
    TfrmMain &w = forms.frmMain;
    desktop.launch(file);
    paint(w);
    const qint64 first = clock.elapsed();
    auto shot = [&](const char *name) {
        if (!shots.isEmpty())
            w.grab().save(QDir(shots).filePath(QLatin1String(name) + QStringLiteral(".png")));
    };
    shot("grid");

    auto timed = [&](const std::function<void()> &step) {
        QElapsedTimer t;
        t.start();
        step();
        paint(w);
        return t.elapsed();
    };
    QAction *refreshAction = w.findChild<QAction *>(QStringLiteral("actRefresh"));
    const qint64 refresh = timed([&] { refreshAction->trigger(); });
    // With the detail cards shown, Refresh also re-reads the three detail queries.
    QAction *cards = w.findChild<QAction *>(QStringLiteral("actDetailCards"));
    cards->setChecked(true);
    const qint64 refreshWithCards = timed([&] { refreshAction->trigger(); });
    cards->setChecked(false);
    auto *box = w.findChild<QLineEdit *>(QStringLiteral("edtSearch"));
    box->setText(QStringLiteral("lease"));
    const qint64 search = timed([&] { w.findChild<QAction *>(QStringLiteral("actGo"))->trigger(); });
    shot("search");
    box->clear();
    w.findChild<QAction *>(QStringLiteral("actGo"))->trigger();
    const qint64 group = timed([&] { w.findChild<QAction *>(QStringLiteral("menGroupStatus"))->trigger(); });
    shot("grouped");
    const int shown = w.contracts().grid()->list().shownCount();
    std::printf("contracts shown        %d\n", shown);
    // A server register is read over the network: its goals allow for that.
    const bool server = RegisterAddress::isServerText(file);
    std::printf("first painted grid     %lld ms (goal < %d)\n", qint64(first), server ? 1500 : 1000);
    std::printf("Refresh                %lld ms (goal < %d)\n", qint64(refresh), server ? 1000 : 500);
    std::printf("Refresh, cards shown   %lld ms\n", qint64(refreshWithCards));
    std::printf("search                 %lld ms (goal < 100)\n", qint64(search));
    std::printf("group by status        %lld ms (goal < 300)\n", qint64(group));
    std::printf("peak memory            %ld MB (goal < 300)\n", peakKilobytes() / 1024);
    return 0;
}
