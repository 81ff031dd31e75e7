// The main window comes back as the user left it: size, place, maximised
// state, the cards' splitter, grouping and sort order, stored as they change
// so that a program that is killed keeps them.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/contracts/ContractList.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QSplitter>
#include <QtTest>

namespace {

const QStringList registerRows = {
    "INSERT INTO tblContracts (ID, Name, QTY, Category) VALUES (1, 'Alpha', 1, 'Lease')",
    "INSERT INTO tblContracts (ID, Name, QTY, Category) VALUES (2, 'Bravo', 9, 'Supply')",
    "INSERT INTO tblContracts (ID, Name, QTY, Category) VALUES (3, 'Charlie', 5, 'Lease')",
};

// A start of the desktop program on a register, with the user store `store`:
// two Sessions on one store are two starts by the same user.
struct Session
{
    GuiFixture fx;
    TfrmMain *w = nullptr;

    Session(const QString &store, const QString &reg)
    {
        fx.registry = std::make_unique<UserRegistry>(store);
        w = &fx.start(reg);
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    ContractGrid *grid() { return w->contracts().grid(); }
    QStringList names()
    {
        QStringList out;
        const ContractList &l = grid()->model()->list();
        for (int row : l.shownRows())
            out << l.row(row).name;
        return out;
    }
    // Waits until the window's geometry, as it is now, is in the store.
    void waitStored()
    {
        QTRY_COMPARE(fx.registry->ReadWindowBytes(QStringLiteral("Geometry")), w->saveGeometry());
    }
};

// Drags the handle between the table and the cards by dy pixels.
void dragSplitter(QSplitter *splitter, int dy)
{
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle + QPoint(0, dy));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(0, dy));
}

} // namespace

class TestWindowState : public QObject
{
    Q_OBJECT

    QTemporaryDir m_kept; // outlives the sessions
    QString m_store;
    QString m_reg;

private slots:
    void init()
    {
        static int n = 0;
        ++n;
        m_store = m_kept.filePath(QStringLiteral("user%1.conf").arg(n));
        m_reg = m_kept.filePath(QStringLiteral("register%1.pctdb").arg(n));
        CreateDatabaseAtVersion(m_reg, RequiredDBVersion, QStringLiteral(PACTORA_BIN_DIR));
        RegisterFixture::exec(m_reg, registerRows);
    }

    // Nothing closes the first window: what comes back was stored as it changed.
    void layoutComesBackWithoutAClose()
    {
        QList<int> cardSizes;
        QStringList order;
        const int qty = GridColumn::sectionOf(MainColumn::QTY);
        {
            Session first(m_store, m_reg);
            first.w->resize(720, 480);
            first.w->move(40, 30);
            first.waitStored();

            first.fx.find<QAction>("menGroupCategory")->trigger();
            first.grid()->view()->header()->setSortIndicator(qty, Qt::DescendingOrder);
            first.fx.find<QAction>("actDetailCards")->trigger();
            QSplitter *splitter = first.grid()->splitter();
            QTRY_VERIFY(splitter->sizes().value(1) > 0);
            const int before = splitter->sizes().value(1);
            dragSplitter(splitter, -60);
            cardSizes = splitter->sizes();
            order = first.names();
            QVERIFY2(cardSizes.value(1) > before, "the drag did not move the splitter");
        }
        Session second(m_store, m_reg);
        QCOMPARE(second.w->size(), QSize(720, 480));
        QCOMPARE(second.w->pos(), QPoint(40, 30));
        QCOMPARE(second.grid()->model()->groupBy(), GroupBy::Category);
        QCOMPARE(second.fx.find<QAction>("menGroupCategory")->isChecked(), true);
        QHeaderView *header = second.grid()->view()->header();
        QCOMPARE(header->sortIndicatorSection(), qty);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(second.names(), order);
        QVERIFY(order.indexOf("Charlie") < order.indexOf("Alpha")); // by QTY, descending
        second.fx.find<QAction>("actDetailCards")->trigger();
        QTRY_COMPARE(second.grid()->splitter()->sizes(), cardSizes);
    }

    void maximisedComesBack()
    {
        {
            Session first(m_store, m_reg);
            first.w->showMaximized();
            QTRY_VERIFY(first.w->isMaximized());
            first.waitStored();
        }
        Session second(m_store, m_reg);
        QVERIFY(second.w->isMaximized());
    }

    // The Needs Attention panel's width, set with the bar beside it.
    void panelWidthComesBack()
    {
        int width = 0;
        {
            Session first(m_store, m_reg);
            auto *panel = first.fx.find<QDockWidget>("dockAttention");
            if (panel->isHidden())
                first.fx.trigger("menAttentionPanel");
            QTRY_VERIFY(panel->isVisible());
            first.w->resizeDocks({panel}, {310}, Qt::Horizontal);
            QTRY_VERIFY(panel->width() > 290);
            width = panel->width();
            QTRY_COMPARE(first.fx.registry->ReadWindowBytes(QStringLiteral("Docks")), first.w->saveState());
        }
        Session second(m_store, m_reg);
        auto *panel = second.fx.find<QDockWidget>("dockAttention");
        if (panel->isHidden())
            second.fx.trigger("menAttentionPanel");
        QTRY_VERIFY(panel->isVisible());
        QTRY_COMPARE(panel->width(), width);
    }

    // A stored layout is not overwritten by the default one of a window
    // that has not yet put it back.
    void firstStartStoresNothingBeforeRestoring()
    {
        GuiFixture fx;
        fx.registry->WriteWindowInt(QStringLiteral("GroupBy"), int(GroupBy::Status));
        fx.create();
        QCOMPARE(fx.registry->ReadWindowInt(QStringLiteral("GroupBy"), -1), int(GroupBy::Status));
    }
};

QTEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
