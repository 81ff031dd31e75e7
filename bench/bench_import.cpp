// The import wizard in a desktop process (offscreen): from Next on the file
// page until the mapping page shows the first rows as they would be stored
// (the preview), and from Next on the mapping page until the dry run's
// counts are shown; medians of repeated runs, per sheet. With --import, the
// sheet imported through the wizard once instead, with the process's peak
// memory.
//
//   bench_import REGISTER SHEET...
//   bench_import REGISTER SHEET --import
//
// With PACTORA_SCREENSHOT_DIR set, it also saves both pages of each sheet.
#include "BenchDesktop.h"
#include "core/register/uDataModule.h"
#include "gui/app/Startup.h"
#include "gui/import/ImportWizard.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

using BenchTiming::median;
using BenchTiming::timedMs;

namespace {

// A wizard on the sheet, as File > Import Contracts… opens it, creating
// administrators and parties as `pactora-cli import --create-parties` does.
std::unique_ptr<ImportWizard> openWizard(TfrmMain &w, const QString &sheet)
{
    TfrmDataModule &dm = w.dm();
    auto wizard = std::make_unique<ImportWizard>(&w, dm.ADOConnection(), dm.Settings(), w.services().registry,
                                                 w.dialogs(), w.services().prompter);
    wizard->resize(1366, 768);
    wizard->show();
    wizard->findChild<QLineEdit *>(QStringLiteral("edtImportFile"))->setText(sheet);
    wizard->findChild<QCheckBox *>(QStringLiteral("chkCreateParties"))->setChecked(true);
    QCoreApplication::processEvents();
    return wizard;
}

void next(ImportWizard &wizard)
{
    wizard.next();
    wizard.repaint();
    QCoreApplication::processEvents();
}

void measurePreviewAndDryRun(TfrmMain &w, const QString &sheet)
{
    constexpr int runs = 5;
    std::vector<double> preview, dryRun;
    int shown = 0;
    QString counts;
    const QString shots = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
    const QString name = QFileInfo(sheet).fileName();
    for (int i = 0; i < runs; ++i) {
        const auto wizard = openWizard(w, sheet);
        preview.push_back(timedMs([&] { next(*wizard); }));
        shown = wizard->findChild<QTableWidget *>(QStringLiteral("tblPreview"))->rowCount();
        if (!shots.isEmpty() && i == 0)
            wizard->grab().save(shots + QStringLiteral("/import-preview-%1.png").arg(name));
        dryRun.push_back(timedMs([&] { next(*wizard); }));
        if (!shots.isEmpty() && i == 0)
            wizard->grab().save(shots + QStringLiteral("/import-dryrun-%1.png").arg(name));
        counts =
            wizard->findChild<QLabel *>(QStringLiteral("lblCounts"))->text().section(QLatin1Char('\n'), 0, 0);
        wizard->reject();
    }
    std::printf("%s: preview of %d rows %.0f ms, dry run %.0f ms (medians of %d)\n  %s\n", qPrintable(name),
                shown, median(preview), median(dryRun), runs, qPrintable(counts));
}

void measureImport(TfrmMain &w, const QString &sheet)
{
    const auto wizard = openWizard(w, sheet);
    next(*wizard);
    next(*wizard);
    const bool importable = wizard->button(QWizard::NextButton)->isEnabled();
    next(*wizard);
    const double importMs = timedMs([&] { wizard->accept(); });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s imported through the wizard: %s in %.0f ms; peak memory of the process %ld MB\n",
                qPrintable(QFileInfo(sheet).fileName()),
                importable ? qPrintable(QStringLiteral("%1 contracts").arg(wizard->importedIds().size()))
                           : "held back by problems",
                importMs, usage.ru_maxrss / 1024);
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool import = args.removeAll(QStringLiteral("--import")) > 0;
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_import REGISTER SHEET... | REGISTER SHEET --import\n");
        return 2;
    }
    BenchDesktop desktop;
    TfrmMain &w = desktop.launch(QFileInfo(args.takeFirst()).absoluteFilePath());
    for (const QString &sheet : std::as_const(args)) {
        if (import)
            measureImport(w, QFileInfo(sheet).absoluteFilePath());
        else
            measurePreviewAndDryRun(w, QFileInfo(sheet).absoluteFilePath());
    }
    return 0;
}
