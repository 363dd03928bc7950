// The parts of the main window's controllers that need no main window: how the command
// interpreter reads a command text, the connection table's bookkeeping, and the
// navigation working against the window's interface alone.

#include "FrameFixture.h"

#include "core/IMainWindow.h"
#include "frame/CommandInterpreter.h"
#include "frame/ConnectionTable.h"
#include "frame/FrameNavigation.h"
#include "frame/MainFrameClient.h"

#include <QLabel>
#include <QStackedWidget>
#include <QThread>

namespace {

// What the navigation may ask of a window: it only runs commands.
class CommandRecorder : public IMainWindow
{
public:
    QWidget *windowWidget() override { return &widget; }
    QByteArray frameId() const override { return QByteArrayLiteral("{recorder}"); }
    CAbstractViewContainer *viewHost() const override { return nullptr; }
    QJsonObject frameScheme() const override { return QJsonObject(); }
    PanelOpenCounts panelCounts() const override { return PanelOpenCounts(); }
    bool executeCommand(QString cmd, QString title) override
    {
        commands << QStringList{cmd, title};
        return true;
    }
    bool toggleTradeWindow() override { return false; }
    void syncNavigationToCurrentView() override {}
    QMetaObject::Connection connectWatchListChanged(QObject *, std::function<void()>) override { return {}; }
    QWidget *showToolBoxDialog(int) override { return nullptr; }

    QWidget widget;
    QList<QStringList> commands;
};

} // namespace

using Kind = CCommandInterpreter::Kind;
Q_DECLARE_METATYPE(Kind)

class TestFrameControllers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
    }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }
    void cleanupTestCase() { Quillon::CSystemConfig::setUserConfigDir(QString()); }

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

private:
    QTemporaryDir m_userDir;
};

void TestFrameControllers::commandKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("view") << "cmd:2,102" << Kind::View;
    QTest::newRow("view, any case") << "CMD:5" << Kind::View;
    QTest::newRow("prefix alone") << "cmd" << Kind::View;
    QTest::newRow("web") << "web:资讯" << Kind::Web;
    QTest::newRow("trade") << "trade" << Kind::Trade;
    QTest::newRow("trade, any case and more") << "TradeWindow" << Kind::Trade;
    QTest::newRow("custom") << "custom:证券交易,1-0:2" << Kind::Custom;
    QTest::newRow("account") << "Account:1" << Kind::Account;
    QTest::newRow("help") << "help:4" << Kind::Help;
    QTest::newRow("prefix not at the start") << "xcmd:2" << Kind::Unknown;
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

void TestFrameControllers::customPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("account");
    QTest::newRow("prefix alone") << "custom"
                                  << "" << -1;
    QTest::newRow("empty label") << "custom:"
                                 << "" << -1;
    QTest::newRow("label with index") << "custom:证券交易,1-0"
                                      << "证券交易,1-0" << -1;
    QTest::newRow("first account") << "custom:证券交易:1"
                                   << "证券交易" << 0;
    QTest::newRow("third account") << "custom:页:3"
                                   << "页" << 2;
    QTest::newRow("account zero") << "custom:页:0"
                                  << "页" << -1;
    QTest::newRow("account not a number") << "custom:页:x"
                                          << "页" << -1;
    QTest::newRow("account without label") << "custom::2"
                                           << "" << 1;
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
    if (before >= 0)
        table.setState(ConnectionType::Trade, before, TradeType::Real);
    QCOMPARE(table.setState(ConnectionType::Trade, reported, TradeType::Simulated), wentDown);
    const ConnectionInfo info = table.info(ConnectionType::Trade);
    QCOMPARE(info.type, ConnectionType::Trade);
    QCOMPARE(info.status, reported);
    QCOMPARE(info.tradeType, TradeType::Simulated);
    QCOMPARE(table.table().keys(), QList<int>{ConnectionType::Trade});
}

void TestFrameControllers::connections_loginOnlyOnSuccess()
{
    CConnectionTable table;
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 1);
    QVERIFY(table.table().isEmpty());
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
    table.setLogin(QStringLiteral("Logout"), ConnectionType::Trade, 2);
    QVERIFY(table.info(ConnectionType::Trade).loggedIn);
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
    table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
    table.load(R"([{"connection_type": 2, "connection_status": 2, "trade_type": 1, "server_ip": "10.0.0.2",
                    "port": 7708, "desc": "交易"},
                   {"connection_type": 3, "login_status": true, "server_ip": "10.0.0.3"}])");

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
    QCOMPARE(push.status, ConnectionStatus::Unknown);
    QVERIFY(push.loggedIn);
    QCOMPARE(push.port, 0);

    // Not JSON at all: nothing changes.
    table.load("{");
    QCOMPARE(table.table().size(), all.size());
}

void TestFrameControllers::connections_quoteAndDefaults()
{
    CConnectionTable table;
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
    table.setQuote(false, QByteArray(), 0);
    quote = table.info(ConnectionType::Quote);
    QCOMPARE(quote.status, ConnectionStatus::Disconnected);
    QVERIFY(quote.serverAddress.isEmpty());
}

// The trade library reports from its own threads while the window reads.
void TestFrameControllers::connections_reportsFromAnotherThread()
{
    CConnectionTable table;
    const int reports = 2000;
    QThread *reporter = QThread::create([&table] {
        for (int i = 0; i < reports; ++i) {
            table.setState(ConnectionType::TradePush + i % 5,
                           i % 2 ? ConnectionStatus::Connected : ConnectionStatus::Disconnected, TradeType::Real);
            table.setLogin(QStringLiteral("Login"), ConnectionType::Trade, 0);
        }
    });
    reporter->start();
    while (!reporter->isFinished()) {
        const ConnectionTable copy = table.table();
        for (auto it = copy.cbegin(); it != copy.cend(); ++it)
            QVERIFY(it.value().type == it.key() || it.value().type == 0);
    }
    reporter->wait();
    delete reporter;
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
    if (tradeType)
        connections.setState(ConnectionType::Trade, ConnectionStatus::Connected, tradeType);
    CFrameNavigation navigation(window, window.widget, client, connections);
    navigation.buildStrip();
    auto *label = client.findChild<QLabel *>(QStringLiteral("simulatedAccount"));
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
    window.commands.clear();

    navigation.selectItem(FrameFixture::menuItem(QStringLiteral("创业板指")));
    QVERIFY(window.commands.isEmpty());

    QVERIFY(navigation.onItemSelected(FrameFixture::menuItem(QStringLiteral("指数"))));
    QCOMPARE(window.commands, (QList<QStringList>{{"cmd:2,102,0,0,0", "上证指数"}, {"cmd:2,102,0,0,0", "指数"}}));
    // A page that becomes current moves the selection and runs nothing.
    window.commands.clear();
    auto *page = new QWidget;
    client.centralWidget->addWidget(page);
    client.centralWidget->setCurrentWidget(page);
    QVERIFY(window.commands.isEmpty());
    QVERIFY(!navigation.onItemSelected(nullptr));
}

HOST_TEST_MAIN(TestFrameControllers)
#include "tst_framecontrollers.moc"
