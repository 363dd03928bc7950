// The price-notice window: entries from fired-notice messages, placement and
// following the main window, the hide timer, scrolling and what is painted.

#include "ToolBoxTestSupport.h"

#include "../widgets/PaintRecorder.h"
#include "support/BusSpy.h"
#include "ToolBox/PriceNoticeWidget.h"
#include "widgets/CaptionBar.h"

#include <Skin.h>

#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// qstrncpy cuts the text to the array and ends it with a zero byte, so an over-long name is
// shortened rather than overrun. decimals keeps its default here; a test that needs another number
// of places sets it afterwards.
Quillon::PriceNotice notice(const char *uID, const char *code, const char *name, int condition, double price)
{
    Quillon::PriceNotice n;
    n.uID = uID;
    n.stock.setcode = 1;
    qstrncpy(n.stock.code, code, sizeof n.stock.code);
    qstrncpy(n.stock.name, name, sizeof n.stock.name);
    n.stock.key = 1;
    n.condition = condition;
    n.price = price;
    return n;
}

// The message carries just the uID and the time. Stock, condition and price must therefore come
// from the configured notice with the same uID, which is why an unknown uID adds no entry.
QByteArray fired(const char *uID, const char *time)
{
    return QJsonDocument(QJsonObject{{"cmd", "PriceNoticed"}, {"uID", uID}, {"time", time}})
        .toJson(QJsonDocument::Compact);
}

// The tests look up whole list elements, so a stock, condition or time is found only if the window
// paints it as a text of its own.
QStringList textsOf(const QVector<PaintOp> &ops)
{
    QStringList texts;
    for (const PaintOp &op : ops) {
        if (op.kind == PaintOp::Text)
            texts << op.text;
    }
    return texts;
}

// sendEvent() delivers at once, so the caller can check the scroll position on the next line. The
// turn travels as the angle delta, the pixel delta stays null, and at is in widget coordinates.
void wheel(QWidget *widget, QPointF at, int delta)
{
    QWheelEvent event(at, QPointF(widget->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The tests share the one list of configured notices filled in initTestCase(). A test that alters
// the list has to put it back, as loadFiredNotices() does.
class TestPriceNoticeWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    static Quillon::CSystemConfig &config() { return CHostContext::instance().systemConfig(); }

    // A window with n entries (u1 .. un), shown and painted once.
    static void fill(PriceNoticeWidget &window, int n)
    {
        // Counting starts at 1 to match the uIDs u1 to u3 from initTestCase(). With n above 3 the
        // wait below would time out, because an unknown uID adds no entry.
        for (int i = 1; i <= n; ++i) {
            const QByteArray uID = "u" + QByteArray::number(i);
            BusSpy peer;
            peer.sendRaw("ToolBoxSet", "PriceNotice", fired(uID.constData(), "10:00:00"));
            QTRY_COMPARE(window.lines().size(), i);
        }
        // Nothing here calls show(): the fired notices themselves bring the window up.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintRecorder::record(&window);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        ToolBoxTest::useFolders(m_userDir);
        // A reference to the configuration's own list: the assignment replaces what the windows
        // look their uIDs up in, for the tests that follow as well.
        QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
        live = {notice("u1", "600000", "浦发银行", Quillon::PriceRisesTo, 9.5),
                notice("u2", "600519", "贵州茅台", Quillon::PriceFallsTo, 1800),
                notice("u3", "601318", "中国平安", Quillon::PriceRisesTo, 50.25)};
        // One decimal makes 9.5 read "9.5". The other two keep the default and read "1800.00" and
        // "50.25".
        live[0].decimals = 1;
    }

    // Qt Test runs this after each test function and after each data row, so a stray warning fails
    // the row that caused it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        // The folders are reset while m_userDir still exists; the temporary directory goes with
        // the test object.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
    }

    void window()
    {
        PriceNoticeWidget window;
        QCOMPARE(window.windowTitle(), QStringLiteral("消息"));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Minimum equal to maximum fixes the window at 251 by 171, the figures the placement
        // checks below calculate with.
        QCOMPARE(window.minimumSize(), QSize(251, 171));
        QCOMPARE(window.maximumSize(), QSize(251, 171));
        QCOMPARE(window.form()->caption->moveMode(), int(CCaptionBar::FixedWindow));
        QVERIFY(window.form()->caption->closeButton());
        QVERIFY(!window.form()->caption->minimizeButton());
        // isHidden() and not !isVisible(): a child of a window that is not shown is never visible,
        // so the latter would hold even for a scroll bar that is switched on.
        QVERIFY(window.form()->verticalScrollBar->isHidden());
        QVERIFY(!window.isVisible());
        QVERIFY(window.lines().isEmpty());
    }

    void message_data()
    {
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("added");
        QTest::newRow("fired") << QByteArray("PriceNotice") << fired("u2", "14:03:59") << true;
        QTest::newRow("other command") << QByteArray("PriceNotice")
                                       << QByteArray(R"({"cmd":"PriceNoticeActivated","uID":"u2"})") << false;
        QTest::newRow("other topic") << QByteArray("Stock") << fired("u2", "14:03:59") << false;
        QTest::newRow("not an object") << QByteArray("PriceNotice") << QByteArray("[1]") << false;
        // The bare command name is no JSON document, so it must not pass as a fired notice.
        QTest::newRow("not JSON") << QByteArray("PriceNotice") << QByteArray("PriceNoticed") << false;
        QTest::newRow("unknown notice") << QByteArray("PriceNotice") << fired("gone", "14:03:59") << false;
    }

    void message()
    {
        QFETCH(QByteArray, topic);
        QFETCH(QByteArray, payload);
        QFETCH(bool, added);
        PriceNoticeWidget window;
        BusSpy peer;
        QVERIFY(peer.sendRaw("ToolBoxSet", topic, payload));
        // A fired notice on the right topic needs a subscriber for that topic only.
        QVERIFY(peer.sendRaw("ToolBoxSet", "PriceNotice", fired("u1", "09:00:00")));
        QTRY_VERIFY(!window.lines().isEmpty());
        // The u1 notice sent second adds an entry in every row, so the count says whether the
        // payload under test was taken: 2 with it, 1 without. A refused payload has no effect of
        // its own to wait for, hence the second message.
        QCOMPARE(window.lines().size(), added ? 2 : 1);
        if (added) {
            // New entries go to the end: the payload sent first is at index 0, the u1 notice is
            // last.
            const PriceNoticeLine line = window.lines().at(0);
            QCOMPARE(line.stock, QStringLiteral("贵州茅台(600519)"));
            QCOMPARE(line.condition, QStringLiteral("价格下跌到1800.00"));
            QCOMPARE(line.time, QStringLiteral("14:03:59"));
        }
        QCOMPARE(window.lines().last().condition, QStringLiteral("价格上涨到9.5"));
        QVERIFY(window.isVisible());
        QVERIFY(window.hideTimer()->isActive());
        QVERIFY(window.hideTimer()->isSingleShot());
        // In milliseconds: the window goes away ten seconds after the timer was last started.
        QCOMPARE(window.hideTimer()->interval(), 10000);
    }

    void popUpPlacesAtTheBottomRight()
    {
        PriceNoticeWidget window;
        // The argument says whether the hide timer starts: false shows the window until something
        // else hides it, true limits its stay.
        window.popUp(false);
        QVERIFY(window.isVisible());
        QVERIFY(!window.hideTimer()->isActive());
        const QRect available = window.screen()->availableGeometry();
        // QRect::right() and bottom() are the last pixel inside. For an area of 1920 by 1080 at
        // the origin this gives (1919 - 251 - 1, 1079 - 171) = (1667, 908), so the window ends at
        // column 1917 and row 1078.
        QCOMPARE(window.pos(), QPoint(available.right() - 251 - 1, available.bottom() - 171));
        // Shown already: it stays where it is.
        window.move(10, 10);
        window.popUp(true);
        QCOMPARE(window.pos(), QPoint(10, 10));
        QVERIFY(window.hideTimer()->isActive());
    }

    void laterNoticeRestartsTheHideTimer()
    {
        PriceNoticeWidget window;
        BusSpy peer;
        peer.sendRaw("ToolBoxSet", "PriceNotice", fired("u1", "10:00:00"));
        QTRY_VERIFY(window.isVisible());
        // Stopped by hand, so that a running timer further down can only come from the second
        // notice.
        window.hideTimer()->stop();
        peer.sendRaw("ToolBoxSet", "PriceNotice", fired("u2", "10:00:05"));
        QTRY_COMPARE(window.lines().size(), 2);
        QVERIFY(window.hideTimer()->isActive());
        QVERIFY(window.isVisible());
        // Its timeout hides the window.
        window.hideTimer()->start(0);
        // start(0) replaced the long interval, so the timeout comes with the next pass of the
        // event loop.
        QTRY_VERIFY(!window.isVisible());
    }

    void followsTheMainWindow()
    {
        ToolBoxTest::FakeMainWindow primary(QByteArrayLiteral("{primary}"));
        primary.window.setGeometry(100, 100, 800, 600);
        primary.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&primary.window));
        PriceNoticeWidget window;

        // Hidden: it stays put.
        primary.window.move(120, 110);
        QTRY_COMPARE(primary.window.pos(), QPoint(120, 110));
        // A window that was never shown or moved reports (0, 0), so this proves that the main
        // window's move left it alone.
        QCOMPARE(window.pos(), QPoint(0, 0));

        window.popUp(false);
        primary.window.move(200, 150);
        QTRY_COMPARE(primary.window.pos(), QPoint(200, 150));
        const QRect frame = primary.window.geometry();
        // With the frame at (200, 150) and 800 by 600, right() is 999 and bottom() 749, so the
        // window goes to (747, 555). The vertical offset differs from the one popUp() uses on the
        // screen, 194 against 171.
        QCOMPARE(window.pos(), QPoint(frame.right() - 251 - 1, frame.bottom() - 194));
        QCOMPARE(window.size(), QSize(251, 171));
    }

    void scrollBarFromTheThirdEntry()
    {
        PriceNoticeWidget window;
        fill(window, 2);
        QVERIFY(window.form()->verticalScrollBar->isHidden());
        QStringList texts = textsOf(PaintRecorder::record(&window));
        QVERIFY(texts.contains(QStringLiteral("浦发银行(600000)")));
        QVERIFY(texts.contains(QStringLiteral("贵州茅台(600519)")));

        BusSpy peer;
        peer.sendRaw("ToolBoxSet", "PriceNotice", fired("u3", "10:00:09"));
        QTRY_COMPARE(window.lines().size(), 3);
        QVERIFY(!window.form()->verticalScrollBar->isHidden());
        QCOMPARE(window.form()->verticalScrollBar->minimum(), 0);
        // The maximum is the last index, 3 - 1 = 2, not the count less the two visible slots. The
        // value is the index of the entry in the upper slot, so the last entry can be scrolled all
        // the way up.
        QCOMPARE(window.form()->verticalScrollBar->maximum(), 2);

        // Scrolled to the end, only the last entry shows, in the upper slot.
        window.form()->verticalScrollBar->setValue(2);
        QCOMPARE(window.firstVisible(), 2);
        texts = textsOf(PaintRecorder::record(&window));
        QVERIFY(texts.contains(QStringLiteral("中国平安(601318)")));
        QVERIFY(texts.contains(QStringLiteral("价格上涨到50.25")));
        QVERIFY(texts.contains(QStringLiteral("10:00:09")));
        QVERIFY(!texts.contains(QStringLiteral("贵州茅台(600519)")));
        QVERIFY(!texts.contains(QStringLiteral("浦发银行(600000)")));
        // The list leaves room for the scroll bar.
        QVERIFY(window.listRect().right() <= window.form()->verticalScrollBar->geometry().left());
        // Together with the check above, this keeps the gap between list and scroll bar below 10
        // pixels without fixing it.
        QVERIFY(window.listRect().right() > window.form()->verticalScrollBar->geometry().left() - 10);
    }

    // The rows run on three entries, so the first visible index ranges from 0 to 2.
    void wheel_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<int>("first");
        QTest::newRow("notch up") << 1 << 120 << true << 0;
        QTest::newRow("notch down") << 1 << -120 << true << 2;
        // The sign alone does not decide the direction: the border lies between 14, which scrolls
        // down, and 15, which scrolls up.
        QTest::newRow("small positive delta scrolls down") << 0 << 14 << true << 1;
        QTest::newRow("delta 15 scrolls up") << 1 << 15 << true << 0;
        QTest::newRow("not above the top") << 0 << 120 << true << 0;
        QTest::newRow("not past the end") << 2 << -120 << true << 2;
        QTest::newRow("outside the list") << 1 << -120 << false << 1;
    }

    // This slot hides the helper of the same name inside the class, so the call below needs the
    // leading ::.
    void wheel()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(bool, inside);
        QFETCH(int, first);
        PriceNoticeWidget window;
        fill(window, 3);
        window.form()->verticalScrollBar->setValue(start);
        PaintRecorder::record(&window);
        const QPointF at = inside ? window.listRect().center() : QPointF(5, 5); // the caption
        ::wheel(&window, at, delta);
        QCOMPARE(window.firstVisible(), first);
        // The painted position and the scroll bar must agree after a turn of the wheel, also where
        // the move was stopped at an end.
        QCOMPARE(window.form()->verticalScrollBar->value(), first);
    }

    void loadFiredNotices()
    {
        QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
        // live refers to the shared configuration, so a real copy is needed to restore it for the
        // other tests.
        const QVector<Quillon::PriceNotice> saved = live;
        live[1].fired = true;
        live[1].noticed = true;
        // The digits are year, month, day, hour, minute, second and milliseconds: 09:30:05.123 on
        // 17 September 2025. The entry shows "09:30:05".
        live[1].fireTime = 20250917093005123LL;
        live[2].fired = true; // not told: left out
        PriceNoticeWidget window;
        window.loadFiredNotices();
        // Restored before the checks, because a failing QCOMPARE leaves the function at once. The
        // time checked below has to survive this, so the window must hold its own text.
        live = saved;
        QCOMPARE(window.lines().size(), 1);
        QCOMPARE(window.lines().at(0).stock, QStringLiteral("贵州茅台(600519)"));
        QCOMPARE(window.lines().at(0).time, QStringLiteral("09:30:05"));
        QVERIFY(window.form()->verticalScrollBar->isHidden());
        QVERIFY(!window.isVisible());
    }

    void oneWindowForTheProcess()
    {
        PriceNoticeWidget *window = PriceNoticeWidget::instance();
        QVERIFY(window);
        QCOMPARE(PriceNoticeWidget::instance(), window);
        QVERIFY(!window->isVisible());
        BusSpy peer;
        peer.sendRaw("ToolBoxSet", "PriceNotice", fired("u3", "11:00:00"));
        // The shared window listens by itself: the notice shows it without a call to popUp().
        QTRY_VERIFY(window->isVisible());
        // Deleting the window is allowed: instance() has to notice it and build another on the
        // next call.
        delete window;
        QVERIFY(PriceNoticeWidget::instance() != nullptr);
        delete PriceNoticeWidget::instance();
    }
};

HOST_TEST_MAIN(TestPriceNoticeWidget)
#include "tst_pricenoticewidget.moc"
