// A custom page of 20 panels loaded as the program loads a saved page, shown and painted:
// a CLayoutEditWidget given the page description through setConfigure (template
// resolution, the panel shells with caption and switch bars, the framework and trade
// panels, the saving switch, the content sizing). Against: the same stand-in panels
// (the framework's quote panels and the trade library's order panel, with the same
// types, styles, attributes and groups) placed in plain Qt widgets at the same
// geometry: a frame per panel whose title row holds the title (or the page tabs) and the
// caption buttons the page shows as plain QToolButtons, a QStackedLayout with a QTabBar
// for switched pages, a QTabWidget with the description's tab width, a QHBoxLayout.
//
// Both sides run as the program runs: the skin's style sheet on the application (style
// sheet matching grows with the widgets), the program's log installed, no logging rule
// set. Each side's window is shown at the same size and timed until it has painted; the
// events its build posted are delivered before it goes, as the program's event loop
// delivers them long before a page is closed.
//
// Rounds alternate which side goes first; each round loads, shows, paints and destroys the
// page once per side. Prints min, median and max of the per-round ratio.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/Quillon.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// --- The page as descriptions ---------------------------------------------------

QJsonObject panelOf(int i, const QJsonObject &content)
{
    return QJsonObject{{"viewtype", 100 + i},
                       {"group", QString(QLatin1Char(char('A' + i % 4)))},
                       {"x", 20 + (i % 5) * 330},
                       {"y", 20 + (i / 5) * 250},
                       {"iniw", 320},
                       {"inih", 240},
                       {"content", content}};
}

QJsonArray pageDescription()
{
    QJsonArray panels;
    const int types[] = {1, 3, 5, 7, 8, 9, 1, 3, 5, 7};
    int i = 0;
    for (int type : types) {
        panels.append(panelOf(i, Bench::quoteElement(type, QStringLiteral("面板%1").arg(i))));
        ++i;
    }
    for (int n = 0; n < 3; ++n, ++i)
        panels.append(panelOf(
            i, QJsonObject{{"PanelType", "Layout"},
                           {"layout", "stacked"},
                           {"current", 0},
                           {"items", QJsonArray{Bench::quoteElement(7, "分时"), Bench::quoteElement(8, "K线")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(
            i, QJsonObject{{"PanelType", "Layout"},
                           {"layout", "switchStacked"},
                           {"title", "明细"},
                           {"current", 0},
                           {"items", QJsonArray{Bench::quoteElement(5, "分笔"), Bench::quoteElement(9, "分价")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(
            i, QJsonObject{{"PanelType", "TabWidget"},
                           {"title", "板块"},
                           {"itemWidth", 80},
                           {"items", QJsonArray{Bench::quoteElement(1, "自选"), Bench::quoteElement(1, "板块")}}}));
    for (int n = 0; n < 2; ++n, ++i) {
        QJsonObject left = Bench::quoteElement(3, "盘口");
        left.insert("stretch", 1);
        QJsonObject right = Bench::quoteElement(5, "分笔");
        right.insert("stretch", 2);
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"},
                                             {"layout", "hbox"},
                                             {"title", "盘口"},
                                             {"items", QJsonArray{left, right}}}));
    }
    panels.append(panelOf(
        i, QJsonObject{{"PanelType", "Trade"}, {"title", "下单"}, {"params", QJsonObject{{"module", "order"}}}}));
    return panels;
}

// --- The same panels in plain Qt widgets -------------------------------------------

struct PlainPage
{
    QByteArray screen = QByteArrayLiteral("bench");
    QByteArray message = QUuid::createUuid().toByteArray();
    // The caption buttons each panel of the page shows (group, minimise, close).
    int captionButtons = 3;
};

Quillon::CQuillonWidget *quote(QWidget *parent, int type, const QByteArray &inner, const PlainPage &page)
{
    auto *widget = new Quillon::CQuillonWidget(parent, parent);
    widget->createPanel(type, 2, Quillon::CQuillonWidget::Attributes{{Quillon::PanelAttrGroup, 6}});
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget->setMessageGroup(page.message);
    widget->setScreenGroup(page.screen);
    widget->setInnerGroup(inner);
    widget->setFocusPolicy(Qt::StrongFocus);
    return widget;
}

// A frame at the panel's place with a title row: the title (or the tabs of the panel's
// pages) and the caption buttons; the content goes below the title row.
QVBoxLayout *frame(QWidget *contents, int i, const QString &title, QFrame **made, const PlainPage &page,
                   QTabBar **tabs = nullptr)
{
    auto *panel = new QFrame(contents);
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(20 + (i % 5) * 330, 20 + (i / 5) * 250, 320, 240);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *titleRow = new QWidget(panel);
    auto *row = new QHBoxLayout(titleRow);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(10);
    if (tabs) {
        *tabs = new QTabBar(titleRow);
        row->addWidget(*tabs, 1);
    } else {
        row->addWidget(new QLabel(title, titleRow));
    }
    row->addStretch(1);
    for (int b = 0; b < page.captionButtons; ++b) {
        auto *button = new QToolButton(titleRow);
        button->setFixedSize(14, 14);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }
    column->addWidget(titleRow);
    *made = panel;
    return column;
}

// Two pages and the tab bar that switches them: the title row's, or a bar of its own
// above the pages.
QWidget *switchedPages(QFrame *panel, QVBoxLayout *column, QTabBar *bar, int first, int second,
                       const QStringList &titles, const PlainPage &page)
{
    const QByteArray inner = QUuid::createUuid().toByteArray();
    if (!bar) {
        bar = new QTabBar(panel);
        column->addWidget(bar);
    }
    for (const QString &title : titles)
        bar->addTab(title);
    auto *container = new QWidget(panel);
    auto *pages = new QStackedLayout(container);
    pages->addWidget(quote(container, first, inner, page));
    pages->addWidget(quote(container, second, inner, page));
    QObject::connect(bar, &QTabBar::currentChanged, pages, &QStackedLayout::setCurrentIndex);
    column->addWidget(container);
    return container;
}

void buildPlain(QWidget *host, const PlainPage &page)
{
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(host);
    auto *contents = new QWidget;
    contents->setGeometry(0, 0, 1700, 1050);
    scroll->setWidget(contents);
    layout->addWidget(scroll);

    const int types[] = {1, 3, 5, 7, 8, 9, 1, 3, 5, 7};
    int i = 0;
    QFrame *panel = nullptr;
    for (int type : types) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("面板%1").arg(i), &panel, page);
        column->addWidget(quote(panel, type, QUuid::createUuid().toByteArray(), page));
        ++i;
    }
    for (int n = 0; n < 3; ++n, ++i) {
        // The page's tabs sit in the title row in place of the title.
        QTabBar *tabs = nullptr;
        QVBoxLayout *column = frame(contents, i, QString(), &panel, page, &tabs);
        switchedPages(panel, column, tabs, 7, 8, {QStringLiteral("分时"), QStringLiteral("K线")}, page);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("明细"), &panel, page);
        switchedPages(panel, column, nullptr, 5, 9, {QStringLiteral("分笔"), QStringLiteral("分价")}, page);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("板块"), &panel, page);
        const QByteArray inner = QUuid::createUuid().toByteArray();
        auto *tabs = new QTabWidget(panel);
        tabs->addTab(quote(tabs, 1, inner, page), QStringLiteral("自选"));
        tabs->addTab(quote(tabs, 1, inner, page), QStringLiteral("板块"));
        // The description's tab width ("itemWidth"): Qt sets a tab's width through a style sheet.
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{width:80px;}"));
        column->addWidget(tabs);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("盘口"), &panel, page);
        const QByteArray inner = QUuid::createUuid().toByteArray();
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(quote(panel, 3, inner, page), 1);
        row->addWidget(quote(panel, 5, inner, page), 2);
        column->addLayout(row);
    }
    QVBoxLayout *column = frame(contents, i, QStringLiteral("下单"), &panel, page);
    QWidget *module = CHostContext::instance().tradeLibrary().module(QJsonObject{{"module", "order"}});
    if (auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(module)) {
        trade->setParent(panel);
        trade->setMessageGroup(page.message);
        trade->setScreenGroup(page.screen);
        trade->setInnerGroup(QUuid::createUuid().toByteArray());
        trade->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(trade);
    } else {
        delete module;
    }
}

const QSize kWindowSize(1280, 800);

// Shows the window and runs the event loop until it has painted (its visible widgets paint
// in the same pass).
bool showAndPaint(QWidget &window)
{
    return Bench::showAndPaint(window, [&window] {
        window.resize(kWindowSize);
        window.show();
    });
}

int unpainted = 0;

qint64 loadPage(const QJsonObject &description)
{
    return Bench::elapsedNs([&description] {
        {
            CLayoutEditWidget page(QByteArrayLiteral("bench"), nullptr);
            page.setConfigure(description);
            unpainted += showAndPaint(page) ? 0 : 1;
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

qint64 plainPage(const PlainPage &shape)
{
    return Bench::elapsedNs([&shape] {
        {
            PlainPage page = shape;
            page.message = QUuid::createUuid().toByteArray();
            QWidget host;
            buildPlain(&host, page);
            unpainted += showAndPaint(host) ? 0 : 1;
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// The caption buttons a panel of the page shows.
int shownCaptionButtons(const CPanelEditor &panel)
{
    int shown = 0;
    const QList<QAbstractButton *> buttons = panel.captionBar()->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons)
        shown += button->isVisibleTo(panel.captionBar()) ? 1 : 0;
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::WidgetProgram program(argc, argv);
    const int rounds = Bench::roundsFrom(argc, argv, 100);

    // Saving is off so that neither side measures file writes (setConfigure still turns it
    // off and on again around the build, as it does in the program).
    CHostContext &context = CHostContext::instance();
    context.schemes().setAutoSaveSchemeFlag(false);
    if (!context.tradeLibrary().load(QStringLiteral(HOST_PROGRAM_DIR "/librevod.so"))) {
        std::fprintf(stderr, "cannot load the trade library from %s\n", HOST_PROGRAM_DIR);
        return 1;
    }

    const QJsonArray panels = pageDescription();
    const QJsonObject description{{"label", "bench"}, {"text", "bench"}, {"items", panels}};
    // What each side builds, counted once outside the rounds: the difference in widgets is
    // most of the difference in time.
    int pageWidgets = 0;
    int plainWidgets = 0;
    PlainPage shape;
    {
        CLayoutEditWidget check(QByteArrayLiteral("bench"), nullptr);
        check.setConfigure(description);
        const QList<CPanelEditor *> built = check.findChildren<CPanelEditor *>();
        if (built.size() != panels.size() || check.findChildren<OlmTrade::CTradeWidget *>().size() != 1) {
            std::fprintf(stderr, "the page did not build its %d panels\n", int(panels.size()));
            return 1;
        }
        shape.captionButtons = shownCaptionButtons(*built.first());
        for (const CPanelEditor *panel : built) {
            if (shownCaptionButtons(*panel) != shape.captionButtons) {
                std::fprintf(stderr, "the panels show different caption buttons\n");
                return 1;
            }
        }
        pageWidgets = check.findChildren<QWidget *>().size();
        QWidget host;
        buildPlain(&host, shape);
        plainWidgets = host.findChildren<QWidget *>().size();
    }
    const Bench::Figures figures = Bench::alternate(
        3, rounds, [&description] { return loadPage(description); }, [&shape] { return plainPage(shape); });
    if (unpainted) {
        std::fprintf(stderr, "%d windows were not painted\n", unpainted);
        return 1;
    }

    Bench::Sandbox::printBuild();
    std::printf("page of %d panels in a %dx%d window, %d rounds each (load, show, paint, destroy), under the "
                "skin's style sheet; widgets: page %d, plain %d; caption buttons shown per panel: %d\n",
                int(panels.size()), kWindowSize.width(), kWindowSize.height(), rounds, pageWidgets, plainWidgets,
                shape.captionButtons);
    std::printf("  CLayoutEditWidget::setConfigure, shown : %.3f ms per page\n", figures.totalA() / rounds / 1e6);
    std::printf("  the same panels in plain Qt widgets    : %.3f ms per page\n", figures.totalB() / rounds / 1e6);
    figures.print("page / plain", 1.5);
    return 0;
}
