// Corner toast: where it starts and comes to rest on the screen's work area, the
// picture's place, the close button, a second popup, and its whole life.

#include "PaintRecorder.h"
#include "support/TestSupport.h"
#include "widgets/ImageButton.h"
#include "widgets/PopMsgDlg.h"

#include <Skin.h>

#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

// Takes a corner toast through its whole life: built hidden, slid up from the bottom of the work
// area, held by a timer, faded out and deleted. The positions are first checked as plain
// calculations and then on a real popup, where the event loop has to run for the toast to move or
// vanish. The tests hold the toast in a QPointer, which turns null when the toast deletes itself,
// so they can tell its end without touching freed memory.
class TestPopMsgDlg : public QObject
{
    Q_OBJECT

private:
    static CPopMsgDlg *makeToast()
    {
        auto *toast =
            new CPopMsgDlg(QStringLiteral("Level 2极速行情已断开\n已为你切换普通行情"), QStringLiteral("HqDisconnect"));
        // Closing the toast also deletes it. A test that ends before the toast has closed has to
        // delete it itself.
        toast->setAttribute(Qt::WA_DeleteOnClose);
        return toast;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    void paintsBackgroundMessageAndPicture()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        QPointer<CPopMsgDlg> toast = makeToast();
        const QVector<PaintOp> ops = PaintRecorder::record(toast);
        QVERIFY(ops.size() >= 3);
        QCOMPARE(ops.first().kind, PaintOp::Fill);
        QCOMPARE(ops.first().rect, QRectF(0, 0, 265, 183));
        QCOMPARE(ops.first().color, skin.GetColor(QStringLiteral("HqStatusDlgBg")));

        QStringList lines;
        for (const PaintOp &op : ops) {
            if (op.kind != PaintOp::Text)
                continue;
            QCOMPARE(op.color, skin.GetColor(QStringLiteral("HqStatusDlgTxt")));
            // The message has to stay clear of the top strip, where the close button reaches down
            // to y 26.
            QVERIFY(op.rect.y() > 40);
            lines << op.text;
        }
        // The texts are joined without a separator, so the result does not depend on where the
        // message was broken into lines.
        QCOMPARE(lines.join(QString()), QStringLiteral("Level 2极速行情已断开已为你切换普通行情"));

        // Laid out by the size of "HqConnect", drawn unscaled.
        QCOMPARE(ops.last().kind, PaintOp::Image);
        const QPoint at = CPopMsgDlg::picturePosition(QSize(265, 183), skin.GetBitmapSize(QStringLiteral("HqConnect")));
        QCOMPARE(ops.last().rect.topLeft(), QPointF(at));
        QCOMPARE(ops.last().rect.size(), QSizeF(skin.GetBitmapSize(QStringLiteral("HqDisconnect"))));
        delete toast;
    }

    void positionsForAWorkArea()
    {
        const QRect workArea(0, 0, 1920, 1040);
        // QRect::right() and bottom() name the last pixel inside, here 1919 and 1039. The toast
        // starts at x 1919 - 265 = 1654 with its top on the last row, and rests at y 1039 - 183 =
        // 856.
        QCOMPARE(CPopMsgDlg::startPosition(workArea, QSize(265, 183)), QPoint(1654, 1039));
        QCOMPARE(CPopMsgDlg::restPosition(workArea, QSize(265, 183)), QPoint(1654, 856));
        // A second screen does not start at 0, so the work area's own offset must be included:
        // right is 1920 + 1280 - 1 = 3199 and bottom 30 + 994 - 1 = 1023.
        const QRect second(1920, 30, 1280, 994);
        QCOMPARE(CPopMsgDlg::startPosition(second, QSize(265, 183)), QPoint(3199 - 265, 1023));
        QCOMPARE(CPopMsgDlg::restPosition(second, QSize(265, 183)), QPoint(3199 - 265, 1023 - 183));
    }

    void picturePlace_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("64 x 64") << QSize(64, 64) << QPoint(100, 97);
        QTest::newRow("odd sizes are cut toward zero") << QSize(65, 63) << QPoint(100, 97);
        // A wide picture gets a negative x, (265 - 300) / 2 = -17.5, which integer division cuts
        // to -17 and not -18. Vertically the pictures are centred on y 129: 129 - 5 = 124.
        QTest::newRow("wider than the toast") << QSize(300, 10) << QPoint(-17, 124);
    }

    void picturePlace()
    {
        QFETCH(QSize, picture);
        QFETCH(QPoint, expected);
        QCOMPARE(CPopMsgDlg::picturePosition(QSize(265, 183), picture), expected);
    }

    void builtHidden()
    {
        QPointer<CPopMsgDlg> toast = makeToast();
        QVERIFY(toast->isHidden());
        QCOMPARE(toast->objectName(), QStringLiteral("CPopMsgDlg"));
        QCOMPARE(toast->size(), QSize(265, 183));
        QVERIFY(toast->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(toast->closeButton()->geometry(), QRect(240, 10, 16, 16));
        QCOMPARE(toast->closeButton()->currentFrame().image, QStringLiteral("CloseBtn"));
        QCOMPARE(toast->message(), QStringLiteral("Level 2极速行情已断开\n已为你切换普通行情"));
        // The timer belongs to popup(), so a toast that was just built cannot run out before it is
        // shown.
        QVERIFY(!toast->stayTimer());
        delete toast;
    }

    void slidesUpIntoTheCorner()
    {
        QPointer<CPopMsgDlg> toast = makeToast();
        toast->popup();
        const QRect work = toast->screen()->availableGeometry();
        const QPoint start(work.right() - 265, work.bottom());
        const QPoint rest(work.right() - 265, work.bottom() - 183);
        // The event loop has not run since popup(), so the slide has not moved the toast yet.
        QCOMPARE(toast->pos(), start);
        QVERIFY(toast->isVisible());
        QVERIFY(toast->slideAnimation());
        QCOMPARE(toast->slideAnimation()->duration(), 1000);
        QCOMPARE(toast->slideAnimation()->startValue().toPoint(), start);
        QCOMPARE(toast->slideAnimation()->endValue().toPoint(), rest);
        QTRY_COMPARE_WITH_TIMEOUT(toast->pos(), rest, 3000);
        QVERIFY(toast->stayTimer());
        QVERIFY(toast->stayTimer()->isActive());
        delete toast;
    }

    void closeButtonEndsAtOnce()
    {
        QPointer<CPopMsgDlg> toast = makeToast();
        toast->popup();
        // The slide takes 1000 ms, so after 100 ms the button is clicked in the middle of it.
        QTest::qWait(100);
        toast->closeButton()->click();
        // Deletion on close may wait for the event loop, so a hidden toast is enough here; the
        // line below then waits for it to be gone.
        QVERIFY(!toast || toast->isHidden());
        QTRY_VERIFY(toast.isNull());
    }

    void secondPopupReplacesTheSlideAndKeepsTheTimer()
    {
        QPointer<CPopMsgDlg> toast = makeToast();
        toast->popup();
        QPointer<QTimer> timer = toast->stayTimer();
        QPointer<QPropertyAnimation> first = toast->slideAnimation();
        QTest::qWait(300);
        const int remaining = timer->remainingTime();
        toast->popup();
        QCOMPARE(toast->stayTimer(), timer.data());
        // A restarted timer would show about 300 ms more than the value read before the second
        // popup. Staying at or below it proves that the toast's time is not extended.
        QVERIFY(timer->remainingTime() <= remaining);
        // The first slide must be gone when popup() returns; two running slides would both set the
        // position.
        QVERIFY(first.isNull());
        QCOMPARE(toast->findChildren<QPropertyAnimation *>().size(), 1);
        QCOMPARE(toast->slideAnimation()->state(), QAbstractAnimation::Running);
        delete toast;
    }

    void fadesAndDeletesItselfAfterItsTime()
    {
        QPointer<CPopMsgDlg> toast = makeToast();
        toast->popup();
        // The toast is tested before its animation because it may vanish while the test waits.
        // Once the fade exists, the timer has done its work and is gone.
        QTRY_VERIFY_WITH_TIMEOUT(toast && toast->fadeAnimation(), 6000);
        QVERIFY(!toast->stayTimer());
        QCOMPARE(toast->fadeAnimation()->propertyName(), QByteArray("windowOpacity"));
        QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 3000);
    }
};

HOST_TEST_MAIN(TestPopMsgDlg)
#include "tst_popmsgdlg.moc"
