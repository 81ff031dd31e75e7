// The Access Control page of the settings dialog and its user picker, used as
// a user does: the Settings command, the page's buttons and rows by object
// name, questions answered by script, the register read back afterwards.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/access/Messages.h"
#include "gui/access/ufrmAddUser.h"
#include "gui/settings/AccessControlPage.h"
#include "gui/settings/uSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

// The five accounts the identity double can look up. Turning access on stores `me` as Super-User,
// so the tests treat `me` as the user running the program.
const QString me = QStringLiteral("S-1-22-1-1000");
const QString alice = QStringLiteral("S-1-22-1-1001");
const QString bob = QStringLiteral("S-1-22-1-1002");
const QString carol = QStringLiteral("S-1-22-1-1003");
const QString erin = QStringLiteral("S-1-22-1-1005");
const QString domain = QStringLiteral("pactora.test");

// Pictures of the windows for a person to look at, when PACTORA_SHOTS names a folder.
void shot(QWidget &window, const QString &name)
{
    // With the variable unset or empty nothing is grabbed. The result of save() is not checked, so
    // a missing folder only means no picture.
    const QString folder = qEnvironmentVariable("PACTORA_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Each test builds its own Fixture, so every test gets a fresh temporary folder, register and set
// of forms.
struct Fixture : GuiFixture
{
    // Path of the register made by open(). stored() reads this file, so open() must run first.
    QString reg;

    Fixture()
    {
        identity.addAccount(me, QStringLiteral("me"), QStringLiteral("Unix User"));
        // Domain accounts resolve as "pactora.test\\name". dave and frank have no entry here, so a
        // look-up of either fails.
        identity.addAccount(alice, QStringLiteral("alice"), domain);
        identity.addAccount(bob, QStringLiteral("bob"), domain);
        identity.addAccount(carol, QStringLiteral("carol"), domain);
        identity.addAccount(erin, QStringLiteral("erin"), domain);
        // dave is in the directory but no look-up knows him.
        directory.addDomain(domain,
                            {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol"),
                             QStringLiteral("erin"), QStringLiteral("dave"), QStringLiteral("frank")});
        // The second domain the picker's combo box offers; it lists only `me`.
        directory.addDomain(QStringLiteral("Unix User"), {QStringLiteral("me")});
        // The picker opens on this domain, and it does so again each time it is shown.
        directory.setCurrentDomain(domain);
    }

    // A register with the access list given as "SID=code", opened at start-up.
    void open(const QStringList &rows = {})
    {
        // createRegister() deletes any earlier file of that name, so the access list starts empty
        // before the inserts.
        reg = createRegister();
        QStringList inserts;
        // Each row is split at its first '='. For example "S-1-22-1-1001=2" gives VALUES
        // ('S-1-22-1-1001', 2). The code goes in unquoted, as a number.
        for (const QString &row : rows)
            inserts << QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES ('%1', %2)")
                           .arg(row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1));
        // The rows are written before start(), so the program reads the list as it opens the
        // register.
        RegisterFixture::exec(reg, inserts);
        start(reg);
        // A failed QVERIFY here returns only from open(). The failure is recorded, but the calling
        // test goes on.
        QVERIFY(dm().isOpen());
    }
    // The list as stored: "SID=code" in row order.
    QStringList stored() const
    {
        // group_concat yields NULL on an empty table. That becomes an empty string, and
        // SkipEmptyParts turns it into an empty list. Two rows come back as, for example,
        // "S-1-22-1-1000=3 S-1-22-1-1001=2", which splits into two entries.
        return RegisterFixture::scalar(reg,
                                       QStringLiteral("SELECT group_concat(SID || '=' || AccessRights, ' ') "
                                                      "FROM tblAccessControl"))
            .toString()
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    // These forms belong to the PactoraForms made by start(), so they exist only after open().
    TfrmSettings &dlg() { return forms->frmSettings; }
    TfrmAddUser &picker() { return forms->frmAddUser; }
    // Like GuiFixture::find, but it searches the settings dialog instead of the main window. A
    // missing child fails the test, and null is returned.
    template <class T> T *in(const QString &name)
    {
        T *child = dlg().findChild<T *>(name);
        if (!child)
            QTest::qFail(qPrintable(QStringLiteral("no child named ") + name), __FILE__, __LINE__);
        return child;
    }
    QTreeWidget *view() { return in<QTreeWidget>(QStringLiteral("lvAccess")); }
    // This takes any QAbstractButton, so it works on radio and push buttons too. It hides
    // GuiFixture::click, which looks only for tool buttons in the main window.
    void click(const QString &name) { in<QAbstractButton>(name)->click(); }
    // isVisible() is false for every child while the dialog is hidden, so this is only meaningful
    // inside withAccessPage.
    bool shown(const QString &name) { return in<QWidget>(name)->isVisible(); }
    bool enabled(const QString &name) { return in<QWidget>(name)->isEnabled(); }

    // The rows of the list view: "domain|user|access|SID".
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < view()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = view()->topLevelItem(i);
            // The four columns of a row joined by '|'. An account that no look-up knows gives
            // "|S-1-22-1-4242|Change|S-1-22-1-4242".
            out << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(QLatin1Char('|'));
        }
        return out;
    }
    void select(const QString &sid)
    {
        // The SID is matched in column 3 as the whole text, ignoring case. Exactly one row must
        // match.
        const QList<QTreeWidgetItem *> found = view()->findItems(sid, Qt::MatchFixedString, 3);
        QCOMPARE(found.size(), 1);
        found.first()->setSelected(true);
        // The row is also made current, because the tests read currentItem() afterwards to see the
        // access text the page wrote back.
        view()->setCurrentItem(found.first());
    }

    // The settings dialog on its Access Control page, `act` while it is up.
    void withAccessPage(const std::function<void()> &act)
    {
        // The zero-delay timer fires inside the event loop of the dialog that actSettings opens.
        // If no such loop runs before trigger() returns, `ran` stays false and the test fails.
        bool ran = false;
        QTimer::singleShot(0, &dlg(), [&] {
            ran = true;
            // The Access Control page is brought to the front before `act`, so its widgets count
            // as shown.
            dlg().pages()->setCurrentWidget(&dlg().accessPage());
            act();
            // Closing the dialog ends its event loop, which lets trigger() return.
            if (dlg().isVisible())
                dlg().close();
        });
        trigger(QStringLiteral("actSettings"));
        QVERIFY(ran);
    }

    // Add User, with `inPicker` run while the picker is up (it closes it).
    void addUser(const std::function<void(TfrmAddUser &)> &inPicker)
    {
        bool ran = false;
        QTimer::singleShot(0, &picker(), [&] {
            ran = true;
            inPicker(picker());
            if (picker().isVisible())
                picker().reject();
        });
        click(QStringLiteral("btnAddUser"));
        QVERIFY(ran);
        // After btnAddUser returns, the picker must be closed, whichever way it ended.
        QVERIFY(!picker().isVisible());
    }
    static void choose(TfrmAddUser &p, const QStringList &names)
    {
        QTreeView *list = p.lvUsers();
        // Rows are selected in the list's own order, whatever the order of `names`. Names that are
        // not listed are ignored, and selecting does not move the current index.
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            if (names.contains(index.data().toString()))
                list->selectionModel()->select(index,
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static QStringList listed(TfrmAddUser &p)
    {
        QStringList out;
        for (int i = 0; i < p.lvUsers()->model()->rowCount(); ++i)
            out << p.lvUsers()->model()->index(i, 0).data().toString();
        return out;
    }
    // Finds the button by object name within the picker, for example btnOK or btnCancel, and
    // clicks it.
    static void press(TfrmAddUser &p, const QString &button) { p.findChild<QPushButton *>(button)->click(); }
};

} // namespace

class TestAccessPage : public QObject
{
    Q_OBJECT

private slots:
    void turnOnAndOffAsSuperUser()
    {
        Fixture fx;
        // With no rows in the list, access control is off.
        fx.open();
        fx.withAccessPage([&] {
            // Off: only the switch on is offered.
            QVERIFY(fx.shown("btnTurnOn"));
            QVERIFY(!fx.shown("btnTurnOff"));
            QVERIFY(fx.shown("lblAccessOff") && fx.shown("imgAccessOff"));
            QVERIFY(!fx.shown("lblAccessOn") && !fx.shown("imgAccessOn"));
            QCOMPARE(fx.in<QLabel>("lblAccessOff")->text(), AccessMessages::disabledState());
            QVERIFY(!fx.enabled("lvAccess"));
            QCOMPARE(fx.view()->topLevelItemCount(), 0);
            QVERIFY(!fx.enabled("btnAddUser") && !fx.enabled("btnRemoveUser"));
            QCOMPARE(fx.dlg().size(),
                     QSize(622, 529)); // the page's long texts wrap, the dialog keeps its size
            shot(fx.dlg(), "access-off");

            // No, then Cancel leave it off; Yes turns it on with me as Super-User.
            fx.dialogs.answers << Prompter::Answer::No << Prompter::Answer::Cancel << Prompter::Answer::Yes;
            // The three clicks take the scripted answers in order: No, then Cancel, then Yes. A
            // message box with only Ok would take none.
            fx.click("btnTurnOn");
            fx.click("btnTurnOn");
            QVERIFY(fx.stored().isEmpty());
            fx.click("btnTurnOn");
            QCOMPARE(fx.dialogs.messages.size(), 3);
            QCOMPARE(fx.dialogs.messages.last().text, AccessMessages::confirmTurnOn());
            QCOMPARE(fx.dialogs.messages.last().kind, Prompter::Kind::Warning);
            QCOMPARE(fx.dialogs.messages.last().buttons, Prompter::Buttons::YesNoCancel);
            // The stored codes map to names in the list: 3 is Super-User, 2 Change, 1 Read-Only
            // and 0 No Access.
            QCOMPARE(fx.stored(), QStringList{me + "=3"});
            QCOMPARE(fx.rows(), QStringList{"Unix User|me|Super-User|" + me});
            QVERIFY(fx.shown("btnTurnOff") && !fx.shown("btnTurnOn"));
            QVERIFY(fx.shown("lblAccessOn") && !fx.shown("lblAccessOff"));
            QVERIFY(fx.enabled("lvAccess") && fx.enabled("btnAddUser"));

            // My own row can be looked at, never changed or removed.
            fx.select(me);
            // The C++ "\\" is a single backslash, so the title reads "Unix User\me".
            QCOMPARE(fx.in<QGroupBox>("grpRights")->title(),
                     QStringLiteral("Access Rights for : Unix User\\me"));
            QVERIFY(fx.in<QRadioButton>("rbSuperUser")->isChecked());
            for (const char *name : {"rbRead", "rbChange", "rbSuperUser", "btnRemoveUser"})
                QVERIFY2(!fx.enabled(name), name);

            // Off again: the list goes, the footer keeps the rights of the open.
            RegisterFixture::exec(fx.reg, {"INSERT INTO tblAccessControl VALUES ('" + alice + "', 2)"});
            // alice is written straight into the register, outside the page. Turning off must
            // still empty the whole table, not just the rows on view.
            fx.dialogs.answers << Prompter::Answer::Yes;
            fx.click("btnTurnOff");
            QCOMPARE(fx.dialogs.messages.last().text, AccessMessages::confirmTurnOff());
            QVERIFY(fx.stored().isEmpty());
            QCOMPARE(fx.view()->topLevelItemCount(), 0);
            QVERIFY(fx.shown("btnTurnOn"));
            QCOMPARE(fx.in<QLabel>("lbAccessRights")->text(), QStringLiteral("Super-User"));
        });
    }

    void belowSuperUserThePanelsAreDisabled_data()
    {
        QTest::addColumn<int>("rights");
        QTest::newRow("Change") << 2;
        QTest::newRow("Read-Only") << 1;
    }
    void belowSuperUserThePanelsAreDisabled()
    {
        QFETCH(int, rights);
        Fixture fx;
        // alice keeps Super-User, so the register holds a Super-User even though `me` has only
        // Change or Read-Only rights.
        fx.open({me + "=" + QString::number(rights), alice + "=3"});
        fx.withAccessPage([&] {
            QVERIFY(!fx.shown("btnTurnOn") && !fx.shown("btnTurnOff"));
            for (const char *panel : {"pnlAccessState", "grpRights", "pnlAccessButtons"})
                QVERIFY2(!fx.enabled(panel), panel);
            QCOMPARE(fx.rows(), (QStringList{"Unix User|me|" + AccessRightsName(rights) + "|" + me,
                                             domain + "|alice|Super-User|" + alice}));
            fx.select(alice); // someone else's row: still nothing to change
            QVERIFY(!fx.enabled("rbRead") && !fx.enabled("btnRemoveUser"));
        });
        // Read after the dialog has closed: viewing at lower rights wrote nothing.
        QCOMPARE(fx.stored(), (QStringList{me + "=" + QString::number(rights), alice + "=3"}));
    }

    void rightsByRadioAreWrittenAtOnceAndRemoveUser()
    {
        Fixture fx;
        // A deleted account shows its SID as name and no domain.
        fx.open({me + "=3", alice + "=0", bob + "=1", "S-1-22-1-4242=2"});
        fx.withAccessPage([&] {
            QCOMPARE(fx.rows(),
                     (QStringList{"Unix User|me|Super-User|" + me, domain + "|alice|No Access|" + alice,
                                  domain + "|bob|Read-Only|" + bob, "|S-1-22-1-4242|Change|S-1-22-1-4242"}));
            auto *read = fx.in<QRadioButton>("rbRead");
            auto *change = fx.in<QRadioButton>("rbChange");
            auto *super = fx.in<QRadioButton>("rbSuperUser");

            // A code-0 row checks no button; a click writes that button's code.
            fx.select(alice);
            QVERIFY(!read->isChecked() && !change->isChecked() && !super->isChecked());
            QVERIFY(read->isEnabled() && fx.enabled("btnRemoveUser"));
            change->click();
            // Only alice's code changes, from 0 to the code for Change, 2. The other rows keep
            // their place.
            QCOMPARE(fx.stored(), (QStringList{me + "=3", alice + "=2", bob + "=1", "S-1-22-1-4242=2"}));
            QCOMPARE(fx.view()->currentItem()->text(2), QStringLiteral("Change"));
            shot(fx.dlg(), "access-rights");

            // Selecting a row writes nothing; clicking does.
            fx.select(bob);
            QVERIFY(read->isChecked());
            // Index 2 is bob, the third row inserted.
            QCOMPARE(fx.stored().at(2), bob + "=1");
            super->click();
            QCOMPARE(fx.stored().at(2), bob + "=3");
            QCOMPARE(fx.view()->currentItem()->text(2), QStringLiteral("Super-User"));

            // No answer is scripted, so any question would fail the test through ScriptedDialogs.
            fx.click("btnRemoveUser");
            QCOMPARE(fx.stored(), (QStringList{me + "=3", alice + "=2", "S-1-22-1-4242=2"}));
            QCOMPARE(fx.view()->topLevelItemCount(), 3);
            QVERIFY(fx.view()->findItems(bob, Qt::MatchFixedString, 3).isEmpty());
            QVERIFY(fx.dialogs.messages.isEmpty()); // no confirmation
        });
    }

    void addUsersFromThePicker()
    {
        Fixture fx;
        fx.open({me + "=3", alice + "=1"});
        fx.withAccessPage([&] {
            // Present users are skipped without a word; the others come in as Change.
            fx.addUser([&](TfrmAddUser &p) {
                QCOMPARE(p.windowTitle(), QStringLiteral("Select Users"));
                QCOMPARE(p.size(), QSize(323, 371));
                QCOMPARE(p.cbDomain()->currentText(), domain);
                QCOMPARE(p.cbDomain()->count(), 2);
                QCOMPARE(p.lvUsers()->model()->headerData(0, Qt::Horizontal).toString(),
                         QStringLiteral(" Users"));
                // Names are listed in the order the directory double was given them, not sorted.
                QCOMPARE(Fixture::listed(p), (QStringList{"alice", "bob", "carol", "erin", "dave", "frank"}));
                Fixture::choose(p, {"carol", "alice", "bob"});
                shot(p, "picker");
                Fixture::press(p, "btnOK");
            });
            QVERIFY(fx.dialogs.messages.isEmpty());
            // alice was already present and keeps Read-Only. bob and carol come in with Change, in
            // list order.
            QCOMPARE(fx.stored(), (QStringList{me + "=3", alice + "=1", bob + "=2", carol + "=2"}));
            QCOMPARE(fx.rows().mid(2),
                     (QStringList{domain + "|bob|Change|" + bob, domain + "|carol|Change|" + carol}));
            // alice is still looked up even though she is then skipped as present.
            QCOMPARE(fx.identity.resolvedNames(),
                     (QStringList{domain + "\\alice", domain + "\\bob", domain + "\\carol"}));
            shot(fx.dlg(), "access-on");

            // Cancel adds nobody, whatever is selected.
            fx.addUser([&](TfrmAddUser &p) {
                Fixture::choose(p, {"erin"});
                Fixture::press(p, "btnCancel");
            });
            QCOMPARE(fx.stored().size(), 4);

            // A name no look-up knows stops the adding; those before it stay.
            fx.addUser([&](TfrmAddUser &p) {
                // In list order, erin resolves and is stored. dave then fails, and frank, after
                // him, is never added.
                Fixture::choose(p, {"erin", "dave", "frank"});
                Fixture::press(p, "btnOK");
            });
            QCOMPARE(fx.dialogs.texts(),
                     QStringList{"LookupAccountName Failed : Error(1332) : Can't resolve SID"});
            QCOMPARE(fx.dialogs.messages.last().kind, Prompter::Kind::Error);
            QCOMPARE(fx.stored(),
                     (QStringList{me + "=3", alice + "=1", bob + "=2", carol + "=2", erin + "=2"}));
            QCOMPARE(fx.rows().size(), 5);
        });
    }

    void pickerFollowsTheDomainAndReportsDirectoryFailures()
    {
        Fixture fx;
        fx.open({me + "=3"});
        fx.withAccessPage([&] {
            fx.addUser([&](TfrmAddUser &p) {
                QComboBox *box = p.cbDomain();
                box->setCurrentIndex(box->findText("Unix User"));
                // setCurrentIndex() does not emit activated, which Qt sends only on user action,
                // so the test emits it to act as a user choice.
                emit box->activated(box->currentIndex());
                QCOMPARE(Fixture::listed(p), QStringList{"me"});
                // A typed name is looked up once the typing is done.
                fx.directory.failQueries("Can't contact LDAP server");
                box->setFocus();
                box->lineEdit()->selectAll();
                QTest::keyClicks(box, "nowhere.test");
                // Typing alone queries nothing more: still only the two earlier queries.
                QCOMPARE(fx.directory.queried().size(), 2); // the start, then Unix User
                QTest::keyClick(box, Qt::Key_Return);
                QCOMPARE(fx.directory.queried().last(), QStringLiteral("nowhere.test"));
                QCOMPARE(fx.dialogs.texts(), QStringList{"Can't contact LDAP server\r\n"});
                QCOMPARE(fx.dialogs.messages.last().kind, Prompter::Kind::Warning);
                QVERIFY(Fixture::listed(p).isEmpty());
                Fixture::press(p, "btnOK");
            });
            QCOMPARE(fx.stored(), QStringList{me + "=3"}); // OK with an empty list adds nobody
        });
        // Shown again, the picker starts over on the directory's domain.
        fx.directory.failQueries(QString());
        // The directory is told not to fail again, so the second picker can list the domain's six
        // names.
        fx.withAccessPage([&] {
            fx.addUser([&](TfrmAddUser &p) {
                QCOMPARE(p.cbDomain()->currentText(), domain);
                QCOMPARE(Fixture::listed(p).size(), 6);
            });
        });
    }
};

// QTEST_MAIN provides a QApplication, which the widgets need, and runs each private slot in turn.
QTEST_MAIN(TestAccessPage)
#include "tst_accesspage.moc"
