// The floating toolbox dialog's own behaviour: edge resizing from the frame band,
// snapping against its sibling dialogs, the stock results of its key wizard, and the
// state it keeps across runs.

#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/WindowHelper.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelFixture.h"
#include "ToolBox/ToolBoxLayoutDlg.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/QuillonWidget.h>

#include <QApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// The sibling dialogs a window's container lists.
class SiblingContainer : public TestSupport::FakeViewContainer
{
public:
    // Returns the list as it stands at the call, so a test can fill it after the window and the
    // dialog have been built.
    QList<QWidget *> toolBoxDialogs() const override { return dialogs; }
    // Holds plain pointers to widgets that live on the test's stack. The list never deletes them.
    QList<QWidget *> dialogs;
};

// Hands the dialog one left-button mouse event by calling its filter directly, without the event
// loop, so the result tells whether the dialog consumed it. Points are global. The local position
// is worked out anew at each call, so it stays right after a drag has moved the dialog's left or
// top edge.
bool sendMouse(CToolBoxLayoutDlg &dialog, QEvent::Type type, const QPoint &global)
{
    // Qt's convention is that a move has no causing button and a release no longer lists its
    // button as held. Every move here reports the left button held, even before a press, so a move
    // expected to return false also shows that the held button alone starts no resize.
    QMouseEvent event(type, dialog.mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    return dialog.preEvent(&event);
}

// Packs the two output arguments into one pair, so a single QCOMPARE covers market and code
// together.
QPair<int, QString> stockOf(const CToolBoxLayoutDlg &dialog)
{
    int market = 0;
    QString code;
    dialog.currentStock(market, code);
    return {market, code};
}

} // namespace

// QtTest calls initTestCase() once, then each test slot, once per row where a _data slot of the
// same name supplies rows, with cleanup() after each of those runs. Every test builds its own
// dialogs, so only the configuration directories are shared.
class TestToolBoxLayoutDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pressInTheFrameBand_data();
    void pressInTheFrameBand();
    void cornerDragStopsAtMinimumPerAxis();
    void maximisedDoesNotResize();
    void snapAgainst_data();
    void snapAgainst();
    void snapToNeighbours_skipsItselfAndStaysOnScreen();
    void keyGuyResults();
    void searchAndPanelShowTheDialogsStock();
    void savedStateRoundTrip();
    void restoreGeometry_data();
    void restoreGeometry();
    void restoreGeometry_entrySizes_data();
    void restoreGeometry_entrySizes();
    void restoreActiveState();
    void thePanelHeadsFeedsAndIsFed();

private:
    // Removed from disk when the test object goes. It is a member because the environment variable
    // set in initTestCase() names it for the whole run.
    QTemporaryDir m_userDir;
};

void TestToolBoxLayoutDlg::initTestCase()
{
    TestSupport::WarningGuard::install();
    // A failed QVERIFY leaves the function, and a failure in initTestCase() makes QtTest skip the
    // tests, so none runs with an unusable directory.
    QVERIFY(m_userDir.isValid());
    // Both variables are set before the first dialog is built. The user directory starts out
    // empty, while the system one comes from the sample in the source tree.
    qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toLocal8Bit());
    qputenv("KORVEX_SYSTEM_CONFIG_DIR",
            (TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system")).toLocal8Bit());
}

void TestToolBoxLayoutDlg::cleanup()
{
    // Checked after each row and not once at the end, so an unexpected warning counts against the
    // row that raised it.
    HOST_VERIFY_NO_WARNINGS();
}

void TestToolBoxLayoutDlg::pressInTheFrameBand_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("cursor");
    // The dialog covers (100, 100) to (399, 299).
    QTest::newRow("just outside the left edge") << QPoint(98, 200) << true << int(Qt::SizeHorCursor);
    // The presses are global points. This one lies on row 100, the dialog's own first row, so the
    // band includes the edge itself.
    QTest::newRow("on the top edge") << QPoint(250, 100) << true << int(Qt::SizeVerCursor);
    // One column inside 399 and one row inside 299. Being near two edges at once selects the
    // diagonal cursor.
    QTest::newRow("just inside the bottom-right corner") << QPoint(398, 298) << true << int(Qt::SizeFDiagCursor);
    // One column right of 399 and one row above 100. This corner needs the other diagonal.
    QTest::newRow("top-right corner") << QPoint(400, 99) << true << int(Qt::SizeBDiagCursor);
    QTest::newRow("inside") << QPoint(250, 200) << false << int(Qt::ArrowCursor);
    // Four columns outside the left edge at 100 is too far, while 98, two columns outside, still
    // counts.
    QTest::newRow("beyond the band") << QPoint(96, 200) << false << int(Qt::ArrowCursor);
}

void TestToolBoxLayoutDlg::pressInTheFrameBand()
{
    QFETCH(QPoint, press);
    QFETCH(bool, consumed);
    QFETCH(int, cursor);
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.setGeometry(100, 100, 300, 200);

    // Hovering sets the cursor but is not consumed. Only a press in the band starts a resize.
    QVERIFY(!sendMouse(dialog, QEvent::MouseMove, press));
    QCOMPARE(int(dialog.cursor().shape()), cursor);
    QCOMPARE(sendMouse(dialog, QEvent::MouseButtonPress, press), consumed);
    // Moving inside after a press there does not resize.
    QCOMPARE(sendMouse(dialog, QEvent::MouseMove, press + QPoint(10, 10)), consumed);
    // The release ends the drag yet returns false, unlike the press and the moves before it.
    QVERIFY(!sendMouse(dialog, QEvent::MouseButtonRelease, press + QPoint(10, 10)));
    if (!consumed)
        QCOMPARE(dialog.geometry(), QRect(100, 100, 300, 200));
    // For the bottom-right row the corner has followed the pointer, which is therefore still in
    // the band. The arrow shows that the release itself resets the cursor.
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
}

// Each axis is decided by itself: one that would fall below the minimum keeps its present size
// instead of shrinking to the minimum, while the other goes on following the pointer. The three
// drags build on each other's geometry.
void TestToolBoxLayoutDlg::cornerDragStopsAtMinimumPerAxis()
{
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.setMinimumSize(200, 150);
    dialog.setGeometry(100, 100, 300, 200);
    // Each drag starts at the bottom-left corner.
    QVERIFY(sendMouse(dialog, QEvent::MouseButtonPress, QPoint(100, 299)));
    // Too narrow: only the height follows.
    QVERIFY(sendMouse(dialog, QEvent::MouseMove, QPoint(250, 319)));
    // The right edge stays at 399, so a left edge at 250 would leave 399 - 250 + 1 = 150 columns,
    // under the minimum of 200. The height becomes 319 - 100 + 1 = 220.
    QCOMPARE(dialog.geometry(), QRect(100, 100, 300, 220));
    QVERIFY(!sendMouse(dialog, QEvent::MouseButtonRelease, QPoint(250, 319)));

    // Too low: only the width follows.
    QVERIFY(sendMouse(dialog, QEvent::MouseButtonPress, QPoint(100, 319)));
    QVERIFY(sendMouse(dialog, QEvent::MouseMove, QPoint(150, 219)));
    // The width becomes 399 - 150 + 1 = 250, which is allowed. A bottom at 219 would leave 120
    // rows, under 150, so the height stays 220.
    QCOMPARE(dialog.geometry(), QRect(150, 100, 250, 220));
    QVERIFY(!sendMouse(dialog, QEvent::MouseButtonRelease, QPoint(150, 219)));

    // Both.
    QVERIFY(sendMouse(dialog, QEvent::MouseButtonPress, QPoint(150, 319)));
    QVERIFY(sendMouse(dialog, QEvent::MouseMove, QPoint(130, 349)));
    // Left 130 gives 399 - 130 + 1 = 270 columns and bottom 349 gives 250 rows, both above the
    // minimum.
    QCOMPARE(dialog.geometry(), QRect(130, 100, 270, 250));
    QVERIFY(!sendMouse(dialog, QEvent::MouseButtonRelease, QPoint(130, 349)));
    // With the button released, a further move is neither consumed nor applied.
    QVERIFY(!sendMouse(dialog, QEvent::MouseMove, QPoint(200, 200)));
    QCOMPARE(dialog.geometry(), QRect(130, 100, 270, 250));
}

void TestToolBoxLayoutDlg::maximisedDoesNotResize()
{
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.setGeometry(100, 100, 300, 200);
    // The dialog is never shown here, so the state changes while the geometry keeps its numbers.
    // The point (100, 200) is thus still on the left edge, where a normal window would start a
    // resize.
    dialog.setWindowState(Qt::WindowMaximized);
    QVERIFY(!sendMouse(dialog, QEvent::MouseMove, QPoint(100, 200)));
    QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!sendMouse(dialog, QEvent::MouseButtonPress, QPoint(100, 200)));
    QVERIFY(!sendMouse(dialog, QEvent::MouseMove, QPoint(50, 200)));
    QCOMPARE(dialog.geometry(), QRect(100, 100, 300, 200));
}

void TestToolBoxLayoutDlg::snapAgainst_data()
{
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<QList<QRect>>("neighbours");
    QTest::addColumn<QPoint>("expected");

    // Covers columns 500 to 699, since QRect::right() is left + width - 1. The offsets in the rows
    // below are counted from these two columns.
    const QRect sibling(500, 100, 200, 300);
    // The proposed rectangle ends at column 469. Moved by 30 it ends at 499, just before the
    // sibling's 500.
    QTest::newRow("left of a sibling: right edge one column short of its left")
        << QRect(270, 150, 200, 100) << QList<QRect>{sibling} << QPoint(300, 150);
    // The left edge goes from 730 to 699, an offset of 31, and shares the sibling's last column.
    // The two sides therefore differ by one column.
    QTest::newRow("right of a sibling: left edge on its right column")
        << QRect(730, 150, 200, 100) << QList<QRect>{sibling} << QPoint(699, 150);
    // Touching the sibling would take a move from 100 to 300, and 200 columns is more than the
    // snap bridges.
    QTest::newRow("out of reach") << QRect(100, 150, 200, 100) << QList<QRect>{sibling} << QPoint(100, 150);
    QTest::newRow("already in place") << QRect(300, 150, 200, 100) << QList<QRect>{sibling} << QPoint(300, 150);
    // The second sibling asks for 950 - 200 = 750, an offset of 20, against 31 for the first.
    // Distance decides before list order.
    QTest::newRow("the nearer sibling wins")
        << QRect(730, 150, 200, 100) << QList<QRect>{sibling, QRect(950, 150, 100, 100)} << QPoint(750, 150);
    // The second sibling now asks for 961 - 200 = 761, also an offset of 31, so the order of the
    // list breaks the tie.
    QTest::newRow("equal offsets: the earlier sibling wins")
        << QRect(730, 150, 200, 100) << QList<QRect>{sibling, QRect(961, 150, 100, 100)} << QPoint(699, 150);
    QTest::newRow("equal offsets, other order")
        << QRect(730, 150, 200, 100) << QList<QRect>{QRect(961, 150, 100, 100), sibling} << QPoint(761, 150);
}

void TestToolBoxLayoutDlg::snapAgainst()
{
    QFETCH(QRect, proposed);
    QFETCH(QList<QRect>, neighbours);
    QFETCH(QPoint, expected);
    // Works on rectangles alone, without a dialog. Finding the siblings and keeping to the screen
    // are covered through snapToNeighbours() in the next test.
    QCOMPARE(CToolBoxLayoutDlg::snapAgainst(proposed, neighbours), expected);
}

void TestToolBoxLayoutDlg::snapToNeighbours_skipsItselfAndStaysOnScreen()
{
    SiblingContainer container;
    // The dialog below is given the same frame id and no other link to this window or its
    // container.
    TestSupport::FakeMainWindow window(QByteArrayLiteral("{snap-frame}"), &container);
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{snap-frame}"));
    QWidget sibling;
    // The sibling is never shown, and it still counts as a neighbour because the container lists
    // it.
    sibling.setGeometry(300, 100, 200, 300);
    dialog.setGeometry(10, 10, 150, 100);
    // Filled only after the dialog exists, so the list has to be read when the snap is worked out.
    container.dialogs = {&dialog, &sibling};

    // Its own frame is no neighbour: the drag snaps to the sibling only.
    QCOMPARE(dialog.snapToNeighbours(QRect(130, 150, 150, 100)), QPoint(150, 150));
    // Reaching the sibling would need x = 150, which is 130 columns away, so the proposal comes
    // back unchanged.
    QCOMPARE(dialog.snapToNeighbours(QRect(20, 20, 150, 100)), QPoint(20, 20));
    // Never beyond the available area of its screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A width of 150 starting at right - 149 ends exactly on the last free column. The top is
    // raised from 40 rows above the area to its first row.
    QCOMPARE(dialog.snapToNeighbours(QRect(area.right() - 100, area.top() - 40, 150, 100)),
             QPoint(area.right() - 149, area.top()));
}

void TestToolBoxLayoutDlg::keyGuyResults()
{
    // Declared before the dialog, so it is destroyed after it. The panel is given its address.
    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.attachPanel(new CPanelEditor(&page, dialog.contentWidget()));
    dialog.setStock(1, QStringLiteral("600519"));

    // A command result is not a stock: nothing changes.
    dialog.OnKeyGuyFinished(QJsonObject{{"content_type", 1}, {"setcode", 0}, {"code", "000001"}});
    QCOMPARE(stockOf(dialog), qMakePair(1, QStringLiteral("600519")));

    // The same message with content type 3 is taken as a stock: "setcode" becomes the market and
    // "code" the code.
    dialog.OnKeyGuyFinished(QJsonObject{{"content_type", 3}, {"setcode", 0}, {"code", "000001"}});
    QCOMPARE(stockOf(dialog), qMakePair(0, QStringLiteral("000001")));
    QCOMPARE(dialog.searchEdit()->text(), QStringLiteral("000001"));
}

// The search shows the dialog's stock and the panel attached holds it; a stock the
// framework does not know changes neither.
void TestToolBoxLayoutDlg::searchAndPanelShowTheDialogsStock()
{
    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    // Set before a panel is attached, so the checks below show that attachPanel() hands the
    // dialog's present stock to the panel.
    dialog.setStock(1, QStringLiteral("600519"));
    auto *panel = new CPanelEditor(&page, dialog.contentWidget());
    // Has to come before attachPanel(), as it creates the quote widget whose stock is read below.
    QVERIFY(panel->createWidget(QJsonObject{{"content", PanelFixture::quote(7, QStringLiteral("分时"))}}));
    dialog.attachPanel(panel);
    QCOMPARE(dialog.searchEdit()->text(), QStringLiteral("600519"));
    QCOMPARE(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock),
             QJsonValue(PanelFixture::stock(1, "600519")));
    QCOMPARE(QByteArray(panel->captionBar()->stock().code), QByteArray("600519"));

    dialog.setStock(1, QStringLiteral("999999"));
    QCOMPARE(stockOf(dialog), qMakePair(1, QStringLiteral("600519")));
    QCOMPARE(dialog.searchEdit()->text(), QStringLiteral("600519"));
    // A known stock is accepted again after the refused one, in another market too.
    dialog.setStock(0, QStringLiteral("000001"));
    QCOMPARE(dialog.searchEdit()->text(), QStringLiteral("000001"));
}

void TestToolBoxLayoutDlg::savedStateRoundTrip()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed relative to the free area, so the dialog lies inside it and restoring has nothing to
    // correct.
    const QRect placed(area.left() + 30, area.top() + 40, 320, 210);
    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    auto *panel = new CPanelEditor(&page, dialog.contentWidget());
    dialog.attachPanel(panel);
    dialog.setStock(1, QStringLiteral("600519"));
    dialog.setGeometry(placed);

    const QJsonObject state = dialog.saveState();
    // The panel's own description, with the dialog's four members over it.
    QJsonObject expected = panel->configure();
    expected.insert("class", "CToolBoxLayoutDlg");
    // The geometry is saved as x, y, width and height in screen coordinates, joined by commas:
    // "30,40,320,210" if the free area starts at (0, 0).
    expected.insert("geometry", QStringLiteral("%1,%2,320,210").arg(placed.x()).arg(placed.y()));
    expected.insert("setcode", 1);
    expected.insert("code", "600519");
    // Compares whole objects, so a member too many fails as well as one missing.
    QCOMPARE(state, expected);

    // What the builder does with the entry, then the dialog's part: it saves the same again.
    CToolBoxLayoutDlg restored(QByteArrayLiteral("{frame}"));
    restored.attachPanel(new CPanelEditor(&page, restored.contentWidget()));
    // The stock is given through setStock() and not left to restoreState(), whose part checked
    // here is the geometry.
    restored.setStock(state.value("setcode").toInt(), state.value("code").toString());
    restored.restoreState(state, QGuiApplication::primaryScreen());
    QCOMPARE(restored.geometry(), placed);
    QCOMPARE(restored.saveState(), state);
}

void TestToolBoxLayoutDlg::restoreGeometry_data()
{
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<bool>("withFallback");
    // The strings are screen coordinates while this column is moved by the area's origin, so the
    // fixed numbers below agree with it where the free area starts at (0, 0).
    QTest::addColumn<QRect>("expected"); // relative to the free area's top left; null: the built geometry
    QTest::addColumn<bool>("warned");    // cut, or moved back onto the screen: one warning

    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    // Must equal the minimum size restoreGeometry() sets, because zero and negative sizes are
    // raised to it.
    const QSize minimum(40, 30);
    QTest::newRow("four numbers") << "10,20,300,200" << true << QRect(10, 20, 300, 200) << false;
    QTest::newRow("more than four") << "10,20,300,200,7" << true << QRect(10, 20, 300, 200) << false;
    // A string that does not yield four ints is ignored as a whole: the built geometry stays and
    // no warning is given.
    QTest::newRow("three") << "10,20,300" << true << QRect() << false;
    QTest::newRow("not a number") << "10,x,300,200" << true << QRect() << false;
    // One more than the largest 32-bit int, so the width cannot be read.
    QTest::newRow("beyond an int") << "10,20,2147483648,200" << true << QRect() << false;
    // A null string makes restoreGeometry() leave the member out altogether.
    QTest::newRow("missing") << QString() << true << QRect() << false;
    QTest::newRow("on no screen") << "-90000,-90000,300,200" << true << QRect(0, 0, 300, 200) << true;
    // Without a fallback the primary screen takes the dialog.
    QTest::newRow("on no screen, no fallback") << "-90000,-90000,300,200" << false << QRect(0, 0, 300, 200) << true;
    QTest::newRow("huge") << "0,0,60000,60000" << true << QRect(QPoint(0, 0), area) << true;
    // 2147483000 + 100000 is past the largest int, so a right or bottom edge computed in int would
    // overflow.
    QTest::newRow("overflowing") << "2147483000,2147483000,100000,100000" << true << QRect(QPoint(0, 0), area) << true;
    QTest::newRow("overflowing, no fallback")
        << "2147483000,2147483000,100000,100000" << false << QRect(QPoint(0, 0), area) << true;
    QTest::newRow("negative") << "10,20,-300,-200" << true << QRect(QPoint(10, 20), minimum) << true;
    QTest::newRow("zero") << "10,20,0,0" << true << QRect(QPoint(10, 20), minimum) << true;
    // Partly off the screen with its caption on it: where the user left it.
    QTest::newRow("partly off screen") << "-100,50,300,200" << true << QRect(-100, 50, 300, 200) << false;
    // Its caption out of reach: moved inside the screen.
    QTest::newRow("caption above the screen") << "-100,-50,300,200" << true << QRect(0, 0, 300, 200) << true;
    // Ten rows above the screen are enough to count as out of reach. Only y is corrected, and x
    // stays 50.
    QTest::newRow("caption strip off the top") << "50,-10,300,200" << true << QRect(50, 0, 300, 200) << true;
    QTest::newRow("partly off and huge") << "-100,-50,60000,300" << true << QRect(0, 0, area.width(), 300) << true;
    // The last column is -299 + 300 - 1 = 0 and the last row is 0 as well, so just the pixel (0,
    // 0) is on the screen.
    QTest::newRow("one pixel on screen") << "-299,-199,300,200" << true << QRect(0, 0, 300, 200) << true;
    // On no screen: the top left of the free area.
    QTest::newRow("touching the screen's corner from outside")
        << "-300,-200,300,200" << true << QRect(0, 0, 300, 200) << true;
    // The last column is -300 + 300 - 1 = -1, so nothing is on the screen. Such a dialog goes to
    // the top left, and its y of 50 is not kept.
    QTest::newRow("touching the screen's left edge from outside")
        << "-300,50,300,200" << true << QRect(0, 0, 300, 200) << true;
    QTest::newRow("touching the screen's top edge from outside")
        << "50,-200,300,200" << true << QRect(0, 0, 300, 200) << true;
    QTest::newRow("wholly off screen") << "90000,10,300,200" << true << QRect(0, 0, 300, 200) << true;
}

void TestToolBoxLayoutDlg::restoreGeometry()
{
    QFETCH(QString, geometry);
    QFETCH(bool, withFallback);
    QFETCH(QRect, expected);
    QFETCH(bool, warned);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QPoint origin = area.topLeft();
    // Differs from every expected rectangle, so a dialog left alone cannot be mistaken for one
    // restored.
    const QRect built(origin + QPoint(5, 6), QSize(250, 150));

    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    dialog.setMinimumSize(40, 30);
    dialog.setGeometry(built);
    QJsonObject state{{"viewtype", 5}};
    if (!geometry.isNull())
        state.insert("geometry", geometry);
    // Means nothing for a null row. The comparison at the end uses the built geometry there.
    const QRect placed = expected.translated(origin);
    const QString warning = QStringLiteral("(viewtype 5): geometry %1 out of the screens' bounds or caption out of "
                                           "reach, %2,%3,%4,%5 used")
                                .arg(geometry)
                                .arg(placed.x())
                                .arg(placed.y())
                                .arg(placed.width())
                                .arg(placed.height());
    // Announced before restoreState(), which is the call that raises it.
    if (warned)
        TestSupport::WarningGuard::expect(warning);
    dialog.restoreState(state, withFallback ? screen : nullptr);
    HOST_VERIFY_NO_WARNINGS();
    // No longer awaited means the announced warning did arrive. The check before this one covers
    // warnings nobody announced.
    QVERIFY(!TestSupport::WarningGuard::awaits(warning));
    QCOMPARE(dialog.geometry(), expected.isNull() ? built : placed);
    if (!expected.isNull())
        QVERIFY(captionReachable(dialog.x(), dialog.y(), dialog.size(), area));
}

// An entry's own minimum or fixed size (its "toolBoxMinW" and the like reach the dialog
// before its geometry) larger than the screen: lowered to the screen's free area, the dialog
// inside that, and one warning naming the entry, its numbers and those used.
void TestToolBoxLayoutDlg::restoreGeometry_entrySizes_data()
{
    QTest::addColumn<QString>("geometry");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QRect>("expected"); // relative to the free area's top left

    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The rows rely on a screen smaller than this in both directions.
    const QSize huge(8192, 8192);
    QTest::newRow("minimum larger than the screen") << "10,20,300,200" << huge << false << QRect(QPoint(0, 0), area);
    QTest::newRow("fixed size larger than the screen") << "10,20,300,200" << huge << true << QRect(QPoint(0, 0), area);
    // Only the width is too large, so x goes from 10 to 0 while y and the height stay as saved.
    QTest::newRow("minimum wider than the screen")
        << "10,20,300,200" << QSize(8192, 30) << false << QRect(0, 20, area.width(), 200);
    // The fixed height is cut to the area and y goes from 20 to 0. The width of 300 fits, so x
    // stays 10.
    QTest::newRow("fixed height larger than the screen")
        << "10,20,300,200" << QSize(300, 8192) << true << QRect(10, 0, 300, area.height());
    QTest::newRow("minimum larger than the screen, on none")
        << "-5000,-5000,300,200" << huge << false << QRect(QPoint(0, 0), area);
    QTest::newRow("minimum that fits") << "10,20,300,200" << QSize(200, 100) << false << QRect(10, 20, 300, 200);
    // The geometry fits as it is: the minimum lowered is still told.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // Writes a rectangle relative to the free area as the screen coordinates an entry holds, so
    // these rows fit wherever the area starts.
    const auto absolute = [&free](const QRect &relative) {
        const QRect r = relative.translated(free.topLeft());
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QTest::newRow("minimum larger than the screen, geometry filling it")
        << absolute(QRect(QPoint(0, 0), area)) << huge << false << QRect(QPoint(0, 0), area);
    QTest::newRow("fixed width wider than the screen, geometry as wide")
        << absolute(QRect(0, 20, area.width(), 200)) << QSize(8192, 200) << true << QRect(0, 20, area.width(), 200);
}

void TestToolBoxLayoutDlg::restoreGeometry_entrySizes()
{
    QFETCH(QString, geometry);
    QFETCH(QSize, least);
    QFETCH(bool, fixed);
    QFETCH(QRect, expected);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QRect placed = expected.translated(area.topLeft());

    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    if (fixed)
        dialog.setFixedSize(least);
    else
        dialog.setMinimumSize(least);
    // Bounded on each axis by itself: with an area of 800x600, a minimum of 8192x30 becomes
    // 800x30.
    const QSize used = least.boundedTo(area.size());
    const QString warning =
        QStringLiteral("toolboxLayoutDlg.json: dialog \"分时\" (viewtype 5): geometry %1 with minimum "
                       "%2x%3 out of the screens' bounds or caption out of reach, %4,%5,%6,%7 with "
                       "minimum %8x%9 used")
            .arg(geometry)
            .arg(least.width())
            .arg(least.height())
            .arg(placed.x())
            .arg(placed.y())
            .arg(placed.width())
            .arg(placed.height())
            .arg(used.width())
            .arg(used.height());
    // The minimum that fits is the one row left out. It must restore silently.
    if (used != least)
        TestSupport::WarningGuard::expect(warning);
    dialog.restoreState(QJsonObject{{"viewtype", 5}, {"label", "分时"}, {"geometry", geometry}}, screen);
    HOST_VERIFY_NO_WARNINGS();
    QVERIFY(!TestSupport::WarningGuard::awaits(warning));
    QCOMPARE(dialog.geometry(), placed);
    QCOMPARE(dialog.minimumSize(), used);
    // A fixed size is a minimum and a maximum in one, so both have to be lowered for the dialog to
    // stay fixed.
    if (fixed)
        QCOMPARE(dialog.maximumSize(), used);
    // Shown, it stays so: nothing raises it to the entry's size again.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.geometry(), placed);
    // The frame, with whatever decoration the window system adds, must fit as well, not just the
    // contents.
    QVERIFY(area.contains(dialog.frameGeometry()));
}

void TestToolBoxLayoutDlg::restoreActiveState()
{
    // A new dialog for each view type, so that no property carries over. The entries have no
    // geometry, and no fallback screen is given.
    for (int viewType : {900, 901, 902}) {
        CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
        dialog.restoreState(QJsonObject{{"viewtype", viewType}}, nullptr);
        // 900 and 901 come back active and 902 does not. A property that was never set also reads
        // as false.
        QCOMPARE(dialog.property("__active_state__").toBool(), viewType != 902);
    }
}

// The dialog's one panel: its bar drags the dialog and not the panel, the stock its
// wizard chooses becomes the dialog's, and a configuration's stock and parameters reach
// its framework and trade panels, the stock becoming the dialog's too (shown in its search).
void TestToolBoxLayoutDlg::thePanelHeadsFeedsAndIsFed()
{
    // Declared first, so it outlives the dialog and the trade panel inside it.
    PanelFixture::TradeLibraryScope recording(QStringLiteral(PANELS_RECORDING_REVOD));
    QVERIFY(recording.loaded);
    PanelFixture::TestPage page;
    CToolBoxLayoutDlg dialog(QByteArrayLiteral("{frame}"));
    auto *panel = new CPanelEditor(&page, dialog.contentWidget());
    QVERIFY(panel->createWidget(PanelFixture::quoteOverRecordingTrade()));
    dialog.attachPanel(panel);
    QCOMPARE(dialog.panel(), panel);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed well inside the free area, so the drag of 40 by 5 does not meet a screen edge.
    dialog.setGeometry(area.left() + 100, area.top() + 100, 320, 240);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    CPanelCaptionBar *bar = panel->captionBar();
    const QPoint dialogAt = dialog.pos();
    const QPoint panelAt = panel->pos();
    PanelFixture::drag(bar, QPoint(20, 10), QPoint(40, 5));
    QCOMPARE(dialog.pos(), dialogAt + QPoint(40, 5));
    // A child's position is relative to its parent, so it stays the same only if the dialog moved
    // and carried the panel along.
    QCOMPARE(panel->pos(), panelAt);

    // Sent to the panel this time, not to the dialog: its choice has to travel up to the dialog.
    panel->keyguyFinished(QJsonObject{{"content_type", 3}, {"setcode", 0}, {"code", "000001"}});
    QCOMPARE(stockOf(dialog), qMakePair(0, QStringLiteral("000001")));

    const QJsonObject stock = PanelFixture::stock(1, "600000");
    dialog.takeStock(stock, QJsonObject{{"price", 10.5}});
    QCOMPARE(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock), QJsonValue(stock));
    // The full list in order: the wizard's stock first, then takeStock() passing the parameters
    // ahead of its stock. Attaching the panel while no stock was set leaves no entry. QJsonObject
    // sorts its keys, which puts "code" before "setcode".
    QCOMPARE(PanelFixture::callsOf(panel->findChild<OlmTrade::CTradeWidget *>()),
             (QStringList{R"(stock:{"code":"000001","setcode":0})", R"(param:{"price":10.5})",
                          R"(stock:{"code":"600000","setcode":1})"}));
    QCOMPARE(stockOf(dialog), qMakePair(1, QStringLiteral("600000")));
    QCOMPARE(dialog.searchEdit()->text(), QStringLiteral("600000"));
}

// The moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
HOST_TEST_MAIN(TestToolBoxLayoutDlg)
#include "tst_toolboxlayoutdlg.moc"
