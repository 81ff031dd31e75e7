// The program's pictures come from its SVG set: every one is there and
// sharp at any scale, and the standard commands follow the desktop's icon
// theme unless the user keeps the program's own icons.
#include "core/contracts/Status.h"
#include "gui/access/AccessIcons.h"
#include "gui/app/IconSet.h"
#include "gui/app/Icons.h"
#include "gui/contracts/EditorIcons.h"
#include "gui/contracts/GridIcons.h"
#include "gui/parties/PartyIcons.h"
#include "gui/settings/SettingsIcons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using MakeIcon = std::function<QIcon()>;

// Each entry pairs a row tag with the call that makes the icon; the lambdas bind a status, because
// GridIcons::status takes an argument.
const std::pair<const char *, MakeIcon> everyIcon[] = {
    {"logo", Icons::logo},
    {"database", Icons::database},
    {"newDatabase", Icons::newDatabase},
    {"openDatabase", Icons::openDatabase},
    {"closeDatabase", Icons::closeDatabase},
    {"backupDatabase", Icons::backupDatabase},
    {"recent", Icons::recent},
    {"rights", Icons::rights},
    {"skin", Icons::skin},
    {"errorReport", Icons::errorReport},
    {"testError", Icons::testError},
    {"help", Icons::help},
    {"about", Icons::about},
    {"eula", Icons::eula},
    {"changeLog", Icons::changeLog},
    {"online", Icons::online},
    {"email", Icons::email},
    {"contracts", Icons::contracts},
    {"status Current", [] { return GridIcons::status(ContractStatus::Current); }},
    {"status Review", [] { return GridIcons::status(ContractStatus::Review); }},
    {"status Expired", [] { return GridIcons::status(ContractStatus::Expired); }},
    {"status None", [] { return GridIcons::status(ContractStatus::None); }},
    {"allStatuses", GridIcons::allStatuses},
    {"categoryNoFilter", GridIcons::categoryNoFilter},
    {"categoryFilterActive", GridIcons::categoryFilterActive},
    {"ungrouped", GridIcons::ungrouped},
    {"grouped", GridIcons::grouped},
    {"columns", GridIcons::columns},
    {"refresh", GridIcons::refresh},
    {"clearFilters", GridIcons::clearFilters},
    {"newContract", GridIcons::newContract},
    {"editContract", GridIcons::editContract},
    {"deleteContract", GridIcons::deleteContract},
    {"report", GridIcons::report},
    {"exportGrid", GridIcons::exportGrid},
    {"go", GridIcons::go},
    {"clearSearch", GridIcons::clearSearch},
    {"detailCards", GridIcons::detailCards},
    {"generalDetails", EditorIcons::generalDetails},
    {"dates", EditorIcons::dates},
    {"calendar", EditorIcons::calendar},
    {"administrator", EditorIcons::administrator},
    {"localParty", EditorIcons::localParty},
    {"otherParty", EditorIcons::otherParty},
    {"linkedFiles", EditorIcons::linkedFiles},
    {"parties", PartyIcons::parties},
    {"partyDetails", PartyIcons::details},
    {"editParty", PartyIcons::editParty},
    {"newParty", PartyIcons::newParty},
    {"deleteParty", PartyIcons::deleteParty},
    {"settings", SettingsIcons::settings},
    {"contractSettings", SettingsIcons::contractSettings},
    {"emailTemplates", SettingsIcons::emailTemplates},
    {"accessControl", SettingsIcons::accessControl},
    {"reminders", SettingsIcons::reminders},
    {"newTemplate", SettingsIcons::newTemplate},
    {"deleteTemplate", SettingsIcons::deleteTemplate},
    {"saveTemplate", SettingsIcons::saveTemplate},
    {"domain", AccessIcons::domain},
    {"user", AccessIcons::user},
    {"accessRights", AccessIcons::rights},
    {"identifier", AccessIcons::identifier},
    {"accessOn", AccessIcons::accessOn},
    {"accessOff", AccessIcons::accessOff},
};

// Share of pixels that are not transparent: a missing file draws nothing.
double inked(const QImage &image)
{
    // A pixel counts when its alpha is above zero, so an icon whose SVG fails to load scores 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return double(count) / (image.width() * image.height());
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void everyIconIsDrawnSharpAtEveryScale_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(everyIcon)); ++i)
            QTest::newRow(everyIcon[i].first) << i;
    }
    void everyIconIsDrawnSharpAtEveryScale()
    {
        QFETCH(int, index);
        // Bundled icons are chosen so that the desktop theme cannot stand in for a missing file.
        IconSet::setPreferBundled(true);
        const QIcon icon = everyIcon[index].second();
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            // The scale is passed as the device pixel ratio; an SVG is drawn at 32 × scale device
            // pixels, so 1.5 gives 48 × 48.
            const QPixmap pixmap = icon.pixmap(QSize(32, 32), scale);
            // Drawn for the scale, not a smaller picture blown up.
            QCOMPARE(pixmap.size(), QSize(32, 32) * scale);
            // A 5% share of inked pixels is enough to tell a drawn icon from a blank one; the
            // failure message names the scale.
            QVERIFY2(inked(pixmap.toImage()) > 0.05, qPrintable(QString::number(scale)));
        }
    }

    void picturesAreDrawn()
    {
        // Each status value from 0 to 4 gets a 48-unit picture that is at least one fifth inked.
        for (int status = 0; status <= 4; ++status) {
            const QPixmap picture = EditorIcons::statusPicture(status);
            QCOMPARE(picture.deviceIndependentSize(), QSizeF(48, 48));
            QVERIFY(inked(picture.toImage()) > 0.2);
        }
        // The splash: its background with the logo in front.
        const QImage splash = Icons::splashPicture().toImage();
        // The size is divided by the pixel ratio, so it is compared in device-independent units
        // whatever the screen scale.
        QCOMPARE(splash.size() / splash.devicePixelRatio(), QSize(403, 273));
        // One point on the logo and one on the bare background must differ, which shows that the
        // logo was drawn over the background.
        QVERIFY(splash.pixelColor(90, 118) != splash.pixelColor(300, 200));
        QCOMPARE(inked(Icons::aboutPicture(96).toImage()) > 0.5, true);
    }

    void standardCommandsFollowTheDesktopTheme()
    {
        // A theme that has one standard icon, "edit-find".
        QTemporaryDir dir;
        // The index file declares a single scalable directory covering sizes 8 to 512, so one SVG
        // serves any requested size.
        QDir(dir.path()).mkpath(QStringLiteral("test/scalable/actions"));
        QFile index(dir.filePath(QStringLiteral("test/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=test\nDirectories=scalable/actions\n\n"
                    "[scalable/actions]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        // The program's own go.svg is copied under the standard name edit-find, so the theme holds
        // exactly that one name.
        QVERIFY(QFile::copy(QStringLiteral(":/icons/go.svg"),
                            dir.filePath(QStringLiteral("test/scalable/actions/edit-find.svg"))));
        // The theme paths and the theme name are process-wide, so they are saved here and restored
        // at the end.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({dir.path()});
        QIcon::setThemeName(QStringLiteral("test"));

        IconSet::setPreferBundled(false);
        // QIcon::name() is the theme name only when the theme supplied the icon, so "edit-find"
        // shows the theme won.
        QCOMPARE(GridIcons::go().name(), QStringLiteral("edit-find"));
        // A standard name the theme lacks, and a command without one: the program's own.
        QVERIFY(GridIcons::refresh().name().isEmpty());
        QVERIFY(!GridIcons::refresh().isNull());
        QVERIFY(GridIcons::newContract().name().isEmpty());
        IconSet::setPreferBundled(true);
        // Preferring bundled icons wins even when the theme has the icon.
        QVERIFY(GridIcons::go().name().isEmpty());

        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
