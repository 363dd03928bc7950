// Caption bar: items from the window's flags, background key, close behaviour,
// the window-state filter, and dragging in the three move modes.

#include "PaintRecorder.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <Skin.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QTimer>

namespace {
const Qt::WindowFlags kMainFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                   | Qt::WindowCloseButtonHint;

// Sends one mouse event straight to the widget, bypassing the platform's pointer. Delivery is
// synchronous, so callers can check the window's position on the next line.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &global, Qt::MouseButton button = Qt::LeftButton)
{
    // Buttons still held after the event: none after a release, the left one for a press, move or
    // double click.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The local point is worked out at each send, so it stays right after an earlier move has
    // shifted the window. A move carries NoButton because no button changed.
    QMouseEvent event(type, w->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A frameless window with a caption bar across its top, shown at a known place.
struct Frame
{
    QWidget window;
    // Owned by window as its child, so it goes away with the window.
    CCaptionBar *bar = nullptr;
    explicit Frame(Qt::WindowFlags flags = kMainFlags, const QRect &geometry = QRect(100, 100, 400, 300))
    {
        // The flags must be in place before the bar is built, because it picks its items from them
        // in its constructor.
        window.setWindowFlags(flags);
        window.setGeometry(geometry);
        bar = new CCaptionBar(&window);
        // With the default geometry the bar covers screen y 100 to 129, so a global point of (150,
        // 110) is (50, 10) inside it.
        bar->setGeometry(0, 0, geometry.width(), 30);
    }
    // Waits until the window is exposed. The result has to be checked, since positions and layout
    // mean little if the window never appeared.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};
} // namespace

// The tests build their own windows and share only the skin loaded in initTestCase(). Drag tests
// work in global coordinates: the expected window position is the pointer minus the offset at
// which the bar was pressed.
class TestCaptionBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Colours and images are looked up in this skin by key. If loading fails here, Qt Test
        // skips the test functions instead of running them without a skin.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    void paintsTheBackgroundThroughTheSkin_data()
    {
        // Rows without an own key expect the default for the window type; an own key replaces that
        // default.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("ownKey");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("expectedKey");
        QTest::newRow("dialog") << int(Qt::Dialog) << QString() << true << "PopupCaption";
        QTest::newRow("tool window") << int(Qt::Tool) << QString() << true << "PopupCaption";
        QTest::newRow("main window") << int(kMainFlags) << QString() << true << "FrameCaption";
        QTest::newRow("own key") << int(kMainFlags) << "MainFrameCaption" << true << "MainFrameCaption";
        QTest::newRow("hidden") << int(kMainFlags) << QString() << false << "";
    }

    void paintsTheBackgroundThroughTheSkin()
    {
        QFETCH(int, flags);
        QFETCH(QString, ownKey);
        QFETCH(bool, visible);
        QFETCH(QString, expectedKey);
        QWidget window(nullptr, Qt::WindowFlags(flags));
        auto *bar = new CCaptionBar(&window);
        bar->resize(300, 30);
        bar->setBackgroundKey(ownKey);
        bar->setBackgroundVisible(visible);
        // The bar is never shown; render() paints it all the same. Its children are left out, so
        // the ops below come from the bar's own painting.
        const QVector<PaintOp> ops = PaintRecorder::record(bar);
        if (expectedKey.isEmpty()) {
            QVERIFY(ops.isEmpty());
            return;
        }
        // Exactly one fill covering the whole bar, in the colour the skin gives for the expected
        // key.
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops[0].kind, PaintOp::Fill);
        QCOMPARE(ops[0].rect, QRectF(0, 0, 300, 30));
        QCOMPARE(ops[0].color, QuillonSkin::CSkin::Instance().GetColor(expectedKey));
    }

    void itemsFollowTheFlagsAtConstruction_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("items"); // l logo, t title, n minimise, x maximise, c close
        QTest::newRow("main window") << int(kMainFlags) << "ltnxc";
        // With the frameless hint set, Qt takes the flags as given and adds no title or button
        // hints, so the bar stays empty.
        QTest::newRow("frameless only") << int(Qt::Window | Qt::FramelessWindowHint) << "";
        QTest::newRow("close only") << int(Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint) << "c";
        QTest::newRow("title only") << int(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint) << "t";
        // A bare Qt::Dialog is completed by Qt with title, system menu and close hints, which is
        // where these three items come from.
        QTest::newRow("plain dialog") << int(Qt::Dialog) << "ltc";
    }

    void itemsFollowTheFlagsAtConstruction()
    {
        QFETCH(int, flags);
        QFETCH(QString, items);
        // Braces are needed: with parentheses this line would declare a function taking a
        // parameter named flags.
        Frame frame{Qt::WindowFlags(flags)};
        CCaptionBar *bar = frame.bar;
        // An item the flags did not ask for is a null pointer, so callers must test these
        // accessors before using them.
        QCOMPARE(bar->logoButton() != nullptr, items.contains('l'));
        QCOMPARE(bar->titleLabel() != nullptr, items.contains('t'));
        QCOMPARE(bar->minimizeButton() != nullptr, items.contains('n'));
        QCOMPARE(bar->maximizeButton() != nullptr, items.contains('x'));
        QCOMPARE(bar->closeButton() != nullptr, items.contains('c'));

        // Later flag changes add or remove nothing.
        frame.window.setWindowFlags(kMainFlags);
        // kMainFlags asks for every item, yet in the "frameless only" row the close button and
        // logo must still be null.
        QCOMPARE(bar->closeButton() != nullptr, items.contains('c'));
        QCOMPARE(bar->logoButton() != nullptr, items.contains('l'));
        // Owners may call every setter on a bar without the item.
        bar->setTitle(QStringLiteral("x"));
        bar->setTitleVisible(false);
        bar->setLogoVisible(false);
        bar->setCloseEnabled(false);
    }

    void rowOrderAndSizes()
    {
        Frame frame;
        CCaptionBar *bar = frame.bar;
        auto *own = new QLabel(QStringLiteral("own"));
        // Index 0 does not mean the far left: the added widget lands after the title and before
        // the minimise button, as the row below checks.
        bar->addButton(own, 0, Qt::AlignVCenter);
        // The layout has to run before the geometries can be compared.
        QVERIFY(frame.show());
        const QList<QWidget *> row = {bar->logoButton(),     bar->titleLabel(),     own,
                                      bar->minimizeButton(), bar->maximizeButton(), bar->closeButton()};
        // right() is x + width - 1, so neighbours that touch still pass: a 16 pixel logo at x 0
        // ends at 15 and the next widget may start at 16. On failure the message is the index of
        // the right-hand widget.
        for (int i = 1; i < row.size(); ++i)
            QVERIFY2(row[i - 1]->geometry().right() < row[i]->geometry().left(), qPrintable(QString::number(i)));
        QCOMPARE(bar->logoButton()->size(), QSize(16, 16));
        QCOMPARE(bar->minimizeButton()->size(), QSize(14, 14));
        QCOMPARE(bar->closeButton()->size(), QSize(15, 15));
        QCOMPARE(bar->closeButton()->toolTip(), QStringLiteral("关闭"));
        QCOMPARE(bar->minimizeButton()->toolTip(), QStringLiteral("最小化"));
        QCOMPARE(bar->closeButton()->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(bar->logoButton()->currentFrame().image, QStringLiteral("logo"));
        QCOMPARE(bar->closeButton()->currentFrame().image, QStringLiteral("/Button/Close"));

        // A widget that already belongs to the bar is not added twice.
        auto *child = new QLabel(bar);
        // The label is a child of the bar but not in its layout, so the layout's count shows
        // whether addButton() took it.
        const int before = bar->layout()->count();
        bar->addButton(child);
        QCOMPARE(bar->layout()->count(), before);
    }

    void titleFollowsTheWindow()
    {
        Frame frame;
        // The title changes after the bar was built and without showing the window, so the label
        // has to react to the change itself.
        frame.window.setWindowTitle(QStringLiteral("行情"));
        QCOMPARE(frame.bar->titleLabel()->text(), QStringLiteral("行情"));
        frame.bar->setTitle(QStringLiteral("其它"));
        QCOMPARE(frame.bar->titleLabel()->text(), QStringLiteral("其它"));
    }

    void setLogoAddsAMissingLogoOnce()
    {
        // Neither title nor system menu is asked for here, so the bar starts with a close button
        // and no logo.
        Frame frame{Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint};
        CCaptionBar *bar = frame.bar;
        QVERIFY(!bar->logoButton());
        bar->setLogo(QStringLiteral("Clock"));
        QVERIFY(bar->logoButton());
        // The late logo goes to the front of the layout, ahead of the items already there.
        QCOMPARE(bar->layout()->itemAt(0)->widget(), bar->logoButton());
        QCOMPARE(bar->logoButton()->currentFrame().image, QStringLiteral("Clock"));
        // Once a logo exists, setLogo() leaves its image alone, so the first key stays.
        bar->setLogo(QStringLiteral("other"));
        QCOMPARE(bar->logoButton()->currentFrame().image, QStringLiteral("Clock"));
    }

    void backgroundKey()
    {
        QDialog dialog;
        auto *bar = new CCaptionBar(&dialog);
        QCOMPARE(bar->effectiveBackgroundKey(), QStringLiteral("PopupCaption"));
        QVERIFY(bar->logoButton() && bar->titleLabel() && bar->closeButton());
        QVERIFY(!bar->minimizeButton() && !bar->maximizeButton());
        // The default key follows the window's current flags at each paint.
        dialog.setWindowFlags(Qt::Window);
        QCOMPARE(bar->effectiveBackgroundKey(), QStringLiteral("FrameCaption"));
        // Qt adds a maximise hint to a plain Qt::Window, but the items were fixed at construction;
        // only the key follows the new flags.
        QVERIFY(!bar->maximizeButton());
        bar->setBackgroundKey(QStringLiteral("MainFrameCaption"));
        QCOMPARE(bar->effectiveBackgroundKey(), QStringLiteral("MainFrameCaption"));

        QWidget tool(nullptr, Qt::Tool);
        // The temporary bar is destroyed at the end of this statement, before its parent, so the
        // parent has no child left to delete.
        QCOMPARE(CCaptionBar(&tool).effectiveBackgroundKey(), QStringLiteral("PopupCaption"));
    }

    void closeRejectsARunningModalDialog()
    {
        QDialog dialog;
        // Adding to the current flags keeps the dialog's close hint, without which there would be
        // no close button to click.
        dialog.setWindowFlags(dialog.windowFlags() | Qt::FramelessWindowHint);
        auto *bar = new CCaptionBar(&dialog);
        bool accepted = false;
        connect(&dialog, &QDialog::accepted, this, [&] { accepted = true; });
        TestSupport::ExpectModal expected;
        // Queued before exec() and run by its event loop, so the click arrives while the dialog is
        // modal.
        QTimer::singleShot(0, bar->closeButton(), &QPushButton::click);
        QTimer::singleShot(5000, &dialog, &QDialog::accept); // never hang the run
        // If the close button did nothing, the fallback timer would accept the dialog and this
        // comparison would fail.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!accepted);
    }

    void closeClosesAModelessWindow()
    {
        Frame frame;
        QVERIFY(frame.show());
        frame.bar->closeButton()->click();
        // No event loop runs in between: the window must be hidden by the time click() returns.
        QVERIFY(!frame.window.isVisible());
    }

    void windowStateSwapsTheMaximiseButton()
    {
        Frame frame;
        QVERIFY(frame.show());
        // The same button serves both states, so this pointer stays valid while its tooltip and
        // image change.
        CImageButton *max = frame.bar->maximizeButton();
        QCOMPARE(max->toolTip(), QStringLiteral("最大化"));
        frame.window.showMaximized();
        // Checked without waiting, so the bar has to update during the state change itself.
        QCOMPARE(max->toolTip(), QStringLiteral("还原"));
        QCOMPARE(max->currentFrame().image, QStringLiteral("/Button/Window"));
        QCOMPARE(max->size(), QSize(14, 14));
        frame.window.showNormal();
        QCOMPARE(max->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(max->currentFrame().image, QStringLiteral("/Button/Max"));
    }

    void maximiseButtonAndDoubleClickToggle()
    {
        Frame frame;
        QVERIFY(frame.show());
        frame.bar->maximizeButton()->click();
        QVERIFY(frame.window.isMaximized());
        // The window is maximised at this point, so the double click has to restore it.
        QTest::mouseDClick(frame.bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 15));
        QVERIFY(!frame.window.isMaximized());
        frame.bar->minimizeButton()->click();
        QVERIFY(frame.window.isMinimized());
    }

    void dragMovesTheWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("moves");
        // MainFrameMove is left out because it reacts to maximising and has its own tests below.
        QTest::newRow("mode 0") << 0 << true;
        QTest::newRow("mode 2 fixed") << 2 << false;
        QTest::newRow("mode 3 as 0") << 3 << true;
    }

    void dragMovesTheWindow()
    {
        QFETCH(int, mode);
        QFETCH(bool, moves);
        Frame frame;
        frame.bar->setMoveMode(mode);
        QVERIFY(frame.show());
        QWidget *win = &frame.window;
        // The window has no frame, so pos() equals the top-left corner of its geometry.
        QCOMPARE(win->pos(), QPoint(100, 100));

        QVERIFY(!frame.bar->isPressed());
        // Grabs the window at offset (50, 10) from its corner at (100, 100).
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(150, 110));
        QVERIFY(frame.bar->isPressed());
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(180, 150));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(190, 170));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(190, 170));
        QVERIFY(!frame.bar->isPressed());
        // The last pointer position (190, 170) minus the grab offset (50, 10) gives (140, 160).
        // The fixed mode still tracks the press but leaves the window where it was.
        QCOMPARE(win->pos(), moves ? QPoint(140, 160) : QPoint(100, 100));
        QVERIFY(!win->isMaximized());
    }

    void pressAtTheWindowOriginIsAPress()
    {
        Frame frame;
        QVERIFY(frame.show());
        // The grab offset is (0, 0) here. A zero offset must still count as a press, so it cannot
        // double as the "not pressed" value.
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(100, 100));
        QVERIFY(frame.bar->isPressed());
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(160, 130));
        // With a zero offset the window's corner lands exactly on the pointer.
        QCOMPARE(frame.window.pos(), QPoint(160, 130));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(160, 130));
        QVERIFY(!frame.bar->isPressed());
    }

    // A jiggle within the drag distance of the press does not move the window; once past
    // it, the window follows the pointer anywhere, the desktop's top-left corner included.
    void dragReachesTheDesktopOrigin()
    {
        Frame frame;
        QVERIFY(frame.show());
        // The grab offset is (10, 10), which the positions below subtract from the pointer.
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(110, 110));
        const int d = QApplication::startDragDistance();
        // Half the drag distance is too little to start a drag, so the window must not move yet.
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(110 + d / 2, 110));
        QCOMPARE(frame.window.pos(), QPoint(100, 100));
        // Past the threshold now. With a distance of 10 the pointer is at (20, 20) and the window
        // goes to (10, 10).
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(10 + d, 10 + d));
        QCOMPARE(frame.window.pos(), QPoint(d, d));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(10, 10));
        // (0, 0) is a real target and must not be taken for "no position".
        QCOMPARE(frame.window.pos(), QPoint(0, 0));
        // Back within the drag distance of the press: the drag goes on.
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(111, 110));
        // The pointer is one pixel from the press, but the threshold applies only to starting a
        // drag: (111, 110) minus (10, 10) is (101, 100).
        QCOMPARE(frame.window.pos(), QPoint(101, 100));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(10, 10));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(10, 10));
        QCOMPARE(frame.window.pos(), QPoint(0, 0));
    }

    void doubleClickBlocksDraggingUntilRelease()
    {
        // There is no maximise hint, so the double click must not maximise and the position stays
        // comparable.
        Frame frame{Qt::Window | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint};
        QVERIFY(frame.show());
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(150, 110));
        sendMouse(frame.bar, QEvent::MouseButtonDblClick, QPoint(150, 110));
        // Without the block this move would take the window to (200, 200).
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(250, 210));
        QCOMPARE(frame.window.pos(), QPoint(100, 100));
        QVERIFY(!frame.window.isMaximized());
        // The release lifts the block; the same press and move then drag normally, (250, 210)
        // minus (50, 10).
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(250, 210));
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(150, 110));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(250, 210));
        QCOMPARE(frame.window.pos(), QPoint(200, 200));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(250, 210));
    }

    // Main-frame mode: a drag restores a maximised window, a release on the top row maximises it.
    void mainFrameDragRestoresAndMaximises()
    {
        Frame frame;
        frame.bar->setMoveMode(CCaptionBar::MainFrameMove);
        QVERIFY(frame.show());
        QWidget *win = &frame.window;
        win->showMaximized();
        // The platform may apply the new geometry later, so this polls. The press below relies on
        // the window being at (0, 0).
        QTRY_COMPARE(win->pos(), QPoint(0, 0));

        // The grab offset is (200, 10), measured in the maximised window, and it stays in use
        // after the restore.
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(200, 10));
        // The first move past the drag distance only restores the window; following the pointer
        // starts with the next move.
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(250, 60));
        QVERIFY(!win->isMaximized());
        QTRY_COMPARE(win->geometry(), QRect(100, 100, 400, 300)); // restored, not moved

        sendMouse(frame.bar, QEvent::MouseMove, QPoint(300, 80));
        // (300, 80) minus (200, 10). The jump from (100, 100) comes from keeping the offset of the
        // maximised window.
        QTRY_COMPARE(win->pos(), QPoint(100, 70));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(320, 0));
        // The position may go above the screen while dragging. Reaching the top row does not
        // maximise yet; only the release does.
        QTRY_COMPARE(win->pos(), QPoint(120, -10));
        QVERIFY(!win->isMaximized());
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(320, 0));
        QVERIFY(win->isMaximized());
        QVERIFY(!frame.bar->isPressed());
    }

    void mainFrameReleaseAwayFromTheTopKeepsTheWindow()
    {
        Frame frame;
        frame.bar->setMoveMode(CCaptionBar::MainFrameMove);
        QVERIFY(frame.show());
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(150, 110));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(150, 0));  // touches the top row...
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(170, 40)); // ...and leaves it again
        // The release point decides, not the path: y is 40, so the window stays normal at (170,
        // 40) minus (50, 10).
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(170, 40));
        QVERIFY(!frame.window.isMaximized());
        QCOMPARE(frame.window.pos(), QPoint(120, 30));
    }

    // Once the window is maximised by other means, the next drag restores it instead of moving it.
    void mainFrameDragAfterButtonMaximiseRestores()
    {
        Frame frame;
        frame.bar->setMoveMode(CCaptionBar::MainFrameMove);
        QVERIFY(frame.show());
        QWidget *win = &frame.window;
        // An ordinary drag first, so the window has a new normal position and the bar has already
        // finished one drag in the unmaximised state.
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(150, 110));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(170, 130));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(170, 130));
        QCOMPARE(win->pos(), QPoint(120, 120));

        frame.bar->maximizeButton()->click();
        QVERIFY(win->isMaximized());
        // Wait for the maximised position, or the next press could be mapped against the old one.
        QTRY_COMPARE(win->pos(), QPoint(0, 0));
        sendMouse(frame.bar, QEvent::MouseButtonPress, QPoint(200, 10));
        sendMouse(frame.bar, QEvent::MouseMove, QPoint(260, 70));
        QVERIFY(!win->isMaximized());
        // Restored to where the first drag left it, not to the (100, 100) it was created at. The
        // pointer's own movement adds nothing.
        QTRY_COMPARE(win->geometry(), QRect(120, 120, 400, 300));
        sendMouse(frame.bar, QEvent::MouseButtonRelease, QPoint(260, 70));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included at the end, after
// the class it refers to.
HOST_TEST_MAIN(TestCaptionBar)
#include "tst_captionbar.moc"
