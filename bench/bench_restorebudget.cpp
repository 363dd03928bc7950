// What the restore budget buys: the start of the primary window, as the application makes it
// after the login (CHostGlobal::createMainFrame: the window reads "scheme.json" and
// "toolboxLayoutDlg.json", restores them and shows itself maximised), measured until the
// window has painted.
//
// First the GUI-thread cost of one restored item of each kind the budget counts (a window, a
// fixed view, a market board, a page, a panel on the shown page, a floating dialog, a web view
// of the view in front, built in its turn after the window), each from a start with several
// of them against a start with none. Then the starts the limits are
// chosen against, each against a normal start (one window of 6 views, the workspace with 3
// pages of 6 panels, 2 floating dialogs), with the ratio printed (no goal: the login, which
// bench_loginstart adds, is what a user waits for too):
//   - a heavy arrangement a trader builds by hand (4 windows of 10 views, the workspace with
//     20 pages of 20 panels, 10 floating dialogs): it must lose nothing;
//   - files at every bound at once;
//   - files far past every bound at once (20 windows of 300 views with repeated workspace
//     entries, one of them of 1,000 pages with a page of 10,000 panels, 2,000 floating
//     dialogs), which the start trims to every bound at once.
// The program's skin and log are set up as the program does; the user files are written
// again before each start, which writes nothing (checked at the end). Web views paint through
// OpenGL: scripts/bench.sh runs it under Xvfb.

#include "BenchSupport.h"
#include "RestoreFiles.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/ViewContainer.h"
#include "web/WebEngineUrlSchemeHandler.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <functional>

namespace {

using Budget = CRestoreBudget;
using namespace RestoreFiles;

class Starts
{
public:
    explicit Starts(const Bench::Sandbox &sandbox)
        : m_sandbox(sandbox)
    {
    }

    // One start with those files: the nanoseconds from the window's making to the idle loop
    // after the start, or to the idle loop after the web views it left for the idle loop.
    qint64 start(const Files &files, bool untilWebViews = false)
    {
        RestoreFiles::write(m_sandbox, files);
        RestoreFiles::readBeforeLogin();
        m_schemeText = RestoreFiles::schemeText(files);
        CHostContext::instance().schemes().clear();
        QElapsedTimer clock;
        clock.start();
        const StartTimes times = RestoreFiles::openMainWindow(clock);
        return untilWebViews ? times.webViewsBuilt : times.idle;
    }

    // The windows and dialogs of the last start go, saving nothing.
    static void tearDown()
    {
        RestoreFiles::closeMainWindows();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qint64 startAndTearDown(const Files &files, bool untilWebViews = false)
    {
        const qint64 ns = start(files, untilWebViews);
        tearDown();
        return ns;
    }

    // Nothing the starts wrote: no file kept aside, the scheme as written.
    bool wroteNothing() const
    {
        const QDir user(m_sandbox.path("user"));
        return user.entryList({QStringLiteral("*.full*"), QStringLiteral("*.bad*")}, QDir::Files).isEmpty()
               && readAll(m_sandbox.userFile(QStringLiteral("scheme.json"))) == m_schemeText;
    }

private:
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const Bench::Sandbox &m_sandbox;
    QByteArray m_schemeText;
};

// What the start built, printed, at every bound.
bool restoredEveryBound(const Limits &limits)
{
    const Restored restored = restoredNow();
    restored.print("after the start");
    return restored.atEveryBound(limits);
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application, as main does: the web views of the files load the program's page.
    CWebEngineUrlSchemeHandler::registerSchemes();
    const Bench::WidgetProgram program(argc, argv);
    CWebEngineUrlSchemeHandler::setProgramDir(QStringLiteral(HOST_PROGRAM_DIR));
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 5);

    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml() || !context.templates().loadViews()) {
        std::fprintf(stderr, "cannot read the layouts of %s\n", qPrintable(sandbox.path("system")));
        return 1;
    }
    // The application's facade makes the window; no box may wait for an answer here.
    CHostGlobal::instance();
    context.setPrompts(nullptr);
    Starts starts(sandbox);
    const Limits limits = budgetLimits();
    // Fonts, style sheets and the first window's one-off work.
    for (int i = 0; i < 2; ++i) {
        starts.startAndTearDown(normal());
        starts.startAndTearDown(withPanels(20));
        starts.startAndTearDown(withDialogs(5));
    }

    Bench::Sandbox::printBuild();
    std::printf("GUI-thread cost of one restored item (a start with N of them against a start with none, until "
                "idle after the web views the start leaves for the idle loop, %d rounds, medians):\n",
                rounds);
    struct Item
    {
        const char *label;
        int count;
        Files files;
    };
    const Item items[] = {{"window of one view", 7, withWindows(8)},
                          {"fixed view (not in front)", 100, withViews(100)},
                          {"market board (not in front)", 100, withMarketBoards(100)},
                          {"empty page of the workspace", 50, withEmptyPages(50)},
                          {"panel on the page in front", Budget::MaxPagePanels, withPanels(Budget::MaxPagePanels)},
                          {"floating dialog", 50, withDialogs(50)},
                          {"web view of the view in front", LayoutBounds::MaxWebViews, withWebViews()}};
    const Files base = minimal();
    for (const Item &item : items) {
        const Files files = item.files;
        const Bench::Figures figures = Bench::alternate(
            0, rounds, [&] { return starts.startAndTearDown(files, true); },
            [&] { return starts.startAndTearDown(base, true); });
        std::vector<double> perItem;
        for (size_t i = 0; i < figures.nsA.size(); ++i)
            perItem.push_back((figures.nsA[i] - figures.nsB[i]) / item.count / 1e6);
        std::printf("  %-30s %6.2f ms (N = %d)\n", item.label, Bench::Figures::medianOf(perItem), item.count);
    }

    // Each arrangement is checked once, then measured against the normal start.
    struct Case
    {
        const char *label;
        Files files;
        std::function<bool()> check;
    };
    const Case cases[] = {
        {"heavy hand-made (4 windows x 10 views, 20 pages x 20 panels, 10 dialogs)", heavy(), [] { return true; }},
        {"files at every bound at once", atEveryBound(sandbox, limits, listsAtTheBounds()),
         [&limits] { return restoredEveryBound(limits); }},
        {"files far past every bound at once", pastEveryBound(sandbox, limits, listsFarPast()),
         [&limits] { return restoredEveryBound(limits); }},
    };
    const Files normalFiles = normal();
    std::printf(
        "starts, the window made until the loop is idle after them, against a normal start (1 window of 6 views, 3 pages "
        "of 6 panels, 2 dialogs), %d rounds each; limits: %d windows, %d views, %d pages, %d panels per "
        "page, %d panels, %d dialogs:\n",
        rounds, limits.frames, limits.views, limits.pages, limits.pagePanels, limits.panels, limits.dialogs);
    for (const Case &c : cases) {
        starts.start(c.files);
        if (!c.check()) {
            std::fprintf(stderr, "%s: not restored as the budget allows\n", c.label);
            return 1;
        }
        Starts::tearDown();
        const Files files = c.files;
        const Bench::Figures figures = Bench::alternate(
            0, rounds, [&] { return starts.startAndTearDown(files); },
            [&] { return starts.startAndTearDown(normalFiles); });
        std::printf("  %s: %.3f s, normal start %.3f s\n  ", c.label, figures.totalA() / rounds / 1e9,
                    figures.totalB() / rounds / 1e9);
        figures.print("/ normal");
    }
    if (!starts.wroteNothing()) {
        std::fprintf(stderr, "a start wrote the user's files\n");
        return 1;
    }
    return 0;
}
