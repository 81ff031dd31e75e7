// Changes another user makes show in the open window without Refresh: the
// grid changes the one row in place and keeps the user's selection and
// folds, the status bar says so, and an open contract editor tells who
// changed its contract and reloads on request, keeping the user's typing
// until then.
#include "GuiFixture.h"
#include "RegisterFixture.h"

#include "core/access/AccessList.h"
#include "core/contracts/ContractDelete.h"
#include "core/contracts/ContractRecord.h"
#include "core/parties/PartyStore.h"
#include "gui/app/LiveUpdates.h"
#include "gui/app/RegisterCommands.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/parties/PartyListModel.h"
#include "gui/parties/ufrmPartySelector.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {

const QDate today(2024, 6, 1);

// Pictures of the windows for a person to look at, when PACTORA_SHOTS names a folder.
void shot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("PACTORA_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The control lies whole inside `window` and is as wide as its text needs.
bool whole(QWidget *window, QWidget *control)
{
    const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
    return control->isVisible() && window->rect().contains(at) &&
           control->width() >= control->sizeHint().width();
}

// 40 contracts "C01".."C40": odd ones in category Lease, even ones in Rent.
QStringList contractRows()
{
    QStringList rows;
    for (int i = 1; i <= 40; ++i)
        rows << QStringLiteral("INSERT INTO tblContracts (ID, Name, Category, QTY, CommencementDate, "
                               "TerminationDate) VALUES (%1, 'C%2', '%3', %1, '2024-01-01 00:00:00', "
                               "'2030-01-01 00:00:00')")
                    .arg(i)
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i % 2 ? QStringLiteral("Lease") : QStringLiteral("Rent"));
    return rows;
}

struct Window
{
    GuiFixture fx;
    QString reg;
    std::unique_ptr<Connection> other;

    Window()
    {
        reg = fx.createRegister();
        RegisterFixture::exec(reg, contractRows());
        fx.start(reg);
        fx.forms->liveUpdates->watcher().setInterval(20);
        // Another user of the register, as another program would be.
        other = std::make_unique<Connection>();
        other->openLike(fx.dm().ADOConnection());
        other->setRights(SuperUser);
        other->setActor(QStringLiteral("S-1-22-1-1001"), QStringLiteral("Unix User\\bob"));
    }
    ContractGrid *grid() { return fx.main().contracts().grid(); }
    ContractGridModel *model() { return grid()->model(); }
    // What another user saves.
    void change(int id, const std::function<void(ContractRecord &)> &edit)
    {
        ContractRecord r = LoadContract(*other, id, fx.dm().Settings(), fx.clock).record;
        edit(r);
        SaveContractAtOnce(*other, r, today);
    }
    QString cell(int id, MainColumn column)
    {
        const QModelIndex row = model()->indexOfShown(model()->list().shownIndexOf(id));
        return row.siblingAtColumn(GridColumn::sectionOf(column)).data().toString();
    }
};

} // namespace

class TestLiveUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Ungrouped: the changed row changes in place; the model never starts
    // over, the selected contract and the scroll position stay, the row is
    // marked and the status bar counts it.
    void anotherUsersChangeUpdatesOneRowInPlace()
    {
        Window w;
        QVERIFY(w.grid()->focusContract(30));
        w.grid()->view()->verticalScrollBar()->setValue(5);
        const int scrolled = w.grid()->view()->verticalScrollBar()->value();
        QSignalSpy resets(w.model(), &QAbstractItemModel::modelReset);

        w.change(7, [](ContractRecord &r) { r.qty = 777; });
        QTRY_COMPARE(w.cell(7, MainColumn::QTY), QString("777"));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(w.grid()->selectedContractId(), 30);
        QCOMPARE(w.grid()->selectedCount(), 1);
        QCOMPARE(w.grid()->view()->verticalScrollBar()->value(), scrolled);
        QVERIFY(w.model()->isMarked(7));
        QVERIFY(!w.model()->isMarked(30));
        QCOMPARE(w.fx.label("lblStatusText"), QString("Updated: 1 contract changed by others"));

        // Three at once, one of them new.
        w.change(8, [](ContractRecord &r) { r.qty = 88; });
        w.change(9, [](ContractRecord &r) { r.qty = 99; });
        w.change(-1, [](ContractRecord &r) { r.name = "C41"; });
        QTRY_COMPARE(w.fx.label("lblStatusText"), QString("Updated: 3 contracts changed by others"));
        QCOMPARE(w.model()->rowCount(), 41);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(w.grid()->selectedContractId(), 30);
    }

    // Grouped with a group folded: a change inside a group changes its row in
    // place; one that moves a contract to the other group builds the groups
    // again, and the fold and the selection stay.
    void groupedGridKeepsFoldsAndSelection()
    {
        Window w;
        w.fx.main().contracts().ChooseGroupBy(GroupBy::Category);
        QCOMPARE(w.model()->groupCount(), 2);
        QCOMPARE(w.model()->groupText(0).contains("Lease"), true);
        w.grid()->view()->collapse(w.model()->index(0, 0)); // Lease folded
        QVERIFY(w.grid()->focusContract(10));               // in Rent
        QSignalSpy resets(w.model(), &QAbstractItemModel::modelReset);

        w.change(12, [](ContractRecord &r) { r.qty = 1212; });
        QTRY_COMPARE(w.cell(12, MainColumn::QTY), QString("1212"));
        QCOMPARE(resets.count(), 0);

        w.change(14, [](ContractRecord &r) { r.category = "Lease"; });
        QTRY_COMPARE(resets.count(), 1);
        QCOMPARE(w.model()->groupText(0), QString("Category : Lease (21)"));
        QVERIFY(!w.grid()->view()->isExpanded(w.model()->index(0, 0)));
        QVERIFY(w.grid()->view()->isExpanded(w.model()->index(1, 0)));
        QCOMPARE(w.grid()->selectedContractId(), 10);
    }

    // The editor open on a contract another user changes: a bar says who;
    // what the user typed stays until Reload, which shows their version.
    // A change the editor's own window saves brings no bar.
    void editorSaysWhoChangedItAndReloads()
    {
        Window w;
        TfrmEdit &ed = w.fx.forms->frmEdit;
        ed.setContractID(5);
        ed.show();
        auto *name = ed.findChild<QLineEdit *>("edtContractName");
        QVERIFY(name);
        name->setText("My name");

        w.change(5, [](ContractRecord &r) { r.name = "Their name"; });
        QTRY_VERIFY(ed.changedByShown());
        QVERIFY2(ed.changedByText().startsWith("Changed by bob "), qPrintable(ed.changedByText()));
        QCOMPARE(name->text(), QString("My name"));

        ed.findChild<QPushButton *>("btnReloadChanged")->click();
        QCOMPARE(name->text(), QString("Their name"));
        QVERIFY(!ed.changedByShown());

        // Saved by this window: nothing to say; another's save after it is.
        ContractRecord mine =
            LoadContract(w.fx.dm().ADOConnection(), 5, w.fx.dm().Settings(), w.fx.clock).record;
        mine.qty = 55;
        SaveContractAtOnce(w.fx.dm().ADOConnection(), mine, today);
        w.change(6, [](ContractRecord &r) { r.qty = 66; });
        QTRY_COMPARE(w.cell(6, MainColumn::QTY), QString("66"));
        QVERIFY(!ed.changedByShown());

        // Deleted by another: said so, with nothing to reload; the row goes.
        DeleteContractRows(*w.other, 5);
        QTRY_VERIFY(ed.changedByShown());
        QVERIFY2(ed.changedByText().startsWith("Deleted by bob "), qPrintable(ed.changedByText()));
        QVERIFY(ed.findChild<QPushButton *>("btnReloadChanged")->isHidden());
        QCOMPARE(w.model()->list().shownIndexOf(5), -1);
        ed.hide();
    }

    // Minimised, the window does not look; nor while keys are pressed, until
    // the keyboard has been still for a moment.
    void noLookWhileMinimisedOrTyping()
    {
        Window w;
        ChangeWatcher &watcher = w.fx.forms->liveUpdates->watcher();
        QVERIFY(watcher.isWatching());
        QVERIFY(!watcher.isPaused());
        w.fx.main().showMinimized();
        QTRY_VERIFY(watcher.isPaused());
        w.fx.main().showNormal();
        QTRY_VERIFY(!watcher.isPaused());

        QTest::keyClicks(w.fx.find<QLineEdit>("edtSearch"), "C1");
        QVERIFY(watcher.isPaused());
        w.change(7, [](ContractRecord &r) { r.qty = 707; });
        QTRY_COMPARE(w.cell(7, MainColumn::QTY), QString("707")); // once the typing stopped
        QVERIFY(!watcher.isPaused());

        w.fx.main().registers().CloseDBClick();
        QVERIFY(!watcher.isWatching());
    }

    // The party register open: another user's new party and renamed party
    // show, and the focused party stays focused.
    void partyRegisterReadsItsListAgain()
    {
        Window w;
        RegisterFixture::exec(w.reg,
                              {"INSERT INTO tblPartys (ID, PartyName) VALUES (10, 'Acme'), (11, 'Bolt')"});
        TfrmPartySelector &selector = w.fx.forms->frmPartySelector;
        selector.FillPartyList();
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        PartyListModel *model = selector.partyModel();
        selector.partyList()->setCurrentIndex(model->index(model->rowOf(11), PartyListModel::NameColumn));

        PartyFields added;
        added.name = "Cargo";
        SavePartyRecord(*w.other, RecordKind::Party, -1, added);
        PartyFields renamed = *LoadPartyRecord(*w.other, RecordKind::Party, 10);
        renamed.name = "Acme Ltd";
        SavePartyRecord(*w.other, RecordKind::Party, 10, renamed);
        QTRY_COMPARE(model->rowCount(), 3);
        QTRY_VERIFY(model->rowOf(10) >= 0 &&
                    model->index(model->rowOf(10), PartyListModel::NameColumn).data().toString() ==
                        "Acme Ltd");
        QCOMPARE(selector.partyList()->currentIndex().row(), model->rowOf(11));
        selector.hide();
    }

    // On a small screen in a light and a dark skin: the status message and
    // the editor's bar with its Reload are whole.
    void fitsSmallScreens_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("Blue") << QString("Blue");
        QTest::newRow("Black") << QString("Black");
    }
    void fitsSmallScreens()
    {
        QFETCH(QString, skin);
        Window w;
        TfrmMain &main = w.fx.main();
        QVERIFY(main.ApplySkin(skin));
        main.resize(1024, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(w.grid()->focusContract(3));
        w.change(4, [](ContractRecord &r) { r.qty = 444; });
        w.change(6, [](ContractRecord &r) { r.qty = 666; });
        QTRY_COMPARE(w.fx.label("lblStatusText"), QString("Updated: 2 contracts changed by others"));
        QCoreApplication::processEvents();
        QVERIFY(whole(&main, w.fx.find<QLabel>("lblStatusText")));
        shot(main, "live-" + skin + "-grid");

        TfrmEdit &ed = w.fx.forms->frmEdit;
        ed.setContractID(5);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        w.change(5, [](ContractRecord &r) { r.notes = "Theirs"; });
        QTRY_VERIFY(ed.changedByShown());
        QCoreApplication::processEvents();
        QVERIFY(whole(&ed, ed.findChild<QWidget *>("lblChangedBy")));
        QVERIFY(whole(&ed, ed.findChild<QWidget *>("btnReloadChanged")));
        shot(ed, "live-" + skin + "-editor");
        ed.hide();
    }
};

QTEST_MAIN(TestLiveUpdates)
#include "tst_liveupdates.moc"
