// Skins: the shipped files, applying them, the fall-back to the default look,
// the heading colours and what is stored. With PACTORA_SCREENSHOT_DIR set,
// the window is also saved there for every tab and every skin, to look at.
#include "GuiFixture.h"
#include "RegisterFixture.h"
#include "gui/app/Contrast.h"
#include "gui/app/CrashReportDialog.h"
#include "gui/app/Ribbon.h"
#include "gui/app/Skin.h"
#include "gui/app/Splash.h"
#include "gui/contracts/ContractGrid.h"
#include "gui/contracts/ContractGridModel.h"
#include "gui/contracts/ContractGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// Per the data rows below, darkHeading is the heading colour expected for Black, and blueHeading
// is expected for Blue, Silver and Glass.
const QColor darkHeading(0x28, 0x34, 0x3E);
const QColor blueHeading(0x15, 0x40, 0x6A);

// An application folder whose Skins folder holds the given files.
QString appDirWithSkins(const QTemporaryDir &dir, const QMap<QString, QByteArray> &skins)
{
    // mkpath creates both the app folder and its Skins folder in one call.
    const QString appDir = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appDir + QStringLiteral("/Skins"));
    for (auto it = skins.cbegin(); it != skins.cend(); ++it) {
        QFile f(appDir + QStringLiteral("/Skins/") + it.key());
        // The open result is not checked. Every file is written before the window that reads it is
        // created.
        f.open(QIODevice::WriteOnly);
        f.write(it.value());
    }
    // Tests assign the returned folder to the fixture's appDir before the window is created.
    return appDir;
}

QByteArray shipped(const QString &name)
{
    // PACTORA_BIN_DIR is supplied at build time. A missing file yields an empty array, which parse
    // rejects, as the "empty" row below shows.
    QFile f(QStringLiteral(PACTORA_BIN_DIR "/Skins/") + name + QStringLiteral(".skinres"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString storedSkin(GuiFixture &fx)
{
    // A fresh TdmSettings over the same folder reads back what was actually saved, not the
    // window's current choice.
    TdmSettings reader(fx.dmSettings->SettingsFolder());
    return reader.LoadSkinName();
}

} // namespace

class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void shippedSkinsAreValid_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Blue", "Silver", "Black", "Seven", "Glass"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void shippedSkinsAreValid()
    {
        QFETCH(QString, name);
        QString error;
        // parse fills error on failure, and the result is tested both as a truth value and through
        // ->.
        const auto skin = Skin::parse(QString::fromUtf8(shipped(name)), &error);
        QVERIFY2(skin, qPrintable(error));
        QVERIFY(skin->hasPalette);
        // Every shipped style sheet must mention Ribbon.
        QVERIFY(skin->styleSheet.contains(QStringLiteral("Ribbon")));
    }

    void brokenSkinTextIsRejected_data()
    {
        QTest::addColumn<QString>("text");
        // Each row below breaks one thing in the shipped Blue text. If a replace finds nothing,
        // the row equals the good text, and the test then fails because the text parses.
        const QString good = QString::fromUtf8(shipped(QStringLiteral("Blue")));
        QTest::newRow("empty") << QString();
        QTest::newRow("plain style sheet") << "QWidget { color: red; }";
        QTest::newRow("other format")
            << QString(good).replace(QStringLiteral("Pactora Skin 1"), QStringLiteral("Pactora Skin 9"));
        QTest::newRow("bad colour") << QString(good).replace(QStringLiteral("Window=#DFE9F5"),
                                                             QStringLiteral("Window=#DFE9"));
        QTest::newRow("unknown role")
            << QString(good).replace(QStringLiteral("Window=#DFE9F5"), QStringLiteral("Wall=#DFE9F5"));
        // Everything from the [StyleSheet] header on is dropped.
        QTest::newRow("no sheet") << good.left(good.indexOf(QStringLiteral("[StyleSheet]")));
        // The last 40 characters are dropped, cutting the text mid-way.
        QTest::newRow("cut off") << good.left(good.size() - 40);
    }
    void brokenSkinTextIsRejected()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!Skin::parse(text, &error));
        // A rejection must always come with a reason.
        QVERIFY(!error.isEmpty());
    }

    void storedSkinIsAppliedAtCreation_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QColor>("heading");
        // With nothing stored, Blue is chosen and checked.
        QTest::newRow("nothing stored") << QString() << "Blue" << blueHeading;
        QTest::newRow("Silver") << "Silver"
                                << "Silver" << blueHeading;
        QTest::newRow("Black") << "Black"
                               << "Black" << darkHeading;
        // A stored "black" matches the Black skin regardless of case.
        QTest::newRow("black in lower case") << "black"
                                             << "Black" << darkHeading;
        QTest::newRow("Glass") << "Glass"
                               << "Glass" << blueHeading;
    }
    void storedSkinIsAppliedAtCreation()
    {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        QFETCH(QColor, heading);
        GuiFixture fx;
        // An empty stored name means nothing is saved, leaving the settings with no skin at all.
        if (!stored.isEmpty())
            fx.dmSettings->SaveSkinName(stored);
        TfrmMain &w = fx.create();
        // These checks run straight after create, so the skin must already be applied when the
        // window is built.
        QCOMPARE(w.skins().checkedSkin(), checked);
        QCOMPARE(w.skins().headingColor(), heading);
        QCOMPARE(QColor::fromRgb(fx.dmSettings->HeadingColor()), heading);
        QVERIFY(!qApp->styleSheet().isEmpty());
        // An empty colour scheme means the skin's style sheet styles the ribbon. Compare the
        // fallback test, where the scheme is "Blue".
        QVERIFY(w.ribbon()->colorScheme().isEmpty()); // the skin styles the ribbon
        // The stored name is kept as written: "black" stays lower case, and nothing stored becomes
        // Blue.
        QCOMPARE(storedSkin(fx), stored.isEmpty() ? QStringLiteral("Blue") : stored);
    }

    void unusableSkinFallsBackToTheDefaultLook_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x89PNG not a skin at all");
        QByteArray damaged = shipped(QStringLiteral("Silver"));
        // lastIndexOf finds the final '}', and truncate keeps only the bytes before it, so the
        // brace and all that follows are lost.
        damaged.truncate(damaged.lastIndexOf('}')); // cut off before its last brace
        QTest::newRow("damaged") << damaged;
    }
    void unusableSkinFallsBackToTheDefaultLook()
    {
        QFETCH(QByteArray, content);
        GuiFixture fx;
        QMap<QString, QByteArray> skins{{QStringLiteral("Black.skinres"), shipped(QStringLiteral("Black"))}};
        // Empty content means no Silver file is written at all, which is the "missing" row.
        if (!content.isEmpty())
            skins.insert(QStringLiteral("Silver.skinres"), content);
        fx.appDir = appDirWithSkins(fx.dir, skins);
        // Black is stored and shipped, so the window starts in a working skin that differs from
        // the fallback.
        fx.dmSettings->SaveSkinName(QStringLiteral("Black"));

        TfrmMain &w = fx.create();
        QCOMPARE(w.skins().headingColor(), darkHeading);
        fx.find<QAction>(QStringLiteral("menSkinSilver"))->trigger();
        // The fall-back happens silently, with no message to the user.
        QVERIFY(fx.dialogs.messages.isEmpty());
        // The default look means no style sheet, the style's standard palette, and the ribbon's
        // own Blue scheme.
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(qApp->palette().color(QPalette::Window),
                 qApp->style()->standardPalette().color(QPalette::Window));
        QCOMPARE(w.ribbon()->colorScheme(), QStringLiteral("Blue"));
        // A skin that failed is not stored, so Black stays stored.
        QCOMPARE(storedSkin(fx), QStringLiteral("Black")); // nothing stored
        // The menu still marks Silver as the chosen skin, even though the default look is shown.
        QCOMPARE(w.skins().checkedSkin(), QStringLiteral("Silver"));

        // A usable skin afterwards takes over again.
        fx.find<QAction>(QStringLiteral("menSkinBlack"))->trigger();
        QVERIFY(!qApp->styleSheet().isEmpty());
        // An empty scheme again means the skin's sheet styles the ribbon.
        QVERIFY(w.ribbon()->colorScheme().isEmpty());
    }

    void applyingASkinKeepsTheCaption()
    {
        GuiFixture fx;
        const QString reg = fx.createRegister();
        TfrmMain &w = fx.start(reg);
        const QString caption = w.windowTitle();
        // The title ends with the register path, and applying a skin must leave it unchanged.
        QVERIFY(caption.endsWith(reg));
        fx.find<QAction>(QStringLiteral("menSkinBlack"))->trigger();
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.skins().headingColor(), darkHeading);
    }

    void closingStoresOnlyBlueSilverOrBlack_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("storedAfterClose");
        QTest::newRow("Blue") << "Blue"
                              << "Blue";
        QTest::newRow("Silver") << "Silver"
                                << "Silver";
        QTest::newRow("Black") << "Black"
                               << "Black";
        // Seven is the one choice stored under another name: it becomes Glass on close.
        QTest::newRow("Seven") << "Seven"
                               << "Glass";
    }
    void closingStoresOnlyBlueSilverOrBlack()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, storedAfterClose);
        GuiFixture fx;
        // No skin files: applying stores nothing, so only closing can store.
        fx.appDir = appDirWithSkins(fx.dir, {});
        // Glass is stored in advance, so any write by the window shows up as a change.
        fx.dmSettings->SaveSkinName(QStringLiteral("Glass"));
        TfrmMain &w = fx.start();
        fx.find<QAction>(QStringLiteral("menSkin") + chosen)->trigger();
        // Choosing a skin alone leaves the stored name as it was.
        QCOMPARE(storedSkin(fx), QStringLiteral("Glass"));
        // close returns true when the window accepts closing, and that is when the skin is stored.
        QVERIFY(w.close());
        QCOMPARE(storedSkin(fx), storedAfterClose);
    }

    // Status colours keep their meaning but reach WCAG AA against the grid's
    // background in every skin; selection and footer follow the skin.
    void colorsAreReadableInEverySkin_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Blue", "Silver", "Black", "Seven", "Glass"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void colorsAreReadableInEverySkin()
    {
        QFETCH(QString, name);
        GuiFixture fx;
        const QString reg = fx.createRegister();
        // One row is enough; the blank viewport below it is where the background is sampled.
        RegisterFixture::exec(
            reg, {QStringLiteral("INSERT INTO tblContracts (ID, Name) VALUES (1, 'Open ended')")});
        TfrmMain &w = fx.start(reg);
        w.resize(1000, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        fx.find<QAction>(QStringLiteral("menSkin") + name)->trigger();
        QCoreApplication::processEvents();
        ContractGrid *grid = w.contracts().grid();
        // The background as painted, below the last row.
        const QImage shot = grid->view()->viewport()->grab().toImage();
        // The pixel is sampled 5 rows above the viewport's bottom, in the middle, below the only
        // row, so it is the background the skin actually paints rather than a palette value.
        const QColor background = shot.pixelColor(shot.width() / 2, shot.height() - 5);
        const QPalette palette = grid->view()->palette();
        // ContractStatus values 0 to 3 are each checked against the sampled background.
        for (int s = 0; s < 4; ++s) {
            const QColor color = grid->model()->statusColor(ContractStatus(s));
            // On failure the message gives both colours and the ratio reached.
            QVERIFY2(Contrast::ratio(color, background) >= Contrast::readable,
                     qPrintable(QStringLiteral("%1 on %2: %3")
                                    .arg(color.name(), background.name())
                                    .arg(Contrast::ratio(color, background))));
        }
        // Selected text must be readable on the selection colour.
        QVERIFY(Contrast::ratio(palette.color(QPalette::HighlightedText),
                                palette.color(QPalette::Highlight)) >= Contrast::readable);
        const QPalette footer = grid->footer()->palette();
        // The footer's text is checked against its own window colour, not the grid's.
        QVERIFY(Contrast::ratio(footer.color(QPalette::WindowText), footer.color(QPalette::Window)) >=
                Contrast::readable);
    }

    // An unticked check box and radio button stand out from the window
    // (WCAG's 3:1 for the parts of a control) in every skin.
    void untickedIndicatorsAreVisible_data() { colorsAreReadableInEverySkin_data(); }
    void untickedIndicatorsAreVisible()
    {
        QFETCH(QString, name);
        GuiFixture fx;
        fx.start();
        fx.find<QAction>(QStringLiteral("menSkin") + name)->trigger();
        // The controls sit in a bare top-level widget outside the main window, so only the
        // application-wide style and palette of the skin apply to them.
        QWidget host;
        QCheckBox box(QStringLiteral("Review Reminder"), &host);
        QRadioButton radio(QStringLiteral("Local"), &host);
        // The radio button is moved down 40 pixels so its indicator does not overlap the check
        // box's.
        radio.move(0, 40);
        host.resize(200, 80);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage shot = host.grab().toImage();
        // The window colour of the host palette stands in for the background around the
        // indicators.
        const QColor background = host.palette().color(QPalette::Window);
        const std::pair<QAbstractButton *, QStyle::SubElement> buttons[] = {
            {&box, QStyle::SE_CheckBoxIndicator}, {&radio, QStyle::SE_RadioButtonIndicator}};
        for (const auto &[button, element] : buttons) {
            QStyleOptionButton option;
            option.initFrom(button);
            // subElementRect gives the indicator in button coordinates. Translating by the
            // button's position puts it in host coordinates, matching the grabbed image.
            const QRect indicator =
                button->style()->subElementRect(element, &option, button).translated(button->pos());
            // The search starts at 1, the ratio of a colour with itself, the lowest possible.
            double best = 1;
            for (int y = indicator.top(); y <= indicator.bottom(); ++y)
                for (int x = indicator.left(); x <= indicator.right(); ++x)
                    best = std::max(best, Contrast::ratio(shot.pixelColor(x, y), background));
            QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2:1").arg(button->text()).arg(best)));
        }
    }

    // With PACTORA_SCREENSHOT_DIR set: the window with every status in every
    // skin at two screen sizes, and the contrast of each status colour.
    void screenshotsAtScreenSizes()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        // Without the variable the test is skipped, not failed.
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the window's pictures");
        QDir().mkpath(folder);
        GuiFixture fx;
        const QString reg = fx.createRegister();
        // The four contracts differ in end date and reminder, so the grid has rows with varied
        // statuses to picture.
        RegisterFixture::exec(
            reg,
            {QStringLiteral("INSERT INTO tblContracts (ID, Name, Category, QTY, TerminationDate) VALUES "
                            "(1, 'Office lease', 'Property', 2, '2030-01-01 00:00:00')"),
             QStringLiteral(
                 "INSERT INTO tblContracts (ID, Name, Category, QTY, TerminationDate, ReviewReminder, "
                 "ReminderDaysBefore) VALUES (2, 'Cleaning', 'Services', 1, '2024-06-20 00:00:00', 1, 30)"),
             QStringLiteral("INSERT INTO tblContracts (ID, Name, Category, QTY, TerminationDate) VALUES "
                            "(3, 'Old printer rental', 'Equipment', 3, '2020-01-01 00:00:00')"),
             QStringLiteral("INSERT INTO tblContracts (ID, Name, Category, QTY) VALUES (4, 'Open ended', "
                            "'Services', 5)")});
        TfrmMain &w = fx.start(reg);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const char *skin : {"Blue", "Silver", "Black", "Seven", "Glass"}) {
            fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            for (const QSize size : {QSize(1366, 768), QSize(800, 600)}) {
                w.resize(size);
                // Contract 2 is focused again after each resize, so every picture shows the same
                // row selected.
                w.contracts().FocusContract(2);
                QCoreApplication::processEvents();
                // The files are named skin-widthxheight, for example Blue-1366x768.png.
                QVERIFY(w.grab().save(QStringLiteral("%1/%2-%3x%4.png")
                                          .arg(folder, QLatin1String(skin))
                                          .arg(size.width())
                                          .arg(size.height())));
            }
            ContractGrid *grid = w.contracts().grid();
            const QImage shot = grid->view()->viewport()->grab().toImage();
            // The background is sampled the same way as in colorsAreReadableInEverySkin, below the
            // last row.
            const QColor background = shot.pixelColor(shot.width() / 2, shot.height() - 5);
            QString line = QStringLiteral("%1 on %2:").arg(QLatin1String(skin), background.name());
            for (int s = 0; s < 4; ++s) {
                const QColor c = grid->model()->statusColor(ContractStatus(s));
                // Ratios are printed with one decimal, so 4.56 appears as 4.6:1.
                line += QStringLiteral(" %1 %2 %3:1")
                            .arg(contractStatusWord(ContractStatus(s)), c.name())
                            .arg(Contrast::ratio(c, background), 0, 'f', 1);
            }
            const QPalette p = grid->view()->palette();
            line +=
                QStringLiteral("; selection %1:1")
                    .arg(Contrast::ratio(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 0,
                         'f', 1);
            // noquote prints the line without the quotes qInfo would add around a QString.
            qInfo().noquote() << line;
        }
    }

    void screenshots()
    {
        const QString folder = qEnvironmentVariable("PACTORA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("set PACTORA_SCREENSHOT_DIR to save the window's pictures");
        QDir().mkpath(folder);
        GuiFixture fx;
        const QString reg = fx.createRegister(QStringLiteral("Contracts.pctdb"));
        // Two registers are written to the recent paths before starting with none open.
        fx.registry->writeDBPaths({reg, fx.createRegister(QStringLiteral("Suppliers.pctdb"))});
        TfrmMain &w = fx.start();
        w.resize(1100, 620);
        for (const char *skin : {"Blue", "Silver", "Black", "Seven", "Glass"}) {
            fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            for (int tab : {TfrmMain::ContractsTab, TfrmMain::OptionsTab, TfrmMain::HelpTab}) {
                w.ribbon()->setCurrentTab(tab);
                QCoreApplication::processEvents();
                // The tab's caption is part of each file name.
                const QString file =
                    QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(skin), w.ribbon()->tabText(tab));
                QVERIFY(w.grab().save(file));
            }
        }
        // The built-in look a missing skin falls back to.
        QVERIFY(!w.ApplySkin(QStringLiteral("Missing")));
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(folder + QStringLiteral("/default-look.png")));
        // The closed state, and the dialogs that matter most, light and dark.
        fx.find<QAction>(QStringLiteral("menSkinBlue"))->trigger();
        // This picture is taken in Blue, after the closed state is shown.
        w.ShowClosedState();
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(folder + QStringLiteral("/Blue-closed.png")));
        for (const char *skin : {"Blue", "Black"}) {
            fx.find<QAction>(QStringLiteral("menSkin") + QLatin1String(skin))->trigger();
            const QString prefix = folder + QLatin1Char('/') + QLatin1String(skin);
            fx.forms->frmAbout.PlaceOver(&w);
            fx.forms->frmAbout.FillDetails(1.9);
            fx.forms->frmAbout.show();
            QCoreApplication::processEvents();
            QVERIFY(fx.forms->frmAbout.grab().save(prefix + QStringLiteral("-about.png")));
            fx.forms->frmAbout.hide();
            // The point is relative to the window and is mapped to screen coordinates for popup.
            w.applicationMenu().menu()->popup(w.mapToGlobal(QPoint(4, 28)));
            QCoreApplication::processEvents();
            QVERIFY(
                w.applicationMenu().menu()->grab().save(prefix + QStringLiteral("-application-menu.png")));
            w.applicationMenu().menu()->close();
            // The message box is shown with show() rather than exec(), so the test goes on and can
            // grab it.
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"),
                            QStringLiteral("The database already exists.  Do you want to overwrite?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.show();
            QCoreApplication::processEvents();
            QVERIFY(box.grab().save(prefix + QStringLiteral("-message.png")));
        }
        fx.forms->frmProgress.ShowProgress(QStringLiteral("Upgrade to Version 1.4"),
                                           QStringLiteral("Processing : 1.4.sql"), nullptr, 40);
        QVERIFY(fx.forms->frmProgress.grab().save(folder + QStringLiteral("/progress.png")));
        fx.forms->frmProgress.HideProgress();
        try {
            w.errorReport().RaiseTestError();
        } catch (...) {
            // The report is built inside the catch block, while the thrown exception is still the
            // current one.
            CrashReportDialog report(fx.forms->errorReporter.reportForCurrentException(), fx.dialogs,
                                     fx.shell);
            report.show();
            QCoreApplication::processEvents();
            QVERIFY(report.grab().save(folder + QStringLiteral("/crash-report.png")));
        }
        TfrmSplash splash(QStringLiteral("0.1.0.1"));
        splash.show();
        QVERIFY(splash.grab().save(folder + QStringLiteral("/splash.png")));
    }
};

// QTEST_MAIN runs every private slot, and the .moc include supplies the Q_OBJECT code for this
// file's class.
QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
