// Building a page of 20 panels from its panel descriptions, against building the
// same panels directly in code. Both sides make the same panel shells (caption
// bar, switch bar, picker, bus endpoint), the same framework and trade panels,
// layouts, stacked pages, switch bars and tab widgets, with the same groups,
// titles and geometry; only the reading of the descriptions differs.
//
// Rounds alternate which side goes first; each round builds and destroys the
// page once per side. Prints min, median and max of the per-round ratio.

#include "BenchSupport.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"
#include "panels/PanelOwner.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/Quillon.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QUuid>

#include <cstdio>

namespace {

class Page : public CPanelOwner
{
public:
    QByteArray screenGroup() const override { return m_screen; }
    QByteArray messageGroup() const override { return m_message; }
    CPanelEditor *currentPanel() const override { return nullptr; }
    void adjustContentSize() override {}
    void releaseViewType(int) override {}
    void setViewId(const QString &) override {}
    void sendUnlockTrade() override {}
    CAbstractViewContainer *viewContainer() const override { return nullptr; }

private:
    QByteArray m_screen = QByteArrayLiteral("bench");
    QByteArray m_message = QUuid::createUuid().toByteArray();
};

// --- The page as descriptions ---------------------------------------------------

QJsonObject quoteElement(int type, const QString &title)
{
    return QJsonObject{{"PanelType", "Quote"}, {"type", type}, {"style", 2}, {"title", title},
                       {"policy", "Expanding,Expanding"},
                       {"attributes", QJsonArray{QJsonObject{{"key", 4008}, {"value", 6}}}}};
}

QJsonObject panelOf(int i, const QJsonObject &content)
{
    return QJsonObject{{"viewtype", 100 + i}, {"group", QString(QLatin1Char(char('A' + i % 4)))},
                       {"x", 20 + (i % 5) * 330}, {"y", 20 + (i / 5) * 250}, {"iniw", 320}, {"inih", 240},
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
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"}, {"layout", "stacked"}, {"current", 0},
                                             {"items", QJsonArray{quoteElement(7, "分时"), quoteElement(8, "K线")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"}, {"layout", "switchStacked"}, {"title", "明细"},
                                             {"current", 0},
                                             {"items", QJsonArray{quoteElement(5, "分笔"), quoteElement(9, "分价")}}}));
    for (int n = 0; n < 2; ++n, ++i)
        panels.append(panelOf(i, QJsonObject{{"PanelType", "TabWidget"}, {"title", "板块"}, {"itemWidth", 80},
                                             {"items", QJsonArray{quoteElement(1, "自选"), quoteElement(1, "板块")}}}));
    for (int n = 0; n < 2; ++n, ++i) {
        QJsonObject left = quoteElement(3, "盘口");
        left.insert("stretch", 1);
        QJsonObject right = quoteElement(5, "分笔");
        right.insert("stretch", 2);
        panels.append(panelOf(i, QJsonObject{{"PanelType", "Layout"}, {"layout", "hbox"}, {"title", "盘口"},
                                             {"items", QJsonArray{left, right}}}));
    }
    panels.append(panelOf(i, QJsonObject{{"PanelType", "Trade"}, {"title", "下单"},
                                         {"params", QJsonObject{{"module", "order"}}}}));
    return panels;
}

void buildFromDescriptions(Page *page, const QJsonArray &panels)
{
    for (const QJsonValue &description : panels) {
        auto *panel = new CPanelEditor(page, page);
        panel->createWidget(description.toObject());
    }
}

// --- The same page written out in code ---------------------------------------------

Quillon::CQuillonWidget *quote(CPanelEditor *panel, QWidget *parent, int type, const QString &title, Page *page)
{
    auto *widget = new Quillon::CQuillonWidget(parent, panel);
    widget->createPanel(type, 2, PanelAttributes{{Quillon::PanelAttrGroup, 6}});
    widget->setProperty("__panel_title__", title);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    widget->setMessageGroup(page->messageGroup());
    widget->setScreenGroup(page->screenGroup());
    widget->setInnerGroup(panel->innerUuid());
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setAttribute(Qt::WA_InputMethodEnabled);
    widget->setAttribute(Qt::WA_DeleteOnClose);
    return widget;
}

CPanelEditor *shell(Page *page)
{
    return new CPanelEditor(page, page);
}

void finish(CPanelEditor *panel, int i, QWidget *content)
{
    panel->layout()->addWidget(content);
    CPanelCaptionBar *caption = panel->captionBar();
    caption->setMaximumVisible(false);
    caption->setStockTitleVisible(true);
    caption->setGroupVisible(true);
    caption->setMarketFilter(0);
    panel->setGroup(QByteArray(1, char('A' + i % 4)));
    panel->move(20 + (i % 5) * 330, 20 + (i / 5) * 250);
    panel->resize(320, 240);
}

void buildDirect(Page *page)
{
    const int types[] = {1, 3, 5, 7, 8, 9, 1, 3, 5, 7};
    int i = 0;
    for (int type : types) {
        CPanelEditor *panel = shell(page);
        Quillon::CQuillonWidget *widget = quote(panel, panel, type, QStringLiteral("面板%1").arg(i), page);
        panel->captionBar()->addTitle(QStringLiteral("面板%1").arg(i), QString());
        finish(panel, i++, widget);
    }
    for (int n = 0; n < 3; ++n, ++i) {
        CPanelEditor *panel = shell(page);
        auto *container = new QWidget(panel, Qt::SubWindow);
        auto *pages = new QStackedLayout;
        pages->addWidget(quote(panel, container, 7, QStringLiteral("分时"), page));
        pages->addWidget(quote(panel, container, 8, QStringLiteral("K线"), page));
        container->setLayout(pages);
        finish(panel, i, container);
        panel->captionBar()->setMultiTitleMode(true);
        QObject::connect(panel->captionBar(), &CPanelCaptionBar::multiTitleChanged, pages, &QStackedLayout::setCurrentIndex);
        panel->captionBar()->addTitle(QStringLiteral("分时"), QString());
        panel->captionBar()->addTitle(QStringLiteral("K线"), QString());
        panel->captionBar()->setCurrentTitle(0);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        CPanelEditor *panel = shell(page);
        auto *container = new QWidget(panel, Qt::SubWindow);
        auto *pages = new QStackedLayout;
        pages->addWidget(quote(panel, container, 5, QStringLiteral("分笔"), page));
        pages->addWidget(quote(panel, container, 9, QStringLiteral("分价"), page));
        container->setLayout(pages);
        finish(panel, i, container);
        panel->captionBar()->addTitle(QStringLiteral("明细"), QString());
        Quillon::CSwitchEx *bar = panel->switchBar();
        bar->AddNormalSwitch(QStringLiteral("分笔"), [pages] { pages->setCurrentIndex(0); }, false, nullptr, QString());
        bar->AddNormalSwitch(QStringLiteral("分价"), [pages] { pages->setCurrentIndex(1); }, false, nullptr, QString());
        bar->show();
        bar->SetCurSel(0, true);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        CPanelEditor *panel = shell(page);
        auto *tabs = new QTabWidget(panel);
        tabs->addTab(quote(panel, panel, 1, QStringLiteral("自选"), page), QStringLiteral("自选"));
        tabs->addTab(quote(panel, panel, 1, QStringLiteral("板块"), page), QStringLiteral("板块"));
        tabs->tabBar()->setProperty("StrategyPanel", true);
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{width:80px;}"));
        finish(panel, i, tabs);
        panel->captionBar()->addTitle(QStringLiteral("板块"), QString());
    }
    for (int n = 0; n < 2; ++n, ++i) {
        CPanelEditor *panel = shell(page);
        auto *container = new QWidget(panel, Qt::SubWindow);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(quote(panel, container, 3, QStringLiteral("盘口"), page), 1);
        row->addWidget(quote(panel, container, 5, QStringLiteral("分笔"), page), 2);
        container->setLayout(row);
        finish(panel, i, container);
        panel->captionBar()->addTitle(QStringLiteral("盘口"), QString());
    }
    CPanelEditor *panel = shell(page);
    auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(
        CHostContext::instance().tradeLibrary().module(QJsonObject{{"module", "order"}}));
    if (trade) {
        trade->setParent(panel);
        trade->setMessageGroup(page->messageGroup());
        trade->setScreenGroup(page->screenGroup());
        trade->setInnerGroup(panel->innerUuid());
        trade->setFocusPolicy(Qt::StrongFocus);
        trade->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(trade, &QWidget::windowTitleChanged, panel->captionBar(), &CPanelCaptionBar::setTitle);
        finish(panel, i, trade);
        panel->captionBar()->addTitle(QStringLiteral("下单"), QString());
    }
}

template <typename Build>
qint64 timed(Build build)
{
    return Bench::elapsedNs([&build] {
        {
            Page page;
            build(&page);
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

    // Saving is off so that neither side measures file writes.
    CHostContext &context = CHostContext::instance();
    context.schemes().setAutoSaveSchemeFlag(false);
    if (!context.tradeLibrary().load(QStringLiteral(HOST_PROGRAM_DIR "/librevod.so"))) {
        std::fprintf(stderr, "cannot load the trade library from %s\n", HOST_PROGRAM_DIR);
        return 1;
    }

    const QJsonArray panels = pageDescription();
    const Bench::Figures figures = Bench::alternate(
        3, rounds, [&] { return timed([&](Page *page) { buildFromDescriptions(page, panels); }); },
        [] { return timed(buildDirect); });

    Bench::Sandbox::printBuild();
    std::printf("page of %d panels, %d rounds each (build and destroy)\n", int(panels.size()), rounds);
    std::printf("  from descriptions : %.3f ms per page\n", figures.totalA() / rounds / 1e6);
    std::printf("  direct in code    : %.3f ms per page\n", figures.totalB() / rounds / 1e6);
    figures.print("described / direct", 1.5);
    return 0;
}
