// Moving and resizing panels: snapping to neighbours and the page's origin, the edge
// hit test with its hover cursors, edge drags within the size limits, following the
// page's canvas size, and maximising a panel inside the page's splitters.

#include "PanelFixture.h"
#include "panels/PanelCaptionBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>

using namespace PanelFixture;

namespace {

using Sizes = QList<int>;

// A free panel of the page at that place, without content.
CPanelEditor *bare(QWidget *parent, CPanelOwner *page, const QRect &geometry)
{
    // The parent and the page are separate arguments because a panel can belong to the page yet
    // sit inside another widget. The geometry is in the parent's coordinates. Showing the panel
    // matters because snapPosition() passes over hidden neighbours.
    auto *panel = new CPanelEditor(page, parent);
    panel->setGeometry(geometry);
    panel->show();
    return panel;
}

// A mouse event at a point given in the coordinates of the panel's parent.
bool mouse(CPanelEditor *panel, QEvent::Type type, const QPoint &inParent)
{
    // The local position is worked out anew for each event, because a drag by the left or top edge
    // moves the panel under the pointer. Calling the handler directly lets the tests check its
    // return value, which tells whether the event was taken.
    const QPoint global = panel->parentWidget()->mapToGlobal(inParent);
    // Qt's convention: a move names no button of its own but lists the held ones, while a release
    // names its button and no longer lists it as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, panel->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    return panel->handleMouseEvent(panel, &event);
}

// Unlike a move sent through mouse(), this one has no button held, so it exercises the cursor
// logic and not a drag.
bool hover(CPanelEditor *panel, const QPoint &inParent)
{
    const QPoint global = panel->parentWidget()->mapToGlobal(inParent);
    QMouseEvent event(QEvent::MouseMove, panel->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    return panel->handleMouseEvent(panel, &event);
}

// An edge drag from one point to the others, released at the end.
void dragEdge(CPanelEditor *panel, const QPoint &from, const QList<QPoint> &to)
{
    // A failed QVERIFY returns from this helper only; the calling test records the failure and
    // goes on with its next line.
    QVERIFY(mouse(panel, QEvent::MouseButtonPress, from));
    for (const QPoint &point : to)
        QVERIFY(mouse(panel, QEvent::MouseMove, point));
    // With an empty list the release lands on the pressed point, which makes the drag a plain
    // click on the edge. The result is not checked here; releaseAndCancelEndTheDrag() does that.
    mouse(panel, QEvent::MouseButtonRelease, to.isEmpty() ? from : to.last());
}

// Builds the settings for createWidget(): a quote content plus the given keys. The extra keys are
// inserted last, so one of the same name replaces the default content.
QJsonObject described(const QJsonObject &extra)
{
    QJsonObject panel{{QStringLiteral("content"), quote(1, QStringLiteral("分时"))}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        panel.insert(it.key(), it.value());
    return panel;
}

// -1 stands for no cursor set.
int cursorOf(const QWidget *widget)
{
    // QWidget::cursor() returns a shape even when the widget has none of its own, so only the
    // attribute tells the two cases apart. The shapes used here are not negative, so -1 cannot
    // clash with one.
    return widget->testAttribute(Qt::WA_SetCursor) ? int(widget->cursor().shape()) : -1;
}

// The expected growth for a canvas length c above its base, in whole pixels. Multiplying before
// dividing keeps the precision, and the division drops the fraction: share(1003, 900, 50) is 5150
// / 100 = 51.
int share(int c, int base, int pct)
{
    return (c - base) * pct / 100;
}

} // namespace

// QTest runs the private slots in the order they are declared, and a slot ending in _data supplies
// the rows for its namesake. Each test builds its own page on the stack, so no panel is carried
// over to the next; only the user folder is shared.
class TestPanelMove : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir removes its folder when destroyed, so it is a member and lasts as long as the
    // test object.
    QTemporaryDir m_userDir;

private slots:
    // QTest skips the test functions when this slot fails, so none of them runs without a valid
    // folder or the library.
    void initTestCase()
    {
        // Installed before the other steps, so that warnings raised during the set-up can be
        // noticed as well.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
    }

    // Runs once after the last test, while m_userDir still exists.
    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    // --- Snapping ------------------------------------------------------------------------

    void snapsToOneNeighbour_data()
    {
        // The types must match those in QFETCH. QRect's right() is left + width - 1, hence W's
        // right edge at 599. Docking to the right or below leaves 1 free pixel, so x becomes 599 +
        // 2 = 601. Docking to the left or above leaves 2, so the panel's right edge becomes 397
        // and its x 298.
        QTest::addColumn<QRect>("proposed");
        QTest::addColumn<QPoint>("expected");

        // The neighbour W is (400, 300) to (599, 499); the proposed panel is 100 x 80.
        const QSize s(100, 80);
        // The correction is 605 - 601 = 4 pixels, within reach. The next row would need 610 - 601
        // = 9 and stays where it is. The longest correction these rows accept is 6, as in the row
        // from y 507 to 501.
        QTest::newRow("5 right of W: 1 pixel gap") << QRect(QPoint(605, 350), s) << QPoint(601, 350);
        QTest::newRow("10 right of W: too far") << QRect(QPoint(610, 350), s) << QPoint(610, 350);
        QTest::newRow("4 left of W: 2 pixel gap") << QRect(QPoint(296, 350), s) << QPoint(298, 350);
        QTest::newRow("3 above W: 2 pixel gap") << QRect(QPoint(450, 217), s) << QPoint(450, 218);
        QTest::newRow("7 below W: 1 pixel gap") << QRect(QPoint(450, 507), s) << QPoint(450, 501);
        QTest::newRow("inside near W's top-left: aligned") << QRect(QPoint(406, 303), s) << QPoint(400, 300);
        // The right edge would be 495 + 99 = 594. It moves to 598, one pixel inside W's 599, so x
        // grows by 4. On the left and top the inner alignment is exact instead, as in the row
        // before.
        QTest::newRow("inside near W's right: right edge 1 inside") << QRect(QPoint(495, 350), s) << QPoint(499, 350);
        QTest::newRow("inside near W's bottom-right") << QRect(QPoint(497, 417), s) << QPoint(499, 419);
        QTest::newRow("over W's bottom-right corner") << QRect(QPoint(596, 495), s) << QPoint(601, 501);
        QTest::newRow("over W's top-left corner") << QRect(QPoint(303, 223), s) << QPoint(298, 218);
        // Every corner region of W with two sides of r: the x and the y each pick their side.
        QTest::newRow("W's top-right, r's bottom-left") << QRect(QPoint(596, 223), s) << QPoint(601, 218);
        // The two axes use different rules at once: the right edge aligns inside W, 596 to 598,
        // while the bottom edge docks above it, 302 to 297.
        QTest::newRow("W's top-right, r's bottom-right") << QRect(QPoint(497, 223), s) << QPoint(499, 218);
        QTest::newRow("W's bottom-left, r's top-right") << QRect(QPoint(303, 495), s) << QPoint(298, 501);
        QTest::newRow("W's bottom-left, r's top-left") << QRect(QPoint(405, 495), s) << QPoint(400, 501);
        QTest::newRow("W's bottom-left, r's bottom-left inside") << QRect(QPoint(405, 417), s) << QPoint(400, 419);
        QTest::newRow("W's top-right, r's top-right inside") << QRect(QPoint(497, 305), s) << QPoint(499, 300);
        QTest::newRow("far away: unchanged") << QRect(QPoint(900, 50), s) << QPoint(900, 50);
        // Clamping to the page's origin has no reach limit: 30 pixels are corrected here, far more
        // than snapping would bridge.
        QTest::newRow("left of the page: clamped") << QRect(QPoint(-30, 40), s) << QPoint(0, 40);
        QTest::newRow("above the page: clamped") << QRect(QPoint(40, -9), s) << QPoint(40, 0);
        // Only the left and top borders of the page hold a panel back; there is no limit on the
        // right or at the bottom.
        QTest::newRow("past the page's far corner: kept") << QRect(QPoint(5000, 4000), s) << QPoint(5000, 4000);
    }

    void snapsToOneNeighbour()
    {
        // Only W can attract the proposal. The mover's own place at (20, 20) plays no part,
        // because snapPosition() works from the rectangle it is given.
        QFETCH(QRect, proposed);
        QFETCH(QPoint, expected);
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(20, 20, 100, 80));
        bare(&page, &page, QRect(400, 300, 200, 200));
        QCOMPARE(panel->snapPosition(proposed), expected);
    }

    // Corrections of different neighbours are not combined. At (207, 105) B needs 4 pixels and A
    // needs 6, so y becomes 101 and x keeps its 207, although A was within reach as well.
    void theSmallestCorrectionWins()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(700, 700, 100, 80));
        bare(&page, &page, QRect(100, 100, 100, 300));                             // A: right edge 199, docking x 201
        bare(&page, &page, QRect(240, 0, 300, 100));                               // B: bottom 99, docking y 101
        QCOMPARE(panel->snapPosition(QRect(207, 105, 100, 80)), QPoint(207, 101)); // A 6, B 4
        QCOMPARE(panel->snapPosition(QRect(205, 107, 100, 80)), QPoint(201, 107)); // A 4, B 6
    }

    // Both corrections are 4 pixels: x from 205 to 201 for a, y from 101 to 97 for b. With equal
    // distances the order of creation decides, so swapping the two calls to bare() swaps the axis
    // that moves.
    void onATieThePanelCreatedFirstWins()
    {
        const QRect a(100, 100, 100, 300); // right edge 199: the proposal lies 6 right of it
        const QRect b(210, 0, 300, 96);    // bottom 95: the proposal lies 6 below it
        const QRect proposal(205, 101, 100, 80);
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(700, 700, 100, 80));
        bare(&page, &page, a);
        bare(&page, &page, b);
        QCOMPARE(panel->snapPosition(proposal), QPoint(201, 101));

        TestPage reversed;
        reversed.show();
        CPanelEditor *mover = bare(&reversed, &reversed, QRect(700, 700, 100, 80));
        bare(&reversed, &reversed, b);
        bare(&reversed, &reversed, a);
        QCOMPARE(mover->snapPosition(proposal), QPoint(205, 97));
    }

    // The proposal needs a correction of 0 for the first neighbour. If that counted as the
    // smallest correction, the panel could slide along one neighbour without ever docking to a
    // second. The y still moves from 100 to 94 while x stays docked at 201.
    void aDockedNeighbourDoesNotHideAnother()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(700, 700, 100, 80));
        bare(&page, &page, QRect(100, 100, 100, 300)); // the proposal lies exactly docked to its right
        bare(&page, &page, QRect(150, 0, 300, 93));    // and 7 below this one
        QCOMPARE(panel->snapPosition(QRect(201, 100, 100, 80)), QPoint(201, 94));
    }

    void onlyVisiblePanelsOfTheSameParentCount()
    {
        TestPage page;
        page.show();
        auto *holder = new QWidget(&page);
        // The holder sits at the page's origin, so its coordinates equal the page's. Were its
        // panel counted, x 205 would snap to 201.
        holder->setGeometry(0, 0, 300, 300);
        holder->show();
        CPanelEditor *panel = bare(&page, &page, QRect(700, 700, 100, 80));
        // Same coordinates, but placed in another widget.
        bare(holder, &page, QRect(0, 0, 200, 200));
        CPanelEditor *hidden = bare(&page, &page, QRect(400, 0, 100, 100));
        hidden->hide();
        QCOMPARE(panel->snapPosition(QRect(205, 50, 100, 80)), QPoint(205, 50));
        QCOMPARE(panel->snapPosition(QRect(505, 50, 100, 80)), QPoint(505, 50));
        hidden->show();
        // The counter-check: the same proposal snaps by 4 pixels once the neighbour is visible, so
        // it was the hiding that kept it at 505 before.
        QCOMPARE(panel->snapPosition(QRect(505, 50, 100, 80)), QPoint(501, 50));
    }

    // Goes through the caption bar's own event handling instead of calling the panel directly. The
    // drag proposes x = 300 - 45 = 255; the neighbour's right edge is 249, so the panel docks at
    // 251.
    void captionDragSnaps()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(300, 200, 200, 150));
        bare(&page, &page, QRect(0, 0, 250, 400));
        // Global positions are used below, so the window has to be in place before the first one
        // is taken.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget *bar = panel->captionBar();
        // Kept in global coordinates, because the bar travels with the panel and a local point
        // would shift during the drag. The lambda maps it back for each event.
        const QPoint start = bar->mapToGlobal(QPoint(20, 10));
        const auto send = [bar](QEvent::Type type, const QPoint &global) {
            QMouseEvent event(
                type, bar->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, start);
        send(QEvent::MouseMove, start + QPoint(-45, 0));
        send(QEvent::MouseButtonRelease, start + QPoint(-45, 0));
        QCOMPARE(panel->pos(), QPoint(251, 200));
    }

    // --- Hit test and hover ---------------------------------------------------------------

    void hoverCursors_data()
    {
        // The points lie on the frame or 3 pixels off it on either side: right is 402 against an
        // edge at 399, top-left is 103 against 100. This covers both halves of the band around the
        // frame.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("horizontalFixed");
        QTest::addColumn<bool>("verticalFixed");
        QTest::addColumn<int>("cursor");

        // The panel is (100, 100) to (399, 299).
        const QPoint top(250, 100), topRight(399, 100), right(402, 200), bottomRight(399, 299), bottom(250, 302),
            bottomLeft(100, 299), left(97, 200), topLeft(103, 103), inside(250, 200);
        const int none = -1;
        QTest::newRow("top") << top << false << false << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << bottom << false << false << int(Qt::SizeVerCursor);
        QTest::newRow("left") << left << false << false << int(Qt::SizeHorCursor);
        QTest::newRow("right") << right << false << false << int(Qt::SizeHorCursor);
        QTest::newRow("top-right") << topRight << false << false << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << bottomLeft << false << false << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-right") << bottomRight << false << false << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-left") << topLeft << false << false << int(Qt::SizeFDiagCursor);
        QTest::newRow("inside") << inside << false << false << none;
        // A fixed policy takes its axis out of the hit test. An edge on that axis then gives no
        // cursor, and a corner falls back to the cursor of the axis that is still free.
        QTest::newRow("top, height fixed") << top << false << true << none;
        QTest::newRow("left, height fixed") << left << false << true << int(Qt::SizeHorCursor);
        QTest::newRow("top-right, height fixed") << topRight << false << true << int(Qt::SizeHorCursor);
        QTest::newRow("bottom-right, width fixed") << bottomRight << true << false << int(Qt::SizeVerCursor);
        QTest::newRow("bottom-left, width fixed") << bottomLeft << true << false << int(Qt::SizeVerCursor);
        QTest::newRow("right, width fixed") << right << true << false << none;
        QTest::newRow("bottom-right, both fixed") << bottomRight << true << true << none;
    }

    void hoverCursors()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, horizontalFixed);
        QFETCH(bool, verticalFixed);
        QFETCH(int, cursor);
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        panel->setSizePolicy(horizontalFixed ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                             verticalFixed ? QSizePolicy::Fixed : QSizePolicy::Preferred);
        // A hover is not taken even when it sets a cursor, so the event remains available to
        // others.
        QVERIFY(!hover(panel, point));
        QCOMPARE(cursorOf(panel), cursor);
    }

    void hoverLeavesTheCursorOutsideAndNeedsResizable()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        hover(panel, QPoint(250, 100));
        QCOMPARE(cursorOf(panel), int(Qt::SizeVerCursor));
        hover(panel, QPoint(250, 50)); // farther than 4 pixels out: no change
        QCOMPARE(cursorOf(panel), int(Qt::SizeVerCursor));
        // Well inside the panel the cursor is removed, whereas a point outside the band leaves it
        // as it was.
        hover(panel, QPoint(250, 200));
        QCOMPARE(cursorOf(panel), -1);

        // The resizable flag comes with the settings, so this panel needs createWidget(); the bare
        // panel above resizes without any. Its right edge is 500 + 300 - 1 = 799.
        auto *fixed = new CPanelEditor(&page, &page);
        QVERIFY(fixed->createWidget(described(json(R"({"caption_attribute": {"resizable": false}})"))));
        fixed->setGeometry(500, 100, 300, 200);
        hover(fixed, QPoint(799, 200));
        QCOMPARE(cursorOf(fixed), -1);
        // The press on the edge is still taken, but it starts no drag: the following move is
        // refused and the geometry stays.
        QVERIFY(mouse(fixed, QEvent::MouseButtonPress, QPoint(799, 200)));
        QVERIFY(!mouse(fixed, QEvent::MouseMove, QPoint(850, 200)));
        QCOMPARE(fixed->geometry(), QRect(500, 100, 300, 200));
    }

    void pressesOutsideOrInsideStartNoResize()
    {
        TestPage page;
        page.show();
        CPanelEditor *lower = bare(&page, &page, QRect(100, 100, 300, 200));
        CPanelEditor *upper = bare(&page, &page, QRect(250, 150, 300, 200));
        // Qt keeps sibling widgets in stacking order, and raising one moves it to the end of its
        // parent's children. The last direct child is therefore the topmost panel.
        QCOMPARE(page.findChildren<CPanelEditor *>(QString(), Qt::FindDirectChildrenOnly).last(), upper);

        // This point is 6 pixels left of the frame and so beyond the band. The refused move after
        // it shows that no drag was started.
        QVERIFY(!mouse(lower, QEvent::MouseButtonPress, QPoint(94, 200)));
        QVERIFY(!mouse(lower, QEvent::MouseMove, QPoint(60, 200)));
        QCOMPARE(lower->geometry(), QRect(100, 100, 300, 200));

        // Inside: not taken, but the panel comes to the top; moves never resize.
        QVERIFY(!mouse(lower, QEvent::MouseButtonPress, QPoint(200, 200)));
        QCOMPARE(page.findChildren<CPanelEditor *>(QString(), Qt::FindDirectChildrenOnly).last(), lower);
        QVERIFY(!mouse(lower, QEvent::MouseMove, QPoint(230, 230)));
        QCOMPARE(lower->geometry(), QRect(100, 100, 300, 200));
        mouse(lower, QEvent::MouseButtonRelease, QPoint(230, 230));

        // The band reaches 4 pixels outside the frame.
        QVERIFY(mouse(lower, QEvent::MouseButtonPress, QPoint(96, 200)));
        // The release is not taken, although it ends a drag whose press was.
        QVERIFY(!mouse(lower, QEvent::MouseButtonRelease, QPoint(96, 200)));
    }

    // --- Edge resize --------------------------------------------------------------------------

    void edgeDragsResize()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        // The edge follows the pointer's way: 430 - 399 = 31 pixels are added to the width.
        dragEdge(panel, QPoint(399, 200), {QPoint(430, 200)});
        QCOMPARE(panel->geometry(), QRect(100, 100, 331, 200));
        // The pointer overshoots and comes back. Only its last position counts: 310 - 299 = 11, so
        // the height is 211 and not 221.
        dragEdge(panel, QPoint(250, 299), {QPoint(250, 320), QPoint(250, 310)});
        QCOMPARE(panel->geometry(), QRect(100, 100, 331, 211));
        // Dragging the left and top edges changes position and size together, so the opposite
        // corner stays at (430, 310): the width grows by 20 and the height by 10.
        dragEdge(panel, QPoint(100, 100), {QPoint(80, 90)});
        QCOMPARE(panel->geometry(), QRect(80, 90, 351, 221));
        // A pointer 3 pixels outside the top-right corner drags that corner.
        dragEdge(panel, QPoint(433, 87), {QPoint(443, 97)});
        QCOMPARE(panel->geometry(), QRect(80, 100, 361, 211));
    }

    void edgeDragsSnap()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        bare(&page, &page, QRect(500, 50, 200, 400));
        // The right edge pulled 6 short of the neighbour docks 2 pixels from it.
        dragEdge(panel, QPoint(399, 200), {QPoint(494, 200)});
        QCOMPARE(panel->geometry().right(), 497);
        QCOMPARE(panel->geometry().left(), 100);

        TestPage other;
        other.show();
        CPanelEditor *mover = bare(&other, &other, QRect(300, 100, 200, 200));
        bare(&other, &other, QRect(0, 100, 250, 200)); // right edge 249
        // The left edge snaps to 1 pixel right of the neighbour and stays there while
        // the pointer wanders within reach.
        QVERIFY(mouse(mover, QEvent::MouseButtonPress, QPoint(300, 150)));
        QVERIFY(mouse(mover, QEvent::MouseMove, QPoint(256, 150)));
        QCOMPARE(mover->geometry(), QRect(251, 100, 249, 200));
        QVERIFY(mouse(mover, QEvent::MouseMove, QPoint(252, 150)));
        QCOMPARE(mover->geometry(), QRect(251, 100, 249, 200));
        // Leaving the reach puts the edge right under the pointer again, at 280. Adding the last
        // step to the snapped edge would give 251 + 28 = 279, so snapping must not alter the basis
        // from which the drag is counted.
        QVERIFY(mouse(mover, QEvent::MouseMove, QPoint(280, 150)));
        QCOMPARE(mover->geometry(), QRect(280, 100, 220, 200));
        mouse(mover, QEvent::MouseButtonRelease, QPoint(280, 150));
    }

    void edgeDragsKeepTheLimits()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        // A step that would break a limit is dropped, not shortened to the limit, and each axis is
        // judged by itself. Moving the left edge by 30 would leave a width of 270, below 280, so
        // nothing changes; moving it by 15 leaves 285.
        panel->setMinimumSize(280, 150);
        panel->setMaximumHeight(230);
        // Inward past the minimum width: the left edge stays, the right edge too.
        dragEdge(panel, QPoint(100, 200), {QPoint(130, 200)});
        QCOMPARE(panel->geometry(), QRect(100, 100, 300, 200));
        dragEdge(panel, QPoint(100, 200), {QPoint(115, 200)});
        QCOMPARE(panel->geometry(), QRect(115, 100, 285, 200));
        // Past the maximum height the vertical step is dropped; the horizontal one stays.
        dragEdge(panel, QPoint(399, 299), {QPoint(409, 350)});
        QCOMPARE(panel->geometry(), QRect(115, 100, 295, 200));
        // A fixed horizontal policy blocks the horizontal step only.
        panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // The right edge is now 115 + 295 - 1 = 409, so this grabs the bottom-right corner again.
        // Of the drag of (31, 21) only the height is applied, and 221 is within the maximum.
        dragEdge(panel, QPoint(409, 299), {QPoint(440, 320)});
        QCOMPARE(panel->geometry(), QRect(115, 100, 295, 221));
    }

    void releaseAndCancelEndTheDrag()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(100, 100, 300, 200));
        QVERIFY(mouse(panel, QEvent::MouseButtonPress, QPoint(399, 200)));
        QVERIFY(!mouse(panel, QEvent::MouseButtonRelease, QPoint(399, 200)));
        QVERIFY(!mouse(panel, QEvent::MouseMove, QPoint(450, 200)));
        QCOMPARE(panel->width(), 300);

        QVERIFY(mouse(panel, QEvent::MouseButtonPress, QPoint(399, 200)));
        // Set by hand so that there is a cursor for cancelMouseTracking() to remove; the press
        // alone is not relied on for one.
        panel->setCursor(Qt::SizeHorCursor);
        panel->cancelMouseTracking();
        QCOMPARE(cursorOf(panel), -1);
        QVERIFY(!mouse(panel, QEvent::MouseMove, QPoint(450, 200)));
        QCOMPARE(panel->width(), 300);
    }

    // The press is at (0, 0), which QPoint counts as null. A null position must not be read as no
    // drag in progress, neither at the start nor when the pointer returns there. The moves after
    // each of these points have to resize as usual.
    void dragAtThePageOriginKeepsGoing()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(0, 0, 300, 200));
        QVERIFY(mouse(panel, QEvent::MouseButtonPress, QPoint(0, 0)));
        QVERIFY(mouse(panel, QEvent::MouseMove, QPoint(20, 10)));
        QCOMPARE(panel->geometry(), QRect(20, 10, 280, 190));
        QVERIFY(mouse(panel, QEvent::MouseMove, QPoint(0, 0)));
        QVERIFY(mouse(panel, QEvent::MouseMove, QPoint(5, 5)));
        // With no neighbour to attract them, the edges stay at 5 and do not snap to the page's
        // origin.
        QCOMPARE(panel->geometry(), QRect(5, 5, 295, 195));
    }

    // --- Canvas size ------------------------------------------------------------------------

    void canvasWidthExamples()
    {
        // The signal passes the height first and then the width. Growth counts from 900 by 1750:
        // the width is 250 above that, so 50 percent adds 125 to the panel's width and 20 percent
        // moves it by 50.
        TestPage page;
        auto *panel = new CPanelEditor(&page, &page);
        QVERIFY(panel->createWidget(described({{"HorizontalExpand", 50}, {"HorizontalMove", 20}})));
        panel->setGeometry(100, 100, 400, 300);
        emit page.LayoutEditWidgetResize(900, 2000);
        QCOMPARE(panel->geometry(), QRect(150, 100, 525, 300));
        // Minimum and maximum are both set, which pins the panel to the computed width.
        QCOMPARE(panel->minimumWidth(), 525);
        QCOMPARE(panel->maximumWidth(), 525);
        emit page.LayoutEditWidgetResize(900, 1750);
        QCOMPARE(panel->geometry(), QRect(100, 100, 400, 300));
        emit page.LayoutEditWidgetResize(800, 1200); // counts as 900 x 1750
        QCOMPARE(panel->geometry(), QRect(100, 100, 400, 300));
    }

    void canvasHeightExample()
    {
        TestPage page;
        auto *panel = new CPanelEditor(&page, &page);
        QVERIFY(panel->createWidget(described({{"VerticalExpand", 50}, {"VerticalMove", 100}})));
        panel->setGeometry(100, 100, 400, 300);
        // 103 pixels above the base height: half is 51.5 and is cut to 51, while the full 103 go
        // into the move. It also shows that 100 percent is still a valid value.
        emit page.LayoutEditWidgetResize(1003, 1750);
        QCOMPARE(panel->geometry(), QRect(100, 203, 400, 351));
        emit page.LayoutEditWidgetResize(1000, 1750);
        QCOMPARE(panel->height(), 350);
        QCOMPARE(panel->y(), 200);
    }

    void canvasPercentagesOutOfRangeDoNothing_data()
    {
        QTest::addColumn<int>("percent");
        // The rows lie just outside the accepted range of 1 to 100 or well below it.
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -20;
        QTest::newRow("above 100") << 101;
    }

    void canvasPercentagesOutOfRangeDoNothing()
    {
        QFETCH(int, percent);
        TestPage page;
        auto *panel = new CPanelEditor(&page, &page);
        QVERIFY(panel->createWidget(described({{"HorizontalExpand", percent},
                                               {"HorizontalMove", percent},
                                               {"VerticalExpand", percent},
                                               {"VerticalMove", percent}})));
        panel->setGeometry(100, 100, 400, 300);
        // The canvas is 500 higher and 850 wider than the base, so a percentage that was wrongly
        // applied would show clearly: 101 percent would add 858 pixels to the width.
        emit page.LayoutEditWidgetResize(1400, 2600);
        QCOMPARE(panel->geometry(), QRect(100, 100, 400, 300));
        // Zero percent would leave the geometry alone even if it were applied, so this also checks
        // that the width was not pinned.
        QCOMPARE(panel->maximumWidth(), QWIDGETSIZE_MAX);
    }

    // Each size must be computed from the starting geometry. Adding up single steps would lose
    // their fractions: 50 percent of 1 pixel is 0, so twelve steps would add nothing instead of 6.
    // At i = 5 the expected rectangle is (101, 103, 402, 301).
    void canvasOnePixelStepsDoNotDrift()
    {
        TestPage page;
        auto *panel = new CPanelEditor(&page, &page);
        QVERIFY(panel->createWidget(described(
            {{"HorizontalExpand", 50}, {"HorizontalMove", 33}, {"VerticalExpand", 30}, {"VerticalMove", 75}})));
        const QRect start(100, 100, 400, 300);
        panel->setGeometry(start);
        QList<int> steps;
        for (int i = 1; i <= 12; ++i)
            steps << i;
        // The way back down to 0 must retrace the same rectangles and end exactly at the start.
        for (int i = 11; i >= 0; --i)
            steps << i;
        for (int i : qAsConst(steps)) {
            emit page.LayoutEditWidgetResize(900 + i, 1750 + i);
            const QRect expected(start.x() + share(1750 + i, 1750, 33), start.y() + share(900 + i, 900, 75),
                                 start.width() + share(1750 + i, 1750, 50), start.height() + share(900 + i, 900, 30));
            QCOMPARE(panel->geometry(), expected);
        }
        QCOMPARE(panel->geometry(), start);
    }

    // --- Maximise inside splitters -----------------------------------------------------------

    void maximiseAndRestoreInSplitters()
    {
        // The first splitter stands beside the panel and does not contain it. The second holds the
        // nested one at index 1, which holds the panel at index 1, so maximising has to work on
        // two levels.
        TestPage page;
        auto *layout = new QHBoxLayout(&page);
        auto *first = new QSplitter(Qt::Horizontal);
        first->addWidget(new QWidget);
        first->addWidget(new QWidget);
        auto *second = new QSplitter(Qt::Vertical);
        second->addWidget(new QWidget);
        auto *nested = new QSplitter(Qt::Horizontal);
        nested->setObjectName(QStringLiteral("nested"));
        nested->addWidget(new QWidget);
        // Created without a parent widget, only with its page; adding it to the splitter gives it
        // its parent.
        auto *panel = new CPanelEditor(&page);
        QVERIFY(panel->createWidget(described(json(R"({"caption_attribute": {"expandable": true}})"))));
        nested->addWidget(panel);
        second->addWidget(nested);
        layout->addWidget(first);
        layout->addWidget(second);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        first->setSizes({300, 200});
        second->setSizes({400, 400});
        nested->setSizes({250, 300});
        // QSplitter fits the requested sizes to the room it has, so the values read back, not
        // those passed to setSizes(), are what restoring must reproduce.
        const Sizes firstBefore = first->sizes(), secondBefore = second->sizes(), nestedBefore = nested->sizes();

        auto *expansion = panel->captionBar()->findChild<QPushButton *>(QStringLiteral("expansion"));
        QVERIFY(expansion && expansion->isVisible());
        expansion->click();
        QCOMPARE(first->sizes(), firstBefore); // does not hold the panel
        // A size of 0 means that the sibling is collapsed. It happens in both splitters around the
        // panel, while the panel's own branch keeps a positive size.
        QCOMPARE(second->sizes().at(0), 0);
        QVERIFY(second->sizes().at(1) > 0);
        QCOMPARE(nested->sizes().at(0), 0);
        QVERIFY(nested->sizes().at(1) > 0);

        expansion->click();
        QCOMPARE(first->sizes(), firstBefore);
        QCOMPARE(second->sizes(), secondBefore);
        QCOMPARE(nested->sizes(), nestedBefore);

        // A splitter added while maximised has no saved state and keeps its own.
        panel->onClickMaxMin();
        auto *added = new QSplitter(Qt::Vertical);
        added->addWidget(new QWidget);
        added->addWidget(new QWidget);
        // Not laid out yet, so the other splitters keep their lengths.
        layout->addWidget(added);
        added->setSizes({100, 300});
        const Sizes addedBefore = added->sizes();
        panel->onClickMaxMin();
        QCOMPARE(second->sizes(), secondBefore);
        QCOMPARE(nested->sizes(), nestedBefore);
        QCOMPARE(added->sizes(), addedBefore);
    }

    // The panel's parent is the page itself, so there is no splitter to collapse. Both the
    // maximising and the restoring call must cope with that and leave the geometry alone.
    void maximiseOutsideSplittersChangesNothing()
    {
        TestPage page;
        page.show();
        CPanelEditor *panel = bare(&page, &page, QRect(10, 10, 200, 100));
        panel->onClickMaxMin();
        panel->onClickMaxMin();
        QCOMPARE(panel->geometry(), QRect(10, 10, 200, 100));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included here,
// after the class definition.
HOST_TEST_MAIN(TestPanelMove)
#include "tst_panelmove.moc"
