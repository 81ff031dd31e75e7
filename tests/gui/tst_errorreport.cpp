// Error reporting: the two switches, the crash-report window, the plain box,
// and the safety net that keeps exceptions out of Qt's event loop.
#include "GuiFixture.h"
#include "gui/app/CrashReportDialog.h"
#include "gui/app/DesktopShell.h"
#include "gui/app/ErrorReporter.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>
#include <stdexcept>

namespace {

// Raises from deep inside, so the report's stack shows the place.
[[noreturn]] __attribute__((noinline)) void failDeepInside()
{
    // The message and the std::runtime_error type are what reportShowsWhereTheErrorWasRaised
    // compares, so changing either one means changing that test as well.
    throw std::runtime_error("disk on fire");
}

// An object whose event handler throws. It lets eventHandlerErrorsStopAtTheApplication raise an
// exception from inside Qt's event delivery, both for a sent event and for a posted one.
class Thrower : public QObject
{
protected:
    bool event(QEvent *e) override
    {
        // Only QEvent::User throws. Every other event goes on to QObject::event, so creating and
        // destroying the object and Qt's own events behave normally.
        if (e->type() == QEvent::User)
            throw PctError(QStringLiteral("thrown from an event handler"), ErrorType::database());
        return QObject::event(e);
    }
};

// Builds a report with every field filled, so the crash-report window can be tested without
// raising a real error or reading the system.
CrashReport sampleReport()
{
    CrashReport report;
    // The ampersand checks that the message label shows the text unchanged, with no character
    // taken as markup or a shortcut.
    report.message = QStringLiteral("Something & something else broke");
    report.typeName = QStringLiteral("EDatabaseError");
    // crashReportWindowCopiesSavesAndMails looks for "OpenDatabaseFile" in the report memo, so
    // this frame must stay in the trace.
    report.stackTrace = QStringLiteral("# 0 TfrmMain::OpenDatabaseFile\n# 1 main\n");
    // These three values are the same ones the fixture-driven report in
    // testErrorGoesToTheReportOrThePlainBox is expected to carry.
    report.appVersion = QStringLiteral("0.1.0.1");
    report.osName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    report.osVersion = QStringLiteral("6:1:0");
    return report;
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    // Four rows cross the stored switch, on or off, with the two commands that raise the test
    // error: the ribbon button and the menu entry.
    void testErrorGoesToTheReportOrThePlainBox_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("command");
        QTest::newRow("report, ribbon") << true << "btnTestError";
        QTest::newRow("report, menu bar") << true << "menTestReport";
        QTest::newRow("off, ribbon") << false << "btnTestError";
        QTest::newRow("off, menu bar") << false << "menTestReport";
    }
    void testErrorGoesToTheReportOrThePlainBox()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, command);
        GuiFixture fx;
        // The switch is stored before start(), so the window opens with it already in the chosen
        // state.
        fx.registry->WriteDebugEnable(enabled);
        fx.start();
        fx.trigger(command); // nothing outside the reporter catches it
        if (enabled) {
            // With reporting on, exactly one crash report appears and no plain message box. Its
            // type is "Exception" and its stack must name RaiseTestError.
            QCOMPARE(fx.dialogs.crashReports.size(), 1);
            const CrashReport &report = fx.dialogs.crashReports.constFirst();
            QVERIFY(report.message.startsWith(QStringLiteral("Test error")));
            QCOMPARE(report.typeName, QStringLiteral("Exception"));
            // On failure the whole trace is printed, so a missing frame can be seen.
            QVERIFY2(report.stackTrace.contains(QStringLiteral("RaiseTestError")),
                     qPrintable(report.stackTrace));
            QCOMPARE(report.appVersion, QStringLiteral("0.1.0.1"));
            QCOMPARE(report.osName, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
            QCOMPARE(report.osVersion, QStringLiteral("6:1:0"));
            QVERIFY(fx.dialogs.messages.isEmpty());
        } else {
            // Both test commands follow the switch: off, they cannot be given.
            QVERIFY(!fx.find<QAction>(command)->isEnabled());
            // With reporting off, neither kind of dialog appears, because the disabled command
            // never runs.
            QVERIFY(fx.dialogs.crashReports.isEmpty());
            QVERIFY(fx.dialogs.messages.isEmpty());
        }
    }

    // One row per switch, the ribbon toggle and the menu toggle; each must drive the same shared
    // state.
    void bothSwitchesShowOneStateAndStoreIt_data()
    {
        QTest::addColumn<QString>("toggle");
        QTest::newRow("ribbon") << "btnEnableErrorReport";
        QTest::newRow("menu bar") << "menDebugToggle";
    }
    void bothSwitchesShowOneStateAndStoreIt()
    {
        QFETCH(QString, toggle);
        GuiFixture fx;
        // Nothing is stored before start(). The checks below show that the switch begins off, with
        // the test command and the reporter disabled.
        TfrmMain &w = fx.start();
        QAction *ribbon = fx.find<QAction>(QStringLiteral("btnEnableErrorReport"));
        QAction *menu = fx.find<QAction>(QStringLiteral("menDebugToggle"));
        QAction *testReport = fx.find<QAction>(QStringLiteral("menTestReport"));
        QVERIFY(!testReport->isEnabled());
        QVERIFY(!fx.forms->errorReporter.isEnabled());

        // Each trigger flips the state, so the first pass expects on and the second off. This
        // depends on the off start verified just above.
        for (bool on : {true, false}) {
            fx.find<QAction>(toggle)->trigger();
            // After each flip, the window's state, both checkmarks, the test command, the reporter
            // and the stored registry value must all agree.
            QCOMPARE(w.errorReport().ErrorReportEnabled(), on);
            QCOMPARE(ribbon->isChecked(), on);
            QCOMPARE(menu->isChecked(), on);
            QCOMPARE(testReport->isEnabled(), on);
            QCOMPARE(fx.forms->errorReporter.isEnabled(), on);
            QCOMPARE(fx.registry->ReadDebugEnable(), on);
        }
    }

    void reportShowsWhereTheErrorWasRaised()
    {
        ScriptedDialogs dialogs;
        // The reporter is used here without any window, with scripted dialogs and an empty
        // SystemInfo, so only its own capture of the exception is tested.
        ErrorReporter reporter(dialogs, SystemInfo{}, QStringLiteral("1.2.3.4"));
        reporter.resume();
        // guard() runs the lambda and catches what it throws. The one report must carry what() as
        // its message and the exception's type name.
        reporter.guard([] { failDeepInside(); });
        QCOMPARE(dialogs.crashReports.size(), 1);
        const CrashReport &report = dialogs.crashReports.constFirst();
        QCOMPARE(report.message, QStringLiteral("disk on fire"));
        QCOMPARE(report.typeName, QStringLiteral("std::runtime_error"));
        QVERIFY2(report.stackTrace.contains(QStringLiteral("failDeepInside")), qPrintable(report.stackTrace));
        // text() renders the whole report. The version given to the constructor must appear in it
        // with this label.
        QVERIFY(report.text().contains(QStringLiteral("Application Version : 1.2.3.4")));
    }

    void eventHandlerErrorsStopAtTheApplication()
    {
        // The cast holds because main creates the application object as this type instead of a
        // plain QApplication.
        auto *app = static_cast<PactoraApplication *>(qApp);
        ScriptedDialogs dialogs;
        ErrorReporter reporter(dialogs, SystemInfo{}, QStringLiteral("1.2.3.4"));
        // While installed, exceptions escaping event handlers are passed to this reporter instead
        // of leaving Qt's event loop.
        app->setErrorReporter(&reporter);
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent delivers at once and postEvent only queues; processEvents then delivers the
        // queued one. Both paths must end in the reporter, which is why two identical texts are
        // expected.
        QCoreApplication::sendEvent(&thrower, &event);
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // Cleared before the stack-allocated reporter is destroyed, so the application keeps no
        // pointer to it.
        app->setErrorReporter(nullptr);
        QCOMPARE(dialogs.texts(), (QStringList{QStringLiteral("thrown from an event handler"),
                                               QStringLiteral("thrown from an event handler")}));
    }

    void crashReportWindowCopiesSavesAndMails()
    {
        ScriptedDialogs dialogs;
        RecordingShell shell;
        const CrashReport report = sampleReport();
        // Built straight from sampleReport, with scripted dialogs and a recording shell, so no
        // real dialog or program opens.
        CrashReportDialog window(report, dialogs, shell);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblMessage"))->text(), report.message);
        QVERIFY(window.findChild<QPlainTextEdit *>(QStringLiteral("memReport"))
                    ->toPlainText()
                    .contains(QStringLiteral("OpenDatabaseFile")));

        window.findChild<QPushButton *>(QStringLiteral("btnCopy"))->click();
        // Copy must put the same full text on the clipboard that text() renders.
        QCOMPARE(QGuiApplication::clipboard()->text(), report.text());

        // QTemporaryDir removes the folder and the saved file when the test ends.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("report.txt"));
        // The scripted save dialog answers with this path, so the Save button writes there without
        // asking anyone.
        dialogs.saveAnswers = {file};
        window.findChild<QPushButton *>(QStringLiteral("btnSave"))->click();
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file, read back as UTF-8, must equal the rendered report exactly.
        QCOMPARE(QString::fromUtf8(saved.readAll()), report.text());

        window.findChild<QPushButton *>(QStringLiteral("btnSendEmail"))->click();
        QCOMPARE(shell.opened.size(), 1);
        // The shell only records the target it was asked to open. urlFor turns that target into a
        // URL so its scheme, address and query can be checked.
        const QUrl mail = DesktopShell::urlFor(shell.opened.constFirst());
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("support@orvisk.example"));
        const QUrlQuery query(mail);
        // Decoded in full, the body must equal the whole report, so line breaks and the ampersand
        // in the message survive the query encoding.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), report.text());
        // None of the three buttons may show a message when it succeeds.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void savingToAnUnwritablePlaceSaysSo()
    {
        ScriptedDialogs dialogs;
        RecordingShell shell;
        CrashReportDialog window(sampleReport(), dialogs, shell);
        // No file can be created under a folder that does not exist, so the save fails and the
        // window must say so.
        dialogs.saveAnswers = {QStringLiteral("/nonexistent-folder/report.txt")};
        // The slot is called directly, with no button click.
        window.btnSaveClick();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.constFirst().kind, Prompter::Kind::Error);
    }

    // Web, mail and help URLs keep their scheme, while plain absolute paths, one of them holding a
    // colon, must become file URLs and not be read as a scheme.
    void desktopShellTellsUrlsFromFiles_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("web page") << "https://www.orvisk.example/"
                                  << "https";
        // Holds a semicolon, a question mark, a space and percent escapes. It must still parse as
        // a valid mailto URL.
        QTest::newRow("mailto") << "mailto:a@b.example;?subject=Hi there&body=x%0D%0Ay"
                                << "mailto";
        QTest::newRow("help at an anchor") << "file:///opt/pactora/help/index.html#settings"
                                           << "file";
        QTest::newRow("document") << "/opt/pactora/License.rtf"
                                  << "file";
        // "a:b" sits inside the path, so the text before the colon must not be taken as a URL
        // scheme.
        QTest::newRow("document with a colon") << "/tmp/a:b/ChangeLog.txt"
                                               << "file";
    }
    void desktopShellTellsUrlsFromFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, scheme);
        const QUrl url = DesktopShell::urlFor(target);
        // Every target must give a valid URL with the expected scheme. For absolute paths,
        // toLocalFile must also give back the exact path.
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), scheme);
        if (target.startsWith(QLatin1Char('/')))
            QCOMPARE(url.toLocalFile(), target);
    }
};

int main(int argc, char **argv)
{
    // main creates the application object itself, instead of using QTEST_MAIN, so that qApp is the
    // type eventHandlerErrorsStopAtTheApplication casts it to.
    PactoraApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
