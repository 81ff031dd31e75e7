// Start-up: the first activation of the main window, the register it opens,
// and the questions that come before the window shows.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "core/app/AppInfo.h"
#include "gui/app/Ribbon.h"
#include "gui/app/Splash.h"

#include <QtTest>

// Each slot builds its own GuiFixture, so stored paths, scripted dialog answers and created
// registers do not carry over between tests. fx.start() returns a main window whose first
// activation is already done. fx.create() only builds the window.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // With no stored paths nothing is opened and no message is shown. The Options tab is current,
    // the Contracts tab is hidden, both status labels read "Not Connected", and the title has no "
    // - path" suffix.
    void noRecentRegistersStartsClosedOnOptions()
    {
        GuiFixture fx;
        TfrmMain &w = fx.start();
        QVERIFY(w.FirstActivationDone());
        QVERIFY(w.isVisible());
        QVERIFY(fx.dialogs.messages.isEmpty());
        QVERIFY(!fx.dm().isOpen());
        QCOMPARE(w.ribbon()->currentTab(), int(TfrmMain::OptionsTab));
        QVERIFY(!w.ribbon()->isTabVisible(TfrmMain::ContractsTab));
        QCOMPARE(fx.label(QStringLiteral("lblDatabase")), QStringLiteral("Not Connected"));
        QCOMPARE(fx.label(QStringLiteral("lblAccessRights")), QStringLiteral("Not Connected"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1"));
    }

    // Only the second register is actually created; the first path is built but no file is made
    // for it. Start-up must pass over the missing file without a message, open the next one, and
    // rewrite the stored list without the missing entry, so {gone, next} becomes {next}.
    void deletedMostRecentIsSkippedForTheNextOne()
    {
        GuiFixture fx;
        const QString gone = fx.path(QStringLiteral("Gone.pctdb"));
        const QString next = fx.createRegister(QStringLiteral("Next.pctdb"));
        // The list is read front first, so gone is tried before next.
        fx.registry->writeDBPaths({gone, next});

        TfrmMain &w = fx.start();
        QVERIFY(fx.dialogs.messages.isEmpty());
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().DatabasePath(), next);
        QCOMPARE(fx.registry->readDBPaths(), QStringList{next});
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1 - ") + next);
        QCOMPARE(w.ribbon()->currentTab(), int(TfrmMain::ContractsTab));
    }

    // Each row gives how the most recent register is made to fail and the text its last message
    // must start with. The %1 is filled in with the failing path by the test itself.
    void refusedMostRecentLeavesClosedStateAndStaysOnTop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("not a register") << "garbage"
                                        << "\"%1\" is not a Pactora register: it is not a database file.";
        QTest::newRow("no rights") << "rights"
                                   << "You do not have sufficient rights";
        QTest::newRow("upgrade declined") << "old"
                                          << "The database is not compatible";
    }
    // Whatever the failure, start-up does not fall back to the second stored register. Both paths
    // stay stored in their order, and every message is shown while the window is still hidden.
    void refusedMostRecentLeavesClosedStateAndStaysOnTop()
    {
        QFETCH(QString, kind);
        QFETCH(QString, messageStart);
        GuiFixture fx;
        const QString other = fx.createRegister(QStringLiteral("Other.pctdb"));
        QString failing;
        // Plain text written under a register file name gives the not-a-database case.
        if (kind == QLatin1String("garbage")) {
            failing = fx.path(QStringLiteral("Notes.pctdb"));
            QFile f(failing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("these are not contracts\n");
        } else if (kind == QLatin1String("rights")) {
            failing = fx.createRegister(QStringLiteral("Locked.pctdb"));
            // One added row in tblAccessControl is expected to leave the current user without
            // sufficient rights, as the message check below requires.
            RegisterFixture::exec(
                failing,
                {QStringLiteral(
                    "INSERT INTO tblAccessControl (SID, AccessRights) VALUES ('S-1-22-1-4242', 3)")});
        } else {
            // The register is created at version 1.2, and the scripted No answers the upgrade
            // question, so the register stays closed.
            failing = fx.createRegister(QStringLiteral("Old.pctdb"), 1.2);
            fx.dialogs.answers = {Prompter::Answer::No};
        }
        fx.registry->writeDBPaths({failing, other});

        // Only the garbage row contains %1; for the other rows replace() finds nothing and leaves
        // messageStart unchanged.
        messageStart.replace(QStringLiteral("%1"), failing);
        TfrmMain &w = fx.start();
        QVERIFY(!fx.dm().isOpen());
        QVERIFY(!fx.dialogs.messages.isEmpty());
        // The last message is checked because the declined upgrade asks a question before its
        // refusal message.
        QVERIFY2(fx.dialogs.messages.constLast().text.startsWith(messageStart),
                 qPrintable(fx.dialogs.messages.constLast().text));
        // Every question and message came before the window showed.
        for (const auto &m : fx.dialogs.messages)
            QVERIFY(!m.ownerVisible);
        QVERIFY(w.isVisible());
        // Unlike a missing file, a refused file is kept in the stored list.
        QCOMPARE(fx.registry->readDBPaths(), (QStringList{failing, other}));
        QCOMPARE(w.ribbon()->currentTab(), int(TfrmMain::OptionsTab));
        QCOMPARE(fx.label(QStringLiteral("lblDatabase")), QStringLiteral("Not Connected"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pactora : 0.1.0.1"));
    }

    // A register at version 1.5 with a scripted Yes: exactly one question is asked, while the
    // window is hidden, and then the register is upgraded to RequiredDBVersion.
    void upgradeIsAskedBeforeTheWindowShowsAndShowsProgress()
    {
        GuiFixture fx;
        const QString old = fx.createRegister(QStringLiteral("Old.pctdb"), 1.5);
        fx.registry->writeDBPaths({old});
        fx.dialogs.answers = {Prompter::Answer::Yes};
        bool progressShownWhileAsked = false;
        // This runs as each message is shown and records whether the progress form was visible at
        // that moment. It must not be visible while the question is asked.
        fx.dialogs.onMessage = [&](const ScriptedDialogs::Message &) {
            progressShownWhileAsked = fx.forms->frmProgress.isVisible();
        };

        TfrmMain &w = fx.start();
        QCOMPARE(fx.dialogs.messages.size(), 1);
        QVERIFY(fx.dialogs.messages.constFirst().text.startsWith(
            QStringLiteral("The database needs to be upgraded")));
        QVERIFY(!fx.dialogs.messages.constFirst().ownerVisible);
        QVERIFY(!progressShownWhileAsked);
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(fx.dm().Settings().DBVersion, RequiredDBVersion);
        // The progress window showed the last step, then went away.
        QCOMPARE(fx.forms->frmProgress.lbOperation()->text(),
                 QStringLiteral("Upgrade to Version ") + versionText(RequiredDBVersion));
        QVERIFY(!fx.forms->frmProgress.isVisible());
        QCOMPARE(fx.label(QStringLiteral("lblDatabase")),
                 QStringLiteral("Connected Version : ") + versionText(RequiredDBVersion));
        QVERIFY(w.isVisible());
    }

    // Start-up work happens once. After the stored list is switched to another register, a direct
    // FormActivate call, a WindowActivate event, and activateWindow() followed by an event pass
    // still leave the first register open, the in-memory recent list as it was loaded, and no
    // messages.
    void laterActivationsRepeatNothing()
    {
        GuiFixture fx;
        const QString first = fx.createRegister(QStringLiteral("First.pctdb"));
        const QString second = fx.createRegister(QStringLiteral("Second.pctdb"));
        fx.registry->writeDBPaths({first});
        TfrmMain &w = fx.start();
        QCOMPARE(fx.dm().DatabasePath(), first);

        // Another instance changed the stored list meanwhile; activating again
        // (directly and as the window system does) neither reloads nor reopens.
        fx.registry->writeDBPaths({second});
        w.FormActivate();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        w.activateWindow();
        QCoreApplication::processEvents();
        QCOMPARE(fx.dm().DatabasePath(), first);
        QVERIFY(fx.dm().isOpen());
        QCOMPARE(w.registers().recentDatabases().paths(), QStringList{first});
        QVERIFY(fx.dialogs.messages.isEmpty());
    }

    // A path passed to start() is opened instead of the stored most recent one. It is put at the
    // front of the stored list, giving {given, recent}.
    void fileOnCommandLineOpensInsteadOfMostRecent()
    {
        GuiFixture fx;
        const QString recent = fx.createRegister(QStringLiteral("Recent.pctdb"));
        const QString given = fx.createRegister(QStringLiteral("Given.pctdb"));
        fx.registry->writeDBPaths({recent});
        fx.start(given);
        QCOMPARE(fx.dm().DatabasePath(), given);
        QCOMPARE(fx.registry->readDBPaths(), (QStringList{given, recent}));
    }

    // Debug, filter and column settings are stored before the window exists. The debug state is
    // checked right after create(); filters and columns are checked only after LaunchMainWindow
    // completes start-up.
    void storedPreferencesAreRestored()
    {
        GuiFixture fx;
        fx.registry->WriteDebugEnable(true);
        fx.registry->SaveFilterSettings({QStringLiteral("Leases"), 1});
        MainColumnFlags columns;
        columns.id = true;
        columns.serial = false;
        fx.dmSettings->SaveMainColumns(columns);

        TfrmMain &w = fx.create();
        // Read while the window is created, before the first activation.
        QVERIFY(w.errorReport().ErrorReportEnabled());
        QVERIFY(fx.forms->errorReporter.isEnabled());
        QVERIFY(fx.find<QAction>(QStringLiteral("menDebugToggle"))->isChecked());
        QVERIFY(fx.find<QAction>(QStringLiteral("btnEnableErrorReport"))->isChecked());
        QVERIFY(fx.find<QAction>(QStringLiteral("menTestReport"))->isEnabled());

        // Completes start-up on the window made by create(), with a null second argument and an
        // empty path.
        LaunchMainWindow(*fx.forms, nullptr, QString());
        QCOMPARE(w.contracts().CategoryFilter(), QStringLiteral("Leases"));
        QCOMPARE(int(w.contracts().StatusFilter()), 1);
        QVERIFY(w.contracts().columnFlags() == columns);
    }

    // The stored filter ("Leases", 2) is loaded at start. The registry is then overwritten with an
    // empty category and 255. Reading ("Leases", 2) back after close() shows that closing writes
    // the window's own filter, and the settings file exists afterwards.
    void closingStoresColumnsAndFilters()
    {
        GuiFixture fx;
        fx.registry->SaveFilterSettings({QStringLiteral("Leases"), 2});
        TfrmMain &w = fx.start();
        fx.registry->SaveFilterSettings({QString(), 255});
        QVERIFY(w.close());
        QCOMPARE(fx.registry->LoadFilterSettings(),
                 (UserRegistry::FilterSettings{QStringLiteral("Leases"), 2}));
        QVERIFY(QFile::exists(fx.dmSettings->configFilePath()));
    }

    // The splash has a fixed 403 by 273 size and fills its version label only when shown. It
    // reports SplashDone once its timer ends, which is polled for up to 2000 ms.
    void splashShowsTheVersionOnceShownAndEndsAfterItsTimer()
    {
        TfrmSplash splash(QStringLiteral("1.2.3.4"));
        QCOMPARE(splash.size(), QSize(403, 273));
        QVERIFY(splash.lblVersion()->text().isEmpty());
        QVERIFY(!splash.SplashDone());
        splash.show();
        QCOMPARE(splash.lblVersion()->text(), QStringLiteral("1.2.3.4"));
        QTRY_VERIFY_WITH_TIMEOUT(splash.SplashDone(), 2000);
    }

    void appVersionIsFourNumbersOrZeros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::newRow("leading zeros") << "01.2.03.4"
                                       << "1.2.3.4";
        QTest::newRow("three numbers") << "1.2.3"
                                       << "0.0.0.0";
        QTest::newRow("not numbers") << "1.2.x.4"
                                     << "0.0.0.0";
        QTest::newRow("beyond 16 bits") << "65536.0.0.1"
                                        << "0.0.0.0";
        QTest::newRow("empty") << ""
                               << "0.0.0.0";
    }
    void appVersionIsFourNumbersOrZeros()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QCOMPARE(AppInfo::normalizedVersion(text), version);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
