// Switching views in a real main window, as the program runs it (its views built from
// the layout file, scheme saving on with a change already marked, the "save at once"
// setting shipped), against the same pages switched in a plain QStackedWidget. Each
// switch is followed by the paint of the window, on both sides. The window saves its
// switches together a moment later; each round of the window's side ends by writing
// whatever save is still due, so the rounds pay for every save their switches caused
// (more than the program does, which writes at most once per delay) and none of it
// falls into the plain side's time.
//
// Also printed: opening the views one by one (the cost of an open must not grow with
// the number already open), the disk syncs of each phase, and what re-choosing the
// current view costs (it changes nothing saved, so it must not reach the disk).
// The switch phase is fenced by markers on stderr for a system-call trace.
//
// Then one save after a switch, as the scheduled save makes it: the GUI thread's part
// (describing the windows, handing the document to the writer) beside the whole save until
// the file is written; the goal is a GUI-thread median of at most 5 ms. And the same with
// custom pages: the window holds 50 fixed views and the custom workspace with 10 pages of
// 10 panels, and each save follows a panel moved on one of the pages (goal: the same).
//
// The program's skin and log are set up as the program does.

#include "BenchSupport.h"
#include "frame/FramePages.h"
#include "support/SavedScheme.h"
#include "support/SyncCounter.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "frame/MainFrame.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// As many as a scheme holds beside the default window's few: one more would be refused.
const int kViews = CRestoreBudget::MaxViews - 10;
static_assert(kViews % 4 == 0, "timed in quarters");
const int kSwitchesPerRound = 20;

Quillon::ViewCommand commandFor(int i)
{
    // Views 5 and 18 are not single-view types: each command makes its own view.
    Quillon::ViewCommand cmd;
    cmd.type = (i % 2 == 0) ? 5 : 18;
    cmd.param1 = 1000 + i;
    return cmd;
}

void marker(const char *text)
{
    // A raw write, so that it stands in a system-call trace exactly where it happened.
    const ssize_t written = ::write(2, text, std::strlen(text));
    (void)written;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The pages a switch brings forward paint before the switch counts as done.
void paint()
{
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 30);

    CHostContext &context = CHostContext::instance();
    if (!context.layouts().loadLayoutXml()) {
        std::fprintf(stderr, "cannot load the layout file\n");
        return 1;
    }
    Quillon::tagCodeWithName visit;
    Quillon::GetStock(1, "600519", visit);
    Quillon::VisitStock(visit);

    // The primary window starts with its default arrangement and turns saving on.
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    frame->resize(1280, 800);
    frame->show();
    paint();
    context.schemes().markSchemeModified();

    // --- Opening the views one by one, each painted --------------------------------------
    QList<QWidget *> views;
    std::vector<double> openNs;
    const int syncsBeforeOpen = TestSupport::syncCalls();
    for (int i = 0; i < kViews; ++i) {
        QWidget *view = nullptr;
        openNs.push_back(double(Bench::elapsedNs([&] {
            view = frame->viewContainer()->openView(commandFor(i));
            paint();
        })));
        if (!view) {
            std::fprintf(stderr, "a view failed to open\n");
            return 1;
        }
        views.append(view);
    }
    const int openSyncs = TestSupport::syncCalls() - syncsBeforeOpen;
    auto quarterMs = [&openNs](int quarter) {
        double sum = 0;
        for (int i = quarter * kViews / 4; i < (quarter + 1) * kViews / 4; ++i)
            sum += openNs[size_t(i)];
        return sum / (kViews / 4) / 1e6;
    };

    // --- The same pages in a plain stacked widget ------------------------------------------
    QWidget plainWindow;
    plainWindow.resize(frame->client()->centralWidget->size());
    auto *plainStack = new QStackedWidget(&plainWindow);
    auto *plainLayout = new QVBoxLayout(&plainWindow);
    plainLayout->setContentsMargins(0, 0, 0, 0);
    plainLayout->addWidget(plainStack);
    CViewContainer plainContainer;
    plainContainer.setScreenGroup(QByteArrayLiteral("{plain}"));
    plainContainer.setViewParent(plainStack);
    QObject::connect(&plainContainer, &CViewContainer::viewCreated, plainStack,
                     [plainStack](QWidget *view, bool) { plainStack->addWidget(view); });
    for (int i = 0; i < kViews; ++i)
        plainContainer.openView(commandFor(i));
    if (plainStack->count() != kViews) {
        std::fprintf(stderr, "the plain stack holds %d pages\n", plainStack->count());
        return 1;
    }
    plainWindow.show();
    paint();

    PaintCounter framePaints;
    PaintCounter plainPaints;
    for (QWidget *view : views)
        view->installEventFilter(&framePaints);
    for (int i = 0; i < plainStack->count(); ++i)
        plainStack->widget(i)->installEventFilter(&plainPaints);

    // --- Switching: the history tab choice in the real window, setCurrentIndex in the plain one
    Quillon::CTabBarEX *tabs = frame->pages().historyTabBar();
    QStackedWidget *frameStack = frame->client()->centralWidget;
    const int firstView = frameStack->indexOf(views.first());
    int nextFrame = 0;
    int nextPlain = 0;
    auto targetOf = [](int k) { return (k * 37 + 11) % kViews; };
    int wrong = 0;
    int switches = 0;
    auto frameSide = [&] {
        const int start = nextFrame;
        nextFrame += kSwitchesPerRound;
        switches += kSwitchesPerRound;
        return Bench::elapsedNs([&] {
            for (int k = start; k < start + kSwitchesPerRound; ++k) {
                const int target = targetOf(k);
                tabs->SetCurrentIndex(firstView + target);
                paint();
                if (frameStack->currentWidget() != views.at(target))
                    ++wrong;
            }
            context.schemes().flushScheduledSave();
        });
    };
    auto plainSide = [&] {
        const int start = nextPlain;
        nextPlain += kSwitchesPerRound;
        return Bench::elapsedNs([&] {
            for (int k = start; k < start + kSwitchesPerRound; ++k) {
                plainStack->setCurrentIndex(targetOf(k));
                paint();
            }
        });
    };
    const int syncsBeforeSwitch = TestSupport::syncCalls();
    marker("SWITCH_BEGIN\n");
    const Bench::Figures figures = Bench::alternate(2, rounds, frameSide, plainSide);
    marker("SWITCH_END\n");
    const int switchSyncs = TestSupport::syncCalls() - syncsBeforeSwitch;
    const int savedSwitches = switches;

    // --- Re-choosing the current view by its command: nothing saved changes ----------------
    QWidget *current = frameStack->currentWidget();
    const int currentIndex = views.indexOf(current);
    const int syncsBeforeSame = TestSupport::syncCalls();
    const int sameCount = 100;
    const qint64 sameNs = Bench::elapsedNs([&] {
        for (int k = 0; k < sameCount; ++k) {
            frame->viewContainer()->openView(commandFor(currentIndex));
            paint();
        }
    });
    const int sameSyncs = TestSupport::syncCalls() - syncsBeforeSame;

    // --- Where a save's time goes: the windows' description, its JSON text, the write ------
    const QString schemePath = sandbox.userFile(QStringLiteral("scheme.json"));
    const qint64 schemeBytes = QFileInfo(schemePath).size();
    const int parts = 20;
    QJsonObject described;
    const qint64 describeNs = Bench::elapsedNs([&] {
        for (int i = 0; i < parts; ++i)
            described = frame->frameScheme();
    });
    QFile schemeFile(schemePath);
    schemeFile.open(QIODevice::ReadOnly);
    const QJsonDocument document = QJsonDocument::fromJson(schemeFile.readAll());
    schemeFile.close();
    QByteArray text;
    const qint64 textNs = Bench::elapsedNs([&] {
        for (int i = 0; i < parts; ++i)
            text = document.toJson();
    });
    const qint64 writeNs = Bench::elapsedNs([&] {
        for (int i = 0; i < parts; ++i)
            writeFileAtomically(sandbox.workFile(QStringLiteral("scheme-copy.json")), text, false);
    });

    // --- One save after a switch, as the scheduled save makes it: the GUI thread describes
    // the windows (only the views that changed) and hands the document to the writer's thread,
    // which makes the JSON text and the checked write. Timed: the GUI thread's part, and the
    // whole save until the file is written.
    const int saveRounds = 40;
    // Each of 3 + saveRounds saves follows change(k); the first 3 warm up.
    auto timeSaves = [&](const std::function<void(int)> &change, std::vector<double> &guiNs,
                         std::vector<double> &wholeNs) {
        for (int k = 0; k < saveRounds + 3; ++k) {
            change(k);
            paint();
            context.schemes().waitForSchemeWrites();
            QElapsedTimer whole;
            whole.start();
            const qint64 gui = Bench::elapsedNs([&] { context.schemes().saveCurrentSchemeInBackground(); });
            context.schemes().waitForSchemeWrites();
            if (k >= 3) {
                guiNs.push_back(double(gui));
                wholeNs.push_back(double(whole.nsecsElapsed()));
            }
        }
    };
    std::vector<double> saveGuiNs;
    std::vector<double> saveWholeNs;
    const int syncsBeforeSaves = TestSupport::syncCalls();
    timeSaves([&](int) { tabs->SetCurrentIndex(firstView + targetOf(nextFrame++)); }, saveGuiNs, saveWholeNs);
    const int saveSyncs = TestSupport::syncCalls() - syncsBeforeSaves;
    auto spread = [](const std::vector<double> &ns) {
        return std::make_tuple(*std::min_element(ns.begin(), ns.end()) / 1e6, Bench::Figures::medianOf(ns) / 1e6,
                               *std::max_element(ns.begin(), ns.end()) / 1e6);
    };

    // --- The same switches with scheme saving off: what the window costs apart from saving ---
    context.schemes().setAutoSaveSchemeFlag(false);
    const Bench::Figures unsaved = Bench::alternate(1, rounds, frameSide, plainSide);
    context.schemes().setAutoSaveSchemeFlag(true);

    // --- One save with custom pages: 50 fixed views and 10 pages x 10 panels, after a panel
    // moved on one page -------------------------------------------------------------------
    const int customViews = 50;
    const int customPages = 10;
    const int panelsPerPage = 10;
    frame->clearViews();
    paint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < customViews; ++i)
        frame->viewContainer()->openView(commandFor(i));
    if (!frame->executeCommand(QStringLiteral("custom:"), QString()) || !frame->viewContainer()->customView()) {
        std::fprintf(stderr, "the custom workspace did not open\n");
        return 1;
    }
    CLayoutEditView *workspace = frame->viewContainer()->customView();
    QJsonArray pageDescriptions;
    for (int k = 0; k < customPages; ++k)
        pageDescriptions.append(Bench::customPage(QStringLiteral("页%1").arg(k), panelsPerPage));
    workspace->loadPages(QJsonObject{{"panels", pageDescriptions}, {"current", 0}});
    // Every page built, as the user's visits would leave them: the saves below move their panels.
    for (int k = customPages - 1; k >= 0; --k)
        workspace->tabBar()->setCurrentIndex(k);
    frame->pages().activate(workspace);
    paint();
    context.schemes().markSchemeModified();
    context.schemes().flushScheduledSave();
    context.schemes().saveCurrentScheme();
    const qint64 customBytes = QFileInfo(schemePath).size();
    std::vector<double> customGuiNs;
    std::vector<double> customWholeNs;
    timeSaves(
        [&](int k) {
            CLayoutEditWidget *page = workspace->page(k % customPages);
            const QList<CPanelEditor *> panels = page->findChildren<CPanelEditor *>();
            CPanelEditor *panel = panels.value((k / customPages) % panels.size());
            panel->move(panel->pos() + QPoint(k % 2 ? -3 : 3, 0));
        },
        customGuiNs, customWholeNs);
    // What the last save wrote of each page is the page as it stands.
    int staleDescriptions = 0;
    {
        const QJsonArray savedViews = TestSupport::savedFirstFrame(schemePath).value(QStringLiteral("views")).toArray();
        QJsonArray savedPages;
        for (const QJsonValue &view : savedViews) {
            if (view.toObject().value(QStringLiteral("class")).toString() == QLatin1String("CLayoutEditView"))
                savedPages = view.toObject().value(QStringLiteral("panels")).toArray();
        }
        for (int k = 0; k < customPages; ++k) {
            QJsonObject saved = savedPages.at(k).toObject();
            QJsonObject now = workspace->page(k)->configure();
            saved.remove(QStringLiteral("date"));
            now.remove(QStringLiteral("date"));
            staleDescriptions += QJsonDocument(saved).toJson() == QJsonDocument(now).toJson() ? 0 : 1;
        }
    }

    Bench::Sandbox::printBuild();
    std::printf("views opened one by one in the main window: %d (disk syncs %d, %.1f per open)\n", kViews, openSyncs,
                double(openSyncs) / kViews);
    std::printf("  time per open, views 1-50: %.2f ms, 51-100: %.2f ms, 101-150: %.2f ms, 151-200: %.2f ms\n",
                quarterMs(0), quarterMs(1), quarterMs(2), quarterMs(3));
    std::printf(
        "  growth, last quarter / first quarter: %.2fx (a fixed cost per open gives 1; a cost that grows with the "
        "views open, 7)\n",
        quarterMs(3) / quarterMs(0));
    std::printf("switches among %d open views: %d per side per round, %d rounds%s\n", kViews, kSwitchesPerRound, rounds,
                wrong ? " (WRONG page current)" : "");
    std::printf("  main window (history tab choice): %.2f ms per switch, %.1f disk syncs per switch\n",
                figures.totalA() / rounds / kSwitchesPerRound / 1e6, double(switchSyncs) / savedSwitches);
    std::printf("  plain QStackedWidget:            %.2f ms per switch\n",
                figures.totalB() / rounds / kSwitchesPerRound / 1e6);
    std::printf("  page paints: main window %d, plain %d\n", framePaints.paints, plainPaints.paints);
    figures.print("main window / plain stack", 1.5);
    std::printf("  main window, scheme saving off:   %.2f ms per switch\n",
                unsaved.totalA() / rounds / kSwitchesPerRound / 1e6);
    unsaved.print("main window unsaved / plain stack");
    std::printf(
        "re-choosing the current view by command (nothing saved changes): %d times, %.2f ms each, disk syncs %d\n",
        sameCount, double(sameNs) / sameCount / 1e6, sameSyncs);
    std::printf("one save of \"scheme.json\" (%lld bytes): describing the window with no view changed %.2f ms, "
                "JSON text %.2f ms, checked write with syncs %.2f ms\n",
                schemeBytes, double(describeNs) / parts / 1e6, double(textNs) / parts / 1e6,
                double(writeNs) / parts / 1e6);
    {
        const auto gui = spread(saveGuiNs);
        const auto whole = spread(saveWholeNs);
        const double guiMedian = std::get<1>(gui);
        std::printf("one save of the %d-view scheme after a switch, %d saves (disk syncs %d):\n", kViews,
                    int(saveGuiNs.size()), saveSyncs);
        std::printf("  GUI thread (describing, handing over): min %.2f ms, median %.2f ms, max %.2f ms "
                    "(goal <= 5.00 ms median: %s)\n",
                    std::get<0>(gui), guiMedian, std::get<2>(gui), guiMedian <= 5.0 ? "met" : "NOT met");
        std::printf("  whole save until written:              min %.2f ms, median %.2f ms, max %.2f ms\n",
                    std::get<0>(whole), std::get<1>(whole), std::get<2>(whole));
    }

    {
        const auto gui = spread(customGuiNs);
        const auto whole = spread(customWholeNs);
        const double guiMedian = std::get<1>(gui);
        std::printf("one save of %d fixed views and %d custom pages x %d panels (%lld bytes) after a panel moved on "
                    "one page, %d saves%s:\n",
                    customViews, customPages, panelsPerPage, customBytes, int(customGuiNs.size()),
                    staleDescriptions ? " (STALE page descriptions)" : "");
        std::printf("  GUI thread (describing, handing over): min %.2f ms, median %.2f ms, max %.2f ms "
                    "(goal <= 5.00 ms median: %s)\n",
                    std::get<0>(gui), guiMedian, std::get<2>(gui), guiMedian <= 5.0 ? "met" : "NOT met");
        std::printf("  whole save until written:              min %.2f ms, median %.2f ms, max %.2f ms\n",
                    std::get<0>(whole), std::get<1>(whole), std::get<2>(whole));
    }

    context.schemes().setAutoSaveSchemeFlag(false);
    plainContainer.closeAllViews();
    delete frame;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return wrong == 0 && sameSyncs == 0 && staleDescriptions == 0 ? 0 : 1;
}
