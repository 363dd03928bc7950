// What a page may open and leave in the log: web views a page opens in its container in a
// loop, by the bridge or by a script's new tabs, trusted or not, stay within the page's limit,
// each run of refusals told once with its count; a page calling the bridge badly in a loop
// leaves a handful of lines. Web dialogs are tst_webpagelimits's.

#include "PageFloods.h"

#include "core/HostContext.h"
#include "support/WarningRecorder.h"
#include "web/WebEngineDialog.h"
#include "web/WebEnginePage.h"

#include <QPointer>

#include <algorithm>
#include <memory>

using namespace WebFixture;
using namespace PageFloods;

namespace {

// The calls of a flood page: far past the page's limit, yet few enough that a missing limit
// opens a hundred-odd views.
constexpr int ViewFloodCalls = 100;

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

} // namespace

class TestWebPageViews : public QObject, private PageFloods::Case
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUp();
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/badcalls.html")), BadCallsPage);
    }
    void cleanupTestCase() { tearDown(); }
    // A failed check leaves no dialog, no run of warnings and no announced warning to the next row.
    void cleanup() { endRow(); }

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
        const auto floodQuery = [&](int count) { return Case::floodQuery(count, via); };
        // The first view's page floods in turn, past a limit of its own but no further: a
        // missing limit opens a hundred-odd views.
        QUrlQuery outer = floodQuery(ViewFloodCalls);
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
        // count, and the next refusal is told again (a run of one, with nothing to count when
        // the views go).
        TestSupport::WarningGuard::expect(RunCount);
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(flooding->page()->title(), QStringLiteral("done"), EngineMs);
        QStringList lines = recorder.warnings();
        QCOMPARE(lines.size(), firsts.size());
        for (int i = 0; i < firsts.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(firsts.at(i)), qPrintable(lines.at(i)));

        // The runs are the flooding page's: another page's first bad calls are logged.
        auto other = std::make_unique<CWebEngineWidget>(nullptr, &container, false, true);
        other->load(own(QStringLiteral("badcalls.html"), QStringLiteral("count=1")));
        HOST_TRY_COMPARE_WITH_TIMEOUT(other->page()->title(), QStringLiteral("done"), EngineMs);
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
};

HOST_WEB_TEST_MAIN(TestWebPageViews)
#include "tst_webpageviews.moc"
