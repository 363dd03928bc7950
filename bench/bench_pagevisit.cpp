// The first visits of pages behind the one in front of a restored workspace, as a user browsing
// its tabs makes them: the start of the primary window from the user's files
// (CHostGlobal::createMainFrame: the windows and floating dialogs shown one per turn, the web
// views of the views shown built when the loop is idle, then the pages beside the one in front
// built ahead) run until it is done and the window has settled (its web views loaded and
// painted), then the workspace's second tab brought forward and, once
// it has painted, the third (still to build: the one beside the second is built when the
// program is next idle): each measured from bringing it forward to its paint. The second tab's visit is the first
// change of the run; the third's comes while the save that change scheduled is still due. The pages are the same in
// both starts: the second and third pages of the files at every bound, seven panels each (two of them of switched pages
// and tabs, one holding its share of the layout nodes the files add to reach the node bound). Baseline: those pages
// behind an ordinary arrangement (one window of 6 views, the workspace with 3 pages, 2 floating dialogs). Against it:
// files at every bound of the restore budget at once, and files far past every bound, which a start trims to every
// bound (goal for each visit: at most 1.5 times the ordinary one). The program's skin and log are set up as the program
// does; the quote stand-in ticks as in the program. Web views paint through OpenGL: scripts/bench.sh runs it under
// Xvfb.

#include "BenchSupport.h"
#include "RestoreFiles.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/IdleWorkQueue.h"
#include "core/SchemeStore.h"
#include "frame/MainFrame.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/ViewContainer.h"
#include "web/WebEngineUrlSchemeHandler.h"

#include <Quillon/Quillon.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace RestoreFiles;

// The tabs the benchmark brings forward, in this order.
constexpr int kVisitedTabs[] = {1, 2};
constexpr int kVisits = int(std::size(kVisitedTabs));

// The workspace entry of the first window of those files.
QJsonObject workspaceEntry(const Files &files)
{
    const QJsonArray views = files.frames.at(0).toObject().value("views").toArray();
    for (const QJsonValue &view : views) {
        if (view.toObject().value("class").toString() == QLatin1String("CLayoutEditView"))
            return view.toObject();
    }
    return QJsonObject();
}

// The ordinary arrangement, its workspace's visited pages those of the files given.
Files ordinaryWithPagesOf(const Files &files)
{
    const QJsonArray visited = workspaceEntry(files).value("panels").toArray();
    Files ordinary = normal();
    QJsonObject frame = ordinary.frames.at(0).toObject();
    QJsonArray views = frame.value("views").toArray();
    for (int i = 0; i < views.size(); ++i) {
        QJsonObject view = views.at(i).toObject();
        if (view.value("class").toString() != QLatin1String("CLayoutEditView"))
            continue;
        QJsonArray pages = view.value("panels").toArray();
        for (int tab : kVisitedTabs)
            pages.replace(tab, visited.at(tab));
        view.insert("panels", pages);
        views.replace(i, view);
    }
    frame.insert("views", views);
    ordinary.frames.replace(0, frame);
    return ordinary;
}

// Runs the event loop until the work the start left for the idle loop, the pages built ahead
// included, is done and the loop is idle; ends the run when that does not come within a minute.
void runUntilIdleWorkDone()
{
    const CIdleWorkQueue &queue = CHostContext::instance().idleWorkQueue();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QEventLoop loop;
    const QMetaObject::Connection watch =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (queue.pending() == 0 && queue.pendingAhead() == 0 && !dispatcher->hasPendingEvents())
                loop.quit();
        });
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    const int result = loop.exec();
    QObject::disconnect(watch);
    if (result != 0) {
        std::fprintf(stderr, "the idle work of the start never ended\n");
        std::exit(1);
    }
}

// What the start left for the loop when its idle work was done is settled too: the web views
// load and paint their first frames on this thread for a second or so after it (a user brings a
// tab forward once the window has settled, not while it still fills). Settled as the real start
// benchmark (bench/realstart.py) decides it: the thread busy less than a fifth of every 100 ms
// for a whole second. Ends the run when that does not come within a minute.
void runUntilSettled()
{
    constexpr qint64 bucketNs = 100 * 1000 * 1000;
    constexpr int quietBuckets = 10;
    constexpr double busyShare = 0.2;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer clock;
    clock.start();
    qint64 busyNs = 0;
    qint64 awakeAt = 0;
    const QMetaObject::Connection awake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { awakeAt = clock.nsecsElapsed(); });
    const QMetaObject::Connection asleep = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (awakeAt >= 0)
            busyNs += clock.nsecsElapsed() - awakeAt;
        awakeAt = -1;
    });
    int quiet = 0;
    bool settled = false;
    while (!settled && clock.elapsed() < 60000) {
        const qint64 bucketStart = clock.nsecsElapsed();
        busyNs = 0;
        awakeAt = bucketStart;
        QElapsedTimer bucket;
        bucket.start();
        while (bucket.nsecsElapsed() < bucketNs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (awakeAt >= 0)
            busyNs += clock.nsecsElapsed() - awakeAt;
        quiet = double(busyNs) < busyShare * double(clock.nsecsElapsed() - bucketStart) ? quiet + 1 : 0;
        settled = quiet >= quietBuckets;
    }
    QObject::disconnect(awake);
    QObject::disconnect(asleep);
    if (!settled) {
        std::fprintf(stderr, "the start never settled\n");
        std::exit(1);
    }
}

struct Visits
{
    qint64 ns[kVisits] = {};
    // Whether each visited page was still to build when it came forward.
    bool held[kVisits] = {};
    int panels[kVisits] = {};
};

// A start with those files, run until it is done (its web views built too), then the visits:
// the nanoseconds from bringing each tab forward to its page's paint.
Visits startAndVisit(const Bench::Sandbox &sandbox, const Files &files)
{
    RestoreFiles::write(sandbox, files);
    RestoreFiles::readBeforeLogin();
    CHostContext::instance().schemes().clear();
    QElapsedTimer clock;
    clock.start();
    RestoreFiles::openMainWindow(clock);
    runUntilIdleWorkDone();
    runUntilSettled();
    auto *primary = dynamic_cast<CMainFrame *>(CHostContext::instance().primaryWindow());
    CLayoutEditView *workspace = primary ? primary->viewContainer()->customView() : nullptr;
    if (!workspace || !workspace->isVisible() || workspace->pageCount() <= kVisitedTabs[kVisits - 1]) {
        std::fprintf(stderr, "the start shows no workspace with the pages to visit in front\n");
        std::exit(1);
    }
    Visits visits;
    for (int v = 0; v < kVisits; ++v) {
        CLayoutEditWidget *page = workspace->page(kVisitedTabs[v]);
        visits.held[v] = page->isDeferred();
        bool painted = false;
        visits.ns[v] = Bench::elapsedNs([&] {
            painted = Bench::showAndPaint(*page, [&] { workspace->tabBar()->setCurrentIndex(kVisitedTabs[v]); });
        });
        if (!painted) {
            std::fprintf(stderr, "a visited page never painted\n");
            std::exit(1);
        }
        visits.panels[v] = page->arrangement().panels;
    }
    RestoreFiles::closeMainWindows();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return visits;
}

} // namespace

int main(int argc, char **argv)
{
    CWebEngineUrlSchemeHandler::registerSchemes();
    const Bench::WidgetProgram program(argc, argv);
    CWebEngineUrlSchemeHandler::setProgramDir(QStringLiteral(HOST_PROGRAM_DIR));
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 7);

    if (!RestoreFiles::startHost())
        return 1;
    Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();

    const Limits limits = budgetLimits();
    const Files bound = atEveryBound(sandbox, limits, listsAtTheBounds());
    const Files past = pastEveryBound(sandbox, limits, listsFarPast());

    struct Case
    {
        const char *label;
        const Files *files;
        Files ordinary;
        // Per visit: the ratio of each round, and the nanoseconds of each side.
        Bench::Figures figures[kVisits];
        // Per visit: still to build every time, built ahead every time, or either.
        int held[kVisits] = {};
        int ordinaryHeld[kVisits] = {};
        int panels[kVisits] = {};
    };
    Case cases[] = {{"files at every bound at once", &bound, ordinaryWithPagesOf(bound), {}},
                    {"files far past every bound at once", &past, ordinaryWithPagesOf(past), {}}};
    constexpr double goal = 1.5;
    // The first start, fonts and style sheets.
    startAndVisit(sandbox, cases[0].ordinary);
    for (Case &c : cases) {
        const auto round = [&c](const Visits &a, const Visits &b) {
            for (int v = 0; v < kVisits; ++v) {
                Bench::Figures &f = c.figures[v];
                f.nsA.push_back(double(a.ns[v]));
                f.nsB.push_back(double(b.ns[v]));
                f.ratios.push_back(b.ns[v] > 0 ? double(a.ns[v]) / double(b.ns[v]) : 0.0);
            }
        };
        // A warm-up of each, then rounds, the side that goes first alternating.
        startAndVisit(sandbox, *c.files);
        startAndVisit(sandbox, c.ordinary);
        for (int r = 0; r < rounds; ++r) {
            Visits a;
            Visits b;
            if (r % 2 == 0) {
                a = startAndVisit(sandbox, *c.files);
                b = startAndVisit(sandbox, c.ordinary);
            } else {
                b = startAndVisit(sandbox, c.ordinary);
                a = startAndVisit(sandbox, *c.files);
            }
            for (int v = 0; v < kVisits; ++v) {
                c.held[v] += a.held[v] ? 1 : 0;
                c.ordinaryHeld[v] += b.held[v] ? 1 : 0;
            }
            std::copy(std::begin(a.panels), std::end(a.panels), std::begin(c.panels));
            round(a, b);
        }
    }
    connection.Disconnect();
    connection.UnInitialize();

    Bench::Sandbox::printBuild();
    std::printf("platform %s; first visits of the workspace's second and third pages after a start run until its "
                "web views are built and the window has settled, each from bringing it forward to its paint, against the same pages after an "
                "ordinary start (1 window of 6 views, 3 pages, 2 dialogs), %d rounds each:\n",
                qPrintable(QGuiApplication::platformName()), rounds);
    const char *visitLabels[kVisits] = {"second page (the first change; built ahead)",
                                        "third page (a save due; built at its visit)"};
    for (const Case &c : cases) {
        std::printf("  %s:\n", c.label);
        for (int v = 0; v < kVisits; ++v) {
            const Bench::Figures &f = c.figures[v];
            std::printf("    %s, %d panels: %.1f ms, ordinary %.1f ms (medians; still to build as it came forward "
                        "in %d of %d rounds, ordinary %d)\n  ",
                        visitLabels[v], c.panels[v], Bench::Figures::medianOf(f.nsA) / 1e6,
                        Bench::Figures::medianOf(f.nsB) / 1e6, c.held[v], rounds, c.ordinaryHeld[v]);
            f.print("visit / ordinary", goal);
        }
    }
    return 0;
}
