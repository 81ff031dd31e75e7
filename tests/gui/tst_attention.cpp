// The Needs Attention panel beside the grid and the desktop notes about
// contracts entering Review, used as a user does: the register opened through
// the program, rows picked, buttons clicked by object name.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/reminders/AttentionPanel.h"
#include "gui/reminders/DesktopNotifier.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Records the notes instead of showing them.
class FakeNotifier : public DesktopNotifier
{
public:
    struct Note
    {
        int contractId;
        QString summary;
        QString body;
    };
    QList<Note> notes;
    void show(int contractId, const QString &summary, const QString &body) override
    {
        notes.append({contractId, summary, body});
    }
    void click(int contractId) { emit opened(contractId); }
};

// Pictures of the window for a person to look at, when PACTORA_SHOTS names a folder.
void shot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("PACTORA_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

const QString userSid = QStringLiteral("S-1-22-1-1000");

// The clock stands at 2024-06-01 09:30. Ann administers Cleaning, Lease and
// Far (by name), Robert Lease 2 and Printer (by address); Far enters its
// 30-day reminder window on 2024-08-02; Off has no reminder, Ended is over,
// Idle is not active.
struct Fixture : GuiFixture
{
    QString reg;
    FakeNotifier *notifier = nullptr;

    explicit Fixture(const QString &login = QStringLiteral("ann"), int rights = 0)
    {
        identity.addAccount(userSid, login, QStringLiteral("Unix User"));
        reg = createRegister();
        QStringList rows{
            "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) VALUES "
            "(1, 'ANN ', 'a.smith@example.com'), (2, 'Robert Bloggs', ' Bob@Example.com')",
            "INSERT INTO tblContracts (ID, Name, TerminationDate, ReviewReminder, ReminderDaysBefore, "
            "AdministratorID, Active) VALUES "
            "(1, 'Lease', '2024-06-20 00:00:00', TRUE, 30, 1, TRUE), "
            "(2, 'Cleaning', '2024-06-10 00:00:00', TRUE, 30, 1, TRUE), "
            "(3, 'Lease 2', '2024-06-15 00:00:00', TRUE, 30, 2, TRUE), "
            "(4, 'Far', '2024-09-01 00:00:00', TRUE, 30, 1, TRUE), "
            "(5, 'Off', '2024-06-05 00:00:00', FALSE, 30, 1, TRUE), "
            "(6, 'Ended', '2024-05-01 00:00:00', TRUE, 30, 1, TRUE), "
            "(7, 'Idle', '2024-06-06 00:00:00', TRUE, 30, 1, FALSE), "
            "(8, 'Printer', '2024-06-30 00:00:00', TRUE, 60, 2, TRUE)"};
        if (rights)
            rows << QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) VALUES ('%1', %2)")
                        .arg(userSid)
                        .arg(rights);
        RegisterFixture::exec(reg, rows);
        create();
        notifier = new FakeNotifier;
        panel().setNotifier(notifier);
        LaunchMainWindow(*forms, nullptr, RegisterAddress(reg));
    }

    AttentionPanel &panel() { return *forms->attention; }
    QTreeWidget *view() { return find<QTreeWidget>("lstAttention"); }
    QToolButton *button(const QString &name) { return find<QToolButton>(name); }
    QVariant value(const QString &sql) const { return RegisterFixture::scalar(reg, sql); }

    // Column `column` of every listed row, top to bottom.
    QStringList column(int column = 0)
    {
        QStringList out;
        for (int i = 0; i < view()->topLevelItemCount(); ++i)
            out << view()->topLevelItem(i)->text(column);
        return out;
    }
    void select(const QString &name)
    {
        const QList<QTreeWidgetItem *> rows = view()->findItems(name, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        view()->setCurrentItem(rows.first());
    }
    void reopen() { QVERIFY(main().OpenDatabaseFile(RegisterAddress(reg))); }
};

} // namespace

class TestAttention : public QObject
{
    Q_OBJECT

private slots:
    // Whom the list is for: the user's own contracts by the administrator's
    // name or address; a user who administers none sees every due contract.
    void listsTheDueContracts_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("summary");
        QTest::newRow("by name") << "ann" << QStringList{"Cleaning", "Lease"}
                                 << "2 of your contract(s) need attention.";
        QTest::newRow("by address") << "bob" << QStringList{"Lease 2", "Printer"}
                                    << "2 of your contract(s) need attention.";
        QTest::newRow("nobody's") << "carol" << QStringList{"Cleaning", "Lease 2", "Lease", "Printer"}
                                  << "4 contract(s) need attention. You administer none, so all are listed.";
    }
    void listsTheDueContracts()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, names);
        QFETCH(QString, summary);
        Fixture fx(login);
        QVERIFY(fx.panel().isVisible());
        QCOMPARE(fx.column(), names);
        QCOMPARE(fx.label("lblAttention"), summary);
        QCOMPARE(fx.column(1), QStringList(names.size(), "Review"));
        if (login == "ann") {
            QCOMPARE(fx.column(3), (QStringList{"9", "19"}));
            QCOMPARE(fx.column(2).constFirst(), QLocale().toString(QDate(2024, 6, 10), QLocale::ShortFormat));
        }
    }

    // Handled and Snooze take the contract off the list for every user: the
    // marks are in the register, with who set them, and outlive a reopening.
    void marksRemoveAndAreStored()
    {
        Fixture fx;
        QVERIFY(!fx.button("btnAttentionHandled")->isEnabled()); // nothing picked yet
        fx.select("Cleaning");
        QVERIFY(fx.button("btnAttentionHandled")->isEnabled());
        fx.button("btnAttentionHandled")->click();
        QCOMPARE(fx.column(), QStringList{"Lease"});
        QCOMPARE(
            fx.value("SELECT MarkedBy FROM tblReminderMarks WHERE ContractID = 2 AND Handled").toString(),
            QString("ann"));

        fx.select("Lease");
        fx.find<QAction>("actSnoozeWeek")->trigger();
        QVERIFY(fx.column().isEmpty());
        QCOMPARE(fx.label("lblAttention"), QString("None of your contracts needs attention."));
        QCOMPARE(
            fx.value("SELECT SnoozedUntil FROM tblReminderMarks WHERE ContractID = 1").toString().left(10),
            QString("2024-06-08"));

        // Another user's mark shows with their name.
        RegisterFixture::exec(fx.reg, {"UPDATE tblReminderMarks SET MarkedBy = 'bob' WHERE ContractID = 1"});
        fx.reopen();
        QVERIFY(!fx.panel().isVisible()); // nothing open to attend to
        QVERIFY(fx.column().isEmpty());
        fx.find<QCheckBox>("chkShowMarked")->setChecked(true);
        QCOMPARE(fx.column(), (QStringList{"Cleaning", "Lease"}));
        QCOMPARE(fx.column(4),
                 (QStringList{"Handled by ann",
                              "Snoozed to " + QLocale().toString(QDate(2024, 6, 8), QLocale::ShortFormat) +
                                  " by bob"}));

        // Clear puts Lease back; a month, and a chosen day, snooze it again.
        fx.select("Lease");
        QVERIFY(fx.button("btnAttentionClear")->isEnabled());
        fx.button("btnAttentionClear")->click();
        QCOMPARE(fx.value("SELECT COUNT(*) FROM tblReminderMarks WHERE ContractID = 1").toInt(), 0);
        fx.find<QCheckBox>("chkShowMarked")->setChecked(false);
        QCOMPARE(fx.column(), QStringList{"Lease"});
        fx.select("Lease");
        fx.find<QAction>("actSnoozeMonth")->trigger();
        QCOMPARE(
            fx.value("SELECT SnoozedUntil FROM tblReminderMarks WHERE ContractID = 1").toString().left(10),
            QString("2024-07-01"));
        fx.find<QCheckBox>("chkShowMarked")->setChecked(true);
        fx.select("Lease");
        QDate proposed;
        fx.panel().setDateAsker([&](QWidget *, const QDate &p) {
            proposed = p;
            return std::optional<QDate>(QDate(2024, 6, 15));
        });
        fx.find<QAction>("actSnoozeDate")->trigger();
        QCOMPARE(proposed, QDate(2024, 6, 8));
        QCOMPARE(
            fx.value("SELECT SnoozedUntil FROM tblReminderMarks WHERE ContractID = 1").toString().left(10),
            QString("2024-06-15"));

        // The calendar the program asks with.
        fx.panel().setDateAsker({});
        fx.select("Lease");
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == "dlgSnoozeUntil");
            auto *calendar = dialog->findChild<QCalendarWidget *>("calSnoozeUntil");
            QCOMPARE(calendar->selectedDate(), QDate(2024, 6, 8));
            calendar->setSelectedDate(QDate(2024, 6, 12));
            shot(*dialog, "attention-snooze-until");
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        fx.find<QAction>("actSnoozeDate")->trigger();
        QCOMPARE(
            fx.value("SELECT SnoozedUntil FROM tblReminderMarks WHERE ContractID = 1").toString().left(10),
            QString("2024-06-12"));

        // The snooze is over on that day.
        fx.clock.set(QDateTime(QDate(2024, 6, 12), QTime(8, 0)));
        fx.reopen();
        fx.find<QCheckBox>("chkShowMarked")->setChecked(false);
        QCOMPARE(fx.column(), QStringList{"Lease"});
    }

    // A Read-Only user sees the list and may open a contract, not mark it;
    // the core refuses a mark all the same.
    void readOnlyCannotMark()
    {
        Fixture fx(QStringLiteral("ann"), 1);
        QVERIFY(fx.panel().isVisible());
        QCOMPARE(fx.column(), (QStringList{"Cleaning", "Lease"}));
        fx.select("Cleaning");
        QVERIFY(fx.button("btnAttentionOpen")->isEnabled());
        QVERIFY(!fx.button("btnAttentionHandled")->isEnabled());
        QVERIFY(!fx.button("btnAttentionSnooze")->isEnabled());
        fx.find<QAction>("actSnoozeWeek")->trigger(); // the menu entry behind the disabled button
        QCOMPARE(fx.value("SELECT COUNT(*) FROM tblReminderMarks").toInt(), 0);
        QVERIFY(!fx.dialogs.messages.isEmpty());
        QVERIFY2(fx.dialogs.messages.last().text.contains("rights"),
                 qPrintable(fx.dialogs.messages.last().text));
        QCOMPARE(fx.column(), (QStringList{"Cleaning", "Lease"}));

        // Rights given while the register is open free the buttons.
        RegisterFixture::exec(fx.reg, {"UPDATE tblAccessControl SET AccessRights = 2"});
        fx.dm().ComputeAccessRights();
        QVERIFY(fx.button("btnAttentionHandled")->isEnabled());
        fx.button("btnAttentionHandled")->click();
        QCOMPARE(fx.column(), QStringList{"Lease"});
    }

    // Open, and a double-click, show the contract in the editor.
    void openShowsTheEditor()
    {
        Fixture fx;
        TfrmEdit &editor = fx.forms->frmEdit;
        fx.select("Lease");
        int shown = -1;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(editor.isVisible());
            shown = editor.ContractID();
            editor.close();
        });
        fx.button("btnAttentionOpen")->click();
        QCOMPARE(shown, 1);
        QVERIFY(!editor.isVisible());
    }

    // A contract that enters Review while the window is open is told once;
    // clicking the note opens it. Those listed at opening are not told.
    void notesContractsEnteringReview()
    {
        Fixture fx;
        QVERIFY(fx.panel().timer()->isActive());
        fx.panel().checkNow();
        QVERIFY(fx.notifier->notes.isEmpty());

        fx.clock.set(QDateTime(QDate(2024, 8, 3), QTime(9, 0)));
        fx.panel().checkNow();
        QCOMPARE(fx.notifier->notes.size(), 1);
        QCOMPARE(fx.notifier->notes.first().contractId, 4);
        QCOMPARE(fx.notifier->notes.first().summary, QString("Contract to review: Far"));
        fx.panel().checkNow();
        QCOMPARE(fx.notifier->notes.size(), 1);
        QCOMPARE(fx.column(), QStringList{"Far"});

        TfrmEdit &editor = fx.forms->frmEdit;
        int shown = -1;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(editor.isVisible());
            shown = editor.ContractID();
            editor.close();
        });
        fx.notifier->click(4);
        QCOMPARE(shown, 4);

        // A register that cannot be read on a timed look is noted in the
        // status bar, not in a message box each time.
        RegisterFixture::exec(fx.reg, {"DROP TABLE tblReminderMarks"});
        const qsizetype messages = fx.dialogs.messages.size();
        fx.panel().timer()->start(1);
        QTRY_VERIFY(fx.label("lblStatusText").startsWith("Needs Attention could not be read again: "));
        fx.panel().timer()->stop();
        QCOMPARE(fx.dialogs.messages.size(), messages);
    }

    // The panel can be switched off for openings; the choice is kept.
    void switchedOffInThePreferences()
    {
        Fixture fx;
        QAction *onOpening = fx.find<QAction>("menAttentionOnOpening");
        QVERIFY(onOpening->isChecked());
        onOpening->trigger();
        QVERIFY(!fx.registry->ReadShowAttention());
        fx.reopen();
        QVERIFY(!fx.panel().isVisible());
        QCOMPARE(fx.column(), (QStringList{"Cleaning", "Lease"})); // filled all the same
        fx.click("btnAttention");                                  // the ribbon's button brings it back
        QVERIFY(fx.panel().isVisible());
        QVERIFY(fx.find<QAction>("menAttentionPanel")->isChecked());
    }

    // On a small screen and a common one, in a light and a dark skin, the
    // panel's buttons and columns are whole and the grid keeps most of the width.
    void fitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("skin");
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)})
            for (const char *skin : {"Blue", "Black"})
                QTest::addRow("%dx%d %s", size.width(), size.height(), skin) << size << QString(skin);
    }
    void fitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(QString, skin);
        Fixture fx(QStringLiteral("carol"));
        TfrmMain &w = fx.main();
        RegisterFixture::exec(fx.reg, {"INSERT INTO tblReminderMarks (ContractID, TerminationDate, Handled, "
                                       "MarkedBy, MarkedAt) VALUES (8, '2024-06-30 00:00:00', TRUE, 'bob', "
                                       "'2024-05-31 10:00:00')"});
        QVERIFY(w.ApplySkin(skin));
        w.resize(size);
        fx.reopen(); // the panel takes its width as the register opens
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fx.select("Lease 2");
        QCoreApplication::processEvents();
        QVERIFY(fx.view()->columnWidth(0) >= fx.view()->fontMetrics().horizontalAdvance("Cleaning") + 8);
        shot(w, QStringLiteral("attention-%1x%2-%3").arg(size.width()).arg(size.height()).arg(skin));
        AttentionPanel &panel = fx.panel();
        QVERIFY(panel.isVisible());
        fx.find<QCheckBox>("chkShowMarked")->setChecked(true); // its widest state: Clear and Marked shown
        QCoreApplication::processEvents();
        shot(w, QStringLiteral("attention-%1x%2-%3-marked").arg(size.width()).arg(size.height()).arg(skin));
        const QRect inside = panel.widget()->rect();
        for (const char *name : {"btnAttentionOpen", "btnAttentionSnooze", "btnAttentionHandled",
                                 "btnAttentionClear", "chkShowMarked"}) {
            auto *control = panel.findChild<QWidget *>(name);
            const QRect at(control->mapTo(panel.widget(), QPoint(0, 0)), control->size());
            QVERIFY2(inside.contains(at), name);
            QVERIFY2(control->width() >= control->sizeHint().width(), name);
        }
        QVERIFY(panel.width() <= w.width() / 3 + 1);
        QVERIFY(w.contracts().grid()->width() >= w.width() / 2);
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TestAttention)
#include "tst_attention.moc"
