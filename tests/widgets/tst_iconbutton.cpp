// Icon button: icon centred above its text, the hover pixmap, cursors and the
// bubble signals.

#include "PaintRecorder.h"
#include "support/TestSupport.h"
#include "widgets/IconButton.h"

#include <QApplication>
#include <QSignalSpy>

namespace {
// The side of 16 is what imageRect() and the text test use to pick out the icon among the painted
// images, so it has to change together with them.
QPixmap solid(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

// Red for Off and blue for On, so a single pixel tells which pixmap was painted.
QIcon twoStateIcon()
{
    QIcon icon;
    icon.addPixmap(solid(Qt::red), QIcon::Normal, QIcon::Off);
    icon.addPixmap(solid(Qt::blue), QIcon::Normal, QIcon::On);
    return icon;
}

QRectF imageRect(QWidget *w)
{
    for (const PaintOp &op : PaintRecorder::record(w)) {
        if (op.kind == PaintOp::Image && op.rect.size() == QSizeF(16, 16))
            return op.rect;
    }
    // A null rectangle when no icon was painted; tests check isValid() before measuring, so a
    // missing icon is not taken for a misplaced one.
    return QRectF();
}
} // namespace

class TestIconButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void enterAndLeave()
    {
        CIconButton button;
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QSignalSpy create(&button, &CIconButton::SignalCreateBubble);
        QSignalSpy close(&button, &CIconButton::SignalCloseBubble);

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
        QCOMPARE(create.count(), 1);
        QCOMPARE(close.count(), 0);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(create.count(), 1);
        QCOMPARE(close.count(), 1);
        // Leaving sets the arrow, although the button started with the pointing hand before any
        // Enter.
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    }

    void iconWithoutTextIsCentred()
    {
        CIconButton button;
        button.setFixedSize(84, 74);
        button.setIcon(twoStateIcon());
        button.setIconSize(QSize(16, 16));
        const QRectF icon = imageRect(&button);
        QVERIFY(icon.isValid());
        // The middle of 84 x 74 is (42, 37). The tolerance leaves room for the icon being placed
        // on whole pixels.
        QVERIFY(qAbs(icon.center().x() - 42) <= 1.5);
        QVERIFY(qAbs(icon.center().y() - 37) <= 1.5);
        for (const PaintOp &op : PaintRecorder::record(&button))
            QVERIFY(op.kind != PaintOp::Text || op.text.isEmpty());
    }

    void textStandsUnderTheIcon()
    {
        CIconButton button;
        button.setFixedSize(84, 74);
        button.setIcon(twoStateIcon());
        button.setIconSize(QSize(16, 16));
        button.setText("Tool");
        const QVector<PaintOp> ops = PaintRecorder::record(&button);
        QRectF icon;
        QPointF baseline;
        for (const PaintOp &op : ops) {
            if (op.kind == PaintOp::Image && op.rect.size() == QSizeF(16, 16))
                icon = op.rect;
            // For text the top left of the recorded rectangle is where the baseline starts, not
            // the upper edge of the letters. The ascent is therefore subtracted below to find the
            // top of the text.
            if (op.kind == PaintOp::Text && op.text == "Tool")
                baseline = op.rect.topLeft();
        }
        QVERIFY(icon.isValid());
        const QFontMetrics metrics(button.font());
        // Icon, 4 pixels, then the text: the pair is centred vertically.
        const double labelHeight = 16 + 4 + metrics.height();
        QVERIFY(qAbs(icon.top() - (74 - labelHeight) / 2) <= 2);
        QVERIFY(qAbs(icon.center().x() - 42) <= 1.5);
        const double textTop = baseline.y() - metrics.ascent();
        // The text rectangle starts 4 pixels below the icon; the text is centred in what is left.
        QVERIFY2(textTop >= icon.bottom() + 3 && baseline.y() <= 74, qPrintable(QString::number(textTop)));
        // The text is drawn from its left end, so half its advance width is added to compare its
        // middle with that of the icon.
        const double textCentre = baseline.x() + metrics.horizontalAdvance("Tool") / 2.0;
        QVERIFY(qAbs(textCentre - icon.center().x()) <= 2);
    }

    void hoverShowsTheOnPixmap()
    {
        QWidget window;
        auto *button = new CIconButton(&window);
        button->setGeometry(0, 0, 84, 74);
        button->setIcon(twoStateIcon());
        button->setIconSize(QSize(16, 16));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect icon = imageRect(button).toRect();
        // The centre of the icon is well inside the solid colour, away from edges that scaling
        // might blend.
        const QPoint sample = icon.center();

        QCOMPARE(button->grab().toImage().pixelColor(sample), QColor(Qt::red));
        // Sets the hover condition directly, without moving the real cursor. Each grab() paints
        // the button anew, so the change shows in the next picture.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QCOMPARE(button->grab().toImage().pixelColor(sample), QColor(Qt::blue));
        button->setAttribute(Qt::WA_UnderMouse, false);
        QCOMPARE(button->grab().toImage().pixelColor(sample), QColor(Qt::red));
    }
};

HOST_TEST_MAIN(TestIconButton)
#include "tst_iconbutton.moc"
