// Image buttons: which image and frame each state shows, hover worked out from the
// cursor at paint time, the item row of CImageButtonEX and the half fill.

#include "core/HostContext.h"
#include "core/PictureFiles.h"
#include "PaintRecorder.h"
#include "support/FifoGuard.h"
#include "support/TestSupport.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"

#include <QApplication>
#include <Skin.h>

#include <QCursor>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// Two kinds of hover are tested here. The images and the hover border follow the real cursor,
// which the tests place with QCursor::setPos(), while the background alpha follows Enter and Leave
// events, which are sent by hand.
class TestImageButton : public QObject
{
    Q_OBJECT

private:
    // A shown window with the button at a known place; the cursor starts outside it.
    struct Stage
    {
        QWidget window;
        CImageButton *button;
        Stage()
        {
            window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            // The window starts at (100, 100), so the resting point (5, 5) lies outside it.
            window.setGeometry(100, 100, 200, 100);
            button = new CImageButton(&window);
            button->setGeometry(20, 20, 40, 30);
            window.show();
            // hover() converts a button point to a screen point, which needs the window to be in
            // its place on the screen.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCursor::setPos(5, 5);
        }
        void hover(bool on) { QCursor::setPos(on ? button->mapToGlobal(QPoint(10, 10)) : QPoint(5, 5)); }
    };

    static QColor skinColor(const char *key)
    {
        return QuillonSkin::CSkin::Instance().GetColor(QString::fromLatin1(key));
    }
    // Condenses a recording to one letter per operation, in painting order, so a background
    // followed by an image reads "FI". The letter is picked by the numeric value of the kind:
    // fill, outline, path, image, text. The string must therefore keep the order of that enum.
    static QString kinds(const QVector<PaintOp> &ops)
    {
        QString out;
        for (const PaintOp &op : ops)
            out += QStringLiteral("FOPIT").at(op.kind);
        return out;
    }
    static void send(QWidget *w, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(w, &event);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    // Translucent square background outside, opaque rounded background while the cursor is inside.
    void backgroundAlphaFollowsEnterAndLeave()
    {
        CImageButton b;
        b.resize(40, 20);
        b.setColorKeys(QString(), QStringLiteral("ToolButtonBG"));
        b.setRadius(4);
        b.setBackgroundAlpha(0.6);
        QVector<PaintOp> ops = PaintRecorder::record(&b);
        // The radius of 4 has no effect while the cursor is outside: the background is a plain
        // rectangle over the whole button.
        QCOMPARE(kinds(ops), QStringLiteral("F"));
        QCOMPARE(ops[0].rect, QRectF(0, 0, 40, 20));
        QCOMPARE(ops[0].color, skinColor("ToolButtonBG"));
        QCOMPARE(ops[0].opacity, 0.6);

        send(&b, QEvent::Enter);
        ops = PaintRecorder::record(&b);
        // Rounded corners are painted as a path, hence P and no longer F, and the alpha of 0.6 no
        // longer applies.
        QCOMPARE(kinds(ops), QStringLiteral("P"));
        QCOMPARE(ops[0].rect, QRectF(0, 0, 40, 20));
        QCOMPARE(ops[0].opacity, 1.0);

        send(&b, QEvent::Leave);
        QCOMPARE(kinds(PaintRecorder::record(&b)), QStringLiteral("F"));

        // Without a background key nothing is filled, whatever the alpha.
        b.setColorKeys(QString(), QString());
        QVERIFY(PaintRecorder::record(&b).isEmpty());
    }

    void textGetsAFreshBackground()
    {
        CImageButton b;
        b.resize(60, 24);
        b.setImage(QStringLiteral("logo"), CImageButton::SingleFrame, false, true);
        b.setColorKeys(QStringLiteral("ToolButtonFG"), QStringLiteral("ToolButtonBG"));
        QCOMPARE(kinds(PaintRecorder::record(&b)), QStringLiteral("FI"));
        b.setText(QStringLiteral("交易"));
        QCOMPARE(kinds(PaintRecorder::record(&b)), QStringLiteral("FI")); // text display is off
        b.setTextVisible(true);
        const QVector<PaintOp> ops = PaintRecorder::record(&b);
        // With text the background is filled a second time, over the image, and the text comes on
        // top. Only the start is compared, since the label may be drawn in more than one piece.
        QVERIFY2(kinds(ops).startsWith(QStringLiteral("FIFT")), qPrintable(kinds(ops)));
        QCOMPARE(ops[1].rect, QRectF(0, 0, 60, 24));
        QCOMPARE(ops[3].color, skinColor("ToolButtonFG"));
    }

    void exPaintsItemsAndHalfFill_data()
    {
        QTest::addColumn<int>("half");
        QTest::addColumn<QRectF>("refill");
        // The button is 20 high, so each half is 10 rows. The null rectangle in the last row tells
        // the test to expect no second fill.
        QTest::newRow("bottom") << 1 << QRectF(0, 10, 80, 10);
        QTest::newRow("top") << 2 << QRectF(0, 0, 80, 10);
        QTest::newRow("none") << 0 << QRectF();
    }

    void exPaintsItemsAndHalfFill()
    {
        QFETCH(int, half);
        QFETCH(QRectF, refill);
        CImageButtonEX b;
        b.resize(80, 20);
        b.setBackgroundKey(QStringLiteral("ToolButtonBG"));
        b.setRadius(2);
        b.setHalfFill(half);
        // The spacer paints nothing but takes up 4 pixels, which moves the image to x = 4.
        b.addItem(CImageButtonEXItem::Spacer, QString(), 4, 0);
        b.addItem(CImageButtonEXItem::Image, QStringLiteral("logo"), 7, 5);
        const QVector<PaintOp> ops = PaintRecorder::record(&b);
        // The background is a path because of the radius. The half fill is a plain rectangle over
        // it, in the same colour, which squares the corners of that half.
        QCOMPARE(kinds(ops), refill.isNull() ? QStringLiteral("PI") : QStringLiteral("PFI"));
        QCOMPARE(ops[0].rect, QRectF(0, 0, 80, 20));
        QCOMPARE(ops[0].color, skinColor("ToolButtonBG"));
        if (!refill.isNull()) {
            QCOMPARE(ops[1].rect, refill);
            QCOMPARE(ops[1].color, skinColor("ToolButtonBG"));
        }
        // Items are centred vertically: (20 - 5) / 2 = 7.5.
        QCOMPARE(ops.last().rect, QRectF(4, 7.5, 7, 5));
    }

    // The main frame sets a border key and a hover border but no hover border key.
    void exHoverBorder_data()
    {
        QTest::addColumn<QString>("hoverKey");
        QTest::addColumn<QString>("expectedKey");
        QTest::newRow("border key stands in") << QString() << "ToolButtonBorder";
        QTest::newRow("hover key wins") << "PopupBorder"
                                        << "PopupBorder";
    }

    void exHoverBorder()
    {
        QFETCH(QString, hoverKey);
        QFETCH(QString, expectedKey);
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 200, 100);
        auto *b = new CImageButtonEX(&window);
        b->setGeometry(10, 10, 60, 30);
        b->setBackgroundKey(QStringLiteral("ToolButtonBG"));
        b->setBorderKey(QStringLiteral("ToolButtonBorder"));
        b->setHoverBorderKey(hoverKey);
        b->setHoverBorder(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCursor::setPos(5, 5);
        // With the cursor outside no outline is drawn, even though a border key is set.
        QCOMPARE(kinds(PaintRecorder::record(b)), QStringLiteral("F"));
        QCursor::setPos(b->mapToGlobal(QPoint(30, 15)));
        const QVector<PaintOp> ops = PaintRecorder::record(b);
        QCOMPARE(kinds(ops), QStringLiteral("FO"));
        // One less than the 60 x 30 button each way, because a one pixel outline around a
        // rectangle covers one more column and row than its size.
        QCOMPARE(ops[1].rect, QRectF(0, 0, 59, 29));
        QCOMPARE(ops[1].color, QuillonSkin::CSkin::Instance().GetColor(expectedKey));

        // Without a background key neither hover border nor half fill is drawn.
        b->setBackgroundKey(QString());
        b->setHalfFill(1);
        QVERIFY(PaintRecorder::record(b).isEmpty());
    }

    void takesNoFocus()
    {
        Stage stage;
        QCOMPARE(stage.button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(stage.button->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(stage.button, Qt::LeftButton);
        QVERIFY(!stage.button->hasFocus());
        CImageButtonEX ex;
        QCOMPARE(ex.focusPolicy(), Qt::NoFocus);
    }

    // Modes 1 to 4 name the number of frames in the strip, and count and index are what
    // currentFrame() must report. The rows show which state wins and what happens when a strip has
    // no frame for it.
    void stripFrames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");

        // In mode 0 the test sets no image at all, so the name is empty and the frame is the first
        // of one.
        QTest::newRow("mode 0 draws nothing named") << 0 << false << false << true << true << 1 << 0;
        QTest::newRow("mode 1 hovered") << 1 << false << false << true << true << 1 << 0;
        QTest::newRow("mode 1 down") << 1 << true << false << true << false << 1 << 0;
        QTest::newRow("mode 2 idle") << 2 << false << false << true << false << 2 << 0;
        QTest::newRow("mode 2 down") << 2 << true << false << true << false << 2 << 1;
        // Two frames tell only down from not down; neither checked nor hovered selects the second.
        QTest::newRow("mode 2 checked not down") << 2 << false << true << true << false << 2 << 0;
        QTest::newRow("mode 2 hovered") << 2 << false << false << true << true << 2 << 0;
        QTest::newRow("mode 3 idle") << 3 << false << false << true << false << 3 << 0;
        QTest::newRow("mode 3 hovered") << 3 << false << false << true << true << 3 << 1;
        // Checked wins over hovered here, as both are true.
        QTest::newRow("mode 3 checked") << 3 << false << true << true << true << 3 << 2;
        // Three frames leave none for disabled, so the button goes on showing the hover frame
        // under the cursor.
        QTest::newRow("mode 3 disabled under cursor") << 3 << false << false << false << true << 3 << 1;
        QTest::newRow("mode 4 idle") << 4 << false << false << true << false << 4 << 0;
        QTest::newRow("mode 4 hovered") << 4 << false << false << true << true << 4 << 1;
        QTest::newRow("mode 4 down") << 4 << true << false << true << true << 4 << 2;
        // The fourth frame is for disabled, and it wins although the button is also checked and
        // hovered.
        QTest::newRow("mode 4 disabled") << 4 << false << true << false << true << 4 << 3;
    }

    void stripFrames()
    {
        QFETCH(int, mode);
        QFETCH(bool, down);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(int, count);
        QFETCH(int, index);

        Stage stage;
        CImageButton *b = stage.button;
        if (mode > 0)
            b->setImage(QStringLiteral("strip"), mode, false, true);
        // Qt ignores setChecked() on a button that is not checkable, so this has to come first.
        b->setCheckable(true);
        b->setChecked(checked);
        b->setDown(down);
        b->setEnabled(enabled);
        stage.hover(hovered);
        // Holds for the disabled rows as well: hover depends on where the cursor is and not on
        // whether the button accepts input.
        QCOMPARE(b->isHovered(), hovered);

        const CImageButton::Frame frame = b->currentFrame();
        QCOMPARE(frame.image, mode > 0 ? QStringLiteral("strip") : QString());
        QCOMPARE(frame.count, count);
        QCOMPARE(frame.index, index);
    }

    void separateImages_data()
    {
        QTest::addColumn<QStringList>("given");    // normal, hover, pressed, disabled
        QTest::addColumn<QStringList>("expected"); // idle, hovered, down, checked, disabled
        QTest::newRow("only normal") << QStringList{"n", "", "", ""} << QStringList{"n", "n", "n", "n", "n"};
        // Pressed and checked borrow the hover image, whereas disabled goes back to the normal
        // one.
        QTest::newRow("normal and hover") << QStringList{"n", "h", "", ""} << QStringList{"n", "h", "h", "h", "n"};
        QTest::newRow("all four") << QStringList{"n", "h", "p", "d"} << QStringList{"n", "h", "p", "p", "d"};
        // The missing hover image is replaced by the normal one and not by the pressed one.
        QTest::newRow("pressed without hover") << QStringList{"n", "", "p", ""} << QStringList{"n", "n", "p", "p", "n"};
    }

    void separateImages()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        Stage stage;
        CImageButton *b = stage.button;
        b->setImages(given[0], given[1], given[2], given[3]);
        QCOMPARE(b->imageMode(), int(CImageButton::SeparateImages));
        b->setCheckable(true);

        // A separate image must be reported as a single frame. Anything else yields a text that
        // matches none of the expected names, so the comparison fails.
        auto shown = [b] {
            const CImageButton::Frame f = b->currentFrame();
            return f.count == 1 && f.index == 0 ? f.image : QStringLiteral("<bad frame>");
        };
        QCOMPARE(shown(), expected[0]);
        stage.hover(true);
        QCOMPARE(shown(), expected[1]);
        // The cursor stays over the button from here on, so the remaining checks also show that
        // down, checked and disabled win over hover.
        b->setDown(true);
        QCOMPARE(shown(), expected[2]);
        b->setDown(false);
        b->setChecked(true);
        QCOMPARE(shown(), expected[3]);
        b->setEnabled(false);
        QCOMPARE(shown(), expected[4]);
    }

    // A picture file (a template's picture in the user's folder) is read through the guard of
    // the user's files, once: a FIFO in its place is never opened (the gallery would wait for
    // a writer), and a picture past the side bound, either side, is not decoded. One within it
    // is decoded at the size the button shows it, after the paint that asked for it.
    void pictureFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        // Taken from the button itself, so the rows at the bound and one past it keep testing the
        // edge if the limit is changed.
        const int bound = CImageButton::MaxFileImageSide;
        QTest::newRow("a picture") << "picture" << QSize(40, 30) << true;
        QTest::newRow("at the bound") << "picture" << QSize(bound, bound) << true;
        QTest::newRow("a FIFO") << "fifo" << QSize() << false;
        QTest::newRow("too wide") << "picture" << QSize(bound + 1, 30) << false;
        QTest::newRow("too tall") << "picture" << QSize(40, bound + 1) << false;
        QTest::newRow("missing") << "missing" << QSize() << false;
    }

    void pictureFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("thumbnail.png"));
        std::unique_ptr<TestSupport::FifoGuard> fifo;
        if (kind == QLatin1String("fifo")) {
            fifo = std::make_unique<TestSupport::FifoGuard>(QStringList{path});
            QVERIFY(fifo->made());
        } else if (kind == QLatin1String("picture")) {
            QImage picture(size, QImage::Format_RGB32);
            // One solid colour, so the centre pixel is enough to tell whether the picture is
            // shown.
            picture.fill(Qt::red);
            QVERIFY(picture.save(path, "png"));
        }
        Stage stage;
        stage.button->setImageFiles(path, QString(), QString(), QString());
        // Paints the button and looks at the result, so calling it also sets off the request for
        // the picture.
        const auto red = [&] {
            const QImage shot = stage.button->grab().toImage();
            return shot.pixelColor(shot.rect().center()) == QColor(Qt::red);
        };
        // The first paint asks for the picture; it comes in a turn of its own.
        red();
        // Polling runs the event loop, which gives the request its turn. Rows that show nothing
        // must finish too and not stay pending.
        QTRY_VERIFY(!stage.button->picturePending());
        QCOMPARE(red(), shown);
        // The picture is kept in device pixels: the 40 x 30 button at a ratio of 2 needs 80 x 60.
        const QSize device = (QSizeF(stage.button->size()) * stage.button->devicePixelRatioF()).toSize();
        QCOMPARE(stage.button->filePicture().isNull(), !shown);
        if (shown)
            QCOMPARE(stage.button->filePicture().size(), device);
        if (fifo)
            QVERIFY2(fifo->faults().isEmpty(), qPrintable(fifo->faults()));
        // Read once: painting again reads nothing.
        QFile::remove(path);
        // The file is gone, so red can only come from the picture already held. In the other rows
        // the button must not ask again.
        QCOMPARE(red(), shown);
        QVERIFY(!stage.button->picturePending());
    }

    // A tile that asked for its picture and left the screen before the picture's turn (a gallery
    // scrolled past it) asks again when it is painted back in sight, and then shows it.
    void aPictureAskedForOffTheScreenComesWhenBackInSight()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("thumbnail.png"));
        QImage picture(QSize(40, 30), QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path, "png"));
        Stage stage;
        stage.button->setImageFiles(path, QString(), QString(), QString());
        // Its waiting() count shows when the request has been taken off the queue, whether or not
        // a picture came of it.
        const CPictureFiles &pictures = CHostContext::instance().pictureFiles();
        // Painted once, then scrolled out of its window before the picture's turn.
        stage.button->repaint();
        // repaint() paints at once without returning to the event loop, so the request is made but
        // has not had its turn.
        QVERIFY(stage.button->picturePending());
        // The window is only 100 high, so at y = 500 nothing of the button is visible.
        stage.button->move(20, 500);
        QTRY_COMPARE(pictures.waiting(), 0);
        // The queue is empty, yet the button still counts its picture as outstanding; that is what
        // lets the next paint ask again.
        QVERIFY(stage.button->picturePending());

        stage.button->move(20, 20);
        stage.button->repaint();
        QTRY_COMPARE(pictures.waiting(), 0);
        QVERIFY2(!stage.button->picturePending(), "the tile did not ask for its picture again");
        const QImage shot = stage.button->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.rect().center()), QColor(Qt::red));
    }

    // Hover follows the cursor, not enter/leave: a button moved away from a resting cursor is not hovered.
    void hoverIsWorkedOutFromTheCursor()
    {
        Stage stage;
        stage.hover(true);
        QVERIFY(stage.button->isHovered());
        // The cursor rests at (30, 30) in the window, and the button now begins at (120, 60). No
        // Leave event is sent, so the answer must come from the position alone.
        stage.button->move(120, 60);
        QVERIFY(!stage.button->isHovered());
        CImageButton orphan;
        // Big enough for its rectangle to reach the resting cursor; it is not hovered because it
        // was never shown.
        orphan.resize(800, 600);
        QVERIFY(!orphan.isHovered());
    }

    void exItemsAreLaidOutLeftToRight()
    {
        CImageButtonEX b;
        b.resize(100, 30);
        b.addItem(CImageButtonEXItem::Spacer, QString(), 4, 0);
        b.addItem(CImageButtonEXItem::Spacer, QString(), 4, 0);
        b.addItem(CImageButtonEXItem::Image, QStringLiteral("arrow"), 7, 5);
        b.addItem(CImageButtonEXItem::Text, QStringLiteral("历史页签"), 56, 20);
        b.addItem(CImageButtonEXItem::None, QStringLiteral("ignored"), 30, 30);
        b.addItem(CImageButtonEXItem::Image, QStringLiteral("last"), 1.5, 3);

        const QVector<QRectF> boxes = b.itemBoxes();
        QCOMPARE(boxes.size(), 6);
        // The two spacers take 4 + 4 = 8 pixels. Each item starts where the one before it ends, so
        // the text comes at 8 + 7 = 15, and heights are centred: (30 - 5) / 2 = 12.5.
        QCOMPARE(boxes[2], QRectF(8, 12.5, 7, 5));
        QCOMPARE(boxes[3], QRectF(15, 5, 56, 20));
        // An item of type None keeps its entry, so boxes and items share their indexes, but it
        // takes no width: the last image starts at 15 + 56 = 71 despite the 30 given for it.
        QVERIFY(boxes[4].isNull());
        QCOMPARE(boxes[5], QRectF(71, 13.5, 1.5, 3));

        const CImageButtonEXItem image = b.items().at(2);
        // The one name passed to addItem() serves all four states of an image item. A text item
        // stores it as its text and leaves the images empty.
        QCOMPARE(image.normalImage, QStringLiteral("arrow"));
        QCOMPARE(image.hoverImage, QStringLiteral("arrow"));
        QCOMPARE(image.pressedImage, QStringLiteral("arrow"));
        QCOMPARE(image.disabledImage, QStringLiteral("arrow"));
        QVERIFY(image.text.isEmpty());
        QCOMPARE(b.items().at(3).text, QStringLiteral("历史页签"));
        QVERIFY(b.items().at(3).normalImage.isEmpty());
    }

    void exSetItemOnlyInsideTheList()
    {
        CImageButtonEX b;
        b.addItem(CImageButtonEXItem::Spacer, QString(), 7, 0);
        // Index 1 is just past the only item. setItem() replaces existing entries and never
        // appends, so this call and the one with -1 change nothing.
        b.setItem(1, CImageButtonEXItem::Text, QStringLiteral("x"), 10, 10);
        b.setItem(-1, CImageButtonEXItem::Text, QStringLiteral("x"), 10, 10);
        QCOMPARE(b.items().size(), 1);
        QCOMPARE(b.items().at(0).type, int(CImageButtonEXItem::Spacer));
        b.setItem(0, CImageButtonEXItem::Text, QStringLiteral("x"), 10, 10);
        QCOMPARE(b.items().at(0).type, int(CImageButtonEXItem::Text));
        QCOMPARE(b.items().at(0).text, QStringLiteral("x"));

        // Items are values: a copy made by appendItem is independent of the original.
        CImageButtonEXItem item;
        item.type = CImageButtonEXItem::Image;
        item.normalImage = QStringLiteral("a");
        b.appendItem(item);
        item.normalImage = QStringLiteral("b");
        QCOMPARE(b.items().last().normalImage, QStringLiteral("a"));
        QVERIFY(b.items().last().parent() == nullptr);
        b.clearItems();
        // The boxes are worked out from the items, so clearing the list leaves none behind.
        QVERIFY(b.itemBoxes().isEmpty());
    }

    void exHalfFill_data()
    {
        QTest::addColumn<int>("half");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("bottom rows 10-19") << 1 << QRect(0, 10, 50, 10);
        QTest::newRow("top rows 0-9") << 2 << QRect(0, 0, 50, 10);
        QTest::newRow("right") << 3 << QRect(25, 0, 25, 20);
        QTest::newRow("left") << 4 << QRect(0, 0, 25, 20);
        // Values other than 1 to 4 give a null rectangle, which means no half fill.
        QTest::newRow("none") << 0 << QRect();
        QTest::newRow("unknown") << 9 << QRect();
    }

    void exHalfFill()
    {
        QFETCH(int, half);
        QFETCH(QRect, expected);
        // The function is static and works on the rectangle alone, so all the halves can be
        // checked without a shown button.
        QCOMPARE(CImageButtonEX::halfFillRect(QRect(0, 0, 50, 20), half), expected);
    }

    void exHoverFollowsTheCursor()
    {
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 200, 100);
        auto *b = new CImageButtonEX(&window);
        b->setGeometry(10, 10, 60, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCursor::setPos(5, 5);
        QVERIFY(!b->isHovered());
        // The point (3, 3) is just inside the button's corner; no Enter event is sent, so only the
        // cursor position can make it hovered.
        QCursor::setPos(b->mapToGlobal(QPoint(3, 3)));
        QVERIFY(b->isHovered());
    }
};

HOST_TEST_MAIN(TestImageButton)
#include "tst_imagebutton.moc"
