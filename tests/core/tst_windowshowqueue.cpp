// The queue that shows a restore's windows: one window per turn of the event loop, so that
// what was queued meanwhile (an event posted as one window shows) is handled before the next
// shows; in the order queued, a window due later holding back those after it; a window
// deleted before its turn passed over; the end of the queue announced once.

#include "support/TestSupport.h"

#include "core/WindowShowQueue.h"

#include <QEvent>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// Watches the windows' show events: at each it notes how many of the events it posted at the
// earlier shows have been handled, then posts one more.
class ShowTurns : public QObject
{
public:
    QList<QObject *> shown;
    QList<int> handledAtShow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            shown.append(watched);
            handledAtShow.append(m_handled);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        return false;
    }
    void customEvent(QEvent *) override { ++m_handled; }

private:
    int m_handled = 0;
};

void showNormally(QWidget &window)
{
    window.show();
}

} // namespace

class TestWindowShowQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void showsOneWindowPerTurnInOrder()
    {
        CWindowShowQueue queue;
        QSignalSpy drained(&queue, &CWindowShowQueue::drained);
        ShowTurns turns;
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int i = 0; i < 4; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->installEventFilter(&turns);
            queue.enqueue(windows.back().get(), showNormally);
        }
        QCOMPARE(queue.pending(), 4);
        QVERIFY(turns.shown.isEmpty());

        QTRY_COMPARE(turns.shown.size(), 4);
        QCOMPARE(turns.shown,
                 (QList<QObject *>{windows[0].get(), windows[1].get(), windows[2].get(), windows[3].get()}));
        // Each window showed after the event posted at the one before had been handled.
        QCOMPARE(turns.handledAtShow, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(queue.pending(), 0);
        QCOMPARE(drained.count(), 1);
    }

    // A window queued to show later holds back those queued after it; deleted before its
    // turn, it is passed over and the next shows.
    void aLaterWindowHoldsBackTheNextUntilItGoes()
    {
        constexpr int muchLaterMs = 600000;
        CWindowShowQueue queue;
        QSignalSpy drained(&queue, &CWindowShowQueue::drained);
        auto later = std::make_unique<QWidget>();
        QWidget next;
        queue.enqueue(later.get(), showNormally, muchLaterMs);
        queue.enqueue(&next, showNormally);
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!later->isVisible());
        QVERIFY(!next.isVisible());
        QCOMPARE(queue.pending(), 2);

        later.reset();
        QTRY_VERIFY(next.isVisible());
        QCOMPARE(queue.pending(), 0);
        QCOMPARE(drained.count(), 1);
    }

    // Showing a window may queue another: it takes its own turn after the ones before it.
    void aWindowQueuedWhileShowingWaitsItsTurn()
    {
        CWindowShowQueue queue;
        ShowTurns turns;
        QWidget first;
        QWidget second;
        QWidget third;
        for (QWidget *window : {&first, &second, &third})
            window->installEventFilter(&turns);
        queue.enqueue(&first, [&](QWidget &window) {
            window.show();
            queue.enqueue(&third, showNormally);
        });
        queue.enqueue(&second, showNormally);
        QTRY_COMPARE(turns.shown.size(), 3);
        QCOMPARE(turns.shown, (QList<QObject *>{&first, &second, &third}));
        QCOMPARE(turns.handledAtShow, (QList<int>{0, 1, 2}));
    }
};

HOST_TEST_MAIN(TestWindowShowQueue)
#include "tst_windowshowqueue.moc"
