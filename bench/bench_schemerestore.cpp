// Restoring a screen scheme of 4 windows x 10 fixed views: the primary window loads
// the scheme, which creates the three other windows and opens every view from its
// description. Baseline: the same 40 views opened directly by command in four open
// windows. Goal: a restore under 0.25 s.

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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

double restore(CMainFrame *primary)
{
    reset(primary);
    QElapsedTimer timer;
    timer.start();
    primary->LoadScheme(QStringLiteral("bench"));
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e9;
}

double direct(CMainFrame *primary)
{
    reset(primary);
    QElapsedTimer timer;
    timer.start();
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
    return double(timer.nsecsElapsed()) / 1e9;
}

void print(const char *label, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-22s min %.3f s, median %.3f s, max %.3f s\n", label, times.front(), times[times.size() / 2],
                times.back());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;

    // Nothing may reach the user's folders, and saving is off so that neither side writes files.
    QTemporaryDir userDir;
    Quillon::CSystemConfig::setSystemConfigDir(QStringLiteral(HOST_PROGRAM_DIR "/quillon/system"));
    Quillon::CSystemConfig::setUserConfigDir(userDir.path());
    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml() || !context.templates().loadViews()) {
        std::fprintf(stderr, "cannot read the layouts of %s\n", HOST_PROGRAM_DIR);
        return 1;
    }
    auto *primary = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    context.schemes().setAutoSaveSchemeFlag(false);
    context.schemes().addScheme(restoredScheme());

    // Warm-up: first-use costs (fonts, style sheets) fall on neither side.
    for (double (*run)(CMainFrame *) : {restore, direct}) {
        run(primary);
        const QList<CMainFrame *> frames = openFrames();
        if (frames.size() != kFrames || frames.last()->viewPages().size() < kViews) {
            std::fprintf(stderr, "%s: %d windows, the last with %d views\n", run == restore ? "restore" : "direct",
                         int(frames.size()), int(frames.last()->viewPages().size()));
            return 1;
        }
    }

    std::vector<double> restored;
    std::vector<double> opened;
    // Interleaved so that drift of the machine spreads over both sides.
    for (int i = 0; i < rounds; ++i) {
        restored.push_back(restore(primary));
        opened.push_back(direct(primary));
    }
    reset(primary);
    delete primary;

    std::printf("scheme of %d windows x %d views, %d rounds each\n", kFrames, kViews, rounds);
    print("restored from scheme", restored);
    print("opened by command", opened);
    std::sort(restored.begin(), restored.end());
    std::printf("  median restore %.3f s (goal < 0.250 s)\n", restored[restored.size() / 2]);
    return 0;
}
