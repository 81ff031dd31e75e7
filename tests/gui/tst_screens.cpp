// Windows on small and scaled screens: the program runs on three screens side
// by side (1024x600, 1366x768, and 1366x768 at 1.5x), and every window opens
// inside the screen's available room with its buttons in reach.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/app/Language.h"
#include "gui/app/ScreenFit.h"
#include "gui/contracts/ContractsPage.h"
#include "gui/contracts/ufrmEdit.h"
#include "gui/settings/uSettings.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Returns nullptr when no screen has that name.
QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// The window with its frame lies inside the screen's available room.
bool inside(const QWidget *window, const QScreen *screen, QString *why)
{
    // frameGeometry includes the window frame, so the frame has to fit as well, not only the
    // client area.
    const QRect frame = window->frameGeometry();
    const QRect room = screen->availableGeometry();
    *why = QStringLiteral("%1 %2,%3 %4x%5 outside %6,%7 %8x%9")
               .arg(window->objectName())
               .arg(frame.x())
               .arg(frame.y())
               .arg(frame.width())
               .arg(frame.height())
               .arg(room.x())
               .arg(room.y())
               .arg(room.width())
               .arg(room.height());
    // The check passes only when the whole frame lies within the available room; touching an edge
    // counts as inside.
    return room.contains(frame);
}

// The main window on `screen` with `reg` open, asked to be far larger than
// the screen and fitted back inside it.
bool openFittedTo(GuiFixture &fx, TfrmMain &w, QScreen *screen, const QString &reg)
{
    // The screen and position are set before launch, so the window opens on that screen.
    w.setScreen(screen);
    w.move(screen->availableGeometry().topLeft());
    LaunchMainWindow(*fx.forms, nullptr, reg);
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // 4000x4000 is larger than every configured screen, so fitInside must shrink the window as
    // well as place it.
    w.resize(4000, 4000);
    ScreenFit::fitInside(&w, screen);
    return true;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void screensAreAsConfigured()
    {
        QCOMPARE(screenNamed("small")->availableGeometry().size(), QSize(1024, 600));
        // At 144 dpi over a base of 96 the factor is 1.5. 1366/1.5 = 910.67 rounds to 911, and
        // 768/1.5 = 512.
        QCOMPARE(screenNamed("scaled")->availableGeometry().size(), QSize(911, 512));
    }

    void windowsOpenInsideTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        // The data rows are named after the screens, so a failure names the screen.
        for (const char *name : {"small", "laptop", "scaled"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void windowsOpenInsideTheScreen()
    {
        QFETCH(QString, screen);
        QScreen *s = screenNamed(screen);
        QVERIFY(s);
        GuiFixture fx;
        const QString reg = fx.createRegister();
        // The window is created but not launched until its screen and position are set below.
        TfrmMain &w = fx.create();
        w.setScreen(s);
        w.move(s->availableGeometry().topLeft());
        LaunchMainWindow(*fx.forms, nullptr, reg);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString why;
        QVERIFY2(inside(&w, s, &why), qPrintable(why));

        PactoraForms &f = *fx.forms;
        // Seven dialogs are checked, each on the same screen as the main window.
        const QList<QDialog *> dialogs = {&f.frmEdit,      &f.frmSettings, &f.frmMenuBuilder,
                                          &f.frmPartyEdit, &f.frmAbout,    &f.frmPartySelector,
                                          &f.frmAddUser};
        for (QDialog *d : dialogs) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QVERIFY2(inside(d, s, &why), qPrintable(why));
            // Every push button of the dialog lies inside its window.
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                // Hidden buttons are skipped, as are buttons whose top-level window is some other
                // window.
                if (!b->isVisibleTo(d) || b->window() != d)
                    continue;
                // mapTo gives the button's top-left in the dialog's coordinates. That is
                // comparable with d->rect(), which starts at 0,0.
                const QRect r(b->mapTo(d, QPoint(0, 0)), b->size());
                QVERIFY2(d->rect().contains(r), qPrintable(d->objectName() + " " + b->text()));
            }
            d->hide();
        }
        // The editor's dirty flag is cleared after it was shown.
        f.frmEdit.setDirty(false);
    }

    // With PACTORA_SCREENSHOT_DIR set: the main window and the editor on each
    // screen in every skin, to look at (QT_SCALE_FACTOR=2 shows them at 2x).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        // An unset or empty variable skips the test, so ordinary runs write no files.
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the windows' pictures");
        QDir().mkpath(folder);
        for (const char *screen : {"laptop", "small", "scaled"}) {
            QScreen *s = screenNamed(screen);
            GuiFixture fx;
            const QString reg = fx.createRegister();
            // Contract 1 gets a party link and a linked file for the editor's parties view.
            // Contract 2 has no commencement date.
            RegisterFixture::exec(
                reg, {"INSERT INTO tblPartys (ID, PartyName, PartyEmail) VALUES (10, 'Acme Catering Ltd', "
                      "'orders@acme.example')",
                      "INSERT INTO tblContracts (ID, Name, Category, QTY, CommencementDate, TerminationDate, "
                      "ReviewReminder, ReminderDaysBefore) VALUES (1, 'Office lease', 'Property', 2, "
                      "'2024-01-01 00:00:00', '2030-01-01 00:00:00', 1, 30), (2, 'Cleaning', 'Services', 1, "
                      "NULL, '2024-06-20 00:00:00', 0, 30)",
                      "INSERT INTO tblPartyLinks VALUES (1, 10, 1)",
                      "INSERT INTO tblLinkedFiles VALUES (1, '/srv/contracts/office-lease.pdf')"});
            TfrmMain &w = fx.create();
            QVERIFY(openFittedTo(fx, w, s, reg));
            TfrmEdit &ed = fx.forms->frmEdit;
            // Each skin is switched on through its menSkin<name> action, the way the menu does it.
            for (const char *skin : {"Blue", "Silver", "Black", "Seven", "Glass"}) {
                fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
                // The contract is focused again after every skin change, so each picture shows
                // contract 1 selected.
                w.contracts().FocusContract(1);
                QCoreApplication::processEvents();
                const QString prefix =
                    QStringLiteral("%1/%2-%3").arg(folder, QLatin1String(skin), QLatin1String(screen));
                QVERIFY(w.grab().save(prefix + "-main.png"));
                ed.setContractID(1);
                ed.show();
                QVERIFY(QTest::qWaitForWindowExposed(&ed));
                // Page index 1 holds the Party1LinkedPartysLV list filled below.
                ed.NavButtonClick(1);
                auto *parties = ed.findChild<QTreeWidget *>("Party1LinkedPartysLV");
                // Selecting the first linked party and focusing the list puts the selection
                // colours in the picture.
                parties->setCurrentItem(parties->topLevelItem(0));
                parties->setFocus();
                QCoreApplication::processEvents();
                QVERIFY(ed.grab().save(prefix + "-editor.png"));
                ed.hide();
            }
            // No register open: the list's place says what to do.
            w.ShowClosedState();
            QCoreApplication::processEvents();
            // "Black" is fixed in the name because Black is the last skin the loop left switched
            // on.
            QVERIFY(
                w.grab().save(QStringLiteral("%1/Black-%2-closed.png").arg(folder, QLatin1String(screen))));
        }
    }

    // With PACTORA_SCREENSHOT_DIR set: the grid grouped with its detail cards,
    // and every page of the settings dialog, to look at.
    void cardsAndSettingsScreenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the windows' pictures");
        QDir().mkpath(folder);
        for (const char *screen : {"laptop", "small", "scaled"}) {
            QScreen *s = screenNamed(screen);
            GuiFixture fx;
            const QString reg = fx.createRegister();
            RegisterFixture::exec(
                reg, {"INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail, "
                      "AdministratorPhone) "
                      "VALUES (1, 'Margaret Hughes', 'margaret.hughes@facilities.example.org', '+44 20 7946 "
                      "0018')",
                      "INSERT INTO tblPartys (ID, PartyName, PartyEmail) VALUES (10, 'Acme Catering Ltd', "
                      "'orders@acme-catering.example')",
                      "INSERT INTO tblContracts (ID, Name, Category, QTY, AdministratorID, TerminationDate) "
                      "VALUES "
                      "(1, 'Office lease', 'Property', 2, 1, '2030-01-01 00:00:00'), (2, 'Cleaning', "
                      "'Services', 1, "
                      "NULL, '2024-06-20 00:00:00'), (3, 'Canteen', 'Services', 4, 1, NULL)",
                      "INSERT INTO tblPartyLinks VALUES (1, 10, 1)"});
            TfrmMain &w = fx.create();
            QVERIFY(openFittedTo(fx, w, s, reg));
            // Grouping by category and the detail cards are switched on once. Every skin and
            // screen below is shot with them.
            fx.find<QAction>(QStringLiteral("menGroupCategory"))->trigger();
            fx.find<QAction>(QStringLiteral("actDetailCards"))->trigger();
            TfrmSettings &settings = fx.forms->frmSettings;
            for (const char *skin : {"Blue", "Black"}) {
                fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
                w.contracts().FocusContract(1);
                QCoreApplication::processEvents();
                const QString prefix = QStringLiteral("%1/polish2-%2-%3")
                                           .arg(folder, QLatin1String(skin), QLatin1String(screen));
                QVERIFY(w.grab().save(prefix + "-cards.png"));
                settings.show();
                QVERIFY(QTest::qWaitForWindowExposed(&settings));
                for (int page = 0; page < settings.pages()->count(); ++page) {
                    settings.pages()->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    QVERIFY(settings.grab().save(prefix + QStringLiteral("-settings%1.png").arg(page)));
                }
                settings.hide();
            }
        }
    }

    // With PACTORA_SCREENSHOT_DIR set: the main window, the editor and every
    // page of the settings dialog in German on the small screen, where the
    // longer texts are most likely not to fit.
    void germanScreenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the windows' pictures");
        QDir().mkpath(folder);
        // The test stops here when the German translation cannot be installed.
        QVERIFY(Language::install(*qApp, "de"));
        // Dates in the user's format too, as start-up sets them.
        const QLocale before;
        QLocale::setDefault(Language::localeFor("de"));
        // The guard runs when the function returns, including an early return from a failed
        // QVERIFY. It restores the locale and removes and deletes every translator that is a child
        // of the application, so later tests see untranslated text.
        auto removeTranslators = qScopeGuard([before] {
            QLocale::setDefault(before);
            for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        });
        QScreen *s = screenNamed("small");
        GuiFixture fx;
        const QString reg = fx.createRegister();
        const char *administrator =
            "INSERT INTO tblAdministrators (ID, AdministratorName, AdministratorEmail) "
            "VALUES (1, 'Margaret Hughes', 'margaret.hughes@facilities.example.org')";
        const char *party = "INSERT INTO tblPartys (ID, PartyName, PartyEmail) VALUES (10, 'Acme Catering "
                            "Ltd', 'orders@acme.example')";
        const char *contracts = "INSERT INTO tblContracts (ID, Name, Category, QTY, AdministratorID, "
                                "CommencementDate, TerminationDate, "
                                "ReviewReminder, ReminderDaysBefore) VALUES (1, 'Office lease', 'Property', "
                                "2, 1, '2024-01-01 00:00:00', "
                                "'2030-01-01 00:00:00', 1, 30), (2, 'Cleaning', 'Services', 1, 1, NULL, "
                                "'2024-06-20 00:00:00', 1, 30)";
        const char *link = "INSERT INTO tblPartyLinks VALUES (1, 10, 1)";
        const char *file = "INSERT INTO tblLinkedFiles VALUES (1, '/srv/contracts/office-lease.pdf')";
        RegisterFixture::exec(reg, {administrator, party, contracts, link, file});
        TfrmMain &w = fx.create();
        QVERIFY(openFittedTo(fx, w, s, reg));
        TfrmEdit &ed = fx.forms->frmEdit;
        TfrmSettings &settings = fx.forms->frmSettings;
        for (const char *skin : {"Blue", "Black"}) {
            fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            w.contracts().FocusContract(1);
            QCoreApplication::processEvents();
            const QString prefix = QStringLiteral("%1/de-%2").arg(folder, QLatin1String(skin));
            QVERIFY(w.grab().save(prefix + "-main.png"));
            // The group rows' captions are the grid's own words too.
            fx.trigger("menGroupStatus");
            QCoreApplication::processEvents();
            QVERIFY(w.grab().save(prefix + "-grouped.png"));
            fx.trigger("menGroupNone");
            ed.setContractID(1);
            ed.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ed));
            // Two editor pages are shot, indexes 0 and 1.
            for (int page = 0; page < 2; ++page) {
                ed.NavButtonClick(page);
                QCoreApplication::processEvents();
                QVERIFY(ed.grab().save(prefix + QStringLiteral("-editor%1.png").arg(page)));
            }
            ed.hide();
            settings.show();
            QVERIFY(QTest::qWaitForWindowExposed(&settings));
            for (int page = 0; page < settings.pages()->count(); ++page) {
                settings.pages()->setCurrentIndex(page);
                QCoreApplication::processEvents();
                QVERIFY(settings.grab().save(prefix + QStringLiteral("-settings%1.png").arg(page)));
            }
            settings.hide();
            // The smaller dialogs and the party windows.
            const QList<QDialog *> dialogs = {&fx.forms->frmMenuBuilder, &fx.forms->frmAbout,
                                              &fx.forms->frmAddUser, &fx.forms->frmPartySelector,
                                              &fx.forms->frmPartyEdit};
            for (QDialog *d : dialogs) {
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                // Each file is named after the dialog's object name, so the five pictures do not
                // overwrite one another.
                QVERIFY(d->grab().save(prefix + QLatin1Char('-') + d->objectName() + ".png"));
                d->hide();
            }
        }
        // As in windowsOpenInsideTheScreen, the editor's dirty flag is cleared after it was shown.
        ed.setDirty(false);
    }
};

// Three screens side by side for the offscreen platform, before the
// application starts.
int main(int argc, char **argv)
{
    // The directory must outlive the application, because the platform reads the file when
    // QApplication is built.
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    // Every screen has a device pixel ratio of 1. A logical dpi above the base of 96 sets the
    // scale, so 144 gives 1.5.
    auto screen = [](const char *name, int x, int width, int height, int dpi) {
        return QJsonObject{{"name", name},         {"x", x},           {"y", 0},
                           {"width", width},       {"height", height}, {"logicalDpi", dpi},
                           {"logicalBaseDpi", 96}, {"dpr", 1}};
    };
    const QJsonObject screens{
        {"screens", QJsonArray{screen("small", 0, 1024, 600, 96), screen("laptop", 1024, 1366, 768, 96),
                               screen("scaled", 2390, 1366, 768, 144)}}};
    QFile f(config);
    // Exits with 1 when the config file cannot be written, before any test runs.
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QJsonDocument(screens).toJson());
    f.close();
    // The variable must be set before QApplication is constructed, because the platform plugin and
    // its screens are chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestScreens test;
    // The test object is run by hand, because QTEST_MAIN would build the application without the
    // screens.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
