// The movable dialog base: a press with any button starts a drag, every move while
// dragging follows the pointer, a release ends it.

#include "login/MovableUI.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QMouseEvent>

namespace {

void send(QWidget &w, QEvent::Type type, QPoint screen, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local = QPointF(screen - w.pos());
    QMouseEvent event(type, local, local, QPointF(screen), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void press(QWidget &w, QPoint screen, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, screen, button, button);
}

void moveTo(QWidget &w, QPoint screen, Qt::MouseButtons buttons = Qt::LeftButton)
{
    send(w, QEvent::MouseMove, screen, Qt::NoButton, buttons);
}

void release(QWidget &w, QPoint screen, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonRelease, screen, button, Qt::NoButton);
}

} // namespace

class TestMovableUI : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void dragFollowsThePointer_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void dragFollowsThePointer()
    {
        QFETCH(int, button);
        const auto b = Qt::MouseButton(button);
        CMovableUI<QDialog> dlg;
        dlg.resize(200, 100);
        dlg.move(300, 200);
        dlg.show();
        QCOMPARE(dlg.pos(), QPoint(300, 200));
        press(dlg, {310, 215}, b);
        QVERIFY(dlg.isDragging());
        QCOMPARE(dlg.dragOffset(), QPointF(10, 15));
        // No dead zone: the first small move already moves the dialog.
        moveTo(dlg, {311, 215}, b);
        QCOMPARE(dlg.pos(), QPoint(301, 200));
        moveTo(dlg, {500, 400}, b);
        QCOMPARE(dlg.pos(), QPoint(490, 385));
        release(dlg, {500, 400}, b);
        QVERIFY(!dlg.isDragging());
        // Moves after the release (with tracking on) leave the dialog alone.
        dlg.setMouseTracking(true);
        moveTo(dlg, {600, 500}, Qt::NoButton);
        QCOMPARE(dlg.pos(), QPoint(490, 385));
    }

    void dragFromTheTopLeftPixelAndNearTheScreenOrigin()
    {
        CMovableUI<QDialog> dlg;
        dlg.resize(200, 100);
        dlg.move(100, 80);
        dlg.show();
        // A press on the top-left pixel gives a null offset and still drags.
        press(dlg, {100, 80});
        QCOMPARE(dlg.dragOffset(), QPointF(0, 0));
        QVERIFY(dlg.isDragging());
        moveTo(dlg, {150, 120});
        QCOMPARE(dlg.pos(), QPoint(150, 120));
        // Targets within the start-drag distance of the screen origin are reached too.
        moveTo(dlg, {2, 1});
        QCOMPARE(dlg.pos(), QPoint(2, 1));
        moveTo(dlg, {0, 0});
        QCOMPARE(dlg.pos(), QPoint(0, 0));
        release(dlg, {0, 0});
        moveTo(dlg, {50, 50}, Qt::NoButton);
        QCOMPARE(dlg.pos(), QPoint(0, 0));
    }
};

HOST_TEST_MAIN(TestMovableUI)
#include "tst_movableui.moc"
