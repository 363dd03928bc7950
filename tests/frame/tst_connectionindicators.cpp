// A main window's table of back-end services and what shows it: the status-bar
// connection button with its image and tooltip, the service-status toast that pops
// once per dropped service, and the Level-2 corner notices.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/TradeLibrary.h"
#include "frame/ConnectionIndicator.h"
#include "frame/ConnectionTable.h"
#include "frame/ScrollingWidget.h"
#include "support/BusSpy.h"
#include "support/ModalAnswer.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PopMsgDlg.h"

#include <QPointer>

using FrameFixture::TestFrame;

namespace {

// Drives a frame through service drops, logins, clicks and quote-type changes, and checks what its
// connection table, status button, toast and corner notices then show. Changes enter by three
// routes: direct calls on the frame, JSON messages sent over the bus, and the shared connection
// singleton, whose connects and drops reach the frame by themselves. Each test starts with
// makeFrame, because the tip and image helpers read through the frame it stores. The connection
// and the trade library outlive a single test, so makeFrame sets the library state afresh and
// cleanup disconnects.
QRect restingPlace(const QRect &window)
{
    // For the 1200 by 800 window placed at (100, 80), right is 1299 and bottom is 879, so the
    // toast rests at (998, 656). QRect's right and bottom lie one pixel inside the true edge,
    // which matters when changing these offsets.
    return QRect(window.right() - 300 - 1, window.bottom() - 223, 300, 200);
}

QStringList cornerNotices()
{
    QStringList notices;
    // Qt promises no order for this list, so a test expecting several notices should check size
    // and membership, not compare whole lists.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *toast = qobject_cast<CPopMsgDlg *>(widget);
        if (toast && toast->isVisible())
            notices << toast->imageName() + QLatin1Char('|') + toast->message();
    }
    return notices;
}

} // namespace

class TestConnectionIndicators : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    // Holds the copied system folder with the test's own quillon.json. The folder is deleted with
    // this object, so the configuration paths must not point at it afterwards.
    QTemporaryDir m_systemDir;
    // Turns null by itself when the frame is deleted, by cleanup or by a test.
    QPointer<TestFrame> m_frame;

    Quillon::CQuillonConnection &connection() { return Quillon::CQuillonConnection::Instance(); }

    // Builds the frame the test works on, with or without the trade services. The library belongs
    // to the process-wide host context and stays as the previous test left it, so it is loaded or
    // unloaded before the frame is constructed.
    TestFrame *makeFrame(bool tradeLibrary)
    {
        CTradeLibrary &library = CHostContext::instance().tradeLibrary();
        if (!tradeLibrary)
            library.unload();
        else if (!library.isLoaded())
            library.load(TestSupport::programDir() + QStringLiteral("/librevod.so"));
        m_frame = new TestFrame();
        m_frame->clearViews();
        // A fixed size gives the toast a definite corner; expected positions are still computed
        // from the frame's actual geometry.
        m_frame->setGeometry(100, 80, 1200, 800);
        m_frame->show();
        return m_frame;
    }

    QString tip() const { return m_frame->connections().button()->toolTip(); }
    QString image() const { return m_frame->connections().button()->currentFrame().image; }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built without the layout lookups show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_userDir.isValid() && m_systemDir.isValid());
        // The server name holds angle brackets and an ampersand so that the tooltip tests can tell
        // escaped text from raw text. The addresses and ports here reappear in the expected
        // tooltip rows.
        const QJsonObject settings{
            {QStringLiteral("openPush"), false},
            {QStringLiteral("quoteServer"), QJsonObject{{QStringLiteral("name"), QStringLiteral("<主站&1>")},
                                                        {QStringLiteral("address"), QStringLiteral("10.0.0.1")},
                                                        {QStringLiteral("port"), 7709},
                                                        {QStringLiteral("pushAddress"), QStringLiteral("10.0.0.2")},
                                                        {QStringLiteral("pushPort"), 7721}}}};
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("quillon.json"), settings}}, true));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        Quillon::CQuillonConnection::setStepInterval(0);
        // Tests close toasts and delete frames, and Qt would otherwise ask the application to quit
        // once the last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanup()
    {
        // Frames go before the disconnect, because a live frame reacts to a dropped connection by
        // updating its table and button. The warning check comes last so that it also covers this
        // teardown.
        FrameFixture::deleteFrames();
        connection().Disconnect();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        // These settings are static and would outlast the temporary folders they refer to.
        Quillon::CQuillonConnection::setStepInterval(-1);
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void table_fromTheTradeLibrary()
    {
        makeFrame(true);
        const ConnectionTable table = m_frame->connections().table().table();
        QCOMPARE(table.keys(), (QList<int>{1, 2, 3}));
        // Row 1 takes its address from the quoteServer setting and starts at status 2, which the
        // tooltip words as not connected. Rows 2 and 3 are there only when the library is loaded.
        const ConnectionInfo quote = table.value(1);
        QCOMPARE(quote.type, 1);
        QCOMPARE(quote.status, 2);
        QCOMPARE(quote.serverAddress, QByteArray("10.0.0.1"));
        QCOMPARE(quote.port, 7709);
        const ConnectionInfo trade = table.value(2);
        QCOMPARE(trade.type, 2);
        QCOMPARE(trade.serverAddress, QByteArray("127.0.0.1"));
        QCOMPARE(trade.port, 9100);
        QVERIFY(!trade.description.isEmpty());
        QCOMPARE(table.value(3).port, 9101);

        // The toast exists from the start, hidden, in stay mode, with a copy of the table.
        CScrollingWidget *toast = m_frame->connections().toast();
        QVERIFY(toast && !toast->isVisible() && toast->isStay());
        QCOMPARE(toast->serviceStates().keys(), table.keys());

        QCOMPARE(image(), QStringLiteral("connect_error"));
        QVERIFY(tip().startsWith(QStringLiteral("<h4>&lt;主站&amp;1&gt;</h4><table>")));
        QVERIFY(tip().contains(QStringLiteral("<td>行情主站：</td><td>10.0.0.1:7709</td><td>未连接</td>")));
        QVERIFY(tip().contains(QStringLiteral("<td>交易服务：</td><td>127.0.0.1:9100</td>")));
        QVERIFY(tip().contains(QStringLiteral("<td>交易推送服务：</td><td>127.0.0.1:9101</td>")));
    }

    void table_withoutTradeLibrary()
    {
        makeFrame(false);
        QCOMPARE(m_frame->connections().table().table().keys(), QList<int>{1});
        // The tooltip keeps its trade rows even when the table lacks them: a missing service reads
        // as an empty address and port 0, hence the bare ":0".
        QVERIFY(tip().contains(QStringLiteral("<td>交易服务：</td><td>:0</td><td>未连接</td>")));
        QVERIFY(tip().contains(QStringLiteral("<td>交易推送服务：</td><td>:0</td><td>未连接</td>")));
        // Reading an absent service adds nothing.
        QCOMPARE(m_frame->connections().table().info(2).status, 0);
        QCOMPARE(m_frame->connections().table().table().size(), 1);
    }

    void connectStatus_popsOncePerDrop()
    {
        makeFrame(false);
        CScrollingWidget *toast = m_frame->connections().toast();
        // The arguments are service, status and trade type. Status 1 means connected and 2 means
        // dropped; a first report of 1 fills the row without popping the toast.
        m_frame->setServiceState(2, 1, 1);
        QVERIFY(!toast->isVisible());
        QCOMPARE(m_frame->connections().table().info(2).tradeType, 1);
        QVERIFY(tip().contains(QStringLiteral("<td>交易服务：</td><td>:0</td><td>已连接</td>")));

        // The trade module reports the drop on the bus.
        BusSpy module;
        QVERIFY(module.send(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ConnectStatus"),
                            QJsonObject{{QStringLiteral("cmd"), QStringLiteral("ConnectStatus")},
                                        {QStringLiteral("connection_type"), 2},
                                        {QStringLiteral("connection_status"), 2},
                                        {QStringLiteral("trade_type"), 2}}));
        // The bus message arrives through the event loop, so the test waits here; once the toast
        // is visible, the table can be read directly.
        QTRY_VERIFY(toast->isVisible());
        QCOMPARE(m_frame->connections().table().info(2).status, 2);
        QCOMPARE(m_frame->connections().table().info(2).tradeType, 2);
        QVERIFY(toast->isAlarm());
        // The toast rises to its place on a timer, so its final geometry also has to be waited
        // for.
        QTRY_COMPARE(toast->geometry(), restingPlace(m_frame->geometry()));

        // The same report again does not pop the closed toast; a recovery refreshes it.
        toast->close();
        m_frame->setServiceState(2, 2, 2);
        QVERIFY(!toast->isVisible());
        m_frame->setServiceState(2, 1, 2);
        QVERIFY(!toast->isVisible());
        // The toast's own copy of the states follows the table even while it is hidden.
        QCOMPARE(toast->serviceStates().value(2).status, 1);

        // A service not in the table yet: created, and its drop pops the toast.
        m_frame->setServiceState(7, 2, 0);
        QVERIFY(toast->isVisible());
        QCOMPARE(m_frame->connections().table().info(7).type, 7);
        // Visible already: raised, not risen again.
        toast->riseTimer()->stop();
        const QRect before = toast->geometry();
        m_frame->setServiceState(8, 2, 0);
        QVERIFY(!toast->riseTimer()->isActive());
        QCOMPARE(toast->geometry(), before);
    }

    // A quote drop reported by the connection itself updates the table, the toast's copy, the
    // image and the tooltip, but leaves the toast hidden, unlike a drop passed to setServiceState.
    void quoteDropByTheFramework_refreshesWithoutPopping()
    {
        makeFrame(false);
        QVERIFY(connection().Connect(QString(), 1));
        QTRY_VERIFY(connection().IsConnected());
        QTRY_COMPARE(image(), QStringLiteral("Connect"));
        QCOMPARE(m_frame->connections().table().info(1).status, 1);
        QVERIFY(tip().contains(QStringLiteral("<td>10.0.0.1:7709</td><td>已连接</td>")));

        // Nothing is waited for after this call, so the frame must have been updated by the time
        // Disconnect returns.
        connection().Disconnect();
        QCOMPARE(m_frame->connections().table().info(1).status, 2);
        QCOMPARE(m_frame->connections().toast()->serviceStates().value(1).status, 2);
        QVERIFY(!m_frame->connections().toast()->isVisible());
        QCOMPARE(image(), QStringLiteral("connect_error"));
        QVERIFY(tip().contains(QStringLiteral("<td>10.0.0.1:7709</td><td>未连接</td>")));
    }

    // A report counts only if its login_status is 0 and its object is one the frame knows. Login
    // then sets the service's loggedIn flag and Logout clears it.
    void loginStatus_onlySuccessfulReportsCount()
    {
        makeFrame(false);
        BusSpy module;
        auto report = [&module](const QString &object, int type, int status) {
            return module.send(QByteArrayLiteral("TradeData"), QByteArrayLiteral("LoginStatus"),
                               QJsonObject{{QStringLiteral("cmd"), QStringLiteral("LoginStatus")},
                                           {QStringLiteral("object"), object},
                                           {QStringLiteral("connection_type"), type},
                                           {QStringLiteral("login_status"), status},
                                           {QStringLiteral("trade_type"), 1}});
        };
        QVERIFY(report(QStringLiteral("Login"), 2, 0));
        QTRY_VERIFY(m_frame->connections().table().info(2).loggedIn);
        QVERIFY(report(QStringLiteral("Logout"), 2, 5));
        QVERIFY(report(QStringLiteral("Other"), 9, 0));
        // This valid report also acts as a marker. It is sent after the two that must be ignored,
        // so once its effect shows, those are taken as handled and the checks that nothing changed
        // mean something.
        QVERIFY(report(QStringLiteral("Login"), 3, 0));
        QTRY_VERIFY(m_frame->connections().table().info(3).loggedIn);
        QVERIFY(m_frame->connections().table().info(2).loggedIn);
        QVERIFY(!m_frame->connections().table().table().contains(9));
        // Nothing is redrawn: the status stays unreported.
        QCOMPARE(m_frame->connections().table().info(3).status, 0);

        // The same logout as the ignored one, now with status 0 instead of 5, clears the flag.
        m_frame->setServiceLogin(QStringLiteral("Logout"), 2, 0);
        QVERIFY(!m_frame->connections().table().info(2).loggedIn);
    }

    void statusButton_reconnectsOnlyWhenDown()
    {
        makeFrame(false);
        CScrollingWidget *toast = m_frame->connections().toast();
        // Down: the click starts a connect and shows the toast.
        m_frame->connections().button()->click();
        QVERIFY(connection().IsConnecting());
        QVERIFY(toast->isVisible());
        // A second click while the connect runs: the framework refuses, the box says why.
        toast->close();
        QString text;
        // The answer has to be armed before the click, since the modal box holds up click() until
        // it is accepted. The text is copied out while the box still exists.
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            text = box->msg->text();
            box->accept();
        });
        m_frame->connections().button()->click();
        QCOMPARE(text, QStringLiteral("正在连接行情主站，请稍候"));
        QVERIFY(toast->isVisible());

        // The third click needs a finished connect; while one is running, it would meet the
        // refusal box again.
        QTRY_VERIFY(connection().IsConnected());
        toast->close();
        // Up: no connect, the toast all the same.
        m_frame->connections().button()->click();
        QVERIFY(!connection().IsConnecting());
        QVERIFY(toast->isVisible());
    }

    void pushState_twoRowsUntilTheNextRefresh()
    {
        makeFrame(false);
        // A push state update replaces the three-row tooltip with a quote row and a push row, and
        // changes the image. It lasts until the next ordinary refresh.
        m_frame->onPushServerStateUpdate();
        QCOMPARE(image(), QStringLiteral("disconnect"));
        QCOMPARE(tip(),
                 QStringLiteral("<h4>&lt;主站&amp;1&gt;</h4><table><tr><td>行情主站：</td><td>10.0.0.1:7709</td>"
                                "<td>未连接</td></tr><tr><td>推送服务：</td><td>10.0.0.2:7721</td><td>未开启</td>"
                                "</tr></table>"));
        m_frame->showConnected();
        QVERIFY(tip().contains(QStringLiteral("交易推送服务：")));
        // No connect was made in this test: showConnected sets the image without regard to the
        // quote service's status.
        QCOMPARE(image(), QStringLiteral("Connect"));
    }

    // Only a change between 1 and 2 gives a notice: 2 to 1 reports Level 2 lost, 1 to 2 reports it
    // back. The value before the first report counts as unknown, so that report stays silent.
    void quoteType_level2Notices()
    {
        makeFrame(false);
        const QString lost = QStringLiteral("HqDisconnect|Level 2极速行情已断开\n已为你切换普通行情");
        const QString back = QStringLiteral("HqConnect|Level 2极速行情已连接");
        // The first report after start shows nothing.
        m_frame->onQuoteTypeChanged(2);
        QVERIFY(cornerNotices().isEmpty());
        m_frame->onQuoteTypeChanged(1);
        QCOMPARE(cornerNotices(), QStringList{lost});
        m_frame->onQuoteTypeChanged(2);
        QCOMPARE(cornerNotices().size(), 2);
        QVERIFY(cornerNotices().contains(back));
        // Repeated values and other pairs show nothing.
        m_frame->onQuoteTypeChanged(2);
        m_frame->onQuoteTypeChanged(3);
        // The frame compares with the last value only: 2 to 3 and then 3 to 1 show nothing,
        // although Level 2 was in use two reports earlier.
        m_frame->onQuoteTypeChanged(1);
        QCOMPARE(cornerNotices().size(), 2);
        // The notices are top-level windows, so the test removes them itself. The list is a
        // snapshot, which keeps the loop valid while its widgets are deleted.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<CPopMsgDlg *>(widget))
                delete widget;
        }
    }

    void secondaryWindow_toastAtThePrimaryCorner()
    {
        makeFrame(false);
        auto *secondary = new TestFrame(QGuiApplication::primaryScreen());
        QVERIFY(secondary->connections().toast() != m_frame->connections().toast());
        secondary->setServiceState(3, 2, 0);
        QVERIFY(secondary->connections().toast()->isVisible());
        QVERIFY(!m_frame->connections().toast()->isVisible());
        // Each frame has its own toast, but the secondary's toast is placed by the primary
        // window's geometry, not by that of the frame that reported the drop.
        QTRY_COMPARE(secondary->connections().toast()->geometry(), restingPlace(m_frame->geometry()));
    }

    void destruction_takesTheToast()
    {
        makeFrame(false);
        QPointer<CScrollingWidget> toast = m_frame->connections().toast();
        // The toast is popped first, so the test covers deleting a frame while its toast is on
        // screen. The guarded pointer then turns null only if the toast was really destroyed.
        m_frame->setServiceState(2, 2, 0);
        QVERIFY(toast->isVisible());
        delete m_frame;
        QVERIFY(!toast);
    }
};

HOST_TEST_MAIN(TestConnectionIndicators)
#include "tst_connectionindicators.moc"
