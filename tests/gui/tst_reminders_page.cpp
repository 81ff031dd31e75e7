// The settings dialog's Reminders page, used as a user does: through the main
// window's Settings command, by object name, a test mail to the test SMTP server.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "SmtpTestServer.h"
#include "gui/settings/RemindersPage.h"
#include "gui/settings/uSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUuid>
#include <QtTest>

namespace {

// Fixture is GuiFixture plus the path of the register it opened, so the tests can read back what
// the dialog saved.
struct Fixture : GuiFixture
{
    QString reg;

    // A rights value other than 0 adds one tblAccessControl row with that value before the main
    // window starts. With 0 the register stays as created.
    TfrmMain &open(int rights = 0)
    {
        reg = createRegister();
        if (rights)
            RegisterFixture::exec(reg, {QStringLiteral("INSERT INTO tblAccessControl (SID, AccessRights) "
                                                       "VALUES ('S-1-22-1-1000', %1)")
                                            .arg(rights)});
        return start(reg);
    }
    TfrmSettings &dlg() { return forms->frmSettings; }
    RemindersPage &page() { return dlg().remindersPage(); }
    // The value is read straight from the register file, not through the dialog, so it shows what
    // was really stored.
    QVariant value(const QString &sql) const { return RegisterFixture::scalar(reg, sql); }

    // Opens the dialog on the Reminders page, runs `act`, and closes the dialog if still open.
    void withPage(const std::function<void()> &act)
    {
        bool ran = false;
        // The zero-delay timer only fires once an event loop turns after actSettings. That is how
        // act runs while the dialog is open. `ran` proves that the timer fired at all.
        QTimer::singleShot(0, &dlg(), [&] {
            ran = true;
            dlg().pages()->setCurrentWidget(&page());
            act();
            // A refused value leaves the dialog open. Closing it here lets the trigger below
            // return.
            if (dlg().isVisible())
                dlg().close();
        });
        trigger(QStringLiteral("actSettings"));
        QVERIFY(ran);
    }
    // btnSave is the dialog's Ok button.
    void clickOk() { dlg().findChild<QPushButton *>(QStringLiteral("btnSave"))->click(); }
};

} // namespace

class TestRemindersPage : public QObject
{
    Q_OBJECT

private slots:
    void typedSettingsAreSavedOnOk()
    {
        Fixture fx;
        fx.open();
        fx.withPage([&] {
            // 30,14,7,1 is the schedule a new register starts with.
            QCOMPARE(fx.page().edtPoints()->text(), QStringLiteral("30,14,7,1"));
            QCOMPARE(fx.page().lbLastRun()->text(), QStringLiteral("No reminder run yet."));
            // "7, 60" is stored as "60,7": spaces dropped and days in descending order.
            fx.page().edtPoints()->setText(QStringLiteral("7, 60"));
            // Blank lines and the spaces around each address are dropped. Two lines remain, joined
            // by a newline.
            fx.page().memAddresses()->setPlainText(QStringLiteral("a@example.com\n\n b@example.com \n"));
            fx.page().edtSmtp()->setText(QStringLiteral("smtp://mail.example.com:587"));
            fx.page().edtSender()->setText(QStringLiteral("contracts@example.com"));
            fx.clickOk();
            QVERIFY(!fx.dlg().isVisible());
        });
        QCOMPARE(fx.value(QStringLiteral("SELECT SchedulePoints FROM tblReminderSettings")).toString(),
                 QStringLiteral("60,7"));
        QCOMPARE(fx.value(QStringLiteral("SELECT ReminderAddresses FROM tblReminderSettings")).toString(),
                 QStringLiteral("a@example.com\nb@example.com"));
        QCOMPARE(fx.value(QStringLiteral("SELECT SmtpUrl FROM tblReminderSettings")).toString(),
                 QStringLiteral("smtp://mail.example.com:587"));
    }

    // A value that is not one keeps the dialog open, saves nothing and says why.
    void badValuesAreRefused_data()
    {
        // Each row names a line edit by object name, the text typed into it, and a part of the
        // message that must appear.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("points") << "edtReminderPoints"
                                << "30,soon"
                                << "whole numbers of days";
        // A display name with the address in angle brackets is refused. Only a bare address is
        // taken.
        QTest::newRow("sender") << "edtSender"
                                << "Ann <a@example.com>"
                                << "is not a mail address";
        QTest::newRow("server") << "edtSmtpServer"
                                << "mail.example.com"
                                << "is no SMTP server address";
    }
    void badValuesAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture fx;
        fx.open();
        fx.withPage([&] {
            fx.dlg().findChild<QLineEdit *>(field)->setText(text);
            fx.clickOk();
            QVERIFY(fx.dlg().isVisible());
            // All texts the scripted dialogs were shown are searched, and the whole lot is printed
            // when the message is missing.
            QVERIFY2(fx.dialogs.texts().join(u'\n').contains(message),
                     qPrintable(fx.dialogs.texts().join(u'\n')));
        });
        // Sender still empty and the schedule still at its default show that nothing at all was
        // written.
        QCOMPARE(fx.value(QStringLiteral("SELECT Sender FROM tblReminderSettings")).toString(), QString());
        QCOMPARE(fx.value(QStringLiteral("SELECT SchedulePoints FROM tblReminderSettings")).toString(),
                 QStringLiteral("30,14,7,1"));
    }

    void testMailReachesTheServer()
    {
        Fixture fx;
        fx.open();
        // Twelve characters of a fresh UUID in the recipient let storedMail pick out this run's
        // mail only.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        fx.withPage([&] {
            fx.page().edtSmtp()->setText(SmtpTestServer::url());
            fx.page().edtSender()->setText(QStringLiteral("contracts@example.com"));
            fx.page().edtTestTo()->setText(QStringLiteral("me+%1@example.com").arg(tag));
            fx.page().btnTestMail()->click();
            QCOMPARE(fx.page().lbTestResult()->text(), QStringLiteral("The server accepted the test mail."));
            // Port 1 on the local host is expected to refuse the connection, so the second test
            // mail fails and the label reports why.
            fx.page().edtSmtp()->setText(QStringLiteral("smtp://127.0.0.1:1"));
            fx.page().btnTestMail()->click();
            QVERIFY(fx.page().lbTestResult()->text().startsWith(QStringLiteral("Not sent: ")));
        });
        const QJsonArray mail = SmtpTestServer::storedMail(tag);
        // Exactly one stored mail shows that the failed attempt delivered nothing.
        QCOMPARE(mail.size(), 1);
        QCOMPARE(mail.first()[QStringLiteral("headers")][QStringLiteral("Subject")].toString(),
                 QStringLiteral("Pactora: test mail"));
        // Trying is not saving.
        QCOMPARE(fx.value(QStringLiteral("SELECT SmtpUrl FROM tblReminderSettings")).toString(), QString());
    }

    void readOnlyUsersOnlyLook()
    {
        Fixture fx;
        // Rights value 1 gives the read-only view checked below.
        fx.open(1);
        fx.withPage([&] {
            QVERIFY(fx.page().edtPoints()->isReadOnly());
            QVERIFY(fx.page().memAddresses()->isReadOnly());
            QVERIFY(fx.page().edtSmtp()->isReadOnly());
            // Ok still closes the dialog for a user who cannot change anything.
            fx.clickOk();
            QVERIFY(!fx.dlg().isVisible());
        });
    }
};

QTEST_MAIN(TestRemindersPage)
#include "tst_reminders_page.moc"
