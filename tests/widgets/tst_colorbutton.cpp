// Colour button: background and border by state with the fallbacks, keys against
// colours, the optional text, and repaint behaviour.

#include "PaintRecorder.h"
#include "support/TestSupport.h"
#include "widgets/ColorButton.h"

#include <Skin.h>

#include <QApplication>
#include <QMouseEvent>

namespace {
// The data table carries these values as int, because the column is declared as int, and
// coloursByState() casts them back before enter() puts the button into the state.
enum State { Normal, Hover, Pressed, Disabled, Focused };

// What one recording of the button showed. A colour that was not painted stays an invalid QColor,
// so comparing it with an expected colour fails instead of passing by accident.
struct Painted
{
    QColor background;
    QColor border;
    QColor text;
    QString textContent;
};

// With radius 0 the skin fills and outlines plain rectangles, which the recorder reads.
Painted paint(CColorButton &button)
{
    Painted result;
    // The background is looked for one pixel inside the button on every side: a 120 x 32 button
    // must give a fill at (1, 1) of 118 x 30. Fills of another size are passed over, and if
    // several match, the last one painted counts.
    const QRectF box = QRectF(button.rect().adjusted(1, 1, -1, -1));
    for (const PaintOp &op : PaintRecorder::record(&button)) {
        if (op.kind == PaintOp::Fill && op.rect == box)
            result.background = op.color;
        else if (op.kind == PaintOp::Outline)
            result.border = op.color;
        else if (op.kind == PaintOp::Text) {
            result.text = op.color;
            // Appended rather than assigned, so a label drawn in several pieces is still compared
            // as one string.
            result.textContent += op.text;
        }
    }
    return result;
}

// Brings the button into one state through events or setters and leaves it there: Pressed sends no
// release, so the button is still held down when paint() records it.
void enter(CColorButton &button, State state)
{
    switch (state) {
    case Hover: {
        QEvent event(QEvent::Enter);
        QApplication::sendEvent(&button, &event);
        break;
    }
    case Pressed: QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, button.rect().center()); break;
    case Disabled: button.setEnabled(false); break;
    case Focused:
        button.setFocusPolicy(Qt::StrongFocus);
        // Focus is only given in an active window, and may arrive later. The caller therefore
        // waits for the window to be active before this call and polls hasFocus() after it.
        button.setFocus();
        break;
    case Normal: break;
    }
}

// A button in a visible window, for the tests that need real focus or paint events. The button is
// a child of the window and is deleted with it.
struct Shown
{
    QWidget window;
    CColorButton *button;
    Shown()
    {
        window.resize(200, 100);
        button = new CColorButton(&window);
        button->setGeometry(10, 10, 120, 32);
        // Square corners, because paint() recognises only plain fills and outlines.
        button->setRadius(0);
        window.show();
        window.activateWindow();
    }
};
} // namespace

class TestColorButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // The key tests compare painted colours with those of this same skin, so it has to be
        // loaded before any of them runs.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }
    // QtTest calls this after each test function and each data row, so the check belongs to the
    // row that has just run.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void defaults()
    {
        CColorButton button;
        QCOMPARE(button.focusPolicy(), Qt::NoFocus);
        QVERIFY(button.hasMouseTracking());
        QCOMPARE(button.radius(), 3.0);
        QVERIFY(!button.usesKeys());
        QVERIFY(!button.isTextVisible());
        QCOMPARE(button.textOffset(), 0);
    }

    void coloursByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("allColours");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("border");
        // The five backgrounds all differ, as do the two borders, so a colour taken from the wrong
        // state cannot match by chance.
        const QColor normal("#102030"), border("#405060"), focus("#ff8800"), hover("#203040"), pressed("#304050"),
            disabled("#505050");
        QTest::newRow("normal") << int(Normal) << true << normal << border;
        QTest::newRow("hover") << int(Hover) << true << hover << border;
        QTest::newRow("pressed") << int(Pressed) << true << pressed << border;
        QTest::newRow("disabled") << int(Disabled) << true << disabled << border;
        QTest::newRow("focused") << int(Focused) << true << normal << focus;
        // In the fallback rows only text, background and border are given. Each state then shows
        // the normal background and the plain border, even the focused one.
        QTest::newRow("fallback normal") << int(Normal) << false << normal << border;
        QTest::newRow("fallback hover") << int(Hover) << false << normal << border;
        QTest::newRow("fallback pressed") << int(Pressed) << false << normal << border;
        QTest::newRow("fallback disabled") << int(Disabled) << false << normal << border;
        QTest::newRow("fallback focused") << int(Focused) << false << normal << border;
    }

    void coloursByState()
    {
        QFETCH(int, state);
        QFETCH(bool, allColours);
        QFETCH(QColor, background);
        QFETCH(QColor, border);
        Shown s;
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        if (allColours)
            s.button->setColors(Qt::white, QColor("#102030"), QColor("#405060"), QColor("#ff8800"), QColor("#203040"),
                                QColor("#304050"), QColor("#505050"));
        else
            s.button->setColors(Qt::white, QColor("#102030"), QColor("#405060"));
        enter(*s.button, State(state));
        // Painting before the focus has arrived would record the plain border instead of the focus
        // border.
        if (state == Focused)
            QTRY_VERIFY(s.button->hasFocus());
        const Painted p = paint(*s.button);
        QCOMPARE(p.background, background);
        QCOMPARE(p.border, border);
    }

    void hoverAndPressFollowEvents()
    {
        CColorButton button;
        button.resize(80, 30);
        QEvent enterEvent(QEvent::Enter);
        QApplication::sendEvent(&button, &enterEvent);
        QVERIFY(button.isHovered());
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(button.isPressedState());
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!button.isPressedState());
        QEvent leaveEvent(QEvent::Leave);
        QApplication::sendEvent(&button, &leaveEvent);
        QVERIFY(!button.isHovered());
    }

    void keysThenColours()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        CColorButton button;
        button.resize(100, 30);
        button.setRadius(0);
        // The keys stand in the same order as the colours of setColors(): text, background,
        // border, focus border, hover background. Pressed and disabled are left out here to
        // exercise their fallbacks.
        button.setColorKeys("WHITE", "ImageBack", "PopupBorder", QString(), "ImageBackHover");
        QVERIFY(button.usesKeys());
        Painted p = paint(button);
        QCOMPARE(p.background, skin.GetColor("ImageBack"));
        QCOMPARE(p.border, skin.GetColor("PopupBorder"));
        button.setEnabled(false);
        // Disabled falls back to the normal background, not to the hover key that was given.
        QCOMPARE(paint(button).background, skin.GetColor("ImageBack"));
        button.setEnabled(true);
        // No Enter event is sent before the press, so the hover colour checked next can only come
        // from the pressed state.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // Pressed falls back to hover, which was given.
        QCOMPARE(paint(button).background, skin.GetColor("ImageBackHover"));
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

        // The setter called last decides: colours switch the keys off here, and the setColorKeys()
        // call further down replaces the colours again.
        button.setColors(Qt::yellow, Qt::darkBlue, Qt::gray);
        QVERIFY(!button.usesKeys());
        p = paint(button);
        QCOMPARE(p.background, QColor(Qt::darkBlue));
        QCOMPARE(p.border, QColor(Qt::gray));

        button.setColorKeys("WHITE", "ImageAccent", "PopupBorder");
        QCOMPARE(paint(button).background, skin.GetColor("ImageAccent"));
    }

    void text()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        CColorButton button;
        button.resize(100, 30);
        button.setRadius(0);
        button.setText("OK");
        button.setColorKeys("ImageWarn", "ImageBack", "PopupBorder");
        // Setting a text is not enough to draw it, because the text is hidden by default.
        QVERIFY(paint(button).textContent.isEmpty());
        button.setTextVisible(true);
        Painted p = paint(button);
        QCOMPARE(p.textContent, QString("OK"));
        QCOMPARE(p.text, skin.GetColor("ImageWarn"));

        button.setColors(QColor("#00ff00"), Qt::black, Qt::gray);
        QCOMPARE(paint(button).text, QColor("#00ff00"));
        button.setText(QString());
        QVERIFY(paint(button).textContent.isEmpty());
    }

    // setRadius() stores its value without asking for a repaint, while setTextOffset() does ask
    // for one. The test tells them apart by counting the button's paint events.
    void radiusWaitsForTheNextRepaint()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        int paints = 0;
        int markerPaints = 0;
        struct Counter : QObject
        {
            int *count;
            explicit Counter(int *c)
                : count(c)
            {
            }
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*count;
                // False lets the event go on to the widget; the filter counts without stopping the
                // painting.
                return false;
            }
        } counter(&paints), markerCounter(&markerPaints);
        // A widget beside the button: its repaint is a repaint of the window, which paints
        // whatever else of the window waits for one.
        auto *marker = new QWidget(&s.window);
        // The button covers x from 10 to 129, so a marker starting at 150 does not overlap it.
        // With an overlap, updating the marker could repaint the button as well and spoil its
        // count.
        marker->setGeometry(150, 10, 20, 20);
        marker->show();
        marker->installEventFilter(&markerCounter);
        const auto repaintWindow = [&] {
            // Remembered before the update, so each call waits for a new paint of the marker and
            // is not satisfied by an earlier one.
            const int before = markerPaints;
            marker->update();
            return QTest::qWaitFor([&] { return markerPaints > before; });
        };
        // Uses up the paints still waiting from showing the window, before the button's counter is
        // installed.
        QVERIFY(repaintWindow());
        s.button->installEventFilter(&counter);
        s.button->setRadius(8);
        QVERIFY(repaintWindow());
        // The marker has been painted by now. An update asked for by setRadius() would have been
        // served with it, so zero shows that none was requested.
        QCOMPARE(paints, 0);
        s.button->setTextOffset(4);
        QTRY_VERIFY(paints > 0);
        QCOMPARE(s.button->radius(), 8.0);
        // Rounded now: the fill is a path, not a plain rectangle.
        bool path = false;
        for (const PaintOp &op : PaintRecorder::record(s.button))
            path = path || op.kind == PaintOp::Path;
        QVERIFY(path);
    }
};

HOST_TEST_MAIN(TestColorButton)
#include "tst_colorbutton.moc"
