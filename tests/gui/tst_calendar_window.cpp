// The calendar in the window, used as a user uses it: Export → "Calendar
// (iCalendar)...", and the calendar file kept up to date from Settings that
// follows each contract saved in the editor.
#include "CliProcess.h"
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/settings/CalendarPage.h"
#include "gui/settings/uSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QStringList registerRows = {
    "INSERT INTO tblAdministrators (ID, AdministratorName) VALUES (1, 'Ann')",
    "INSERT INTO tblContracts (ID, Name, QTY, Category, TerminationDate, ReviewReminder, ReminderDaysBefore, "
    "AdministratorID) VALUES "
    "(1, 'Alpha; <Co>, \\ Ltd', 2, 'Lease', '2025-01-01 00:00:00', TRUE, 30, 1), "
    "(2, 'Bravo', 3, 'Lease', '2020-06-10 00:00:00', FALSE, 0, NULL), "
    "(3, 'Charlie', 5, 'Supply', NULL, FALSE, 0, NULL), (4, 'Zulu', 7, 'Supply', '2026-01-01 00:00:00', "
    "FALSE, "
    "0, NULL)",
};

struct Window
{
    GuiFixture fx;
    QString reg;
    TfrmMain *w = nullptr;

    explicit Window(int rights = 0)
    {
        reg = fx.createRegister();
        RegisterFixture::exec(reg, registerRows);
        if (rights)
            RegisterFixture::exec(reg, {QString("INSERT INTO tblAccessControl (SID, AccessRights) VALUES "
                                                "('S-1-22-1-1000', %1)")
                                            .arg(rights)});
        w = &fx.start(reg);
    }
    void search(const QString &text)
    {
        QLineEdit *box = fx.find<QLineEdit>("edtSearch");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Sets the kept calendar file in Settings and closes it with OK.
    void keepCalendar(const QString &file)
    {
        TfrmSettings &settings = fx.forms->frmSettings;
        bool ran = false;
        QTimer::singleShot(0, &settings, [&] {
            ran = true;
            settings.calendarPage().edtCalendarFile()->setText(file);
            settings.calendarPage().edtAlarmDays()->setText("14, 1");
            settings.findChild<QPushButton *>("btnSave")->click();
        });
        fx.trigger("actSettings");
        QVERIFY(ran);
        QVERIFY(!settings.isVisible());
    }
};

} // namespace

class TestCalendarWindow : public QObject
{
    Q_OBJECT

private slots:
    // The window writes the contracts the grid shows, byte for byte the feed
    // the command line writes with the same search at the same instant.
    void exportWritesWhatTheGridShows()
    {
        Window t;
        t.search("a"); // not Zulu
        const QString file = t.fx.path("window.ics");
        t.fx.dialogs.saveAnswers << file;
        t.fx.trigger("btnExportCalendar");
        QCOMPARE(t.fx.dialogs.saveRequests.last().filter, QString("iCalendar File (*.ics);;All Files (*)"));
        QCOMPARE(
            t.fx.dialogs.texts().last(),
            QString("2 end date(s) and 1 review date(s) of 2 contract(s) were written to %1.").arg(file));

        const QString cli = t.fx.path("cli.ics");
        EXPECT_EXIT(
            runCli({"calendar", t.reg, "--output", cli, "--search", "a", "--at", "2024-06-01T09:30:15"}), 0);
        QCOMPARE(RegisterFixture::bytes(file), RegisterFixture::bytes(cli));
        QVERIFY(RegisterFixture::bytes(file).contains("SUMMARY:Ends: Alpha\\; <Co>\\, \\\\ Ltd\r\n"));
    }

    // The file kept from Settings follows a save in the editor: the new date
    // is in it at once. The preference is the user's, kept by register.
    void keptCalendarFollowsEditorSaves()
    {
        Window t;
        const QString kept = t.fx.path("kept.ics");
        t.keepCalendar(kept);
        QCOMPARE(t.fx.registry->ReadCalendarFile(t.reg), kept);
        QCOMPARE(t.fx.registry->ReadCalendarAlarmDays(), QString("14, 1"));
        QVERIFY(!QFile::exists(kept));

        TfrmEdit &ed = t.fx.forms->frmEdit;
        ed.setContractID(2);
        ed.findChild<QLineEdit *>("edtExpireDate")->setText("2024-12-24");
        QVERIFY(ed.SaveContract());
        const QByteArray feed = RegisterFixture::bytes(kept);
        QVERIFY2(feed.contains("SUMMARY:Ends: Bravo\r\n"), feed.constData());
        QVERIFY(feed.contains("DTSTART;VALUE=DATE:20241224\r\n"));
        QVERIFY(feed.contains("TRIGGER:-P13DT15H\r\n"));
        ed.close();
    }

    // A Read-Only user keeps a calendar file too, and may export one.
    void readOnlyUserMayExportAndKeepACalendar()
    {
        Window t(1);
        const QString kept = t.fx.path("reader-kept.ics");
        t.keepCalendar(kept);
        QCOMPARE(t.fx.registry->ReadCalendarFile(t.reg), kept);
        const QString file = t.fx.path("reader.ics");
        t.fx.dialogs.saveAnswers << file;
        t.fx.trigger("btnExportCalendar");
        QVERIFY(RegisterFixture::bytes(file).contains("SUMMARY:Ends: Zulu\r\n"));
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "tst_calendar_window.moc"
