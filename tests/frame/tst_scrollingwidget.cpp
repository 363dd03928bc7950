// The service-status toast: where it rises and stays, how it holds and fades,
// following the primary window, and what its service list says.

#include "frame/ScrollingWidget.h"
#include "support/FakeHost.h"
#include "support/TestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

ConnectionInfo service(int type, int status)
{
    ConnectionInfo info;
    info.type = type;
    info.status = status;
    return info;
}

// The toast's corner as the primary window's geometry gives it (inclusive edges).
QRect restingPlace(const QRect &window)
{
    // QRect::right() and bottom() name the last pixel inside, not one past it. For a window at
    // (100, 80) sized 1200x800 they are 1299 and 879, so the toast rests at (998, 656) and its
    // lowest row is 855, 24 above the window's.
    return QRect(window.right() - 300 - 1, window.bottom() - 223, 300, 200);
}

} // namespace

// Most tests stop the toast's timers and call its tick handlers directly, so the rise, hold and
// fade run in a fixed number of steps and not in real time. The toast takes its place from a fake
// primary window that is built anew for each test.
class TestScrollingWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::FakeMainWindow> m_primary;

    // Read afresh on each call, because tests move the window. geometry() leaves out any window
    // frame while move() places the frame, so expected positions come from here and not from the
    // numbers given to move().
    QRect primaryGeometry() const { return m_primary->window.geometry(); }

    // Pops the toast up and plays the rise tick by tick.
    static void rise(CScrollingWidget &toast)
    {
        toast.popup();
        // With the timer stopped, only the loop below advances the rise. Height goes from 1 to 200
        // at a pixel a tick, so 200 ticks are enough, and a tick after arrival must leave the
        // toast at its target.
        toast.riseTimer()->stop();
        for (int tick = 0; tick < 200; ++tick)
            toast.onRiseTimer();
        QCOMPARE(toast.pos(), toast.targetPosition());
    }

    // Stops the timers and plays the hold and the fade tick by tick.
    static void holdOut(CScrollingWidget &toast)
    {
        toast.holdTimer()->stop();
        // The fade timer must be running by the fifth hold tick. It is then stopped too, so the
        // caller plays the fade itself through onFadeTimer().
        for (int i = 0; i < 5; ++i)
            toast.onHoldTimer();
        QVERIFY(toast.fadeTimer()->isActive());
        toast.fadeTimer()->stop();
    }

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void init()
    {
        m_primary = std::make_unique<TestSupport::FakeMainWindow>();
        m_primary->window.setGeometry(100, 80, 1200, 800);
        m_primary->window.show();
    }

    void cleanup()
    {
        // The window goes before the warning check, so its teardown is covered as well. Toasts are
        // locals of the test functions and are already destroyed by now.
        m_primary.reset();
        HOST_VERIFY_NO_WARNINGS();
    }

    void construction_captionAndTitle()
    {
        CScrollingWidget toast;
        QCOMPARE(toast.windowTitle(), QStringLiteral("警告"));
        QVERIFY(toast.windowFlags() & Qt::FramelessWindowHint);
        CCaptionBar *caption = toast.captionBar();
        QCOMPARE(caption->moveMode(), int(CCaptionBar::FixedWindow));
        QCOMPARE(caption->effectiveBackgroundKey(), QStringLiteral("CScrollingCaptionBg"));
        QVERIFY(caption->closeButton());
        QVERIFY(caption->logoButton());
        QVERIFY(!caption->minimizeButton());
        QVERIFY(!caption->maximizeButton());
        QCOMPARE(caption->titleLabel()->text(), QStringLiteral("警告"));
        // Stay is off by default, so a test that wants the toast to remain after the rise has to
        // call setStay(true) first.
        QVERIFY(!toast.isStay());
        QCOMPARE(toast.fadeOpacity(), 1.0);
    }

    void popup_risesFromTheCornerAndStays()
    {
        CScrollingWidget toast;
        toast.setStay(true);
        toast.popup();
        const QRect window = primaryGeometry();
        QVERIFY(toast.isVisible());
        QCOMPARE(toast.size(), QSize(300, 1));
        QCOMPARE(toast.pos(), QPoint(window.right() - 301, window.bottom() - 24));
        QCOMPARE(toast.targetPosition(), restingPlace(window).topLeft());

        // One tick: a pixel higher and a pixel taller, the bottom edge where it was.
        toast.riseTimer()->stop();
        toast.onRiseTimer();
        QCOMPARE(toast.geometry(), QRect(window.right() - 301, window.bottom() - 24, 300, 2));
        // Hands the rest of the rise back to the real timer. At 5 ms a tick it takes about a
        // second, well within QTRY_VERIFY's default five-second wait, and the timer has to stop
        // itself on arrival.
        toast.riseTimer()->start(5);

        QTRY_VERIFY(!toast.riseTimer()->isActive());
        QCOMPARE(toast.geometry(), restingPlace(window));
        QCOMPARE(toast.currentHeight(), 200);
        // Stay mode: no hold, no fade.
        QVERIFY(!toast.holdTimer()->isActive());
        QVERIFY(!toast.fadeTimer()->isActive());
        QVERIFY(toast.isVisible());
    }

    void withoutStay_holdsAndFadesOverElevenTicks()
    {
        CScrollingWidget toast;
        QSignalSpy closed(&toast, &CScrollingWidget::SignalWidgetClose);
        // The second round shows that hiding leaves no state behind: hold and fade run in full
        // again, and the spy's running total grows by one per round.
        for (int round = 0; round < 2; ++round) {
            rise(toast);
            QVERIFY(toast.holdTimer()->isActive());
            QCOMPARE(toast.holdTimer()->interval(), 1000);
            holdOut(toast);
            QCOMPARE(toast.fadeOpacity(), 1.0);
            for (int tick = 1; tick <= 10; ++tick) {
                toast.onFadeTimer();
                QVERIFY2(toast.isVisible(), qPrintable(QString::number(tick)));
            }
            // Each tick takes 0.1 off, but 0.1 has no exact binary form, so ten subtractions from
            // 1.0 leave about 1.4e-16 instead of zero. The toast is therefore still visible after
            // tick ten and closes on the eleventh.
            QVERIFY(toast.fadeOpacity() > 0.0 && toast.fadeOpacity() < 0.01);
            toast.onFadeTimer();
            QVERIFY(!toast.isVisible());
            QCOMPARE(closed.count(), round + 1);
            // A second pop-up starts again at full opacity.
        }
    }

    void hover_bringsTheToastBackDuringTheFade()
    {
        CScrollingWidget toast;
        rise(toast);
        holdOut(toast);
        toast.onFadeTimer();
        toast.onFadeTimer();
        QVERIFY(qAbs(toast.fadeOpacity() - 0.8) < 1e-9);

        QEvent enter(QEvent::Enter);
        // sendEvent() delivers at once, so the hover state is set before the next line. Entering
        // alone does not restore the opacity; the next fade tick does, jumping from 0.8 to 1.0.
        QApplication::sendEvent(&toast, &enter);
        QVERIFY(toast.isHovered());
        toast.onFadeTimer();
        QCOMPARE(toast.fadeOpacity(), 1.0);
        QCOMPARE(toast.windowOpacity(), 1.0);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&toast, &leave);
        QVERIFY(!toast.isHovered());
        // Once the pointer has left, the fade starts over from full opacity, giving 0.9 and not
        // 0.7.
        toast.onFadeTimer();
        QVERIFY(qAbs(toast.fadeOpacity() - 0.9) < 1e-9);
        QVERIFY(toast.isVisible());
    }

    void followsThePrimaryWindowWhileVisible()
    {
        CScrollingWidget toast;
        toast.setStay(true);
        rise(toast);
        m_primary->window.move(40, 30);
        // The toast may follow only once events have run, so this retries, and both sides are
        // evaluated again on each try.
        QTRY_COMPARE(toast.geometry(), restingPlace(primaryGeometry()));

        // Hidden, it stays where it was.
        toast.close();
        const QPoint before = toast.pos();
        m_primary->window.move(300, 200);
        // Lets pending move events arrive first; without this the position could look unchanged
        // merely because nothing had been delivered yet.
        QCoreApplication::processEvents();
        QCOMPARE(toast.pos(), before);
    }

    void closeOnlyHides()
    {
        CScrollingWidget toast;
        toast.setStay(true);
        rise(toast);
        QSignalSpy closed(&toast, &CScrollingWidget::SignalWidgetClose);
        toast.captionBar()->closeButton()->click();
        QVERIFY(!toast.isVisible());
        QCOMPARE(closed.count(), 1);
        // The toast lives on the stack here and is popped up again below, so closing must not let
        // Qt delete it.
        QVERIFY(!toast.testAttribute(Qt::WA_DeleteOnClose));
        rise(toast);
        QCOMPARE(toast.geometry(), restingPlace(primaryGeometry()));
    }

    void withoutPrimaryWindow_nothingPopsOrMoves()
    {
        CScrollingWidget toast;
        // The toast is built while the window exists and then loses it, so popup() and
        // reposition() have to look for the window when called and do nothing if it is gone.
        m_primary.reset();
        toast.popup();
        QVERIFY(!toast.isVisible());
        QVERIFY(!toast.riseTimer()->isActive());
        const QPoint before = toast.pos();
        toast.reposition();
        QCOMPARE(toast.pos(), before);
    }

    void serviceStates_alarmAndTexts()
    {
        CScrollingWidget toast;
        toast.setStay(true);
        toast.setServiceStates(ConnectionTable());
        QVERIFY(!toast.isAlarm());
        QCOMPARE(toast.headline(), QStringLiteral("系统工作正常"));

        // Status 1 and status 0 both leave the alarm off; only the entry with status 2, added
        // below, raises it.
        ConnectionTable table{{1, service(1, 1)}, {2, service(2, 1)}, {3, service(3, 0)}};
        toast.setServiceStates(table);
        QVERIFY(!toast.isAlarm());
        // A service the toast has no name for still raises the alarm.
        table.insert(4, service(4, 2));
        toast.setServiceStates(table);
        QVERIFY(toast.isAlarm());
        QCOMPARE(toast.headline(), QStringLiteral("系统发生异常"));
        QCOMPARE(toast.serviceStates().keys(), (QList<int>{1, 2, 3, 4}));
        // Four rows, the last over the footer: painting copes.
        rise(toast);
        QVERIFY(!toast.grab().isNull());
        table.remove(4);
        // The new table replaces the old one, so dropping the failed service is enough to clear
        // the alarm.
        toast.setServiceStates(table);
        QVERIFY(!toast.isAlarm());
    }

    // Qt Test pairs this with serviceText() by the _data suffix and runs that test once per row,
    // with init() and cleanup() around each. Column names and types must match the QFETCH lines.
    void serviceText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("quote up") << 1 << 1 << QStringLiteral("行情服务：正常");
        QTest::newRow("trade up") << 2 << 1 << QStringLiteral("交易服务：正常");
        QTest::newRow("push up") << 3 << 1 << QStringLiteral("交易推送服务：正常");
        QTest::newRow("quote down") << 1 << 2 << QStringLiteral("行情服务：已断开");
        QTest::newRow("trade down") << 2 << 2 << QStringLiteral("交易服务：已断开");
        QTest::newRow("push down") << 3 << 2 << QStringLiteral("交易推送服务：已断开");
        // An empty text means there is nothing to say: either the status is 0, or the type has no
        // name, even when its status is 2.
        QTest::newRow("not reported") << 2 << 0 << QString();
        QTest::newRow("unknown type") << 4 << 2 << QString();
    }

    void serviceText()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(CScrollingWidget::serviceText(type, status), text);
    }
};

HOST_TEST_MAIN(TestScrollingWidget)
#include "tst_scrollingwidget.moc"
