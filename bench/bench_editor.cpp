// The contract editor in a whole desktop process on a large register
// (offscreen platform): opening a contract with 20 party links and 20 linked
// files until painted, saving it, and the grid's Refresh with the contract
// focused again afterwards. Medians of repeated runs.
//
//   bench_editor REGISTER [SCREENSHOT_FOLDER]
//
// With a screenshot folder it also writes every page of the editor and the
// grid in each skin at 1366 x 768.
#include "BenchDesktop.h"
#include "core/contracts/ContractRecord.h"
#include "core/db/Query.h"
#include "core/register/uDataModule.h"
#include "gui/app/HelpCommands.h"
#include "gui/app/Startup.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using BenchTiming::median;
using BenchTiming::timedMs;

namespace {

// Repaints at once and then handles pending events, so a timed step ends only after the widget is
// drawn.
void paint(QWidget &w)
{
    w.repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    // Set before the application object exists, so Qt starts on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    // A fixed style makes the timings and screenshots independent of the desktop's own style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_editor REGISTER [SCREENSHOT_FOLDER]\n");
        return 2;
    }
    // An absolute path, so the register opens the same way whatever the working folder.
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString shots = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    BenchDesktop desktop;
    PactoraForms &forms = desktop.forms;
    TfrmMain &w = forms.frmMain;
    TfrmEdit &ed = forms.frmEdit;
    desktop.launch(file);
    w.resize(1366, 768);
    paint(w);
    Connection &conn = forms.frmDataModule.ADOConnection();

    // The contract under test: the first of the register, given 20 parties
    // of each kind and 20 real files.
    const int id = w.contracts().grid()->list().contractIdAt(0);
    QList<LinkedParty> parties;
    {
        Query q(conn);
        q.setSql(QStringLiteral("SELECT ID, PartyName FROM tblPartys ORDER BY ID"));
        q.open();
        // Up to 20 parties in ID order; a register with fewer gives fewer links, and the printed
        // counts follow `parties.size()`.
        for (q.first(); !q.eof() && parties.size() < 20; q.next())
            parties.append(
                {q.field(QStringLiteral("PartyName")).asString(), q.field(QStringLiteral("ID")).asInteger()});
    }
    ContractRecord record = LoadContract(conn, id, forms.frmDataModule.Settings(), desktop.now).record;
    // The same list serves as both kinds of party.
    record.localParties = parties;
    record.otherParties = parties;
    record.files.clear();
    QTemporaryDir docs;
    // Each file is created empty in a temporary folder that is removed at the end of main; names
    // alternate, e.g. "Document 0.txt", "Document 1.pdf".
    for (int i = 0; i < 20; ++i) {
        const QString path = docs.filePath(QStringLiteral("Document %1.%2")
                                               .arg(i)
                                               .arg(i % 2 ? QStringLiteral("pdf") : QStringLiteral("txt")));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        record.files.append({path});
    }
    // Saved before the runs, so each opening of the editor loads these 40 party links and 20
    // files.
    SaveContract(conn, record, desktop.now.now().date());

    constexpr int runs = 15;
    std::vector<double> open, save, refresh, refreshOnly;
    // Each run opens, saves, hides the editor, then times the grid; hiding first keeps the editor
    // out of the grid's paints.
    for (int i = 0; i < runs; ++i) {
        open.push_back(timedMs([&] {
            ed.setContractID(id);
            ed.show();
            paint(ed);
        }));
        save.push_back(timedMs([&] {
            // Marked as changed before each save, since nothing is edited between runs.
            ed.setDirty(true);
            ed.SaveContract();
        }));
        ed.hide();
        refresh.push_back(timedMs([&] {
            w.contracts().RefreshContracts();
            w.contracts().FocusContract(id);
            paint(w);
        }));
        // Timed without FocusContract, so the gap to `refresh` is the share of re-selecting the
        // contract.
        refreshOnly.push_back(timedMs([&] {
            w.contracts().RefreshContracts();
            paint(w);
        }));
    }
    std::printf("contracts in register     %d\n", w.contracts().grid()->list().rowCount());
    // The first two counts are the same list, used for both kinds of party.
    std::printf("party links, files        %d + %d, %d\n", int(parties.size()), int(parties.size()), 20);
    std::printf("open editor, painted      %.1f ms median (goal < 100)\n", median(open));
    std::printf("save contract             %.1f ms median (goal < 50)\n", median(save));
    std::printf("Refresh and re-select     %.1f ms median (goal < 500)\n", median(refresh));
    std::printf("  of which Refresh alone  %.1f ms median\n", median(refreshOnly));

    // Screenshots come after all timings, so saving images never enters the figures.
    if (!shots.isEmpty()) {
        for (const QString &skin : {QStringLiteral("Blue"), QStringLiteral("Black"), QStringLiteral("Silver"),
                                    QStringLiteral("Seven"), QStringLiteral("Glass")}) {
            w.ApplySkin(skin);
            paint(w);
            w.grab().save(QDir(shots).filePath(QStringLiteral("grid-%1.png").arg(skin)));
            ed.setContractID(id);
            ed.show();
            // Pages 0 to 3 are each chosen, painted and grabbed in turn.
            for (int page = 0; page < 4; ++page) {
                ed.NavButtonClick(page);
                paint(ed);
                ed.grab().save(QDir(shots).filePath(QStringLiteral("editor-%1-%2.png").arg(skin).arg(page)));
            }
            ed.hide();
        }
    }
    return 0;
}
