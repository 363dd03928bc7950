// Switching to a screen scheme of 4 windows x 10 fixed views, as the program switches:
// the primary window loads the scheme, which tears down the arrangement shown before
// (its views, and windows the scheme has no place for), creates the windows it lacks
// and opens every view from its description. Baseline: the same switch by hand, the
// same views closed and the same 40 views opened by command. Two arrangements before
// the switch: another scheme of 4 windows x 10 views (the windows stay, their views
// go), and one window of 10 views (three windows are created). Goals: a switch under
// 0.25 s, and at most 1.5 times the switch by command.
//
// Then a scheme of one window with 50 fixed views and the custom workspace of 10 pages of
// 10 panels, switched to from one window of 10 other views, against the same views opened
// by command and the same pages added to the workspace one by one (goal: at most 1.5
// times). The program's skin and log are set up as the program does.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"
#include "pages/LayoutEditView.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QJsonArray>
#include <QTabBar>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFrames = 4;
constexpr int kViews = 10;
constexpr int kCustomViews = 50;
constexpr int kCustomPages = 10;
constexpr int kPanelsPerPage = 10;

// Views 5 and 18 are not single-view types: each command makes its own view. The
// arrangement before the switch uses other commands, so that no view is kept.
Quillon::ViewCommand commandFor(int frame, int view, int base = 0)
{
    Quillon::ViewCommand cmd{};
    cmd.type = view % 2 == 0 ? 5 : 18;
    cmd.param1 = base + frame * 100 + view;
    return cmd;
}

QJsonObject schemeOf(const QString &name, int frameCount, int base)
{
    QJsonArray frames;
    for (int f = 0; f < frameCount; ++f) {
        QJsonArray views;
        for (int v = 0; v < kViews; ++v)
            views.append(QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(commandFor(f, v, base))}});
        frames.append(QJsonObject{{"views", views},
                                  {"screen", 0},
                                  {"current", kViews - 1},
                                  {"menus", QJsonObject{{"main_title_select", 0}}}});
    }
    return QJsonObject{{"name", name}, {"frames", frames}};
}

QJsonArray customPages()
{
    QJsonArray pages;
    for (int k = 0; k < kCustomPages; ++k)
        pages.append(Bench::customPage(QStringLiteral("页%1").arg(k), kPanelsPerPage));
    return pages;
}

// One window: 50 fixed views and the custom workspace, which is in front.
QJsonObject customScheme(const QString &name)
{
    QJsonArray views;
    for (int v = 0; v < kCustomViews; ++v)
        views.append(QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(commandFor(0, v))}});
    views.append(QJsonObject{{"class", "CLayoutEditView"}, {"panels", customPages()}, {"current", 0}});
    return QJsonObject{{"name", name},
                       {"frames", QJsonArray{QJsonObject{{"views", views},
                                                         {"screen", 0},
                                                         {"current", kCustomViews},
                                                         {"menus", QJsonObject{{"main_title_select", 0}}}}}}};
}

QList<CMainFrame *> openFrames()
{
    QList<CMainFrame *> frames;
    const QList<IMainWindow *> windows = CHostContext::instance().mainWindows();
    for (IMainWindow *window : windows) {
        if (auto *frame = dynamic_cast<CMainFrame *>(window))
            frames.append(frame);
    }
    return frames;
}

// Deferred deletions (windows closed, views dropped) belong to the switch that caused them.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The arrangement before the switch; not measured.
void arrange(CMainFrame *primary, const QString &before)
{
    primary->LoadScheme(before);
    settle();
}

// From the arrangement before, the scheme of that name restored; only the restore measured.
qint64 restore(CMainFrame *primary, const QString &before, const QString &scheme)
{
    arrange(primary, before);
    return Bench::elapsedNs([primary, &scheme] {
        primary->LoadScheme(scheme);
        settle();
    });
}

qint64 direct(CMainFrame *primary, const QString &before)
{
    arrange(primary, before);
    return Bench::elapsedNs([] {
        // The views shown before go; then the windows the core creates, without a scheme to
        // apply, and the views opened by command.
        for (CMainFrame *frame : openFrames())
            frame->clearViews();
        for (int f = openFrames().size(); f < kFrames; ++f) {
            auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), QGuiApplication::primaryScreen());
            frame->setAttribute(Qt::WA_DeleteOnClose);
        }
        const QList<CMainFrame *> frames = openFrames();
        for (int f = 0; f < frames.size(); ++f) {
            for (int v = 0; v < kViews; ++v) {
                const Quillon::ViewCommand cmd = commandFor(f, v);
                frames.at(f)->executeCommand(QStringLiteral("cmd:%1,%2").arg(cmd.type).arg(cmd.param1), QString());
            }
        }
        settle();
    });
}

qint64 directCustom(CMainFrame *primary, const QString &before)
{
    arrange(primary, before);
    const QJsonArray pages = customPages();
    return Bench::elapsedNs([primary, &pages] {
        for (CMainFrame *frame : openFrames())
            frame->clearViews();
        for (int v = 0; v < kCustomViews; ++v) {
            const Quillon::ViewCommand cmd = commandFor(0, v);
            primary->executeCommand(QStringLiteral("cmd:%1,%2").arg(cmd.type).arg(cmd.param1), QString());
        }
        primary->executeCommand(QStringLiteral("custom:"), QString());
        if (CLayoutEditView *workspace = primary->viewContainer()->customView()) {
            // The blank page the workspace opens with gives way to the first page added.
            for (const QJsonValue &page : pages)
                workspace->addPage(page.toObject());
            workspace->closePage(0);
            workspace->tabBar()->setCurrentIndex(0);
        }
        settle();
    });
}

bool arrangedAsCustom(CMainFrame *primary)
{
    CLayoutEditView *workspace = primary->viewContainer()->customView();
    return openFrames().size() == 1 && workspace && workspace->pageCount() == kCustomPages
           && primary->viewContainer()->viewEntries().size() >= kCustomViews;
}

bool arrangedAsBench()
{
    const QList<CMainFrame *> frames = openFrames();
    if (frames.size() != kFrames)
        return false;
    for (int f = 0; f < kFrames; ++f) {
        const QList<ViewEntry> entries = frames.at(f)->viewContainer()->viewEntries();
        // A window made without a scheme may hold a view of its own besides.
        if (entries.size() < kViews)
            return false;
        for (int v = 0; v < kViews; ++v) {
            const Quillon::ViewCommand cmd = commandFor(f, v);
            if (std::none_of(entries.begin(), entries.end(), [&cmd](const ViewEntry &e) { return e.cmd == cmd; }))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 10);

    // Saving is off so that neither side writes files.
    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml() || !context.templates().loadViews()) {
        std::fprintf(stderr, "cannot read the layouts of %s\n", qPrintable(sandbox.path("system")));
        return 1;
    }
    auto *primary = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    context.schemes().setAutoSaveSchemeFlag(false);
    context.schemes().addScheme(schemeOf(QStringLiteral("bench"), kFrames, 0));
    context.schemes().addScheme(schemeOf(QStringLiteral("four"), kFrames, 5000));
    context.schemes().addScheme(schemeOf(QStringLiteral("one"), 1, 5000));
    context.schemes().addScheme(customScheme(QStringLiteral("custom")));

    struct Case
    {
        const char *label;
        QString before;
        Bench::Figures figures;
    };
    Case cases[] = {{"from 4 windows x 10 other views (the windows stay)", QStringLiteral("four"), {}},
                    {"from 1 window of 10 other views (3 windows made)", QStringLiteral("one"), {}}};
    for (Case &c : cases) {
        // Each side once, checked; these runs also warm up (fonts, style sheets).
        for (bool restoring : {true, false}) {
            if (restoring)
                restore(primary, c.before, QStringLiteral("bench"));
            else
                direct(primary, c.before);
            if (!arrangedAsBench()) {
                std::fprintf(stderr, "%s %s: not the arrangement of the scheme\n", c.label,
                             restoring ? "restore" : "direct");
                return 1;
            }
        }
        const QString before = c.before;
        c.figures = Bench::alternate(
            0, rounds, [primary, before] { return restore(primary, before, QStringLiteral("bench")); },
            [primary, before] { return direct(primary, before); });
    }

    // Custom pages beside fixed views, from one window of other views.
    const QString from = QStringLiteral("one");
    for (bool restoring : {true, false}) {
        if (restoring)
            restore(primary, from, QStringLiteral("custom"));
        else
            directCustom(primary, from);
        if (!arrangedAsCustom(primary)) {
            std::fprintf(stderr, "custom pages %s: not the arrangement of the scheme\n",
                         restoring ? "restore" : "direct");
            return 1;
        }
    }
    const Bench::Figures custom = Bench::alternate(
        0, rounds, [primary, from] { return restore(primary, from, QStringLiteral("custom")); },
        [primary, from] { return directCustom(primary, from); });

    CMainFrame::closeSubFrames();
    settle();
    primary->clearViews();
    settle();
    delete primary;

    Bench::Sandbox::printBuild();
    std::printf("switch to a scheme of %d windows x %d views, %d rounds each\n", kFrames, kViews, rounds);
    for (const Case &c : cases) {
        std::printf("  %s:\n", c.label);
        std::printf("    restored from the scheme (LoadScheme):    %.3f s per switch\n",
                    c.figures.totalA() / rounds / 1e9);
        std::printf("    views closed, reopened by command:         %.3f s per switch\n",
                    c.figures.totalB() / rounds / 1e9);
        const double medianRestore = Bench::Figures::medianOf(c.figures.nsA) / 1e9;
        std::printf("    median switch %.3f s (goal < 0.250 s: %s)\n", medianRestore,
                    medianRestore < 0.25 ? "met" : "NOT met");
        std::printf("  ");
        c.figures.print("restored / by command", 1.5);
    }
    std::printf("switch to a scheme of one window with %d fixed views and %d custom pages x %d panels, from one "
                "window of %d other views, %d rounds each:\n",
                kCustomViews, kCustomPages, kPanelsPerPage, kViews, rounds);
    std::printf("    restored from the scheme (LoadScheme):    %.3f s per switch\n", custom.totalA() / rounds / 1e9);
    std::printf("    views opened by command, pages added:     %.3f s per switch\n", custom.totalB() / rounds / 1e9);
    std::printf("  ");
    custom.print("restored / by command", 1.5);
    return 0;
}
