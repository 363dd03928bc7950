// The quote-status toast: its text, the rise into the screen corner, the single
// wait of overlapping pop-ups, the close button and hiding once faded out.

#include "support/TestSupport.h"

#include "frame/HQStatusTipDlg.h"
#include "widgets/ImageButton.h"

#include <QScreen>

// Drives HQStatusTipDlg through its whole cycle and checks what its accessors report after each
// step. popup() shows the window opaque and starts the rise and the wait; fadeOut() or the close
// button ends that wait, and a later popup() must bring up an active one again. Each test builds
// its own dialog, so no pop-up state passes from one to the next. Plain checks cover what must
// hold as soon as a call returns, while the QTRY ones let the event loop run for objects that may
// go later.
class TestQuoteStatusTip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void construction();
    void setConnected();
    void popupRisesIntoCorner();
    void secondPopupKeepsTheWait();
    void fadeOutHidesAtTheEnd();
    void popupDuringFadeStaysUp();
    void closeButtonEndsTheWait();
};

void TestQuoteStatusTip::construction()
{
    HQStatusTipDlg tip;
    QCOMPARE(tip.objectName(), QStringLiteral("HQStatusTipDlg"));
    QCOMPARE(tip.size(), QSize(251, 173));
    QVERIFY(tip.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tip.closeButton()->objectName(), QStringLiteral("CloseButton"));
    QCOMPARE(tip.closeButton()->geometry(), QRect(230, 10, 12, 12));
    // The timer and both animations exist only on demand, so callers of these accessors must
    // expect null before the first pop-up.
    QVERIFY(!tip.waitTimer() && !tip.riseAnimation() && !tip.fadeAnimation());
}

void TestQuoteStatusTip::setConnected()
{
    HQStatusTipDlg tip;
    QVERIFY(tip.isConnected());
    // The result tells whether the state changed. A new dialog already counts as connected, so
    // this call changes nothing and leaves the text empty.
    QVERIFY(!tip.setConnected(true));
    QVERIFY(tip.text().isEmpty());
    QVERIFY(tip.setConnected(false));
    QCOMPARE(tip.text(), QStringLiteral("行情已断开"));
    QVERIFY(!tip.setConnected(false));
    QVERIFY(tip.setConnected(true));
    QCOMPARE(tip.text(), QStringLiteral("行情已连接"));
    // Both states paint (the images are laid out by the connected one's size).
    QImage image(tip.size(), QImage::Format_ARGB32);
    tip.render(&image);
    tip.setConnected(false);
    tip.render(&image);
}

void TestQuoteStatusTip::popupRisesIntoCorner()
{
    HQStatusTipDlg tip;
    tip.popup();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.windowOpacity(), 1.0);
    const QRect area = tip.screen()->availableGeometry();
    QVERIFY(tip.riseAnimation());
    QCOMPARE(tip.riseAnimation()->propertyName(), QByteArray("pos"));
    // QRect::right() and bottom() are the last pixel inside the area. With an area of 1920x1040 at
    // the origin, the 251x173 window rises from (1668, 1039) to (1668, 866).
    QCOMPARE(tip.riseAnimation()->startValue().toPoint(), QPoint(area.right() - tip.width(), area.bottom()));
    QCOMPARE(tip.riseAnimation()->endValue().toPoint(),
             QPoint(area.right() - tip.width(), area.bottom() - tip.height()));
    QCOMPARE(tip.riseAnimation()->duration(), 1000);
    QVERIFY(tip.waitTimer() && tip.waitTimer()->isActive());
    QCOMPARE(tip.waitTimer()->interval(), 5000);
}

void TestQuoteStatusTip::secondPopupKeepsTheWait()
{
    HQStatusTipDlg tip;
    tip.popup();
    QTimer *wait = tip.waitTimer();
    QVERIFY(wait);
    tip.popup();
    // The first pop-up's wait still counts: a second pop-up starts no new one.
    QCOMPARE(tip.waitTimer(), wait);
    QCOMPARE(tip.findChildren<QTimer *>().count(wait), 1);
    QVERIFY(wait->isActive());
}

void TestQuoteStatusTip::fadeOutHidesAtTheEnd()
{
    HQStatusTipDlg tip;
    tip.popup();
    // The accessor drops the timer at once, but the object itself may be destroyed later, so a
    // QPointer follows it.
    QPointer<QTimer> wait = tip.waitTimer();
    tip.fadeOut();
    QVERIFY(!tip.waitTimer());
    QTRY_VERIFY(!wait);
    QPropertyAnimation *fade = tip.fadeAnimation();
    QVERIFY(fade);
    QCOMPARE(fade->propertyName(), QByteArray("windowOpacity"));
    QCOMPARE(fade->startValue().toDouble(), 1.0);
    QCOMPARE(fade->endValue().toDouble(), 0.0);
    QVERIFY(tip.isVisible());
    // Jumping to the end finishes the animation inside this call, so the test need not sit through
    // the fade.
    fade->setCurrentTime(fade->duration());
    // A transparent window would still take clicks.
    QVERIFY(!tip.isVisible());
    QVERIFY(!tip.fadeAnimation());
    QTRY_VERIFY(!tip.riseAnimation());

    // The next pop-up shows it again with a fresh wait.
    tip.popup();
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.windowOpacity(), 1.0);
    QVERIFY(tip.waitTimer() && tip.waitTimer()->isActive());
}

void TestQuoteStatusTip::popupDuringFadeStaysUp()
{
    HQStatusTipDlg tip;
    tip.popup();
    tip.fadeOut();
    QPointer<QPropertyAnimation> fade = tip.fadeAnimation();
    tip.popup();
    // No event loop has run since popup(), so the fade must be gone already; one left running
    // could still hide the window shown again.
    QVERIFY(!fade);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.windowOpacity(), 1.0);
    QVERIFY(tip.waitTimer() && tip.waitTimer()->isActive());
}

void TestQuoteStatusTip::closeButtonEndsTheWait()
{
    HQStatusTipDlg tip;
    tip.popup();
    QPointer<QTimer> wait = tip.waitTimer();
    tip.closeButton()->click();
    // The click is handled before click() returns, so the window has to vanish at once, without a
    // fade.
    QVERIFY(!tip.isVisible());
    QVERIFY(!tip.waitTimer());
    QTRY_VERIFY(!wait);
    tip.popup();
    QVERIFY(tip.waitTimer());
    QVERIFY(tip.waitTimer() != wait);
    QVERIFY(tip.waitTimer()->isActive());
}

HOST_TEST_MAIN(TestQuoteStatusTip)

#include "tst_quotestatustip.moc"
