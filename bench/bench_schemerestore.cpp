// Restoring a screen scheme of 4 windows x 10 fixed views: the primary window loads
// the scheme, which creates the three other windows and opens every view from its
// description. Baseline: the same 40 views opened directly by command in four open
// windows. Goal: a restore under 0.25 s.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QJsonArray>

#include <cstdio>

namespace {

constexpr int kFrames = 4;
constexpr int kViews = 10;

// Views 5 and 18 are not single-view types: each command makes its own view.
Quillon::ViewCommand commandFor(int frame, int view)
{
    Quillon::ViewCommand cmd{};
    cmd.type = view % 2 == 0 ? 5 : 18;
    cmd.param1 = frame * 100 + view;
    return cmd;
}

QJsonObject restoredScheme()
{
    QJsonArray frames;
    for (int f = 0; f < kFrames; ++f) {
        QJsonArray views;
        for (int v = 0; v < kViews; ++v)
            views.append(QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(commandFor(f, v))}});
        frames.append(QJsonObject{{"views", views}, {"screen", 0}, {"current", kViews - 1},
                                  {"menus", QJsonObject{{"main_title_select", 0}}}});
    }
    return QJsonObject{{"name", "bench"}, {"frames", frames}};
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

// Back to the primary window alone, empty; not measured.
void reset(CMainFrame *primary)
{
    CMainFrame::closeSubFrames();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    primary->clearViews();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 restore(CMainFrame *primary)
{
    reset(primary);
    return Bench::elapsedNs([primary] {
        primary->LoadScheme(QStringLiteral("bench"));
        QCoreApplication::processEvents();
    });
}

qint64 direct(CMainFrame *primary)
{
    reset(primary);
    return Bench::elapsedNs([] {
        // The windows as the core creates them, without a scheme to apply.
        for (int f = 1; f < kFrames; ++f) {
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
        QCoreApplication::processEvents();
    });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Quillon::CSystemConfig::reload();
    const int rounds = Bench::roundsFrom(argc, argv, 10);

    // Saving is off so that neither side writes files.
    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml() || !context.templates().loadViews()) {
        std::fprintf(stderr, "cannot read the layouts of %s\n", qPrintable(sandbox.path("system")));
        return 1;
    }
    auto *primary = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    context.schemes().setAutoSaveSchemeFlag(false);
    context.schemes().addScheme(restoredScheme());

    // Each side once, checked; these runs also warm up (fonts, style sheets).
    for (qint64 (*run)(CMainFrame *) : {restore, direct}) {
        run(primary);
        const QList<CMainFrame *> frames = openFrames();
        if (frames.size() != kFrames || frames.last()->viewPages().size() < kViews) {
            std::fprintf(stderr, "%s: %d windows, the last with %d views\n", run == restore ? "restore" : "direct",
                         int(frames.size()), int(frames.last()->viewPages().size()));
            return 1;
        }
    }
    const Bench::Figures figures = Bench::alternate(
        0, rounds, [primary] { return restore(primary); }, [primary] { return direct(primary); });
    reset(primary);
    delete primary;

    Bench::Sandbox::printBuild();
    std::printf("scheme of %d windows x %d views, %d rounds each\n", kFrames, kViews, rounds);
    std::printf("  restored from scheme: %.3f s per restore\n", figures.totalA() / rounds / 1e9);
    std::printf("  opened by command:    %.3f s per opening\n", figures.totalB() / rounds / 1e9);
    const double medianRestore = Bench::Figures::medianOf(figures.nsA) / 1e9;
    std::printf("  median restore %.3f s (goal < 0.250 s: %s)\n", medianRestore, medianRestore < 0.25 ? "met" : "NOT met");
    figures.print("restored / opened");
    return 0;
}
