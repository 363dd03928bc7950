// The parts of the main window's controllers that need no main window: how the command
// interpreter reads a command text, the connection table's bookkeeping, the navigation
// and the caption menus working against the window's command entry alone, and the
// module-message router's reports for the window.

#include "FrameFixture.h"

#include "core/IMenuCommands.h"
#include "frame/CaptionMenus.h"
#include "frame/CommandInterpreter.h"
#include "frame/ConnectionTable.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameNavigation.h"
#include "frame/FramePages.h"
#include "frame/FrameTradeWindow.h"
#include "frame/MainFrameClient.h"
#include "frame/ModuleMessageRouter.h"
#include "views/ViewContainer.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>

#include <iterator>

namespace {

// What the navigation and the caption menus ask of a window: they only run commands.
class CommandRecorder : public IMenuCommands
{
public:
    // Returns true for every command, so callers see success and carry on as they would in a real
    // window. Nothing is executed: a test reads afterwards what was asked for and in which order.
    bool executeCommand(QString cmd, QString title) override
    {
        // One entry per call, the command text first and the title second. The expected lists in
        // the tests are written in that order.
        commands << QStringList{cmd, title};
        return true;
    }

    // Stands in for the window wherever a controller needs a parent widget. Declared before the
    // controllers in each test, the recorder is destroyed after them, so the widget outlives
    // whatever was built on it.
    QWidget widget;
    QList<QStringList> commands;
};

} // namespace

using Kind = CCommandInterpreter::Kind;
// addColumn and QFETCH carry the value in a QVariant, which needs Kind known as a metatype. The
// macro has to stand at global scope and before the first use in a data function.
Q_DECLARE_METATYPE(Kind)

class TestFrameControllers : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. QVERIFY returns on failure, so the folders are not
    // redirected to a temporary directory that could not be created.
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
    }
    // Qt Test calls this after every data row, not just after every function, so an unexpected
    // warning is charged to the row that caused it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }
    // Takes the temporary path out of the configuration while the folder still exists. m_userDir
    // removes the folder only when the test object is destroyed, which is later.
    void cleanupTestCase() { Quillon::CSystemConfig::setUserConfigDir(QString()); }

    // Qt Test pairs the slots by name: it calls commandKind_data first, then commandKind once per
    // row. Renaming one without the other leaves the test without its rows.
    void commandKind_data();
    void commandKind();
    void commandEntry_data();
    void commandEntry();
    void customPage_data();
    void customPage();

    void connections_stateReportsGoingDown_data();
    void connections_stateReportsGoingDown();
    void connections_loginOnlyOnSuccess();
    void connections_loadOverwritesListedServices();
    void connections_quoteAndDefaults();
    void connections_reportsFromAnotherThread();

    void navigation_stripMarksSimulatedTrading_data();
    void navigation_stripMarksSimulatedTrading();
    void navigation_runsCommandsThroughTheInterface();

    void captionMenus_runCommandsThroughTheInterface_data();
    void captionMenus_runCommandsThroughTheInterface();

    void router_reportsLeaveAsSignals_data();
    void router_reportsLeaveAsSignals();

private:
    // A member rather than a local, because the folder is deleted with the object and has to last
    // through all the tests.
    QTemporaryDir m_userDir;
};

void TestFrameControllers::commandKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("view") << "cmd:2,102" << Kind::View;
    QTest::newRow("view, any case") << "CMD:5" << Kind::View;
    // No separator is required: the three letters are enough to make a view command.
    QTest::newRow("prefix alone") << "cmd" << Kind::View;
    QTest::newRow("web") << "web:资讯" << Kind::Web;
    QTest::newRow("trade") << "trade" << Kind::Trade;
    // Only the beginning is compared, so "TradeWindow" matches on its first five letters and the
    // rest is ignored.
    QTest::newRow("trade, any case and more") << "TradeWindow" << Kind::Trade;
    QTest::newRow("custom") << "custom:证券交易,1-0:2" << Kind::Custom;
    QTest::newRow("account") << "Account:1" << Kind::Account;
    QTest::newRow("help") << "help:4" << Kind::Help;
    QTest::newRow("prefix not at the start") << "xcmd:2" << Kind::Unknown;
    // The text is not trimmed before the comparison, so a leading blank makes an otherwise valid
    // command unknown.
    QTest::newRow("space first") << " cmd:2" << Kind::Unknown;
    QTest::newRow("empty") << "" << Kind::Unknown;
    QTest::newRow("shorter than a prefix") << "cm" << Kind::Unknown;
}

void TestFrameControllers::commandKind()
{
    QFETCH(QString, text);
    QFETCH(Kind, kind);
    QCOMPARE(CCommandInterpreter::kindOf(text), kind);
}

// entryOf gives a plain int, so the enumerators are cast for the column. 0 is the result for a
// text that carries no usable entry number.
void TestFrameControllers::commandEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::newRow("switch account") << "account:1" << int(CCommandInterpreter::AccountEntry::SwitchAccount);
    QTest::newRow("close window") << "account:2" << int(CCommandInterpreter::AccountEntry::CloseWindow);
    QTest::newRow("manual") << "help:1" << int(CCommandInterpreter::HelpEntry::Manual);
    QTest::newRow("upgrade notes") << "help:2" << int(CCommandInterpreter::HelpEntry::UpgradeNotes);
    QTest::newRow("about") << "help:3" << int(CCommandInterpreter::HelpEntry::About);
    QTest::newRow("shortcuts") << "HELP:4" << int(CCommandInterpreter::HelpEntry::Shortcuts);
    // The number is taken after the last colon, so "help:1:3" gives 3 and not 1. The part in
    // between plays no role.
    QTest::newRow("after the last separator") << "help:1:3" << 3;
    QTest::newRow("no number") << "help:x" << 0;
    QTest::newRow("nothing after the separator") << "help:" << 0;
    QTest::newRow("no separator") << "help" << 0;
}

void TestFrameControllers::commandEntry()
{
    QFETCH(QString, text);
    QFETCH(int, entry);
    QCOMPARE(CCommandInterpreter::entryOf(text), entry);
}

// The text has the form prefix, separator, label and an optional ":account". Accounts count from 1
// in the text and from 0 in the result, with -1 meaning that none was given.
void TestFrameControllers::customPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("account");
    QTest::newRow("prefix alone") << "custom"
                                  << "" << -1;
    QTest::newRow("empty label") << "custom:"
                                 << "" << -1;
    // The comma and the dash belong to the label. Only a further colon would split off an account.
    QTest::newRow("label with index") << "custom:证券交易,1-0"
                                      << "证券交易,1-0" << -1;
    QTest::newRow("first account") << "custom:证券交易:1"
                                   << "证券交易" << 0;
    // A written 3 becomes index 2: the account is the number less one.
    QTest::newRow("third account") << "custom:页:3"
                                   << "页" << 2;
    // 0 less one is -1, the same value as for no account, so "0" cannot select anything.
    QTest::newRow("account zero") << "custom:页:0"
                                  << "页" << -1;
    QTest::newRow("account not a number") << "custom:页:x"
                                          << "页" << -1;
    // An empty label does not suppress the account: "custom::2" still gives index 1.
    QTest::newRow("account without label") << "custom::2"
                                           << "" << 1;
    // The character right after the prefix is skipped whatever it is, here a slash. The account is
    // still introduced by a colon.
    QTest::newRow("any separator after the prefix") << "custom/页:2"
                                                    << "页" << 1;
}

void TestFrameControllers::customPage()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(int, account);
    const CCommandInterpreter::CustomPage page = CCommandInterpreter::customPageOf(text);
    QCOMPARE(page.label, label);
    QCOMPARE(page.account, account);
}

// setState returns true only for a change into Disconnected. A service not seen before counts as
// such a change, while a repeated report of the same outage does not, so a caller can react once
// per outage.
void TestFrameControllers::connections_stateReportsGoingDown_data()
{
    QTest::addColumn<int>("before"); // -1: the service is not in the table yet
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("wentDown");
    QTest::newRow("new and down") << -1 << int(ConnectionStatus::Disconnected) << true;
    QTest::newRow("new and up") << -1 << int(ConnectionStatus::Connected) << false;
    QTest::newRow("up to down") << int(ConnectionStatus::Connected) << int(ConnectionStatus::Disconnected) << true;
    QTest::newRow("unknown to down") << int(ConnectionStatus::Unknown) << int(ConnectionStatus::Disconnected) << true;
    QTest::newRow("down again") << int(ConnectionStatus::Disconnected) << int(ConnectionStatus::Disconnected) << false;
    QTest::newRow("down to up") << int(ConnectionStatus::Disconnected) << int(ConnectionStatus::Connected) << false;
}

void TestFrameControllers::connections_stateReportsGoingDown()
{
    QFETCH(int, before);
    QFETCH(int, reported);
    QFETCH(bool, wentDown);
    CConnectionTable table;
    // With -1 nothing is seeded and the report below meets an empty table. Otherwise the seed uses
    // Real, so that finding Simulated afterwards proves the trade type was overwritten too.
    if (before >= 0)
        table.setState(ConnectionType::Trade, before, TradeType::Real);
    QCOMPARE(table.setState(ConnectionType::Trade, reported, TradeType::Simulated), wentDown);
    const ConnectionInfo info = table.info(ConnectionType::Trade);
    QCOMPARE(info.type, ConnectionType::Trade);
    QCOMPARE(info.status, reported);
    QCOMPARE(info.tradeType, TradeType::Simulated);
    // Exactly one key: a second report updates the service's entry instead of adding another.
    QCOMPARE(table.table().keys(), QList<int>{ConnectionType::Trade});
}

// The third argument of setLogin is a result code in which 0 means success. With any other code
// used here the table stays as it was, for logging in and for logging out.
void TestFrameControllers::connections_loginOnlyOnSuccess()
{
    CConnectionTable table;
    // The failed login does not even create an entry, which is why the whole table is checked and
    // not just the flag.
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 1);
    QVERIFY(table.table().isEmpty());
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
    // A logout that failed leaves the service logged in.
    table.setLogin(QStringLiteral("Logout"), ConnectionType::Trade, 2);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
    // The flag is already set, so this shows only that a lower-case "login" is not taken for a
    // logout. The unknown word on the next line must not create an entry for its service, although
    // its code is 0.
    table.setLogin(QStringLiteral("login"), ConnectionType::Trade, 0);
    table.setLogin(QStringLiteral("Other"), ConnectionType::TradePush, 0);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
    QVERIFY(!table.table().contains(ConnectionType::TradePush));
    table.setLogin(QStringLiteral("Logout"), ConnectionType::Trade, 0);
    QVERIFY(!table.info(ConnectionType::Trade).loggedIn);
}

void TestFrameControllers::connections_loadOverwritesListedServices()
{
    CConnectionTable table;
    table.setState(ConnectionType::Quote, ConnectionStatus::Connected, 0);
    table.setState(ConnectionType::Trade, ConnectionStatus::Connected, TradeType::Real);
    // Sets the flag that the list below leaves out for this service. Finding it cleared afterwards
    // shows that load replaces the entry as a whole and does not merge it member by member.
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
    table.load(R"([{"connection_type": 2, "connection_status": 2, "trade_type": 1, "server_ip": "10.0.0.2",
                    "port": 7708, "desc": "交易"},
                   {"connection_type": 3, "login_status": true, "server_ip": "10.0.0.3"}])");

    // A copy taken before the malformed load at the end, whose size serves there as the reference.
    const ConnectionTable all = table.table();
    QCOMPARE(all.keys(), (QList<int>{ConnectionType::Quote, ConnectionType::Trade, ConnectionType::TradePush}));
    // Not listed: as it was.
    QCOMPARE(all.value(ConnectionType::Quote).status, ConnectionStatus::Connected);
    // Listed: every member from the list, missing ones at their defaults.
    const ConnectionInfo trade = all.value(ConnectionType::Trade);
    QCOMPARE(trade.status, ConnectionStatus::Disconnected);
    QCOMPARE(trade.tradeType, TradeType::Simulated);
    QVERIFY(!trade.loggedIn);
    QCOMPARE(trade.serverAddress, QByteArrayLiteral("10.0.0.2"));
    QCOMPARE(trade.port, 7708);
    QCOMPARE(QString::fromUtf8(trade.description), QStringLiteral("交易"));
    const ConnectionInfo push = all.value(ConnectionType::TradePush);
    // The list gave this service only a login flag and an address, so the status falls back to
    // Unknown and the port to 0.
    QCOMPARE(push.status, ConnectionStatus::Unknown);
    QVERIFY(push.loggedIn);
    QCOMPARE(push.port, 0);

    // Not JSON at all: nothing changes.
    table.load("{");
    // Only the number of entries is compared, not their contents.
    QCOMPARE(table.table().size(), all.size());
}

void TestFrameControllers::connections_quoteAndDefaults()
{
    CConnectionTable table;
    // Asking for an absent service returns a default entry with type 0 and must not insert it, so
    // the table is still empty afterwards. A caller can tell such an answer by its type.
    const ConnectionInfo missing = table.info(ConnectionType::Quote);
    QCOMPARE(missing.type, 0);
    QCOMPARE(missing.status, ConnectionStatus::Unknown);
    QVERIFY(table.table().isEmpty());

    table.setQuote(true, QByteArrayLiteral("quote.example"), 7709);
    ConnectionInfo quote = table.info(ConnectionType::Quote);
    QCOMPARE(quote.type, ConnectionType::Quote);
    QCOMPARE(quote.status, ConnectionStatus::Connected);
    QCOMPARE(quote.serverAddress, QByteArrayLiteral("quote.example"));
    QCOMPARE(quote.port, 7709);
    // Going down also replaces the address with the one passed, so the earlier server is not kept.
    table.setQuote(false, QByteArray(), 0);
    quote = table.info(ConnectionType::Quote);
    QCOMPARE(quote.status, ConnectionStatus::Disconnected);
    QVERIFY(quote.serverAddress.isEmpty());
}

// The trade library reports from its own threads while the window reads.
void TestFrameControllers::connections_reportsFromAnotherThread()
{
    CConnectionTable table;
    // A const int initialised with a constant can be read inside the lambda without being
    // captured; the table is the only capture.
    const int reports = 2000;
    QThread *reporter = QThread::create([&table] {
        // i % 5 spreads the reports over five consecutive services. As 5 is odd, each service
        // alternates between down and up: the first one gets i = 0 (down), 5 (up), 10 (down) and
        // so on, 400 reports in all.
        for (int i = 0; i < reports; ++i) {
            table.setState(ConnectionType::TradePush + i % 5,
                           i % 2 ? ConnectionStatus::Connected : ConnectionStatus::Disconnected, TradeType::Real);
            table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
        }
    });
    reporter->start();
    while (!reporter->isFinished()) {
        // The loop walks over its own copy, so the reporter may go on changing the table without
        // invalidating the iterators.
        const ConnectionTable copy = table.table();
        // A torn entry would show a type that does not match its key. Type 0 is accepted as well,
        // being what a default entry holds.
        for (auto it = copy.cbegin(); it != copy.cend(); ++it)
            QVERIFY(it.value().type == it.key() || it.value().type == 0);
    }
    // isFinished can turn true shortly before the thread has really ended, and destroying a
    // running QThread aborts the program, so wait has to come before delete.
    reporter->wait();
    delete reporter;
    // Five services from setState, starting at TradePush, plus Trade, which is touched only by
    // setLogin.
    QCOMPARE(table.table().size(), 6);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
}

void TestFrameControllers::navigation_stripMarksSimulatedTrading_data()
{
    QTest::addColumn<int>("tradeType"); // 0: no trade service reported
    QTest::addColumn<bool>("marked");
    QTest::newRow("no trade service") << 0 << false;
    QTest::newRow("real") << int(TradeType::Real) << false;
    QTest::newRow("simulated") << int(TradeType::Simulated) << true;
}

void TestFrameControllers::navigation_stripMarksSimulatedTrading()
{
    QFETCH(int, tradeType);
    QFETCH(bool, marked);
    CommandRecorder window;
    CMainFrameClient client;
    CConnectionTable connections;
    // 0 leaves the table empty. The state has to be reported before buildStrip, since the label is
    // looked for right after that call and no later update is made.
    if (tradeType)
        connections.setState(ConnectionType::Trade, ConnectionStatus::Connected, tradeType);
    CFrameNavigation navigation(window, window.widget, client, connections);
    navigation.buildStrip();
    auto *label = client.findChild<QLabel *>(QStringLiteral("simulatedAccount"));
    // For real trading or no service the label must not exist at all; a hidden or empty one would
    // fail here.
    QCOMPARE(label != nullptr, marked);
    if (label)
        QCOMPARE(label->text(), QStringLiteral("(模拟)"));
    QVERIFY(navigation.leftSwitch()->parentWidget());
}

void TestFrameControllers::navigation_runsCommandsThroughTheInterface()
{
    CommandRecorder window;
    CMainFrameClient client;
    CConnectionTable connections;
    CFrameNavigation navigation(window, window.widget, client, connections);
    navigation.buildStrip();
    navigation.build();
    // The menu tree's default item runs as a click would.
    QVERIFY(!window.commands.isEmpty());
    // Forgets what building has run, so that the checks below see only the commands of their own
    // step.
    window.commands.clear();

    // selectItem only moves the selection. Running the item's command is left to onItemSelected,
    // tested next.
    navigation.selectItem(FrameFixture::menuItem(QStringLiteral("创业板指")));
    QVERIFY(window.commands.isEmpty());

    // This one item causes two calls with the same command text but different titles, "上证指数" first
    // and "指数" last. The comparison depends on that order.
    QVERIFY(navigation.onItemSelected(FrameFixture::menuItem(QStringLiteral("指数"))));
    QCOMPARE(window.commands, (QList<QStringList>{{"cmd:2,102,0,0,0", "上证指数"}, {"cmd:2,102,0,0,0", "指数"}}));
    // A page that becomes current moves the selection and runs nothing.
    window.commands.clear();
    // addWidget makes the stack the parent of the page, so the page is not deleted here.
    auto *page = new QWidget;
    client.centralWidget->addWidget(page);
    client.centralWidget->setCurrentWidget(page);
    QVERIFY(window.commands.isEmpty());
    // A null item is refused with false instead of being dereferenced.
    QVERIFY(!navigation.onItemSelected(nullptr));
}

// Passed through an int column. The switch in the test handles ToolsMenu as its default case, so a
// new enumerator needs a case of its own there.
enum CaptionMenu { AccountMenu, HelpMenu, ToolsMenu };

void TestFrameControllers::captionMenus_runCommandsThroughTheInterface_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title"); // the entry's text, except for the account switch
    // The one row with an empty title: the account switch passes its command without the entry's
    // text.
    QTest::newRow("switch account") << int(AccountMenu) << "切换账号" << 1 << "account:1"
                                    << "";
    QTest::newRow("about") << int(HelpMenu) << "关于本系统" << 0 << "help:3"
                           << "关于本系统";
    QTest::newRow("shortcuts") << int(HelpMenu) << "常见快捷键" << 1 << "help:4"
                               << "常见快捷键";
    // The order of this array is the expected order in the menu, because the index becomes the
    // position column. An entry added in the middle of the menu has to be added at the same place
    // here.
    const struct
    {
        const char *entry;
        const char *command;
    } tools[] = {{"阶段统计", "cmd:0,935"},   {"综合选股", "cmd:0,909,1"},     {"自定义板块管理", "cmd:0,941"},
                 {"公式管理器", "cmd:0,900"}, {"自定义数据管理", "cmd:0,901"}, {"数据下载", "cmd:0,933"}};
    for (int i = 0; i < int(std::size(tools)); ++i) {
        // The same text serves as row name, expected caption and expected title.
        QTest::newRow(tools[i].entry) << int(ToolsMenu) << QString::fromUtf8(tools[i].entry) << i
                                      << QString::fromUtf8(tools[i].command) << QString::fromUtf8(tools[i].entry);
    }
}

// Each menu pops up under its button as a child of the window, and its entry hands its
// command to the window's command entry, nothing else of a window being there.
void TestFrameControllers::captionMenus_runCommandsThroughTheInterface()
{
    QFETCH(int, menu);
    QFETCH(QString, entry);
    QFETCH(int, position);
    QFETCH(QString, command);
    QFETCH(QString, title);
    CommandRecorder window;
    LocalCommunication::EndPoint endPoint;
    CCaptionMenus menus(window, window.widget, endPoint);
    // On the stack and also a child of the window's widget. Being declared after window, it is
    // destroyed first and leaves its parent's child list; in the reverse order the widget would
    // delete an object it does not own on the heap.
    QPushButton button(&window.widget);
    switch (menu) {
    case AccountMenu: menus.showAccountMenu(&button); break;
    case HelpMenu: menus.showHelpMenu(&button); break;
    default: menus.showToolsMenu(&button); break;
    }
    // Direct children only, so a submenu inside the opened menu is not counted and the menu itself
    // must hang on the window's widget.
    const QList<QMenu *> opened = window.widget.findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(opened.size(), 1);
    // The menu is created per opening and deletes itself once closed; without the attribute, each
    // opening would leave another child on the window.
    QVERIFY(opened.first()->testAttribute(Qt::WA_DeleteOnClose));
    const QList<QAction *> actions = opened.first()->actions();
    // Guards the at() calls below, which assert on an index out of range.
    QVERIFY(position < actions.size());
    QCOMPARE(actions.at(position)->text(), entry);
    // Opening a menu must run nothing by itself. The check stands before trigger, which runs the
    // entry as a click would.
    QVERIFY(window.commands.isEmpty());
    actions.at(position)->trigger();
    QCOMPARE(window.commands, (QList<QStringList>{{command, title}}));
}

void TestFrameControllers::router_reportsLeaveAsSignals_data()
{
    QTest::addColumn<QByteArray>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVariantList>("state"); // the arguments of serviceStateReported, empty for none
    QTest::addColumn<QVariantList>("login");
    QTest::addColumn<int>("alerts");
    QTest::newRow("connection state")
        << QByteArray("ConnectStatus")
        << QByteArray(R"({"cmd":"ConnectStatus","connection_type":2,"connection_status":1,"trade_type":3})")
        << QVariantList{2, 1, 3} << QVariantList() << 0;
    // The "cmd" inside the payload decides, not the topic, and its case does not matter: under the
    // topic "TradeData" it is still a state report. The three missing members arrive as 0.
    QTest::newRow("state, any case, members missing")
        << QByteArray("TradeData") << QByteArray(R"({"cmd":"connectstatus"})") << QVariantList{0, 0, 0}
        << QVariantList() << 0;
    // The expected arguments follow the order object, connection type, login result, here "Login",
    // 3 and 0.
    QTest::newRow("login") << QByteArray(
        "LoginStatus") << QByteArray(R"({"cmd":"LoginStatus","object":"Login","connection_type":3,"login_status":0})")
                           << QVariantList() << QVariantList{QStringLiteral("Login"), 3, 0} << 0;
    QTest::newRow("alert switch") << QByteArray("OpenDialog") << QByteArray(R"({"dialog":939})") << QVariantList()
                                  << QVariantList() << 1;
    // The topic alone is not enough: a payload that is a JSON array yields no signal, even though
    // it contains the report's name.
    QTest::newRow("not an object") << QByteArray("ConnectStatus") << QByteArray(R"(["ConnectStatus"])")
                                   << QVariantList() << QVariantList() << 0;
}

// The router decodes and the window decides: the trade module's reports and the alert
// request reach no indicator or tool of the router's own.
void TestFrameControllers::router_reportsLeaveAsSignals()
{
    QFETCH(QByteArray, topic);
    QFETCH(QByteArray, payload);
    QFETCH(QVariantList, state);
    QFETCH(QVariantList, login);
    QFETCH(int, alerts);
    CommandRecorder window;
    CMainFrameClient client;
    CConnectionTable connections;
    LocalCommunication::EndPoint endPoint;
    const QByteArray frameId = QByteArrayLiteral("{router}");
    // From here on the objects build on one another: pages need views and navigation, commands
    // need pages and trade, and the router takes most of them. Locals are destroyed in reverse, so
    // the router goes first and nothing outlives what it was given.
    CViewContainer views;
    views.setScreenGroup(frameId);
    CFrameNavigation navigation(window, window.widget, client, connections);
    CFramePages pages(*client.centralWidget, views, navigation, endPoint, frameId);
    CFrameTradeWindow trade(window.widget, frameId, endPoint);
    CCommandInterpreter commands(window.widget, views, pages, trade, endPoint);
    CFloatingDialogs dialogs(window.widget, frameId, views);
    CModuleMessageRouter router(window.widget, *client.centralWidget, views, commands, trade, dialogs);
    // The spies have to be connected before route is called. Everything runs on one thread, so the
    // signals are already recorded when route returns.
    QSignalSpy stateReports(&router, &CModuleMessageRouter::serviceStateReported);
    QSignalSpy loginReports(&router, &CModuleMessageRouter::serviceLoginReported);
    QSignalSpy alertRequests(&router, &CModuleMessageRouter::stockAlertRequested);

    router.route(topic, payload);
    // An empty list in the row stands for no signal, otherwise exactly one is expected. The size
    // is checked first because first() on an empty spy is invalid.
    QCOMPARE(stateReports.size(), state.isEmpty() ? 0 : 1);
    if (!state.isEmpty())
        QCOMPARE(stateReports.first(), state);
    QCOMPARE(loginReports.size(), login.isEmpty() ? 0 : 1);
    if (!login.isEmpty())
        QCOMPARE(loginReports.first(), login);
    QCOMPARE(alertRequests.size(), alerts);
    // Only the navigation was given the recorder's command entry, so an empty list shows that
    // routing did not make it run a menu command.
    QVERIFY(window.commands.isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition, as the last line does.
HOST_TEST_MAIN(TestFrameControllers)
#include "tst_framecontrollers.moc"
