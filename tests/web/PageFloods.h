#pragma once
// Shared by the tests of what a page may open: flood pages that open web dialogs or views in
// a loop by every road the engine and the bridge offer, served by the program and by a
// stranger's server, and the waits that end as soon as a flood goes past its limit.

#include "WebFixture.h"

#include "support/LocalHttpServer.h"
#include "web/WebEnginePage.h"
#include "web/WebNavigationCommand.h"

#include <Quillon/SystemConfig.h>

#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace PageFloods {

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

inline const QString Refused = QStringLiteral("web page: dialog refused, 4 dialogs of the page are open");
inline const QString RefusedView = QStringLiteral("web page: web view refused, 4 web views of the page are open");

inline QByteArray floodPage()
{
    return QByteArray(FloodPage).replace("PAGE_COMMANDS", CWebNavigationCommand::PageCommandPrefix.toUtf8());
}

// The folders, the program's flood pages and the stranger's server of a flood test; its
// slots call setUp, tearDown and WebFixture::endRow from initTestCase, cleanupTestCase and
// cleanup.
class Case : protected WebFixture::ProgramFolders
{
protected:
    LocalHttpServer m_stranger;

    void setUp()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_program.isValid() && m_systemDir.isValid() && m_userDir.isValid());
        WebFixture::layOutProgram(m_program.path());
        CWebEngineUrlSchemeHandler::setProgramDir(m_program.path());
        QVERIFY(m_stranger.start());
        m_stranger.setAnswer("/flood.html", LocalHttpServer::ok(floodPage()));
        m_stranger.setAnswer("/noticeflood.html", LocalHttpServer::ok(floodPage()));
        m_stranger.setAnswer("/plain.html", LocalHttpServer::ok(WebFixture::TitledPage("plain")));
        m_stranger.setAnswer("/notice.html", LocalHttpServer::ok(WebFixture::TitledPage("notice")));
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/flood.html")), floodPage());
        WebFixture::writeFile(m_program.filePath(QStringLiteral("web/noticeflood.html")), floodPage());
        QVERIFY(WebFixture::copySystemDir(m_systemDir.path(), QJsonObject()));
        useFolders();
        Quillon::CSystemConfig::reload();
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
        TestSupport::waitUntil([&] { return done() || open() > cap; }, WebFixture::EngineMs);
        if (open() > cap)
            return QStringLiteral("%1 open, past the limit of %2").arg(open()).arg(cap);
        if (!done())
            return QStringLiteral("not done within %1 ms, %2 open").arg(WebFixture::EngineMs).arg(open());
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
};

} // namespace PageFloods
