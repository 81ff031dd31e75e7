// The settings dialog, its e-mail templates and Generate Email, used as a
// user does: through the main window's commands, by object name, with the
// questions answered by script and the mails caught by a recording shell.
#include "EmailFixture.h"
#include "GuiFixture.h"
#include "core/email/Messages.h"
#include "gui/app/HelpCommands.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridView.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/settings/ContractSettingsPage.h"
#include "gui/settings/EmailTemplatesPage.h"
#include "gui/settings/uSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

namespace {

// Adds a seeded register and shortcuts to the settings dialog and its pages on top of GuiFixture.
// reg keeps the register's path for the SQL checks made through value().
struct Fixture : GuiFixture
{
    QString reg;

    // The seeded register, opened at start-up; rights 1-3 come from an access list.
    TfrmMain &open(int rights = 0)
    {
        reg = createRegister();
        EmailFixture::seed(reg);
        // With rights 0 no access row is written, and the first test sees the user as Super-User.
        // A nonzero value stores that level for the SID that lbUserSID shows.
        if (rights)
            RegisterFixture::exec(reg, {QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) "
                                                       "VALUES ('S-1-22-1-1000', %1)")
                                            .arg(rights)});
        return start(reg);
    }
    TfrmSettings &dlg() { return forms->frmSettings; }
    EmailTemplatesPage &page() { return dlg().emailPage(); }
    ContractSettingsPage &contract() { return dlg().contractPage(); }
    // Looks a widget up by object name among the dialog's children. It returns null when none
    // matches.
    template <class T> T *inDialog(const QString &name) { return dlg().findChild<T *>(name); }

    // Opens the dialog with the Settings command, runs `act` while it is up,
    // and closes it with the close box if `act` left it open.
    void withSettings(const std::function<void()> &act)
    {
        bool ran = false;
        // Queued on a zero timer with the dialog as context before the trigger, so it runs once
        // the dialog is up and processing events. Qt drops the call if the context object is
        // destroyed first.
        QTimer::singleShot(0, &dlg(), [&] {
            ran = true;
            act();
            if (dlg().isVisible())
                dlg().close();
        });
        trigger(QStringLiteral("actSettings"));
        // ran proves the act ran at all. The dialog must be hidden again by the time the trigger
        // returns.
        QVERIFY(ran);
        QVERIFY(!dlg().isVisible());
    }
    QVariant value(const QString &sql) const { return RegisterFixture::scalar(reg, sql); }
    void clickOk() { inDialog<QPushButton>(QStringLiteral("btnSave"))->click(); }
    void focus(QWidget *w)
    {
        // The dialog is activated first, because a widget reports focus only while its window is
        // active. QTRY_VERIFY then waits for the focus to arrive.
        dlg().activateWindow();
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
    }
    QMenu *gridEmailMenu()
    {
        // The Generate Email submenu of the contract grid's context menu.
        return main().contracts().gridMenu()->findChild<QMenu *>(QStringLiteral("menGridGenerateEmail"));
    }
    static QStringList captions(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << a->text();
        return out;
    }
    void chooseTemplate(const QString &name)
    {
        QComboBox *box = page().cbTemplateName();
        // findText gives -1 for a name that is not in the list, which fails the check below.
        const int index = box->findText(name);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // here as a click would emit it.
        emit box->activated(index);
    }
};

struct Decoded
{
    QString to, subject, body;
};

// Splits a mailto text as the recording shell received it: the path is the recipient, and subject
// and body come from the query, all fully percent-decoded. StrictMode keeps a malformed text from
// being fixed up by the tolerant parser.
Decoded decode(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QUrlQuery query(url);
    return {url.path(QUrl::FullyDecoded), query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
            query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)};
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void opensOnContractSettingsCentredWithItsFooter()
    {
        Fixture fx;
        fx.open();
        fx.main().setGeometry(50, 40, 700, 500); // inside the screen: nothing pushes the box in
        // The dialog is left on Access Control on purpose: the checks below expect it to open on
        // Contract Settings with the period field focused.
        fx.dlg().pages()->setCurrentIndex(2);    // the page left open last time does not matter
        fx.withSettings([&] {
            QCOMPARE(fx.dlg().windowTitle(), QStringLiteral("Settings"));
            QCOMPARE(fx.dlg().pages()->currentWidget(), &fx.contract());
            QCOMPARE(fx.dlg().focusWidget(), fx.contract().seContractPeriod());
            const QRect o = fx.main().frameGeometry();
            // Centred on the main window's frame. For example, a frame 700 wide at x 50 and a
            // dialog 400 wide give x = 50 + 350 - 200 = 200.
            QCOMPARE(fx.dlg().pos(), QPoint(o.left() + o.width() / 2 - fx.dlg().width() / 2,
                                            o.top() + o.height() / 2 - fx.dlg().height() / 2));
            QCOMPARE(fx.inDialog<QLabel>(QStringLiteral("lbDBVersion"))->text(),
                     QString::number(RequiredDBVersion, 'f', 2));
            QCOMPARE(fx.inDialog<QLabel>(QStringLiteral("lbUserSID"))->text(),
                     QStringLiteral("S-1-22-1-1000"));
            QCOMPARE(fx.inDialog<QLabel>(QStringLiteral("lbAccessRights"))->text(),
                     QStringLiteral("Super-User"));
            QCOMPARE(fx.contract().seContractPeriod()->value(), 365);
            QVERIFY(fx.contract().cbReminderState()->isChecked());
            QCOMPARE(fx.contract().seReminderTime()->value(), 30);
            QCOMPARE(fx.dlg().pages()->tabText(1), QStringLiteral("Email Templates"));
            QCOMPARE(fx.dlg().pages()->tabText(2), QStringLiteral("Access Control"));
            // Screenshots are taken only when the variable is set. The second one switches to the
            // e-mail page and focuses the body first.
            if (qEnvironmentVariableIsSet("PACTORA_SCREENSHOT_DIR")) {
                const QDir dir(qEnvironmentVariable("PACTORA_SCREENSHOT_DIR"));
                fx.dlg().grab().save(dir.filePath(QStringLiteral("settings-contract.png")));
                fx.dlg().pages()->setCurrentIndex(1);
                fx.focus(fx.page().memBody());
                fx.dlg().grab().save(dir.filePath(QStringLiteral("settings-email.png")));
            }
        });
    }

    // Emptying the period stores 0, typing -12 in the reminder field is kept as it is, and
    // unticking the checkbox stores 0. The chosen template's subject and body become the reminder
    // texts.
    void okStoresTheDefaultsAndTheShownTemplatesTexts()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            fx.chooseTemplate(QStringLiteral("To Other"));
            QLineEdit *period = fx.contract().seContractPeriod()->findChild<QLineEdit *>();
            period->selectAll();
            QTest::keyClick(period, Qt::Key_Delete); // an emptied field stores 0
            QLineEdit *reminder = fx.contract().seReminderTime()->findChild<QLineEdit *>();
            reminder->selectAll();
            QTest::keyClicks(reminder, QStringLiteral("-12"));
            fx.contract().cbReminderState()->click();
            fx.clickOk();
        });
        QCOMPARE(fx.value(QStringLiteral("SELECT DefContractLifeDays FROM tblSettings")).toInt(), 0);
        QCOMPARE(fx.value(QStringLiteral("SELECT DefReminderTimeDays FROM tblSettings")).toInt(), -12);
        QCOMPARE(fx.value(QStringLiteral("SELECT DefReminderState FROM tblSettings")).toInt(), 0);
        QCOMPARE(fx.value(QStringLiteral("SELECT EmailReminderSubject FROM tblSettings")).toString(),
                 QStringLiteral("<PartyName>: <ContractName>"));
        QCOMPARE(fx.value(QStringLiteral("SELECT EmailReminderTemplate FROM tblSettings")).toString(),
                 QStringLiteral("Hello <PartyContact>,\r\nAdmin <AdminEmail>"));
        // The settings cached in memory follow the save, not only the table.
        QCOMPARE(fx.dm().Settings().DefReminderTimeDays, -12);
        // Choosing a template is no change: OK asked nothing about saving it.
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    void closeBoxOrCancelDiscardsTheEdits_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("close box") << false;
        QTest::newRow("Cancel") << true;
    }

    void closeBoxOrCancelDiscardsTheEdits()
    {
        QFETCH(bool, cancel);
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            fx.contract().seContractPeriod()->setValue(5);
            fx.page().edtSubject()->setText(QStringLiteral("edited"));
            // With cancel false the act leaves the dialog open, and withSettings then shuts it
            // with the close box.
            if (cancel) {
                QPushButton *button = fx.inDialog<QPushButton>(QStringLiteral("btnCancel"));
                QVERIFY(button->isVisible());
                button->click();
            }
        });
        // Both ways out discard the edits: the cached value and the table keep 365, and no
        // template got the edited subject.
        QCOMPARE(fx.dm().Settings().DefContractLifeDays, 365);
        QCOMPARE(fx.value(QStringLiteral("SELECT DefContractLifeDays FROM tblSettings")).toInt(), 365);
        QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(*) FROM tblEmailTemplates WHERE Subject = 'edited'"))
                     .toInt(),
                 0);
    }

    void newSaveAndDeleteTemplatesWithTheirQuestions()
    {
        Fixture fx;
        fx.open();
        // A second row named 'To Admin' is added, so the delete below must remove both rows that
        // share the name.
        RegisterFixture::exec(
            fx.reg,
            {QStringLiteral("INSERT INTO tblEmailTemplates (Name, Subject) VALUES ('To Admin', 'twin')")});
        fx.withSettings([&] {
            EmailTemplatesPage &p = fx.page();
            fx.dlg().pages()->setCurrentIndex(1);
            // A blank name is refused before anything is asked.
            p.btnNewTemplate()->click();
            // New makes the name box editable and resets the addressee to Administrator with an
            // empty subject.
            QVERIFY(p.cbTemplateName()->isEditable());
            QCOMPARE(p.cbMailTo()->currentText(), QStringLiteral("Administrator"));
            QVERIFY(p.edtSubject()->text().isEmpty());
            QTest::keyClicks(p.cbTemplateName()->lineEdit(), QStringLiteral("   "));
            p.btnSaveTemplate()->click();
            // Three spaces count as blank: only the missing-name message appears and no question
            // is asked.
            QCOMPARE(fx.dialogs.texts(), QStringList{EmailMessages::templateNameMissing()});
            // Declined: nothing written.
            p.cbTemplateName()->lineEdit()->setText(QStringLiteral("  Fresh "));
            // The name has spaces around it on purpose: the checks below look it up as 'Fresh', so
            // it is stored trimmed.
            p.edtSubject()->setText(QStringLiteral("Hi <PartyName>"));
            p.memBody()->setPlainText(QStringLiteral("line 1\nline 2"));
            // Index 2 of the addressee box is Other Party, as the check after the save shows.
            p.cbMailTo()->setCurrentIndex(2);
            fx.dialogs.answers = {Prompter::Answer::No};
            p.btnSaveTemplate()->click();
            // The question was answered No, so no row with the name exists.
            QCOMPARE(fx.value(QStringLiteral("SELECT COUNT(*) FROM tblEmailTemplates WHERE Name = 'Fresh'"))
                         .toInt(),
                     0);
            // Accepted: stored trimmed, then shown from the list.
            fx.dialogs.answers = {Prompter::Answer::Yes};
            p.btnSaveTemplate()->click();
            QCOMPARE(fx.dialogs.texts().constLast(),
                     EmailMessages::confirmSaveTemplate(QStringLiteral("Fresh")));
            // The body typed with \n line breaks is stored with \r\n.
            QCOMPARE(fx.value(QStringLiteral("SELECT Body FROM tblEmailTemplates WHERE Name = 'Fresh'"))
                         .toString(),
                     QStringLiteral("line 1\r\nline 2"));
            QCOMPARE(
                fx.value(QStringLiteral("SELECT MailToParty FROM tblEmailTemplates WHERE Name = 'Fresh'"))
                    .toInt(),
                2);
            // After the save the name box is a plain list again, showing the stored template.
            QVERIFY(!p.cbTemplateName()->isEditable());
            QCOMPARE(p.cbTemplateName()->currentText(), QStringLiteral("Fresh"));
            QCOMPARE(p.cbMailTo()->currentText(), QStringLiteral("Other Party"));
            // Two templates of one name go together.
            fx.chooseTemplate(QStringLiteral("To Admin"));
            fx.dialogs.answers = {Prompter::Answer::Yes};
            p.btnDeleteTemplate()->click();
            QCOMPARE(fx.dialogs.texts().constLast(),
                     EmailMessages::confirmDeleteTemplate(QStringLiteral("To Admin")));
            QCOMPARE(
                fx.value(QStringLiteral("SELECT COUNT(*) FROM tblEmailTemplates WHERE Name = 'To Admin'"))
                    .toInt(),
                0);
            // The count comes back to 5 because 'Fresh' took the place of the name 'To Admin',
            // whose two rows both went.
            QCOMPARE(p.cbTemplateName()->count(), 5);
            QVERIFY(p.cbTemplateName()->currentIndex() >= 0); // the first remaining one is shown
        });
        // The menus follow the list once the dialog has closed.
        QCOMPARE(Fixture::captions(fx.gridEmailMenu()).size(), 5);
        // The grid's menu is rebuilt after the dialog closes: it has the new name and lacks the
        // deleted one.
        QVERIFY(Fixture::captions(fx.gridEmailMenu()).contains(QStringLiteral("Fresh")));
        QVERIFY(!Fixture::captions(fx.gridEmailMenu()).contains(QStringLiteral("To Admin")));
    }

    void okSavesTheChangedTemplateFirst()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            fx.chooseTemplate(QStringLiteral("To Local"));
            fx.page().edtSubject()->setText(QStringLiteral("Changed <PartyName>"));
            fx.dialogs.answers = {Prompter::Answer::Yes};
            fx.clickOk();
        });
        // Ok on an unsaved change asks to save it. Answering Yes writes template 12 ('To Local'),
        // and the reminder subject then takes the same changed text.
        QCOMPARE(fx.value(QStringLiteral("SELECT Subject FROM tblEmailTemplates WHERE ID = 12")).toString(),
                 QStringLiteral("Changed <PartyName>"));
        QCOMPARE(fx.value(QStringLiteral("SELECT EmailReminderSubject FROM tblSettings")).toString(),
                 QStringLiteral("Changed <PartyName>"));
    }

    // A template saved by its own button is no change any more, nor is an
    // edit taken back; the addressee alone is one.
    void okAsksAboutATemplateOnlyWhenItDiffersFromTheStoredOne()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            EmailTemplatesPage &p = fx.page();
            fx.chooseTemplate(QStringLiteral("To Local"));
            p.edtSubject()->setText(QStringLiteral("Saved <PartyName>"));
            fx.dialogs.answers = {Prompter::Answer::Yes};
            // Saving with the template's own button asks once. Changing the body and setting it
            // back afterwards leaves it equal to the stored text, so Ok has nothing to ask.
            p.btnSaveTemplate()->click();
            const QString body = p.memBody()->toPlainText();
            p.memBody()->setPlainText(body + QStringLiteral(" more"));
            p.memBody()->setPlainText(body);
            fx.clickOk(); // a question here has no answer and fails the test
        });
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{EmailMessages::confirmSaveTemplate(QStringLiteral("To Local"))});

        fx.dialogs.messages.clear();
        fx.withSettings([&] {
            fx.chooseTemplate(QStringLiteral("To Local"));
            // Changing only the addressee makes Ok ask once, and MailToParty is stored as 2.
            fx.page().cbMailTo()->setCurrentIndex(2);
            fx.dialogs.answers = {Prompter::Answer::Yes};
            fx.clickOk();
        });
        QCOMPARE(fx.dialogs.texts(),
                 QStringList{EmailMessages::confirmSaveTemplate(QStringLiteral("To Local"))});
        QCOMPARE(fx.value(QStringLiteral("SELECT MailToParty FROM tblEmailTemplates WHERE ID = 12")).toInt(),
                 2);
    }

    // Access Control writes at once, unlike the other pages: it says so.
    void accessPageSaysItsChangesApplyImmediately()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            // The Access Control page is shown first, since the note is visible only while its
            // page is current.
            fx.dlg().pages()->setCurrentIndex(2);
            auto *note = fx.inDialog<QLabel>(QStringLiteral("lblAppliesImmediately"));
            QVERIFY(note);
            QVERIFY(note->isVisible());
            QVERIFY(note->text().contains(QStringLiteral("immediately")));
        });
    }

    void shownToChoiceOfOddCodes()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            for (const QString &name : {QStringLiteral("Null To"), QStringLiteral("Bad To")}) {
                fx.chooseTemplate(name);
                // Both templates with odd addressee codes show Administrator in the addressee box.
                QCOMPARE(fx.page().cbMailTo()->currentText(), QStringLiteral("Administrator"));
            }
        });
    }

    // Each row focuses one field, with the cursor after the first character in both texts, so 'ab'
    // becomes 'a<QTY>b'. With focus on the addressee box, neither text changes.
    void variableMenuPastesIntoTheFocusedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("subject") << "edtSubject"
                                 << "a<QTY>b"
                                 << "xy";
        QTest::newRow("body") << "memBody"
                              << "ab"
                              << "x<QTY>y";
        QTest::newRow("neither") << "cbMailTo"
                                 << "ab"
                                 << "xy";
    }
    void variableMenuPastesIntoTheFocusedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            EmailTemplatesPage &p = fx.page();
            fx.dlg().pages()->setCurrentIndex(1);
            p.edtSubject()->setText(QStringLiteral("ab"));
            p.edtSubject()->setCursorPosition(1);
            p.memBody()->setPlainText(QStringLiteral("xy"));
            QTextCursor cursor = p.memBody()->textCursor();
            cursor.setPosition(1);
            p.memBody()->setTextCursor(cursor);
            fx.focus(fx.inDialog<QWidget>(field));
            // The clipboard is cleared first, so <QTY> on it afterwards shows that the menu put
            // the variable there in every row, even when no field took it.
            QApplication::clipboard()->clear();
            // The third entry of the variable menu is <QTY>; the menu holds 20 entries in all.
            QAction *qty = p.variableMenu()->actions().at(2);
            QCOMPARE(qty->text(), QStringLiteral("<QTY>"));
            qty->trigger();
            QCOMPARE(p.edtSubject()->text(), subject);
            QCOMPARE(p.memBody()->toPlainText(), body);
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<QTY>"));
            QCOMPARE(p.variableMenu()->actions().size(), 20);
            // Qt::CustomContextMenu makes the field emit customContextMenuRequested instead of
            // showing its default menu.
            QCOMPARE(p.edtSubject()->contextMenuPolicy(), Qt::CustomContextMenu);
        });
    }

    // Level 1 is read-only; 2 and 3 may edit. The template list and Ok stay enabled at every
    // level, so a reader can still browse and close.
    void rightsDecideWhatCanBeChanged_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("editable");
        QTest::newRow("Read-Only") << 1 << false;
        QTest::newRow("Change") << 2 << true;
        QTest::newRow("Super-User") << 3 << true;
    }
    void rightsDecideWhatCanBeChanged()
    {
        QFETCH(int, rights);
        QFETCH(bool, editable);
        Fixture fx;
        fx.open(rights);
        fx.withSettings([&] {
            EmailTemplatesPage &p = fx.page();
            QCOMPARE(fx.contract().seContractPeriod()->isReadOnly(), !editable);
            QCOMPARE(fx.contract().seReminderTime()->isReadOnly(), !editable);
            QCOMPARE(fx.contract().cbReminderState()->isEnabled(), editable);
            QCOMPARE(p.edtSubject()->isReadOnly(), !editable);
            QCOMPARE(p.memBody()->isReadOnly(), !editable);
            for (QWidget *w : std::initializer_list<QWidget *>{p.cbMailTo(), p.btnNewTemplate(),
                                                               p.btnDeleteTemplate(), p.btnSaveTemplate()})
                QCOMPARE(w->isEnabled(), editable);
            QVERIFY(p.cbTemplateName()->isEnabled());
            QVERIFY(fx.inDialog<QPushButton>(QStringLiteral("btnSave"))->isEnabled());
            QCOMPARE(fx.inDialog<QLabel>(QStringLiteral("lbAccessRights"))->text(), AccessRightsName(rights));
            // The edits are attempted even for a reader: chooseTemplate and setValue act on the
            // widgets directly, past their read-only state.
            fx.chooseTemplate(QStringLiteral("To Other"));
            fx.contract().seContractPeriod()->setValue(77);
            fx.clickOk();
            QVERIFY(!fx.dlg().isVisible());
        });
        // A reader's OK closes without writing: not even the reminder texts.
        QCOMPARE(fx.value(QStringLiteral("SELECT DefContractLifeDays FROM tblSettings")).toInt(),
                 editable ? 77 : 365);
        QCOMPARE(fx.value(QStringLiteral("SELECT EmailReminderSubject FROM tblSettings")).toString() ==
                     QStringLiteral("<PartyName>: <ContractName>"),
                 editable);
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    // No mail program: each mail is shown to copy, with its mailto link.
    void noMailProgramShowsTheMails()
    {
        Fixture fx;
        fx.open();
        // With the shell failing, each mail is shown in a message and its link copied, so copied
        // matches what the shell was asked to open: two mails for contract 1.
        fx.shell.succeeds = false;
        fx.main().contracts().FocusContract(1);
        for (QAction *a : fx.gridEmailMenu()->actions())
            if (a->data().toInt() == int(EmailFixture::ToOther))
                a->trigger();
        QCOMPARE(fx.dialogs.copied, fx.shell.opened);
        QCOMPARE(fx.dialogs.messages.size(), 2);
        const QString first = fx.dialogs.messages.first().text;
        // The message shows the headers with CRLF breaks, then the body with the party contact and
        // the admin address filled in.
        QVERIFY2(first.contains("To: one@p.example\r\nSubject: ") &&
                     first.contains("Hello Carl,\r\nAdmin ann@admin.example"),
                 qPrintable(first));
    }

    // to lists the decoded recipient of each opened mail in order, each ending in ';'. A missing
    // administrator address still opens a mail, addressed to a placeholder. For no local parties,
    // nothing opens.
    void generateEmailFromTheGridMenu_data()
    {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<int>("contractId");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QString>("firstBody");
        QTest::newRow("two of three parties have e-mail")
            << int(EmailFixture::ToOther) << 1 << QStringList{"one@p.example;", "three@p.example;"}
            << "Hello Carl,\r\nAdmin ann@admin.example";
        QTest::newRow("no local parties") << int(EmailFixture::ToLocal) << 2 << QStringList{} << QString();
        QTest::newRow("administrator without e-mail")
            << int(EmailFixture::ToAdmin) << 2 << QStringList{"[AdministratorEmail Not Defined];"}
            << QString();
        QTest::newRow("empty administrator variables")
            << int(EmailFixture::ToAdmin) << 3 << QStringList{"[AdministratorEmail Not Defined];"}
            << "Dear [AdministratorName Not Defined],\r\n[|1|]";
    }
    void generateEmailFromTheGridMenu()
    {
        QFETCH(int, templateId);
        QFETCH(int, contractId);
        QFETCH(QStringList, to);
        QFETCH(QString, firstBody);
        Fixture fx;
        fx.open();
        QMenu *grid = fx.gridEmailMenu();
        QCOMPARE(Fixture::captions(grid).size(), 5);
        // The main window's Generate Email menu carries the same five entries, while the contract
        // list's menu has none.
        QCOMPARE(Fixture::captions(fx.find<QMenu>(QStringLiteral("mnuGenerateEmail"))),
                 Fixture::captions(grid));
        QVERIFY(fx.main()
                    .contracts()
                    .listMenu()
                    ->findChild<QMenu *>(QStringLiteral("menListGenerateEmail"))
                    ->isEmpty());
        QAction *entry = nullptr;
        for (QAction *a : grid->actions())
            if (a->data().toInt() == templateId)
                entry = a;
        QVERIFY(entry);

        // With no contract selected the toolbar button is disabled, and triggering the entry opens
        // nothing.
        fx.main().contracts().grid()->view()->clearSelection();
        QVERIFY(!fx.find<QToolButton>(QStringLiteral("btnGenerateEmail"))->isEnabled());
        entry->trigger(); // no contract selected: nothing
        QVERIFY(fx.shell.opened.isEmpty());

        fx.main().contracts().FocusContract(contractId);
        QVERIFY(fx.find<QToolButton>(QStringLiteral("btnGenerateEmail"))->isEnabled());
        entry->trigger();
        QStringList recipients;
        // std::as_const keeps the range-for from detaching the shared list.
        for (const QString &text : std::as_const(fx.shell.opened))
            recipients << decode(text).to;
        QCOMPARE(recipients, to);
        // An empty firstBody means the row does not check the body.
        if (!firstBody.isEmpty())
            QCOMPARE(decode(fx.shell.opened.constFirst()).body, firstBody);
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    void longMailsAreOpenedWholeWithOneNote()
    {
        Fixture fx;
        fx.open();
        // SQLite's printf with a precision on %c repeats the character, giving a body of 3000 'x'.
        // ID 11 is the template behind ToOther, as the deletion test below shows.
        RegisterFixture::exec(
            fx.reg,
            {QStringLiteral("UPDATE tblEmailTemplates SET Body = printf('%.3000c', 'x') WHERE ID = 11")});
        fx.main().contracts().FocusContract(1);
        for (QAction *a : fx.gridEmailMenu()->actions())
            if (a->data().toInt() == EmailFixture::ToOther)
                a->trigger();
        // Both mails still open with the whole body, and only one note about the long link is
        // shown, not one per mail.
        QCOMPARE(fx.shell.opened.size(), 2);
        QCOMPARE(decode(fx.shell.opened.constFirst()).body, QString(3000, QLatin1Char('x')));
        QCOMPARE(fx.dialogs.texts(), QStringList{EmailMessages::longMailto()});
    }

    void emptyTemplateTableLeavesThePageAndMenusEmpty()
    {
        Fixture fx;
        fx.open();
        // Deleted by another user: the menus follow once the dialog closes, however it closed.
        RegisterFixture::exec(fx.reg, {QStringLiteral("DELETE FROM tblEmailTemplates")});
        fx.withSettings([&] {
            QCOMPARE(fx.page().cbTemplateName()->count(), 0);
            QCOMPARE(fx.page().cbMailTo()->currentText(), QStringLiteral("Administrator"));
            QVERIFY(fx.page().edtSubject()->text().isEmpty());
            fx.clickOk(); // with no template: empty reminder texts
        });
        // Both Generate Email menus are emptied after the dialog closed, and the stored reminder
        // subject is empty.
        QVERIFY(fx.gridEmailMenu()->isEmpty());
        QVERIFY(fx.find<QMenu>(QStringLiteral("mnuGenerateEmail"))->isEmpty());
        QCOMPARE(fx.value(QStringLiteral("SELECT EmailReminderSubject FROM tblSettings")).toString(),
                 QString());
    }

    void generatingFromATemplateGoneMeanwhileSaysSo()
    {
        Fixture fx;
        fx.open();
        RegisterFixture::exec(fx.reg, {QStringLiteral("DELETE FROM tblEmailTemplates WHERE ID = 11")});
        fx.main().contracts().FocusContract(1);
        // The menu still holds the entry for ID 11 because it was built before the row was
        // deleted. Triggering it opens no mail and says the template was not found.
        for (QAction *a : fx.gridEmailMenu()->actions())
            if (a->data().toInt() == EmailFixture::ToOther)
                a->trigger();
        QVERIFY(fx.shell.opened.isEmpty());
        QCOMPARE(fx.dialogs.texts(), QStringList{EmailMessages::templateNotFound()});
    }

    void helpKeyOpensTheSettingsTopic()
    {
        Fixture fx;
        fx.open();
        fx.withSettings([&] {
            fx.focus(fx.contract().seContractPeriod());
            // F1 goes to the dialog while the period field has focus. The shell must be asked to
            // open exactly the URL that helpUrl gives for topic 180.
            QTest::keyClick(&fx.dlg(), Qt::Key_F1);
        });
        QCOMPARE(fx.shell.opened, QStringList{fx.main().help().helpUrl(180)});
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
