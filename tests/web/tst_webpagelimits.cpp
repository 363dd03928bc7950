// What a page may open and leave in the log: web dialogs and web views a page opens in a
// loop, by every road and trusted or not, stay within the page's limits, and each run of
// refusals is told once with its count; a page calling the bridge badly in a loop leaves a
// handful of lines.

#include "WebFixture.h"

#include "core/HostContext.h"
#include "core/RepeatedWarning.h"
#include "support/LocalHttpServer.h"
#include "support/WarningRecorder.h"
#include "web/WebEngineDialog.h"
#include "web/WebEnginePage.h"
#include "web/WebHelpers.h"
#include "web/WebNavigationCommand.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

using namespace WebFixture;

namespace {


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

const QString Refused = QStringLiteral("web page: dialog refused, 4 dialogs of the page are open");
const QString RefusedView = QStringLiteral("web page: web view refused, 16 web views of the page are open");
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

class TestWebPageLimits : public QObject, private TestConfig::Folders
{
    Q_OBJECT

    QTemporaryDir m_program;
    LocalHttpServer m_stranger;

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
        TestSupport::waitUntil([&] { return done() || open() > cap; }, EngineMs);
        if (open() > cap)
            return QStringLiteral("%1 open, past the limit of %2").arg(open()).arg(cap);
        if (!done())
            return QStringLiteral("not done within %1 ms, %2 open").arg(EngineMs).arg(open());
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

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_program.isValid() && m_systemDir.isValid() && m_userDir.isValid());
        layOutProgram(m_program.path());
        CWebEngineUrlSchemeHandler::setProgramDir(m_program.path());
        QVERIFY(m_stranger.start());
        m_stranger.setAnswer("/flood.html", LocalHttpServer::ok(floodPage()));
        m_stranger.setAnswer("/noticeflood.html", LocalHttpServer::ok(floodPage()));
        m_stranger.setAnswer("/plain.html", LocalHttpServer::ok(TitledPage("plain")));
        m_stranger.setAnswer("/notice.html", LocalHttpServer::ok(TitledPage("notice")));
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/flood.html")), floodPage());
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/badcalls.html")), BadCallsPage);
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/noticeflood.html")), floodPage());
        QVERIFY(copySystemDir(m_systemDir.path(), QJsonObject()));
        useFolders();
        Quillon::CSystemConfig::reload();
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
            QUrlQuery query = TestWebPageLimits::floodQuery(count, via);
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
        HOST_TRY_COMPARE_WITH_TIMEOUT(opener->page()->title(), QStringLiteral("flooded"), EngineMs);
        HOST_TRY_COMPARE_WITH_TIMEOUT(webDialogs().size(), CWebEnginePage::MaxOpenDialogs, EngineMs);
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
        const auto floodQuery = [&](int count) { return TestWebPageLimits::floodQuery(count, via); };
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
};

HOST_WEB_TEST_MAIN(TestWebPageLimits)
#include "tst_webpagelimits.moc"
