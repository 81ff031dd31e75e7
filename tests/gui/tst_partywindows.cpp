// The party selector and the party editor as a user meets them: opened from
// the main window and as a picker, searched, parties created, edited and
// deleted, read-only rights, and their looks in every skin.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/parties/Messages.h"
#include "gui/app/HeadingBar.h"
#include "gui/app/HelpCommands.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/parties/PartyListModel.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Runs `action` once `dialog` is the modal window on screen.
void whenShown(QWidget *dialog, std::function<void()> action)
{
    // The predicate accepts only the exact dialog passed in, so another modal window, such as a
    // message box, does not run the action. The callback ignores the widget it receives. `action`
    // is captured by copy, so the callback keeps its own std::function after whenShown returns.
    whenModalShown(
        dialog, [dialog](QWidget *modal) { return modal == dialog; }, [action](QWidget *) { action(); });
}

// Parties of every display kind, a party linked to two contracts, one admin.
const QStringList sampleParties = {
    "INSERT INTO tblPartys (ID, PartyName, PartyContactName, PartyEmail, PartyDisplay) VALUES "
    "(1, 'Hannah Ltd', 'Hannah', 'h@x', 1), (2, 'Brandt AG', 'Bo', 'b@x', 2), (3, 'Zeta plc', NULL, NULL, "
    "3), "
    "(4, 'ANDERS & Co', 'Ann', NULL, 3), (5, 'Hidden', NULL, NULL, -1), (6, 'Odd One', NULL, NULL, 7)",
    "INSERT INTO tblPartyLinks (ContractID, PartyID, LinkPartyType) VALUES (1, 3, 1), (2, 3, 2), (2, 2, 2)",
    "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Margaret Hughes')",
    "UPDATE tblPartys SET PartyAddress = 'Hafen 1' || char(13) || char(10) || 'Kiel ' WHERE ID = 1",
};

// Each test builds its own fixture. It creates a fresh register, fills it with sampleParties, may
// add an access-control row, and then starts the application on it. Every test therefore begins
// from the same six parties, three links and one administrator.
struct PartyWindows : GuiFixture
{
    // Holds what createRegister returned. It is kept so that tests can still run SQL against the
    // same register through exec, scalar and bytes after the dialogs have closed.
    QString reg;

    // With the default of 3, no tblAccessControl row is written. Any other value inserts one row
    // for SID 'S-1-22-1-1000' with that AccessRights value. For example, PartyWindows(1) makes
    // main().contracts().RightsCode() report 1.
    explicit PartyWindows(int rights = 3)
    {
        reg = createRegister();
        RegisterFixture::exec(reg, sampleParties);
        if (rights != 3)
            RegisterFixture::exec(reg, {QString("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                                "('S-1-22-1-1000', %1)")
                                            .arg(rights)});
        // start comes after every insert, so the register is complete when it is handed over.
        start(reg);
    }

    TfrmPartySelector &selector() { return forms->frmPartySelector; }
    TfrmPartyEdit &editor() { return forms->frmPartyEdit; }
    QTableView *list() { return selector().partyList(); }
    // Actions are found on the selector by object name. Names such as dxBarButton3 are used
    // exactly as the selector declares them.
    QAction *selectorAction(const QString &name) { return child<QAction>(&selector(), name); }
    QLineEdit *searchBox() { return child<QLineEdit>(&selector(), "SearchEdit"); }
    QPushButton *ok() { return child<QPushButton>(&selector(), "btnOK"); }
    // Finds a child of the editor of type T by object name. The same editor widgets are reused
    // across ShowEditor calls, so a pointer fetched once stays usable in later tests of the same
    // fixture.
    template <class T> T *field(const QString &name) { return child<T>(&editor(), name); }

    // Reads column 0 of every model row in view order, giving the names as currently listed after
    // any search and the list's own sorting.
    QStringList listed()
    {
        QStringList names;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            names << list()->model()->index(r, 0).data().toString();
        return names;
    }
    // Returns -1 when the name is not listed, because QStringList::indexOf finds nothing. The
    // result is narrowed to int.
    int rowOf(const QString &name) { return int(listed().indexOf(name)); }
    void clickRow(const QString &name)
    {
        const QModelIndex index = list()->model()->index(rowOf(name), 0);
        // Clicks the centre of the row's visual rectangle in the viewport. The click then goes
        // through the view's own mouse handling and selection model, as a user's would, instead of
        // setting the current index directly.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(index).center());
    }
    void doubleClickRow(const QString &name)
    {
        const QModelIndex index = list()->model()->index(rowOf(name), 0);
        const QPoint at = list()->visualRect(index).center();
        // A plain click comes first so the row is already current when the double click arrives,
        // as with a real double click's first press.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }
    void search(const QString &text)
    {
        // Focus is set before typing so the later focus checks see the search box as the focus
        // widget.
        searchBox()->setFocus();
        searchBox()->setText(text);
        // Return is pressed inside the box. The register test relies on this searching rather than
        // reaching the OK button.
        QTest::keyClick(searchBox(), Qt::Key_Return);
    }
    // scalar's QVariant is returned as a string. Callers apply toInt() where they compare counts
    // or PartyDisplay values.
    QString stored(const QString &sql) { return RegisterFixture::scalar(reg, sql).toString(); }
};

} // namespace

// Each slot builds its own PartyWindows, so no register data or dialog state carries over from one
// test to the next.
class TestPartyWindows : public QObject
{
    Q_OBJECT

private slots:
    // Opens the selector in register mode from the main window's Parties button and walks through
    // searching, going and clearing.
    void registerOpensFromTheMainWindowAndSearches()
    {
        PartyWindows fx;
        fx.main().setGeometry(50, 40, 700, 500); // inside the screen: nothing pushes the box in
        QToolButton *parties = fx.find<QToolButton>("btnParties");
        QVERIFY(parties->isEnabled());
        // Set only inside the callback. If the selector never showed, the check after the click
        // fails instead of passing silently.
        bool checked = false;
        // The callback must be armed before the click. The click runs the selector modally and
        // returns only after Escape closes it at the end of the callback.
        whenShown(&fx.selector(), [&] {
            QCOMPARE(fx.selector().windowTitle(), QStringLiteral("Parties"));
            QCOMPARE(fx.selector().title(), QStringLiteral("All Parties"));
            // 3 is the same mode later passed to ShowPartyRegister, and the window is not in
            // picker state.
            QCOMPARE(fx.selector().ListMode(), 3);
            QVERIFY(!fx.selector().Picking());
            const QRect owner = fx.main().frameGeometry();
            // Expects the selector centred on the owner's frame. For example, a 700-wide frame and
            // a 400-wide selector put its left edge at owner.left() + 350 - 200, that is
            // owner.left() + 150.
            QCOMPARE(fx.selector().pos(),
                     QPoint(owner.left() + owner.width() / 2 - fx.selector().width() / 2,
                            owner.top() + owner.height() / 2 - fx.selector().height() / 2));
            // Ordered by name, case aside; only PartyDisplay above -1.
            QCOMPARE(fx.listed(),
                     (QStringList{"ANDERS & Co", "Brandt AG", "Hannah Ltd", "Odd One", "Zeta plc"}));
            // In the sorted list ANDERS & Co is row 0, Brandt AG row 1 and Hannah Ltd row 2.
            // Columns 1 and 2 of that row show the contact and e-mail inserted for ID 1.
            QCOMPARE(fx.list()->model()->index(2, 1).data().toString(), QStringLiteral("Hannah"));
            QCOMPARE(fx.list()->model()->index(2, 2).data().toString(), QStringLiteral("h@x"));
            QCOMPARE(fx.list()->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Party Names"));
            // OK starts disabled because nothing is selected yet, and the list, not the search
            // box, holds focus.
            QVERIFY(!fx.ok()->isEnabled());
            QCOMPARE(fx.selector().focusWidget(), fx.list());

            // Matching ignores case and finds the text anywhere in the name. "an" hits ANDERS,
            // Brandt and Hannah, while Zeta plc and Odd One drop out.
            fx.search("an");
            QCOMPARE(fx.listed(), (QStringList{"ANDERS & Co", "Brandt AG", "Hannah Ltd"}));
            QCOMPARE(fx.selector().searchLook(), TfrmPartySelector::SearchLook::Found);
            QCOMPARE(fx.selector().focusWidget(), fx.searchBox());
            QVERIFY(fx.selector().isVisible()); // Enter searched, it did not press OK

            // No name contains "qq", so the list empties and the box switches to its not-found
            // look.
            fx.search("qq");
            QVERIFY(fx.listed().isEmpty());
            QCOMPARE(fx.selector().searchLook(), TfrmPartySelector::SearchLook::NotFound);

            // Spaces alone count as no search. All five visible parties return and the look falls
            // back to Standard.
            fx.search("   ");
            QCOMPARE(fx.listed().size(), 5);
            QCOMPARE(fx.selector().searchLook(), TfrmPartySelector::SearchLook::Standard);

            // The text is set without pressing Return, so only the Go action runs the search.
            fx.searchBox()->setText("zeta");
            fx.selectorAction("dxBarButton3")->trigger(); // Go
            QCOMPARE(fx.listed(), QStringList{"Zeta plc"});
            // The Clear action brings back all five rows but leaves the typed text in the box.
            fx.selectorAction("dxBarButton4")->trigger(); // Clear keeps the text
            QCOMPARE(fx.listed().size(), 5);
            QCOMPARE(fx.searchBox()->text(), QStringLiteral("zeta"));
            QCOMPARE(fx.selector().searchLook(), TfrmPartySelector::SearchLook::Standard);
            checked = true;
            // Escape on the list closes the selector, which ends the modal click.
            QTest::keyClick(fx.list(), Qt::Key_Escape);
        });
        parties->click();
        QVERIFY(checked);
        QVERIFY(!fx.selector().isVisible());
        // The fixture records every prompt in dialogs.messages. An empty list means no message
        // appeared during the whole walk.
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    // Each mode offers parties whose PartyDisplay is that mode or 3. Mode 1 gets Hannah (1) plus
    // ANDERS and Zeta (3). Mode 2 gets Brandt (2) plus the same two. Hidden (-1) and Odd One (7)
    // appear in neither.
    void pickerOffersItsModeAndReturnsTheChoice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("local") << 1 << "Local Parties"
                               << QStringList{"ANDERS & Co", "Hannah Ltd", "Zeta plc"};
        QTest::newRow("other") << 2 << "Other Parties" << QStringList{"ANDERS & Co", "Brandt AG", "Zeta plc"};
    }
    void pickerOffersItsModeAndReturnsTheChoice()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QStringList, offered);
        PartyWindows fx;
        whenShown(&fx.selector(), [&] {
            QCOMPARE(fx.selector().title(), title);
            QVERIFY(fx.selector().Picking());
            QCOMPARE(fx.listed(), offered);
            QVERIFY(!fx.ok()->isEnabled());
            fx.clickRow("Zeta plc");
            QVERIFY(fx.ok()->isEnabled());
            fx.ok()->click();
        });
        // SelectParty blocks until the picker closes and returns the chosen row's name and ID. It
        // returns an empty optional when nothing is chosen.
        const std::optional<SelectedParty> chosen = fx.selector().SelectParty(mode, &fx.main());
        QVERIFY(chosen);
        QCOMPARE(chosen->name, QStringLiteral("Zeta plc"));
        QCOMPARE(chosen->id, 3);
        // Picker state is cleared again once SelectParty returns.
        QVERIFY(!fx.selector().Picking());

        // Keyboard choice and double-click close with the entry; Cancel returns nothing.
        whenShown(&fx.selector(), [&] {
            // One Down key selects a row, which is enough to enable OK. The following Escape still
            // cancels, so a selection alone returns nothing.
            QTest::keyClick(fx.list(), Qt::Key_Down);
            QVERIFY(fx.ok()->isEnabled());
            QTest::keyClick(fx.list(), Qt::Key_Down);
            QTest::keyClick(fx.list(), Qt::Key_Escape);
        });
        QVERIFY(!fx.selector().SelectParty(mode, &fx.main()));
        // A double click in the picker closes it with that row, unlike the register, where a
        // double click opens the editor.
        whenShown(&fx.selector(), [&] { fx.doubleClickRow(offered.first()); });
        const std::optional<SelectedParty> doubleClicked = fx.selector().SelectParty(mode, &fx.main());
        QVERIFY(doubleClicked);
        QCOMPARE(doubleClicked->name, offered.first());
    }

    // Shows that OK only returns a party that is selected when it is pressed.
    void okWithoutSelectionReturnsNothing()
    {
        PartyWindows fx;
        // A new party is marked, not selected, so OK stays as it was.
        whenShown(&fx.selector(), [&] {
            whenShown(&fx.editor(), [&] {
                QTest::keyClicks(fx.field<QLineEdit>("edtName"), "Fresh Start");
                fx.field<QPushButton>("SaveButton")->click();
            });
            // The editor opens modally inside this trigger, and the nested callback saves the new
            // party before the trigger returns.
            fx.selectorAction("dxBarButtonNewParty")->trigger();
            const int row = fx.rowOf("Fresh Start");
            QVERIFY(row >= 0);
            // The new party becomes the current row without being selected, so OK stays disabled.
            QCOMPARE(fx.list()->currentIndex().row(), row);
            QVERIFY(!fx.list()->selectionModel()->hasSelection());
            QVERIFY(!fx.ok()->isEnabled());
            // Enabled by a selection once; a search that clears the list keeps it enabled.
            fx.clickRow("Fresh Start");
            // The click enabled OK. This search empties the list, yet OK stays enabled, so
            // pressing it returns an empty optional.
            fx.search("no such party");
            QVERIFY(fx.ok()->isEnabled());
            fx.ok()->click();
        });
        QVERIFY(!fx.selector().SelectParty(1, &fx.main()));
    }

    // Each list mode preselects its own display button in the editor of a new party.
    void newPartyStartsWithTheListModeAsItsUse_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("checked");
        QTest::newRow("local picker") << 1 << "Party1rb";
        QTest::newRow("other picker") << 2 << "Party2rb";
        QTest::newRow("register") << 3 << "PartyAllrb";
    }
    void newPartyStartsWithTheListModeAsItsUse()
    {
        QFETCH(int, mode);
        QFETCH(QString, checked);
        PartyWindows fx;
        whenShown(&fx.selector(), [&] {
            whenShown(&fx.editor(), [&] {
                QCOMPARE(fx.editor().windowTitle(), QStringLiteral("Party"));
                QCOMPARE(fx.editor().findChild<HeadingBar *>()->title(), QStringLiteral("Party Details"));
                QVERIFY(fx.field<QRadioButton>(checked)->isChecked());
                QVERIFY(fx.field<QLineEdit>("edtName")->text().isEmpty());
                QCOMPARE(fx.editor().focusWidget(), fx.field<QLineEdit>("edtName"));
                QVERIFY(fx.field<QLineEdit>("edtContact")->isVisible());
                QTest::keyClicks(fx.field<QLineEdit>("edtName"), "Nordlys AS");
                QTest::keyClicks(fx.field<QLineEdit>("edtContact"), "Kari");
                QTest::keyClicks(fx.field<QPlainTextEdit>("memAddress"), "Kaigata 1");
                QTest::keyClick(fx.field<QPlainTextEdit>("memAddress"), Qt::Key_Return);
                QTest::keyClicks(fx.field<QPlainTextEdit>("memAddress"), "Bergen");
                fx.field<QPushButton>("SaveButton")->click();
            });
            // The menu's New entry is tested here; the toolbar's New button is tested in
            // okWithoutSelectionReturnsNothing.
            fx.selectorAction("menNewParty")->trigger();
            QVERIFY(fx.listed().contains("Nordlys AS"));
            // Refresh re-reads the list, then reject closes the selector.
            fx.selectorAction("dxBarButton6")->trigger(); // Refresh
            fx.selector().reject();
        });
        // Mode 3 opens the register and modes 1 and 2 the picker. The same callback runs in either
        // case.
        if (mode == 3)
            fx.selector().ShowPartyRegister(mode, &fx.main());
        else
            fx.selector().SelectParty(mode, &fx.main());
        // The new party's PartyDisplay equals the list mode it was created from. The Return typed
        // in the address is stored as CR LF between the two lines.
        QCOMPARE(fx.stored("SELECT PartyDisplay FROM tblPartys WHERE PartyName = 'Nordlys AS'").toInt(),
                 mode);
        QCOMPARE(fx.stored("SELECT PartyContactName FROM tblPartys WHERE PartyName = 'Nordlys AS'"),
                 QStringLiteral("Kari"));
        QCOMPARE(fx.stored("SELECT PartyAddress FROM tblPartys WHERE PartyName = 'Nordlys AS'"),
                 QStringLiteral("Kaigata 1\r\nBergen"));
    }

    // Searches first, then edits through a double click and checks what the list keeps afterwards.
    void editingInTheRegisterRenamesTheParty()
    {
        PartyWindows fx;
        whenShown(&fx.selector(), [&] {
            fx.search("hann");
            // Double-click in the register edits instead of closing.
            whenShown(&fx.editor(), [&] {
                QLineEdit *name = fx.field<QLineEdit>("edtName");
                QCOMPARE(name->text(), QStringLiteral("Hannah Ltd"));
                QCOMPARE(fx.field<QPlainTextEdit>("memAddress")->toPlainText(),
                         QStringLiteral("Hafen 1\nKiel"));
                QVERIFY(fx.field<QRadioButton>("Party1rb")->isChecked());
                // A freshly loaded record is not marked modified until the user changes something.
                QVERIFY(!fx.editor().Modified());
                name->selectAll();
                QTest::keyClicks(name, "Hannah Holdings");
                // Moves the party from display 1 to 3, which is checked after the register closes.
                fx.field<QRadioButton>("PartyAllrb")->click();
                fx.field<QPushButton>("SaveButton")->click();
            });
            fx.doubleClickRow("Hannah Ltd");
            // In register mode the selector stays open after the double click.
            QVERIFY(fx.selector().isVisible());
            // The search is dropped; its look and text stay.
            QCOMPARE(fx.listed().size(), 5);
            QVERIFY(fx.listed().contains("Hannah Holdings"));
            QCOMPARE(fx.searchBox()->text(), QStringLiteral("hann"));
            QCOMPARE(fx.selector().searchLook(), TfrmPartySelector::SearchLook::Found);
            // After the save the edited row, now under its new name, is the current row.
            QCOMPARE(fx.list()->currentIndex().row(), fx.rowOf("Hannah Holdings"));

            // Cancel writes nothing.
            fx.clickRow("Zeta plc");
            whenShown(&fx.editor(), [&] {
                fx.field<QLineEdit>("edtName")->setText("Not kept");
                // Escape cancels the editor, so "Not kept" never reaches Zeta plc's row.
                QTest::keyClick(fx.field<QLineEdit>("edtName"), Qt::Key_Escape);
            });
            // The toolbar's Edit action opens the editor for the row clicked before it.
            fx.selectorAction("dxBarButtonEditParty")->trigger();
            fx.selector().reject();
        });
        fx.selector().ShowPartyRegister(3, &fx.main());
        QCOMPARE(fx.stored("SELECT PartyName FROM tblPartys WHERE ID = 1"),
                 QStringLiteral("Hannah Holdings"));
        QCOMPARE(fx.stored("SELECT PartyDisplay FROM tblPartys WHERE ID = 1").toInt(), 3);
        // Loaded trimmed, saved with the register's CR LF line breaks.
        QCOMPARE(fx.stored("SELECT PartyAddress FROM tblPartys WHERE ID = 1"),
                 QStringLiteral("Hafen 1\r\nKiel"));
        QCOMPARE(fx.stored("SELECT PartyName FROM tblPartys WHERE ID = 3"), QStringLiteral("Zeta plc"));
    }

    // Zeta plc has two rows in tblPartyLinks, for contracts 1 and 2, so deleting it asks first.
    void deleteAsksAboutLinks()
    {
        PartyWindows fx;
        whenShown(&fx.selector(), [&] {
            // Linked twice: the question, answered No, then Yes.
            fx.clickRow("Zeta plc");
            // The answer is queued before the trigger, so the question shown during the trigger is
            // answered No and the party stays.
            fx.dialogs.answers << Prompter::Answer::No;
            fx.selectorAction("dxBarButtonDeleteParty")->trigger();
            QCOMPARE(fx.dialogs.messages.size(), 1);
            QCOMPARE(fx.dialogs.messages.last().text, PartyMessages::deleteQuestion(2, "Zeta plc"));
            QVERIFY(fx.dialogs.messages.last().text.startsWith("2 contract(s) reference this party."));
            QVERIFY(fx.listed().contains("Zeta plc"));

            fx.dialogs.answers << Prompter::Answer::Yes;
            // The menu's Delete entry behaves like the toolbar button. Yes removes the party.
            fx.selectorAction("menDeleteParty")->trigger();
            QVERIFY(!fx.listed().contains("Zeta plc"));

            // Not linked: deleted without a question.
            fx.clickRow("Hannah Ltd");
            fx.selectorAction("dxBarButtonDeleteParty")->trigger();
            // The count stays at 2, the No and Yes questions, because Hannah Ltd has no links and
            // is deleted without asking.
            QCOMPARE(fx.dialogs.messages.size(), 2);
            QVERIFY(!fx.listed().contains("Hannah Ltd"));
            fx.selector().reject();
        });
        fx.selector().ShowPartyRegister(3, &fx.main());
        QCOMPARE(fx.stored("SELECT COUNT(*) FROM tblPartys WHERE ID IN (1, 3)").toInt(), 0);
        // Of the three link rows, the two for Zeta went with it. Only (2, 2) for Brandt AG
        // remains.
        QCOMPARE(fx.stored("SELECT COUNT(*) FROM tblPartyLinks").toInt(), 1);
    }

    // With rights 1, the selector and editor can only show parties.
    void readOnlyRightsOnlyLetUsersLook()
    {
        PartyWindows fx(1);
        QCOMPARE(fx.main().contracts().RightsCode(), quint8(1));
        bool viewed = false;
        whenShown(&fx.selector(), [&] {
            // Creating and deleting are disabled in both toolbar and menu, and both edit entries
            // read View Party.
            for (const char *name :
                 {"dxBarButtonNewParty", "dxBarButtonDeleteParty", "menNewParty", "menDeleteParty"})
                QVERIFY2(!fx.selectorAction(name)->isEnabled(), name);
            QCOMPARE(fx.selectorAction("dxBarButtonEditParty")->text(), QStringLiteral("View Party"));
            QCOMPARE(fx.selectorAction("menEditParty")->text(), QStringLiteral("View Party"));
            fx.clickRow("Brandt AG");
            whenShown(&fx.editor(), [&] {
                // Every field is read-only or disabled and Save is off, so Close is the only way
                // out. The record's data still loads.
                QVERIFY(fx.field<QLineEdit>("edtName")->isReadOnly());
                QVERIFY(fx.field<QPlainTextEdit>("memNotes")->isReadOnly());
                QVERIFY(!fx.field<QRadioButton>("Party2rb")->isEnabled());
                QVERIFY(!fx.field<QPushButton>("SaveButton")->isEnabled());
                QCOMPARE(fx.field<QPushButton>("btnClose")->text(), QStringLiteral("Close"));
                QCOMPARE(fx.field<QLineEdit>("edtContact")->text(), QStringLiteral("Bo"));
                viewed = true;
                fx.field<QPushButton>("btnClose")->click();
            });
            fx.selectorAction("dxBarButtonEditParty")->trigger();
            fx.selector().reject();
        });
        // Opens the register through the main window's button, as a user would.
        fx.click("btnParties");
        QVERIFY(viewed);
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    void editorKeepsTypingWhenTheSaveFails()
    {
        PartyWindows fx;
        // Fetched once before any dialog runs and reused by both callbacks below, since the editor
        // keeps the same widgets.
        QLineEdit *name = fx.field<QLineEdit>("edtName");
        // A blank name: the message, the dialog open, everything typed still there.
        whenShown(&fx.editor(), [&] {
            QTest::keyClicks(fx.field<QLineEdit>("edtPhone"), "555 1234");
            // Spaces alone count as a blank name. The message appears, the editor stays open, and
            // the phone already typed is kept.
            QTest::keyClicks(name, "   ");
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.editor().isVisible());
            QCOMPARE(fx.dialogs.messages.last().text,
                     QStringLiteral("The Party Name field can not be blank."));
            QCOMPARE(fx.field<QLineEdit>("edtPhone")->text(), QStringLiteral("555 1234"));
            QVERIFY(fx.editor().Modified());
            // A name another party has, in another letter case.
            name->setText("zeta PLC");
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.dialogs.messages.last().text.startsWith("The Party Name already exists.  Give"));
            name->setText("Unique");
            fx.field<QPushButton>("SaveButton")->click();
        });
        // -1 asks for a new party. The return value is the new row's ID, above the six sample IDs.
        const int id = fx.editor().ShowEditor(RecordKind::Party, -1, 2, &fx.main());
        QVERIFY(id > 6);
        QCOMPARE(fx.stored(QString("SELECT PartyPhone FROM tblPartys WHERE ID = %1").arg(id)),
                 QStringLiteral("555 1234"));
        // Six sample rows plus the one new party. The two refused saves wrote nothing.
        QCOMPARE(fx.stored("SELECT COUNT(*) FROM tblPartys").toInt(), 7);

        // Another user deletes the party while it is open: the user is told, the typing stays.
        whenShown(&fx.editor(), [&] {
            // Removes ANDERS & Co behind the open editor, as another user would, before Save is
            // pressed.
            RegisterFixture::exec(fx.reg, {"DELETE FROM tblPartys WHERE ID = 4"});
            name->setText("ANDERS & Partners");
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.editor().isVisible());
            QCOMPARE(fx.dialogs.messages.last().text, PartyMessages::noLongerExists(RecordKind::Party));
            QCOMPARE(name->text(), QStringLiteral("ANDERS & Partners"));
            fx.field<QPushButton>("btnClose")->click();
        });
        // Closing after the failed save returns -1. A null parent is accepted, and row 4 stays
        // gone.
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Party, 4, 3, nullptr), -1);
        QCOMPARE(fx.stored("SELECT COUNT(*) FROM tblPartys WHERE ID = 4").toInt(), 0);
    }

    void editorWithoutTypingWritesNothing()
    {
        PartyWindows fx;
        // The register's raw bytes are captured here so the end of the test can prove nothing was
        // written at all.
        const QByteArray before = RegisterFixture::bytes(fx.reg);
        // OK on a new party with nothing typed says why nothing is saved and
        // keeps the dialog open on the name.
        whenShown(&fx.editor(), [&] {
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.editor().isVisible());
            QCOMPARE(fx.dialogs.texts(),
                     QStringList{QStringLiteral("The Party Name field can not be blank.")});
            QCOMPARE(fx.editor().focusWidget(), fx.field<QLineEdit>("edtName"));
            fx.field<QPushButton>("btnClose")->click();
        });
        // Closing a new, unsaved party returns -1.
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Party, -1, 3, &fx.main()), -1);
        // An existing row confirmed unchanged returns its ID and writes nothing.
        whenShown(&fx.editor(), [&] { fx.field<QPushButton>("SaveButton")->click(); });
        // Confirming an unchanged existing record returns its ID without writing.
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Party, 2, 3, &fx.main()), 2);
        QCOMPARE(RegisterFixture::bytes(fx.reg), before);
    }

    // Party 6 has PartyDisplay 7, which matches no display button.
    void storedDisplayOutsideTheChoicesChecksNoButton()
    {
        PartyWindows fx;
        whenShown(&fx.editor(), [&] {
            for (const char *rb : {"PartyAllrb", "Party2rb", "Party1rb"})
                QVERIFY2(!fx.field<QRadioButton>(rb)->isChecked(), rb);
            QTest::keyClicks(fx.field<QLineEdit>("edtFAX"), "99");
            fx.field<QPushButton>("SaveButton")->click();
        });
        // Saving an edit keeps display 7 although mode 1 is passed in. The typed fax is stored.
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Party, 6, 1, &fx.main()), 6);
        QCOMPARE(fx.stored("SELECT PartyDisplay FROM tblPartys WHERE ID = 6").toInt(), 7);
        QCOMPARE(fx.stored("SELECT PartyFAX FROM tblPartys WHERE ID = 6"), QStringLiteral("99"));
    }

    // Administrator records reuse the editor, with the contact field and display group hidden and
    // a different heading.
    void administratorModeHidesThePartyFields()
    {
        PartyWindows fx;
        whenShown(&fx.editor(), [&] {
            QCOMPARE(fx.editor().findChild<HeadingBar *>()->title(), QStringLiteral("Administrator Details"));
            QVERIFY(!fx.field<QLineEdit>("edtContact")->isVisible());
            QVERIFY(!fx.field<QGroupBox>("grpPartyDisplay")->isVisible());
            QCOMPARE(fx.field<QLineEdit>("edtName")->text(), QStringLiteral("Margaret Hughes"));
            QTest::keyClicks(fx.field<QLineEdit>("edtEmail"), "m@x");
            fx.field<QPushButton>("SaveButton")->click();
        });
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Administrator, 1, 3, &fx.main()), 1);
        QCOMPARE(fx.stored("SELECT AdministratorEmail FROM tblAdministrators WHERE ID = 1"),
                 QStringLiteral("m@x"));
        // nameText still holds the last loaded name after the editor has closed.
        QCOMPARE(fx.editor().nameText(), QStringLiteral("Margaret Hughes"));
        // The same name in another case is refused for a new administrator.
        whenShown(&fx.editor(), [&] {
            // A new administrator starts with an empty name, so keyClicks gives exactly this text.
            QTest::keyClicks(fx.field<QLineEdit>("edtName"), "MARGARET HUGHES");
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.dialogs.messages.last().text.startsWith("The Administrator Name already exists."));
            fx.editor().reject();
        });
        QCOMPARE(fx.editor().ShowEditor(RecordKind::Administrator, -1, 3, &fx.main()), -1);
        // The refused duplicate left one administrator row.
        QCOMPARE(fx.stored("SELECT COUNT(*) FROM tblAdministrators").toInt(), 1);
    }

    // An e-mail that is not an address is asked about, for an administrator
    // as for a party: No keeps the dialog open on the field, Yes saves it.
    void emailThatIsNotAnAddressIsAskedAbout_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("sql");
        QTest::newRow("party") << int(RecordKind::Party) << 2
                               << QStringLiteral("SELECT PartyEmail FROM tblPartys WHERE ID = 2");
        QTest::newRow("administrator")
            << int(RecordKind::Administrator) << 1
            << QStringLiteral("SELECT AdministratorEmail FROM tblAdministrators WHERE ID = 1");
    }

    // Runs once for a party and once for an administrator, each on an existing row.
    void emailThatIsNotAnAddressIsAskedAbout()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        QFETCH(QString, sql);
        PartyWindows fx;
        whenShown(&fx.editor(), [&] {
            QLineEdit *email = fx.field<QLineEdit>("edtEmail");
            email->setText(QStringLiteral("margaret at example dot org"));
            // Assignment replaces any queued answers, so this question surely gets No.
            fx.dialogs.answers = {Prompter::Answer::No};
            fx.field<QPushButton>("SaveButton")->click();
            QVERIFY(fx.editor().isVisible());
            // texts() holds exactly this one message, so nothing else was asked before it.
            QCOMPARE(fx.dialogs.texts(), QStringList{PartyMessages::notAnEmailAddress(
                                             QStringLiteral("margaret at example dot org"))});
            QCOMPARE(fx.dialogs.messages.last().kind, Prompter::Kind::Warning);
            // After No, focus returns to the e-mail field so the user can correct it.
            QCOMPARE(fx.editor().focusWidget(), email);
            fx.dialogs.answers = {Prompter::Answer::Yes};
            fx.field<QPushButton>("SaveButton")->click();
        });
        // After Yes the text is saved as typed, and the existing ID comes back.
        QCOMPARE(fx.editor().ShowEditor(RecordKind(kind), id, 3, &fx.main()), id);
        QCOMPARE(fx.stored(sql), QStringLiteral("margaret at example dot org"));
    }

    // Black expects its own heading colour; the other four skins share one.
    void dialogsTakeTheSkinsColours_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QColor>("heading");
        for (const char *skin : {"Blue", "Silver", "Black", "Seven", "Glass"})
            QTest::newRow(skin) << QString(skin) << QColor(QString(skin) == "Black" ? "#28343E" : "#15406A");
    }
    void dialogsTakeTheSkinsColours()
    {
        QFETCH(QString, skin);
        QFETCH(QColor, heading);
        PartyWindows fx;
        QVERIFY(fx.main().ApplySkin(skin));
        // When this environment variable names a folder, each check also saves its grab there as
        // name-skin.png.
        const QString shots = qEnvironmentVariable("PACTORA_SCREENSHOTS");
        auto check = [&](QWidget *dialog, const QString &name) {
            const QImage image = dialog->grab().toImage();
            if (!shots.isEmpty())
                image.save(QDir(shots).filePath(name + "-" + skin + ".png"));
            const HeadingBar *bar = dialog->findChild<HeadingBar *>();
            // Samples 4 pixels in from the heading bar's right edge, halfway down, mapped into
            // dialog coordinates.
            const QPoint inBar = bar->mapTo(dialog, QPoint(bar->width() - 4, bar->height() / 2));
            // The grab is in device pixels, so the point is scaled. At ratio 2, (396, 20) becomes
            // (792, 40).
            QCOMPARE(image.pixelColor(inBar * image.devicePixelRatio()), heading);
        };
        whenShown(&fx.selector(), [&] {
            fx.search("an");
            fx.clickRow("Brandt AG");
            QToolBar *toolBar = child<QToolBar>(&fx.selector(), "tbParties");
            // Everything fits: nothing hides behind the toolbar's extension arrow.
            for (const char *name :
                 {"btndxBarButtonEditParty", "btndxBarButton6", "SearchEdit", "btndxBarButton4"})
                QVERIFY2(child<QWidget>(toolBar, name)->isVisible(), name);
            const QImage image = toolBar->grab().toImage();
            // The pixel 3 pixels in from the toolbar's top-right corner is expected to be the same
            // light grey in every skin.
            QCOMPARE(image.pixelColor(image.width() - 3, 3), QColor("#F0F0F0"));
            // Captions stay dark on the light toolbar in every skin.
            QToolButton *edit = child<QToolButton>(&fx.selector(), "btndxBarButtonEditParty");
            // QColor lightness runs from 0 to 255, so below 80 means a dark caption.
            QVERIFY(edit->palette().color(QPalette::ButtonText).lightness() < 80);
            check(&fx.selector(), "selector");
            whenShown(&fx.editor(), [&] {
                check(&fx.editor(), "editor");
                fx.editor().reject();
            });
            // Opens the editor on Brandt AG, which was clicked earlier, so the editor can be
            // checked inside the selector's callback.
            fx.selectorAction("dxBarButtonEditParty")->trigger();
            fx.selector().reject();
        });
        // Every check above runs inside this blocking call through the callbacks armed before it.
        fx.selector().ShowPartyRegister(3, &fx.main());
    }
};

// Because the Q_OBJECT class is declared in this .cpp file, moc's output has to be included at the
// end.
QTEST_MAIN(TestPartyWindows)
#include "tst_partywindows.moc"
