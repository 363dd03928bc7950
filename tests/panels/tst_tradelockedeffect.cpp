// Trade-lock effect: its blur, the padlock image and where it is drawn.

#include "PanelFixture.h"
#include "panels/TradeLockedEffect.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace {

// Counts its paints, so that a test knows a repaint it asked for has happened.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QWidget::paintEvent(event);
    }
};

} // namespace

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

    // A widget stacked above the covered one stays as it is drawn, padlock and blur under it
    // (one below is covered where they overlap),
    // also when Qt repaints only parts of the covered widget's content around it (it then
    // asks the effect for their bounding box, which takes in the widget above without
    // repainting that). Above at the covered
    // widget's level, or above its parent (a panel over the locked content of another).
    void theCoverStaysUnderWidgetsAbove_data()
    {
        QTest::addColumn<bool>("coverOnContent");
        QTest::newRow("sibling above") << false;
        QTest::newRow("above the covered widget's parent") << true;
    }

    void theCoverStaysUnderWidgetsAbove()
    {
        QFETCH(bool, coverOnContent);
        QWidget window;
        window.resize(700, 500);
        // Below the locked widget: covered where they overlap.
        auto *below = new QWidget(&window);
        below->setGeometry(0, 300, 120, 150);
        below->setStyleSheet(QStringLiteral("background: #2020c0;"));
        below->setAutoFillBackground(true);
        auto *locked = new PaintCounter(&window);
        locked->setGeometry(20, 20, 600, 400);
        locked->setStyleSheet(QStringLiteral("background: #c02020;"));
        PaintCounter *covered = locked;
        if (coverOnContent) {
            covered = new PaintCounter(locked);
            covered->setGeometry(0, 30, 600, 370);
        }
        covered->setAutoFillBackground(true);
        auto *above = new QWidget(&window);
        above->setGeometry(240, 150, 160, 140);
        above->setStyleSheet(QStringLiteral("background: #20c020;"));
        above->setAutoFillBackground(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int beforeLocked = covered->paints;
        covered->setGraphicsEffect(new CTradeLockedEffect(covered));
        QTRY_VERIFY(covered->paints > beforeLocked);

        const QColor green(0x20, 0xc0, 0x20);
        const QPoint middle = above->geometry().center();
        const auto onScreen = [&window](const QPoint &at) {
            return QColor(window.screen()->grabWindow(window.winId()).toImage().pixel(at));
        };
        QCOMPARE(onScreen(middle), green);
        const QColor blue(0x20, 0x20, 0xc0);
        QCOMPARE(onScreen(QPoint(10, 440)), blue);
        QVERIFY(onScreen(QPoint(80, 400)) != blue);
        // Two strips of the covered widget's content left and right of the widget above, far
        // enough from it that the blur's margin leaves it out of what they repaint.
        const QRect inside = covered->rect();
        auto *left = new QWidget(covered);
        left->setGeometry(inside.left(), inside.top(), 40, inside.height());
        auto *right = new QWidget(covered);
        right->setGeometry(inside.right() - 40, inside.top(), 40, inside.height());
        const int beforeShown = covered->paints;
        left->show();
        right->show();
        QTRY_VERIFY(covered->paints > beforeShown);
        const int beforeUpdated = covered->paints;
        left->update();
        right->update();
        QTRY_VERIFY(covered->paints > beforeUpdated);
        QCOMPARE(onScreen(middle), green);
        QCOMPARE(onScreen(above->geometry().topLeft() + QPoint(2, 2)), green);
    }

    // Nothing of what lies below a locked widget shows through its cover: on screen, the cover
    // is the same with the widget below shown or hidden, whether the locked content paints its
    // own background or leaves parts of it unpainted, and at the edges where the blur fades.
    void nothingBelowShowsThroughTheCover_data()
    {
        QTest::addColumn<bool>("contentFilled");
        QTest::newRow("content with its own background") << true;
        QTest::newRow("content leaving parts unpainted") << false;
    }

    void nothingBelowShowsThroughTheCover()
    {
        QFETCH(bool, contentFilled);
        QWidget window;
        window.resize(600, 500);
        auto *below = new QLabel(QStringLiteral("600036 招商银行 33.42 +1.33%"), &window);
        below->setGeometry(20, 20, 560, 460);
        below->setStyleSheet(QStringLiteral("background: #20e020; color: #ffffff; font-size: 30px;"));
        auto *locked = new PaintCounter(&window);
        locked->setGeometry(100, 80, 400, 300);
        if (contentFilled)
            locked->setStyleSheet(QStringLiteral("background: #c02020;"));
        locked->setAttribute(Qt::WA_StyledBackground, contentFilled);
        auto *field = new QLabel(QStringLiteral("委托数量"), locked);
        field->setGeometry(40, 40, 200, 40);
        field->setStyleSheet(QStringLiteral("background: #2020c0; color: #ffffff;"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int beforeLocked = locked->paints;
        locked->setGraphicsEffect(new CTradeLockedEffect(locked));
        QTRY_VERIFY(locked->paints > beforeLocked);

        const QRect cover = locked->geometry();
        const auto coverOnScreen = [&window, &cover] {
            return window.screen()
                ->grabWindow(window.winId(), cover.x(), cover.y(), cover.width(), cover.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage overTheLabel = coverOnScreen();
        const int beforeHidden = locked->paints;
        below->hide();
        QTRY_VERIFY(locked->paints > beforeHidden);
        QCOMPARE(coverOnScreen(), overTheLabel);
    }

    // A widget above the locked one that is hidden takes nothing from the cover: where it would
    // lie, the cover is as blurred as elsewhere, with no hole showing what is below.
    void aHiddenWidgetAboveLeavesNoHole()
    {
        QWidget window;
        window.resize(600, 500);
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #20e020; }"));
        window.setObjectName(QStringLiteral("window"));
        auto *locked = new PaintCounter(&window);
        locked->setGeometry(100, 80, 400, 300);
        locked->setStyleSheet(QStringLiteral("background: #c02020;"));
        locked->setAttribute(Qt::WA_StyledBackground);
        // Away from the padlock in the middle and from the edges, where the blur fades.
        auto *hidden = new QWidget(&window);
        hidden->setGeometry(locked->geometry().topLeft().x() + 40, locked->geometry().top() + 200, 80, 60);
        hidden->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int beforeLocked = locked->paints;
        locked->setGraphicsEffect(new CTradeLockedEffect(locked));
        QTRY_VERIFY(locked->paints > beforeLocked);

        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        const QPoint inHole = hidden->geometry().center();
        // The same distance from the cover's edges, on its other side.
        const QPoint mirrored(locked->geometry().left() + locked->geometry().right() - inHole.x(), inHole.y());
        QCOMPARE(QColor(shot.pixel(inHole)), QColor(shot.pixel(mirrored)));
        QVERIFY(QColor(shot.pixel(inHole)) != QColor(0x20, 0xe0, 0x20));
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
