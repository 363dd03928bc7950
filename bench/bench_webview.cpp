// A local page in the program's web view (page, bridge channel, injected bridge
// script, keyboard wizard) against a bare QWebEngineView loading the same page
// through the same scheme handler on a profile of its own. Each round creates
// the view, loads the page until it reports itself ready, and deletes the view;
// rounds alternate between the two after a warm-up. Prints min, median and max
// of the per-round ratio ours/bare; the goal is a median of at most 1.2.
// Run under a display (xvfb-run) with QTWEBENGINE_DISABLE_SANDBOX=1 when root.

#include "BenchSupport.h"

#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kWarmUp = 3;

QByteArray benchPage()
{
    QByteArray html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>loading</title><style>"
                      "td{padding:4px;border-bottom:1px dashed #333}</style></head><body><h1>资讯</h1><table>";
    for (int i = 0; i < 400; ++i)
        html += "<tr><td>2026-01-" + QByteArray::number(i % 28 + 1) + "</td><td>公告标题 " + QByteArray::number(i)
                + " 关于召开临时股东大会的通知</td></tr>";
    html += "</table><script>window.addEventListener('load', function () { document.title = 'ready'; });"
            "</script></body></html>";
    return html;
}

// Nanoseconds from creating the view to the page's "ready" title; -1 on time-out.
qint64 loadOnce(const std::function<QWebEngineView *()> &make, const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWebEngineView> view(make());
    QEventLoop loop;
    QObject::connect(view.get(), &QWebEngineView::titleChanged, &loop, [&loop](const QString &title) {
        if (title == QLatin1String("ready"))
            loop.quit();
    });
    QTimer::singleShot(30000, &loop, [&loop]() { loop.exit(1); });
    view->load(url);
    const bool ok = loop.exec() == 0;
    const qint64 ns = clock.nsecsElapsed();
    view.reset();
    return ok ? ns : -1;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    CWebEngineUrlSchemeHandler::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, 15);

    const QString program = sandbox.path("work");
    QDir(program).mkpath(QStringLiteral("web"));
    QFile page(program + QStringLiteral("/web/bench.html"));
    if (!page.open(QIODevice::WriteOnly) || page.write(benchPage()) <= 0) {
        std::fprintf(stderr, "cannot write the page\n");
        return 1;
    }
    page.close();
    CWebEngineUrlSchemeHandler::setProgramDir(program);
    const QUrl url(QStringLiteral("mrlofile:web/bench.html"));

    // The bare view's profile: the same scheme handler and cache, nothing of ours.
    QWebEngineProfile bareProfile;
    bareProfile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    CWebEngineUrlSchemeHandler bareHandler;
    bareProfile.installUrlSchemeHandler(WebScheme::MrloFile, &bareHandler);

    auto ours = []() -> QWebEngineView * { return new CWebEngineWidget(nullptr, nullptr, false, true); };
    auto bare = [&bareProfile]() -> QWebEngineView * {
        auto *view = new QWebEngineView;
        view->setPage(new QWebEnginePage(&bareProfile, view));
        return view;
    };

    // After a time-out the remaining loads are skipped: the run fails.
    bool timedOut = false;
    auto side = [&](const std::function<QWebEngineView *()> &make) {
        return [&, make]() -> qint64 {
            const qint64 ns = timedOut ? 0 : loadOnce(make, url);
            timedOut = timedOut || ns < 0;
            return ns;
        };
    };
    const Bench::Figures figures = Bench::alternate(kWarmUp, rounds, side(ours), side(bare));
    CWebEngineUrlSchemeHandler::setProgramDir(QString());
    if (timedOut) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }

    Bench::Sandbox::printBuild();
    std::printf("page: %s (%d bytes), rounds %d after %d warm-up\n", qPrintable(url.toString()),
                int(benchPage().size()), rounds, kWarmUp);
    std::printf("  ours (create + load): median %.1f ms\n", Bench::Figures::medianOf(figures.nsA) / 1e6);
    std::printf("  bare (create + load): median %.1f ms\n", Bench::Figures::medianOf(figures.nsB) / 1e6);
    figures.print("ours / bare", 1.2);
    return 0;
}
