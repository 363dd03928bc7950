/*
 * Turns a JSON element tree into live widgets and layouts, and turns the live tree back into JSON.
 * Layouts and tab widgets walk an element's items and hand each one to buildItem, which picks the
 * creator by the item's kind and by the container it goes into; a Widget item leads back into
 * createLayout. What gets built carries its source element as a dynamic property, and the writing
 * functions start from that element and overwrite it with live values. An item that fails to build
 * leaves a hidden placeholder with the same property, so positions survive the round trip.
 * nodeCount predicts what a build takes from the node budget and has to change together with the
 * building code.
 */
#include "panels/PanelContentBuilder.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/XmlProperty.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelDescription.h"
#include "panels/PanelEditor.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/QuillonWidget.h>
#include <Quillon/SystemConfig.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace PanelDescription;

namespace {

// Dynamic property that holds the element an object was built from; it lives and dies with the
// object.
const char *const kConfigure = "__configure__";
// Marks the stand-in of an element that did not build: it writes its element back unchanged.
const char *const kPlaceholder = "__placeholder__";

// An object without the property gives an empty element, so writing it back starts from nothing.
QJsonObject configureOf(const QObject *object)
{
    return object->property(kConfigure).toJsonObject();
}

void setConfigure(QObject *object, const QJsonObject &element)
{
    object->setProperty(kConfigure, QVariant::fromValue(element));
}

} // namespace

CPanelContentBuilder::CPanelContentBuilder(CPanelEditor &panel, const QString &description)
    : m_panel(panel)
    , m_nodes(&CHostContext::instance().restoreBudget(), description)
{
}

CPanelContentBuilder::~CPanelContentBuilder()
{
    // Added only here, so the panel's total does not include this build while the builder is still
    // alive.
    m_panel.m_builtNodes += m_nodes.built();
}

// --- Counting --------------------------------------------------------------------------

namespace {

// Each follows the builder below: a node is taken for every item of a layout or of tabs
// before it is placed (a grid's item without a cell too), and an item's own items are
// taken as the builder recurses into them.
int layoutNodes(const CLayoutNode &node, int depth);

// Counts one node for each tab plus what a Widget page holds. Other pages add nothing beyond their
// own node, because a tab takes neither a bare layout nor a nested tab widget.
int tabNodes(const CLayoutNode &node, int depth)
{
    // Callers start at depth 1, so MaxNesting containers inside one another are still counted and
    // the next one makes the count unknown.
    if (depth > LayoutBounds::MaxNesting)
        return -1;
    int count = 0;
    for (const CLayoutNode &item : node.children()) {
        ++count;
        // Only a widget of a layout holds nodes of its own among what a tab builds.
        if (isKind(item.text("PanelType"), "Widget")) {
            const int inner = layoutNodes(item, depth + 1);
            // An inner tree that can't be counted makes the whole count unknown; adding the -1
            // would silently give a total that is one too low.
            if (inner < 0)
                return -1;
            count += inner;
        }
    }
    return count;
}

// Example: a grid holding one Widget whose vbox has two quotes counts 1 for the Widget and 2 for
// the quotes, 3 in all. The container passed in is not counted itself.
int layoutNodes(const CLayoutNode &node, int depth)
{
    if (depth > LayoutBounds::MaxNesting)
        return -1;
    CLayoutAssembly::Kind kind;
    if (!node.layoutKind(&kind))
        return -1;
    const bool stacked = kind == CLayoutAssembly::Kind::Stacked;
    const bool grid = kind == CLayoutAssembly::Kind::Grid;
    // Stacked pages may be given by the name of a template instead of an array, so they are
    // resolved here in the same way as in createLayout.
    const CLayoutNode::Children items =
        stacked ? CLayoutNode::Children(stackedItems(node.object()), true) : node.children();
    int count = 0;
    for (const CLayoutNode &item : items) {
        ++count;
        // createLayout puts a placeholder in place of an item with an invalid cell and never
        // descends into it, so only the item's own node counts.
        if (grid) {
            CLayoutAssembly::Cell cell;
            item.gridCell(&cell);
            if (!CLayoutAssembly::isValidCell(cell))
                continue;
        }
        const QString itemKind = item.text("PanelType");
        int inner = 0;
        // These conditions mirror buildItem: a Widget is accepted in each kind of layout, a nested
        // Layout in all but stacked ones, a TabWidget only in an hbox or vbox. A TabWidget in a
        // grid therefore counts 1, whatever it holds, because it ends as a placeholder.
        if (isKind(itemKind, "Widget") || (!stacked && isKind(itemKind, "Layout")))
            inner = layoutNodes(item, depth + 1);
        else if (!stacked && !grid && isKind(itemKind, "TabWidget"))
            inner = tabNodes(item, depth + 1);
        if (inner < 0)
            return -1;
        count += inner;
    }
    return count;
}

} // namespace

// Only items inside a container take nodes, so a content that is a single quote needs 0, while an
// hbox with three quotes needs 3.
int CPanelContentBuilder::nodeCount(const CLayoutNode &content)
{
    const QString kind = content.text("PanelType");
    if (isKind(kind, "Quote") || isKind(kind, "Trade") || isKind(kind, "UI"))
        return 0;
    // Both kinds are built by createLayout, a Widget merely being wrapped afterwards, so their
    // counts are the same.
    if (isKind(kind, "Widget") || isKind(kind, "Layout"))
        return layoutNodes(content, 1);
    if (isKind(kind, "TabWidget"))
        return tabNodes(content, 1);
    return -1;
}

// --- Building --------------------------------------------------------------------------

namespace {

void warnTooDeep()
{
    qWarning().noquote() << "panel description nested deeper than" << LayoutBounds::MaxNesting << "levels";
}

} // namespace

// The parent owns the placeholder. Because it is hidden explicitly, showing the parent later does
// not reveal it, and Qt's layouts give a hidden widget no space.
QWidget *CPanelContentBuilder::createPlaceholder(QWidget *parent, const CLayoutNode &node)
{
    auto *placeholder = new QWidget(parent);
    placeholder->setObjectName(QStringLiteral("PanelPlaceholder"));
    placeholder->setProperty(kPlaceholder, true);
    setConfigure(placeholder, node.object());
    placeholder->hide();
    return placeholder;
}

// Gives back a widget as the result or a layout through nested. When both are null the item did
// not build, and the caller puts a placeholder in its place. nested is written only in the Layout
// branch, so the caller must set it to null beforehand.
QWidget *CPanelContentBuilder::buildItem(QWidget *parent, const CLayoutNode &item, Place place, QLayout **nested)
{
    const QString kind = item.text("PanelType");
    if (isKind(kind, "Quote"))
        return createQuote(parent, item);
    if (isKind(kind, "Trade"))
        return createTrade(parent, item);
    if (isKind(kind, "Widget"))
        return createLayoutWidget(parent, item);
    // Pages of a stack and of a tab widget have to be widgets, so a bare layout is refused there;
    // wrapped in a Widget element it is accepted.
    const bool takesLayout = place == Place::Grid || place == Place::HBox || place == Place::VBox;
    if (takesLayout && isKind(kind, "Layout")) {
        *nested = createLayout(parent, item);
        return nullptr;
    }
    const bool takesTabs = place == Place::HBox || place == Place::VBox;
    if (takesTabs && isKind(kind, "TabWidget"))
        return createTabWidget(parent, item);

    const char *container = "QStackedLayout";
    switch (place) {
    case Place::Stacked: container = "QStackedLayout"; break;
    case Place::Grid: container = "QGridLayout"; break;
    case Place::HBox: container = "QHBoxLayout"; break;
    case Place::VBox: container = "QVBoxLayout"; break;
    case Place::Tab: container = "QTabWidget"; break;
    }
    // Reached for unknown kinds, but also for known ones in the wrong container, such as a
    // TabWidget in a grid. A UI element ends here too, since it is built only by calling createUI
    // directly.
    qWarning().noquote() << QStringLiteral("%1 can't add type:").arg(QLatin1String(container)) << kind;
    return nullptr;
}

// Child widgets are created on parent, but the layout itself is not installed on it; that is left
// to the caller.
QLayout *CPanelContentBuilder::createLayout(QWidget *parent, const CLayoutNode &node)
{
    // Checked before anything is created, so a refused layout returns with nothing to clean up.
    const CLayoutAssembly::Level level(m_nesting);
    if (level.refused()) {
        warnTooDeep();
        return nullptr;
    }

    CLayoutAssembly::Kind kind;
    if (!node.layoutKind(&kind)) {
        qWarning().noquote() << "unsupport layout type:" << node.text("layout");
        return nullptr;
    }
    CLayoutAssembly assembly(kind);
    QLayout *layout = assembly.layout();
    Place place = Place::Stacked;
    switch (kind) {
    case CLayoutAssembly::Kind::VBox: place = Place::VBox; break;
    case CLayoutAssembly::Kind::HBox: place = Place::HBox; break;
    case CLayoutAssembly::Kind::Grid: place = Place::Grid; break;
    case CLayoutAssembly::Kind::Stacked: place = Place::Stacked; break;
    }
    readObjectAttribute(node, layout);
    readLayoutAttribute(node, layout);
    // layoutConfigure starts from this copy, which keeps keys it does not write itself, such as
    // "space" and "margin".
    setConfigure(layout, node.object());

    const CLayoutNode::Children items =
        place == Place::Stacked ? CLayoutNode::Children(stackedItems(node.object()), true) : node.children();
    for (const CLayoutNode &item : items) {
        // Left out without a placeholder: one would cost as much as the item.
        if (!m_nodes.take())
            continue;
        CLayoutAssembly::Cell cell;
        // The item has already taken its node at this point, and layoutNodes counts it the same
        // way. Outside a grid the cell keeps its default value.
        if (place == Place::Grid) {
            item.gridCell(&cell);
            if (!CLayoutAssembly::isValidCell(cell)) {
                qWarning().noquote() << QStringLiteral("QGridLayout can't place item at row %1 column %2 span %3 x %4")
                                            .arg(cell.row)
                                            .arg(cell.column)
                                            .arg(cell.rowSpan)
                                            .arg(cell.columnSpan);
                // Kept in the grid's first cell, hidden, so that it is written back.
                assembly.place(createPlaceholder(parent, item), 0, CLayoutAssembly::Cell());
                continue;
            }
        }
        QLayout *nested = nullptr;
        QWidget *widget = buildItem(parent, item, place, &nested);
        // A nested layout has no widget to check or replace, so it is placed here and the rest of
        // the step is skipped.
        if (nested) {
            assembly.place(nested, item.integer("stretch", 0), cell);
            continue;
        }
        // An item that did not build keeps its place, so pages and tabs stay aligned.
        if (!widget)
            widget = createPlaceholder(parent, item);
        // A tab widget in an hbox gets stretch 0 even if its element asks for more; in a vbox its
        // own "stretch" applies. A placeholder is no QTabWidget, so it keeps the stretch of its
        // element.
        const bool tabInRow = place == Place::HBox && qobject_cast<QTabWidget *>(widget);
        assembly.place(widget, tabInRow ? 0 : item.integer("stretch", 0), cell);
    }
    return layout;
}

// Shared by createQuote and createUI, which add the result to their own list of the panel.
Quillon::CQuillonWidget *CPanelContentBuilder::createFrameworkPanel(QWidget *parent, const CLayoutNode &node,
                                                                    const PanelAttributes &attributes, bool innerGroup)
{
    qCDebug(lcHostPanels, "start create quote panel: json=%s",
            QJsonDocument(node.object()).toJson(QJsonDocument::Compact).constData());
    auto *quote = new Quillon::CQuillonWidget(parent, &m_panel);
    // The panel is created before it is registered anywhere, so on failure deleting it is enough;
    // that also removes it from its parent.
    if (!quote->createPanel(node.integer("type", 0), node.integer("style", 0), attributes)) {
        delete quote;
        qWarning() << "create quote panel failed";
        return nullptr;
    }
    readWidgetAttributes(node, quote);
    quote->setMessageGroup(m_panel.messageGroup());
    quote->setScreenGroup(m_panel.screenGroup());
    if (innerGroup)
        quote->setInnerGroup(m_panel.innerUuid());
    quote->setFocusPolicy(Qt::StrongFocus);
    quote->setAttribute(Qt::WA_InputMethodEnabled);
    setConfigure(quote, node.object());
    quote->setAttribute(Qt::WA_DeleteOnClose);
    // The widget's contribution to the panel's caption starts hidden. A null bar means the panel
    // has nothing to add there.
    if (QWidget *bar = quote->createCaptionBar()) {
        m_panel.captionBar()->insertCaptionWidget(bar);
        bar->hide();
    }
    return quote;
}

// Besides building the panel, this passes its stock to the caption bar and a chart's saved lines
// to the panel.
QWidget *CPanelContentBuilder::createQuote(QWidget *parent, const CLayoutNode &node)
{
    const PanelAttributes attributes = node.panelAttributes();
    Quillon::CQuillonWidget *quote = createFrameworkPanel(parent, node, attributes, true);
    if (!quote)
        return nullptr;
    m_panel.m_quoteWidgets.append(quote);

    // The element decides whether there is a stock, but the value is read back from the built
    // panel, so the caption follows what the panel actually holds. With several quotes in one
    // content each calls setStock in build order, so the last one the bar accepts is shown.
    if (attributes.contains(Quillon::PanelAttrStock)) {
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(quote->panelAttribute(Quillon::PanelAttrStock).toObject(), stock);
        m_panel.captionBar()->setStock(stock);
    }
    // Lines drawn on a chart were saved in its attributes; the store starts from them.
    if (node.integer("type", 0) == Quillon::PanelTypeChart)
        m_panel.saveDrawLineData(node.object());
    qCDebug(lcHostPanels, "create quote panel success");
    return quote;
}

// Unlike createQuote, this leaves the caption's stock and the saved chart lines alone.
QWidget *CPanelContentBuilder::createUI(QWidget *parent, const CLayoutNode &node)
{
    // UI panels are not linked within the panel: no inner group, not in the quote list.
    Quillon::CQuillonWidget *ui = createFrameworkPanel(parent, node, node.panelAttributes(), false);
    if (!ui)
        return nullptr;
    m_panel.m_uiWidgets.append(ui);
    qCDebug(lcHostPanels, "create quote panel success");
    return ui;
}

QWidget *CPanelContentBuilder::createTrade(QWidget *parent, const CLayoutNode &node)
{
    qCDebug(lcHostPanels, "start create trade panel: json=%s",
            QJsonDocument(node.object()).toJson(QJsonDocument::Compact).constData());
    // The trade library reads its own parameters.
    QWidget *module =
        CHostContext::instance().tradeLibrary().module(objectValue(node.object(), QStringLiteral("params")));
    // The cast gives null both for a missing module and for one of another class. The module has
    // not been given a parent here yet, so the failure branch has to delete it; deleting null does
    // nothing.
    auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(module);
    if (!trade) {
        delete module;
        qWarning() << "create trade panel failed";
        return nullptr;
    }
    readWidgetAttributes(node, trade);
    // From here on the parent owns the module and deletes it with its other children.
    trade->setParent(parent);
    trade->setMessageGroup(m_panel.messageGroup());
    trade->setScreenGroup(m_panel.screenGroup());
    trade->setInnerGroup(m_panel.innerUuid());
    trade->setFocusPolicy(Qt::StrongFocus);
    trade->setAttribute(Qt::WA_InputMethodEnabled);
    setConfigure(trade, node.object());
    trade->setAttribute(Qt::WA_DeleteOnClose);
    if (QWidget *bar = trade->captionBar()) {
        m_panel.captionBar()->insertCaptionWidget(bar);
        bar->hide();
    }
    m_panel.m_tradeWidgets.append(trade);
    qCDebug(lcHostPanels, "create trade panel success");
    return trade;
}

// The same element is read twice, once for the layout and once for the widget around it, so its
// object name, title, group and events end up on both.
QWidget *CPanelContentBuilder::createLayoutWidget(QWidget *parent, const CLayoutNode &node)
{
    // Built first, so that an unsupported or too deeply nested layout does not leave an empty
    // widget behind.
    QLayout *layout = createLayout(parent, node);
    if (!layout)
        return nullptr;
    auto *widget = new QWidget(parent, Qt::SubWindow);
    readWidgetAttributes(node, widget);
    // The children were created on parent; installing the layout moves the widgets it manages into
    // this widget.
    widget->setLayout(layout);
    setConfigure(widget, node.object());
    widget->setAttribute(Qt::WA_DeleteOnClose);
    return widget;
}

QTabWidget *CPanelContentBuilder::createTabWidget(QWidget *parent, const CLayoutNode &node)
{
    const CLayoutAssembly::Level level(m_nesting);
    if (level.refused()) {
        warnTooDeep();
        return nullptr;
    }

    auto *tabs = new QTabWidget(parent);
    tabs->clear();
    readWidgetAttributes(node, tabs);
    setConfigure(tabs, node.object());

    // Counts the items that took a node, including those that end as hidden tabs, and is used
    // below to share out the width.
    int itemCount = 0;
    for (const CLayoutNode &item : node.children()) {
        if (!m_nodes.take())
            continue;
        ++itemCount;
        // A tab takes no bare layout, so buildItem never sets this.
        QLayout *unused = nullptr;
        QWidget *page = buildItem(parent, item, Place::Tab, &unused);
        // The tab shows the title cut; the page keeps it whole (setConfigure) for the writing.
        const QString title = LayoutBounds::shownName(item.text("title"));
        if (page) {
            tabs->addTab(page, title);
        } else {
            // Kept as a hidden tab so that "current" and the written items stay aligned.
            const int index = tabs->addTab(createPlaceholder(parent, item), title);
            tabs->setTabVisible(index, false);
        }
        tabs->tabBar()->setProperty("StrategyPanel", true);
    }

    // Applied after the tabs exist, because the index is checked against their count. If it is
    // missing or out of range, the tab Qt selected while adding stays current.
    const int current = node.integer("current", -1);
    if (current >= 0 && current < tabs->count())
        tabs->setCurrentIndex(current);

    // Without items and without "itemWidth" there is no width to share out.
    int tabWidth = -1;
    // An explicit "itemWidth" wins over the shared width. Otherwise a tab widget 600 wide with
    // four items gives 600 / 4 = 150 pixels a tab. The width used is the one the geometry
    // attributes left, as no layout has placed the widget yet. A negative result sets no style
    // sheet.
    if (node.has("itemWidth"))
        tabWidth = LayoutBounds::bounded(node.integer("itemWidth", 0), -1, LayoutBounds::MaxSize, "itemWidth");
    else if (itemCount > 0)
        tabWidth = tabs->width() / itemCount;
    if (tabWidth >= 0)
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{width:%1px;}").arg(tabWidth));

    const int position = node.integer("tab_position", 0);
    // QTabWidget numbers its positions from North, 0, to East, 3. A number outside that range is
    // not cast, and the tabs stay at the top.
    if (position >= QTabWidget::North && position <= QTabWidget::East)
        tabs->setTabPosition(static_cast<QTabWidget::TabPosition>(position));
    return tabs;
}

// --- Element and layout attributes -------------------------------------------------------

void CPanelContentBuilder::readWidgetAttributes(const CLayoutNode &node, QWidget *widget)
{
    readObjectAttribute(node, widget);
    readGeometryAttribute(node, widget);
    readPolicyAttribute(node, widget);
}

// Sets only what the element names, so absent keys leave the target as it was. It takes a QObject
// because layouts are read through it as well as widgets.
void CPanelContentBuilder::readObjectAttribute(const CLayoutNode &node, QObject *target)
{
    if (node.has("object"))
        target->setObjectName(node.text("object"));
    if (node.has("title"))
        target->setProperty("__panel_title__", node.text("title"));
    if (node.has("group"))
        target->setProperty("__group_name__", node.text("group"));
    QStringList events;
    if (node.readEventList(&events))
        target->setProperty("__event__", events);
}

void CPanelContentBuilder::readGeometryAttribute(const CLayoutNode &node, QWidget *widget)
{
    if (node.has("x") && node.has("y")) {
        const int x = node.integer("x", 0);
        const int y = node.integer("y", 0);
        // A move needs at least one positive coordinate: 0, 0 leaves the position alone, and so do
        // two negative values, while -20, 5 does move the widget.
        if (x > 0 || y > 0)
            widget->move(LayoutBounds::bounded(x, -LayoutBounds::MaxSize, LayoutBounds::MaxSize, "x"),
                         LayoutBounds::bounded(y, -LayoutBounds::MaxSize, LayoutBounds::MaxSize, "y"));
    }
    const auto maximum = [](int value, const char *key) {
        return LayoutBounds::bounded(value, 0, QWIDGETSIZE_MAX, key);
    };
    // Zero or a negative number means not set, here and for the limits below. "w" fixes both ends
    // of the width, and "minw" and "maxw" come later and replace one end each: w 200 with maxw 300
    // allows 200 to 300. The heights work the same way.
    const int w = node.integer("w", 0);
    if (w > 0)
        widget->setFixedWidth(LayoutBounds::size(w, "w"));
    const int minw = node.integer("minw", 0);
    if (minw > 0)
        widget->setMinimumWidth(LayoutBounds::size(minw, "minw"));
    const int maxw = node.integer("maxw", 0);
    if (maxw > 0)
        widget->setMaximumWidth(maximum(maxw, "maxw"));
    const int h = node.integer("h", 0);
    if (h > 0)
        widget->setFixedHeight(LayoutBounds::size(h, "h"));
    const int minh = node.integer("minh", 0);
    if (minh > 0)
        widget->setMinimumHeight(LayoutBounds::size(minh, "minh"));
    const int maxh = node.integer("maxh", 0);
    if (maxh > 0)
        widget->setMaximumHeight(maximum(maxh, "maxh"));
    // The initial size needs both keys, and comes last because QWidget::resize keeps the size
    // within the minimum and maximum set above.
    if (node.has("iniw") && node.has("inih")) {
        const int iniw = node.integer("iniw", 0);
        const int inih = node.integer("inih", 0);
        if (iniw > 0 && inih > 0)
            widget->resize(LayoutBounds::size(iniw, "iniw"), LayoutBounds::size(inih, "inih"));
    }
}

void CPanelContentBuilder::readPolicyAttribute(const CLayoutNode &node, QWidget *widget)
{
    // Without the key the widget keeps the size policy of its own class.
    if (node.has("policy"))
        widget->setSizePolicy(node.sizePolicy());
}

void CPanelContentBuilder::readLayoutAttribute(const CLayoutNode &node, QLayout *layout)
{
    // An absent "space" is read as 0 and still set, instead of leaving the layout to the spacing
    // of the widget style.
    layout->setSpacing(LayoutBounds::spacing(node.integer("space", 0), "space"));
    const int margin = LayoutBounds::spacing(node.integer("margin", 0), "margin");
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setContentsMargins(LayoutBounds::margins(parseMargins(node.text("content_margin")), "content_margin"));
}

// --- Writing back ----------------------------------------------------------------------

QJsonObject CPanelContentBuilder::widgetConfigure(QWidget *widget, const QByteArray &innerUuid)
{
    if (!widget)
        return QJsonObject();
    // Starting from the stored element keeps what is not overwritten below, such as geometry,
    // policy and stretch, exactly as it was read.
    QJsonObject element = configureOf(widget);
    if (widget->property(kPlaceholder).toBool())
        return element;

    if (auto *quote = qobject_cast<Quillon::CQuillonWidget *>(widget)) {
        element.insert(QStringLiteral("type"), quote->panelType());
        element.insert(QStringLiteral("style"), quote->panelStyle());
        QJsonArray attributes = panelAttributesToJson(quote->panelAttributes());
        // Chart lines live in the framework's store under the panel's inner id, not in the widget,
        // so they are merged in here, and only while a scheme is being collected. An empty list
        // puts nothing, so the attributes the panel reported stay as they are.
        if (quote->panelType() == Quillon::PanelTypeChart && CHostContext::instance().schemes().isCollectingScheme()) {
            const Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
            const QString key = QString::fromLatin1(innerUuid);
            const QJsonArray lines = config.getPanelEditorDrawLineData(key);
            if (!lines.isEmpty())
                putPanelAttribute(attributes, Quillon::PanelAttrDrawLines, lines);
            const QJsonArray tradeLines = config.getPanelEditorTradeDrawLineData(key);
            if (!tradeLines.isEmpty())
                putPanelAttribute(attributes, Quillon::PanelAttrTradeDrawLines, tradeLines);
        }
        element.insert(QStringLiteral("attributes"), attributes);
        return element;
    }
    if (auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(widget)) {
        element.insert(QStringLiteral("params"), trade->configure());
        return element;
    }
    if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        element.insert(QStringLiteral("PanelType"), QStringLiteral("TabWidget"));
        QJsonArray items;
        // Hidden placeholder tabs are included in count and currentIndex, so the items and
        // "current" written here refer to the same positions. The tab's text is not read, as it
        // may be cut; the full title comes from the page's own element.
        for (int i = 0; i < tabs->count(); ++i)
            items.append(widgetConfigure(tabs->widget(i), innerUuid));
        element.insert(QStringLiteral("items"), items);
        element.insert(QStringLiteral("current"), tabs->currentIndex());
        element.insert(QStringLiteral("tab_position"), int(tabs->tabPosition()));
        return element;
    }
    // Tested after the casts, so that a quote or trade panel that uses a layout internally is not
    // written out as a Widget with items.
    if (QLayout *layout = widget->layout())
        return layoutConfigure(layout, innerUuid);
    return element;
}

// An object that is not a layout gives back the element stored on it, unchanged.
QJsonObject CPanelContentBuilder::layoutConfigure(QObject *object, const QByteArray &innerUuid)
{
    if (!object)
        return QJsonObject();
    QJsonObject description = configureOf(object);
    auto *layout = qobject_cast<QLayout *>(object);
    if (!layout)
        return description;
    if (auto *stack = qobject_cast<QStackedLayout *>(layout)) {
        // Both names stand for a QStackedLayout, so the class can't tell them apart and the stored
        // element has to.
        const bool switched = stringValue(description, QStringLiteral("layout")) == QLatin1String("switchStacked");
        description.insert(QStringLiteral("layout"),
                           switched ? QStringLiteral("switchStacked") : QStringLiteral("stacked"));
        description.insert(QStringLiteral("current"), stack->currentIndex());
    } else if (qobject_cast<QGridLayout *>(layout)) {
        description.insert(QStringLiteral("layout"), QStringLiteral("grid"));
    } else if (qobject_cast<QHBoxLayout *>(layout)) {
        description.insert(QStringLiteral("layout"), QStringLiteral("hbox"));
    } else if (qobject_cast<QVBoxLayout *>(layout)) {
        description.insert(QStringLiteral("layout"), QStringLiteral("vbox"));
    }
    // The array replaces whatever "items" held, so pages that came from a named template are
    // written out in full.
    QJsonArray items;
    for (int i = 0; i < layout->count(); ++i) {
        // An entry that is neither a widget nor a layout, such as a spacer, is skipped. An item's
        // grid cell is not asked of the layout; it comes back with the element stored on the item.
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            items.append(widgetConfigure(widget, innerUuid));
        else if (QLayout *nested = item->layout())
            items.append(layoutConfigure(nested, innerUuid));
    }
    description.insert(QStringLiteral("items"), items);
    return description;
}
