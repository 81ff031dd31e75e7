// The party selector in a desktop process on a large register (offscreen
// platform): the register opened from the main window with its list filled
// and painted, a search, and the delete question's link count. Medians of
// repeated runs are printed.
//
//   bench_parties REGISTER [RUNS]
#include "BenchDesktop.h"
#include "core/db/Query.h"
#include "core/parties/Messages.h"
#include "core/parties/PartyStore.h"
#include "core/register/uDataModule.h"
#include "gui/app/Startup.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sorts a copy of the values. An odd count takes the middle one; an even count averages the two
// middle ones, so {1, 3, 5, 9} gives 4.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Wall time of one call in fractional milliseconds, read with nanosecond resolution.
double timedMs(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

// Prints one aligned line per measurement: median, fastest, slowest, number of runs and the goal.
void report(const char *what, const std::vector<double> &runs, double goalMs)
{
    std::printf("%-44s median %8.2f ms  (min %.2f, max %.2f, %zu runs; goal < %.0f ms)\n", what, median(runs),
                *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()),
                runs.size(), goalMs);
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_parties REGISTER [RUNS]\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // RUNS defaults to 15. Text that atoi cannot read gives 0, which is raised to 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    BenchDesktop desktop;
    PactoraForms &forms = desktop.forms;
    desktop.launch(file);
    if (!forms.frmDataModule.isOpen()) {
        std::fprintf(stderr, "bench_parties: cannot open %s\n", argv[1]);
        return 1;
    }
    TfrmPartySelector &selector = forms.frmPartySelector;
    QAction *partiesCommand = forms.frmMain.findChild<QAction *>(QStringLiteral("actParties"));
    Connection &db = forms.frmDataModule.ADOConnection();

    // The most linked party: the slowest delete question.
    Query most(db);
    // Rows are ordered by link count, highest first, so the first row is the party whose delete
    // question has the most links to count.
    most.setSql(
        QStringLiteral("SELECT PartyID, COUNT(*) AS N FROM tblPartyLinks GROUP BY PartyID ORDER BY N DESC"));
    most.open();
    const int busiest = most.field(QStringLiteral("PartyID")).asInteger();
    most.close();

    std::vector<double> open, fill, search, miss, question;
    int listed = 0, found = 0, links = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer sinceCommand;
        // Queued with zero delay, the lambda runs at the first event-loop pass after the command
        // fires. The open time therefore spans from the trigger to the first repaint inside it.
        // Closing the dialog with reject at the end lets the next run begin.
        QTimer::singleShot(0, &selector, [&] {
            // The command, the dialog shown, its list filled, laid out and painted.
            selector.repaint();
            open.push_back(double(sinceCommand.nsecsElapsed()) / 1e6);
            // The list size, hit count and link count are overwritten each run, so the printed
            // figures come from the last run.
            listed = selector.partyList()->model()->rowCount();
            fill.push_back(timedMs([&] {
                selector.ClearSearch();
                selector.repaint();
            }));
            search.push_back(timedMs([&] {
                selector.SearchParties(QStringLiteral("harbour"));
                selector.repaint();
            }));
            found = selector.partyList()->model()->rowCount();
            miss.push_back(timedMs([&] {
                selector.SearchParties(QStringLiteral("no such party"));
                selector.repaint();
            }));
            question.push_back(timedMs([&] {
                links = PartyLinkCount(db, busiest);
                // Building the question text belongs to the timed step; the result itself is not
                // needed.
                const QString text = PartyMessages::deleteQuestion(links, QStringLiteral("x"));
                Q_UNUSED(text)
            }));
            selector.reject();
        });
        sinceCommand.start();
        partiesCommand->trigger();
    }
    std::printf("register: %s, %d parties listed, \"harbour\" finds %d, busiest party has %d links\n",
                argv[1], listed, found, links);
    report("Parties command to painted list", open, 100);
    report("list refilled and painted (Refresh)", fill, 100);
    report("search \"harbour\", painted", search, 50);
    report("search without a hit, painted", miss, 50);
    report("delete question with its link count", question, 20);
    return 0;
}
