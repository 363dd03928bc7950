// The script bridge "external" called by real pages over the web channel: what every page
// may do, what only trusted pages may do, where a page's trust comes from, and that the
// bridge lives in the top frame only. What the bridge does for the window and the container
// that hold the page is tst_webbridgehost's; what a page may open in a loop, tst_webpagelimits's.

#include "BridgeFixture.h"

#include "core/HostContext.h"
#include "web/WebEngineExternal.h"
#include "web/WebEnginePage.h"

#include <Quillon/QuillonConnection.h>

#include <QJsonArray>
#include <QRegularExpression>

#include <memory>

using namespace WebFixture;
using BridgeFixture::stockText;

namespace {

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

} // namespace

class TestWebBridge : public QObject, private BridgeFixture::Case
{
    Q_OBJECT

    // The rows of guardedSlots load their pages in one view, in one window of one main window:
    // a view made per row costs the engine several times what the row's page does.
    struct GuardedFixture
    {
        FakeContainer container;
        FakeMainWindow frame{container.group};
        QWidget host;
        CWebEngineWidget *view = nullptr; // the host's
    };
    std::unique_ptr<GuardedFixture> m_guarded;

private slots:
    void initTestCase() { setUp(); }
    void cleanupTestCase()
    {
        m_guarded.reset();
        tearDown();
    }
    // The main window of guardedSlots goes before another function makes its own.
    void init()
    {
        if (QLatin1String(QTest::currentTestFunction()) != QLatin1String("guardedSlots"))
            m_guarded.reset();
    }
    // A failed check leaves no dialog, no run of warnings and no announced warning to the next row.
    void cleanup() { endRow(); }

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
        // A main window, and the view inside a window of its own as in a main window, as the
        // row before left them but for what the rows change.
        if (!m_guarded) {
            m_guarded = std::make_unique<GuardedFixture>();
            m_guarded->host.resize(400, 300);
            m_guarded->view = new CWebEngineWidget(&m_guarded->host, &m_guarded->container, false, true);
        }
        FakeMainWindow &frame = m_guarded->frame;
        QWidget &host = m_guarded->host;
        CWebEngineWidget *view = m_guarded->view;
        frame.commands.clear();
        frame.tradeToggles = 0;
        host.setWindowOpacity(1.0);
        host.showNormal();
        QVERIFY(!host.isMaximized());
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
                HOST_TRY_VERIFY_WITH_TIMEOUT(context.quittingFlag(), EngineMs);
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
        // One view loads every call's page: a view made per call costs more than the page.
        CWebEngineWidget view(nullptr, &container, false, true);
        auto from = [&](const QString &source, const QString &slot, const QJsonArray &args) {
            const QString query = probe(slot, args);
            return answer(view,
                          source == stranger ? served(m_stranger, query) : own(QStringLiteral("probe.html"), query));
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
        HOST_TRY_VERIFY_WITH_TIMEOUT(context.quittingFlag(), EngineMs);
        QVERIFY(context.restartFlag());
        HOST_TRY_VERIFY_WITH_TIMEOUT(!frame.window.isVisible(), EngineMs);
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
};

HOST_WEB_TEST_MAIN(TestWebBridge)
#include "tst_webbridge.moc"
