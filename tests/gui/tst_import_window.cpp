// File → "Import Contracts…" used as a user uses it: the file chosen in the
// open dialog, the mapping changed in its combo box, the dry run's problems
// holding the wizard back, the import, and the grid's "Imported just now".
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/import/ImportWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Runs `action` with the import wizard once it is the modal window on screen.
void whenWizardShown(QObject *owner, std::function<void(ImportWizard *)> action)
{
    whenModalShown(
        owner, [](QWidget *modal) { return qobject_cast<ImportWizard *>(modal) != nullptr; },
        [action](QWidget *modal) {
            auto *wizard = static_cast<ImportWizard *>(modal);
            // A failed check inside leaves the action early: the wizard closes all the same.
            const auto close = qScopeGuard([wizard] {
                if (wizard->isVisible())
                    wizard->reject();
            });
            action(wizard);
        });
}

// A hand-made sheet: dates in three forms, parties in one cell, a contract
// the register holds already, a column that is no contract field.
const QByteArray messyCsv = "Contract;Supplier;Start;Expiry;Qty;Colour\r\n"
                            "Cleaning;Acme;2024-01-31;31.01.2025;3;red\r\n"
                            "Lease;\"Acme; Bolt\";15.03.2024;14/03/2026;1;blue\r\n"
                            "Catering;Bolt;1.4.2024;2025-03-31;2;green\r\n";

struct Window
{
    GuiFixture fx;
    QString reg;
    QString csv;
    TfrmMain *w = nullptr;

    Window()
    {
        reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblPartys (ID, PartyName) VALUES (1, 'Acme')",
                                    "INSERT INTO tblContracts (ID, Name, QTY) VALUES (1, 'Cleaning', 9), "
                                    "(2, 'Old one', 1)"});
        csv = fx.path("contracts.csv");
        QFile f(csv);
        if (f.open(QIODevice::WriteOnly))
            f.write(messyCsv);
        w = &fx.start(reg);
    }
    int count(const QString &sql) { return RegisterFixture::scalar(reg, sql).toInt(); }
};

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void importsThroughTheWizard()
    {
        Window win;
        win.fx.dialogs.openAnswers << win.csv;
        QStringList preview, counts;
        QString sourceInfo;
        bool problemsHeldBack = false;
        whenWizardShown(win.w, [&](ImportWizard *wizard) {
            child<QPushButton>(wizard, "btnBrowse")->click();
            wizard->next();
            QCOMPARE(wizard->currentId(), int(ImportWizard::MappingPage));
            sourceInfo = child<QLabel>(wizard, "lblSourceInfo")->text();
            auto *preview_ = child<QTableWidget>(wizard, "tblPreview");
            for (int c = 0; c < 3; ++c)
                preview << preview_->item(1, c)->text();
            // "Colour" is ignored as guessed; "Expiry" is taken away by hand.
            QCOMPARE(child<QComboBox>(wizard, "cmbField5")->currentData().toInt(), int(ImportField::Ignore));
            auto *expiry = child<QComboBox>(wizard, "cmbField3");
            QCOMPARE(expiry->currentData().toInt(), int(ImportField::Termination));
            wizard->next();
            QCOMPARE(wizard->currentId(), int(ImportWizard::ProblemsPage));
            counts << child<QLabel>(wizard, "lblCounts")->text();
            problemsHeldBack = !wizard->button(QWizard::NextButton)->isEnabled();
            QCOMPARE(child<QTableWidget>(wizard, "tblProblems")->item(0, 2)->text(), QString("Bolt"));
            wizard->back();
            child<QCheckBox>(wizard, "chkCreateParties")->setChecked(true);
            expiry->setCurrentIndex(expiry->findData(int(ImportField::Ignore)));
            wizard->next();
            counts << child<QLabel>(wizard, "lblCounts")->text();
            wizard->next();
            QCOMPARE(wizard->currentId(), int(ImportWizard::ConfirmPage));
            wizard->button(QWizard::FinishButton)->click();
        });
        win.fx.trigger("menImportContracts");

        QCOMPARE(sourceInfo, QString("3 row(s); read as utf-8, separated by ;"));
        QCOMPARE(preview, QStringList({"3", "new", "Lease"}));
        QVERIFY(problemsHeldBack);
        QVERIFY2(counts.value(0).contains("2 row(s) have problems; nothing was imported."),
                 qPrintable(counts.value(0)));
        QCOMPARE(counts.value(1), QString("2 new contracts, 0 updated, 1 duplicates skipped, 0 new "
                                          "administrators, 1 new parties."));
        QCOMPARE(win.count("SELECT COUNT(*) FROM tblContracts"), 4);
        QCOMPARE(
            win.count("SELECT COUNT(*) FROM tblPartyLinks pl JOIN tblContracts c ON c.ID = pl.ContractID "
                      "WHERE c.Name = 'Lease'"),
            2);
        QCOMPARE(win.count("SELECT COUNT(*) FROM tblContracts WHERE TerminationDate IS NOT NULL"), 0);
        QCOMPARE(RegisterFixture::scalar(win.reg, "SELECT CommencementDate FROM tblContracts WHERE Name = "
                                                  "'Catering'")
                     .toString(),
                 QString("2024-04-01 00:00:00"));

        // The grid shows what came in until the next Refresh.
        ContractGrid *grid = win.w->contracts().grid();
        QCOMPARE(grid->list().shownCount(), 2);
        win.fx.trigger("actRefresh");
        QCOMPARE(grid->list().shownCount(), 4);

        // The mapping is offered again next time.
        const QStringList choices = win.fx.registry->ReadImportChoices();
        QVERIFY2(choices.contains("Expiry=ignore") && choices.contains("@create=1"),
                 qPrintable(choices.join(',')));
        win.fx.dialogs.openAnswers << win.csv;
        bool expiryIgnored = false, createChecked = false;
        whenWizardShown(win.w, [&](ImportWizard *wizard) {
            child<QPushButton>(wizard, "btnBrowse")->click();
            wizard->next();
            expiryIgnored =
                child<QComboBox>(wizard, "cmbField3")->currentData().toInt() == int(ImportField::Ignore);
            createChecked = child<QCheckBox>(wizard, "chkCreateParties")->isChecked();
            wizard->reject();
        });
        win.fx.trigger("menImportContracts");
        QVERIFY(expiryIgnored);
        QVERIFY(createChecked);
    }

    // A long sheet: the mapping page shows only its first rows, read from the
    // top of the file; the dry run and the import take every row, the last
    // one's problem included.
    void previewShowsFirstRowsImportTakesAll()
    {
        Window win;
        const QString big = win.fx.path("big.csv");
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Contract Name,QTY\n");
        for (int i = 1; i <= 150; ++i)
            f.write(QStringLiteral("Contract %1,%2\n").arg(i).arg(i == 150 ? "many" : "1").toUtf8());
        f.close();
        win.fx.dialogs.openAnswers << big;
        QString sourceInfo, counts, problemRow;
        int previewRows = 0;
        whenWizardShown(win.w, [&](ImportWizard *wizard) {
            child<QPushButton>(wizard, "btnBrowse")->click();
            wizard->next();
            sourceInfo = child<QLabel>(wizard, "lblSourceInfo")->text();
            previewRows = child<QTableWidget>(wizard, "tblPreview")->rowCount();
            wizard->next();
            counts = child<QLabel>(wizard, "lblCounts")->text();
            problemRow = child<QTableWidget>(wizard, "tblProblems")->item(0, 0)->text();
            // The last row's quantity mapped away: all 150 come in.
            wizard->back();
            auto *qty = child<QComboBox>(wizard, "cmbField1");
            qty->setCurrentIndex(qty->findData(int(ImportField::Ignore)));
            wizard->next();
            wizard->next();
            wizard->button(QWizard::FinishButton)->click();
        });
        win.fx.trigger("menImportContracts");
        QCOMPARE(sourceInfo,
                 QString("The first 100 rows (read as utf-8, separated by ,); the dry run reads every "
                         "row."));
        QCOMPARE(previewRows, 100);
        QVERIFY2(counts.startsWith("150 new contracts"), qPrintable(counts));
        QCOMPARE(problemRow, QString("151"));
        QCOMPARE(win.count("SELECT COUNT(*) FROM tblContracts"), 152);
    }

    // A file that cannot be read keeps the wizard on its first page with the reason.
    void unreadableFileStaysOnFirstPage()
    {
        Window win;
        const QString old = win.fx.path("old.xlsx");
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
        f.close();
        win.fx.dialogs.openAnswers << old;
        QString reason;
        int page = -1;
        whenWizardShown(win.w, [&](ImportWizard *wizard) {
            child<QPushButton>(wizard, "btnBrowse")->click();
            wizard->next();
            page = wizard->currentId();
            reason = child<QLabel>(wizard, "lblSourceError")->text();
            wizard->reject();
        });
        win.fx.trigger("menImportContracts");
        QCOMPARE(page, int(ImportWizard::SourcePage));
        QVERIFY2(reason.contains("old Excel workbook (.xls)"), qPrintable(reason));
        QCOMPARE(win.count("SELECT COUNT(*) FROM tblContracts"), 2);
    }

    // With PACTORA_SCREENSHOT_DIR set: the mapping, the problems and the
    // grid afterwards in the Blue and the Black skin, to look at.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the windows' pictures");
        QDir().mkpath(folder);
        for (const char *skin : {"Blue", "Black"}) {
            Window win;
            win.fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            win.fx.dialogs.openAnswers << win.csv;
            const QString prefix = folder + "/import-" + QLatin1String(skin);
            whenWizardShown(win.w, [&](ImportWizard *wizard) {
                child<QPushButton>(wizard, "btnBrowse")->click();
                wizard->next();
                QVERIFY(wizard->grab().save(prefix + "-mapping.png"));
                wizard->next();
                QVERIFY(wizard->grab().save(prefix + "-problems.png"));
                wizard->back();
                child<QCheckBox>(wizard, "chkCreateParties")->setChecked(true);
                wizard->next();
                wizard->next();
                QVERIFY(wizard->grab().save(prefix + "-confirm.png"));
                wizard->button(QWizard::FinishButton)->click();
            });
            win.fx.trigger("menImportContracts");
            QCoreApplication::processEvents();
            QVERIFY(win.w->grab().save(prefix + "-grid.png"));
        }
    }
};

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
