// The script bridge "external" called by real pages over the web channel: what
// every page may do, what only trusted pages may do, and that the bridge lives
// in the top frame only. What a page may open in a loop is tst_webpagelimits's.

#include "WebFixture.h"

#include "core/HostContext.h"
#include "core/RepeatedWarning.h"
#include "core/WindowHelper.h"
#include "support/BusSpy.h"
#include "support/LocalHttpServer.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEnginePage.h"
#include "web/WebHelpers.h"
#include "web/WebNavigationCommand.h"

#include <Quillon/QuillonConnection.h>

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

// The line that ends a run of a page's repeated warnings.
const QRegularExpression
    RunCount(QStringLiteral("^web page: the warning from here came (\\d+) more times within \\d+ s$"));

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
        if (!finished.wait(EngineMs))
            return QStringLiteral("not loaded");
        // A page without the bridge says so at once: every row would wait out the time.
        const auto answered = [&view]() {
            const QString title = view.page()->title();
            return title.startsWith(QLatin1String("result:")) || title == QLatin1String("nobridge");
        };
        if (!TestSupport::waitUntil(answered, EngineMs) || !view.page()->title().startsWith(QLatin1String("result:")))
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
            server->setAnswer("/plain.html", LocalHttpServer::ok(TitledPage("plain")));
        }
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

    // A row ends what it started before the next begins: its dialogs go, and every run of
    // repeated warnings ends now, so that a count line is told in the row whose warnings it
    // counts. A row that failed before its pages' runs ended (a flood that did not finish)
    // ends them here; a row that passed has ended its own, and a count line here fails it.
    // No announced warning is left to the next row.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            TestSupport::WarningGuard::expect(RunCount, std::numeric_limits<int>::max());
        closeWebDialogs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CRepeatedWarning::endEveryRun();
        TestSupport::WarningGuard::clearExpected();
        HOST_VERIFY_NO_WARNINGS();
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(view.page()->title(), QStringLiteral("sub:undefined/undefined"), EngineMs);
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
            HOST_TRY_COMPARE_WITH_TIMEOUT(other->page()->title(), QStringLiteral("plain"), EngineMs);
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
            HOST_TRY_VERIFY_WITH_TIMEOUT(!title.isEmpty(), EngineMs);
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(other.page()->title(), QStringLiteral("plain"), EngineMs);

        CWebEngineWidget stranger(nullptr, nullptr, false, true);
        QCOMPARE(answer(stranger, served(m_stranger,
                                         probe(QStringLiteral("executeJs"), QJsonArray{"document.title='stranger'"}))),
                 QStringLiteral("void"));

        CWebEngineWidget caller(nullptr, nullptr, false, true);
        QCOMPARE(answer(caller, own(QStringLiteral("probe.html"),
                                    probe(QStringLiteral("executeJs"), QJsonArray{"document.title='ran'"}))),
                 QStringLiteral("void"));
        HOST_TRY_COMPARE_WITH_TIMEOUT(other.page()->title(), QStringLiteral("ran"), EngineMs);
        HOST_TRY_COMPARE_WITH_TIMEOUT(stranger.page()->title(), QStringLiteral("ran"), EngineMs);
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(qobject_cast<QWebEngineView *>(container.created.first())->page()->title(),
                                  QStringLiteral("plain"), EngineMs);

        auto *view = new CWebEngineWidget(nullptr, &container, false, true);
        QPointer<CWebEngineWidget> guard(view);
        QCOMPARE(answer(*view, own(QStringLiteral("probe.html"), probe(QStringLiteral("bringFront")))),
                 QStringLiteral("void"));
        QCOMPARE(container.activated, QList<QWidget *>{view});
        view->load(own(QStringLiteral("probe.html"), probe(QStringLiteral("closeWin"))));
        HOST_TRY_VERIFY_WITH_TIMEOUT(!guard, EngineMs);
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
            HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->size(), QSize(333, 222), EngineMs);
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->size(), area, EngineMs);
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


    void nextAndLastStock_stepThroughTheRange()
    {
        const QVector<Quillon::tagCodeWithName> range{stock(1, "600000"), stock(1, "600036"), stock(1, "600519")};
        Quillon::SetCurrentDomainRange(range);
        CWebEngineWidget view(nullptr, nullptr, false, true);
        auto step = [&view](const char *slot) {
            // The probe page calls the slot, which loads the web function's page for the new stock.
            QSignalSpy away(&view, &QWebEngineView::loadFinished);
            view.load(QUrl(QStringLiteral("mrlofile:web/go.html")));
            if (!away.wait(EngineMs))
                return QStringLiteral("not away");
            view.load(QUrl(QStringLiteral("mrlofile:web/probe.html?") + probe(QString::fromLatin1(slot))));
            return TestSupport::waitUntil(
                       [&]() {
                           return view.url().path() == QLatin1String("web/plain.html")
                                  && view.page()->title() == QLatin1String("plain");
                       },
                       EngineMs)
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
