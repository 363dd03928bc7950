// Opening view 2 ("个股分析") of the sample layout file as the program opens it, in a
// window: CViewContainer::createView makes the CLayoutView (with its keyboard wizard),
// builds it from its XML element and registers it with the container, the window's page
// stack takes it as its current page, and it is timed until it has painted; closing it
// unregisters it. Against: the same widgets (panels, splitter, caption bar, stacked pages,
// switch bar) written out in code in a plain QWidget, kept in a plain list, put into the
// same kind of window and timed until painted, then closed. Scheme saving is on as in the
// running program (a scheme name, a change already marked, the shipped "save at once"
// setting), so whatever an opening marks as changed is saved with it. Both sides run under
// the skin's style sheet with the program's log, as the program does.
//
// Then what a "web" node of a layout description costs beside a plain one, which the bounds
// on web views (LayoutBounds::MaxWebViews, CRestoreBudget::MaxWebViews) are chosen from: a
// view of the user's layout.xml holding LayoutBounds::MaxWebViews web nodes (the program's
// "资讯中心" page each) against the same view holding as many quote panels, each opened by
// the container in the window, shown, and timed until every page has loaded and every node
// has painted (a web view is built once the event loop is idle, see CWebViewHolder), the
// event loop then run until nothing is left posted; then closed, timed until the event loop
// has run once more. Web views paint through OpenGL: scripts/bench.sh
// runs this benchmark under Xvfb.

#include "BenchSupport.h"
#include "support/SyncCounter.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "panels/PanelCaptionBar.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>

namespace {

Quillon::CQuillonWidget *panel(QWidget *parent, QWidget *host, const char *name, int type, int style,
                               const QByteArray &messageGroup)
{
    auto *p = new Quillon::CQuillonWidget(parent, host);
    p->setFocusPolicy(Qt::StrongFocus);
    p->setAttribute(Qt::WA_InputMethodEnabled);
    p->setMessageGroup(messageGroup);
    p->setObjectName(QString::fromUtf8(name));
    p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Quillon::CQuillonWidget::Attributes attributes;
    p->createPanel(type, style, &attributes);
    return p;
}

// View 2 written out by hand, the way a developer would without a layout file.
void buildDirect(QWidget *host)
{
    const QByteArray messageGroup = QUuid::createUuid().toByteArray();
    QList<Quillon::CQuillonWidget *> panels;
    auto *root = new QVBoxLayout;
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);

    auto *splitter = new QSplitter(host);
    panels << panel(splitter, host, "mainChart", 7, 2, messageGroup);
    splitter->addWidget(panels.last());

    auto *side = new QWidget(splitter, Qt::SubWindow | Qt::FramelessWindowHint);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new CPanelCaptionBar(side);
    caption->hideWindowButtons();
    caption->setMultiTitleMode(false);
    caption->addTitle(QStringLiteral("五档盘口"), QString());
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    caption->insertLayoutAfterTitles(captionRow, 1);
    caption->setObjectName(QStringLiteral("orderBookCaption"));
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    caption->setFixedHeight(24);
    column->addWidget(caption);
    panels << panel(side, host, "orderBook", 3, 1, messageGroup);
    column->addWidget(panels.last(), 2);

    auto *pages = new QStackedLayout;
    const char *names[] = {"分笔", "分价", "明细", "资料"};
    const int types[] = {5, 9, 10, 24};
    for (int i = 0; i < 4; ++i) {
        panels << panel(side, host, names[i], types[i], 1, messageGroup);
        pages->addWidget(panels.last());
    }
    column->addLayout(pages, 3);

    auto *bar = new Quillon::CSwitchEx(side, Qt::Horizontal, QMargins());
    bar->setFocusPolicy(Qt::ClickFocus);
    bar->changeMode(2);
    bar->setItemSize(60);
    bar->setObjectName(QStringLiteral("detailPages"));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setFixedHeight(24);
    column->addWidget(bar);
    side->setLayout(column);
    side->setObjectName(QStringLiteral("stockSide"));
    side->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    side->setMinimumWidth(260);
    side->setMaximumWidth(380);
    splitter->addWidget(side);

    splitter->setObjectName(QStringLiteral("stockSplitter"));
    splitter->setOrientation(Qt::Horizontal);
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({980, 320});
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->refresh();
    root->addWidget(splitter, 1);

    for (Quillon::CQuillonWidget *p : panels)
        p->setInnerGroup(QByteArrayLiteral("view_type_chart"));
    host->setLayout(root);

    Quillon::SwitchItem *first = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        QPointer<QStackedLayout> layout(pages);
        QWidget *page = pages->widget(i);
        auto *item = bar->AddNormalSwitch(page->objectName(), [layout, i, page] {
            if (layout)
                layout->setCurrentIndex(i);
            page->setFocus();
        });
        if (!first)
            first = item;
    }
    bar->SetCurSel(first, true);
}

// A window whose page stack shows one view at a time, as the main window's does.
struct Frame
{
    QWidget window;
    QStackedWidget *stack = nullptr;

    Frame()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        stack = new QStackedWidget(&window);
        layout->addWidget(stack);
        window.resize(1280, 800);
        window.show();
    }

    // Makes view the current page and runs the event loop until it has painted.
    bool showAndPaint(QWidget *view)
    {
        return Bench::showAndPaint(*view, [this, view] {
            if (stack->indexOf(view) < 0)
                stack->addWidget(view);
            stack->setCurrentWidget(view);
        });
    }
};

// The ids of the two views of the user's layout.xml the web case opens.
constexpr int kWebView = 9101;
constexpr int kPanelView = 9102;

QByteArray viewOfNodes(int id, const QByteArray &node, int count)
{
    QByteArray view = "<View id=\"" + QByteArray::number(id) + "\" type=\"0\" margin=\"0\" space=\"0\">";
    for (int i = 0; i < count; ++i)
        view += node;
    return view + "</View>";
}

// Waits for a view's nodes: every web view loaded and painted after its load (through the
// widget it renders into), every other node painted.
class NodesReady : public QObject
{
public:
    // The view itself paints nothing its nodes cover.
    explicit NodesReady(const QList<QWidget *> &nodes)
    {
        for (QWidget *node : nodes) {
            auto *holder = qobject_cast<CWebViewHolder *>(node);
            if (!holder) {
                watch(node);
                continue;
            }
            // Its web view is built once the loop is idle.
            m_waiting.insert(holder);
            QObject::connect(holder, &CWebViewHolder::built, this, [this, holder](CWebEngineWidget *web) {
                m_waiting.remove(holder);
                watchWeb(web);
            });
        }
    }

    int failedLoads() const { return m_failed; }
    int waiting() const { return m_waiting.size(); }

    // Runs the event loop until every node is ready, then until nothing is left posted;
    // false after timeoutMs.
    bool wait(int timeoutMs)
    {
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &m_loop, [this] { m_loop.exit(1); });
        timeout.start(timeoutMs);
        const bool ready = m_waiting.isEmpty() || m_loop.exec() == 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ready;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_waiting.remove(watched))
            check();
        else if (event->type() == QEvent::ChildAdded && m_loaded.contains(watched))
            QTimer::singleShot(0, this, [this, watched] { watchContent(static_cast<CWebEngineWidget *>(watched)); });
        return false;
    }

private:
    void watchWeb(CWebEngineWidget *web)
    {
        m_waiting.insert(web);
        QObject::connect(web, &QWebEngineView::loadFinished, this, [this, web](bool ok) {
            if (!ok)
                ++m_failed;
            m_loaded.insert(web);
            watchContent(web);
        });
        // The widget it renders into may come after the load.
        web->installEventFilter(this);
    }

    // A loaded page's content is painted in the widget its view hands its focus to.
    void watchContent(CWebEngineWidget *web)
    {
        QWidget *proxy = web->focusProxy();
        if (!proxy || !m_waiting.contains(web) || m_waiting.contains(proxy))
            return;
        m_waiting.remove(web);
        watch(proxy);
    }

    // Painted from now on: it may have painted already while the view was being built.
    void watch(QWidget *widget)
    {
        m_waiting.insert(widget);
        widget->installEventFilter(this);
        widget->update();
    }
    void check()
    {
        if (m_waiting.isEmpty())
            m_loop.quit();
    }

    QEventLoop m_loop;
    QSet<QObject *> m_waiting;
    QSet<QObject *> m_loaded;
    int m_failed = 0;
};

// The direct children of the view's layout: its nodes.
QList<QWidget *> nodesOf(QWidget *view)
{
    QList<QWidget *> nodes;
    QLayout *layout = view->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            nodes.append(widget);
    }
    return nodes;
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application: the program's own page goes through its scheme.
    CWebEngineUrlSchemeHandler::registerSchemes();
    const Bench::WidgetProgram program(argc, argv);
    const Bench::Sandbox &sandbox = program.sandbox();
    const int rounds = Bench::roundsFrom(argc, argv, 40);
    const int buildsPerRound = 10;

    CHostContext &context = CHostContext::instance();
    // The user's layout.xml of the web case: two views of the description bound's count.
    const int webNodes = LayoutBounds::MaxWebViews;
    {
        QFile user(sandbox.userFile(QStringLiteral("layout.xml")));
        const QByteArray content =
            "<config>" + viewOfNodes(kWebView, "<web title=\"资讯中心\" policy=\"Expanding,Expanding\"/>", webNodes)
            + viewOfNodes(kPanelView, "<panel type=\"7\" style=\"2\" policy=\"Expanding,Expanding\"/>", webNodes)
            + "</config>";
        if (!user.open(QIODevice::WriteOnly) || user.write(content) != content.size()) {
            std::fprintf(stderr, "cannot write the user's layout file\n");
            return 1;
        }
    }
    CWebEngineUrlSchemeHandler::setProgramDir(QStringLiteral(HOST_PROGRAM_DIR));
    if (!context.layouts().loadLayoutXml() || !context.layouts().viewElement(2)) {
        std::fprintf(stderr, "cannot read view 2 of the layout file in %s\n", qPrintable(sandbox.path("system")));
        return 1;
    }
    CSchemeStore &schemes = context.schemes();
    schemes.loadSchemeConfigure();
    schemes.setSchemeName(QStringLiteral("默认"));
    schemes.setAutoSaveSchemeFlag(true);
    schemes.markSchemeModified();
    const int syncsBefore = TestSupport::syncCalls();

    Frame containerFrame;
    Frame plainFrame;
    if (!QTest::qWaitForWindowExposed(&containerFrame.window) || !QTest::qWaitForWindowExposed(&plainFrame.window)) {
        std::fprintf(stderr, "the windows were not shown\n");
        return 1;
    }
    CViewContainer container;
    container.setScreenGroup(QByteArrayLiteral("{bench}"));
    container.setViewParent(containerFrame.stack);
    // As the main window does: a view the container makes becomes a page of its stack.
    QObject::connect(&container, &CViewContainer::viewCreated, containerFrame.stack,
                     [&containerFrame](QWidget *view, bool) { containerFrame.stack->addWidget(view); });
    Quillon::ViewCommand command;
    command.type = 2;
    int wrong = 0;
    int unpainted = 0;
    QList<QWidget *> plainViews;

    const Bench::Figures figures = Bench::alternate(
        3, rounds,
        [&] {
            return Bench::elapsedNs([&] {
                for (int i = 0; i < buildsPerRound; ++i) {
                    CLayoutView *view = container.createView(command, true);
                    if (!view || container.viewEntries().size() != 1) {
                        ++wrong;
                        continue;
                    }
                    unpainted += containerFrame.showAndPaint(view) ? 0 : 1;
                    delete view;
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            });
        },
        [&] {
            return Bench::elapsedNs([&] {
                for (int i = 0; i < buildsPerRound; ++i) {
                    auto *view = new QWidget;
                    buildDirect(view);
                    plainViews.append(view);
                    unpainted += plainFrame.showAndPaint(view) ? 0 : 1;
                    plainViews.removeOne(view);
                    delete view;
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            });
        });
    const int syncs = TestSupport::syncCalls() - syncsBefore;
    schemes.setAutoSaveSchemeFlag(false);
    if (wrong || !container.viewEntries().isEmpty()) {
        std::fprintf(stderr, "the container did not open and close the view\n");
        return 1;
    }
    if (unpainted) {
        std::fprintf(stderr, "%d views were not painted\n", unpainted);
        return 1;
    }

    Bench::Sandbox::printBuild();
    std::printf("view 2 in a 1280x800 window under the skin's style sheet, %d openings per side per round (open, "
                "show, paint, close), %d rounds\n",
                buildsPerRound, rounds);
    std::printf("  container: createView -> CLayoutView from XML, registered, shown : %.3f ms per view\n",
                figures.totalA() / rounds / buildsPerRound / 1e6);
    std::printf("  the same widgets written in code, plain list, shown              : %.3f ms per view\n",
                figures.totalB() / rounds / buildsPerRound / 1e6);
    std::printf("  disk syncs while opening: %d\n", syncs);
    figures.print("container / code", 1.5);

    // A web node beside a plain node.
    const int webRounds = qMax(3, rounds / 4);
    int unready = 0;
    QList<qint64> closeNs[2];
    const auto openAndClose = [&](int type, int side) {
        Quillon::ViewCommand cmd;
        cmd.type = type;
        QElapsedTimer clock;
        clock.start();
        CLayoutView *view = container.createView(cmd, true);
        if (!view || nodesOf(view).size() != webNodes) {
            ++wrong;
            delete view;
            return qint64(0);
        }
        containerFrame.stack->setCurrentWidget(view);
        NodesReady ready(nodesOf(view));
        if (!ready.wait(60000)) {
            ++unready;
            std::fprintf(stderr, "view %d: %d nodes not ready, %d pages failed\n", type, ready.waiting(),
                         ready.failedLoads());
        }
        const qint64 open = clock.nsecsElapsed();
        clock.restart();
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        closeNs[side].append(clock.nsecsElapsed());
        return open;
    };
    const Bench::Figures web = Bench::alternate(
        1, webRounds, [&] { return openAndClose(kWebView, 0); }, [&] { return openAndClose(kPanelView, 1); });
    if (wrong || unready) {
        std::fprintf(stderr, "%d views were not built and %d not ready in time\n", wrong, unready);
        return 1;
    }
    const auto perNode = [&](const std::vector<double> &ns) { return Bench::Figures::medianOf(ns) / webNodes / 1e6; };
    const auto closePerNode = [&](int side) {
        std::vector<double> ns(closeNs[side].begin(), closeNs[side].end());
        // The warm-up round's too: closing is not what the figure is.
        return Bench::Figures::medianOf(ns) / webNodes / 1e6;
    };
    std::printf("a view of %d nodes of the user's layout.xml in the same window, opened by the container until every "
                "node has painted (pages loaded) and nothing is left posted, %d rounds (medians):\n",
                webNodes, webRounds);
    std::printf("  web node (\"资讯中心\", the program's page): %.2f ms to open, %.2f ms to close\n", perNode(web.nsA),
                closePerNode(0));
    std::printf("  plain node (a quote panel)              : %.2f ms to open, %.2f ms to close\n", perNode(web.nsB),
                closePerNode(1));
    web.print("web node / plain node");
    CWebEngineUrlSchemeHandler::setProgramDir(QString());
    return 0;
}
