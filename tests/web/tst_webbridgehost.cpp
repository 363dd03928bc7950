// The script bridge "external" and what it does for what holds its page: the container (views
// by stock, tabs, bringing to the front, closing), the bus, the window of a pop-up view and
// its sizes, and stepping through the stocks of a web function.

#include "BridgeFixture.h"

#include "core/HostContext.h"
#include "core/RepeatedWarning.h"
#include "core/WindowHelper.h"
#include "support/BusSpy.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEnginePage.h"
#include "web/WebHelpers.h"

#include <QJsonArray>
#include <QPointer>
#include <QScreen>
#include <QUrlQuery>

#include <limits>

using namespace WebFixture;
using BridgeFixture::stockText;

class TestWebBridgeHost : public QObject, private BridgeFixture::Case
{
    Q_OBJECT

private slots:
    void initTestCase() { setUp(); }
    void cleanupTestCase() { tearDown(); }
    // A failed check leaves no dialog, no run of warnings and no announced warning to the next row.
    void cleanup() { endRow(); }

    // --- Container and bus ----------------------------------------------------------------

    void openStockView_sendsSwitchView()
    {
        FakeContainer container;
        BusSpy bus;
        QVERIFY(bus.listen(container.group, "SwitchView"));
        // One view loads every call's page: a view made per call costs more than the page.
        CWebEngineWidget view(nullptr, &container, false, true);
        auto open = [&](const QString &stock, int type) {
            return answer(view, own(QStringLiteral("probe.html"),
                                    probe(QStringLiteral("openStockView"), QJsonArray{stock, type})));
        };
        QCOMPARE(open(stockText(1, "600000"), 2), QStringLiteral("void"));
        QVERIFY(bus.waitForCount(1, EngineMs));
        const QJsonObject attribute{{"key", 6001}, {"value", QJsonObject{{"setcode", 1}, {"code", "600000"}}}};
        QCOMPARE(bus.last().json, (QJsonObject{{"type", 2}, {"attrs", QJsonArray{attribute}}, {"param1", 502}}));
        QCOMPARE(open(stockText(1, "600000"), 0), QStringLiteral("void"));
        QVERIFY(bus.waitForCount(2, EngineMs));
        QCOMPARE(bus.last().json.value("param1").toInt(), 501);
        QCOMPARE(bus.last().json.value("param2").toInt(), 1);

        // Other types, unknown stocks and texts that are no stock send nothing.
        TestSupport::WarningGuard::expect(
            QStringLiteral("invalid stock in openStockView:{\"code\":\"999999\",\"setcode\":1}"));
        QCOMPARE(open(stockText(1, "600000"), 6), QStringLiteral("void"));
        QCOMPARE(open(stockText(1, "600000"), -1), QStringLiteral("void"));
        QCOMPARE(open(stockText(1, "999999"), 1), QStringLiteral("void"));
        QCOMPARE(open(QStringLiteral("600000"), 1), QStringLiteral("void"));
        QVERIFY(BusSpy::settle(1, EngineMs));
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
        QVERIFY(bus.waitForCount(1, EngineMs));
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

HOST_WEB_TEST_MAIN(TestWebBridgeHost)
#include "tst_webbridgehost.moc"
