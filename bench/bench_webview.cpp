// A local page in the program's web view (page, bridge channel, injected bridge
// script, keyboard wizard) against a bare QWebEngineView loading the same page
// through the same scheme handler on a profile of its own. Each round creates the
// view, shows it, loads the page and waits for its first paint: the page's script
// reports two animation frames after its load event (so a frame with its content has
// been made), then the view's rendering widget paints. Then the view is deleted;
// rounds alternate between the two after a warm-up. Prints min, median and max of the
// per-round ratio ours/bare; the goal is a median of at most 1.2. The program's skin and
// log are set up as the program does.
// Run with QTWEBENGINE_DISABLE_SANDBOX=1 when root.

#include "BenchSupport.h"

#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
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
    // Two animation frames after the load: the frame of the first one holds the content.
    html += "</table><script>window.addEventListener('load', function () {"
            " requestAnimationFrame(function () { requestAnimationFrame(function () { document.title = 'ready'; });"
            " }); });</script></body></html>";
    return html;
}

// Ends the loop at the first paint of the watched widget once the page is ready.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QEventLoop &loop)
        : m_loop(loop)
    {
    }
    void pageReady() { m_ready = true; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_ready && event->type() == QEvent::Paint)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop &m_loop;
    bool m_ready = false;
};

// Nanoseconds from creating the view to the first paint of the ready page; -1 on time-out.
qint64 loadOnce(const std::function<QWebEngineView *()> &make, const QUrl &url)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWebEngineView> view(make());
    view->resize(1024, 768);
    view->show();
    QEventLoop loop;
    FirstPaint firstPaint(loop);
    QPointer<QWidget> watched;
    auto watch = [&] {
        // The view paints through the widget it hands its focus to, made with the page's
        // first rendering.
        QWidget *proxy = view->focusProxy();
        if (proxy && proxy != watched) {
            if (watched)
                watched->removeEventFilter(&firstPaint);
            watched = proxy;
            proxy->installEventFilter(&firstPaint);
        }
    };
    QObject::connect(view.get(), &QWebEngineView::titleChanged, &loop, [&](const QString &title) {
        if (title != QLatin1String("ready"))
            return;
        watch();
        firstPaint.pageReady();
        if (watched)
            watched->update();
    });
    QObject::connect(view.get(), &QWebEngineView::loadStarted, &loop, watch);
    QTimer::singleShot(30000, &loop, [&loop]() { loop.exit(1); });
    view->load(url);
    const bool ok = loop.exec() == 0;
    if (watched)
        watched->removeEventFilter(&firstPaint);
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
    const Bench::ProgramLog programLog(sandbox);
    Bench::loadProgramSkin();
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
    std::printf("  ours (create, show, load, first paint): median %.1f ms\n",
                Bench::Figures::medianOf(figures.nsA) / 1e6);
    std::printf("  bare (create, show, load, first paint): median %.1f ms\n",
                Bench::Figures::medianOf(figures.nsB) / 1e6);
    figures.print("ours / bare", 1.2);
    return 0;
}
