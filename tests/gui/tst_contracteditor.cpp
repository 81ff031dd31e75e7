// The contract editor as a user meets it: opened from the grid or directly,
// fields typed, buttons clicked by object name, boxes answered by script, and
// the register read back afterwards.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/contracts/Messages.h"
#include "gui/app/Contrast.h"
#include "gui/app/HelpCommands.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ContractPartyDialogs.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/parties/ufrmPartyEditor.h"
#include "gui/parties/ufrmPartySelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The party selector and party editor, answered by script.
struct ScriptedPartyDialogs : ContractPartyDialogs
{
    // Answers for the party selector, taken front first; once the queue is empty SelectParty
    // returns nullopt.
    QList<std::optional<LinkedParty>> selections;
    // Ids the scripted editor returns, front first; an empty queue returns -1, which the
    // administrator test uses as a cancelled edit.
    QList<int> editorAnswers;
    // Every call in order, as "select <listMode>" or "editor <kind> <id> <display>" with kind as
    // its int value, e.g. "editor 1 10 2".
    QStringList calls;
    std::function<void()> onEditor; // what the user does inside the editor before OK

    std::optional<LinkedParty> SelectParty(int listMode, QWidget *) override
    {
        calls << QString("select %1").arg(listMode);
        return selections.isEmpty() ? std::nullopt : selections.takeFirst();
    }
    // onEditor runs before the answer is returned, so whatever it writes to the register is
    // already there when the contract editor receives the id.
    int ShowEditor(RecordKind kind, int id, int display, QWidget *) override
    {
        calls << QString("editor %1 %2 %3").arg(int(kind)).arg(id).arg(display);
        if (onEditor)
            onEditor();
        return editorAnswers.isEmpty() ? -1 : editorAnswers.takeFirst();
    }
};

// Contract 1 "Alpha": administrator Ann, local party Acme, a linked file.
const QStringList registerRows = {
    "UPDATE tblSettings SET DefContractLifeDays = 365, DefReminderState = 1, DefReminderTimeDays = 30",
    "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorPhone) VALUES (1, 'Ann', ' 555 ')",
    "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (2, 'Bob')",
    "INSERT INTO tblPartys (ID, PartyName, PartyEmail) VALUES (10, 'Acme', 'acme@x.org'), (11, 'Bolt', "
    "'b@x.org')",
    "INSERT INTO tblContracts (ID, Name, Category, QTY, CommencementDate, TerminationDate, ReviewReminder, "
    "ReminderDaysBefore, AdministratorID, Notes) VALUES (1, 'Alpha', 'Lease', 2, '2024-01-01 00:00:00', "
    "'2025-01-01 00:00:00', 0, 5, 1, 'one' || char(10) || 'two')",
    "INSERT INTO tblPartyLinks VALUES (1, 10, 1)",
    "INSERT INTO tblLinkedFiles VALUES (1, '/nonexistent/contract.pdf')",
};

struct Editor
{
    GuiFixture fx;
    ScriptedPartyDialogs parties;
    QString reg;
    TfrmEdit *ed = nullptr;

    // extraRows run after registerRows, so they may change contract 1 or add rows beside it. With
    // scriptedParties false the editor keeps the program's own party selector and party editor.
    explicit Editor(const QStringList &extraRows = {}, bool scriptedParties = true)
    {
        reg = fx.createRegister();
        RegisterFixture::exec(reg, registerRows + extraRows);
        fx.start(reg);
        ed = &fx.forms->frmEdit;
        if (scriptedParties)
            ed->setPartyDialogs(&parties);
    }
    // Opens the editor without a modal loop, as the grid does but returning at once.
    void open(int id)
    {
        // An id of -1 opens a new, empty contract.
        ed->setContractID(id);
        ed->show();
        ed->activateWindow();
        // Waiting for activation lets key clicks and focus checks reach the editor.
        QVERIFY(QTest::qWaitForWindowActive(ed));
    }
    // Looks a child up by object name; a missing one marks the test failed with that name and
    // yields null.
    template <class T> T *find(const QString &name)
    {
        T *child = ed->findChild<T *>(name);
        if (!child)
            QTest::qFail(qPrintable("no child named " + name), __FILE__, __LINE__);
        return child;
    }
    QLineEdit *line(const QString &name) { return find<QLineEdit>(name); }
    QPushButton *button(const QString &name) { return find<QPushButton>(name); }
    QTreeWidget *list(const QString &name) { return find<QTreeWidget>(name); }
    QVariant scalar(const QString &sql) { return RegisterFixture::scalar(reg, sql); }
    // Focus, select all, then real keystrokes: the typed text replaces the field and each key runs
    // the editor's change handling, which the key-by-key date test relies on.
    void type(const QString &field, const QString &text)
    {
        line(field)->setFocus();
        line(field)->selectAll();
        QTest::keyClicks(line(field), text);
    }
    // First-column text of each top-level entry, in list order.
    QStringList entries(const QString &listName)
    {
        QStringList out;
        QTreeWidget *l = list(listName);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0);
        return out;
    }
    // Makes the given row current, which the editor handles as a selection, e.g. filling the
    // party's e-mail field.
    void select(const QString &listName, int row)
    {
        QTreeWidget *l = list(listName);
        l->setCurrentItem(l->topLevelItem(row));
    }
};

} // namespace

class TestContractEditor : public QObject
{
    Q_OBJECT

private slots:
    // A new contract takes its reminder from tblSettings as registerRows set it: reminder on, 30
    // days before.
    void newContractDefaults()
    {
        Editor e;
        e.open(-1);
        QCOMPARE(e.find<QLabel>("StatusLB")->text(), QString("No Status"));
        QVERIFY(e.find<QLabel>("StatusLB")->styleSheet().contains("#3030a0"));
        QCOMPARE(e.ed->statusPicture(), 0);
        QVERIFY(e.find<QCheckBox>("cbReminder")->isChecked());
        QCOMPARE(e.find<QSpinBox>("seRemiderDays")->value(), 30);
        QCOMPARE(e.line("edtID")->text(), QString());
        QCOMPARE(e.ed->currentPage(), 0);
        QCOMPARE(e.find<QComboBox>("cbAdministrator")->currentText(), QString("< No Administrator Set >"));
        // Nothing has changed yet, so Save stays disabled.
        QVERIFY(!e.button("btnSave")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), e.line("edtContractName"));
        // While open, the borrowed menus lose New, View / Edit and Delete.
        QVERIFY(!e.fx.find<QAction>("menGridNew")->isVisible());
        // Each of these actions comes back when the editor closes.
        QVERIFY(!e.fx.find<QAction>("menListDelete")->isVisible());
        e.ed->close();
        QVERIFY(e.fx.find<QAction>("menGridNew")->isVisible());
        QVERIFY(e.fx.find<QAction>("menListViewEdit")->isVisible());
    }

    void saveWithOnlyAName()
    {
        Editor e;
        e.open(-1);
        e.type("edtContractName", "Zulu");
        QVERIFY(e.button("btnSave")->isEnabled());
        e.button("btnSave")->click();
        QVERIFY(e.fx.dialogs.messages.isEmpty());
        // The new row is found by its name; its ID must match both the editor's ContractID and the
        // ID field.
        const int id = e.scalar("SELECT ID FROM tblContracts WHERE Name = 'Zulu'").toInt();
        QCOMPARE(e.ed->ContractID(), id);
        QCOMPARE(e.line("edtID")->text(), QString::number(id));
        QCOMPARE(
            e.scalar(
                 QString("SELECT CommencementDate IS NULL AND TerminationDate IS NULL AND AdministratorID "
                         "IS NULL AND Category IS NULL AND ReviewReminder = 1 AND ReminderDaysBefore = 30 "
                         "FROM tblContracts WHERE ID = %1")
                     .arg(id))
                .toInt(),
            1);
        QCOMPARE(e.find<QLabel>("StatusLB")->text(), QString("No Status"));
        // The save moves the status picture from 0 to 4 while the text stays No Status.
        QCOMPARE(e.ed->statusPicture(), 4);
        // With the save done nothing is pending, so Save is disabled again, and DataChanged is
        // set.
        QVERIFY(!e.button("btnSave")->isEnabled());
        QVERIFY(e.ed->DataChanged());
    }

    void loadShowsTheStoredContract()
    {
        Editor e;
        e.open(1);
        QCOMPARE(e.line("edtContractName")->text(), QString("Alpha"));
        QCOMPARE(e.line("edtCommenceDate")->text(), QString("2024-01-01"));
        QCOMPARE(e.line("edtExpireDate")->text(), QString("2025-01-01"));
        QCOMPARE(e.find<QComboBox>("CategoriesCombo")->currentText(), QString("Lease"));
        QCOMPARE(e.find<QPlainTextEdit>("memNotes")->toPlainText(), QString("one\ntwo"));
        QVERIFY(!e.find<QCheckBox>("cbReminder")->isChecked());
        QCOMPARE(e.find<QLabel>("StatusLB")->text(), QString("Current"));
        QCOMPARE(e.ed->statusPicture(), 1);
        QCOMPARE(e.find<QComboBox>("cbAdministrator")->currentText(), QString("Ann"));
        // Ann's phone is stored as ' 555 ' and shown trimmed.
        QCOMPARE(e.line("edtAdminPhone")->text(), QString("555"));
        QVERIFY(e.button("AdminEditButton")->isEnabled());
        QCOMPARE(e.entries("Party1LinkedPartysLV"), QStringList{"Acme"});
        // The files list shows the file name only, not its folder.
        QCOMPARE(e.list("lvFiles")->topLevelItem(0)->text(0), QString("contract.pdf"));
        // A path the desktop cannot resolve has no picture.
        QVERIFY(e.list("lvFiles")->topLevelItem(0)->icon(0).isNull());
        QVERIFY(!e.ed->Dirty());
        QVERIFY(!e.button("btnSave")->isEnabled());
        // Saving unchanged writes the notes back with CR LF.
        e.ed->SaveContract();
        QCOMPARE(e.scalar("SELECT Notes FROM tblContracts WHERE ID = 1").toString(), QString("one\r\ntwo"));
    }

    void commencementTypedKeyByKeyProposesOnce()
    {
        Editor e;
        e.open(-1);
        QStringList terminations;
        QObject::connect(e.line("edtExpireDate"), &QLineEdit::textChanged,
                         [&](const QString &t) { terminations << t; });
        // The one proposal, 2013-05-01, is 2012-05-01 plus 365 days (DefContractLifeDays), not
        // 2012-05-15 plus 365: it comes from an earlier, partial text and is not repeated for the
        // later keys.
        e.type("edtCommenceDate", "2012-05-15");
        QCOMPARE(terminations, QStringList{"2013-05-01"});
        QCOMPARE(e.line("edtExpireDate")->text(), QString("2013-05-01"));
        QVERIFY(e.ed->Dirty());
    }

    // Each row: the text typed into the termination date and what the field shows after Tab.
    // 2012-02-30 is no day and is refused; the two-digit year 12 becomes 2012; a month and day
    // alone get a year, 2024 in this row; a trailing dot is dropped.
    void leavingADateField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // empty: refused
        QTest::newRow("no such day") << "2012-02-30"
                                     << "";
        QTest::newRow("two-digit year") << "12-5-3"
                                        << "2012-05-03";
        QTest::newRow("month and day") << "5-3"
                                       << "2024-05-03";
        QTest::newRow("trailing dot") << "2012-5-3."
                                      << "2012-05-03";
    }

    void leavingADateField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Editor e;
        e.open(1);
        e.type("edtExpireDate", typed);
        // Tab leaves the field, which is when the typed date is checked.
        QTest::keyClick(e.line("edtExpireDate"), Qt::Key_Tab);
        if (shown.isEmpty()) {
            QCOMPARE(e.fx.dialogs.texts(), QStringList{"'" + typed + "' is not a valid date"});
            QCOMPARE(e.fx.dialogs.messages.first().kind, Prompter::Kind::Warning);
            // The focus returns to the date field after the warning, so it is waited for with
            // QTRY.
            QTRY_COMPARE(QApplication::focusWidget(), e.line("edtExpireDate"));
            QCOMPARE(e.line("edtExpireDate")->text(), typed);
            // A save with the bad text still there writes nothing.
            e.ed->setDirty(true);
            e.fx.dialogs.messages.clear();
            e.button("btnSave")->click();
            QCOMPARE(e.fx.dialogs.texts(), QStringList{"'" + typed + "' is not a valid date"});
            QCOMPARE(e.scalar("SELECT TerminationDate FROM tblContracts WHERE ID = 1").toString(),
                     QString("2025-01-01 00:00:00"));
        } else {
            QVERIFY(e.fx.dialogs.messages.isEmpty());
            QCOMPARE(e.line("edtExpireDate")->text(), shown);
        }
    }

    void earlyStoredDateShownEmptyAndSavedNull()
    {
        // A stored commencement of 1900-01-08 counts as no date: the field shows empty and the
        // save writes NULL.
        Editor e({"UPDATE tblContracts SET CommencementDate = '1900-01-08 00:00:00' WHERE ID = 1"});
        e.open(1);
        QCOMPARE(e.line("edtCommenceDate")->text(), QString());
        e.ed->SaveContract();
        QVERIFY(e.scalar("SELECT CommencementDate IS NULL FROM tblContracts WHERE ID = 1").toBool());
    }

    // A blank name is refused, and so is a new contract named like an existing one in other letter
    // case; the same name typed into stored contract 2 is saved.
    void blankAndDuplicateNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("blank") << -1 << "   " << ContractMessages::nameBlank();
        QTest::newRow("new named like another") << -1 << "ALPHA" << ContractMessages::nameExists();
        QTest::newRow("stored renamed like another") << 2 << "ALPHA"
                                                     << "";
    }

    void blankAndDuplicateNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Editor e({"INSERT INTO tblContracts (ID, Name) VALUES (2, 'Beta')"});
        e.open(id);
        e.type("edtContractName", name);
        // Focus moves to Save first, as a click would move it; afterwards the name field must have
        // it back.
        e.button("btnSave")->setFocus();
        e.button("btnSave")->click();
        if (message.isEmpty()) {
            QVERIFY(e.fx.dialogs.messages.isEmpty());
            // SQLite's = compares case-sensitively, so the one match is contract 2, beside the
            // unchanged Alpha.
            QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblContracts WHERE Name = 'ALPHA'").toInt(), 1);
        } else {
            QCOMPARE(e.fx.dialogs.texts(), QStringList{message});
            // Still the two contracts the register started with, so nothing was inserted.
            QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblContracts").toInt(), 2);
            QVERIFY(e.ed->Dirty());
            // The field at fault, not Save, has the focus: a space does not save again.
            QCOMPARE(e.ed->focusWidget(), e.line("edtContractName"));
        }
    }

    // A termination before the commencement is a slip to confirm.
    void endBeforeStartAsks_data()
    {
        // Contract 1 starts on 2024-01-01, so a termination of 2023-06-01 lies before it; Yes
        // stores it, No keeps 2025-01-01.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes saves") << int(Prompter::Answer::Yes) << "2023-06-01 00:00:00";
        QTest::newRow("No keeps editing") << int(Prompter::Answer::No) << "2025-01-01 00:00:00";
    }
    void endBeforeStartAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        Editor e;
        e.open(1);
        e.type("edtExpireDate", "2023-06-01");
        e.button("btnSave")->setFocus();
        // The answer is queued before the click, since the question is asked during it.
        e.fx.dialogs.answers << Prompter::Answer(answer);
        e.button("btnSave")->click();
        QCOMPARE(e.fx.dialogs.texts(),
                 QStringList{"The termination date is before the commencement date. Save anyway?"});
        QCOMPARE(e.scalar("SELECT TerminationDate FROM tblContracts WHERE ID = 1").toString(), stored);
        const bool saved = Prompter::Answer(answer) == Prompter::Answer::Yes;
        QCOMPARE(e.ed->Dirty(), !saved);
        if (!saved) {
            // After No the termination field has the focus and the editor stays dirty; clearing
            // Dirty lets it close without the save question.
            QCOMPARE(e.ed->focusWidget(), e.line("edtExpireDate"));
            e.ed->setDirty(false);
        }
    }

    void rights_data()
    {
        // Access rights for S-1-22-1-1000: 1 is Read-Only, 2 Change, 3 Super-User, as the row
        // names say; only Read-Only makes the editor read-only.
        QTest::addColumn<int>("code");
        QTest::newRow("Read-Only") << 1;
        QTest::newRow("Change") << 2;
        QTest::newRow("Super-User") << 3;
    }

    void rights()
    {
        QFETCH(int, code);
        Editor e({QString("INSERT INTO tblAccessControl VALUES ('S-1-22-1-1000', %1)").arg(code)});
        e.open(1);
        const bool writable = code != 1;
        QCOMPARE(e.line("edtContractName")->isReadOnly(), !writable);
        QCOMPARE(e.find<QPlainTextEdit>("memNotes")->isReadOnly(), !writable);
        QCOMPARE(e.find<QSpinBox>("seQTY")->isReadOnly(), !writable);
        // The ID field is read-only under every right.
        QVERIFY(e.line("edtID")->isReadOnly());
        for (const char *name : {"CategoriesCombo", "cbAdministrator", "cbReminder", "dtpCommence",
                                 "dtpExpire", "AdminNewButton", "AdminEditButton", "Party1AddBtn",
                                 "Party2AddBtn", "btnFileLink", "btnFileUnlink"})
            QVERIFY2(e.find<QWidget>(name)->isEnabled() == writable, name);
        // Equivalent to menFileAdd being enabled exactly when the contract is writable.
        QVERIFY(!e.find<QAction>("menFileAdd")->isEnabled() == !writable);
        // Viewing a linked file stays allowed, Read-Only included.
        QVERIFY(e.button("btnFileView")->isEnabled());
        // With Dirty set, Save's state depends on the rights alone.
        e.ed->setDirty(true);
        QCOMPARE(e.button("btnSave")->isEnabled(), writable);
        e.select("Party1LinkedPartysLV", 0);
        QCOMPARE(e.button("Party1EditBtn")->isEnabled(), writable);
        // Selecting the party fills its e-mail field under every right.
        QCOMPARE(e.line("Party1EmailEdt")->text(), QString("acme@x.org"));
        e.ed->setDirty(false);
    }

    // Each row: the name typed, the answer to the closing question, whether the editor stays open,
    // and the name stored. A blank name makes the Yes save fail, so the editor stays open; Cancel
    // stays open without saving.
    void closingQuestion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes saves") << "Renamed" << int(Prompter::Answer::Yes) << false << "Renamed";
        QTest::newRow("No discards") << "Renamed" << int(Prompter::Answer::No) << false << "Alpha";
        QTest::newRow("failed save stays open") << " " << int(Prompter::Answer::Yes) << true << "Alpha";
        QTest::newRow("Cancel stays open") << "Renamed" << int(Prompter::Answer::Cancel) << true << "Alpha";
    }

    void closingQuestion()
    {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        QFETCH(QString, stored);
        Editor e;
        e.open(1);
        e.type("edtContractName", name);
        e.fx.dialogs.answers << Prompter::Answer(answer);
        // Closing with unsaved changes asks Save changes before closing? with Yes, No and Cancel.
        e.button("btnClose")->click();
        QCOMPARE(e.fx.dialogs.messages.first().text, QString("Save changes before closing?"));
        QCOMPARE(e.fx.dialogs.messages.first().buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(e.ed->isVisible(), staysOpen);
        QCOMPARE(e.scalar("SELECT Name FROM tblContracts WHERE ID = 1").toString(), stored);
        // Cancel asks nothing more and keeps the changes pending.
        if (staysOpen && Prompter::Answer(answer) == Prompter::Answer::Cancel) {
            QCOMPARE(e.fx.dialogs.messages.size(), 1);
            QVERIFY(e.ed->Dirty());
            e.ed->setDirty(false);
        } else if (staysOpen) {
            QCOMPARE(e.fx.dialogs.texts().last(), ContractMessages::nameBlank());
            QCOMPARE(e.ed->focusWidget(), e.line("edtContractName"));
            QCOMPARE(e.line("edtContractName")->text(), name);
            QVERIFY(!e.fx.find<QAction>("menGridNew")->isVisible());
            e.ed->setDirty(false);
        }
    }

    void failingSecondPartyLink()
    {
        // A trigger aborts any link to party 11 with the message no Bolt, so the second link fails
        // while the contract row itself is saved.
        Editor e({"CREATE TRIGGER refuseBolt BEFORE INSERT ON tblPartyLinks WHEN NEW.PartyID = 11 "
                  "BEGIN SELECT RAISE(ABORT, 'no Bolt'); END"});
        e.open(1);
        e.parties.selections << LinkedParty{"Bolt", 11};
        e.button("Party1AddBtn")->click();
        QCOMPARE(e.entries("Party1LinkedPartysLV"), (QStringList{"Acme", "Bolt"}));
        e.type("edtContractName", "Renamed");
        e.button("btnSave")->click();
        const QStringList texts = e.fx.dialogs.texts();
        // Two messages: the first carries the database error and the INSERT that failed, the
        // second the error again.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(
            texts.first().contains("no Bolt\r\nINSERT INTO tblPartyLinks (ContractID,PartyID,LinkPartyType)"),
            qPrintable(texts.first()));
        QVERIFY(texts.last().contains("no Bolt"));
        // The rename is stored while the links stay as before, only Acme's 10; the editor stays
        // dirty and DataChanged stays false.
        QCOMPARE(e.scalar("SELECT Name FROM tblContracts WHERE ID = 1").toString(), QString("Renamed"));
        QCOMPARE(e.scalar("SELECT group_concat(PartyID) FROM tblPartyLinks").toString(), QString("10"));
        QVERIFY(e.ed->Dirty());
        QVERIFY(!e.ed->DataChanged());
        e.ed->setDirty(false);
    }

    void administrator()
    {
        // AdministratorID 99 matches no administrator.
        Editor e({"INSERT INTO tblContracts (ID, Name, AdministratorID) VALUES (2, 'Orphan', 99)"});
        // A deleted administrator shows as none.
        e.open(2);
        QCOMPARE(e.find<QComboBox>("cbAdministrator")->currentText(), QString("< No Administrator Set >"));
        QCOMPARE(e.ed->AdministratorID(), NoAdministrator);
        QVERIFY(!e.button("AdminEditButton")->isEnabled());
        QVERIFY(!e.ed->Dirty());

        // Chosen in the drop-down.
        QComboBox *combo = e.find<QComboBox>("cbAdministrator");
        // The none entry, Ann and Bob; index 2 is Bob, id 2.
        QCOMPARE(combo->count(), 3);
        combo->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted by hand to run the editor's handler.
        emit combo->activated(2);
        QCOMPARE(e.ed->AdministratorID(), 2);
        QVERIFY(e.ed->Dirty());

        // New: the dialog stores Cara, the editor selects her.
        e.parties.onEditor = [&] {
            // onEditor stores Cara as the administrator dialog would, and the queued answer 3 is
            // her id; the editor then selects her and shows her e-mail.
            RegisterFixture::exec(e.reg, {"INSERT INTO tblAdministrators (ID, AdministratorName, "
                                          "AdministratorEmail) VALUES (3, 'Cara', 'c@x.org')"});
        };
        e.parties.editorAnswers << 3;
        e.button("AdminNewButton")->click();
        QCOMPARE(combo->currentText(), QString("Cara"));
        QCOMPARE(e.line("edtAdminEmail")->text(), QString("c@x.org"));

        // Edit cancelled: same administrator, Dirty untouched, a new name shown.
        e.ed->SaveContract();
        e.parties.onEditor = [&] {
            RegisterFixture::exec(e.reg,
                                  {"UPDATE tblAdministrators SET AdministratorName = 'Carla' WHERE ID = 3"});
        };
        // No answer is queued, so ShowEditor returns -1; the call is logged as editor 0 3 3, kind
        // 0 for administrator 3 with display 3.
        e.button("AdminEditButton")->click();
        QCOMPARE(e.parties.calls.last(), QString("editor 0 3 3"));
        QCOMPARE(e.ed->AdministratorID(), 3);
        QCOMPARE(combo->currentText(), QString("Carla"));
        QVERIFY(!e.ed->Dirty());
        // The save before the edit stored administrator 3 for contract 2.
        QCOMPARE(e.scalar("SELECT AdministratorID FROM tblContracts WHERE ID = 2").toInt(), 3);
    }

    void linkAndUnlinkParties()
    {
        Editor e;
        e.open(1);
        // The same party again only refreshes; it may also be an other party.
        e.parties.selections << LinkedParty{"Acme Ltd", 10} << LinkedParty{"Acme", 10};
        // Party1 picks party 10 again under the name Acme Ltd: the entry's name changes, nothing
        // is added, and Dirty stays off.
        e.button("Party1AddBtn")->click();
        QCOMPARE(e.entries("Party1LinkedPartysLV"), QStringList{"Acme Ltd"});
        QVERIFY(!e.ed->Dirty());
        // The second list gets the same party: the selector is asked with list mode 2, and the new
        // link makes the editor dirty.
        e.button("Party2AddBtn")->click();
        QCOMPARE(e.parties.calls, (QStringList{"select 1", "select 2"}));
        QCOMPARE(e.entries("Party2LinkedPartysLV"), QStringList{"Acme"});
        QVERIFY(e.ed->Dirty());

        e.select("Party1LinkedPartysLV", 0);
        // Three removals of the same selected entry: Cancel and No keep it, only Yes removes it.
        for (auto answer : {Prompter::Answer::Cancel, Prompter::Answer::No, Prompter::Answer::Yes}) {
            e.fx.dialogs.answers << answer;
            e.button("Party1RemoveBtn")->click();
        }
        QCOMPARE(e.fx.dialogs.texts().first(), QString("Remove link to \"Acme Ltd\"?"));
        QCOMPARE(e.fx.dialogs.messages.first().buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(e.entries("Party1LinkedPartysLV"), QStringList());
        QCOMPARE(e.line("Party1EmailEdt")->text(), QString());
        // With the list empty, Remove and Edit are disabled.
        QVERIFY(!e.button("Party1RemoveBtn")->isEnabled());
        QVERIFY(!e.button("Party1EditBtn")->isEnabled());

        // Edit with OK shows the party's new name.
        e.select("Party2LinkedPartysLV", 0);
        e.parties.onEditor = [&] {
            RegisterFixture::exec(e.reg, {"UPDATE tblPartys SET PartyName = 'Acme plc' WHERE ID = 10"});
        };
        // The scripted party editor returns 10 after renaming the party to Acme plc; the list
        // entry and the name field pick up the new name.
        e.parties.editorAnswers << 10;
        e.button("Party2EditBtn")->click();
        QCOMPARE(e.parties.calls.last(), QString("editor 1 10 2"));
        QCOMPARE(e.entries("Party2LinkedPartysLV"), QStringList{"Acme plc"});
        QCOMPARE(e.line("Party2NameEdt")->text(), QString("Acme plc"));

        e.ed->SaveContract();
        // Only the Party2 link to party 10 is saved, with link type 2 for the second list.
        QCOMPARE(
            e.scalar("SELECT group_concat(PartyID || ':' || LinkPartyType) FROM tblPartyLinks").toString(),
            QString("10:2"));
    }

    void linkedFiles()
    {
        Editor e;
        QTemporaryDir dir;
        const QString real = dir.filePath("real.txt");
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        e.open(1);
        // NavButtonClick(3) goes to the linked-files page.
        e.ed->NavButtonClick(3);
        // The same file twice gives two entries and two rows.
        e.fx.dialogs.openAnswers << real << real << "";
        // Three link clicks answered real, real and an empty name; the empty third answer adds
        // nothing, leaving two new rows beside the stored one.
        for (int i = 0; i < 3; ++i)
            e.button("btnFileLink")->click();
        // The first open dialog starts at /nonexistent, the folder of the stored link; the second
        // starts at the folder just chosen.
        QCOMPARE(e.fx.dialogs.openRequests.at(1).folder, dir.path());
        QCOMPARE(e.fx.dialogs.openRequests.at(0).folder, QString("/nonexistent"));
        QTreeWidget *files = e.list("lvFiles");
        QCOMPARE(files->topLevelItemCount(), 3);
        // A file that exists gets an icon, unlike the missing stored path.
        QVERIFY(!files->topLevelItem(1)->icon(0).isNull());

        // View: an existing file goes to the desktop; a missing one is named in a message.
        files->setCurrentItem(files->topLevelItem(1));
        e.button("btnFileView")->click();
        // View hands the existing file to the desktop through the fixture's shell.
        QCOMPARE(e.fx.shell.opened, QStringList{real});
        files->setCurrentItem(files->topLevelItem(0));
        e.find<QAction>("menFileOpen")->trigger();
        QCOMPARE(e.fx.dialogs.texts(),
                 QStringList{ContractMessages::linkedFileMissing("/nonexistent/contract.pdf")});

        // The unlink button is answered No, so all three rows stay; the menu's delete is answered
        // Yes and removes the selected missing file.
        e.fx.dialogs.answers << Prompter::Answer::No << Prompter::Answer::Yes;
        e.button("btnFileUnlink")->click();
        QCOMPARE(files->topLevelItemCount(), 3);
        e.find<QAction>("menFileDelete")->trigger();
        QCOMPARE(e.fx.dialogs.texts().last(),
                 QString("Remove link to file : \r\n\r\n\"/nonexistent/contract.pdf\""));
        QCOMPARE(files->topLevelItemCount(), 2);
        e.ed->SaveContract();
        // The save writes the two remaining rows, both with the same real path.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblLinkedFiles WHERE FilePath = '" + real + "'").toInt(), 2);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblLinkedFiles").toInt(), 2);
    }

    // Another user deleted the contract while it was open.
    void savingADeletedContract()
    {
        Editor e;
        e.open(1);
        // The row is deleted in the register after the editor loaded it.
        RegisterFixture::exec(e.reg, {"DELETE FROM tblContracts WHERE ID = 1"});
        e.type("edtContractName", "Renamed");
        e.button("btnSave")->click();
        QCOMPARE(e.fx.dialogs.texts(), QStringList{ContractMessages::contractGone(1)});
        // The failed save leaves contract 1's party link in place.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblPartyLinks WHERE ContractID = 1").toInt(), 1);
        QVERIFY(e.ed->isVisible());
        QVERIFY(e.ed->Dirty());
        e.ed->setDirty(false);
    }

    // The grid's commands open the editor modally and show the result afterwards.
    void fromTheGrid()
    {
        Editor e;
        TfrmMain &w = e.fx.main();
        // actNewContract opens the editor modally, so the user's part runs from a zero timer
        // inside that loop and must close the editor for trigger to return.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(e.ed->isVisible());
            e.type("edtContractName", "Brand New");
            e.find<QComboBox>("CategoriesCombo")->setEditText("Fresh");
            e.button("btnSave")->click();
            e.button("btnClose")->click();
        });
        e.fx.trigger("actNewContract");
        // Back in the grid, the saved contract is the selected one.
        QVERIFY(!e.ed->isVisible());
        const int id = e.scalar("SELECT ID FROM tblContracts WHERE Name = 'Brand New'").toInt();
        QCOMPARE(w.contracts().SelectedContractID(), id);

        // Enter on the focused row opens it; closing unchanged refreshes nothing.
        w.contracts().FocusContract(1);
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(e.ed->isVisible());
            QCOMPARE(e.line("edtContractName")->text(), QString("Alpha"));
            // Closed without changes, so the selection stays on contract 1.
            e.ed->close();
        });
        w.contracts().grid()->view()->setFocus();
        // Return on the focused grid row opens its contract, modally as well.
        QTest::keyClick(w.contracts().grid()->view(), Qt::Key_Return);
        QVERIFY(!e.ed->isVisible());
        QCOMPARE(w.contracts().SelectedContractID(), 1);
    }

    // The party selector and the administrator editor of the program itself.
    void realPartyDialogs()
    {
        Editor e({}, false);
        e.open(1);
        TfrmPartySelector &selector = e.fx.forms->frmPartySelector;
        // The real selector runs modally inside the Party1 add click; the timer waits for it,
        // clicks the row that reads Bolt and confirms with OK.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(selector.isVisible() && QApplication::activeModalWidget() == &selector);
            QTableView *list = selector.partyList();
            int row = 0;
            // Rows are searched for Bolt in the first column; the click goes to the centre of that
            // cell.
            while (row < list->model()->rowCount() &&
                   list->model()->index(row, 0).data().toString() != "Bolt")
                ++row;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, 0)).center());
            selector.findChild<QPushButton *>("btnOK")->click();
        });
        e.button("Party1AddBtn")->click();
        QCOMPARE(e.entries("Party1LinkedPartysLV"), (QStringList{"Acme", "Bolt"}));

        TfrmPartyEdit &editor = e.fx.forms->frmPartyEdit;
        // The real party editor for a new administrator: Dora is typed and saved, and the contract
        // editor selects her.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(editor.isVisible() && QApplication::activeModalWidget() == &editor);
            QTest::keyClicks(editor.findChild<QLineEdit *>("edtName"), "Dora");
            editor.findChild<QPushButton *>("SaveButton")->click();
        });
        e.button("AdminNewButton")->click();
        QCOMPARE(e.find<QComboBox>("cbAdministrator")->currentText(), QString("Dora"));
        e.ed->SaveContract();
        QCOMPARE(e.scalar("SELECT AdministratorName FROM tblContracts JOIN tblAdministrators ON "
                          "AdministratorID = tblAdministrators.ID WHERE tblContracts.ID = 1")
                     .toString(),
                 QString("Dora"));
        // Acme and Bolt are both saved as links of type 1, the first party list.
        QCOMPARE(
            e.scalar("SELECT COUNT(*) FROM tblPartyLinks WHERE ContractID = 1 AND LinkPartyType = 1").toInt(),
            2);
    }

    // On a screen too low for the whole window the pages scroll and keep
    // their height; Save and Close stay inside the window.
    void lowScreenScrollsThePages()
    {
        Editor e;
        e.open(1);
        QWidget *pages = e.find<QWidget>("pcPages");
        // The page height before fitting is the height the scrolled pages must keep.
        const int fullHeight = pages->height();
        // fitToHeight(520) makes the window 520 pixels high: the pages scroll in scrEditor while
        // Save and Close stay inside the window.
        e.ed->fitToHeight(520);
        QCOMPARE(e.ed->height(), 520);
        for (const char *name : {"btnSave", "btnClose"}) {
            QPushButton *button = e.button(name);
            QVERIFY2(e.ed->rect().contains(QRect(button->mapTo(e.ed, QPoint(0, 0)), button->size())), name);
        }
        // The layout settles after the resize, so the page height is compared with QTRY.
        QTRY_COMPARE(pages->height(), fullHeight);
        QVERIFY(e.find<QScrollArea>("scrEditor")->verticalScrollBar()->maximum() > 0);
        // A height above the window's full size gives that full size, 806 by 669, not a taller
        // window.
        e.ed->fitToHeight(2000);
        QCOMPARE(e.ed->size(), QSize(806, 669));
    }

    // A selected linked party or file keeps its name readable in every skin.
    void selectedEntriesStayReadable_data()
    {
        // One row per skin, switched through its menSkin action.
        QTest::addColumn<QString>("skin");
        for (const char *name : {"Blue", "Silver", "Black", "Seven", "Glass"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void selectedEntriesStayReadable()
    {
        QFETCH(QString, skin);
        Editor e;
        e.fx.find<QAction>("menSkin" + skin)->trigger();
        e.open(1);
        // Each list with the page that holds it: Party1's parties on page 1, the files on page 3.
        const std::pair<const char *, int> lists[] = {{"Party1LinkedPartysLV", 1}, {"lvFiles", 3}};
        for (const auto &[name, page] : lists) {
            e.ed->NavButtonClick(page);
            e.select(name, 0);
            QTreeWidget *l = e.list(name);
            // With the focus the list paints its selection as active.
            l->setFocus();
            const QRect row = l->visualItemRect(l->topLevelItem(0));
            const QImage shot = l->viewport()->grab(row).toImage();
            // The background is sampled 3 pixels from the row's right edge at mid-height, where no
            // text is expected.
            const QColor background = shot.pixelColor(shot.width() - 3, shot.height() / 2);
            int text = 0;
            // Pixels with a contrast ratio of at least 3 against that background count as text;
            // the last two pixel rows are left out, and more than 20 such pixels must be found.
            for (int y = 0; y < shot.height() - 2; ++y)
                for (int x = 0; x < shot.width(); ++x)
                    text += Contrast::ratio(shot.pixelColor(x, y), background) >= 3.0 ? 1 : 0;
            QVERIFY2(
                text > 20,
                qPrintable(QString("%1: %2 text pixels on %3").arg(name).arg(text).arg(background.name())));
        }
    }

    // The status follows the typed dates before a save, at a fixed width.
    void statusFollowsTheDates()
    {
        Editor e;
        e.open(1);
        QLabel *status = e.find<QLabel>("StatusLB");
        QCOMPARE(status->text(), QString("Current"));
        // The label's width is taken before the text changes and must stay the same.
        const int width = status->width();
        // A termination of 2024-03-01 turns the status to Expired before any save.
        e.type("edtExpireDate", "2024-03-01");
        QCOMPARE(status->text(), QString("Expired"));
        QCOMPARE(status->width(), width);
        // Cleared so the editor can close without asking to save.
        e.ed->setDirty(false);
    }

    void ctrlSSaves()
    {
        Editor e;
        e.open(1);
        e.type("edtContractName", "Renamed");
        // QKeySequence::Save, Ctrl+S, stores the rename and clears Dirty.
        QTest::keySequence(e.ed, QKeySequence::Save);
        QCOMPARE(e.scalar("SELECT Name FROM tblContracts WHERE ID = 1").toString(), QString("Renamed"));
        QVERIFY(!e.ed->Dirty());
    }

    void helpKeyOpensTopic80()
    {
        Editor e;
        e.open(1);
        // F1 opens one URL through the shell, the one the main window's help gives for topic 80.
        QTest::keyClick(e.ed, Qt::Key_F1);
        QCOMPARE(e.fx.shell.opened.size(), 1);
        QCOMPARE(e.fx.shell.opened.first(), e.fx.main().help().helpUrl(80));
    }
};

QTEST_MAIN(TestContractEditor)
#include "tst_contracteditor.moc"
