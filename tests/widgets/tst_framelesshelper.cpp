// Frameless window helper: moving by the top band, resizing by edges and corners with
// the matching cursors, rubber bands, and registration that survives the widget's or
// the band's destruction.

#include "support/TestSupport.h"
#include "widgets/FramelessHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>

#include <memory>

namespace {
// Sends a mouse event to the widget at a point given in its parent's coordinates
// (global coordinates for a top-level widget), so the helper's filter sees it.
void sendAt(QWidget *w, QEvent::Type type, const QPoint &parentPoint, Qt::MouseButton button = Qt::LeftButton)
{
    // A top-level geometry is in screen coordinates and a child's is in its parent's. For a child
    // at (100, 100) the parent point (200, 110) becomes (100, 10). The conversion is made for each
    // event, because the widget may have moved since the last one while the given points stay
    // fixed.
    const QPoint local = w->isWindow() ? parentPoint - w->geometry().topLeft() : w->mapFromParent(parentPoint);
    const bool release = type == QEvent::MouseButtonRelease;
    // Follows Qt's convention: a move names no button of its own and reports the held ones in
    // buttons(), while a release names its button and no longer lists it as held.
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    Qt::MouseButtons held = release ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, w->mapToGlobal(local), which, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A move with no button held, which the helper answers with a cursor and not with a drag.
void hover(QWidget *w, const QPoint &parentPoint)
{
    const QPoint local = w->isWindow() ? parentPoint - w->geometry().topLeft() : w->mapFromParent(parentPoint);
    QMouseEvent event(QEvent::MouseMove, local, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Presses, moves to the half-way point, then to the end. A drag from (299, 175) to (329, 185)
// passes through (314, 180). With release set to false the drag stays open, so the caller can look
// at the state before it is applied.
void drag(QWidget *w, const QPoint &from, const QPoint &to, bool release = true)
{
    sendAt(w, QEvent::MouseButtonPress, from);
    sendAt(w, QEvent::MouseMove, (from + to) / 2);
    sendAt(w, QEvent::MouseMove, to);
    if (release)
        sendAt(w, QEvent::MouseButtonRelease, to);
}

// Qt keeps WA_SetCursor on windows after unsetCursor(); their cursor falls back to the arrow.
bool hasOwnCursor(QWidget *w)
{
    // For a child the attribute is enough, since unsetCursor() clears it there.
    return w->isWindow() ? w->cursor().shape() != Qt::ArrowCursor : w->testAttribute(Qt::WA_SetCursor);
}

// A 200 x 150 child at (100, 100) of a large container, minimum 50 x 40.
struct Scene
{
    QWidget container;
    QWidget *widget;
    // Declared after the container, so it is destroyed first, while the attached widget still
    // exists.
    FramelessHelper helper;
    Scene()
    {
        container.resize(800, 600);
        widget = new QWidget(&container);
        widget->setGeometry(100, 100, 200, 150);
        // The limit that the two "below minimum" rows of resizeByEdges_data() run into.
        widget->setMinimumSize(50, 40);
        helper.attachWidget(widget);
        // A rubber band only shows (and is applied) in a visible window.
        container.show();
    }
    // Uses the widget's place at the time of the call. After a move or resize the same arguments
    // give another container point, so a test that needs the starting point again keeps it in a
    // variable.
    QPoint at(int x, int y) const { return widget->mapToParent(QPoint(x, y)); }
    // The bands are children of the widget's parent, so they can be counted here without asking
    // the helper.
    int bands() const { return container.findChildren<QRubberBand *>().size(); }
};
} // namespace

class TestFramelessHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    // Margin and move area height are static and so shared by all helpers. Zero must leave them at
    // 5 and 30, and the points used by the other tests rely on those two numbers.
    void sharedValuesIgnoreZero()
    {
        QCOMPARE(FramelessHelper::resizeMargin(), 5);
        QCOMPARE(FramelessHelper::moveAreaHeight(), 30);
        FramelessHelper::setResizeMargin(0);
        FramelessHelper::setMoveAreaHeight(0);
        QCOMPARE(FramelessHelper::resizeMargin(), 5);
        QCOMPARE(FramelessHelper::moveAreaHeight(), 30);
        FramelessHelper helper;
        QVERIFY(helper.isMoveEnabled() && helper.isResizeEnabled());
        QVERIFY(helper.rubberBandWhileMoving() && helper.rubberBandWhileResizing());
    }

    void hoverCursors_data()
    {
        QTest::addColumn<QPoint>("local");
        QTest::addColumn<int>("shape");
        QTest::newRow("top-left") << QPoint(2, 2) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(199, 149) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right") << QPoint(198, 1) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << QPoint(1, 148) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left") << QPoint(0, 75) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(195, 75) << int(Qt::SizeHorCursor);
        // The margin includes its own distance: y = 5 is still border, while x = 6 in the last row
        // is already inside. On the far side x = 195 counts too, being 200 - 195 = 5 from the
        // width.
        QTest::newRow("top") << QPoint(100, 5) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(100, 147) << int(Qt::SizeVerCursor);
        // A shape of -1 means that the widget must have no cursor of its own.
        QTest::newRow("inside") << QPoint(100, 75) << -1;
        QTest::newRow("just inside the margin") << QPoint(6, 75) << -1;
    }

    void hoverCursors()
    {
        QFETCH(QPoint, local);
        QFETCH(int, shape);
        Scene s;
        hover(s.widget, s.at(local.x(), local.y()));
        if (shape < 0) {
            QVERIFY(!hasOwnCursor(s.widget));
        } else {
            QVERIFY(hasOwnCursor(s.widget));
            QCOMPARE(int(s.widget->cursor().shape()), shape);
            // Back inside, the cursor is given back.
            hover(s.widget, s.at(100, 75));
            QVERIFY(!hasOwnCursor(s.widget));
        }
    }

    void leaveAndDisabledResizeDropTheCursor()
    {
        Scene s;
        hover(s.widget, s.at(0, 75));
        QVERIFY(hasOwnCursor(s.widget));
        // Sent by hand, so the result does not depend on where the real cursor is.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(s.widget, &leave);
        QVERIFY(!hasOwnCursor(s.widget));

        // Switching resizing off also stops the border cursors, although the widget stays
        // attached.
        s.helper.setResizeEnabled(false);
        hover(s.widget, s.at(0, 75));
        QVERIFY(!hasOwnCursor(s.widget));
    }

    // The press point is in widget coordinates, the expected rectangle in container coordinates.
    // The delta is the whole way of the drag, of which an edge uses only its own direction.
    void resizeByEdges_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // The 10 pixels downwards have no effect on the right edge: the width becomes 200 + 30 =
        // 230 and the height stays 150.
        QTest::newRow("right") << QPoint(199, 75) << QPoint(30, 10) << QRect(100, 100, 230, 150);
        // The opposite edge stands still: x goes from 100 to 80 and the width from 200 to 220, so
        // the right side remains at 300.
        QTest::newRow("left") << QPoint(0, 75) << QPoint(-20, 0) << QRect(80, 100, 220, 150);
        QTest::newRow("bottom") << QPoint(100, 149) << QPoint(0, 25) << QRect(100, 100, 200, 175);
        QTest::newRow("top") << QPoint(100, 0) << QPoint(0, -10) << QRect(100, 90, 200, 160);
        QTest::newRow("bottom-right") << QPoint(199, 149) << QPoint(20, 10) << QRect(100, 100, 220, 160);
        // This point lies within the margin and also within the top 30 pixels. Resizing comes
        // first, so the size changes and not just the position.
        QTest::newRow("top-left, also in the move area") << QPoint(0, 0) << QPoint(-10, -10) << QRect(90, 90, 210, 160);
        QTest::newRow("top-right") << QPoint(199, 0) << QPoint(10, 20) << QRect(100, 120, 210, 130);
        QTest::newRow("bottom-left") << QPoint(0, 149) << QPoint(10, -20) << QRect(110, 100, 190, 130);
        // drag() stops half-way first: a step below the minimum, or one that would turn the
        // rectangle inside out, keeps what the half-way step gave.
        QTest::newRow("below minimum width keeps the width")
            << QPoint(199, 75) << QPoint(-170, 0) << QRect(100, 100, 115, 150);
        // The half-way step of 65 gives top 165 and height 85. The full 130 would leave a height
        // of 20, below the minimum of 40, so that step is dropped. The width row works alike: 200
        // - 85 = 115 is kept and 200 - 170 = 30 is not.
        QTest::newRow("below minimum height keeps the height")
            << QPoint(100, 0) << QPoint(0, 130) << QRect(100, 165, 200, 85);
        // Half-way the left edge is at 100 + 130 = 230, leaving a width of 70. The full way would
        // put it at 360, beyond the right side at 300.
        QTest::newRow("left past the right edge") << QPoint(0, 75) << QPoint(260, 0) << QRect(230, 100, 70, 150);
    }

    void resizeByEdges()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        // Both ways of resizing must end in the same rectangle. Without a band the widget follows
        // each move; with one it keeps its geometry until the release.
        for (bool band : {false, true}) {
            Scene s;
            s.helper.setRubberBandWhileResizing(band);
            const QPoint from = s.at(press.x(), press.y());
            drag(s.widget, from, from + delta, false);
            if (band)
                QCOMPARE(s.widget->geometry(), QRect(100, 100, 200, 150));
            else
                QCOMPARE(s.widget->geometry(), expected);
            sendAt(s.widget, QEvent::MouseButtonRelease, from + delta);
            QCOMPARE(s.widget->geometry(), expected);
        }
    }

    void moveByTheTopBand()
    {
        Scene s;
        s.helper.setRubberBandWhileMoving(false);
        // y = 10 is beyond the 5 pixel margin and inside the 30 pixel move area, so this is a
        // move: (100, 100) + (50, 40) = (150, 140).
        drag(s.widget, s.at(100, 10), s.at(100, 10) + QPoint(50, 40));
        QCOMPARE(s.widget->geometry(), QRect(150, 140, 200, 150));

        // Below the move area nothing moves.
        drag(s.widget, s.at(100, 80), s.at(100, 80) + QPoint(50, 40));
        QCOMPARE(s.widget->geometry(), QRect(150, 140, 200, 150));

        // A right-button drag is ignored.
        const QPoint from = s.at(100, 10);
        // The press decides whether a drag begins. Since this one is not with the left button, the
        // following move must not shift the widget.
        sendAt(s.widget, QEvent::MouseButtonPress, from, Qt::RightButton);
        sendAt(s.widget, QEvent::MouseMove, from + QPoint(30, 30), Qt::RightButton);
        QCOMPARE(s.widget->pos(), QPoint(150, 140));

        s.helper.setMoveEnabled(false);
        drag(s.widget, s.at(100, 10), s.at(100, 10) + QPoint(50, 40));
        QCOMPARE(s.widget->pos(), QPoint(150, 140));
    }

    void moveWithRubberBandJumpsOnRelease()
    {
        Scene s;
        const QPoint from = s.at(100, 10);
        drag(s.widget, from, from + QPoint(-60, 30), false);
        QCOMPARE(s.widget->pos(), QPoint(100, 100));
        QRubberBand *band = s.container.findChild<QRubberBand *>();
        QVERIFY(band && band->isVisible());
        // The band shares the widget's parent, so both rectangles are in the same coordinates:
        // (100 - 60, 100 + 30) = (40, 130), with the widget's own size.
        QCOMPARE(band->geometry(), QRect(40, 130, 200, 150));
        sendAt(s.widget, QEvent::MouseButtonRelease, from + QPoint(-60, 30));
        QVERIFY(!band->isVisible());
        QCOMPARE(s.widget->geometry(), QRect(40, 130, 200, 150));
    }

    // The same corner drag resizes to 210 x 160 in resizeByEdges(). With resizing off the press
    // falls through to the move area, so the size stays and only the position changes.
    void borderInMoveAreaMovesWhenResizeIsOff()
    {
        Scene s;
        s.helper.setRubberBandWhileMoving(false);
        s.helper.setResizeEnabled(false);
        const QPoint from = s.at(0, 0);
        drag(s.widget, from, from + QPoint(-10, -10));
        QCOMPARE(s.widget->geometry(), QRect(90, 90, 200, 150));
    }

    void rubberBandsFollowTheBits()
    {
        Scene s;
        auto *second = new QWidget(&s.container);
        s.helper.attachWidget(second);
        // Attaching twice must not add a second band. The two bands counted next belong to the
        // scene's widget and to this one.
        s.helper.attachWidget(second);
        QCOMPARE(s.bands(), 2);
        s.helper.setRubberBandWhileMoving(false);
        // Moving and resizing share one band per widget, so it stays as long as either of them
        // uses it and goes only when both are off.
        QCOMPARE(s.bands(), 2);
        s.helper.setRubberBandWhileResizing(false);
        QCOMPARE(s.bands(), 0);
        s.helper.setRubberBandWhileMoving(true);
        // Switching a bit on again gives a band to every widget already attached, without
        // attaching it anew.
        QCOMPARE(s.bands(), 2);
        s.helper.detachWidget(second);
        QCOMPARE(s.bands(), 1);
    }

    void maximisedWidgetShowsNoResizeCursor()
    {
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(200, 200, 300, 200);
        FramelessHelper helper;
        helper.attachWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        hover(&window, window.geometry().topLeft() + QPoint(1, 100));
        QVERIFY(hasOwnCursor(&window));
        QCOMPARE(window.cursor().shape(), Qt::SizeHorCursor);

        window.setWindowState(Qt::WindowMaximized);
        // The window system may maximise the window some time after the request, so the state is
        // polled. The next hover point is then taken from the new geometry.
        QTRY_VERIFY(window.isMaximized());
        hover(&window, window.geometry().topLeft() + QPoint(1, 100));
        QVERIFY(!hasOwnCursor(&window));
    }

    void topLevelWindowMovesInGlobalCoordinates()
    {
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(200, 200, 300, 200);
        FramelessHelper helper;
        helper.setRubberBandWhileMoving(false);
        helper.attachWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint from = window.geometry().topLeft() + QPoint(150, 10);
        drag(&window, from, from + QPoint(40, 25));
        // The expected place is (200 + 40, 200 + 25). It is polled because a top-level move can
        // take effect late.
        QTRY_COMPARE(window.pos(), QPoint(240, 225));
    }

    void detachRestoresTheWidget()
    {
        const Qt::WindowFlags original = Qt::Window | Qt::FramelessWindowHint;
        QWidget window(nullptr, original);
        window.resize(300, 200);
        FramelessHelper helper;
        helper.attachWidget(&window);
        QVERIFY(helper.isAttached(&window));
        // Without mouse tracking Qt delivers moves only while a button is held, and the border
        // cursors would never be updated.
        QVERIFY(window.hasMouseTracking());
        QVERIFY(window.testAttribute(Qt::WA_Hover));
        QCOMPARE(window.windowFlags(), original);

        // Changed while attached: detaching brings back the flags found when the widget was
        // attached, so the added hint is lost.
        window.setWindowFlags(original | Qt::WindowStaysOnTopHint);
        helper.detachWidget(&window);
        // A second detach must do nothing, in particular not undo what the first one restored.
        helper.detachWidget(&window);
        QVERIFY(!helper.isAttached(&window));
        QCOMPARE(window.windowFlags(), original);
        QVERIFY(!window.hasMouseTracking());
        QVERIFY(!window.testAttribute(Qt::WA_Hover));

        // No longer watched: hovering the border sets no cursor.
        hover(&window, window.geometry().topLeft() + QPoint(1, 100));
        QVERIFY(!hasOwnCursor(&window));
    }

    void destroyingTheHelperRestoresWidgets()
    {
        Scene s;
        // A helper of its own, apart from the scene's, so it can be destroyed while its widget
        // lives on.
        auto helper = std::make_unique<FramelessHelper>();
        auto *other = new QWidget(&s.container);
        other->setGeometry(400, 100, 100, 100);
        helper->attachWidget(other);
        helper.reset();
        QVERIFY(!other->hasMouseTracking());
        QVERIFY(!other->testAttribute(Qt::WA_Hover));
        // The press lands at (50, 5) inside the widget, in the margin and in the move area alike.
        // A filter left behind would therefore move or resize it.
        drag(other, QPoint(450, 105), QPoint(480, 135));
        QCOMPARE(other->pos(), QPoint(400, 100));
    }

    void destroyingAWatchedWidget()
    {
        Scene s;
        auto *second = new QWidget(&s.container);
        second->setGeometry(400, 100, 100, 100);
        s.helper.attachWidget(second);
        delete second;
        QVERIFY(!s.helper.isAttached(second));
        // The band of the deleted widget must go with it, although its parent, the container, is
        // still there.
        QCOMPARE(s.bands(), 1);
        // The helper keeps working for the others and for its settings.
        s.helper.setRubberBandWhileMoving(false);
        s.helper.setRubberBandWhileResizing(false);
        // Switching both bits off and one on again removes and recreates the bands, which has to
        // work after a watched widget has gone.
        s.helper.setRubberBandWhileResizing(true);
        drag(s.widget, s.at(199, 75), s.at(199, 75) + QPoint(10, 0));
        QCOMPARE(s.widget->width(), 210);

        // The widget goes in the middle of a drag.
        sendAt(s.widget, QEvent::MouseButtonPress, s.at(100, 10));
        delete s.widget;
        // The container has already lost this child, and clearing the pointer keeps anything later
        // from using it.
        s.widget = nullptr;
        QCOMPARE(s.bands(), 0);
    }

    void bandDestroyedWithItsParent()
    {
        // Declared before the container, so here the helper outlives both the widget and the
        // band's parent.
        FramelessHelper helper;
        auto container = std::make_unique<QWidget>();
        container->resize(400, 300);
        auto *inner = new QWidget(container.get());
        inner->setGeometry(10, 10, 100, 100);
        helper.attachWidget(inner);
        QCOMPARE(container->findChildren<QRubberBand *>().size(), 1);
        container.reset();
        QVERIFY(!helper.isAttached(inner));
        // With both bits off the helper gives up its bands, one of which was already deleted along
        // with the container.
        helper.setRubberBandWhileMoving(false);
        helper.setRubberBandWhileResizing(false);

        // The band alone can go too (its parent's children are cleared by their owner).
        QWidget holder;
        holder.resize(400, 300);
        auto *widget = new QWidget(&holder);
        widget->setGeometry(10, 10, 100, 100);
        // Moving stays off from above, so this bit alone makes attachWidget() create the band that
        // is deleted next.
        helper.setRubberBandWhileResizing(true);
        helper.attachWidget(widget);
        delete holder.findChild<QRubberBand *>();
        // Resizing then acts on the widget itself.
        drag(widget, QPoint(109, 50), QPoint(129, 50));
        // The press at (109, 50) is column 99 of a widget 100 wide, its right edge, so 20 pixels
        // make it 120.
        QCOMPARE(widget->width(), 120);
        // Detaching must also cope with a band that no longer exists.
        helper.detachWidget(widget);
    }

    void helperOwnedByTheWidget()
    {
        QPointer<FramelessHelper> helper;
        {
            QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
            // As a child of the window the helper is destroyed in the course of the window's own
            // destruction, while that window is still attached to it.
            helper = new FramelessHelper(&window);
            helper->attachWidget(&window);
        }
        // QPointer turns null when its object is destroyed, which shows that the helper went with
        // the window.
        QVERIFY(helper.isNull());
    }
};

HOST_TEST_MAIN(TestFramelessHelper)
#include "tst_framelesshelper.moc"
