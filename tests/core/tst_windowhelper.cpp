/*
 * Checks the window placement helpers with fixed tables of numbers, and with real widgets where an
 * overload takes widgets or screens. Free screen choice, size limits, saved geometry, border hit
 * tests and docking are mostly run on plain integers and rectangles, so their results do not hang
 * on the monitors of the machine. Hit tests and docking then repeat each row through a child
 * widget of the same geometry, which holds both overloads to one answer. The last tests cover
 * ancestor lookup, the cycle of panel modes and dates packed into one integer.
 */
#include "core/WindowHelper.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <climits>
#include <limits>

// Qt Test runs a slot once for each row that the slot of the same name plus _data adds.
// boundedWindowSize_edges has another ending, so it is a test of its own and runs once.
class TestWindowHelper : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the other slots, so the guard is in place for all of them.
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // Screens stand as integers here; the choice does not look inside them.
    void freeScreen_data()
    {
        QTest::addColumn<QList<int>>("screens");
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<int>("expected");
        QTest::newRow("second free") << QList<int>{1, 2} << QList<int>{1} << 2;
        QTest::newRow("both taken: primary") << QList<int>{1, 2} << QList<int>{1, 2} << 1;
        QTest::newRow("first free") << QList<int>{1, 2} << QList<int>{2} << 1;
        QTest::newRow("none taken") << QList<int>{1, 2, 3} << QList<int>{} << 1;
        // A screen listed twice counts as one taken screen: with 1, 1, 2 occupied, 3 is still the
        // free one.
        QTest::newRow("two on one screen") << QList<int>{1, 2, 3} << QList<int>{1, 1, 2} << 3;
        // The expected 1 is not in the list; it can only come from the fallback passed as the
        // third argument.
        QTest::newRow("no screens") << QList<int>{} << QList<int>{} << 1;
    }

    void freeScreen()
    {
        QFETCH(QList<int>, screens);
        QFETCH(QList<int>, occupied);
        QFETCH(int, expected);
        // The last argument is the fallback: it is returned when every screen is taken and when
        // there are none. Otherwise the first free screen in list order wins.
        QCOMPARE(findFreeScreen(screens, occupied, 1), expected);
    }

    void screensForFramesPadsAndCuts()
    {
        const QList<int> screens{1, 2, 3};
        // The free screens come first, in order, then the fallback fills the rest: with 2 taken,
        // four frames get 1 and 3, then 1 twice.
        QCOMPARE(screensForFrames(screens, QList<int>{2}, 1, 4), (QList<int>{1, 3, 1, 1}));
        // With fewer frames than free screens the list is cut, so its length is the number of
        // frames asked for, down to an empty list for 0.
        QCOMPARE(screensForFrames(screens, QList<int>{2}, 1, 1), (QList<int>{1}));
        QCOMPARE(screensForFrames(screens, QList<int>{}, 1, 0), (QList<int>{}));
        // Nothing is free here, so every frame gets the fallback.
        QCOMPARE(screensForFrames(screens, QList<int>{1, 2, 3}, 1, 2), (QList<int>{1, 1}));
    }

    void freeScreenOfRealWindows()
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(findFreeScreen(QList<QWidget *>{}), screens.first());

        QWidget first;
        // Ten pixels in from each side keeps the window wholly on the first screen, so it cannot
        // count for a neighbour.
        first.setGeometry(screens.first()->availableGeometry().adjusted(10, 10, -10, -10));
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QCOMPARE(first.screen(), screens.first());
        // With one screen the window has taken the only one, so both calls must fall back to the
        // primary screen.
        if (screens.size() < 2) {
            QCOMPARE(findFreeScreen(QList<QWidget *>{&first}), primary);
            QCOMPARE(screensForFrames(QList<QWidget *>{&first}, 2), (QList<QScreen *>{primary, primary}));
            return;
        }
        // Several screens (for example Xvfb with Xinerama): the second is free.
        QCOMPARE(findFreeScreen(QList<QWidget *>{&first}), screens.at(1));
        QWidget second;
        second.setGeometry(screens.at(1)->availableGeometry().adjusted(10, 10, -10, -10));
        // winId() forces the native window into being; before that windowHandle() would return
        // null and the next line would dereference it.
        second.winId();
        second.windowHandle()->setScreen(screens.at(1));
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // The window system may report the new screen some time after the window shows, so this
        // polls instead of comparing once.
        QTRY_COMPARE(second.screen(), screens.at(1));
        // Only with exactly two screens are all of them taken now; with a third one, the answer
        // would be that free screen.
        if (screens.size() == 2)
            QCOMPARE(findFreeScreen(QList<QWidget *>{&first, &second}), primary);
    }

    // What a page or a file asks for, against an available area of 1920 x 1040 at (0, 40)
    // and a minimum of 300 x 200.
    void boundedWindowSize_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("expected");
        const int most = std::numeric_limits<int>::max();
        const int least = std::numeric_limits<int>::min();
        QTest::newRow("fits") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("the whole area") << QSize(1920, 1040) << QSize(1920, 1040);
        QTest::newRow("one pixel too wide") << QSize(1921, 600) << QSize(1920, 600);
        QTest::newRow("largest numbers") << QSize(most, most) << QSize(1920, 1040);
        QTest::newRow("a hundred million") << QSize(100000000, 100000000) << QSize(1920, 1040);
        QTest::newRow("below the minimum") << QSize(10, 10) << QSize(300, 200);
        QTest::newRow("zero") << QSize(0, 0) << QSize(300, 200);
        // Width and height are bounded separately, and a negative number is raised to the minimum
        // like any small one.
        QTest::newRow("negative") << QSize(-1, -600) << QSize(300, 200);
        QTest::newRow("smallest numbers") << QSize(least, least) << QSize(300, 200);
        // One side is cut and the other raised in the same call: the width drops to 1920 and the
        // height goes from 5 to 200.
        QTest::newRow("mixed") << QSize(most, 5) << QSize(1920, 200);
    }

    void boundedWindowSize()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, expected);
        // The leading :: is needed: this slot has the same name as the function under test and
        // would hide it.
        QCOMPARE(::boundedWindowSize(asked, QRect(0, 40, 1920, 1040), QSize(300, 200)), expected);
    }

    void boundedWindowSize_edges()
    {
        // The screen wins over a larger minimum: a window larger than it hides its caption buttons.
        QCOMPARE(::boundedWindowSize(QSize(5000, 5000), QRect(0, 0, 800, 600), QSize(1000, 100)), QSize(800, 600));
        // The order of the two limits shows here: 10 is raised to 8192 first and then cut to 800 x
        // 600. The other way round, the result would be larger than the screen.
        QCOMPARE(::boundedWindowSize(QSize(10, 10), QRect(0, 0, 800, 600), QSize(8192, 8192)), QSize(800, 600));
        // No minimum at all.
        QCOMPARE(::boundedWindowSize(QSize(-5, 5000), QRect(0, 0, 800, 600), QSize()), QSize(0, 600));
        // No screen: nothing larger than the minimum.
        QCOMPARE(::boundedWindowSize(QSize(800, 600), static_cast<const QScreen *>(nullptr), QSize(300, 200)),
                 QSize(300, 200));
        // The overload for a screen must use its available area, not its full size; the height of
        // 100 lies within both limits and stays.
        QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(::boundedWindowSize(QSize(100000000, 100), screen, QSize(10, 10)),
                 QSize(screen->availableGeometry().width(), 100));
    }

    // A saved window's place on three screens: the home one at the origin with a panel along
    // its top, a smaller one right of it, and one left of it at negative coordinates with a
    // dock along its bottom. The minimum is 300 x 200 unless a row gives one.
    void boundedWindowGeometry_data()
    {
        // Four integers and not a QRect: QRect stores its far corner as x + width - 1, which would
        // overflow in the rows of largest numbers before the tested function saw them.
        QTest::addColumn<QList<int>>("saved"); // x, y, width, height
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("expected");
        const int most = std::numeric_limits<int>::max();
        const int least = std::numeric_limits<int>::min();
        const QSize usual(300, 200);
        const QSize huge(8192, 8192);
        QTest::newRow("fits") << QList<int>{10, 60, 800, 600} << usual << QRect(10, 60, 800, 600);
        QTest::newRow("on the second screen") << QList<int>{2000, 100, 800, 600} << usual << QRect(2000, 100, 800, 600);
        // Its caption under the panel: moved below it.
        QTest::newRow("huge") << QList<int>{0, 0, 60000, 60000} << usual << QRect(0, 40, 1920, 1040);
        QTest::newRow("huge on the second screen")
            << QList<int>{1920, 0, 60000, 60000} << usual << QRect(1920, 0, 1280, 1024);
        // The left screen spans rows 200 to 1099, but the dock takes the last 40, so the height is
        // cut to 860.
        QTest::newRow("huge on the left screen")
            << QList<int>{-1600, 200, 60000, 60000} << usual << QRect(-1600, 200, 1600, 860);
        // 2147483000 + 100000 is past the largest int, so a far edge computed in int would wrap.
        // The window counts as on no screen and goes to the home one, cut to its free area.
        QTest::newRow("overflowing") << QList<int>{2147483000, 2147483000, 100000, 100000} << usual
                                     << QRect(0, 40, 1920, 1040);
        QTest::newRow("largest numbers") << QList<int>{most, most, most, most} << usual << QRect(0, 40, 1920, 1040);
        QTest::newRow("smallest numbers") << QList<int>{least, least, least, least} << usual << QRect(0, 40, 300, 200);
        QTest::newRow("negative size") << QList<int>{10, 60, -300, -5} << usual << QRect(10, 60, 300, 200);
        QTest::newRow("zero size") << QList<int>{10, 60, 0, 0} << usual << QRect(10, 60, 300, 200);
        QTest::newRow("below the minimum") << QList<int>{10, 60, 20, 10} << usual << QRect(10, 60, 300, 200);
        // A minimum larger than the screens (an entry's own) is cut to the screen that holds
        // the caption, and the window moves inside it so that its caption buttons show.
        QTest::newRow("minimum larger than the screens")
            << QList<int>{10, 60, 800, 600} << huge << QRect(0, 40, 1920, 1040);
        QTest::newRow("minimum larger than the screens, on the second")
            << QList<int>{2000, 100, 800, 600} << huge << QRect(1920, 0, 1280, 1024);
        // Only the width has to give: it is cut to 1920, which moves x from 10 to 0. The height of
        // 600 fits below y 60, so y stays.
        QTest::newRow("minimum wider than the screens")
            << QList<int>{10, 60, 800, 600} << QSize(8192, 100) << QRect(0, 60, 1920, 600);
        QTest::newRow("minimum larger than the screens, on none")
            << QList<int>{-5000, -5000, 300, 200} << huge << QRect(0, 40, 1920, 1040);
        // A window whose caption can be grabbed is where the user left it.
        QTest::newRow("partly off, left") << QList<int>{-100, 60, 800, 600} << usual << QRect(-100, 60, 800, 600);
        // Columns 3000 to 3199 are on the second screen, 200 of the caption's 800, which is enough
        // to grab it.
        QTest::newRow("partly off, far right")
            << QList<int>{3000, 900, 800, 600} << usual << QRect(3000, 900, 800, 600);
        QTest::newRow("across both screens") << QList<int>{1500, 100, 800, 600} << usual << QRect(1500, 100, 800, 600);
        // The home screen holds only 40 columns of the caption, 1880 to 1919, too few by
        // themselves; the other 760 on the second screen make it reachable.
        QTest::newRow("across both screens, caption mostly on the second")
            << QList<int>{1880, 100, 800, 600} << usual << QRect(1880, 100, 800, 600);
        QTest::newRow("on the left screen") << QList<int>{-1500, 300, 800, 600} << usual << QRect(-1500, 300, 800, 600);
        QTest::newRow("across the left screen and the home one")
            << QList<int>{-400, 300, 800, 600} << usual << QRect(-400, 300, 800, 600);
        QTest::newRow("caption's top on the panel's edge")
            << QList<int>{100, 40, 800, 600} << usual << QRect(100, 40, 800, 600);
        // The caption counts as 20 rows: 1060 to 1079, the last free row of the home screen. Row
        // 1061 further down is the first to fail.
        QTest::newRow("caption's bottom on the last row")
            << QList<int>{100, 1060, 800, 600} << usual << QRect(100, 1060, 800, 600);
        // 100 columns of the caption must show: 1820 to 1919 are just that many. At y 1040 the
        // second screen, which ends at row 1023, cannot help.
        QTest::newRow("caption just wide enough on screen")
            << QList<int>{1820, 1040, 800, 600} << usual << QRect(1820, 1040, 800, 600);
        // A window narrower than 100 must show its whole width: columns 1860 to 1919 are all 60 of
        // it.
        QTest::newRow("narrow window, all of its caption on screen")
            << QList<int>{1860, 1050, 60, 30} << QSize(40, 30) << QRect(1860, 1050, 60, 30);
        // A caption out of reach: moved inside the screen that shows most of the window.
        QTest::newRow("partly off, top left: caption above the screen")
            << QList<int>{-100, -50, 800, 600} << usual << QRect(0, 40, 800, 600);
        QTest::newRow("caption one row under the panel")
            << QList<int>{100, 39, 800, 600} << usual << QRect(100, 40, 800, 600);
        QTest::newRow("caption off the second screen's top, body on it")
            << QList<int>{2000, -10, 800, 600} << usual << QRect(2000, 0, 800, 600);
        // The window covers rows -160 to 39, so it meets the home screen only under the panel.
        // That is enough to choose the screen and keep x at 100, so screens are matched by their
        // full area and not by the free one.
        QTest::newRow("caption and body under the panel")
            << QList<int>{100, -160, 300, 200} << usual << QRect(100, 40, 300, 200);
        // Moved up just until the whole window fits: 1080 - 600 = 480.
        QTest::newRow("caption one row below the last")
            << QList<int>{100, 1061, 800, 600} << usual << QRect(100, 480, 800, 600);
        // Only 99 columns show, so the window is moved fully inside on both axes: x is 1920 - 800
        // = 1120 and y is 1080 - 600 = 480.
        QTest::newRow("caption one column short")
            << QList<int>{1821, 1040, 800, 600} << usual << QRect(1120, 480, 800, 600);
        QTest::newRow("narrow window, one column off")
            << QList<int>{1861, 1050, 60, 30} << QSize(40, 30) << QRect(1860, 1050, 60, 30);
        // A single shared pixel still picks the screen: 1920 - 300 = 1620 and 1080 - 200 = 880.
        QTest::newRow("one pixel on screen") << QList<int>{1919, 1079, 300, 200} << usual << QRect(1620, 880, 300, 200);
        QTest::newRow("caption above the left screen")
            << QList<int>{-1500, 150, 800, 600} << usual << QRect(-1500, 200, 800, 600);
        // On no screen: the top left of the home screen's free area.
        QTest::newRow("wholly off") << QList<int>{-90000, -90000, 300, 200} << usual << QRect(0, 40, 300, 200);
        // The second screen's last column is 3199, so a window starting at 3200 touches it without
        // sharing a pixel and counts as on no screen.
        QTest::newRow("wholly off, right") << QList<int>{3200, 0, 300, 200} << usual << QRect(0, 40, 300, 200);
        QTest::newRow("below the second screen") << QList<int>{2000, 1024, 300, 200} << usual << QRect(0, 40, 300, 200);
        QTest::newRow("touching the left screen's left edge from outside")
            << QList<int>{-1900, 300, 300, 200} << usual << QRect(0, 40, 300, 200);
        // Rows -200 to -1 stop just above the screen. Compare the row with y -160, where x is
        // kept; here the window goes to the corner of the free area.
        QTest::newRow("touching the home screen's top edge from outside")
            << QList<int>{100, -200, 300, 200} << usual << QRect(0, 40, 300, 200);
        // It met a screen only at the size it asked for.
        QTest::newRow("met only when huge")
            << QList<int>{-2147483000, 100, most, 600} << usual << QRect(0, 40, 1920, 600);
    }

    void boundedWindowGeometry()
    {
        QFETCH(QList<int>, saved);
        QFETCH(QSize, minimum);
        QFETCH(QRect, expected);
        // Each ScreenArea pairs the whole screen with its free part. Home loses its top 40 rows,
        // left its bottom 40 and right nothing, so a mix-up of the two rectangles shows in the
        // expected places.
        const ScreenArea home{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040)};
        const ScreenArea right{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
        const ScreenArea left{QRect(-1600, 200, 1600, 900), QRect(-1600, 200, 1600, 860)};
        // Home is passed twice: as one of the screens and as the place for a window that is on
        // none of them.
        const QRect placed = ::boundedWindowGeometry(saved.at(0), saved.at(1), saved.at(2), saved.at(3),
                                                     {home, right, left}, home, minimum);
        QCOMPARE(placed, expected);
        // Wherever it lands, its caption can be grabbed on a screen's free area.
        QVERIFY(captionReachable(placed.x(), placed.y(), placed.size(), home.available)
                || captionReachable(placed.x(), placed.y(), placed.size(), right.available)
                || captionReachable(placed.x(), placed.y(), placed.size(), left.available));
    }

    // Codes run clockwise from the top edge: 1 top, 2 top-right, 3 right, 4 bottom-right, 5
    // bottom, 6 bottom-left, 7 left, 8 top-left. 9 is the inside and 0 is out of reach.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("left band outside") << QPoint(98, 200) << 7;
        QTest::newRow("top-left inside band") << QPoint(102, 102) << 8;
        QTest::newRow("inside") << QPoint(300, 200) << 9;
        QTest::newRow("beyond right") << QPoint(505, 200) << 0;
        QTest::newRow("bottom-right outer corner") << QPoint(503, 303) << 4;
        // The band reaches 4 pixels out from the first row, 100 - 4 = 96, so 96 still hits and 95
        // does not.
        QTest::newRow("outer top edge") << QPoint(300, 96) << 1;
        QTest::newRow("just above outer") << QPoint(300, 95) << 0;
        QTest::newRow("top-right") << QPoint(497, 98) << 2;
        // The band also reaches 4 pixels inwards: columns 496 to 499 belong to the right edge, and
        // 495 is already inside.
        QTest::newRow("right") << QPoint(496, 200) << 3;
        QTest::newRow("inner right edge") << QPoint(495, 200) << 9;
        QTest::newRow("bottom") << QPoint(300, 296) << 5;
        QTest::newRow("bottom-left") << QPoint(96, 303) << 6;
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        // The parent is declared first so that the child is destroyed first and leaves it; a
        // parent destroyed earlier would delete a child that lives on the stack.
        QWidget parent;
        QWidget child(&parent);
        child.setGeometry(100, 100, 400, 200); // x 100..499, y 100..299
        QCOMPARE(hitTestFrameBorder(&child, point, 4), expected);
        QCOMPARE(hitTestFrameBorder(QRect(100, 100, 400, 200), point, 4), expected);
        QCOMPARE(hitTestFrameBorder(static_cast<QWidget *>(nullptr), point, 4), 0);
    }

    // Positions use the same clockwise codes as the hit test. "expected" names the edge or corner
    // of W that docks, "side" the one of the other rectangle that it meets: a rectangle to the
    // right gives 3 and 7.
    void dock_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("side");
        // W is x 0..99, y 0..99.
        QTest::newRow("apart, right strip") << QRect(105, 0, 100, 100) << 10 << 3 << 7;
        QTest::newRow("apart, left strip") << QRect(-105, 0, 100, 100) << 10 << 7 << 3;
        QTest::newRow("apart, top strip") << QRect(0, -105, 100, 100) << 10 << 1 << 5;
        QTest::newRow("apart, bottom strip") << QRect(0, 105, 100, 100) << 10 << 5 << 1;
        QTest::newRow("apart, too far") << QRect(111, 0, 100, 100) << 10 << 0 << 0;
        // The strip's last column is 99 + 10 - 1 = 108, so 109 is out. By the same sum a distance
        // of 1 ends at 99, and a rectangle that starts at 100 does not dock.
        QTest::newRow("apart, strip edge") << QRect(108, 0, 100, 100) << 10 << 3 << 7;
        QTest::newRow("apart, strip ends") << QRect(109, 0, 100, 100) << 10 << 0 << 0;
        QTest::newRow("apart, d 1") << QRect(100, 0, 100, 100) << 1 << 0 << 0;
        QTest::newRow("overlap, left at right, top at top") << QRect(95, 0, 100, 100) << 10 << 2 << 8;
        // All four edges coincide, which settles the ties: top goes before bottom and right before
        // left, giving 2.
        QTest::newRow("overlap, equal") << QRect(0, 0, 100, 100) << 10 << 2 << 2;
        QTest::newRow("overlap, bottom at top only") << QRect(30, -95, 40, 100) << 10 << 1 << 5;
        // The rectangle covers x -95 to 4 and y 95 to 194: its right edge is 4 from W's left, its
        // top 4 from W's bottom. So W's bottom-left meets its top-right.
        QTest::newRow("overlap, right at left, top at bottom") << QRect(-95, 95, 100, 100) << 10 << 6 << 2;
        QTest::newRow("overlap, left at left only") << QRect(5, -50, 50, 300) << 10 << 7 << 7;
        QTest::newRow("overlap, nothing near") << QRect(50, 50, 100, 100) << 10 << 0 << 0;
        // A rectangle wholly inside W and near no edge gives 9, while one that merely overlaps
        // gives 0; the side is 0 in both cases.
        QTest::newRow("inside, nothing near") << QRect(20, 20, 30, 30) << 10 << 9 << 0;
        QTest::newRow("inside, top-left") << QRect(2, 2, 48, 48) << 10 << 8 << 8;
        QTest::newRow("inside, bottom-right") << QRect(50, 50, 45, 45) << 10 << 4 << 4;
        QTest::newRow("inside, right edge") << QRect(60, 40, 35, 20) << 10 << 3 << 3;
        QTest::newRow("contains W") << QRect(-10, -10, 120, 120) << 10 << 0 << 0;
    }

    void dock()
    {
        QFETCH(QRect, rect);
        QFETCH(int, distance);
        QFETCH(int, expected);
        QFETCH(int, side);
        // -1 is no code, so a row that expects 0 passes only if the call really wrote the side.
        int gotSide = -1;
        QCOMPARE(dockPosition(QRect(0, 0, 100, 100), rect, distance, &gotSide), expected);
        QCOMPARE(gotSide, side);

        QWidget parent;
        QWidget child(&parent);
        child.setGeometry(0, 0, 100, 100);
        // Reset, or the side left by the rectangle overload could pass for this one's.
        gotSide = -1;
        QCOMPARE(dockPosition(&child, rect, distance, &gotSide), expected);
        QCOMPARE(gotSide, side);
        // The side is optional: a null pointer must leave the position unchanged.
        QCOMPARE(dockPosition(&child, rect, distance, nullptr), expected);
    }

    void topLevel()
    {
        QVERIFY(!topLevelAncestor(nullptr));
        QWidget top;
        QWidget middle(&top);
        QWidget leaf(&middle);
        QCOMPARE(topLevelAncestor(&leaf), &top);
        // A widget without a parent is its own top level; only a null widget gives null.
        QCOMPARE(topLevelAncestor(&top), &top);
    }

    void panelMode()
    {
        // Indexed by the current mode. No entry leads to 8 or 9, but both lead to 4, so a panel
        // found in either joins the cycle there.
        const int next[] = {1, 2, 3, 12, 5, 6, 10, 0, 4, 4, 11, 7, 4};
        for (int mode = 0; mode <= 12; ++mode)
            QCOMPARE(cyclePanelMode(mode), next[mode]);
        for (int outside : {-1, 13, 100, INT_MIN, INT_MAX})
            QCOMPARE(cyclePanelMode(outside), 4);
        // One full cycle from 0 visits the eleven modes and comes back.
        QList<int> seen{0};
        // Starts from the mode after 0, as 0 is already in the list, and ends only when the cycle
        // returns to 0; a cycle that closed elsewhere would never end.
        for (int mode = cyclePanelMode(0); mode != 0; mode = cyclePanelMode(mode))
            seen.append(mode);
        QCOMPARE(seen, (QList<int>{0, 1, 2, 3, 12, 4, 5, 6, 10, 11, 7}));
    }

    void packedDateTime()
    {
        // The decimal digits are year, month, day, hour, minute, second and three of milliseconds:
        // 2025 09 17 09 30 15 123. The milliseconds are dropped on unpacking, hence the zeros
        // expected below.
        const PackedDateTime value = 20250917093015123LL;
        QCOMPARE(packedToDate(value), QDate(2025, 9, 17));
        QCOMPARE(packedToTime(value), QTime(9, 30, 15, 0));
        const QDateTime dt = packedToDateTime(value);
        QCOMPARE(dt, QDateTime(QDate(2025, 9, 17), QTime(9, 30, 15), Qt::LocalTime));
        QCOMPARE(dt.timeSpec(), Qt::LocalTime);
        QCOMPARE(dt.time().msec(), 0);

        // Zero would mean year 0, month 0, day 0, which is no date, so 0 can stand for an unset
        // value.
        QVERIFY(!packedToDate(0).isValid());
        QVERIFY(!packedToDateTime(0).isValid());
        QVERIFY(!packedToDate(20250230000000000LL).isValid()); // 30 February
        QVERIFY(!packedToTime(20250917250000000LL).isValid()); // hour 25
        QVERIFY(!packedToDate(-20250917093015123LL).isValid());
        // Time digits of zero are a valid midnight, unlike date digits of zero.
        QCOMPARE(packedToTime(20250917000000000LL), QTime(0, 0, 0));
        // The largest value does not overflow anything.
        QVERIFY(!packedToDate(std::numeric_limits<qint64>::max()).isValid());
    }

    // Names under .invalid are reserved and never resolve, so the null pixmap does not depend on
    // the network.
    void pixmapIsEmpty() { QVERIFY(pixmapFromUrl(QUrl("http://example.invalid/a.png"), 5).isNull()); }
};

// The class has Q_OBJECT in a source file, so its moc output must be included here, after the
// class is defined.
HOST_TEST_MAIN(TestWindowHelper)
#include "tst_windowhelper.moc"
