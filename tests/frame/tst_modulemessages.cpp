// What other modules send a main window on the bus, driven through a bus peer:
// view switches, dialog requests, the "cmd" commands (trade window, trade lock,
// floating toolbox dialogs, watch-list errors, quitting) and the primary
// window's "OpenDialog" service.

#include "FrameFixture.h"

#include "../panels/PanelFixture.h"
#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "frame/CommandInterpreter.h"
#include "frame/ConnectionIndicator.h"
#include "frame/ConnectionTable.h"
#include "frame/FloatingDialogs.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"
#include "support/BusSpy.h"
#include "support/ModalAnswer.h"
#include "support/SilentPrompts.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/LayoutView.h"
#include "widgets/MessageBox.h"

#include <OlmTrade/TradeWidget.h>
#include <Skin.h>

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QStackedWidget>
#include <QUuid>

#include <memory>

using FrameFixture::TestFrame;

namespace {

// Installs itself as the host's prompts while it lives and records what it is told instead of
// showing it. The destructor sets the prompts to null, not back to what was there before, so two
// of these must not overlap.
class RecordingPrompts : public TestSupport::SilentPrompts
{
public:
    RecordingPrompts() { CHostContext::instance().setPrompts(this); }
    ~RecordingPrompts() override { CHostContext::instance().setPrompts(nullptr); }
    void inform(QWidget *parent, const QString &text) override { informed.append({parent, text}); }
    // Parent and text of each inform() call, in call order.
    QList<QPair<QWidget *, QString>> informed;
};

const char *const kTradePanel = R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})";

// Builds the payload of a "Quillon" style command. The name is inserted last, so it replaces a
// "cmd" that the extra fields may already hold; the object is taken by value and the caller's copy
// stays as it was.
QJsonObject command(const QString &cmd, QJsonObject more = {})
{
    more.insert(QStringLiteral("cmd"), cmd);
    return more;
}

} // namespace

// Each test gets a fresh frame and a fresh bus peer from init(). The tests send through deliver()
// and then look at the frame, its view container and the shared host context. Whatever a test
// changes in that context outlives its frame, so it has to be undone in cleanup().
class TestModuleMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void payloadsThatAreNotObjectsAreDropped_data();
    void payloadsThatAreNotObjectsAreDropped();
    void switchView_opensGoToView_findsOnly();
    void switchView_tradePageStoresTheStock_data();
    void switchView_tradePageStoresTheStock();
    void panelChanged_savesTheScheme();
    void nowStock_opensTheChartOnTheStock();

    void openDialog_stockAlertSwitch();
    void openDialog_singleAttributeIsShown();
    void openDialog_runsModally_data();
    void openDialog_runsModally();
    void openDialog_unconfiguredWebFunctionOpensNothing();
    void openDialogService_repliesWithTheAddress();
    void openDialogService_emptyReplies();

    void tradeLock_reachesEveryCustomPage();
    void tradeLock_showsTheTradeWidgetOnlyOffTheCustomView();
    void tradeWindowCommands();
    void alreadyRun_adoptsTheLibraryWindow();
    void otherCommandsDoNothing_data();
    void otherCommandsDoNothing();

    void toolBoxConfig_feedsRecordedDialogs();
    void toolBoxConfig_opensOnceAndAgainAfterClosing();
    void toolBoxConfig_noFreeLinkGroup();
    void toolBoxConfig_deletedDialogsArePruned();
    void toolBoxConfig_floodKeepsTheDialogLimit_data();
    void toolBoxConfig_floodKeepsTheDialogLimit();
    void toolBoxConfig_onlyDialogsThatExistHoldAPlace();

    void watchListErrors_data();
    void watchListErrors();
    void exitMain_quitsThroughTheNormalShutdown();

private:
    // Sends like a module, then waits until the frame has handled it: a marker
    // report sent after it arrives after it.
    void deliver(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload);
    // Shorthand for a message on the frame's own channel. Tests that speak as the trade or toolbox
    // module name the channel themselves and use the three-argument form.
    void deliver(const QByteArray &topic, const QJsonObject &message)
    {
        deliver(m_frame->frameId(), topic, QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    bool loadTradeLibrary();
    CPanelEditor *addTradePanel(QWidget *page);

    // The configuration folders point into these directories for the whole run. They are deleted
    // with the test object, so cleanupTestCase() has to reset the folders before that.
    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    FrameFixture::Layouts m_layouts;
    // A guarded pointer, because FrameFixture::deleteFrames() deletes the frame behind it, in some
    // tests before cleanup() runs.
    QPointer<TestFrame> m_frame;
    std::unique_ptr<BusSpy> m_spy;
    // Counts up over the whole run and is never reset. A number used twice on one frame would
    // already have status 1 in the connection table, and deliver() would return before its message
    // was handled.
    int m_marker = 1000;
};

void TestModuleMessages::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Frames built without the layout lookups show an empty default scheme.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    QVERIFY(m_userDir.isValid() && m_systemDir.isValid());
    // The one web function that openDialog_unconfiguredWebFunctionOpensNothing() asks for by name;
    // the other name it sends is not listed here at all.
    const QJsonObject functions{{QStringLiteral("空地址"), QJsonObject{{QStringLiteral("url"), QString()}}}};
    QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("webfunctions.json"), functions}}, true));
    FrameFixture::useFolders(m_systemDir.path(), m_userDir);
    QVERIFY(m_layouts.load());
    // The trade lock tests open edit widgets under this name, so the template has to be among the
    // layouts before init() hands the lookups to a frame.
    m_layouts.templates.insert(QStringLiteral("证券交易"),
                               QJsonObject{{QStringLiteral("label"), QStringLiteral("证券交易")}});
    // Tests close and delete their only window. With Qt's default, closing the last one would make
    // the application quit while later tests still need its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestModuleMessages::init()
{
    // The lookups are set only after construction, so the frame first comes up with the empty
    // default scheme; that is the warning allowed in initTestCase(). clearViews() then gives every
    // test a start without pages.
    m_frame = new TestFrame();
    CViewContainer::Lookups lookups = m_layouts.lookups();
    // Dialogs the shipped layout lacks borrow a shipped definition (943 is 520 x 360).
    const auto shipped = lookups.dialogElement;
    // The original lookup is copied into the lambda because the member it came from is overwritten
    // here. 940 and 941 get the definition of 943, 944 gets that of 942, and other numbers pass
    // through unchanged, so 12345 stays a number without a definition.
    lookups.dialogElement = [shipped](int id) { return shipped(id == 940 || id == 941 ? 943 : id == 944 ? 942 : id); };
    m_frame->viewContainer()->setLookups(lookups);
    m_frame->clearViews();
    m_frame->resize(1280, 800);
    m_frame->show();
    m_spy = std::make_unique<BusSpy>();
}

void TestModuleMessages::cleanup()
{
    m_spy.reset();
    FrameFixture::deleteFrames();
    // These flags belong to the process-wide context, not to the frame. A test that ends locked or
    // quitting would otherwise hand that state to the next one, whose panels would come up locked.
    CHostContext &context = CHostContext::instance();
    context.setTradeLockedFlag(false);
    context.setQuittingFlag(false);
    context.setRestartFlag(false);
    context.schemes().setAutoSaveSchemeFlag(true);
    Quillon::SetYjState(0);
    // Checked after the frames are gone, since some warnings are only logged while a window is
    // being destroyed.
    HOST_VERIFY_NO_WARNINGS();
}

void TestModuleMessages::cleanupTestCase()
{
    // Done while the temporary directories still exist, so the configuration never points at
    // deleted folders.
    Quillon::CSystemConfig::setSystemConfigDir(QString());
    Quillon::CSystemConfig::setUserConfigDir(QString());
}

// Sends the payload, then a "ConnectStatus" report for a connection number not used before, and
// waits until that number shows up in the frame's connection table. The first call of a run uses
// 1001, the next 1002. A failed check in here only leaves this helper: the failure is recorded,
// but the calling test runs on.
void TestModuleMessages::deliver(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload)
{
    QVERIFY(m_spy->sendRaw(channel, topic, payload));
    const int marker = ++m_marker;
    // The marker goes to the frame's own channel whatever channel the payload used, so the wait
    // relies on the bus keeping the sending order across channels.
    QVERIFY(m_spy->send(m_frame->frameId(), QByteArrayLiteral("Quillon"),
                        command(QStringLiteral("ConnectStatus"), {{QStringLiteral("connection_type"), marker},
                                                                  {QStringLiteral("connection_status"), 1}})));
    // The wait runs the event loop. Anything a handler has posted, such as a deferred deletion,
    // can therefore happen before deliver() returns.
    QTRY_COMPARE(m_frame->connections().table().info(marker).status, 1);
}

// Loads the library at the first call and answers true at once afterwards, so tests can call it in
// any order. Nothing here unloads it again, which means later tests find it loaded.
bool TestModuleMessages::loadTradeLibrary()
{
    CTradeLibrary &library = CHostContext::instance().tradeLibrary();
    return library.isLoaded() || library.load(TestSupport::programDir() + QStringLiteral("/librevod.so"));
}

// Puts a trade panel on an edit page. Returns null when the page is null or no edit widget, or
// when the panel refuses its definition; callers have to check. A refused panel is deleted so that
// no half-built one stays on the page.
CPanelEditor *TestModuleMessages::addTradePanel(QWidget *page)
{
    auto *owner = qobject_cast<CLayoutEditWidget *>(page);
    if (!owner)
        return nullptr;
    auto *panel = new CPanelEditor(owner, owner);
    if (!panel->createWidget(PanelFixture::json(kTradePanel))) {
        delete panel;
        return nullptr;
    }
    return panel;
}

// --- Payloads and view switches ---------------------------------------------------------

void TestModuleMessages::payloadsThatAreNotObjectsAreDropped_data()
{
    // Each payload with content names something that would leave a trace if it were unwrapped or
    // repaired: a view of type 2, dialog 942 or the trade lock. The second row only lacks its
    // closing brace.
    QTest::addColumn<QByteArray>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("view switch as an array") << QByteArray("SwitchView") << QByteArray(R"([{"type": 2}])");
    QTest::newRow("view switch not JSON") << QByteArray("SwitchView") << QByteArray(R"({"type": 2)");
    QTest::newRow("dialog request as an array") << QByteArray("OpenDialog") << QByteArray(R"([942])");
    QTest::newRow("command as a string") << QByteArray("Quillon") << QByteArray(R"("MainLocked")");
    QTest::newRow("command as an array") << QByteArray("Quillon") << QByteArray(R"([{"cmd": "MainLocked"}])");
    QTest::newRow("empty") << QByteArray("Quillon") << QByteArray();
}

void TestModuleMessages::payloadsThatAreNotObjectsAreDropped()
{
    QFETCH(QByteArray, topic);
    QFETCH(QByteArray, payload);
    deliver(m_frame->frameId(), topic, payload);
    // All three traces are checked for every row, whichever topic it used.
    QVERIFY(m_frame->viewPages().isEmpty());
    QVERIFY(!m_frame->viewContainer()->layoutDialog(942));
    QVERIFY(!CHostContext::instance().tradeLockedFlag());
}

void TestModuleMessages::switchView_opensGoToView_findsOnly()
{
    // The two messages carry different keys, 3005 here and 3009 further down. The last check can
    // then only pass through the attributes of "GoToView", not through what "SwitchView" left
    // behind.
    const QJsonArray history{QJsonObject{{QStringLiteral("key"), 3005}, {QStringLiteral("value"), true}}};
    // Not open yet: "GoToView" opens nothing.
    deliver(QByteArrayLiteral("GoToView"), QJsonObject{{QStringLiteral("type"), 2}});
    QVERIFY(m_frame->viewPages().isEmpty());

    deliver(QByteArrayLiteral("SwitchView"),
            QJsonObject{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), history}});
    auto *chart = qobject_cast<CLayoutView *>(m_frame->client()->centralWidget->currentWidget());
    QVERIFY(chart);
    QCOMPARE(chart->viewType(), 2);
    QVERIFY(!chart->panels().isEmpty());
    for (Quillon::CQuillonWidget *panel : chart->panels())
        QCOMPARE(panel->panelAttribute(Quillon::PanelAttr3005), QJsonValue(true));

    // The trade module's channel switches views too.
    deliver(QByteArrayLiteral("TradeDlg"), QByteArrayLiteral("SwitchView"),
            QByteArrayLiteral(R"({"type":16,"param1":9002,"param2":-1})"));
    // The second page is now in front, which gives "GoToView" something to switch away from. That
    // the count is still 2 after it shows that the chart was found and not opened again.
    QVERIFY(m_frame->client()->centralWidget->currentWidget() != chart);
    QCOMPARE(m_frame->viewPages().size(), 2);

    const QJsonArray other{QJsonObject{{QStringLiteral("key"), 3009}, {QStringLiteral("value"), true}}};
    deliver(QByteArrayLiteral("GoToView"), QJsonObject{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), other}});
    QCOMPARE(m_frame->client()->centralWidget->currentWidget(), chart);
    QCOMPARE(m_frame->viewPages().size(), 2);
    QCOMPARE(chart->panels().first()->panelAttribute(Quillon::PanelAttr3009), QJsonValue(true));
}

void TestModuleMessages::switchView_tradePageStoresTheStock_data()
{
    // The side is reduced to 0 or 1 on its way out: any number other than 0 is reported as 1, so
    // -3 arrives as 1.
    QTest::addColumn<QByteArray>("topic");
    QTest::addColumn<QJsonValue>("bs");
    QTest::addColumn<int>("expectedBs");
    QTest::newRow("sell") << QByteArray("SwitchView") << QJsonValue(1) << 1;
    QTest::newRow("sell, any non-zero") << QByteArray("GoToView") << QJsonValue(-3) << 1;
    QTest::newRow("buy") << QByteArray("SwitchView") << QJsonValue(0) << 0;
    QTest::newRow("buy without bs") << QByteArray("GoToView") << QJsonValue() << 0;
}

void TestModuleMessages::switchView_tradePageStoresTheStock()
{
    QFETCH(QByteArray, topic);
    QFETCH(QJsonValue, bs);
    QFETCH(int, expectedBs);
    // Listening starts before the message is sent, because the frame reports the stock while
    // handling it and a later listener could miss the report.
    QVERIFY(m_spy->listen(m_frame->frameId(), QByteArrayLiteral("99")));
    QJsonObject message{{QStringLiteral("type"), 53},
                        {QStringLiteral("code"), QStringLiteral("600000")},
                        {QStringLiteral("setcode"), 1}};
    if (!bs.isUndefined())
        message.insert(QStringLiteral("bs"), bs);
    deliver(topic, message);

    const QJsonObject stock{{QStringLiteral("code"), QStringLiteral("600000")}, {QStringLiteral("setcode"), 1}};
    // The whole object is compared, so the stored stock must hold the code and the setcode alone;
    // the "type" and "bs" of the message must not leak into it.
    QCOMPARE(m_frame->commands().tradePageStock(), stock);
    QVERIFY(qobject_cast<CLayoutEditWidget *>(m_frame->client()->centralWidget->currentWidget()));
    QVERIFY(m_spy->waitForCount(1));
    const QJsonObject sent = m_spy->last().json;
    QCOMPARE(sent.value(QStringLiteral("cmd")).toString(), QStringLiteral("StockChanged"));
    QCOMPARE(sent.value(QStringLiteral("stock")).toObject(), stock);
    // The default of -1 keeps a report without "bs" from passing as a buy, which is 0.
    QCOMPARE(sent.value(QStringLiteral("bs")).toInt(-1), expectedBs);
}

void TestModuleMessages::panelChanged_savesTheScheme()
{
    CSchemeStore &schemes = CHostContext::instance().schemes();
    const QString name = schemes.schemeName();
    QVERIFY(!name.isEmpty());
    // The user has changed something in this run: from now on a changed panel is saved.
    schemes.markSchemeModified();
    m_frame->viewContainer()->openView(FrameFixture::command(16, 9002, -1));
    // Opening the page schedules a save of its own. It is flushed here, or the check for a
    // scheduled save further down would pass without the message.
    QVERIFY(schemes.flushScheduledSave());
    // With the stored scheme gone, whatever is found under this name at the end can only have been
    // written because of "PanelChanged".
    schemes.removeScheme(name);
    QVERIFY(schemes.scheme(name).isEmpty());

    // The content of the payload does not matter as long as it is an object; the topic alone
    // schedules the save.
    deliver(QByteArrayLiteral("PanelChanged"), QJsonObject{{QStringLiteral("anything"), 1}});
    QVERIFY(schemes.hasScheduledSave());
    QVERIFY(schemes.flushScheduledSave());
    const QJsonArray frames = schemes.scheme(name).value(QStringLiteral("frames")).toArray();
    QCOMPARE(frames.size(), 1);
    // The page opened above was 9002. Finding that number in the saved frame shows that the
    // current views were written, not just an empty entry.
    QVERIFY(QJsonDocument(frames.first().toObject()).toJson().contains("9002"));
}

void TestModuleMessages::nowStock_opensTheChartOnTheStock()
{
    // No view switch is sent here: the stock message alone must open the chart, which is view type
    // 2, and set the stock on it.
    deliver(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ZXGInfo"),
            QByteArrayLiteral(R"({"cmd":"nowstock","setcode":1,"code":"600000"})"));
    auto *chart = qobject_cast<CLayoutView *>(m_frame->client()->centralWidget->currentWidget());
    QVERIFY(chart);
    QCOMPARE(chart->viewType(), 2);
    QCOMPARE(QString::fromUtf8(chart->layoutImplement()->currentStock().code), QStringLiteral("600000"));
}

// --- Dialog requests ---------------------------------------------------------------------

void TestModuleMessages::openDialog_stockAlertSwitch()
{
    // 939 has no window of its own in this test. It makes sure the alerts are running, asking
    // first if they are not, and then opens the alert list, which is dialog 942.
    const QJsonObject request{{QStringLiteral("dialog"), 939}};

    // Alerts off and the answer No: nothing starts, nothing opens.
    QString question;
    // The answer is set up before the message goes out, because the question is modal and has to
    // be answered while it is open. The text is read before done(), while the box surely still
    // exists.
    TestSupport::AnswerModal<CMessageBox> no([&](CMessageBox *box) {
        question = box->msg->text();
        box->done(QMessageBox::No);
    });
    deliver(QByteArrayLiteral("OpenDialog"), request);
    QTRY_COMPARE(question, QStringLiteral("条件预警没有启动，您是否启动？"));
    QCOMPARE(Quillon::GetYjState(), 0);
    QVERIFY(!m_frame->viewContainer()->layoutDialog(942));

    // Yes starts them and opens the alert list.
    TestSupport::AnswerModal<CMessageBox> yes(QMessageBox::Yes);
    deliver(QByteArrayLiteral("OpenDialog"), request);
    QTRY_VERIFY(m_frame->viewContainer()->layoutDialog(942));
    QCOMPARE(Quillon::GetYjState(), 1);
    // The list is deleted again so that the third request has to open it anew; a list left over
    // from here would satisfy the check without anything being done.
    QPointer<QWidget> list = m_frame->viewContainer()->layoutDialog(942);
    QVERIFY(list->isVisible());
    delete list;

    // Running already: no question.
    deliver(QByteArrayLiteral("OpenDialog"), request);
    // The alert state is still 1 from the Yes above, so this request goes straight to the list.
    QVERIFY(m_frame->viewContainer()->layoutDialog(942));
    QVERIFY(!QApplication::activeModalWidget());
    delete m_frame->viewContainer()->layoutDialog(942);
}

void TestModuleMessages::openDialog_singleAttributeIsShown()
{
    // The request carries an attribute in both forms: 3005 as a plain "key" and "value" and 3009
    // inside "attrs". The checks below tell which of the two the dialog takes.
    deliver(QByteArrayLiteral("OpenDialog"),
            QJsonObject{{QStringLiteral("dialog"), 940},
                        {QStringLiteral("key"), 3005},
                        {QStringLiteral("value"), true},
                        {QStringLiteral("attrs"),
                         QJsonArray{QJsonObject{{QStringLiteral("key"), 3009}, {QStringLiteral("value"), true}}}}});
    QPointer<QWidget> dialog = m_frame->viewContainer()->layoutDialog(940);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    const QList<Quillon::CQuillonWidget *> panels = dialog->findChildren<Quillon::CQuillonWidget *>();
    QVERIFY(!panels.isEmpty());
    QCOMPARE(panels.first()->panelAttribute(Quillon::PanelAttr3005), QJsonValue(true));
    // Only "key" and "value" count for this dialog.
    QVERIFY(panels.first()->panelAttribute(Quillon::PanelAttr3009).isUndefined());
    delete dialog;
}

void TestModuleMessages::openDialog_runsModally_data()
{
    // 941 borrows the definition of 943 and so has its 520 x 360. 944 borrows that of 942 and
    // comes up at 800 x 540.
    QTest::addColumn<int>("number");
    QTest::addColumn<QSize>("size");
    QTest::newRow("943 at its own size") << 943 << QSize(520, 360);
    QTest::newRow("941 at its own size") << 941 << QSize(520, 360);
    QTest::newRow("any other number") << 944 << QSize(800, 540);
}

void TestModuleMessages::openDialog_runsModally()
{
    QFETCH(int, number);
    QFETCH(QSize, size);
    // Size and modality are copied while the dialog is up, because after reject() it may no longer
    // exist.
    QSize shown;
    bool modal = false;
    TestSupport::AnswerModal<QDialog> answer([&](QDialog *dialog) {
        shown = dialog->size();
        modal = dialog->isModal();
        dialog->reject();
    });
    deliver(QByteArrayLiteral("OpenDialog"), QJsonObject{{QStringLiteral("dialog"), number}});
    // The flag starts false and is set only in the handler, so it proves both that a dialog ran
    // and that it was modal.
    QTRY_VERIFY(modal);
    QCOMPARE(shown, size);

    // A number without a definition runs nothing.
    deliver(QByteArrayLiteral("OpenDialog"), QJsonObject{{QStringLiteral("dialog"), 12345}});
    QVERIFY(!QApplication::activeModalWidget());
}

void TestModuleMessages::openDialog_unconfiguredWebFunctionOpensNothing()
{
    // Counting top-level widgets also catches a window that is not a child of the frame, which
    // findChildren() below would miss.
    const int before = QApplication::topLevelWidgets().size();
    // A module may send them without end: the second is counted, and told when the window goes.
    TestSupport::WarningGuard::expect(QStringLiteral("OpenDialog: no web function 空地址"));
    // Both requests fail, but only the first is logged when it happens. The second is held back as
    // a count, hence "1 more times". The expectations have to be registered before the messages
    // are sent.
    TestSupport::WarningGuard::expect(QStringLiteral("module messages: the warning from here came 1 more times"));
    deliver(QByteArrayLiteral("OpenDialog"), QJsonObject{{QStringLiteral("web"), QStringLiteral("空地址")}});
    deliver(QByteArrayLiteral("OpenDialog"), QJsonObject{{QStringLiteral("web"), QStringLiteral("没有这个功能")}});
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    QVERIFY(m_frame->findChildren<QDialog *>().isEmpty());
    // Deleted here and not left to cleanup(), because the held-back count is logged only when the
    // window goes and the next check needs it.
    FrameFixture::deleteFrames();
    QVERIFY(
        !TestSupport::WarningGuard::awaits(QStringLiteral("module messages: the warning from here came 1 more times")));
}

void TestModuleMessages::openDialogService_repliesWithTheAddress()
{
    // The service creates the dialog but leaves it hidden and answers with its address; showing it
    // is up to the caller.
    const QByteArray reply =
        m_spy->endPoint().callService(QByteArrayLiteral("OpenDialog"), QByteArrayLiteral("OpenDialog"),
                                      QByteArrayLiteral(R"({"dialog":943,"attrs":[{"key":3005,"value":true}]})"));
    QPointer<QWidget> dialog = m_frame->viewContainer()->layoutDialog(943);
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    // Indented, with the address in two signed 32-bit halves.
    QVERIFY(reply.contains("\n    \"dlg_ptr\""));
    const QJsonObject object = QJsonDocument::fromJson(reply).object();
    QCOMPARE(object.size(), 2);
    // Read as doubles so that the range checks see the number as it was sent. toInt() would turn a
    // value beyond 32 bits into 0 and hide the mistake.
    const double low = object.value(QStringLiteral("dlg_ptr")).toDouble();
    const double high = object.value(QStringLiteral("dlg_ptr_high")).toDouble();
    QVERIFY(low >= -2147483648.0 && low <= 2147483647.0);
    QVERIFY(high >= -2147483648.0 && high <= 2147483647.0);
    // Each half goes through quint32 before it is widened, or the sign of a negative low half
    // would fill the upper 32 bits. The address 0x7fff80001000, for example, travels as low
    // -2147479552 and high 32767 and is put together again from these.
    const quint64 address = quint64(quint32(qint32(low))) | (quint64(quint32(qint32(high))) << 32);
    QCOMPARE(address, quint64(reinterpret_cast<quintptr>(dialog.data())));
    QCOMPARE(dialog->findChildren<Quillon::CQuillonWidget *>().first()->panelAttribute(Quillon::PanelAttr3005),
             QJsonValue(true));
    // The dialog was never shown or finished, so the test removes it itself.
    delete dialog;
}

void TestModuleMessages::openDialogService_emptyReplies()
{
    LocalCommunication::EndPoint &peer = m_spy->endPoint();
    const QByteArray name("OpenDialog");
    // Three requests that have to come back empty: an unknown method with a valid payload, a
    // payload that is not an object, and a number without a definition. The first two name 943, so
    // the check after them shows that no hidden dialog was created on the way.
    QVERIFY(peer.callService(name, QByteArrayLiteral("Other"), QByteArrayLiteral(R"({"dialog":943})")).isEmpty());
    QVERIFY(peer.callService(name, name, QByteArrayLiteral("[943]")).isEmpty());
    QVERIFY(peer.callService(name, name, QByteArrayLiteral(R"({"dialog":12345})")).isEmpty());
    QVERIFY(!m_frame->viewContainer()->layoutDialog(943));

    // The formula dialog opens by itself; the caller gets nothing to show.
    bool formula = false;
    TestSupport::AnswerModal<QDialog> answer([&](QDialog *dialog) {
        formula = true;
        dialog->reject();
    });
    // The flag is checked without waiting, so the formula dialog must have run and closed by the
    // time the call returns.
    QVERIFY(peer.callService(name, name, QByteArrayLiteral(R"({"dialog":900})")).isEmpty());
    QVERIFY(formula);
}

// --- Trade lock and trade window --------------------------------------------------------

void TestModuleMessages::tradeLock_reachesEveryCustomPage()
{
    QVERIFY(loadTradeLibrary());
    CViewContainer *container = m_frame->viewContainer();
    // Three kinds of place are covered: a page of its own, a tab page of the custom workspace and
    // a page in another main window. The message goes to the first frame only, but the lock has to
    // reach them all.
    CPanelEditor *standalone = addTradePanel(container->openEditWidget(QStringLiteral("证券交易")));
    CLayoutEditView *workspace = container->switchToCustomView(QJsonObject(), false);
    QVERIFY(workspace && workspace->pageCount() == 1);
    CPanelEditor *tabbed = addTradePanel(workspace->page(0));
    // The extra frames of this test are not deleted here; they are left to
    // FrameFixture::deleteFrames() in cleanup().
    auto *second = new TestFrame(QGuiApplication::primaryScreen());
    second->viewContainer()->setLookups(m_layouts.lookups());
    CPanelEditor *other = addTradePanel(second->viewContainer()->openEditWidget(QStringLiteral("证券交易")));
    QVERIFY(standalone && tabbed && other);
    const QList<CPanelEditor *> panels{standalone, tabbed, other};

    // The trade window is opened first so that the lock can be seen hiding it.
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QPointer<QWidget> trade = m_frame->tradeWindow();
    QVERIFY(trade && trade->isVisible());

    // Any letter case; the second lock changes nothing.
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("mainLOCKED")));
    QVERIFY(CHostContext::instance().tradeLockedFlag());
    for (CPanelEditor *panel : panels)
        QVERIFY(panel->isLocked());
    QVERIFY(!trade->isVisible());
    // Shown by hand while the lock is still on. If the repeated lock did its work again, it would
    // hide the window, and the next check would fail.
    trade->show();
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainLocked")));
    QVERIFY(trade->isVisible());

    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainUnLocked")));
    QVERIFY(!CHostContext::instance().tradeLockedFlag());
    for (CPanelEditor *panel : panels)
        QVERIFY(!panel->isLocked());
    QVERIFY(trade->isVisible());

    // Unlocked already: the trade widget still shows, the panels stay unlocked.
    trade->hide();
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("mainunlocked")));
    QVERIFY(trade->isVisible());
    QVERIFY(!CHostContext::instance().tradeLockedFlag());
    for (CPanelEditor *panel : panels)
        QVERIFY(!panel->isLocked());

    // A window opened while locked brings its panels up locked; so does a page added later.
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainLocked")));
    auto *third = new TestFrame(QGuiApplication::primaryScreen());
    third->viewContainer()->setLookups(m_layouts.lookups());
    // This panel is created after the lock message went out, so it cannot have received it; it has
    // to take its state from the shared flag. The unlock below must still reach it.
    CPanelEditor *late = addTradePanel(third->viewContainer()->openEditWidget(QStringLiteral("证券交易")));
    QVERIFY(late && late->isLocked());
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainUnLocked")));
    QVERIFY(!late->isLocked());
}

void TestModuleMessages::tradeLock_showsTheTradeWidgetOnlyOffTheCustomView()
{
    QVERIFY(loadTradeLibrary());
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QPointer<QWidget> trade = m_frame->tradeWindow();
    // Puts the custom view in front, the one place where the lock commands leave the trade widget
    // alone. It is then hidden by hand so that any command that shows it is noticed.
    QVERIFY(m_frame->executeCommand(QStringLiteral("custom:"), QString()));
    QCOMPARE(m_frame->client()->centralWidget->currentWidget(),
             static_cast<QWidget *>(m_frame->viewContainer()->customView()));
    trade->hide();

    // Off the custom view both commands show the widget, as the other trade window tests check;
    // here neither may.
    for (const char *cmd : {"MainMax", "MainUnLocked"}) {
        deliver(QByteArrayLiteral("Quillon"), command(QString::fromLatin1(cmd)));
        QVERIFY2(!trade->isVisible(), cmd);
    }
    // "MainDock" "in" shows it wherever the window is.
    deliver(QByteArrayLiteral("Quillon"),
            command(QStringLiteral("MainDock"), {{QStringLiteral("type"), QStringLiteral("in")}}));
    QVERIFY(trade->isVisible());
}

void TestModuleMessages::tradeWindowCommands()
{
    QVERIFY(loadTradeLibrary());
    // Without a trade widget these change nothing.
    for (const char *cmd : {"MainMin", "MainMax", "MainClose", "MainDock"}) {
        deliver(QByteArrayLiteral("Quillon"),
                command(QString::fromLatin1(cmd), {{QStringLiteral("type"), QStringLiteral("in")}}));
        QVERIFY2(!m_frame->tradeWindow(), cmd);
    }

    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("OpenTrade")));
    QPointer<QWidget> trade = m_frame->tradeWindow();
    QVERIFY(trade && trade->isVisible());
    // Open already: not toggled away.
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("opentrade")));
    QVERIFY(trade->isVisible());

    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainMin")));
    QVERIFY(!trade->isVisible());
    deliver(QByteArrayLiteral("Quillon"),
            command(QStringLiteral("MainDock"), {{QStringLiteral("type"), QStringLiteral("out")}}));
    QVERIFY(!trade->isVisible());
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainMax")));
    QVERIFY(trade->isVisible());

    // Hidden first, so that the visible window after the restart has to come from the restart
    // itself.
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainMin")));
    // Discarded and opened again at once. The stand-in library hands out its window
    // until the discarded one is really gone, so look before the event loop runs.
    m_frame->onModuleMessage(QByteArrayLiteral("Quillon"), QByteArrayLiteral(R"({"cmd":"Restart"})"),
                             m_frame->frameId());
    QVERIFY(m_frame->tradeWindow());
    QVERIFY(m_frame->tradeWindow()->isVisible());
    // A widget given to deleteLater() goes only when its deferred delete event is handled. Sending
    // these events now makes the old window vanish at a known point, and the guarded pointer turns
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!trade);

    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("OpenTrade")));
    trade = m_frame->tradeWindow();
    QVERIFY(trade && trade->isVisible());
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("MainClose")));
    // The frame must have let go of the window by the time the message is handled, while the
    // widget itself may be destroyed a little later; hence a plain check here and a waiting one
    // below.
    QVERIFY(!m_frame->tradeWindow());
    QTRY_VERIFY(!trade);
}

void TestModuleMessages::alreadyRun_adoptsTheLibraryWindow()
{
    QVERIFY(loadTradeLibrary());
    CTradeLibrary &library = CHostContext::instance().tradeLibrary();
    // Nothing to adopt yet.
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("AlreadyRun")));
    QVERIFY(!m_frame->tradeWindow());

    // Opened through the library directly, so the frame knows nothing of this window until
    // "AlreadyRun" tells it to look.
    QPointer<QWidget> running = library.open(m_frame->frameId(), false);
    QVERIFY(running);
    deliver(QByteArrayLiteral("Quillon"), command(QStringLiteral("alreadyrun")));
    QCOMPARE(m_frame->tradeWindow(), running.data());
    const QFont stock = QuillonSkin::CSkin::Instance().GetFont(QStringLiteral("stock"), m_frame);
    // Qt sets this attribute when a widget is given a font of its own. It tells a font that was
    // really set from one that is merely inherited.
    QVERIFY(running->testAttribute(Qt::WA_SetFont));
    // The stand-in's style sheet keeps its own size; the family is the skin's.
    QCOMPARE(running->font().family(), stock.family());
}

void TestModuleMessages::otherCommandsDoNothing_data()
{
    // Some names the modules send but the frame leaves alone, one it does not know and one row
    // with no name at all.
    QTest::addColumn<QString>("cmd");
    for (const char *cmd : {"LoginClose", "PopUpClock", "PriceNoticed", "OrderProcessInfo", "NoSuchCommand", ""})
        QTest::newRow(cmd) << QString::fromLatin1(cmd);
}

void TestModuleMessages::otherCommandsDoNothing()
{
    QFETCH(QString, cmd);
    QVERIFY(loadTradeLibrary());
    // The trade window is open before the command arrives, so a command that wrongly closed, hid
    // or replaced it would be noticed.
    QVERIFY(m_frame->executeCommand(QStringLiteral("trade"), QString()));
    QPointer<QWidget> trade = m_frame->tradeWindow();
    deliver(QByteArrayLiteral("TradeData"), QByteArrayLiteral("OrderProcessInfo"),
            QJsonDocument(command(cmd, {{QStringLiteral("error_info"), QStringLiteral("x")}})).toJson());
    QCOMPARE(m_frame->tradeWindow(), trade.data());
    QVERIFY(trade->isVisible());
    QVERIFY(m_frame->viewPages().isEmpty());
    QVERIFY(!CHostContext::instance().tradeLockedFlag());
}

// --- Floating toolbox dialogs -----------------------------------------------------------

void TestModuleMessages::toolBoxConfig_feedsRecordedDialogs()
{
    // A floating dialog whose panel shows a quote and a trade panel of the recording library.
    PanelFixture::TradeLibraryScope recording(QStringLiteral(PANELS_RECORDING_REVOD));
    QVERIFY(recording.loaded);
    // The panel keeps the address of this page. The dialog holding the panel therefore has to be
    // deleted before the page leaves scope, as the last line of the test does.
    PanelFixture::TestPage page;
    const QString id = QUuid::createUuid().toString();
    auto *dialog = new CToolBoxLayoutDlg(QByteArrayLiteral("{frame}"));
    auto *panel = new CPanelEditor(&page, dialog->contentWidget());
    QVERIFY(panel->createWidget(PanelFixture::quoteOverRecordingTrade()));
    dialog->attachPanel(panel);
    auto *trade = panel->findChild<OlmTrade::CTradeWidget *>();
    QVERIFY(trade);
    // Registers the dialog as if a configuration with this identifier had opened it. Groups are
    // kept under the text form that QUuid produces, so lookups pass the identifier through QUuid
    // as well.
    m_frame->floatingDialogs().setGroup(QUuid(id).toString(), {dialog});

    const QJsonObject stock{{QStringLiteral("setcode"), 1}, {QStringLiteral("code"), QStringLiteral("600000")}};
    const QJsonObject param{{QStringLiteral("price"), 10.5}};
    deliver(
        QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"),
        QJsonDocument(command(QStringLiteral("ToolBoxDlgConfig"),
                              {{QStringLiteral("unique_id"), id},
                               {QStringLiteral("dialogs"), QJsonArray{QJsonObject{{QStringLiteral("viewtype"), 907}}}},
                               {QStringLiteral("stock"), stock},
                               {QStringLiteral("param"), param}}))
            .toJson());

    // One stock has to arrive in three places: the quote widget, the caption bar and the trade
    // widget.
    QCOMPARE(panel->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrStock), QJsonValue(stock));
    QCOMPARE(QString::fromUtf8(panel->captionBar()->stock().code), QStringLiteral("600000"));
    // The parameters have to arrive before the stock. QJsonObject keeps its keys sorted, so the
    // recorded text has "code" before "setcode" although the test wrote them the other way round.
    QCOMPARE(PanelFixture::callsOf(trade), (QStringList{QStringLiteral(R"(param:{"price":10.5})"),
                                                        QStringLiteral(R"(stock:{"code":"600000","setcode":1})")}));
    // Fed, not opened: the group still holds the one dialog.
    QCOMPARE(m_frame->floatingDialogs().groups().value(QUuid(id).toString()), QList<QDialog *>{dialog});
    delete dialog;
}

void TestModuleMessages::toolBoxConfig_opensOnceAndAgainAfterClosing()
{
    const QString id = QUuid::createUuid().toString();
    const QByteArray message =
        QJsonDocument(
            command(QStringLiteral("ToolBoxDlgConfig"),
                    {{QStringLiteral("unique_id"), id},
                     {QStringLiteral("dialogs"), QJsonArray{QJsonObject{{QStringLiteral("viewtype"), 907}}}}}))
            .toJson();
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"), message);
    const QList<QDialog *> opened = m_frame->floatingDialogs().groups().value(QUuid(id).toString());
    QCOMPARE(opened.size(), 1);
    QPointer<QDialog> dialog = opened.first();
    QVERIFY(dialog->isVisible());

    // The same message again. The list must be equal pointer by pointer, so neither a second
    // dialog nor a replacement may have been opened.
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"), message);
    QCOMPARE(m_frame->floatingDialogs().groups().value(QUuid(id).toString()), opened);

    dialog->reject();
    // Finishing takes the dialog out of its group at once, while the object itself is deleted
    // later, which is why the next check waits. From here on the identifier counts as unknown and
    // the same message opens a new dialog.
    QVERIFY(m_frame->floatingDialogs().groups().isEmpty());
    QTRY_VERIFY(!dialog);
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"), message);
    QCOMPARE(m_frame->floatingDialogs().groups().value(QUuid(id).toString()).size(), 1);
    delete m_frame->floatingDialogs().groups().value(QUuid(id).toString()).first();
}

void TestModuleMessages::toolBoxConfig_noFreeLinkGroup()
{
    // One open toolbox dialog per letter; the group texts are not patterns.
    const QString alphabet = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz/");
    QList<QWidget *> holders;
    for (const QChar letter : alphabet) {
        holders.append(new QWidget);
        CHostContext::instance().setToolBoxDialogGroup(holders.last(), QString(letter));
    }
    // A group text made of characters that have a meaning inside the brackets of a regular
    // expression. It takes none of the 63 letters and must not disturb the search for a free one.
    auto *odd = new QWidget;
    CHostContext::instance().setToolBoxDialogGroup(odd, QStringLiteral("]^\\"));

    const QString id = QUuid::createUuid().toString();
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"),
            QJsonDocument(
                command(QStringLiteral("ToolBoxDlgConfig"),
                        {{QStringLiteral("unique_id"), id},
                         {QStringLiteral("dialogs"), QJsonArray{QJsonObject{{QStringLiteral("viewtype"), 907}}}}}))
                .toJson());
    QVERIFY(m_frame->floatingDialogs().groups().isEmpty());
    QVERIFY(m_frame->viewContainer()->toolBoxDialogs().isEmpty());

    // One letter free again: it opens.
    delete holders.takeLast();
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"),
            QJsonDocument(
                command(QStringLiteral("ToolBoxDlgConfig"),
                        {{QStringLiteral("unique_id"), id},
                         {QStringLiteral("dialogs"), QJsonArray{QJsonObject{{QStringLiteral("viewtype"), 907}}}}}))
                .toJson());
    QCOMPARE(m_frame->floatingDialogs().groups().size(), 1);
    // The letters are registered in the process-wide context, so the holders have to go before
    // another test opens toolbox dialogs.
    qDeleteAll(holders);
    delete odd;
    qDeleteAll(m_frame->viewContainer()->toolBoxDialogs());
}

namespace {

// The shipped 分时走势 tool: a dialog of its own each time it is opened.
QJsonObject trendTool()
{
    // Read from the program's own folder and not from the temporary copy. Without the file or
    // without a tool of view type 901 the result is an empty object, which the callers check
    // first.
    QFile shipped(QStringLiteral(HOST_PROGRAM_DIR "/config/toolbox.json"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QJsonArray tools =
        QJsonDocument::fromJson(shipped.readAll()).object().value(QStringLiteral("Layout")).toArray();
    for (const QJsonValue &tool : tools) {
        if (tool.toObject().value(QStringLiteral("viewtype")).toInt() == 901)
            return tool.toObject();
    }
    return QJsonObject();
}

} // namespace

// A module may list any number of dialogs, in one configuration or in many: the window opens
// as many as a start restores at the most, and logs the rest once for the run.
void TestModuleMessages::toolBoxConfig_floodKeepsTheDialogLimit_data()
{
    QTest::addColumn<int>("configurations");
    QTest::addColumn<int>("dialogsEach");
    const int most = CFloatingDialogs::MaxConfiguredDialogs;
    // The rows lie on both sides of the limit: exactly full, one too many, far too many in one
    // message, and the limit passed by adding up small configurations.
    QTest::newRow("one at the limit") << 1 << most;
    QTest::newRow("one past the limit") << 1 << most + 1;
    QTest::newRow("one of thousands") << 1 << 5000;
    QTest::newRow("many, a few each") << 30 << 3;
}

void TestModuleMessages::toolBoxConfig_floodKeepsTheDialogLimit()
{
    QFETCH(int, configurations);
    QFETCH(int, dialogsEach);
    const int most = CFloatingDialogs::MaxConfiguredDialogs;
    const int asked = configurations * dialogsEach;
    const QJsonObject trend = trendTool();
    QVERIFY(!trend.isEmpty());
    QJsonArray dialogs;
    for (int i = 0; i < dialogsEach; ++i)
        dialogs.append(trend);
    const bool refused = asked > most;
    // Each configuration that finds no room for all its dialogs is refused with a warning: the
    // first is told, the rest counted when the window goes.
    const int refusals = refused ? configurations - most / dialogsEach : 0;
    // The first refusal is logged by itself, so the count is one lower than the number of
    // refusals. The text is expected only from two refusals on.
    const QString counted =
        QStringLiteral("floating dialogs: the warning from here came %1 more times").arg(refusals - 1);
    if (refused)
        TestSupport::WarningGuard::expect(QStringLiteral("dialogs of configurations are open at most"));
    if (refusals > 1)
        TestSupport::WarningGuard::expect(counted);
    {
        // Every configuration gets a new identifier. With a repeated one the frame would feed the
        // dialogs already open and would not open more.
        for (int i = 0; i < configurations; ++i)
            deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"),
                    QJsonDocument(command(QStringLiteral("ToolBoxDlgConfig"),
                                          {{QStringLiteral("unique_id"), QUuid::createUuid().toString()},
                                           {QStringLiteral("dialogs"), dialogs}}))
                        .toJson());
        int open = 0;
        const QMap<QString, QList<QDialog *>> groups = m_frame->floatingDialogs().groups();
        for (const QList<QDialog *> &group : groups)
            open += group.size();
        // A configuration that fits only in part still opens what it can, so the window ends up
        // exactly full. The groups and the view container have to agree on the number.
        QCOMPARE(open, qMin(asked, most));
        QCOMPARE(m_frame->viewContainer()->toolBoxDialogs().size(), qMin(asked, most));
    }
    HOST_VERIFY_NO_WARNINGS();
    // The first refusal must be logged by now, while the window is still open; only the count
    // waits for its end.
    QCOMPARE(TestSupport::WarningGuard::awaits(QStringLiteral("dialogs of configurations are open at most")), false);
    qDeleteAll(m_frame->viewContainer()->toolBoxDialogs());
    QTRY_VERIFY(m_frame->floatingDialogs().groups().isEmpty());
    // Deleting the frame makes it log the count of refusals it held back, which the last check
    // looks for.
    FrameFixture::deleteFrames();
    QVERIFY(!TestSupport::WarningGuard::awaits(counted));
}

// The dialogs of configurations count while they exist and have not finished: a dialog
// destroyed without finishing holds no place, so the same configuration opens again in full;
// one whose list a later configuration of its identifier replaced still holds its place.
void TestModuleMessages::toolBoxConfig_onlyDialogsThatExistHoldAPlace()
{
    const int most = CFloatingDialogs::MaxConfiguredDialogs;
    const QJsonObject trend = trendTool();
    QVERIFY(!trend.isEmpty());
    // Builds a configuration without "cmd", so the same object can go straight to openConfig();
    // the send lambda adds the command for the way over the bus.
    const auto config = [&](const QString &id, int count) {
        QJsonArray dialogs;
        for (int i = 0; i < count; ++i)
            dialogs.append(trend);
        return QJsonObject{{QStringLiteral("unique_id"), id}, {QStringLiteral("dialogs"), dialogs}};
    };
    const auto send = [&](const QJsonObject &message) {
        QJsonObject withCommand = message;
        withCommand.insert(QStringLiteral("cmd"), QStringLiteral("ToolBoxDlgConfig"));
        deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"), QJsonDocument(withCommand).toJson());
    };
    const auto openDialogs = [&] { return m_frame->viewContainer()->toolBoxDialogs().size(); };

    // Brought into the text form of QUuid at once, because it is used both in the message and as
    // the key of the group.
    const QString id = QUuid(QUuid::createUuid()).toString();
    send(config(id, most));
    QCOMPARE(openDialogs(), most);
    // Destroyed without finishing (their window went, say): the same configuration opens
    // every dialog again.
    qDeleteAll(m_frame->floatingDialogs().groups().value(id));
    QCOMPARE(openDialogs(), 0);
    send(config(id, most));
    QCOMPARE(m_frame->floatingDialogs().groups().value(id).size(), most);
    QCOMPARE(openDialogs(), most);
    qDeleteAll(m_frame->viewContainer()->toolBoxDialogs());

    // A list replaced by the window's own entry keeps its dialogs open and counted.
    const QString replaced = QUuid(QUuid::createUuid()).toString();
    // The third list finds no room: one refusal, nothing to count.
    TestSupport::WarningGuard::expect(QStringLiteral("dialogs of configurations are open at most"));
    // Called directly because over the bus a known identifier would only feed its dialogs. With a
    // limit of 10, the first two calls open 5 dialogs each and the third finds no room. The second
    // list replaces the first in the group, but the first five stay open and keep their places.
    for (int i = 0; i < 3; ++i)
        m_frame->floatingDialogs().openConfig(config(replaced, most / 2));
    QCOMPARE(openDialogs(), most);
    // Finished, they make room again.
    const QList<QWidget *> first = m_frame->viewContainer()->toolBoxDialogs();
    for (QWidget *dialog : first) {
        // Only the dialogs that no longer belong to the group are finished, which is the replaced
        // half. That frees exactly the room the next configuration needs.
        if (!m_frame->floatingDialogs().groups().value(replaced).contains(qobject_cast<QDialog *>(dialog)))
            qobject_cast<QDialog *>(dialog)->reject();
    }
    m_frame->floatingDialogs().openConfig(config(replaced, most / 2));
    // Rejected dialogs may stay in the container's list for a moment until they are deleted, so
    // the number is waited for.
    QTRY_COMPARE(openDialogs(), most);
    qDeleteAll(m_frame->viewContainer()->toolBoxDialogs());
    QTRY_VERIFY(m_frame->floatingDialogs().groups().isEmpty());
}

void TestModuleMessages::toolBoxConfig_deletedDialogsArePruned()
{
    const QString id = QUuid(QUuid::createUuid()).toString();
    // Plain dialogs are enough here, since the test is about the bookkeeping alone. They are
    // deleted without being finished.
    auto *first = new QDialog;
    auto *second = new QDialog;
    m_frame->floatingDialogs().setGroup(id, {first, second});
    delete first;
    QCOMPARE(m_frame->floatingDialogs().groups().value(id), QList<QDialog *>{second});
    delete second;
    // With its last dialog the whole group disappears, not just its entries, so the identifier is
    // free to be opened again.
    QVERIFY(m_frame->floatingDialogs().groups().isEmpty());

    // A group whose dialogs are gone is opened anew, never fed.
    deliver(QByteArrayLiteral("ToolBox"), QByteArrayLiteral("ToolBoxDlg"),
            QJsonDocument(
                command(QStringLiteral("toolboxdlgconfig"),
                        {{QStringLiteral("unique_id"), id},
                         {QStringLiteral("stock"), QJsonObject{{QStringLiteral("setcode"), 1},
                                                               {QStringLiteral("code"), QStringLiteral("600000")}}},
                         {QStringLiteral("dialogs"), QJsonArray{QJsonObject{{QStringLiteral("viewtype"), 907}}}}}))
                .toJson());
    // One dialog exists again, opened from the list in the message. The command was written in
    // small letters, so this also shows that its case does not matter.
    QCOMPARE(m_frame->floatingDialogs().groups().value(id).size(), 1);
    qDeleteAll(m_frame->viewContainer()->toolBoxDialogs());
    QVERIFY(m_frame->floatingDialogs().groups().isEmpty());
}

// --- Watch list and quitting ------------------------------------------------------------

void TestModuleMessages::watchListErrors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // The error text contains markup on purpose: it has to appear in the box letter by letter.
    QTest::newRow("add") << 49 << QStringLiteral("自选股添加失败：<b>已满</b>");
    QTest::newRow("delete") << 50 << QStringLiteral("自选股删除失败：<b>已满</b>");
    QTest::newRow("other type") << 48 << QString();
}

void TestModuleMessages::watchListErrors()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    // Starts with a text no row expects. In the last row a box without text is expected, and this
    // keeps a box that never came from passing as one.
    QString shown = QStringLiteral("(none)");
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
        shown = box->msg->text();
        format = box->msg->textFormat();
        title = box->windowTitle();
        box->accept();
    });
    deliver(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ZXGInfo"),
            QJsonDocument(
                command(QStringLiteral("ZXGData"), {{QStringLiteral("type"), type},
                                                    {QStringLiteral("error_info"), QStringLiteral("<b>已满</b>")}}))
                .toJson());
    QTRY_COMPARE(shown, text);
    QCOMPARE(title, QStringLiteral("自选股信息"));
    // Plain text format keeps Qt from reading the tags in a text that came over the bus as
    // formatting.
    QCOMPARE(format, Qt::PlainText);
}

void TestModuleMessages::exitMain_quitsThroughTheNormalShutdown()
{
    // Lives until the end of the test, so the reason for quitting is recorded and no real message
    // is needed to see it. It takes itself out of the context before cleanup() deletes the frames.
    RecordingPrompts prompts;
    deliver(QByteArrayLiteral("Quillon"),
            command(QStringLiteral("ExitMain"), {{QStringLiteral("reason"), QStringLiteral("<i>服务器要求退出</i>")},
                                                 {QStringLiteral("restart"), true}}));
    CHostContext &context = CHostContext::instance();
    // Both flags stay set in the shared context after this test, and cleanup() resets them. The
    // restart flag comes from the "restart" field of the message.
    QVERIFY(context.quittingFlag());
    QVERIFY(context.restartFlag());
    QCOMPARE(prompts.informed.size(), 1);
    // The reason is told once, with this frame as the parent and the markup in it unchanged.
    QCOMPARE(prompts.informed.first().first, static_cast<QWidget *>(m_frame.data()));
    QCOMPARE(prompts.informed.first().second, QStringLiteral("<i>服务器要求退出</i>"));
    // Closed without the save question.
    QVERIFY(!m_frame->isVisible());
    QCOMPARE(m_frame->asked, 0);
}

// The test class has Q_OBJECT but is declared in a .cpp file, so the generated moc code has to be
// included here, after the class.
HOST_TEST_MAIN(TestModuleMessages)
#include "tst_modulemessages.moc"
