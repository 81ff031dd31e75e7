// The progress window: where it shows, what it says, and its use by the
// upgrade through the desktop prompter.
#include "GuiFixture.h"
#include "gui/app/GuiPrompter.h"
#include "gui/app/uFrmProgress.h"

#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void centredOnItsAnchorAtEveryCall()
    {
        QWidget anchor;
        anchor.setGeometry(200, 150, 801, 601);
        TfrmProgress progress;
        // The form's fixed size of 323x132 is the size that the centring arithmetic below
        // subtracts half of.
        QCOMPARE(progress.size(), QSize(323, 132));
        // The form is centred on the anchor with integer halves: x = 200 + 400 - 161 = 439 and y =
        // 150 + 300 - 66 = 384, because 801/2 and 323/2 truncate.
        const QPoint expected(200 + 801 / 2 - 323 / 2, 150 + 601 / 2 - 132 / 2);
        int step = 0;
        // Three calls with the anchor unmoved show that every call places the form again, not only
        // the first. The value 37.5 shows that the bar holds int(position), which is 37.
        for (double position : {0.0, 37.5, 100.0}) {
            const QString detail = QStringLiteral("Processing : 1.%1.sql").arg(++step);
            progress.ShowProgress(QStringLiteral("Upgrade to Version 1.%1").arg(step), detail, &anchor,
                                  position);
            QVERIFY(progress.isVisible());
            QCOMPARE(progress.pos(), expected);
            QCOMPARE(progress.lbOperation()->text(), QStringLiteral("Upgrade to Version 1.%1").arg(step));
            QCOMPARE(progress.lbDetails()->text(), detail);
            QCOMPARE(progress.progressBar()->value(), int(position));
        }
        // HideProgress is the only call that takes the form off screen; ShowProgress leaves it
        // visible between steps.
        progress.HideProgress();
        QVERIFY(!progress.isVisible());
    }

    // The form's parent stands in for the missing anchor. The parent's set geometry is used even
    // though it has never been shown.
    void withoutAnchorTheMainWindowIsTheAnchorEvenBeforeItShows()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(10, 20, 1000, 700);
        TfrmProgress progress(&mainWindow);
        QVERIFY(!mainWindow.isVisible());
        progress.ShowProgress(QStringLiteral("Upgrade"), QString(), nullptr, 0);
        // The expected position is 10 + 1000/2 - 323/2 = 349 and 20 + 700/2 - 132/2 = 304.
        QCOMPARE(progress.pos(), QPoint(10 + 500 - 161, 20 + 350 - 66));
    }

    void partsSitWhereTheyBelong()
    {
        TfrmProgress progress;
        // The label, the details box and the bar share the left inset of 8. Their width of 309 is
        // the form's 323 less 8 on the left and 6 on the right.
        QCOMPARE(progress.lbOperation()->pos(), QPoint(8, 8));
        QCOMPARE(progress.lbDetails()->geometry(), QRect(8, 44, 309, 29));
        QCOMPARE(progress.progressBar()->pos(), QPoint(8, 76));
        QCOMPARE(progress.progressBar()->width(), 309);
        // The form must have no frame and must not be modal.
        QVERIFY(progress.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!progress.isModal());
    }

    void upgradeStepsShowThroughTheDesktopPrompter()
    {
        GuiFixture fx;
        // A register at version 1.6 makes the upgrade walk every step from 1.7 to 2.2.
        const QString old = fx.createRegister(QStringLiteral("Old.pctdb"), 1.6);
        TfrmMain &w = fx.start();
        QStringList shown;
        // Record every step the window paints while the upgrade keeps the thread busy.
        struct Recorder : QObject
        {
            QStringList *out;
            TfrmProgress *progress;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // Both labels go into one entry, joined by '|', so each entry pairs an operation
                // with its detail. A paint of the details label is the only moment the test sees
                // text that the busy upgrade sets.
                if (e->type() == QEvent::Paint)
                    out->append(progress->lbOperation()->text() + QLatin1Char('|') +
                                progress->lbDetails()->text());
                // Returning false lets the label paint as usual.
                return false;
            }
        } recorder;
        recorder.out = &shown;
        recorder.progress = &fx.forms->frmProgress;
        // Only the details label is watched, so each recorded pair is one the user could actually
        // see drawn.
        fx.forms->frmProgress.lbDetails()->installEventFilter(&recorder);

        // The single scripted Yes answers the prompt that asks whether to upgrade.
        fx.dialogs.answers = {Prompter::Answer::Yes};
        QVERIFY(w.OpenDatabaseFile(old));
        // A step can paint many times. removeDuplicates keeps the first of each, so the list stays
        // in step order.
        shown.removeDuplicates();
        // The 1.8 step reports "Reminder Email" in place of a script name.
        QCOMPARE(shown, (QStringList{QStringLiteral("Upgrade to Version 1.7|Processing : 1.7.sql"),
                                     QStringLiteral("Upgrade to Version 1.8|Processing : Reminder Email"),
                                     QStringLiteral("Upgrade to Version 1.9|Processing : 1.9.sql"),
                                     QStringLiteral("Upgrade to Version 2|Processing : 2.0.sql"),
                                     QStringLiteral("Upgrade to Version 2.1|Processing : 2.1.sql"),
                                     QStringLiteral("Upgrade to Version 2.2|Processing : 2.2.sql")}));
        // Once OpenDatabaseFile returns, the form has been hidden.
        QVERIFY(!fx.forms->frmProgress.isVisible());
    }

    void prompterPutsTextOnTheClipboard()
    {
        ScriptedDialogs dialogs;
        GuiPrompter prompter(dialogs);
        // setClipboardText goes straight to the system clipboard. It opens no dialog, as the
        // single recorded text below shows.
        prompter.setClipboardText(QStringLiteral("An error occured while updating"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("An error occured while updating"));
        // An Information prompt with only Ok comes back as Ok from the scripted dialogs.
        QCOMPARE(prompter.ask(Prompter::Kind::Information, QStringLiteral("Done"), Prompter::Buttons::Ok),
                 Prompter::Answer::Ok);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Done")});
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
