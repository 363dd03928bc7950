// Trade-lock effect: its blur, the padlock image and where it is drawn.

#include "PanelFixture.h"
#include "panels/TradeLockedEffect.h"

#include <QImage>
#include <QPointer>

class TestTradeLockedEffect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void blurAndImage()
    {
        CTradeLockedEffect effect;
        QCOMPARE(effect.blurRadius(), 35.0);
        QCOMPARE(effect.blurHints(), QGraphicsBlurEffect::QualityHint);
        QCOMPARE(CTradeLockedEffect::lockImage().size(), QSize(154, 50));
    }

    void lockRectIsCentredOnTheShrunkBounds_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("expected");
        // Bounds shrunk by 3; the image's top-left is their centre minus (77, 25).
        QTest::newRow("400x300") << QRect(0, 0, 400, 300) << QRect(122, 124, 154, 50);
        QTest::newRow("smaller than the image") << QRect(0, 0, 100, 40) << QRect(-28, -6, 154, 50);
        QTest::newRow("offset") << QRect(10, 20, 200, 100) << QRect(32, 44, 154, 50);
    }

    void lockRectIsCentredOnTheShrunkBounds()
    {
        QFETCH(QRect, bounds);
        QFETCH(QRect, expected);
        QCOMPARE(CTradeLockedEffect::lockRect(bounds, QSize(154, 50)), expected);
    }

    // The padlock is drawn in the widget's own coordinates, also for a widget placed
    // away from its window's corner.
    void drawsThePadlockOverTheWidget()
    {
        QWidget window;
        window.resize(600, 500);
        window.setStyleSheet(QStringLiteral("background: #2040a0;"));
        auto *panel = new QWidget(&window);
        panel->setGeometry(100, 80, 400, 300);
        panel->setAutoFillBackground(true);
        panel->setGraphicsEffect(new CTradeLockedEffect);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage shot = window.grab().toImage();
        const QImage lock = CTradeLockedEffect::lockImage().toImage();
        const QRect place = CTradeLockedEffect::lockRect(panel->rect(), lock.size()).translated(panel->pos());
        // The padlock body is opaque: the same colour as the image, wherever the panel is.
        const QPoint body(lock.width() / 2 - 10, 38);
        QCOMPARE(QColor(shot.pixel(place.topLeft() + body)), QColor(lock.pixel(body)));
        QVERIFY(QColor(shot.pixel(place.topLeft() + body - QPoint(0, 30))) != QColor(lock.pixel(body)));
    }

    void aSecondEffectReplacesTheFirst()
    {
        QWidget panel;
        QPointer<CTradeLockedEffect> first = new CTradeLockedEffect;
        panel.setGraphicsEffect(first);
        auto *second = new CTradeLockedEffect;
        panel.setGraphicsEffect(second);
        QVERIFY(first.isNull());
        QCOMPARE(panel.graphicsEffect(), second);
        panel.setGraphicsEffect(nullptr);
        QVERIFY(!panel.graphicsEffect());
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestTradeLockedEffect)
#include "tst_tradelockedeffect.moc"
