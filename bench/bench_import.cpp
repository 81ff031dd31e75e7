// The import wizard in a desktop process (offscreen): from Next on the file
// page until the mapping page shows the first rows as they would be stored
// (the preview), and from Next on the mapping page until the dry run's
// counts are shown. Medians of repeated runs, per sheet.
//
//   bench_import REGISTER SHEET...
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
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

template <class F> double timedMs(F &&step)
{
    QElapsedTimer t;
    t.start();
    step();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PactoraApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_import REGISTER SHEET...\n");
        return 2;
    }
    BenchDesktop desktop;
    TfrmMain &w = desktop.launch(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    TfrmDataModule &dm = w.dm();
    constexpr int runs = 5;
    for (int a = 2; a < argc; ++a) {
        const QString sheet = QFileInfo(QString::fromLocal8Bit(argv[a])).absoluteFilePath();
        std::vector<double> preview, dryRun;
        int shown = 0;
        QString counts;
        for (int i = 0; i < runs; ++i) {
            ImportWizard wizard(&w, dm.ADOConnection(), dm.Settings(), w.services().registry, w.dialogs(),
                                w.services().prompter);
            wizard.resize(1366, 768);
            wizard.show();
            wizard.findChild<QLineEdit *>(QStringLiteral("edtImportFile"))->setText(sheet);
            // As `pactora-cli import --create-parties`: administrators are made.
            wizard.findChild<QCheckBox *>(QStringLiteral("chkCreateParties"))->setChecked(true);
            QCoreApplication::processEvents();
            preview.push_back(timedMs([&] {
                wizard.next();
                wizard.repaint();
                QCoreApplication::processEvents();
            }));
            shown = wizard.findChild<QTableWidget *>(QStringLiteral("tblPreview"))->rowCount();
            const QString shots = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
            const QString name = QFileInfo(sheet).fileName();
            if (!shots.isEmpty() && i == 0)
                wizard.grab().save(shots + QStringLiteral("/import-preview-%1.png").arg(name));
            dryRun.push_back(timedMs([&] {
                wizard.next();
                wizard.repaint();
                QCoreApplication::processEvents();
            }));
            if (!shots.isEmpty() && i == 0)
                wizard.grab().save(shots + QStringLiteral("/import-dryrun-%1.png").arg(name));
            counts = wizard.findChild<QLabel *>(QStringLiteral("lblCounts"))
                         ->text()
                         .section(QLatin1Char('\n'), 0, 0);
            wizard.reject();
        }
        std::printf("%s: preview of %d rows %.0f ms, dry run %.0f ms (medians of %d)\n  %s\n",
                    qPrintable(QFileInfo(sheet).fileName()), shown, median(preview), median(dryRun), runs,
                    qPrintable(counts));
    }
    return 0;
}
