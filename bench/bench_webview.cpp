// A local page in the program's web view (page, bridge channel, injected bridge
// script, keyboard wizard) against a bare QWebEngineView loading the same page
// through the same scheme handler on a profile of its own. Each round creates
// the view, loads the page until it reports itself ready, and deletes the view;
// rounds alternate between the two after a warm-up. Prints min, median and max
// of the per-round ratio ours/bare; the goal is a median of at most 1.2.
// Run under a display (xvfb-run) with QTWEBENGINE_DISABLE_SANDBOX=1 when root.

#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kWarmUp = 3;
constexpr int kRounds = 15;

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

// Milliseconds from creating the view to the page's "ready" title; -1 on time-out.
double loadOnce(const std::function<QWebEngineView *()> &make, const QUrl &url)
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
    const double ms = clock.nsecsElapsed() / 1e6;
    view.reset();
    return ok ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    CWebEngineUrlSchemeHandler::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("web"));
    QFile page(program.filePath(QStringLiteral("web/bench.html")));
    if (!page.open(QIODevice::WriteOnly) || page.write(benchPage()) <= 0) {
        std::fprintf(stderr, "cannot write the page\n");
        return 1;
    }
    page.close();
    CWebEngineUrlSchemeHandler::setProgramDir(program.path());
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

    for (int i = 0; i < kWarmUp; ++i) {
        if (loadOnce(ours, url) < 0 || loadOnce(bare, url) < 0) {
            std::fprintf(stderr, "the page did not load\n");
            return 1;
        }
    }
    std::vector<double> oursMs, bareMs, ratios;
    for (int i = 0; i < kRounds; ++i) {
        // Alternate which goes first, so drift in the machine's load hits both.
        const bool oursFirst = i % 2 == 0;
        const double a = oursFirst ? loadOnce(ours, url) : loadOnce(bare, url);
        const double b = oursFirst ? loadOnce(bare, url) : loadOnce(ours, url);
        const double o = oursFirst ? a : b;
        const double r = oursFirst ? b : a;
        if (o < 0 || r < 0) {
            std::fprintf(stderr, "a load timed out\n");
            return 1;
        }
        oursMs.push_back(o);
        bareMs.push_back(r);
        ratios.push_back(o / r);
    }

    std::printf("page: %s (%d bytes), rounds %d after %d warm-up\n", qPrintable(url.toString()),
                int(benchPage().size()), kRounds, kWarmUp);
    std::printf("ours (create + load):  median %.1f ms\n", median(oursMs));
    std::printf("bare (create + load):  median %.1f ms\n", median(bareMs));
    std::printf("ratio ours/bare:       min %.3f  median %.3f  max %.3f  (goal <= 1.2)\n",
                *std::min_element(ratios.begin(), ratios.end()), median(ratios),
                *std::max_element(ratios.begin(), ratios.end()));
    CWebEngineUrlSchemeHandler::setProgramDir(QString());
    return 0;
}
