// The script bridge "external" called by real pages over the web channel: what
// every page may do, what only trusted pages may do, and that the bridge lives
// in the top frame only.

#include "WebFixture.h"

#include "core/HostContext.h"
#include "core/WindowHelper.h"
#include "support/BusSpy.h"
#include "support/LocalHttpServer.h"
#include "support/WarningRecorder.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEnginePage.h"
#include "web/WebHelpers.h"
#include "web/WebNavigationCommand.h"

#include <Quillon/QuillonConnection.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

using namespace WebFixture;

namespace {

QString stockText(short market, const char *code)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"setcode", market}, {"code", QString::fromLatin1(code)}})
                                 .toJson(QJsonDocument::Compact));
}

// What a guarded slot does when it is not refused, checked beside its answer.
enum Effect {
    NoEffect,
    OnWatchList,      // the stock is on the watch list afterwards
    OffWatchList,     // the stock is off the watch list afterwards
    TradeWindowAsked, // the main window was asked for its trade window
    MenuCommandRun,   // the main window ran the command
    ProgramQuits,
    ScriptRanElsewhere, // another web view ran the script
    WindowMaximised,    // the window holding the view
    WindowFaded,        // the window holding the view, half transparent
};

// Opens "count" web dialogs or views, one road after another of the comma list "via"
// ("popWin" the default, "open" a script's new window with "features" or, without, its new
// tab, "dlg" the pop-up command, "notice" a notice page, "tab" the bridge's openNewTab), for
// the address in "first" (when given) and then those in "open" (a notice road: in "notice",
// else "open"), relative to the page; then shows "done" (or "flooded") as its title once the
// host has taken every call (the bridge answers in order, after the navigations that came
// before).
const QByteArray FloodPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>flood</title>
<script>
window.externalReady.then(async function (external) {
    var query = new URLSearchParams(location.search);
    var count = Number(query.get("count") || 0);
    var roads = (query.get("via") || "popWin").split(",");
    var answered = function () { return new Promise(function (done) { external.currentStock(done); }); };
    for (var i = 0; i < count; ++i) {
        var road = roads[i % roads.length];
        var open = (i == 0 && query.get("first")) || (road == "notice" && query.get("notice")) || query.get("open");
        var absolute = new URL(open, location.href).href;
        if (road == "popWin")
            external.popWin(absolute, "flood", 300, 200);
        else if (road == "open")
            window.open(open, "_blank", query.get("features") || "");
        else if (road == "dlg")
            location.href = "PAGE_COMMANDS" + "dlg" + absolute;
        else if (road == "notice")
            location.href = open;
        else if (road == "tab")
            external.openNewTab(absolute);
        await answered();
    }
    document.title = query.get("done") || "flooded";
});
</script></head><body>flood</body></html>
)";

// Long enough for a page and its bridge under a loaded machine; a wait that ends when its
// condition fails for good (a limit passed) ends before it.
constexpr int LoadMs = 20000;
constexpr int WaitStepMs = 50;

const QString Refused = QStringLiteral("web page: dialog refused, 4 dialogs of the page are open");
const QString RefusedView = QStringLiteral("web page: web view refused, 4 web views of the page are open");
// The line that ends a run of a page's repeated warnings.
const QRegularExpression
    RunCount(QStringLiteral("^web page: the warning from here came (\\d+) more times within \\d+ s$"));

// Calls the bridge with arguments it cannot use "count" times, each time once the bridge has
// answered (faster than a hundred times a second: a timer of a page not shown runs once a
// second), a stock that is none, a dialog without an address and an error on the console,
// and then titles itself "done".
const QByteArray BadCallsPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bad calls</title>
<script>
window.externalReady.then(async function (external) {
    var count = Number(new URLSearchParams(location.search).get("count") || 0);
    var answered = function () { return new Promise(function (done) { external.currentStock(done); }); };
    for (var i = 0; i < count; ++i) {
        external.openStockView('{"a":1}', 0);
        external.popWin('', 'x', 1, 1);
        console.error('bad call ' + i);
        await answered();
    }
    document.title = "done";
});
</script></head><body>bad calls</body></html>
)";

QByteArray floodPage()
{
    return QByteArray(FloodPage).replace("PAGE_COMMANDS", CWebNavigationCommand::PageCommandPrefix.toUtf8());
}

int openWebDialogs()
{
    return int(webDialogs().size());
}

void closeWebDialogs()
{
    // One at a time: a dialog takes those over its page with it.
    while (!webDialogs().isEmpty())
        delete webDialogs().first();
}

} // namespace

class TestWebBridge : public QObject, private TestConfig::Folders
{
    Q_OBJECT

    QTemporaryDir m_program;
    LocalHttpServer m_trusted;
    LocalHttpServer m_stranger;
    const QString m_user = QStringLiteral("13800000000");

    QUrl own(const QString &page, const QString &query = QString()) const
    {
        QUrl url(QStringLiteral("mrlofile:web/") + page);
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }

    // A flood page (or the page it opens) of the program or of the stranger's server.
    QUrl floodPageUrl(bool trusted, const QString &name, const QUrlQuery &query) const
    {
        QUrl url = trusted ? own(name) : m_stranger.url(QLatin1Char('/') + name);
        url.setQuery(query);
        return url;
    }

    // The flood page's query: "count" calls by the roads in "via", each opening the page open.
    static QUrlQuery floodQuery(int count, const QString &via, const QString &open = QStringLiteral("plain.html"))
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("count"), QString::number(count));
        query.addQueryItem(QStringLiteral("via"), via);
        query.addQueryItem(QStringLiteral("open"), open);
        return query;
    }

    // Waits for done(), or until more than cap are open: a flood past its limit ends the wait
    // at once instead of when the wait runs out (the pages would go on opening). Empty when
    // done() came within the limit, else what went wrong.
    static QString waitWithinCap(const std::function<bool()> &done, const std::function<int()> &open, int cap)
    {
        // In the event loop all the while, as QTRY waits: the engine's messages come in
        // streams that a wait sleeping between its turns would slow to a crawl.
        QElapsedTimer waiting;
        waiting.start();
        while (!done() && open() <= cap && waiting.elapsed() < LoadMs)
            QTest::qWait(WaitStepMs);
        if (open() > cap)
            return QStringLiteral("%1 open, past the limit of %2").arg(open()).arg(cap);
        if (!done())
            return QStringLiteral("not done within %1 ms, %2 open").arg(LoadMs).arg(open());
        return QString();
    }

    // Loads a flood page into view with refusal expected: waits until the page titles itself
    // title, having tried all its calls, and then for the refusal, which the engine may ask
    // for after the page's last answer; either wait ends once more than cap are open. The
    // test has failed when either did not come, or when the flood went past cap.
    static void loadUntilRefused(QWebEngineView *view, const QUrl &url, const QString &title, const QString &refusal,
                                 const std::function<int()> &open, int cap)
    {
        TestSupport::WarningGuard::expect(refusal);
        view->load(url);
        const QString titled = waitWithinCap([&] { return view->page()->title() == title; }, open, cap);
        QVERIFY2(titled.isEmpty(), qPrintable(titled + QStringLiteral(", the page titled ") + view->page()->title()));
        const QString refused = waitWithinCap([&] { return !TestSupport::WarningGuard::awaits(refusal); }, open, cap);
        QVERIFY2(refused.isEmpty(), qPrintable(refused + QStringLiteral(", no refusal")));
    }

    static QUrl served(const LocalHttpServer &server, const QString &query, bool mrlo = false)
    {
        QUrl url = server.url(QStringLiteral("/probe.html"));
        url.setQuery(query);
        if (mrlo)
            url.setScheme(QStringLiteral("mrlo"));
        return url;
    }

    // Loads a probe page into the view and returns the bridge's answer it shows.
    static QString answer(CWebEngineWidget &view, const QUrl &url)
    {
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.load(url);
        if (!finished.wait(20000))
            return QStringLiteral("not loaded");
        // A page without the bridge says so at once: every row would wait out the time.
        const auto answered = [&view]() {
            const QString title = view.page()->title();
            return title.startsWith(QLatin1String("result:")) || title == QLatin1String("nobridge");
        };
        if (!QTest::qWaitFor(answered, 20000) || !view.page()->title().startsWith(QLatin1String("result:")))
            return QStringLiteral("no answer: ") + view.page()->title();
        return view.page()->title().mid(7);
    }

    static QString call(const QUrl &url, FakeContainer *container = nullptr)
    {
        CWebEngineWidget view(nullptr, container, false, true);
        return answer(view, url);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_program.isValid() && m_systemDir.isValid() && m_userDir.isValid());
        layOutProgram(m_program.path());
        writeFile(m_program.filePath(QStringLiteral("config/web.json")), R"({"accessTokenKey": "Test-Key-012"})");
        CWebEngineUrlSchemeHandler::setProgramDir(m_program.path());
        QVERIFY(m_trusted.start() && m_stranger.start());
        for (LocalHttpServer *server : {&m_trusted, &m_stranger}) {
            server->setAnswer("/probe.html", LocalHttpServer::ok(ProbePage));
            server->setAnswer("/flood.html", LocalHttpServer::ok(floodPage()));
            server->setAnswer("/noticeflood.html", LocalHttpServer::ok(floodPage()));
            server->setAnswer("/plain.html", LocalHttpServer::ok(TitledPage("plain")));
            server->setAnswer("/notice.html", LocalHttpServer::ok(TitledPage("notice")));
        }
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/flood.html")), floodPage());
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/badcalls.html")), BadCallsPage);
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/noticeflood.html")), floodPage());
        const QJsonObject functions{
            {QStringLiteral("可信"), webFunction(m_trusted.url(QStringLiteral("/start.html")).toString())},
            {QStringLiteral("步进"), webFunction(QStringLiteral("mrlofile:web/plain.html?code={code}"))}};
        QVERIFY(copySystemDir(m_systemDir.path(), functions));
        useFolders();
        Quillon::CSystemConfig::reload();
        Quillon::CSystemConfig().setCurrentUser(m_user);
    }

    void cleanupTestCase()
    {
        CWebEngineUrlSchemeHandler::setProgramDir(QString());
        forgetFolders();
        Quillon::CSystemConfig::reload();
        HOST_VERIFY_NO_WARNINGS();
    }

    // A failed check leaves no dialog and no announced warning to the next test.
    void cleanup()
    {
        closeWebDialogs();
        TestSupport::WarningGuard::clearExpected();
    }

    void currentStock_ofOwnPage()
    {
        Quillon::VisitStock(stock(1, "600000"));
        QCOMPARE(call(own(QStringLiteral("probe.html"), probe(QStringLiteral("currentStock")))),
                 stockText(1, "600000"));
    }

    void bridge_onlyInTheTopFrame()
    {
        CWebEngineWidget view(nullptr, nullptr, false, true);
        view.load(own(QStringLiteral("frames.html")));
        QTRY_COMPARE_WITH_TIMEOUT(view.page()->title(), QStringLiteral("sub:undefined/undefined"), 20000);
    }

    // --- Trusted pages only -------------------------------------------------------------

    // Every slot that serves trusted pages only, from a trusted and from a stranger's page,
    // and where a page's trust comes from.
    void guardedSlots_data()
    {
        QTest::addColumn<int>("source"); // 0 own page, 1 configured origin, 2 stranger, 3 mrlo of configured,
                                         // 4 mrlo of stranger, 5 program folder outside the web content
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QJsonArray>("args");
        QTest::addColumn<QString>("expected"); // a pattern
        QTest::addColumn<int>("effect");       // seen only when the page is trusted

        const QString onList = stockText(1, "600036");
        const QString offList = stockText(1, "600519");
        struct Slot
        {
            const char *name;
            QJsonArray args;
            const char *trusted;  // answer pattern for a trusted page
            const char *stranger; // answer for a stranger's page
            Effect effect;
        };
        const Slot guarded[] = {
            {"getMobile", {}, "13800000000", "", NoEffect},
            {"getAccessToken", {}, "[0-9a-f]{32}", "", NoEffect},
            {"getAllOptional", {}, ".*600036.*", "", NoEffect},
            {"isOptional", {onList}, "true", "false", NoEffect},
            {"addToOptional", {offList}, "true", "false", OnWatchList},
            {"delFromOptional", {onList}, "true", "false", OffWatchList},
            {"openLoginDialog", {1}, "true", "false", TradeWindowAsked},
            {"doMenuCommand", {"cmd:2", "K线", ""}, "true", "false", MenuCommandRun},
            {"exitMain", {"", false}, "void", "void", ProgramQuits},
            {"executeJs", {"document.title='ran'"}, "void", "void", ScriptRanElsewhere},
            {"showWindow", {2}, "void", "void", WindowMaximised},
            {"setOpacity", {0.5}, "void", "void", WindowFaded},
        };
        for (const Slot &slot : guarded) {
            QTest::addRow("own %s", slot.name) << 0 << slot.name << slot.args << slot.trusted << int(slot.effect);
            QTest::addRow("stranger %s", slot.name) << 2 << slot.name << slot.args << slot.stranger << int(slot.effect);
        }

        QTest::newRow("configured getMobile") << 1 << "getMobile" << QJsonArray() << "13800000000" << int(NoEffect);
        QTest::newRow("configured isOptional") << 1 << "isOptional" << QJsonArray{onList} << "true" << int(NoEffect);
        QTest::newRow("mrlo of configured token")
            << 3 << "getAccessToken" << QJsonArray() << "[0-9a-f]{32}" << int(NoEffect);
        QTest::newRow("mrlo of stranger token") << 4 << "getAccessToken" << QJsonArray() << "" << int(NoEffect);
        QTest::newRow("mrlo of stranger isOptional")
            << 4 << "isOptional" << QJsonArray{onList} << "false" << int(NoEffect);
        QTest::newRow("outside web content") << 5 << "getAccessToken" << QJsonArray() << "" << int(NoEffect);
    }

    void guardedSlots()
    {
        QFETCH(int, source);
        QFETCH(QString, slot);
        QFETCH(QJsonArray, args);
        QFETCH(QString, expected);
        QFETCH(int, effect);
        const bool trusted = source == 0 || source == 1 || source == 3;

        // The watch list holds 600036 and not 600519 before each call.
        Quillon::CQuillonConnection &watchList = Quillon::CQuillonConnection::Instance();
        QVERIFY(watchList.addToOptional(stock(1, "600036")));
        watchList.delFromOptional(stock(1, "600519"));
        // A main window, and the view inside a window of its own as in a main window.
        FakeContainer container;
        FakeMainWindow frame(container.group);
        QWidget host;
        host.resize(400, 300);
        host.show();
        auto *view = new CWebEngineWidget(&host, &container, false, true);
        std::unique_ptr<CWebEngineWidget> other;
        if (effect == ScriptRanElsewhere) {
            other.reset(new CWebEngineWidget(nullptr, nullptr, false, true));
            other->load(own(QStringLiteral("plain.html")));
            QTRY_COMPARE_WITH_TIMEOUT(other->page()->title(), QStringLiteral("plain"), 20000);
        }

        const QString query = probe(slot, args);
        const QUrl urls[] = {own(QStringLiteral("probe.html"), query),
                             served(m_trusted, query),
                             served(m_stranger, query),
                             served(m_trusted, query, true),
                             served(m_stranger, query, true),
                             QUrl(QStringLiteral("mrlofile:outside-web.html?") + query)};
        const QString result = answer(*view, urls[source]);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(result).hasMatch(),
                 qPrintable(result));

        CHostContext &context = CHostContext::instance();
        switch (effect) {
        case OnWatchList: QCOMPARE(watchList.isOptional(stock(1, "600519")), trusted); break;
        case OffWatchList: QCOMPARE(watchList.isOptional(stock(1, "600036")), !trusted); break;
        case TradeWindowAsked: QCOMPARE(frame.tradeToggles, trusted ? 1 : 0); break;
        case MenuCommandRun: QCOMPARE(frame.commands.size(), trusted ? 1 : 0); break;
        case ProgramQuits:
            // The program ends from the event loop once the call has returned.
            if (trusted) {
                QTRY_VERIFY(context.quittingFlag());
            } else {
                QCoreApplication::processEvents();
                QVERIFY(!context.quittingFlag());
            }
            context.setQuittingFlag(false);
            context.setRestartFlag(false);
            break;
        case ScriptRanElsewhere: {
            // Scripts run in the order they reach the page: this reads the title after any sent before.
            QString title;
            other->page()->runJavaScript(QStringLiteral("document.title"),
                                         [&title](const QVariant &value) { title = value.toString(); });
            QTRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), 20000);
            QCOMPARE(title, trusted ? QStringLiteral("ran") : QStringLiteral("plain"));
            break;
        }
        case WindowMaximised: QCOMPARE(host.isMaximized(), trusted); break;
        case WindowFaded: QCOMPARE(host.windowOpacity() < 0.9, trusted); break;
        default: break;
        }
        watchList.delFromOptional(stock(1, "600519"));
    }

    void programWide_onlyForTrustedPages()
    {
        CHostContext &context = CHostContext::instance();
        FakeContainer container;
        FakeMainWindow frame(container.group);
        frame.window.show();
        const QString stranger = QStringLiteral("stranger");
        auto from = [&](const QString &source, const QString &slot, const QJsonArray &args) {
            const QString query = probe(slot, args);
            return call(source == stranger ? served(m_stranger, query) : own(QStringLiteral("probe.html"), query),
                        &container);
        };

        QCOMPARE(from(stranger, QStringLiteral("exitMain"), QJsonArray{"", true}), QStringLiteral("void"));
        QCOMPARE(from(stranger, QStringLiteral("doMenuCommand"), QJsonArray{"trade", "t", ""}),
                 QStringLiteral("false"));
        QCOMPARE(from(stranger, QStringLiteral("openLoginDialog"), QJsonArray{1}), QStringLiteral("false"));
        QCoreApplication::processEvents();
        QVERIFY(!context.quittingFlag());
        QVERIFY(frame.window.isVisible());
        QVERIFY(frame.commands.isEmpty());
        QCOMPARE(frame.tradeToggles, 0);

        QCOMPARE(from(QString(), QStringLiteral("openLoginDialog"), QJsonArray{1}), QStringLiteral("true"));
        QCOMPARE(frame.tradeToggles, 1);
        QCOMPARE(from(QString(), QStringLiteral("openLoginDialog"), QJsonArray{2}), QStringLiteral("false"));
        // A named stock is visited before the command runs.
        Quillon::VisitStock(stock(1, "600000"));
        QCOMPARE(from(QString(), QStringLiteral("doMenuCommand"), QJsonArray{"cmd:2", "K线", stockText(0, "000001")}),
                 QStringLiteral("true"));
        QCOMPARE(frame.commands, (QList<QPair<QString, QString>>{{"cmd:2", "K线"}}));
        QCOMPARE(Quillon::CurrentVisitStock(), stock(0, "000001"));

        // The program ends after the call has returned to the page.
        QCOMPARE(from(QString(), QStringLiteral("exitMain"), QJsonArray{"", true}), QStringLiteral("void"));
        QTRY_VERIFY(context.quittingFlag());
        QVERIFY(context.restartFlag());
        QTRY_VERIFY(!frame.window.isVisible());
        context.setQuittingFlag(false);
        context.setRestartFlag(false);
    }

    void executeJs_inOtherViewsOfTrustedPages()
    {
        CWebEngineWidget other(nullptr, nullptr, false, true);
        other.load(own(QStringLiteral("plain.html")));
        QTRY_COMPARE_WITH_TIMEOUT(other.page()->title(), QStringLiteral("plain"), 20000);

        CWebEngineWidget stranger(nullptr, nullptr, false, true);
        QCOMPARE(answer(stranger, served(m_stranger,
                                         probe(QStringLiteral("executeJs"), QJsonArray{"document.title='stranger'"}))),
                 QStringLiteral("void"));

        CWebEngineWidget caller(nullptr, nullptr, false, true);
        QCOMPARE(answer(caller, own(QStringLiteral("probe.html"),
                                    probe(QStringLiteral("executeJs"), QJsonArray{"document.title='ran'"}))),
                 QStringLiteral("void"));
        QTRY_COMPARE_WITH_TIMEOUT(other.page()->title(), QStringLiteral("ran"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(stranger.page()->title(), QStringLiteral("ran"), 20000);
        // The caller's own page is left alone.
        QCOMPARE(caller.page()->title(), QStringLiteral("result:void"));
    }

    // --- Container and bus ----------------------------------------------------------------

    void openStockView_sendsSwitchView()
    {
        FakeContainer container;
        BusSpy bus;
        QVERIFY(bus.listen(container.group, "SwitchView"));
        auto open = [&](const QString &stock, int type) {
            return call(
                own(QStringLiteral("probe.html"), probe(QStringLiteral("openStockView"), QJsonArray{stock, type})),
                &container);
        };
        QCOMPARE(open(stockText(1, "600000"), 2), QStringLiteral("void"));
        QVERIFY(bus.waitForCount(1));
        const QJsonObject attribute{{"key", 6001}, {"value", QJsonObject{{"setcode", 1}, {"code", "600000"}}}};
        QCOMPARE(bus.last().json, (QJsonObject{{"type", 2}, {"attrs", QJsonArray{attribute}}, {"param1", 502}}));
        QCOMPARE(open(stockText(1, "600000"), 0), QStringLiteral("void"));
        QVERIFY(bus.waitForCount(2));
        QCOMPARE(bus.last().json.value("param1").toInt(), 501);
        QCOMPARE(bus.last().json.value("param2").toInt(), 1);

        // Other types, unknown stocks and texts that are no stock send nothing.
        TestSupport::WarningGuard::expect(
            QStringLiteral("invalid stock in openStockView:{\"code\":\"999999\",\"setcode\":1}"));
        QCOMPARE(open(stockText(1, "600000"), 6), QStringLiteral("void"));
        QCOMPARE(open(stockText(1, "600000"), -1), QStringLiteral("void"));
        QCOMPARE(open(stockText(1, "999999"), 1), QStringLiteral("void"));
        QCOMPARE(open(QStringLiteral("600000"), 1), QStringLiteral("void"));
        QVERIFY(BusSpy::settle());
        QCOMPARE(bus.count(), 2);
        HOST_VERIFY_NO_WARNINGS();
    }

    void changeStock_publishesUnchecked()
    {
        const QByteArray channel("{web-bridge-layout}");
        BusSpy bus;
        QVERIFY(bus.listen(channel, "topic"));
        CWebEngineWidget view(nullptr, nullptr, false, true);
        view.setObjectName(QStringLiteral("quote"));
        view.setChannelPeer(channel);
        QVERIFY(view.setChannelTopic("topic"));
        QCOMPARE(answer(view, own(QStringLiteral("probe.html"),
                                  probe(QStringLiteral("changeStock"), QJsonArray{stockText(1, "999999")}))),
                 QStringLiteral("void"));
        QVERIFY(bus.waitForCount(1));
        QCOMPARE(bus.last().json, (QJsonObject{{"cmd", "StockChanged"},
                                               {"stock", QJsonObject{{"setcode", 1}, {"code", "999999"}}},
                                               {"sender", "quote"}}));
    }

    void embeddedView_tabsFrontAndClose()
    {
        FakeContainer container;
        QCOMPARE(call(own(QStringLiteral("probe.html"),
                          probe(QStringLiteral("openNewTab"), QJsonArray{"mrlofile:web/a.pdf"})),
                      &container),
                 QStringLiteral("void"));
        QVERIFY(container.webRequests.isEmpty());
        QCOMPARE(call(own(QStringLiteral("probe.html"),
                          probe(QStringLiteral("openNewTab"), QJsonArray{"mrlofile:web/plain.html?f=a.PDF"})),
                      &container),
                 QStringLiteral("void"));
        QCOMPARE(container.webRequests.size(), 1);
        QVERIFY(container.webRequests.first().second);
        QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<QWebEngineView *>(container.created.first())->page()->title(),
                                  QStringLiteral("plain"), 20000);

        auto *view = new CWebEngineWidget(nullptr, &container, false, true);
        QPointer<CWebEngineWidget> guard(view);
        QCOMPARE(answer(*view, own(QStringLiteral("probe.html"), probe(QStringLiteral("bringFront")))),
                 QStringLiteral("void"));
        QCOMPARE(container.activated, QList<QWidget *>{view});
        view->load(own(QStringLiteral("probe.html"), probe(QStringLiteral("closeWin"))));
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
        QVERIFY(container.removed.contains(view));
    }

    void windowSlots()
    {
        // A pop-up view steers its dialog, whoever serves its page (the dialog is the page's own
        // window); the page cannot make it vanish.
        CRepeatedWarning warnings(QStringLiteral("test"));
        const auto page = [this](bool trusted, const QString &script) {
            return trusted ? own(QStringLiteral("probe.html"), script) : served(m_stranger, script);
        };
        for (const bool trusted : {true, false}) {
            QPointer<CWebEngineDialog> dialog = openWebDialog(
                nullptr, nullptr, page(trusted, probe(QStringLiteral("resizeWindow"), QJsonArray{333, 222})), QString(),
                500, 400, true, warnings);
            QTRY_COMPARE_WITH_TIMEOUT(dialog->size(), QSize(333, 222), 20000);
            QCOMPARE(answer(*dialog->webView(), page(trusted, probe(QStringLiteral("setOpacity"), QJsonArray{0}))),
                     QStringLiteral("void"));
            QVERIFY2(qAbs(dialog->windowOpacity() - CWebEngineExternal::MinimumOpacity) < 0.01,
                     trusted ? "trusted" : "untrusted");
            delete dialog.data();
        }

        // An embedded view reaches the main window only from a trusted page.
        QWidget frame;
        auto *view = new CWebEngineWidget(&frame, nullptr, false, true);
        QCOMPARE(answer(*view, served(m_stranger, probe(QStringLiteral("setOpacity"), QJsonArray{0.5}))),
                 QStringLiteral("void"));
        QCOMPARE(frame.windowOpacity(), 1.0);
        QCOMPARE(answer(*view, own(QStringLiteral("probe.html"), probe(QStringLiteral("setOpacity"), QJsonArray{0.5}))),
                 QStringLiteral("void"));
        QVERIFY(qAbs(frame.windowOpacity() - 0.5) < 0.01); // kept in 8 bits
        // An embedded view resizing itself gets a fixed size.
        QCOMPARE(answer(*view,
                        own(QStringLiteral("probe.html"), probe(QStringLiteral("resizeWindow"), QJsonArray{210, 120}))),
                 QStringLiteral("void"));
        QCOMPARE(view->minimumSize(), QSize(210, 120));
        QCOMPARE(view->maximumSize(), QSize(210, 120));

        QCOMPARE(
            answer(*view, own(QStringLiteral("probe.html"), probe(QStringLiteral("enableKeyGuy"), QJsonArray{false}))),
            QStringLiteral("void"));
        QVERIFY(!view->isKeyGuyEnabled());
    }

    // Sizes and moves from any page, trusted or not, stay on the window's screen: a
    // window as large as a page asks would be a surface the window system cannot make.
    void hostileSizes_boundedToTheScreen()
    {
        const int most = std::numeric_limits<int>::max();
        CWebEngineWidget opener(nullptr, nullptr, false, true);
        QCOMPARE(answer(opener, served(m_stranger, probe(QStringLiteral("popWin"),
                                                         QJsonArray{own(QStringLiteral("plain.html")).toString(),
                                                                    QStringLiteral("big"), most, most}))),
                 QStringLiteral("void"));
        QPointer<CWebEngineDialog> popped = opener.findChild<CWebEngineDialog *>();
        QVERIFY(popped);
        const QSize area = popped->screen()->availableGeometry().size();
        QCOMPARE(popped->size(), area);
        delete popped.data();

        CRepeatedWarning warnings(QStringLiteral("test"));
        QPointer<CWebEngineDialog> dialog = openWebDialog(
            nullptr, nullptr,
            own(QStringLiteral("probe.html"), probe(QStringLiteral("resizeWindow"), QJsonArray{100000000, 100000000})),
            QString(), most, -5, true, warnings);
        QVERIFY(dialog);
        // Opened no larger than the screen and no smaller than the dialog's minimum.
        QCOMPARE(dialog->width(), area.width());
        QCOMPARE(dialog->height(), dialog->minimumSize().expandedTo(dialog->minimumSizeHint()).height());
        QTRY_COMPARE_WITH_TIMEOUT(dialog->size(), area, 20000);
        QCOMPARE(answer(*dialog->webView(),
                        own(QStringLiteral("probe.html"), probe(QStringLiteral("resizeWindow"), QJsonArray{-100, 0}))),
                 QStringLiteral("void"));
        QCOMPARE(dialog->size(), dialog->minimumSize().expandedTo(dialog->minimumSizeHint()));
        // A move as far as a number goes (off every screen) brings the dialog back to the top
        // left of its screen's free area, its caption where the user can grab it.
        QCOMPARE(answer(*dialog->webView(),
                        own(QStringLiteral("probe.html"), probe(QStringLiteral("moveWindow"), QJsonArray{most, most}))),
                 QStringLiteral("void"));
        const QRect free = dialog->screen()->availableGeometry();
        QCOMPARE(dialog->pos(), free.topLeft());
        QVERIFY(captionReachable(dialog->x(), dialog->y(), dialog->frameGeometry().size(), free));
        delete dialog.data();

        QWidget frame;
        auto *view = new CWebEngineWidget(&frame, nullptr, false, true);
        QCOMPARE(answer(*view, own(QStringLiteral("probe.html"),
                                   probe(QStringLiteral("resizeWindow"), QJsonArray{100000000, 100000000}))),
                 QStringLiteral("void"));
        QCOMPARE(view->maximumSize(), view->screen()->availableGeometry().size());
    }

    // A page opening web dialogs in a loop, trusted or not, by any road or a mix of them,
    // keeps at most MaxOpenDialogs open, those its dialogs' pages open counted with its
    // own (here the first dialog's page runs the same loop), and says so once; a dialog
    // closed makes room for another. Another page has a count of its own.
    void pageDialogs_floodKeepsTheLimit_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("via");
        QTest::newRow("popWin, stranger's page") << false << "popWin";
        QTest::newRow("popWin, own page") << true << "popWin";
        QTest::newRow("script windows") << true << "open";
        QTest::newRow("pop-up command") << true << "dlg";
        QTest::newRow("notice pages") << true << "notice";
        QTest::newRow("every road, stranger's page") << false << "popWin,open,dlg,notice";
        QTest::newRow("every road, own page") << true << "notice,dlg,open,popWin";
    }

    void pageDialogs_floodKeepsTheLimit()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, via);
        const auto page = [&](const QString &name, const QUrlQuery &query) {
            return floodPageUrl(trusted, name, query);
        };
        const auto floodQuery = [&](int count) {
            QUrlQuery query = TestWebBridge::floodQuery(count, via);
            query.addQueryItem(QStringLiteral("notice"), QStringLiteral("notice.html"));
            // An embedded view opens a dialog for a script's window with features only.
            query.addQueryItem(QStringLiteral("features"), QStringLiteral("width=300"));
            return query;
        };
        // The first dialog's page floods in turn; the rest show plain pages, so that a
        // missing limit opens a few hundred dialogs, not ten thousand.
        QUrlQuery inner = floodQuery(100);
        inner.removeAllQueryItems(QStringLiteral("features"));
        const QString firstPage =
            via.startsWith(QLatin1String("notice")) ? QStringLiteral("noticeflood.html") : QStringLiteral("flood.html");
        QUrlQuery outer = floodQuery(100);
        outer.addQueryItem(QStringLiteral("first"),
                           QString::fromUtf8(QUrl::toPercentEncoding(firstPage + QLatin1Char('?')
                                                                     + inner.toString(QUrl::FullyEncoded))));
        const auto settled = [](QWebEngineView *view) {
            // A flood page once it has tried all its calls, or the page a dialog opened.
            static const QStringList done{QStringLiteral("flooded"), QStringLiteral("plain"), QStringLiteral("notice")};
            return done.contains(view->page()->title());
        };
        const int cap = CWebEnginePage::MaxOpenDialogs;
        QVERIFY(webDialogs().isEmpty());
        CWebEngineWidget opener(nullptr, nullptr, false, true);
        TestSupport::WarningGuard::expect(Refused);
        opener.load(page(QStringLiteral("flood.html"), outer));
        QString waited = waitWithinCap([&] { return settled(&opener); }, openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        // The engine may ask for a script's windows after the page's last answer: the
        // refusal tells that the limit was reached.
        waited = waitWithinCap([] { return !TestSupport::WarningGuard::awaits(Refused); }, openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QList<CWebEngineDialog *> popped = webDialogs();
        QCOMPARE(popped.size(), cap);
        // A script's window may be made after its opener reported, and the first dialog's
        // own dialogs may come before the rest of the opener's.
        waited = waitWithinCap(
            [&] {
                return std::all_of(popped.begin(), popped.end(),
                                   [&](CWebEngineDialog *dialog) { return settled(dialog->webView()); });
            },
            openWebDialogs, cap);
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QVERIFY(std::any_of(popped.begin(), popped.end(), [](CWebEngineDialog *dialog) {
            return dialog->webView()->page()->title() == QLatin1String("flooded");
        }));
        QCOMPARE(webDialogs().size(), CWebEnginePage::MaxOpenDialogs);
        // Those that opened are what their road opens: a notice page a top-level dialog,
        // any other page a dialog over the view that opened it.
        for (CWebEngineDialog *dialog : popped) {
            const bool notice = dialog->webView()->url().path().contains(QLatin1String("notice"));
            QCOMPARE(!dialog->parentWidget(), notice);
            QCOMPARE(qobject_cast<CWebEngineWidget *>(dialog->parentWidget()) != nullptr, !notice);
        }
        HOST_VERIFY_NO_WARNINGS();

        // One closed (with no dialog over its page): one more opens, which ends the run of
        // refusals with their count, and the next refusal is told again; its run ends when
        // the page's dialogs go.
        TestSupport::WarningGuard::expect(RunCount, 2);
        QPointer<CWebEngineDialog> closed = *std::find_if(popped.begin(), popped.end(), [](CWebEngineDialog *dialog) {
            return dialog->findChildren<CWebEngineDialog *>().isEmpty();
        });
        closed->close();
        QTRY_VERIFY(!closed);
        QUrlQuery again = floodQuery(2);
        again.addQueryItem(QStringLiteral("done"), QStringLiteral("again"));
        loadUntilRefused(&opener, page(QStringLiteral("flood.html"), again), QStringLiteral("again"), Refused,
                         openWebDialogs, cap);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(webDialogs().size(), cap);
        HOST_VERIFY_NO_WARNINGS();

        // The count is the page's: another page still opens one.
        CWebEngineWidget other(nullptr, nullptr, false, true);
        other.load(page(QStringLiteral("flood.html"), floodQuery(1)));
        const QString another =
            waitWithinCap([&] { return settled(&other) && openWebDialogs() == cap + 1; }, openWebDialogs, cap + 1);
        QVERIFY2(another.isEmpty(), qPrintable(another));
        closeWebDialogs();
    }

    // A notice page's dialog is a window of its own and outlives the view that opened it;
    // its page still counts with the dialogs of that view's page.
    void pageDialogs_outliveTheirOpenerAndStillCount()
    {
        QUrlQuery query =
            floodQuery(CWebEnginePage::MaxOpenDialogs, QStringLiteral("notice"), QStringLiteral("notice.html"));
        auto opener = std::make_unique<CWebEngineWidget>(nullptr, nullptr, false, true);
        opener->load(own(QStringLiteral("flood.html"), query.toString(QUrl::FullyEncoded)));
        QTRY_COMPARE_WITH_TIMEOUT(opener->page()->title(), QStringLiteral("flooded"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(webDialogs().size(), CWebEnginePage::MaxOpenDialogs, 20000);
        opener.reset();

        // One of them floods: the marked address loads in it and opens no dialog itself.
        CWebEngineDialog *dialog = webDialogs().first();
        query.addQueryItem(QStringLiteral("wbndlg"), QStringLiteral("1"));
        query.addQueryItem(QStringLiteral("done"), QStringLiteral("late"));
        loadUntilRefused(dialog->webView(), own(QStringLiteral("noticeflood.html"), query.toString(QUrl::FullyEncoded)),
                         QStringLiteral("late"), Refused, openWebDialogs, CWebEnginePage::MaxOpenDialogs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(webDialogs().size(), CWebEnginePage::MaxOpenDialogs);
        HOST_VERIFY_NO_WARNINGS();
        // The count of the refusals goes with the last dialog of the page's.
        TestSupport::WarningGuard::expect(RunCount);
        closeWebDialogs();
        HOST_VERIFY_NO_WARNINGS();
    }

    // A page opening web views of its container in a loop, trusted or not, by the bridge or
    // by a script's new tabs, keeps at most MaxOpenWebViews open, those the first view's page
    // opens counted with its own, and says so once; a view closed makes room for another. A
    // view the window opens for a menu command is no page's: it opens at the limit, takes no
    // room, and its page has a count of its own.
    void pageWebViews_floodKeepsTheLimit_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("via");
        QTest::newRow("openNewTab, stranger's page") << false << "tab";
        QTest::newRow("script tabs, own page") << true << "open";
        QTest::newRow("both, stranger's page") << false << "tab,open";
    }

    void pageWebViews_floodKeepsTheLimit()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, via);
        const int limit = CWebEnginePage::MaxOpenWebViews;
        const auto page = [&](const QString &name, const QUrlQuery &query) {
            return floodPageUrl(trusted, name, query);
        };
        const auto floodQuery = [&](int count) { return TestWebBridge::floodQuery(count, via); };
        // The first view's page floods in turn, past a limit of its own but no further: a
        // missing limit opens a hundred-odd views.
        QUrlQuery outer = floodQuery(100);
        outer.addQueryItem(QStringLiteral("first"),
                           QString::fromUtf8(QUrl::toPercentEncoding(
                               QStringLiteral("flood.html?") + floodQuery(limit + 4).toString(QUrl::FullyEncoded))));
        FakeContainer container;
        const auto openViews = [&container]() {
            QList<QWebEngineView *> views;
            for (const QPointer<QWidget> &view : qAsConst(container.created)) {
                if (view)
                    views.append(qobject_cast<QWebEngineView *>(view.data()));
            }
            return views;
        };
        const auto titled = [](const QList<QWebEngineView *> &views, const QString &title) {
            return int(std::count_if(views.begin(), views.end(),
                                     [&](QWebEngineView *view) { return view->page()->title() == title; }));
        };

        const auto views = [&openViews] { return int(openViews().size()); };

        CWebEngineWidget opener(nullptr, &container, false, true);
        loadUntilRefused(&opener, page(QStringLiteral("flood.html"), outer), QStringLiteral("flooded"), RefusedView,
                         views, limit);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(openViews().size(), limit);
        // Every view shows its page, the first one after trying all its own calls.
        const QString shown = waitWithinCap(
            [&] {
                return titled(openViews(), QStringLiteral("plain")) == limit - 1
                       && titled(openViews(), QStringLiteral("flooded")) == 1;
            },
            views, limit);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QCOMPARE(openViews().size(), limit);
        QVERIFY(std::all_of(
            container.webRequests.begin(), container.webRequests.end(),
            [](const QPair<QJsonObject, bool> &request) { return request.first.isEmpty() && request.second; }));
        HOST_VERIFY_NO_WARNINGS();

        // A menu command's view opens at the limit and is no page's.
        QWidget *menuView =
            container.openWebView(QJsonObject{{"url", own(QStringLiteral("plain.html")).toString()}}, true);
        QVERIFY(menuView);
        const QList<QWebEngineView *> flooded = openViews();
        QCOMPARE(flooded.size(), limit + 1);

        // One of the page's closed: one more opens, which ends the run of refusals with their
        // count, and the next refusal is told again; its run ends when the views go.
        TestSupport::WarningGuard::expect(RunCount, 2);
        QPointer<QWebEngineView> closed = flooded.last() == menuView ? flooded.at(flooded.size() - 2) : flooded.last();
        delete closed.data();
        QUrlQuery again = floodQuery(2);
        again.addQueryItem(QStringLiteral("done"), QStringLiteral("again"));
        // The menu view is no page's: one more than the page's limit is open.
        loadUntilRefused(&opener, page(QStringLiteral("flood.html"), again), QStringLiteral("again"), RefusedView,
                         views, limit + 1);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(openViews().size(), limit + 1);
        HOST_VERIFY_NO_WARNINGS();

        // The menu view's page opens views on a count of its own.
        auto *menuWeb = qobject_cast<QWebEngineView *>(menuView);
        menuWeb->load(page(QStringLiteral("flood.html"), floodQuery(1)));
        const QString another =
            waitWithinCap([&] { return menuWeb->page()->title() == QLatin1String("flooded") && views() == limit + 2; },
                          views, limit + 2);
        QVERIFY2(another.isEmpty(), qPrintable(another));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A page calling the bridge with bad arguments in a loop leaves a handful of lines: each
    // warning once, and its count when the page goes. Another page's warnings still show.
    void badCalls_floodLeavesTheLogBounded()
    {
        const int count = 200;
        const QStringList firsts{QStringLiteral("invalid stock in openStockView:{\"a\":1}"),
                                 QStringLiteral("openWebDialog: no usable address, scheme "),
                                 QStringLiteral("script console: bad call 0 (mrlofile:web/badcalls.html?count=200:")};
        TestSupport::WarningGuard::expect(firsts.at(0), 2);
        TestSupport::WarningGuard::expect(firsts.at(1), 2);
        TestSupport::WarningGuard::expect(RunCount, 2);
        FakeContainer container;
        WarningRecorder recorder;
        auto flooding = std::make_unique<CWebEngineWidget>(nullptr, &container, false, true);
        flooding->load(own(QStringLiteral("badcalls.html"), QStringLiteral("count=%1").arg(count)));
        QTRY_COMPARE_WITH_TIMEOUT(flooding->page()->title(), QStringLiteral("done"), 60000);
        QStringList lines = recorder.warnings();
        QCOMPARE(lines.size(), firsts.size());
        for (int i = 0; i < firsts.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(firsts.at(i)), qPrintable(lines.at(i)));

        // The runs are the flooding page's: another page's first bad calls are logged.
        auto other = std::make_unique<CWebEngineWidget>(nullptr, &container, false, true);
        other->load(own(QStringLiteral("badcalls.html"), QStringLiteral("count=1")));
        QTRY_COMPARE_WITH_TIMEOUT(other->page()->title(), QStringLiteral("done"), 20000);
        QCOMPARE(recorder.warnings().size(), 2 * firsts.size());
        other.reset();
        QCOMPARE(recorder.warnings().size(), 2 * firsts.size());

        // The flooding page goes: each of its runs ends with the count of its repeats.
        flooding.reset();
        lines = recorder.warnings().mid(2 * firsts.size());
        QCOMPARE(lines.size(), firsts.size());
        for (const QString &line : qAsConst(lines)) {
            const QRegularExpressionMatch match = RunCount.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            QCOMPARE(match.captured(1).toInt(), count - 1);
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    // A page's refusals from its limit until one opens again are one run of repeats, told
    // once with its count when one opens; an open that fails in between opens nothing and
    // ends nothing.
    void pageOpens_refusalsAreOneRunUntilOneOpens_data()
    {
        QTest::addColumn<bool>("dialogs");
        QTest::newRow("dialogs") << true;
        QTest::newRow("web views") << false;
    }

    void pageOpens_refusalsAreOneRunUntilOneOpens()
    {
        QFETCH(bool, dialogs);
        CWebEngineWidget view(nullptr, nullptr, false, true);
        QWidget holder;
        CWebEnginePage *page = view.webPage();
        const int limit = dialogs ? CWebEnginePage::MaxOpenDialogs : CWebEnginePage::MaxOpenWebViews;
        const QString refused = dialogs ? Refused : RefusedView;
        QList<QPointer<QWidget>> opened;
        // What the page opens, or an open that fails (the address was no address).
        const auto open = [&](bool fails) -> QWidget * {
            QWidget *widget = nullptr;
            if (dialogs)
                widget = page->openDialog([&]() { return fails ? nullptr : new CWebEngineDialog(&holder, nullptr); });
            else
                widget = page->openWebView([&]() { return fails ? nullptr : new QWidget(&holder); });
            if (widget)
                opened.append(widget);
            return widget;
        };
        TestSupport::WarningGuard::expect(refused, 2);
        TestSupport::WarningGuard::expect(RunCount, 2);
        WarningRecorder recorder;
        for (int i = 0; i < limit; ++i)
            QVERIFY(open(false));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!open(false));
        QCOMPARE(recorder.warnings(), QStringList{refused});

        delete opened.takeFirst().data();
        QVERIFY(!open(true));
        QCOMPARE(recorder.warnings(), QStringList{refused});
        QVERIFY(open(false));
        QCOMPARE(recorder.warnings().size(), 2);
        const QRegularExpressionMatch count = RunCount.match(recorder.warnings().last());
        QVERIFY2(count.hasMatch(), qPrintable(recorder.warnings().last()));
        QCOMPARE(count.captured(1).toInt(), 2);

        // At the limit again, the next refusal is news.
        QVERIFY(!open(false));
        QCOMPARE(recorder.warnings().size(), 3);
        QCOMPARE(recorder.warnings().last(), refused);
        HOST_VERIFY_NO_WARNINGS();
    }

    void nextAndLastStock_stepThroughTheRange()
    {
        const QVector<Quillon::tagCodeWithName> range{stock(1, "600000"), stock(1, "600036"), stock(1, "600519")};
        Quillon::SetCurrentDomainRange(range);
        CWebEngineWidget view(nullptr, nullptr, false, true);
        auto step = [&view](const char *slot) {
            // The probe page calls the slot, which loads the web function's page for the new stock.
            QSignalSpy away(&view, &QWebEngineView::loadFinished);
            view.load(QUrl(QStringLiteral("mrlofile:web/go.html")));
            if (!away.wait(20000))
                return QStringLiteral("not away");
            view.load(QUrl(QStringLiteral("mrlofile:web/probe.html?") + probe(QString::fromLatin1(slot))));
            return QTest::qWaitFor(
                       [&]() {
                           return view.url().path() == QLatin1String("web/plain.html")
                                  && view.page()->title() == QLatin1String("plain");
                       },
                       20000)
                       ? QUrlQuery(view.url()).queryItemValue(QStringLiteral("code"))
                       : QStringLiteral("no reload");
        };

        // Without a web function the slots do nothing.
        Quillon::VisitStock(range.at(0));
        QCOMPARE(answer(view, own(QStringLiteral("probe.html"), probe(QStringLiteral("nextStock")))),
                 QStringLiteral("void"));
        QCOMPARE(Quillon::CurrentVisitStock(), range.at(0));

        QVERIFY(view.applyConfig(QJsonObject{{QStringLiteral("web"), QStringLiteral("步进")}}));
        QCOMPARE(step("nextStock"), QStringLiteral("600036"));
        QCOMPARE(step("nextStock"), QStringLiteral("600519"));
        QCOMPARE(step("nextStock"), QStringLiteral("600000"));
        QCOMPARE(step("lastStock"), QStringLiteral("600519"));
        // From outside the range: the second entry forward, the second-to-last back.
        Quillon::VisitStock(stock(0, "000001"));
        QCOMPARE(step("nextStock"), QStringLiteral("600036"));
        Quillon::VisitStock(stock(0, "000001"));
        QCOMPARE(step("lastStock"), QStringLiteral("600036"));
        Quillon::SetCurrentDomainRange({});
    }
};

HOST_WEB_TEST_MAIN(TestWebBridge)
#include "tst_webbridge.moc"
