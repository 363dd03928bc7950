// The main window itself: what its construction sends and subscribes to on the
// bus, its caption row and status bar, the close question, hiding and showing
// its own windows, and what its destruction takes with it.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/WindowShowQueue.h"
#include "frame/CaptionMenus.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameNavigation.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "frame/NavigationBar.h"
#include "support/BusSpy.h"
#include "support/ModalAnswer.h"
#include "ToolBox/TimeClockMonitor.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"
#include "widgets/MessageBox.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>

#include <memory>

using FrameFixture::TestFrame;

// Builds real frames and checks them through their child widgets, geometry, bus traffic and the
// process-wide state in CHostContext. The usual order is a primary frame without a screen, then a
// secondary one with a screen. A TestFrame's second argument is the canned answer to the close
// question, and its asked counter tells how often the question came up. Frames that a test leaves
// behind are deleted in cleanup(), which also puts back the shared flags, so a test may change
// these without undoing it. The folders chosen in initTestCase() stay in force for the whole run,
// so a test that switches them must switch them back.
class TestMainFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void construction_sendsOneLoginPerFrame();
    void construction_subscribesInOrder();
    void construction_registersFrame();
    void captionRow_childrenAndSizes();
    void statusBar_holdsOnlyConnectionButton();
    void leftStrip_holdsLeftSwitch();
    void secondaryFrame_centredAtMinimumSize();
    void secondaryFrame_shownBeforeItsTurnStaysWhereItIs();
    void formulaAlert_shownByEveryFrame();
    // Qt Test pairs this with the slot of the same name without the suffix and runs that slot once
    // per row.
    void close_cancelKeepsEverything_data();
    void close_cancelKeepsEverything();
    void close_saveClosesSubFrames();
    void close_discardShowsDefaultScheme();
    void close_quittingAsksNothing();
    void close_secondaryAsksNothing();
    void close_realQuestionTextAndButtons();
    void hideShow_bringsBackOwnWindows();
    void toolBoxDialogFinished_dropsGroup();
    void dueTimeNotice_logsNothing();
    void destruction_takesParentlessButtonsAndPopup();
    void maskAccountNumber_data();
    void maskAccountNumber();

private:
    // Kept out of the slots section, because Qt Test would otherwise run it as a test.
    void resetFlags();

    // One folder for the whole run: it is removed only with the test object, so what one test
    // stores there is still present for the next.
    QTemporaryDir m_userDir;
};

void TestMainFrame::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Without the layout file no view opens, so the default frame scheme shows nothing.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    QVERIFY(m_userDir.isValid());
    FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
    // Some tests close the only visible window. With Qt's default setting that would ask the
    // application to quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Undoes what the close tests leave behind: a quitting flag set to true, auto-saving turned off,
// and a scheme name such as "mine".
void TestMainFrame::resetFlags()
{
    CHostContext &global = CHostContext::instance();
    global.setQuittingFlag(false);
    global.setRestartFlag(false);
    global.schemes().setAutoSaveSchemeFlag(true);
    global.schemes().setSchemeName(QString());
}

void TestMainFrame::cleanup()
{
    // The frames go first, so whatever their teardown does to the shared flags is overwritten by
    // resetFlags() afterwards.
    FrameFixture::deleteFrames();
    // A failed comparison returns from here at once, and the flags then stay as the test left
    // them.
    QCOMPARE(FrameFixture::frames().size(), 0);
    resetFlags();
    // Comes last so that warnings logged while the frames are torn down count too.
    HOST_VERIFY_NO_WARNINGS();
}

void TestMainFrame::construction_sendsOneLoginPerFrame()
{
    // Listens before the first frame exists, since the login is sent during construction and would
    // otherwise be missed.
    BusSpy spy;
    QVERIFY(spy.listen(QByteArrayLiteral("Global"), QByteArrayLiteral("Login")));

    new TestFrame();
    QVERIFY(spy.waitForCount(1));
    new TestFrame(QGuiApplication::primaryScreen());
    QVERIFY(spy.waitForCount(2));
    // Both waits are satisfied as soon as their number is reached. Settling gives a surplus login
    // time to arrive, so that the exact count below can catch it.
    QVERIFY(BusSpy::settle());

    QCOMPARE(spy.count(), 2);
    for (const BusSpy::Message &message : spy.messages()) {
        QCOMPARE(message.channel, QByteArrayLiteral("Global"));
        QCOMPARE(message.topic, QByteArrayLiteral("Login"));
        QCOMPARE(message.payload, QByteArrayLiteral("{}"));
    }
}

void TestMainFrame::construction_subscribesInOrder()
{
    using Subscription = QPair<QByteArray, QList<QByteArray>>;
    // Order and grouping both matter to the comparison. "TradeData" stands in six separate
    // entries, and merging them would fail even though the same topics were covered.
    const QList<Subscription> expected{
        {QByteArray(), {"Quillon", "SwitchView", "GoToView", "OpenDialog", "PanelChanged"}},
        {"ToolBox", {"ToolBoxDlg"}},
        {"TradeData", {"ZXGInfo"}},
        {"TradeDlg", {"SwitchView"}},
        {"TradeData", {"ReLogin"}},
        {"TradeData", {"OrderProcessInfo"}},
        {"TradeData", {"ConnectStatus"}},
        {"TradeData", {"LoginStatus"}},
        {"TradeData", {"ClockWidgetEvent"}},
        {"ToolBoxSet", {"PriceNotice"}},
        {"toolBoxGroup", {"OriginTopic"}},
    };
    QCOMPARE(CMainFrame::busSubscriptions(), expected);

    // Each pair really reaches a built frame, in sending order; its own channel stands for the empty one.
    auto *frame = new TestFrame();
    // Attached after construction, so only the probes sent below are recorded and index 0 is the
    // first of them.
    QSignalSpy received(&frame->endPoint(), &LocalCommunication::EndPoint::messageReceived);
    BusSpy peer;
    QList<QPair<QByteArray, QByteArray>> sent;
    for (const Subscription &subscription : expected) {
        const QByteArray channel = subscription.first.isEmpty() ? frame->frameId() : subscription.first;
        for (const QByteArray &topic : subscription.second) {
            QVERIFY(peer.sendRaw(channel, topic, QByteArrayLiteral("{\"cmd\":\"probe\"}")));
            // Topic and channel are kept together because "SwitchView" is sent twice: at index 0
            // on the frame's own channel and at index 7 on "TradeDlg". The topic alone could not
            // tell them apart.
            sent.append({channel, topic});
        }
    }
    // Neither another frame's channel nor an unknown topic arrives.
    QVERIFY(peer.sendRaw(QByteArrayLiteral("{other-frame}"), QByteArrayLiteral("SwitchView"), "{}"));
    // The channel here is a subscribed one, so this checks that messages are filtered by topic as
    // well as by channel.
    QVERIFY(peer.sendRaw(QByteArrayLiteral("TradeData"), QByteArrayLiteral("Unknown"), "{}"));

    // The list holds 15 topics, so 15 messages are awaited. The two strays were sent last and
    // could still be on their way when that number is reached, hence the settling and the second
    // comparison, where they would make it 17.
    QTRY_COMPARE(received.count(), sent.size());
    QVERIFY(BusSpy::settle());
    QCOMPARE(received.count(), sent.size());
    // Argument 0 of the signal is compared with the topic and argument 2 with the channel;
    // argument 1 is not examined.
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(received.at(i).at(0).toByteArray(), sent.at(i).second);
        QCOMPARE(received.at(i).at(2).toByteArray(), sent.at(i).first);
    }
}

void TestMainFrame::construction_registersFrame()
{
    CHostContext &global = CHostContext::instance();
    auto *primary = new TestFrame();
    auto *secondary = new TestFrame(QGuiApplication::primaryScreen());

    // The list is compared in order of creation, not just by its members.
    QCOMPARE(FrameFixture::frames(), (QList<CMainFrame *>{primary, secondary}));
    // The cast gives null for any window that is not a CMainFrame, and the comparison then fails.
    QCOMPARE(dynamic_cast<CMainFrame *>(global.primaryWindow()), primary);
    QVERIFY(primary->frameId() != secondary->frameId());
    QVERIFY(primary->frameId().startsWith('{') && primary->frameId().endsWith('}'));
    QCOMPARE(dynamic_cast<CMainFrame *>(global.findMainWindow(secondary->frameId())), secondary);
    QCOMPARE(primary->viewContainer()->screenGroup(), primary->frameId());
    QCOMPARE(primary->viewContainer()->viewParent(), primary->client()->centralWidget);
    QCOMPARE(primary->centralWidget(), primary->client());
    QCOMPARE(primary->minimumSize(), QSize(1024, 768));
    QVERIFY(primary->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(primary->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!primary->isVisible()); // the start-up code shows the primary window

    // Deleted directly, without close(), so the destructor path alone has to take the frame off
    // the list. The check in cleanup() relies on the same behaviour.
    delete secondary;
    QCOMPARE(FrameFixture::frames(), (QList<CMainFrame *>{primary}));
}

void TestMainFrame::captionRow_childrenAndSizes()
{
    auto *frame = new TestFrame();
    frame->resize(1280, 800);
    frame->show();
    // The positions compared further down depend on the layout, which is settled only once the
    // window is really shown at its size.
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    CCaptionBar *caption = frame->client()->caption;
    QCOMPARE(caption->objectName(), QStringLiteral("caption"));
    // Height, minimum and maximum are all 34, so the row cannot grow or shrink with the window.
    QCOMPARE(caption->height(), 34);
    QCOMPARE(caption->minimumHeight(), 34);
    QCOMPARE(caption->maximumHeight(), 34);
    QCOMPARE(caption->moveMode(), int(CCaptionBar::MainFrameMove));

    auto *toolBox = caption->findChild<QPushButton *>(QStringLiteral("ToolBoxBtn"));
    QVERIFY(toolBox);
    QCOMPARE(toolBox->parentWidget(), static_cast<QWidget *>(caption));
    QCOMPARE(toolBox->size(), QSize(70, 30));
    QCOMPARE(toolBox->text(), QStringLiteral("工具箱"));
    QCOMPARE(toolBox->cursor().shape(), Qt::PointingHandCursor);

    // History, account, settings and help buttons, left to right.
    const QList<CImageButtonEX *> buttons =
        caption->findChildren<CImageButtonEX *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 4);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("历史页签"));
    QCOMPARE(buttons.at(0)->size(), QSize(84, 22));
    QCOMPARE(buttons.at(0)->items().size(), 4);
    QCOMPARE(buttons.at(1)->text(), QStringLiteral(" ")); // nobody logged in
    QCOMPARE(buttons.at(1)->height(), 22);
    // The width follows the text: 24 pixels are added to the text's own width. If a blank measured
    // 4 pixels, the button would be 28 wide.
    QCOMPARE(buttons.at(1)->width(), buttons.at(1)->fontMetrics().boundingRect(QStringLiteral(" ")).width() + 24);
    QCOMPARE(buttons.at(2)->size(), QSize(36, 22));
    QCOMPARE(buttons.at(2)->toolTip(), QStringLiteral("设置"));
    QCOMPARE(buttons.at(3)->size(), QSize(36, 22));
    QCOMPARE(buttons.at(3)->text(), QStringLiteral("帮助"));
    for (CImageButtonEX *button : buttons)
        QVERIFY(button->x() > toolBox->x());
    // findChildren() returns the buttons in child order, not by their place on screen, so the
    // order from left to right needs this check of its own.
    QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
    QVERIFY(buttons.at(1)->x() < buttons.at(2)->x());
    QVERIFY(buttons.at(2)->x() < buttons.at(3)->x());

    QLabel *space = nullptr;
    // The separator is recognised by its text, so a second direct child label reading "|" would
    // replace the first as the one examined.
    for (QLabel *label : caption->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text() == QLatin1String("|"))
            space = label;
    }
    QVERIFY(space);
    QCOMPARE(space->size(), QSize(15, 15));
    // A property that was never set converts to false, so this also fails when the property is
    // missing.
    QCOMPARE(space->property("MainFrameSpace").toBool(), true);
    QVERIFY(space->x() > buttons.at(3)->x());
}

void TestMainFrame::statusBar_holdsOnlyConnectionButton()
{
    auto *frame = new TestFrame();
    QStatusBar *bar = frame->client()->statusbar;
    QVERIFY(!bar->isSizeGripEnabled());
    // An enabled size grip would be a child widget of the bar as well, so a count of one depends
    // on the grip being off.
    const QList<QWidget *> widgets = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(widgets.size(), 1);
    auto *button = qobject_cast<CImageButton *>(widgets.first());
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(18, 16));
    QVERIFY(button->isFlat());
}

void TestMainFrame::leftStrip_holdsLeftSwitch()
{
    auto *frame = new TestFrame();
    NavigationBar *strip = frame->client()->NavigateBar;
    // Equal minimum and maximum fix the strip's width, and the switch inside is expected to fill
    // all 77 pixels.
    QCOMPARE(strip->minimumWidth(), 77);
    QCOMPARE(strip->maximumWidth(), 77);
    QCOMPARE(frame->navigation().leftSwitch()->parentWidget(), static_cast<QWidget *>(strip));
    QCOMPARE(frame->navigation().leftSwitch()->orientation(), Qt::Vertical);
    QCOMPARE(frame->navigation().leftSwitch()->mode(), 17);
    QCOMPARE(frame->navigation().leftSwitch()->width(), 77);
    // The shipped menu tree's first level.
    QVERIFY(frame->navigation().leftSwitch()->count() > 0);
}

void TestMainFrame::secondaryFrame_centredAtMinimumSize()
{
    new TestFrame();
    QScreen *screen = QGuiApplication::primaryScreen();
    auto *secondary = new TestFrame(screen);
    // Shown in a turn of the event loop of its own.
    QVERIFY(!secondary->isVisible());
    QTRY_VERIFY(secondary->isVisible());

    // Centred at the minimum size; on a screen smaller than that, at the free area's corner.
    const QRect area = screen->availableGeometry();
    // On a free area of 1920 by 1040, dx is (1920 - 1024) / 2 = 448 and dy is (1040 - 768) / 2 =
    // 136. On 800 by 600 both differences are negative, and qMax keeps the offset at 0.
    const int dx = qMax(0, (area.width() - 1024) / 2);
    const int dy = qMax(0, (area.height() - 768) / 2);
    QCOMPARE(secondary->geometry().topLeft(), area.topLeft() + QPoint(dx, dy));
    // Taking the offset from both sides leaves 1920 - 896 = 1024 by 1040 - 272 = 768. An odd area
    // width of 1921 leaves 1025, as the halving rounds down. An area of 800 by 600 is raised to
    // the minimum size.
    QCOMPARE(secondary->geometry().size(), area.adjusted(dx, dy, -dx, -dy).size().expandedTo(QSize(1024, 768)));
}

// A window shown before its turn in the show queue (by the user, or a scheme that showed it
// already) keeps the place it has when the turn comes.
void TestMainFrame::secondaryFrame_shownBeforeItsTurnStaysWhereItIs()
{
    new TestFrame();
    QScreen *screen = QGuiApplication::primaryScreen();
    auto *secondary = new TestFrame(screen);
    QVERIFY(!secondary->isVisible());
    // Larger than the minimum of 1024 by 768, so the size is not clamped, and different from the
    // size centring aims for, so a later move by the queue would show.
    const QRect placed(screen->availableGeometry().topLeft() + QPoint(7, 9), QSize(1100, 820));
    secondary->setGeometry(placed);
    secondary->show();
    QCOMPARE(secondary->geometry(), placed);

    // The window is visible already, so waiting for visibility would prove nothing. Only the
    // emptied queue tells that its turn has passed.
    QTRY_COMPARE(CHostContext::instance().windowShowQueue().pending(), 0);
    QVERIFY(secondary->isVisible());
    QCOMPARE(secondary->geometry(), placed);
}

void TestMainFrame::formulaAlert_shownByEveryFrame()
{
    // This folder disappears when the function returns, so the frames that need the alert setting
    // are built while it exists.
    QTemporaryDir systemDir;
    QVERIFY(systemDir.isValid());
    QVERIFY(FrameFixture::copySystemDir(
        systemDir, {{QStringLiteral("quillon.json"), QJsonObject{{QStringLiteral("hasFormulaAlert"), true}}}}, true));
    FrameFixture::useFolders(systemDir.path(), m_userDir);
    QVERIFY(Quillon::IsHasFomulaYj());

    auto *primary = new TestFrame();
    auto *secondary = new TestFrame(QGuiApplication::primaryScreen());
    // Switched back before the checks below, because a failed check returns at once and later
    // tests would be left with a removed folder. The quiet frame at the end also needs the shipped
    // settings.
    FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);

    const QString text = QStringLiteral(
        "[条件公式预警]\r\n本地日线等数据可能不全，建议先使用[数据下载]功能补充日线等数据，\r\n"
        "否则可能会导致结果不准确，点击确定继续运行.\r\n(如果您已经针对需要的部分品种下载了数据，可以继续运行)");
    for (CMainFrame *frame : {static_cast<CMainFrame *>(primary), static_cast<CMainFrame *>(secondary)}) {
        const QList<QMessageBox *> boxes = frame->findChildren<QMessageBox *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(boxes.size(), 1);
        QMessageBox *box = boxes.first();
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isModal());
        // Neither frame has been shown at this point. The box is a window of its own and can be
        // visible before its parent is.
        QVERIFY(box->isVisible());
        QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("确定"));
        QCOMPARE(box->buttonRole(box->buttons().first()), QMessageBox::AcceptRole);
    }

    // Without alerts no box.
    auto *quiet = new TestFrame(QGuiApplication::primaryScreen());
    // Searches the whole child tree, not just direct children, so a box nested deeper would be
    // found too.
    QVERIFY(quiet->findChildren<QMessageBox *>().isEmpty());
}

void TestMainFrame::close_cancelKeepsEverything_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("cancel") << int(QMessageBox::Cancel);
    // Zero is the value of no button at all. It has to count as a refusal to close, not as a
    // choice to discard.
    QTest::newRow("box closed") << 0;
}

void TestMainFrame::close_cancelKeepsEverything()
{
    QFETCH(int, answer);
    CHostContext &global = CHostContext::instance();
    auto *primary = new TestFrame(nullptr, answer);
    // With this attribute an accepted close would also destroy the frame, so the test covers a
    // refused close leaving it alive.
    primary->setAttribute(Qt::WA_DeleteOnClose);
    primary->show();
    QPointer<TestFrame> secondary = new TestFrame(QGuiApplication::primaryScreen());
    global.schemes().setSchemeName(QStringLiteral("mine"));

    QVERIFY(!primary->close());
    QCOMPARE(primary->asked, 1);
    QVERIFY(primary->isVisible());
    QVERIFY(secondary);
    QCOMPARE(FrameFixture::frames().size(), 2);
    QVERIFY(global.schemes().autoSaveSchemeFlag());
    QCOMPARE(global.schemes().schemeName(), QStringLiteral("mine"));
}

void TestMainFrame::close_saveClosesSubFrames()
{
    CHostContext &global = CHostContext::instance();
    // Guarded pointers, because both frames are expected to be destroyed during the test.
    QPointer<TestFrame> primary = new TestFrame(nullptr, QMessageBox::Save);
    primary->setAttribute(Qt::WA_DeleteOnClose);
    primary->show();
    QPointer<TestFrame> secondary = new TestFrame(QGuiApplication::primaryScreen());
    secondary->setAttribute(Qt::WA_DeleteOnClose);

    QVERIFY(primary->close());
    QCOMPARE(primary->asked, 1);
    // Reading the primary after close() works because Qt defers the deletion requested by
    // WA_DeleteOnClose to the event loop. The wait below lets it happen.
    QVERIFY(!global.schemes().autoSaveSchemeFlag());
    QVERIFY(!primary->isVisible());
    QVERIFY(primary->viewPages().isEmpty());
    QTRY_VERIFY(!primary);
    // Checked without a wait: the secondary has to be gone no later than the primary.
    QVERIFY(!secondary);
    QVERIFY(FrameFixture::frames().isEmpty());
}

void TestMainFrame::close_discardShowsDefaultScheme()
{
    CHostContext &global = CHostContext::instance();
    // No WA_DeleteOnClose here, so the primary outlives its closing and its pages and list entry
    // can still be examined.
    auto *primary = new TestFrame(nullptr, QMessageBox::Discard);
    primary->show();
    QPointer<TestFrame> secondary = new TestFrame(QGuiApplication::primaryScreen());
    secondary->setAttribute(Qt::WA_DeleteOnClose);
    // A name other than the default makes the switch visible: it must read "默认" after the close.
    global.schemes().setSchemeName(QStringLiteral("mine"));

    QVERIFY(primary->close());
    QCOMPARE(primary->asked, 1);
    QCOMPARE(global.schemes().schemeName(), QStringLiteral("默认"));
    // The secondary has to be off the list as soon as close() returns, though its deletion may
    // still be pending, hence the wait further down.
    QCOMPARE(FrameFixture::frames(), (QList<CMainFrame *>{primary}));
    QVERIFY(!global.schemes().autoSaveSchemeFlag());
    QTRY_VERIFY(!secondary);
    // The default scheme was shown, then the closing window cleared its views.
    QVERIFY(primary->viewPages().isEmpty());
}

void TestMainFrame::close_quittingAsksNothing()
{
    CHostContext &global = CHostContext::instance();
    // The canned answer would refuse the close. Success together with an asked count of 0
    // therefore shows that the question was skipped.
    auto *primary = new TestFrame(nullptr, QMessageBox::Cancel);
    primary->show();
    QPointer<TestFrame> secondary = new TestFrame(QGuiApplication::primaryScreen());
    secondary->setAttribute(Qt::WA_DeleteOnClose);
    global.setQuittingFlag(true);

    QVERIFY(primary->close());
    QCOMPARE(primary->asked, 0);
    QVERIFY(!global.schemes().autoSaveSchemeFlag());
    QTRY_VERIFY(!secondary);
}

void TestMainFrame::close_secondaryAsksNothing()
{
    CHostContext &global = CHostContext::instance();
    auto *primary = new TestFrame(nullptr, QMessageBox::Cancel);
    auto *secondary = new TestFrame(QGuiApplication::primaryScreen(), QMessageBox::Cancel);

    // The secondary is closed before its turn to be shown. Without WA_DeleteOnClose it stays in
    // the list, and auto-saving stays on, unlike after closing the primary.
    QVERIFY(secondary->close());
    QCOMPARE(secondary->asked, 0);
    QCOMPARE(primary->asked, 0);
    QVERIFY(global.schemes().autoSaveSchemeFlag());
    QCOMPARE(FrameFixture::frames().size(), 2);
}

void TestMainFrame::close_realQuestionTextAndButtons()
{
    // A plain CMainFrame, because a TestFrame takes the answer from its constructor argument,
    // while this test needs the real box.
    auto *primary = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    primary->show();

    QString text;
    QStringList labels;
    // Starts at neither 0 nor 1, so a box that never appeared cannot pass for one without an icon.
    int icon = -1;
    // Must exist before close() is called: the box is modal, and close() does not return until the
    // box has been answered.
    TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
        text = box->msg->text();
        icon = box->icon->isHidden() ? 0 : 1;
        QPushButton *cancel = nullptr;
        for (QPushButton *b : {box->btn1, box->btn2, box->btn3, box->btn4, box->btn5, box->btn6}) {
            // The box has six fixed buttons and hides the ones it does not use. isHidden() reports
            // an explicit hide and does not depend on whether the box itself is on screen.
            if (b->isHidden())
                continue;
            labels << b->text();
            if (b->text() == QStringLiteral("取消"))
                cancel = b;
        }
        // The box has to be ended on either path. With no cancel button found and no reject(),
        // close() would wait forever.
        if (cancel)
            cancel->click();
        else
            box->reject();
    });

    QVERIFY(!primary->close());
    QCOMPARE(text, QStringLiteral("是否保存并退出？"));
    // Labels were gathered from btn1 to btn6, so this fixes the order of the buttons as well as
    // their texts.
    QCOMPARE(labels, (QStringList{QStringLiteral("不保存"), QStringLiteral("保存"), QStringLiteral("取消")}));
    QCOMPARE(icon, 1); // a warning icon
    QVERIFY(primary->isVisible());
}

void TestMainFrame::hideShow_bringsBackOwnWindows()
{
    auto *frame = new TestFrame();
    frame->show();
    auto *first = new QDialog(frame);
    QPointer<QDialog> second = new QDialog(frame);
    // Has no parent and so does not belong to the frame; hiding the frame must leave it alone.
    auto *stranger = new QDialog();
    first->show();
    second->show();
    stranger->show();
    // Created after the first show(), so the hide below is signal 1 and the show after it signal
    // 2.
    QSignalSpy visible(&CHostContext::instance(), &CHostContext::mainframeVisible);

    frame->hide();
    QVERIFY(!first->isVisible());
    QVERIFY(!second->isVisible());
    QVERIFY(stranger->isVisible());
    QCOMPARE(visible.count(), 1);
    QCOMPARE(visible.last().at(0).toBool(), false);

    // Destroyed while the frame is hidden: showing the frame again must not touch a window that no
    // longer exists.
    delete second;
    frame->show();
    QVERIFY(first->isVisible());
    QVERIFY(!second);
    QCOMPARE(visible.count(), 2);
    QCOMPARE(visible.last().at(0).toBool(), true);

    // A window hidden before the frame hid stays hidden.
    first->hide();
    frame->hide();
    frame->show();
    QVERIFY(!first->isVisible());
    // Without a parent it is not destroyed along with the frame in cleanup().
    delete stranger;
}

void TestMainFrame::toolBoxDialogFinished_dropsGroup()
{
    auto *frame = new TestFrame();
    QDialog first;
    QDialog second;
    QDialog third;
    frame->floatingDialogs().setGroup(QStringLiteral("a"), {&first, &second});
    frame->floatingDialogs().setGroup(QStringLiteral("b"), {&third});
    // An empty group is not stored, so "c" is absent from the map compared next.
    frame->floatingDialogs().setGroup(QStringLiteral("c"), {});
    using Groups = QMap<QString, QList<QDialog *>>;
    QCOMPARE(frame->floatingDialogs().groups(), (Groups{{"a", {&first, &second}}, {"b", {&third}}}));

    // A sender that is not a dialog changes nothing.
    frame->floatingDialogs().dialogFinished(nullptr);
    QCOMPARE(frame->floatingDialogs().groups().size(), 2);

    // Opened window-modal and finished at once below: nobody waits on them.
    TestSupport::ExpectModal finishedAtOnce;

    first.open();
    // Finishing a dialog removes just that dialog, and its group goes when its last one does: "a"
    // keeps second here, while "b" vanishes once third is accepted.
    first.reject();
    QCOMPARE(frame->floatingDialogs().groups(), (Groups{{"a", {&second}}, {"b", {&third}}}));
    third.open();
    third.accept();
    QCOMPARE(frame->floatingDialogs().groups(), (Groups{{"a", {&second}}}));
    second.open();
    // A result code other than accepted or rejected has to count as finished too.
    second.done(7);
    QVERIFY(frame->floatingDialogs().groups().isEmpty());
    // Deleted here while the dialogs on the stack still exist. Left to cleanup(), the frame would
    // be destroyed after them.
    delete frame;
}

namespace {
// Kept at file level because a Qt message handler is a plain function and cannot carry state of
// its own.
QStringList s_logged;
QtMessageHandler s_outer = nullptr;
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_logged << message;
    // Passes each message on, so the handler installed earlier still sees it. The check covers a
    // message that arrives after the installation but before its result is stored.
    if (s_outer)
        s_outer(type, context, message);
}
} // namespace

// The primary window hears every due time notice and takes no action, not even a log line.
void TestMainFrame::dueTimeNotice_logsNothing()
{
    auto *frame = new TestFrame();
    // Taken after the frame is built, so any difference later comes from the notices alone.
    const QList<QWidget *> before = QApplication::topLevelWidgets();
    s_logged.clear();
    s_outer = qInstallMessageHandler(recordMessage);
    emit TimeClockMonitor::instance().SignalNoticeTime();
    emit TimeClockMonitor::instance().SignalNoticeTime();
    // Restored before the comparisons, because a failed one returns at once and would leave the
    // recorder installed for later tests.
    qInstallMessageHandler(s_outer);
    QCOMPARE(s_logged, QStringList());
    QCOMPARE(QApplication::topLevelWidgets(), before);
    delete frame;
}

void TestMainFrame::destruction_takesParentlessButtonsAndPopup()
{
    // Counts across all widgets of the application, because buttons without a parent cannot be
    // found through the frame's children.
    auto countTips = [](const QString &tip) {
        int n = 0;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->toolTip() == tip)
                ++n;
        }
        return n;
    };
    // Counted before the frame exists, so that the checks measure what this frame adds and takes
    // away rather than absolute numbers.
    const int news = countTips(QStringLiteral("个股公告"));
    const int alerts = countTips(QStringLiteral("股票预警"));

    auto *frame = new TestFrame();
    QPointer<Quillon::CTabBarEX> popup = frame->pages().historyTabBar();
    QPointer<CViewContainer> container = frame->viewContainer();
    // Having no parent, the popup is not removed by Qt's deletion of children; destroying the
    // frame has to take it along explicitly.
    QVERIFY(popup && !popup->parent());
    QCOMPARE(countTips(QStringLiteral("个股公告")), news + 1);
    QCOMPARE(countTips(QStringLiteral("股票预警")), alerts + 1);

    delete frame;
    // No event loop runs between the deletion and these checks, so a merely deferred deletion
    // would fail them.
    QVERIFY(!popup);
    QVERIFY(!container);
    QCOMPARE(countTips(QStringLiteral("个股公告")), news);
    QCOMPARE(countTips(QStringLiteral("股票预警")), alerts);
    QVERIFY(FrameFixture::frames().isEmpty());
}

void TestMainFrame::maskAccountNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    // Eleven characters: the first three and last three stay and the five between become
    // asterisks, giving 3 + 5 + 3.
    QTest::newRow("telephone") << QStringLiteral("13812345678") << QStringLiteral("138*****678");
    // One character fewer or more than eleven leaves the text as it is; this row and the next pin
    // both sides of that limit.
    QTest::newRow("ten characters") << QStringLiteral("1381234567") << QStringLiteral("1381234567");
    QTest::newRow("twelve characters") << QStringLiteral("138123456789") << QStringLiteral("138123456789");
    QTest::newRow("name") << QStringLiteral("demo") << QStringLiteral("demo");
    QTest::newRow("empty") << QString() << QString();
}

void TestMainFrame::maskAccountNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    // The leading :: is needed because inside this slot the bare name finds the slot itself, which
    // takes no argument.
    QCOMPARE(::maskAccountNumber(text), masked);
}

// The moc include below is needed because the class with Q_OBJECT is defined in this source file
// and not in a header.
HOST_TEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
