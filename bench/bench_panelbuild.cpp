// A custom page of 20 panels loaded as the program loads a saved page: a
// CLayoutEditWidget given the page description through setConfigure (template
// resolution, the panel shells with caption and switch bars, the framework and trade
// panels, the saving switch, the content sizing). Against: the same stand-in panels
// (the framework's quote panels and the trade library's order panel, with the same
// types, styles, attributes and groups) placed in plain Qt widgets at the same
// geometry: a frame with a title label per panel, a QStackedLayout with a QTabBar for
// switched pages, a QTabWidget with the description's tab width, a QHBoxLayout.
//
// On both sides the events the build posted (polish requests, layout requests) are
// delivered before the page goes, as the program's event loop delivers them long before a
// page is closed; destroyed with them still queued, every widget would pay a scan of the
// queue that the program never pays.
//
// Rounds alternate which side goes first; each round loads and destroys the page once
// per side. Prints min, median and max of the per-round ratio.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/Quillon.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// --- The page as descriptions ---------------------------------------------------

QJsonObject quoteElement(int type, const QString &title)
{
    return QJsonObject{{"PanelType", "Quote"},
                       {"type", type},
                       {"style", 2},
                       {"title", title},
                       {"policy", "Expanding,Expanding"},
                       {"attributes", QJsonArray{QJsonObject{{"key", 4008}, {"value", 6}}}}};
}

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
        panels.append(panelOf(i, quoteElement(type, QStringLiteral("面板%1").arg(i))));
        ++i;
    }
    for (int n = 0; n < 3; ++n, ++i)
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"},
                                             {"layout", "stacked"},
                                             {"current", 0},
                                             {"items", QJsonArray{quoteElement(7, "分时"), quoteElement(8, "K线")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"},
                                             {"layout", "switchStacked"},
                                             {"title", "明细"},
                                             {"current", 0},
                                             {"items", QJsonArray{quoteElement(5, "分笔"), quoteElement(9, "分价")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(i, QJsonObject{{"PanelType", "TabWidget"},
                                             {"title", "板块"},
                                             {"itemWidth", 80},
                                             {"items", QJsonArray{quoteElement(1, "自选"), quoteElement(1, "板块")}}}));
    for (int n = 0; n < 2; ++n, ++i) {
        QJsonObject left = quoteElement(3, "盘口");
        left.insert("stretch", 1);
        QJsonObject right = quoteElement(5, "分笔");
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

// A frame with a title row at the panel's place; the content goes below the title.
QVBoxLayout *frame(QWidget *contents, int i, const QString &title, QFrame **made)
{
    auto *panel = new QFrame(contents);
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(20 + (i % 5) * 330, 20 + (i / 5) * 250, 320, 240);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new QLabel(title, panel));
    *made = panel;
    return column;
}

QWidget *switchedPages(QFrame *panel, QVBoxLayout *column, int first, int second, const QStringList &titles,
                       const PlainPage &page)
{
    const QByteArray inner = QUuid::createUuid().toByteArray();
    auto *bar = new QTabBar(panel);
    for (const QString &title : titles)
        bar->addTab(title);
    auto *container = new QWidget(panel);
    auto *pages = new QStackedLayout(container);
    pages->addWidget(quote(container, first, inner, page));
    pages->addWidget(quote(container, second, inner, page));
    QObject::connect(bar, &QTabBar::currentChanged, pages, &QStackedLayout::setCurrentIndex);
    column->addWidget(bar);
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
        QVBoxLayout *column = frame(contents, i, QStringLiteral("面板%1").arg(i), &panel);
        column->addWidget(quote(panel, type, QUuid::createUuid().toByteArray(), page));
        ++i;
    }
    for (int n = 0; n < 3; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QString(), &panel);
        switchedPages(panel, column, 7, 8, {QStringLiteral("分时"), QStringLiteral("K线")}, page);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("明细"), &panel);
        switchedPages(panel, column, 5, 9, {QStringLiteral("分笔"), QStringLiteral("分价")}, page);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("板块"), &panel);
        const QByteArray inner = QUuid::createUuid().toByteArray();
        auto *tabs = new QTabWidget(panel);
        tabs->addTab(quote(tabs, 1, inner, page), QStringLiteral("自选"));
        tabs->addTab(quote(tabs, 1, inner, page), QStringLiteral("板块"));
        // The description's tab width ("itemWidth"): Qt sets a tab's width through a style sheet.
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{width:80px;}"));
        column->addWidget(tabs);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        QVBoxLayout *column = frame(contents, i, QStringLiteral("盘口"), &panel);
        const QByteArray inner = QUuid::createUuid().toByteArray();
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(quote(panel, 3, inner, page), 1);
        row->addWidget(quote(panel, 5, inner, page), 2);
        column->addLayout(row);
    }
    QVBoxLayout *column = frame(contents, i, QStringLiteral("下单"), &panel);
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

qint64 loadPage(const QJsonObject &description)
{
    return Bench::elapsedNs([&description] {
        {
            CLayoutEditWidget page(QByteArrayLiteral("bench"), nullptr);
            page.setConfigure(description);
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

qint64 plainPage()
{
    return Bench::elapsedNs([] {
        {
            const PlainPage page;
            QWidget host;
            host.resize(838, 912);
            buildPlain(&host, page);
            QCoreApplication::sendPostedEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Quillon::CSystemConfig::reload();
    const int rounds = Bench::roundsFrom(argc, argv, 200);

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
    {
        CLayoutEditWidget check(QByteArrayLiteral("bench"), nullptr);
        check.setConfigure(description);
        if (check.findChildren<CPanelEditor *>().size() != panels.size()
            || check.findChildren<OlmTrade::CTradeWidget *>().size() != 1) {
            std::fprintf(stderr, "the page did not build its %d panels\n", int(panels.size()));
            return 1;
        }
        pageWidgets = check.findChildren<QWidget *>().size();
        const PlainPage page;
        QWidget host;
        buildPlain(&host, page);
        plainWidgets = host.findChildren<QWidget *>().size();
    }
    const Bench::Figures figures = Bench::alternate(
        3, rounds, [&description] { return loadPage(description); }, plainPage);

    Bench::Sandbox::printBuild();
    std::printf("page of %d panels, %d rounds each (load and destroy); widgets: page %d, plain %d\n",
                int(panels.size()), rounds, pageWidgets, plainWidgets);
    std::printf("  CLayoutEditWidget::setConfigure        : %.3f ms per page\n", figures.totalA() / rounds / 1e6);
    std::printf("  the same panels in plain Qt widgets    : %.3f ms per page\n", figures.totalB() / rounds / 1e6);
    figures.print("page / plain", 1.5);
    return 0;
}
