// The contract editor's History page as a user meets it: a save shows up
// newest first with field, old, new, who and when, and a change made by
// someone else shows the next time the page is shown.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ufrmEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestHistoryPage : public QObject
{
    Q_OBJECT

private slots:
    void showsChangesNewestFirst()
    {
        GuiFixture fx;
        fx.identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblContracts (ID, Name) VALUES (1, 'Alpha')"});
        fx.start(reg);
        TfrmEdit &ed = fx.forms->frmEdit;
        ed.setContractID(1);
        ed.show();
        QVERIFY(QTest::qWaitForWindowActive(&ed));

        auto *name = ed.findChild<QLineEdit *>("edtContractName");
        QVERIFY(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "Beta");
        ed.findChild<QPushButton *>("btnSave")->click();
        QVERIFY(fx.dialogs.messages.isEmpty());

        const int historyPage = 4;
        ed.NavButtonClick(historyPage);
        auto *list = ed.findChild<QTreeWidget *>("lvHistory");
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = list->topLevelItem(0);
        QCOMPARE((QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}),
                 (QStringList{"Name", "Alpha", "Beta", "Unix User\\ann"}));
        QVERIFY(!row->text(4).isEmpty());

        // Someone else's change, seen when the page is shown again.
        RegisterFixture::exec(reg, {"INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, "
                                    "RecordID, Action, FieldName, OldValue, NewValue) VALUES "
                                    "('2030-01-01 10:00:00', 'S-1-22-1-1001', 'bob', 'tblContracts', 1, "
                                    "'update', 'QTY', '0', '7')"});
        ed.NavButtonClick(0);
        ed.NavButtonClick(historyPage);
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QString("QTY"));
        QCOMPARE(list->topLevelItem(0)->text(3), QString("bob"));
        ed.close();
    }
};

QTEST_MAIN(TestHistoryPage)
#include "tst_historypage.moc"
