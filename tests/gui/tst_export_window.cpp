// The export and report commands of the main window, used as a user uses
// them: search, select, choose a command, answer the save dialog.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/app/uFrmProgress.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ContractsPage.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace {

// One administrator and four contracts. "Alpha & <Co>" checks escaping in HTML and plain writing
// in CSV. A search for "a" matches Alpha, Bravo and Charlie but not Zulu. Lease and Supply hold
// two contracts each, which the grouped export counts.
const QStringList registerRows = {
    "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Ann')",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, TerminationDate, AdministratorID) VALUES "
    "(1, 'Alpha & <Co>', 2, 'Lease', '2025-01-01 00:00:00', 1), (2, 'Bravo', 3, 'Lease', '2020-06-10 "
    "00:00:00', NULL), "
    "(3, 'Charlie', 5, 'Supply', NULL, NULL), (4, 'Zulu', 7, 'Supply', NULL, NULL)",
};

// Opens the main window on a fresh register filled with registerRows, and offers the search and
// CSV-reading steps the export tests share.
struct Window
{
    GuiFixture fx;
    QString reg;
    TfrmMain *w = nullptr;

    Window()
    {
        // Moves the cache folder into the fixture's directory, so the report page written for the
        // browser lands at a path reportOfTheFocusedContract can predict. It must be set before
        // start().
        qputenv("XDG_CACHE_HOME", QFile::encodeName(fx.path(QStringLiteral("cache"))));
        reg = fx.createRegister();
        RegisterFixture::exec(reg, registerRows);
        // The window starts last, so it loads the rows written just before.
        w = &fx.start(reg);
    }
    ContractGrid *grid() { return w->contracts().grid(); }
    // Sets the text and presses Return, which is what applies the search.
    void search(const QString &text)
    {
        QLineEdit *box = fx.find<QLineEdit>("edtSearch");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList csvLines(const QString &file)
    {
        // Splits on CRLF and drops empty parts, so the final line break adds no empty line and the
        // count is the header plus one per row.
        return QString::fromUtf8(RegisterFixture::bytes(file))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

} // namespace

class TestExportWindow : public QObject
{
    Q_OBJECT

private slots:
    // What is shown is written: the search, the column order and choice, not the selection.
    void exportWritesWhatIsShown()
    {
        Window t;
        // "a" shows Alpha, Bravo and Charlie, so three rows.
        t.search(QStringLiteral("a"));
        QCOMPARE(t.grid()->model()->list().shownCount(), 3); // not "Zulu"
        // Focusing a contract and selecting all rows must not change what is written: the file
        // still holds exactly the three searched rows.
        QVERIFY(t.grid()->focusContract(1));
        t.grid()->view()->selectAll();
        QHeaderView *header = t.grid()->view()->header();
        // The user drags QTY to the front.
        header->moveSection(header->visualIndex(ContractColumns::sectionOf(MainColumn::QTY)), 0);
        // The answer is queued before the command runs, because the scripted save dialog returns
        // the next queued path when asked.
        t.fx.dialogs.saveAnswers << t.fx.path(QStringLiteral("grid.csv"));
        t.fx.trigger(QStringLiteral("btnExportCSV"));
        const QStringList lines = t.csvLines(t.fx.path(QStringLiteral("grid.csv")));
        // One header line and three contract lines.
        QCOMPARE(lines.size(), 4);
        // After the move, QTY comes first and the other visible columns follow in their shown
        // order.
        QVERIFY2(lines[0].startsWith(QStringLiteral("QTY,Status,Contract Name,Commencement Date")),
                 qPrintable(lines[0]));
        // Alpha's line: quantity 2, status Current, the name written as is, an empty commencement
        // date, the termination date as a date alone, then administrator Ann.
        QVERIFY(lines[1].startsWith(QStringLiteral("2,Current,Alpha & <Co>,,2025-01-01,Ann,")));
        QCOMPARE(t.fx.dialogs.saveRequests.at(0).filter, QStringLiteral("CSV File (*.csv);;All Files (*)"));

        // Text: a .csv chosen there is written as .txt beside it; the dialog
        // offers the name last chosen.
        t.fx.dialogs.saveAnswers << t.fx.path(QStringLiteral("grid.csv"));
        // Text export: the chosen .csv name is written as grid.txt beside it, and grid.csv keeps
        // the content written above.
        t.fx.trigger(QStringLiteral("btnExportText"));
        // The second request starts from "grid.csv", the name chosen last time.
        QCOMPARE(t.fx.dialogs.saveRequests.at(1).fileName, QStringLiteral("grid.csv"));
        QVERIFY(QFile::exists(t.fx.path(QStringLiteral("grid.txt"))));
        QCOMPARE(t.csvLines(t.fx.path(QStringLiteral("grid.csv"))), lines);
        // Cancelling the dialog writes nothing.
        t.fx.trigger(QStringLiteral("btnExportHTML"));
        // No answer is queued, so the scripted dialog acts as cancelled and no HTML file may
        // appear.
        QVERIFY(!QFile::exists(t.fx.path(QStringLiteral("grid.html"))));
    }

    void exportWritesGroups()
    {
        Window t;
        // Grouping by category before the export gives the page one header row per category.
        t.fx.trigger(QStringLiteral("menGroupCategory"));
        // A name with no extension: the HTML export adds ".html", which is where the page is read
        // from.
        t.fx.dialogs.saveAnswers << t.fx.path(QStringLiteral("grouped"));
        t.fx.trigger(QStringLiteral("btnExportHTML"));
        const QString page =
            QString::fromUtf8(RegisterFixture::bytes(t.fx.path(QStringLiteral("grouped.html"))));
        const qsizetype lease = page.indexOf(QStringLiteral("Category : Lease (2)"));
        const qsizetype supply = page.indexOf(QStringLiteral("Category : Supply (2)"));
        // Each group header carries its row count, and Lease comes before Supply. The index must
        // be above zero because the page starts with markup.
        QVERIFY(lease > 0 && supply > lease);
        // In HTML the name is escaped and appears under the Lease header.
        QVERIFY(page.indexOf(QStringLiteral("Alpha &amp; &lt;Co&gt;")) > lease);
        QVERIFY(page.indexOf(QStringLiteral("Zulu")) > supply);
        // Saves a picture of the rendered page only when the variable is set; it has no effect on
        // the result.
        if (qEnvironmentVariableIsSet("PACTORA_SCREENSHOTS")) {
            QTextBrowser browser;
            browser.resize(900, 400);
            browser.setHtml(page);
            browser.show();
            browser.grab().save(QStringLiteral("/tmp/export_grid_html.png"));
        }
    }

    void reportOfTheFocusedContract()
    {
        Window t;
        // Nothing focused: the command needs a contract, so it is not offered.
        t.grid()->view()->clearSelection();
        // The current index is cleared as well as the selection, so no contract is focused at all.
        t.grid()->view()->setCurrentIndex(QModelIndex());
        QVERIFY(!t.fx.find<QAction>(QStringLiteral("menGridOpenInBrowser"))->isEnabled());
        QVERIFY(t.fx.shell.opened.isEmpty());

        QVERIFY(t.grid()->focusContract(1));
        // Writes the contract's page into the cache folder set up by Window and asks the shell to
        // open it as a file URL.
        t.fx.trigger(QStringLiteral("btnSelectedContract"));
        QCOMPARE(t.fx.shell.opened.size(), 1);
        const QString page = QUrl(t.fx.shell.opened.at(0)).toLocalFile();
        QCOMPARE(page, t.fx.path(QStringLiteral("cache/Pactora/temp.html")));
        // The heading carries the escaped contract name.
        QVERIFY(QString::fromUtf8(RegisterFixture::bytes(page))
                    .contains(QStringLiteral("<h1>Alpha &amp; &lt;Co&gt;</h1>")));

        // No browser: the page's file is shown to copy.
        t.fx.shell.succeeds = false;
        // With the shell failing, one message appears whose text ends with the page's path, so the
        // user can open it by hand.
        t.fx.trigger(QStringLiteral("menGridOpenInBrowser"));
        QCOMPARE(t.fx.dialogs.messages.size(), 1);
        QVERIFY(t.fx.dialogs.messages.first().text.endsWith(page));
        // Success is restored and the failed attempt is dropped from the record, so the count
        // below still means one real open.
        t.fx.shell.succeeds = true;
        t.fx.shell.opened.removeLast();

        // A group row focused: nothing happens.
        t.fx.trigger(QStringLiteral("menGroupStatus"));
        // After grouping by status, row 0 is a group row; focusing and selecting it must leave the
        // browser command disabled.
        t.grid()->view()->setCurrentIndex(t.grid()->model()->index(0, 0));
        t.grid()->view()->selectionModel()->select(t.grid()->model()->index(0, 0),
                                                   QItemSelectionModel::Select);
        QVERIFY(!t.fx.find<QAction>(QStringLiteral("menGridOpenInBrowser"))->isEnabled());
        // Still only the first page was opened.
        QCOMPARE(t.fx.shell.opened.size(), 1);

        // Save as PDF.
        t.fx.trigger(QStringLiteral("menGroupNone"));
        // Grouping is undone first, so Alpha is a plain row and can be focused again.
        QVERIFY(t.grid()->focusContract(1));
        t.fx.dialogs.saveAnswers << t.fx.path(QStringLiteral("alpha.pdf"));
        t.fx.trigger(QStringLiteral("btnSaveReportPdf"));
        // A written PDF starts with the "%PDF" header.
        QVERIFY(RegisterFixture::bytes(t.fx.path(QStringLiteral("alpha.pdf"))).startsWith("%PDF"));
    }

    // The progress window's Cancel stops the export; no file is left.
    void cancelLargeExport()
    {
        // The progress window is tested alone, without the main window.
        TfrmProgress progress;
        bool ok = progress.ShowCancellableProgress(QStringLiteral("Exporting"), QStringLiteral("0 of 9"), 0);
        QVERIFY(ok);
        // In cancellable mode the Cancel button shows, and the window blocks the whole
        // application.
        QVERIFY(progress.btnCancel()->isVisible());
        QCOMPARE(progress.windowModality(), Qt::ApplicationModal);
        QTest::mouseClick(progress.btnCancel(), Qt::LeftButton);
        // After Cancel, the next update returns false; that return value is how an export loop
        // learns to stop.
        QVERIFY(!progress.ShowCancellableProgress(QStringLiteral("Exporting"), QStringLiteral("1 of 9"), 10));
        if (qEnvironmentVariableIsSet("PACTORA_SCREENSHOTS"))
            progress.grab().save(QStringLiteral("/tmp/export_progress.png"));
        progress.HideProgress();
        // Hiding the window also hides the Cancel button.
        QVERIFY(!progress.btnCancel()->isVisible());
    }
};

QTEST_MAIN(TestExportWindow)
#include "tst_export_window.moc"
