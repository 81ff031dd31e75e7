// Live updates in a whole desktop process on a large register (offscreen):
// how soon a change another process makes shows in the grid, what the
// in-place update of one changed row costs, and what idle watching costs.
//
//   bench_live REGISTER   (a file or a postgresql:// address; pactora-cli beside it)
#include "BenchDesktop.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/RegisterAddress.h"
#include "core/history/ChangeWatcher.h"
#include "core/history/History.h"
#include "core/register/uDataModule.h"
#include "gui/app/LiveUpdates.h"
#include "gui/app/Startup.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractsPage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using BenchTiming::median;
using BenchTiming::timedMs;

namespace {

// The synchronous repaint makes the caller's timing include the paint itself. Processing events
// afterwards runs whatever the repaint or earlier work queued.
void paint(QWidget &w)
{
    w.repaint();
    QCoreApplication::processEvents();
}

// Reports CPU time used by every thread of this process, in milliseconds, so the difference of two
// readings is work done rather than wall time. For example, 2 s and 500,000,000 ns give 2500 ms.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A local event loop lets timers, the change watcher and repaints run for about ms milliseconds.
// The single shot is owned by the loop, so it quits exactly this loop.
void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    // The platform is chosen when the application object is built, so the variable must be set
    // before the next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_live REGISTER\n");
        return 2;
    }
    const QString given = QString::fromLocal8Bit(argv[1]);
    // Server addresses pass through unchanged; file names are made absolute. The desktop and the
    // pactora-cli child then receive the same location text.
    const QString location =
        RegisterAddress::isServerText(given) ? given : QFileInfo(given).absoluteFilePath();
    BenchDesktop desktop;
    PactoraForms &forms = desktop.forms;
    TfrmMain &w = forms.frmMain;
    desktop.launch(location);
    paint(w);
    ContractGrid *grid = w.contracts().grid();
    ContractGridModel *model = grid->model();
    const int shown = grid->list().shownCount();
    if (shown < 10) {
        std::fprintf(stderr, "the register shows %d contracts\n", shown);
        return 1;
    }
    std::printf("contracts shown                 %d\n", shown);
    Connection &connection = forms.frmDataModule.ADOConnection();
    SystemClock now;
    // Maps a contract id to its shown position and then to a model row, and reads the QTY column
    // there. It returns what the grid displays, not what is stored.
    const auto qtyShown = [&](int id) {
        const QModelIndex row = model->indexOfShown(grid->list().shownIndexOf(id));
        return row.siblingAtColumn(GridColumn::sectionOf(MainColumn::QTY)).data().toInt();
    };

    // 1. Another process sets a contract's quantity: until the grid shows it.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/pactora-cli");
    std::vector<double> latencies;
    for (int run = 0; run < 8; ++run) {
        // Each run uses a different contract near the middle of the list and a quantity unique to
        // that run, so the wait below can only end on this run's write.
        const int id = grid->list().contractIdAt(shown / 2 + run);
        const int qty = 50000 + run;
        QElapsedTimer t;
        t.start();
        QProcess writer;
        writer.start(cli, {QStringLiteral("contract"), QStringLiteral("set"), location, QString::number(id),
                           QStringLiteral("--qty"), QString::number(qty)});
        // Polls the grid, blocking for events up to 5 ms at a time, until the new quantity shows
        // or 10 s pass. The measured time includes starting pactora-cli, its write, and the
        // detection and refresh. A timed-out run still records about 10000 ms.
        while (qtyShown(id) != qty && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        latencies.push_back(double(t.elapsed()));
        // The child is waited for only after the measurement, so its exit is not timed. A failing
        // write is reported but its latency is still kept.
        writer.waitForFinished(10000);
        if (writer.exitCode() != 0)
            std::fprintf(stderr, "pactora-cli: %s\n", writer.readAllStandardError().constData());
        // A short pause lets any refresh still pending settle before the next contract is changed.
        runEvents(300);
    }
    std::printf("change by another process shown %.0f ms median, %.0f ms worst (goal < 2000)\n",
                median(latencies), *std::max_element(latencies.begin(), latencies.end()));

    // 2. One changed row read again in place, marked and counted, painted.
    Connection other;
    // A second connection with the same rights and the actor "bench" writes the rows, so the
    // changes come from outside the grid's own connection.
    other.openLike(connection);
    other.setRights(connection.rights());
    other.setActor(QStringLiteral("bench"), QStringLiteral("bench"));
    std::vector<double> updates;
    // With the watcher stopped, only the explicit apply below touches the grid; otherwise the
    // watcher could also react to these saves.
    forms.liveUpdates->watcher().stop(); // the timing covers the update alone
    for (int run = 0; run < 20; ++run) {
        const int id = grid->list().contractIdAt(run * 7);
        // The save happens before the timer starts. Only apply with a hand-built update record for
        // that contract, plus the paint, is measured.
        ContractRecord r = LoadContract(other, id, forms.frmDataModule.Settings(), now).record;
        r.qty = 60000 + run;
        SaveContractAtOnce(other, r, now.now().date());
        RecordChange change;
        change.table = HistoryTable::contracts;
        change.recordId = id;
        change.action = HistoryAction::update;
        change.userName = QStringLiteral("bench");
        change.changedAt = now.now();
        QElapsedTimer t;
        t.start();
        forms.liveUpdates->apply({change});
        paint(w);
        updates.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("in-place update of one row      %.1f ms median, %.1f ms worst (goal < 50)\n",
                median(updates), *std::max_element(updates.begin(), updates.end()));

    // 3. Idle: the window open on the register, nobody changing anything.
    forms.liveUpdates->watcher().start(connection);
    // A short settling period after restarting the watcher keeps its start-up work out of the idle
    // measurement.
    runEvents(1500);
    constexpr int idleMs = 20000;
    const double before = processCpuMs();
    QElapsedTimer idle;
    idle.start();
    runEvents(idleMs);
    const double used = processCpuMs() - before;
    // Percentage of one core equals CPU ms over wall ms times 100. For example, 40 ms of CPU over
    // 20000 ms gives 0.200%.
    std::printf("idle watching                   %.3f%% of a core over %.0f s (goal < 1%%)\n",
                100.0 * used / double(idle.elapsed()), double(idle.elapsed()) / 1000.0);
    return 0;
}
