// Files and contracts moved with the mouse: files dropped onto the editor's
// Linked Files link, a register dropped onto the window opens, contract rows
// dragged out of the grid carry their names, and the report's PDF is offered
// under the contract's name.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"

#include <QAction>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Builds drag data from paths: any string containing "://" is used as a URL as it stands, and
// every other string becomes a local file URL; the caller owns the returned object.
QMimeData *urls(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> list;
    for (const QString &p : paths)
        list << (p.contains(QLatin1String("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
    mime->setUrls(list);
    return mime;
}

// Drags the paths over target and drops them; says whether the drag was
// taken while it was over the target.
bool dropOnto(QWidget *target, const QStringList &paths)
{
    // The events only point at the mime data, so this pointer keeps it alive for both events and
    // deletes it on each return.
    std::unique_ptr<QMimeData> mime(urls(paths));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A drop is sent only after an accepted enter, as in a real drag; a refused enter returns
    // false without dropping anything.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Creates an empty file under the fixture's folder and returns its full path, or an empty string
// if it could not be opened for writing.
QString touch(const GuiFixture &fx, const QString &name)
{
    QFile file(fx.path(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return file.fileName();
}

} // namespace

class TestDragDrop : public QObject
{
    Q_OBJECT

private slots:
    void filesDroppedOntoLinkedFilesAreLinked()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblContracts (ID, Name) VALUES (1, 'Alpha')"});
        fx.start(reg);
        TfrmEdit &ed = fx.forms->frmEdit;
        ed.setContractID(1);
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        auto *files = ed.findChild<QTreeWidget *>(QStringLiteral("lvFiles"));
        QVERIFY(files);
        const QString lease = touch(fx, QStringLiteral("lease.pdf"));
        const QString scope = touch(fx, QStringLiteral("scope of work.odt"));

        // A web address and a folder are no files to link: alone they are refused.
        QVERIFY(
            !dropOnto(files->viewport(), {QStringLiteral("https://example.org/a.pdf"), fx.path(QString())}));
        // In a mixed drop, the web address is skipped and only the two real files are linked, in
        // the order they were dropped.
        QVERIFY(dropOnto(files->viewport(), {lease, QStringLiteral("https://example.org/a.pdf"), scope}));
        // Column 1 of each linked-file row holds the full path of the file.
        QCOMPARE(files->topLevelItemCount(), 2);
        QCOMPARE(files->topLevelItem(0)->text(1), lease);
        QCOMPARE(files->topLevelItem(1)->text(1), scope);
        auto *save = ed.findChild<QPushButton *>(QStringLiteral("btnSave"));
        // Linking files counts as an edit, so Save becomes enabled without any other change.
        QVERIFY(save->isEnabled());
        save->click();
        // Saving writes one tblLinkedFiles row for each linked file of contract 1.
        QCOMPARE(
            RegisterFixture::scalar(reg, "SELECT COUNT(*) FROM tblLinkedFiles WHERE ContractID = 1").toInt(),
            2);
        ed.setDirty(false);
    }

    void registerDroppedOntoTheWindowOpens()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister(QStringLiteral("Dropped.pctdb"));
        // No register is passed to start, so none is open before the drops.
        TfrmMain &w = fx.start();
        const QString text = touch(fx, QStringLiteral("notes.txt"));
        // A file that is not a register is refused and leaves nothing open.
        QVERIFY(!dropOnto(&w, {text}));
        QVERIFY(!fx.dm().isOpen());
        QVERIFY(dropOnto(&w, {reg}));
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), reg);
    }

    void rowsDragOutAsTheirNames()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblContracts (ID, Name, Category) VALUES (1, 'Alpha', 'A'), "
                                    "(2, 'Beta', 'A'), (3, 'Gamma', 'B')"});
        TfrmMain &w = fx.start(reg);
        // With rows grouped by category, Alpha and Beta sit under the group row for A at index (0,
        // 0).
        fx.trigger(QStringLiteral("menGroupCategory"));
        ContractGrid *grid = w.contracts().grid();
        ContractGridModel *model = qobject_cast<ContractGridModel *>(grid->view()->model());
        QVERIFY(model && grid->view()->dragEnabled());
        const QModelIndex group = model->index(0, 0);
        QVERIFY(model->isGroup(group));
        // Group rows cannot be dragged themselves.
        QVERIFY(!(model->flags(group) & Qt::ItemIsDragEnabled));
        // Every cell of two rows, the later one first, and the group row: one
        // name a line, in the grid's order.
        QModelIndexList picked{group};
        // Rows are picked in reverse order and every column is picked, so the test checks that
        // each contract is named once and in grid order, not in pick order.
        for (int row : {1, 0})
            for (int column = 0; column < model->columnCount(); ++column)
                picked << model->index(row, column, group);
        std::unique_ptr<QMimeData> mime(model->mimeData(picked));
        QVERIFY(mime);
        // The group row adds no line; only the two contracts' names appear.
        QCOMPARE(mime->text(), QStringLiteral("Alpha\nBeta"));
    }

    void reportPdfIsOfferedUnderTheContractsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << "Office lease"
                               << "Office lease.pdf";
        // Slash, colon and backslash each become a space and the runs collapse, so "1/2: Hall\B"
        // gives "1 2 Hall B".
        QTest::newRow("slashes and colons") << "Lease 1/2: Hall\\B"
                                            << "Lease 1 2 Hall B.pdf";
        // Leading dots are dropped, so the offered name cannot start a hidden file.
        QTest::newRow("hidden-file dots") << "..lease"
                                          << "lease.pdf";
        // When no characters are left, the name falls back to "Contract" and the contract's ID.
        QTest::newRow("nothing left") << "///"
                                      << "Contract 1.pdf";
    }
    void reportPdfIsOfferedUnderTheContractsName()
    {
        QFETCH(QString, name);
        QFETCH(QString, offered);
        GuiFixture fx;
        const QString reg = fx.createRegister();
        // Single quotes are doubled so that names containing them stay valid SQL string literals.
        RegisterFixture::exec(reg,
                              {QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (1, '%1')")
                                   .arg(QString(name).replace(QLatin1Char('\''), QStringLiteral("''")))});
        TfrmMain &w = fx.start(reg);
        w.contracts().FocusContract(1);
        fx.find<QAction>(QStringLiteral("btnSaveReportPdf"))->trigger();
        // The fixture records save requests instead of showing a dialog; exactly one request must
        // be made, and its suggested file name is compared.
        QCOMPARE(fx.dialogs.saveRequests.size(), 1);
        QCOMPARE(fx.dialogs.saveRequests.constFirst().fileName, offered);
    }
};

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestDragDrop)
#include "tst_dragdrop.moc"
