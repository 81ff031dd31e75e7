// Two users on one record, as the user at the window meets it: another user
// saves the contract (or party) while it is open in the editor, the user's
// save stops with the conflict dialog, and each of its three buttons does
// what it says to the register and to the fields.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/history/ConflictDialog.h"
#include "gui/parties/ufrmPartyEditor.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

// What the conflict dialog lists: one line per field.
QStringList rowsOf(const QWidget *dialog)
{
    // Collects each top-level row of the lvConflicts tree as its four columns joined with " | ",
    // in the order the tests check: field, the stored (their) value, the typed (my) value and who
    // changed it, e.g. "Serial | S-theirs | S-mine | Unix User\bob". Without the tree the result
    // is empty.
    QStringList rows;
    const auto *list = dialog->findChild<QTreeWidget *>("lvConflicts");
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(" | ");
    }
    return rows;
}

// Once a conflict dialog is up: records what it shows, runs `look`, clicks the button.
void answerConflict(QObject *owner, const QString &button, QStringList *rows, QString *merged,
                    const std::function<void(QWidget *)> &look = {})
{
    // The click that opens the conflict dialog only returns once the dialog is closed, so the
    // answer comes from a timer parented to owner that ticks every 5 ms inside the dialog's event
    // loop; it has to be started before that click.
    auto *timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, owner, [=] {
        // Ticks pass until a ConflictDialog is the active modal widget and shown; any other modal
        // window, such as a modal party editor, gives a null cast and is skipped.
        auto *dialog = qobject_cast<ConflictDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before anything else so the dialog is answered once; deleteLater frees the timer
        // after this tick, so each call arms a single answer.
        timer->stop();
        timer->deleteLater();
        *rows = rowsOf(dialog);
        // The merged label's text is kept only while the label is visible in the dialog, otherwise
        // merged is set empty; fields changed by the other user alone appear there, as Notes does
        // below.
        const auto *label = dialog->findChild<QLabel *>("lblMerged");
        *merged = label && label->isVisibleTo(dialog) ? label->text() : QString();
        // look runs while the dialog is still open, before the button closes it; the screenshots
        // test grabs its pictures here.
        if (look)
            look(dialog);
        // The button is looked up by object name: btnCancel, btnKeepTheirs or btnOverwrite.
        dialog->findChild<QPushButton *>(button)->click();
    });
    timer->start();
}

// Bob's save of contract 1 made behind the editor's back, with its history.
const QStringList bobsSave{
    "UPDATE tblContracts SET Serial = 'S-theirs', Notes = 'their note' WHERE ID = 1",
    "INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, FieldName, OldValue, "
    "NewValue) VALUES ('2024-06-01 09:12:00', 'S-1-22-1-1001', 'Unix User\\bob', 'tblContracts', 1, "
    "'update', "
    "'Serial', 'S0', 'S-theirs'), ('2024-06-01 09:12:00', 'S-1-22-1-1001', 'Unix User\\bob', 'tblContracts', "
    "1, 'update', 'Notes', '', 'their note')"};

// Replaces the field's whole text through real key presses, so the editor takes it as typed and
// marks itself dirty.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestConflictDialog : public QObject
{
    Q_OBJECT

    struct Editor
    {
        GuiFixture fx;
        QString reg;
        TfrmEdit *ed = nullptr;

        // Registers the account ann under S-1-22-1-1000, builds a register with contract 1 whose
        // serial is S0, and opens it with show() rather than modally, so the test keeps control
        // while the editor is up.
        Editor()
        {
            fx.identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
            reg = fx.createRegister();
            RegisterFixture::exec(reg, {"INSERT INTO tblContracts (ID, Name, Serial, QTY) VALUES "
                                        "(1, 'Office lease', 'S0', 2)"});
            fx.start(reg);
            ed = &fx.forms->frmEdit;
            ed->setContractID(1);
            ed->show();
        }
        // Reads a column of contract 1 straight from the register as text; the column name is
        // pasted into the SQL, so callers pass fixed column names.
        QString stored(const QString &column)
        {
            return RegisterFixture::scalar(reg, "SELECT " + column + " FROM tblContracts WHERE ID = 1")
                .toString();
        }
        // Text of the named field, as a QLineEdit when there is one, otherwise as a QPlainTextEdit
        // such as memNotes.
        QString shown(const char *name)
        {
            if (auto *line = ed->findChild<QLineEdit *>(name))
                return line->text();
            return ed->findChild<QPlainTextEdit *>(name)->toPlainText();
        }
    };

private slots:
    // Each row: the button clicked, the serial stored afterwards, the serial and notes the editor
    // shows, and whether it is still dirty. Only Overwrite stores S-mine; all three keep Bob's
    // note in the register, and Cancel alone leaves the fields as typed, with empty notes and the
    // editor dirty.
    void contractEditorOffersThreeWays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("storedSerial");
        QTest::addColumn<QString>("shownSerial");
        QTest::addColumn<QString>("shownNotes");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("cancel") << "btnCancel"
                                << "S-theirs"
                                << "S-mine"
                                << "" << true;
        QTest::newRow("keep theirs") << "btnKeepTheirs"
                                     << "S-theirs"
                                     << "S-theirs"
                                     << "their note" << false;
        QTest::newRow("overwrite") << "btnOverwrite"
                                   << "S-mine"
                                   << "S-mine"
                                   << "their note" << false;
    }
    void contractEditorOffersThreeWays()
    {
        QFETCH(QString, button);
        QFETCH(QString, storedSerial);
        QFETCH(QString, shownSerial);
        QFETCH(QString, shownNotes);
        QFETCH(bool, dirty);
        Editor e;
        // Key clicks reach only the active window, so the editor must be active before typing.
        QVERIFY(QTest::qWaitForWindowActive(e.ed));
        typeInto(e.ed->findChild<QLineEdit *>("edtSerial"), "S-mine");
        // Bob's save lands after the editor loaded S0 and after S-mine was typed, together with
        // history rows that name him.
        RegisterFixture::exec(e.reg, bobsSave);

        QStringList rows;
        QString merged;
        // Armed before the click, since the click returns only after the dialog is answered.
        answerConflict(e.ed, button, &rows, &merged);
        e.ed->findChild<QPushButton *>("btnSave")->click();
        // Only Serial changed on both sides, so it is the one conflict row; Notes, changed by Bob
        // alone, is named in the merged text instead.
        QCOMPARE(rows, QStringList{"Serial | S-theirs | S-mine | Unix User\\bob"});
        QVERIFY2(merged.contains("Notes"), qPrintable(merged));
        // No message box came up beside the conflict dialog.
        QVERIFY(e.fx.dialogs.messages.isEmpty());

        QCOMPARE(e.stored("Serial"), storedSerial);
        QCOMPARE(e.stored("Notes"), QString("their note"));
        QCOMPARE(e.shown("edtSerial"), shownSerial);
        QCOMPARE(e.shown("memNotes"), shownNotes);
        QCOMPARE(e.ed->Dirty(), dirty);
        QVERIFY(e.ed->isVisible());

        // The next save starts from what the user now sees: no second conflict.
        typeInto(e.ed->findChild<QLineEdit *>("edtContractName"), "Office lease B");
        // Cancel left the register as Bob saved it, so this save meets the Serial conflict again
        // and is answered with Overwrite; after Keep theirs or Overwrite the same save goes
        // through without a dialog.
        if (button == "btnCancel") {
            answerConflict(e.ed, "btnOverwrite", &rows, &merged);
            e.ed->findChild<QPushButton *>("btnSave")->click();
            QCOMPARE(rows.size(), 1);
        } else {
            e.ed->findChild<QPushButton *>("btnSave")->click();
        }
        QCOMPARE(e.stored("Name"), QString("Office lease B"));
        // Either way the register ends as the fields now read, with Bob's note kept.
        QCOMPARE(e.stored("Serial"), e.shown("edtSerial"));
        QCOMPARE(e.stored("Notes"), QString("their note"));
        // Cleared so that close() does not stop on the question whether to save changes.
        e.ed->setDirty(false);
        e.ed->close();
    }

    // The party editor asks the same way and shows the party's history.
    void partyEditorAsksToo()
    {
        GuiFixture fx;
        fx.identity.addAccount("S-1-22-1-1000", "ann", "Unix User");
        const QString reg = fx.createRegister();
        RegisterFixture::exec(reg, {"INSERT INTO tblPartys (ID, PartyName, PartyPhone, PartyDisplay) VALUES "
                                    "(10, 'Acme', '1', 3)"});
        fx.start(reg);
        TfrmPartyEdit &editor = fx.forms->frmPartyEdit;
        QStringList rows;
        QString merged;
        // ShowEditor below runs the party editor modally and blocks, so the whole scenario runs
        // from this timer once the party editor itself is the active modal window.
        auto *timer = new QTimer(&editor);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, &editor, [&] {
            if (QApplication::activeModalWidget() != &editor)
                return;
            timer->stop();
            // Another user's save while the editor is open: phone 1 becomes 2, and a fax the
            // editor never touched is set to 9.
            RegisterFixture::exec(reg,
                                  {"UPDATE tblPartys SET PartyPhone = '2', PartyFAX = '9' WHERE ID = 10"});
            auto *phone = editor.findChild<QLineEdit *>("edtPhone");
            phone->setFocus();
            phone->selectAll();
            QTest::keyClicks(phone, "3");
            // The conflict dialog opens inside this click; the timer armed here still ticks in the
            // dialog's nested event loop.
            answerConflict(&editor, "btnOverwrite", &rows, &merged);
            editor.findChild<QPushButton *>("SaveButton")->click();
        });
        timer->start();
        // ShowEditor returns the party's id, 10, once the save with Overwrite has closed the
        // editor.
        QCOMPARE(editor.ShowEditor(RecordKind::Party, 10, 3, &fx.main()), 10);
        // No tblHistory row names who set phone 2, so the dialog shows unknown as the other user.
        QCOMPARE(rows, QStringList{"Phone | 2 | 3 | unknown"});
        QVERIFY(merged.contains("Fax"));
        // Overwrite stores the typed phone 3 and keeps the fax 9 that only the other user set.
        QCOMPARE(RegisterFixture::scalar(reg, "SELECT PartyPhone FROM tblPartys WHERE ID = 10").toString(),
                 QString("3"));
        QCOMPARE(RegisterFixture::scalar(reg, "SELECT PartyFAX FROM tblPartys WHERE ID = 10").toString(),
                 QString("9"));

        // Its History page lists the save, newest first.
        timer->disconnect();
        // The disconnect() above dropped the first lambda, so the restarted timer runs only this
        // one.
        connect(timer, &QTimer::timeout, &editor, [&] {
            if (QApplication::activeModalWidget() != &editor)
                return;
            timer->stop();
            auto *tabs = editor.findChild<QTabWidget *>("pcPartyPages");
            // Index 1 is the History tab; each entry is read as field:old->new.
            tabs->setCurrentIndex(1);
            auto *list = editor.findChild<QTreeWidget *>("lvHistory");
            rows.clear();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(0) + ":" + list->topLevelItem(i)->text(1) + "->" +
                            list->topLevelItem(i)->text(2);
            // reject() closes the editor without saving, which lets ShowEditor return.
            editor.reject();
        });
        timer->start();
        editor.ShowEditor(RecordKind::Party, 10, 3, &fx.main());
        // Only the one saved change is listed; the other user's direct UPDATE wrote no history
        // row.
        QCOMPARE(rows, QStringList{"Phone:2->3"});
    }

    // With PACTORA_SCREENSHOT_DIR set: the dialog over the editor on a
    // 1024x600 screen, in the Blue and the Black skin, to look at.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the dialog's pictures");
        QDir().mkpath(folder);
        for (const char *skin : {"Blue", "Black"}) {
            Editor e;
            // Skins are switched through the menu actions named menSkin followed by the skin name.
            e.fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            e.fx.main().showMaximized();
            e.ed->setContractID(1);
            e.ed->show();
            QVERIFY(QTest::qWaitForWindowActive(e.ed));
            // The user changes Serial and Notes and the other user changes Serial, Notes and QTY,
            // so the dialog lists two conflict rows, checked after the click.
            typeInto(e.ed->findChild<QLineEdit *>("edtSerial"), "S-2024-118");
            auto *notes = e.ed->findChild<QPlainTextEdit *>("memNotes");
            notes->setPlainText("Renewal agreed by phone.\nKeys with reception.");
            RegisterFixture::exec(
                e.reg, {"UPDATE tblContracts SET Serial = 'S-2024-117', Notes = 'Renewal pending.\r\nCall "
                        "facilities first.', QTY = 3 WHERE ID = 1",
                        "INSERT INTO tblHistory (ChangedAt, UserSID, UserName, TableName, RecordID, Action, "
                        "FieldName, OldValue, NewValue) VALUES ('2024-06-01 09:12:00', 'S-1-22-1-1001', "
                        "'Unix User\\bob', 'tblContracts', 1, 'update', 'Serial', 'S0', 'S-2024-117'), "
                        "('2024-06-01 09:12:00', 'S-1-22-1-1001', 'Unix User\\bob', 'tblContracts', 1, "
                        "'update', 'Notes', '', 'Renewal pending.')"});
            QStringList rows;
            QString merged;
            answerConflict(e.ed, "btnCancel", &rows, &merged, [&](QWidget *dialog) {
                // Lets pending paint events run so the grabbed pictures show the finished dialog.
                QCoreApplication::processEvents();
                const QString name = QStringLiteral("%1/conflict-%2").arg(folder, QLatin1String(skin));
                QVERIFY(dialog->grab().save(name + ".png"));
                // The second picture is the whole 1024x600 screen, with the editor under the
                // dialog.
                QVERIFY(dialog->screen()->grabWindow(0).save(name + "-screen.png"));
            });
            e.ed->findChild<QPushButton *>("btnSave")->click();
            QCOMPARE(rows.size(), 2);
            // Cancel left the editor dirty; clearing it lets close() finish without asking.
            e.ed->setDirty(false);
            e.ed->close();
        }
    }
};

// One 1024x600 screen for the offscreen platform, before the application starts.
int main(int argc, char **argv)
{
    // The screen file lives in this temporary folder, which stays until main returns.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    // One screen named small, 1024 by 600 pixels at 96 dpi with a device pixel ratio of 1.
    const QJsonObject screens{{"screens", QJsonArray{QJsonObject{{"name", "small"},
                                                                 {"x", 0},
                                                                 {"y", 0},
                                                                 {"width", 1024},
                                                                 {"height", 600},
                                                                 {"logicalDpi", 96},
                                                                 {"logicalBaseDpi", 96},
                                                                 {"dpr", 1}}}}};
    QFile f(config);
    // Without the screen file no test runs and the process exits with 1.
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QJsonDocument(screens).toJson());
    f.close();
    // The platform is chosen when QApplication is built, so the offscreen plugin and its screen
    // file must be in the environment before it; that is why this file has its own main rather
    // than QTEST_MAIN.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestConflictDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_conflictdialog.moc"
