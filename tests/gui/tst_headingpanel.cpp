// TovHeadingPanel: the gradient rule, the layout of its parts and its click.
#include "gui/app/ovHeadingPanel.h"

#include <QLabel>
#include <QtTest>
#include <cmath>

namespace {

// Builds an opaque square of one colour; the tests use it as an icon or a background, and the
// colour of its pixel (0, 0) shows which picture ended up in a part.
QPixmap square(int side, QColor color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// The parts in stacking order, back to front.
QList<QWidget *> stacking(const TovHeadingPanel &panel)
{
    // raise() and lower() move a widget within its parent's child list, so a widget's index here
    // is its place in the stacking; children that are not widgets are skipped.
    QList<QWidget *> order;
    for (QObject *child : panel.children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            order << widget;
    }
    return order;
}

} // namespace

class TestHeadingPanel : public QObject
{
    Q_OBJECT

private slots:
    // An invalid start leaves the panel's own colours. "rising" shows that the last row stops
    // short of the end colour: red 0 + ceil(210 / 105 * 104) = 208. "mixed" shows that a falling
    // channel rounds toward zero: green 64 + ceil(-64 / 105 * 104) = 64 - 63 = 1.
    void gradientRows_data()
    {
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QColor>("end");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        QTest::newRow("defaults") << QColor() << QColor() << QColor(0xF0, 0xF0, 0xF0)
                                  << QColor(0xD1, 0xD1, 0xD1);
        QTest::newRow("rising") << QColor(0, 0, 0) << QColor(210, 105, 0) << QColor(0, 0, 0)
                                << QColor(208, 104, 0);
        QTest::newRow("mixed") << QColor(0x15, 0x40, 0x6A) << QColor(0xFF, 0x00, 0x6A)
                               << QColor(0x15, 0x40, 0x6A) << QColor(0xFD, 0x01, 0x6A);
    }
    void gradientRows()
    {
        QFETCH(QColor, start);
        QFETCH(QColor, end);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        TovHeadingPanel panel;
        if (start.isValid()) {
            panel.setGradientStart(start);
            panel.setGradientEnd(end);
        }
        // The bitmap is 105 by 105 whatever size the panel has, so these rows do not depend on the
        // layout.
        const QImage &bitmap = panel.gradientBitmap();
        QCOMPARE(bitmap.size(), QSize(105, 105));
        QCOMPARE(bitmap.pixelColor(0, 0), top);
        QCOMPARE(bitmap.pixelColor(104, 104), bottom);
        // Every row is one colour: start plus the ceiling of step times the row.
        const QColor s = panel.GradientStart(), e = panel.GradientEnd();
        for (int row : {1, 52, 77}) {
            // For "rising" at row 52, red is 0 + ceil(210 / 105 * 52) = 104 and green is 0 +
            // ceil(105 / 105 * 52) = 52.
            auto channel = [&](int a, int b) { return a + int(std::ceil(double(b - a) / 105 * row)); };
            const QColor expected(channel(s.red(), e.red()), channel(s.green(), e.green()),
                                  channel(s.blue(), e.blue()));
            QCOMPARE(bitmap.pixelColor(0, row), expected);
            QCOMPARE(bitmap.pixelColor(104, row), expected);
        }
        // Setting colours must not hide the gradient part.
        QVERIFY(panel.gradientPart()->isVisibleTo(&panel));
    }

    void partsAreLaidOutByTheRules()
    {
        TovHeadingPanel panel;
        panel.resize(200, 25);
        panel.setCaption(QStringLiteral("Local Party"));
        QCOMPARE(panel.height(), 25);
        // The frame fills the panel; the gradient sits 1 pixel inside it on every side.
        QCOMPARE(panel.framePart()->geometry(), QRect(0, 0, 200, 25));
        QCOMPARE(panel.gradientPart()->geometry(), QRect(1, 1, 198, 23));
        QCOMPARE(panel.captionPart()->x(), 4);
        const int captionHeight = panel.captionPart()->height();
        // The caption is centred on half the height and lifted 2 pixels: with a 25-high panel and
        // an h-high label, y = 12 - h / 2 - 2.
        QCOMPARE(panel.captionPart()->y(), 25 / 2 - captionHeight / 2 - 2);

        // A 16-pixel icon on the left: the square is 23 wide, the caption starts at 4 + 23.
        panel.setLeftPicture(square(16, Qt::red));
        // A picture's square is the panel height less 2 (25 - 2 = 23), whatever the icon's own
        // size.
        QCOMPARE(panel.leftPart()->geometry(), QRect(1, 1, 23, 23));
        QCOMPARE(panel.captionPart()->x(), 27);
        panel.setRightPicture(square(16, Qt::blue));
        // The right square starts at width - height + 1, here 176, so it ends 1 pixel inside the
        // frame.
        QCOMPARE(panel.rightPart()->geometry(), QRect(200 - 25 + 1, 1, 23, 23));

        // Resizing a shown panel lays the parts out again.
        panel.show();
        // A 41-high panel gives 39-wide squares, and the caption moves to 4 + 39.
        panel.resize(300, 41);
        QCOMPARE(panel.leftPart()->geometry(), QRect(1, 1, 39, 39));
        QCOMPARE(panel.rightPart()->geometry(), QRect(300 - 41 + 1, 1, 39, 39));
        QCOMPARE(panel.captionPart()->x(), 4 + 39);
        // The background part takes the same 1-pixel inset as the gradient.
        QCOMPARE(panel.backgroundPart()->geometry(), QRect(1, 1, 298, 39));
    }

    void stackingFollowsWhatIsSet()
    {
        TovHeadingPanel panel;
        panel.setCaption(QStringLiteral("Linked Files"));
        panel.setBGPicture(square(8, Qt::yellow));
        panel.setRightPicture(square(16, Qt::blue));
        // The left picture is set last, and it ends up in front of the right one.
        panel.setLeftPicture(square(16, Qt::red));
        QList<QWidget *> order = stacking(panel);
        auto at = [&](QWidget *w) { return order.indexOf(w); };
        QVERIFY(at(panel.framePart()) < at(panel.gradientPart()));
        QVERIFY(at(panel.gradientPart()) < at(panel.backgroundPart()));
        QVERIFY(at(panel.backgroundPart()) < at(panel.captionPart()));
        QVERIFY(at(panel.captionPart()) < at(panel.rightPart()));
        QVERIFY(at(panel.rightPart()) < at(panel.leftPart()));

        // Emptied pictures go behind the frame.
        panel.setBGPicture(QPixmap());
        panel.setLeftPicture(QPixmap());
        order = stacking(panel);
        QVERIFY(at(panel.backgroundPart()) < at(panel.framePart()));
        QVERIFY(at(panel.leftPart()) < at(panel.framePart()));
        QCOMPARE(panel.captionPart()->x(), 4);
    }

    void leftPictureComesFromTheImageList()
    {
        const QList<QPixmap> images{square(16, Qt::red), square(16, Qt::green)};
        TovHeadingPanel panel;
        panel.setImages(&images);
        // The list alone does not pick a picture; only an index does.
        QVERIFY(panel.leftPart()->pixmap().isNull()); // setting the list alone changes nothing
        panel.setImageIndex(1);
        QCOMPARE(panel.leftPart()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
        // A picture from the list moves the caption just as setLeftPicture does: 4 + 23.
        QCOMPARE(panel.captionPart()->x(), 4 + 23);
        // An index past the end keeps the picture already shown.
        panel.setImageIndex(7); // outside the list: ignored
        QCOMPARE(panel.leftPart()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::green));
    }

    void gradientOffShowsTheFrameFill()
    {
        TovHeadingPanel panel;
        panel.resize(120, 25);
        // Row 1 is the first row inside the frame, the top of the gradient, so it is light.
        QVERIFY(panel.grab().toImage().pixelColor(60, 1).red() >= 0xEE); // the top of the gradient
        panel.setGradient(false);
        QVERIFY(panel.gradientPart()->pixmap().isNull());
        // Without the gradient the frame's own fill shows through, and column 0 is the frame line.
        QCOMPARE(panel.grab().toImage().pixelColor(60, 12), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(panel.grab().toImage().pixelColor(0, 12), QColor(0xB0, 0xB0, 0xB0)); // the frame line
        // A resize must not bring the gradient part back while the gradient is off.
        panel.resize(130, 25);
        QVERIFY(!panel.gradientPart()->isVisibleTo(&panel));
        panel.setGradient(true);
        QVERIFY(panel.gradientPart()->isVisibleTo(&panel));
    }

    void borderColorRedrawsTheFrame()
    {
        TovHeadingPanel panel;
        panel.resize(60, 25);
        panel.setBorderColor(QColor(0x12, 0x34, 0x56));
        // Row 0 is the frame line, so it takes the new border colour.
        QCOMPARE(panel.grab().toImage().pixelColor(30, 0), QColor(0x12, 0x34, 0x56));
    }

    void clickAnywhereFiresOnce_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("caption") << QPoint(40, 12);
        QTest::newRow("left picture") << QPoint(10, 12);
        QTest::newRow("right picture") << QPoint(190, 12);
        // (0, 0) lies on the frame line, not on a picture or the caption.
        QTest::newRow("frame") << QPoint(0, 0);
    }
    void clickAnywhereFiresOnce()
    {
        QFETCH(QPoint, at);
        TovHeadingPanel panel;
        panel.resize(200, 25);
        panel.setCaption(QStringLiteral("Contract Administrator"));
        panel.setLeftPicture(square(16, Qt::red));
        panel.setRightPicture(square(16, Qt::blue));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy spy(&panel, &TovHeadingPanel::OnClick);
        // childAt gives the front-most part under the point, or null when no part is there, and
        // then the panel itself is clicked.
        QWidget *target = panel.childAt(at) ? panel.childAt(at) : &panel;
        // mapFrom turns the point from panel coordinates into the target's own.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&panel, at));
        // Each part reports a click, and the panel must still emit only one signal.
        QCOMPARE(spy.count(), 1);
        // The signal's first argument is the panel that was clicked.
        QCOMPARE(spy.constFirst().constFirst().value<TovHeadingPanel *>(), &panel);
    }
};

QTEST_MAIN(TestHeadingPanel)
#include "tst_headingpanel.moc"
