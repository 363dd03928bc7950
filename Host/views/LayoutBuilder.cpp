/*
 * Turns a tree of layout nodes into Qt layouts and widgets. createLayout walks a node's children
 * and hands each to the function for its kind; containers come back to createLayout or
 * createSplitter for their own children. The node count and the nesting depth are shared by the
 * whole build, and the table of switchable stacks is passed down through the calls. Panels, switch
 * bars and web view places are registered with the engine as they are made, while the web views
 * themselves are created later.
 */
#include "views/LayoutBuilder.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "core/XmlProperty.h"
#include "panels/PanelCaptionBar.h"
#include "views/ViewContainer.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineWidget.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>

using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;
using Quillon::SwitchItem;
using Kind = CLayoutNode::Kind;

namespace {

Qt::Orientation orientationFrom(int value)
{
    // Only the value of Qt::Vertical, 2, gives vertical; any other number falls back to
    // horizontal.
    return value == Qt::Vertical ? Qt::Vertical : Qt::Horizontal;
}

// A maximum width or height: QWIDGETSIZE_MAX is Qt's "no maximum".
int maximumSize(int value, const char *key)
{
    return LayoutBounds::bounded(value, 0, QWIDGETSIZE_MAX, key);
}

QStringList splitNames(const QString &text)
{
    // Empty parts are dropped, so "a,,b" gives two names. Spaces are kept and count as part of a
    // name.
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The layout carries its own name as well, so it can be told apart without the table.
void registerSwitch(QStackedLayout *stacked, const QString &name, CLayoutImplement::SwitchTable &switches)
{
    stacked->setProperty("__switch_name__", name);
    switches.insert(name, stacked);
}

// An index out of range keeps the current page rather than failing the build.
void selectPage(QStackedLayout *stacked, int sel)
{
    if (sel >= 0 && sel < stacked->count())
        stacked->setCurrentIndex(sel);
}

} // namespace

CLayoutBuilder::CLayoutBuilder(CLayoutImplement &engine)
    : m_engine(engine)
    , m_nodes(&CHostContext::instance().restoreBudget(), QStringLiteral("layout %1").arg(engine.viewType()))
{
}

CLayoutBuilder::~CLayoutBuilder()
{
    // The counts are added, not assigned, so several builders used on one engine sum up. The
    // engine must outlive the builder, and has this build's figures only after the builder is
    // gone.
    m_engine.m_builtNodes += m_nodes.built();
    m_engine.m_webViewsLeftOut += m_nodes.webViewsLeftOut();
    m_engine.m_webViewsRefused += m_nodes.webViewsRefused();
}

// --- Elements ------------------------------------------------------------------------

QLayout *CLayoutBuilder::createLayout(QWidget *parent, const CLayoutNode &node, SwitchTable &switches)
{
    // Null is returned only here and at the nesting check below, before any child is built.
    // createWidget and createCaption rely on that when they delete their still empty widget.
    CLayoutAssembly::Kind layoutKind;
    if (!node.layoutKind(&layoutKind))
        return nullptr;
    // createSplitter takes its level from the same m_depth, so layouts and splitters nested in one
    // another are judged together.
    const CLayoutAssembly::Level level(m_depth);
    if (level.refused())
        return nullptr;

    CLayoutAssembly assembly(layoutKind);
    QLayout *const layout = assembly.layout();
    QStackedLayout *const stacked = assembly.stacked();
    applyLayoutSpacing(layout, node);
    applyObjectInfo(layout, node);
    QString switchName;
    if (stacked && node.readText("switch", &switchName))
        registerSwitch(stacked, switchName, switches);

    const bool vertical = layoutKind == CLayoutAssembly::Kind::VBox;
    for (const CLayoutNode &child : node.children()) {
        // A refused child is skipped with everything below it, and the loop goes on to its
        // siblings.
        if (!m_nodes.take())
            continue;
        const Kind kind = child.kind();
        const bool isWeb = kind == Kind::Web;
        CLayoutAssembly::Cell cell;
        // The cell is checked before anything is built, so a rejected child leaves no stray widget
        // under the parent. A web view must state a cell too, but its values are not checked
        // because they are not used for placing it.
        if (assembly.grid()) {
            if (!child.gridCell(&cell)) {
                qWarning("GridLayout child item MUST have col and row attributes.\n");
                continue;
            }
            if (!isWeb && !CLayoutAssembly::isValidCell(cell))
                continue;
        }

        QWidget *widget = nullptr;
        QLayout *nested = nullptr;
        // A kind that its container does not take leaves both pointers null and is dropped, though
        // it has been counted. Captions need a vertical box, scroll areas a vertical box or a
        // stack, and a stack takes neither nested layouts nor switch bars.
        switch (kind) {
        case Kind::Caption:
            if (vertical)
                widget = createCaption(parent, child, switches);
            break;
        case Kind::Layout:
            // The nested layout gets the same parent widget, since a layout cannot be the parent
            // of widgets. Its widgets thus become siblings of those in the outer layout, and a
            // switch bar can reach them by name.
            if (!stacked)
                nested = createLayout(parent, child, switches);
            break;
        case Kind::Panel: widget = createPanel(parent, child); break;
        case Kind::Switch:
            if (!stacked)
                widget = createSwitch(parent, child);
            break;
        case Kind::Splitter: widget = createSplitter(parent, child, switches); break;
        case Kind::ScrollArea:
            if (vertical || stacked)
                widget = createScrollArea(parent, child);
            break;
        case Kind::Widget: widget = createWidget(parent, child, switches); break;
        case Kind::Web:
            // Web views have an allowance of their own besides the node count.
            if (m_nodes.takeWebView())
                widget = createWeb(parent, child);
            break;
        case Kind::Other: break;
        }

        // A web view in a grid goes to the grid's next row, whatever its cell says; in a box
        // it takes no stretch.
        if (widget && isWeb && assembly.grid())
            assembly.grid()->addWidget(widget);
        else if (widget)
            assembly.place(widget, isWeb ? 0 : child.integer("stretch", 0), cell);
        else if (nested)
            assembly.place(nested, child.integer("stretch", 0), cell);
    }

    // The index is tested against the pages in the stack, so this has to follow the loop. With two
    // pages, sel = 2 is out of range and the current page stays.
    if (stacked)
        selectPage(stacked, node.integer("sel", 0));
    return layout;
}

QWidget *CLayoutBuilder::createPanel(QWidget *parent, const CLayoutNode &node)
{
    auto *panel = new CQuillonWidget(parent, m_engine.host());
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setAttribute(Qt::WA_InputMethodEnabled);
    // Groups, object info and the event list are set before createPanel() so that they are already
    // there when the panel's content is made.
    panel->setScreenGroup(m_engine.screenGroup());
    panel->setMessageGroup(m_engine.m_messageGroup);
    applyObjectInfo(panel, node);
    applySizePolicy(panel, node);
    applySizeLimits(panel, node);
    applyEventList(panel, node);
    applyVisibility(panel, node);

    const CQuillonWidget::Attributes attributes = node.panelAttributes();
    panel->createPanel(node.integer("type", 0), node.integer("style", 0), &attributes);

    // Connected after createPanel(), so signals sent while the content is being made do not reach
    // the engine.
    QObject::connect(panel, &CQuillonWidget::RenameSignal, &m_engine, &CLayoutImplement::onPanelRenamed);
    // Qt calls receivers in the order of connection: the engine passes the change on to its own
    // listeners before onCmdChanged handles it.
    QObject::connect(panel, &CQuillonWidget::CmdChangedSignal, &m_engine, &CLayoutImplement::CmdChangedSignal);
    QObject::connect(panel, &CQuillonWidget::CmdChangedSignal, &m_engine, &CLayoutImplement::onCmdChanged);
    m_engine.registerPanel(panel);
    return panel;
}

QWidget *CLayoutBuilder::createSwitch(QWidget *parent, const CLayoutNode &node)
{
    QString marginText;
    const QMargins margins =
        node.readText("margin", &marginText) ? LayoutBounds::margins(parseMargins(marginText), "margin") : QMargins();

    auto *bar = new CSwitchEx(parent, orientationFrom(node.integer("orientation", 1)), margins);
    bar->setFocusPolicy(Qt::ClickFocus);
    bar->changeMode(node.integer("mode", 2));
    // A missing, zero or negative size leaves the bar's own item size alone.
    const int size = node.integer("size", 0);
    if (size > 0)
        bar->setItemSize(LayoutBounds::bounded(size, 1, LayoutBounds::MaxSize, "size"));
    applyObjectInfo(bar, node);
    applySizePolicy(bar, node);
    applySizeLimits(bar, node);
    addSwitchItems(bar, node, &m_nodes);
    m_engine.m_switchBars.append(bar);
    return bar;
}

void CLayoutBuilder::addSwitchItems(CSwitchEx *bar, const CLayoutNode &node, CLayoutAssembly::Nodes *nodes)
{
    // A bar filled on its own is a description of its own.
    CLayoutAssembly::Nodes own(&CHostContext::instance().restoreBudget(), QStringLiteral("switch bar"));
    // During a layout build the items draw on that build's count; with a null pointer they are
    // counted for this call alone.
    CLayoutAssembly::Nodes &counted = nodes ? *nodes : own;
    SwitchItem *first = nullptr;
    for (const CLayoutNode &item : node.switchItems()) {
        if (!counted.take())
            continue;
        QString label;
        QString show;
        // Both texts are required. An item lacking one is left out but has already been counted.
        if (!item.readText("label", &label) || !item.readText("show", &show))
            continue;
        // The list is taken now and used on later clicks, when some of the widgets may have been
        // deleted. QPointer turns those into null, which showNamedWidgets passes over.
        QList<QPointer<QObject>> siblings;
        if (QObject *owner = bar->parent()) {
            for (QObject *child : owner->children())
                siblings.append(child);
        }
        const QStringList names = splitNames(show);
        SwitchItem *added = bar->AddNormalSwitch(
            label, [siblings, names] { showNamedWidgets(siblings, names); }, false, nullptr, QString());
        if (!first)
            first = added;
    }
    // This is the first item that was added, not the first described: if the first lacks a label,
    // the second is selected. A bar without items gets no selection.
    if (first)
        bar->SetCurSel(first, true);
}

void CLayoutBuilder::showNamedWidgets(const QList<QPointer<QObject>> &objects, const QStringList &names)
{
    // With the names "chart,list", widgets called chart and list are shown and one called news is
    // hidden, as is a widget without a name. Objects that are not widgets, such as layouts, are
    // left alone.
    for (const QPointer<QObject> &object : objects) {
        auto *widget = qobject_cast<QWidget *>(object.data());
        if (!widget)
            continue;
        if (names.contains(widget->objectName()))
            widget->show();
        else
            widget->hide();
    }
}

QWidget *CLayoutBuilder::createSplitter(QWidget *parent, const CLayoutNode &node, SwitchTable &switches)
{
    const CLayoutAssembly::Level level(m_depth);
    if (level.refused())
        return nullptr;
    // Children are created with the splitter as their parent, not the outer widget, so a switch
    // bar beside the splitter shows or hides it as a whole.
    auto *splitter = new QSplitter(parent);
    for (const CLayoutNode &child : node.children()) {
        if (!m_nodes.take())
            continue;
        QWidget *widget = nullptr;
        // A splitter takes these four kinds only; other children are counted and dropped.
        switch (child.kind()) {
        case Kind::Panel: widget = createPanel(splitter, child); break;
        case Kind::Splitter: widget = createSplitter(splitter, child, switches); break;
        case Kind::ScrollArea: widget = createScrollArea(splitter, child); break;
        case Kind::Widget: widget = createWidget(splitter, child, switches); break;
        default: break;
        }
        if (widget)
            splitter->addWidget(widget);
    }
    applyObjectInfo(splitter, node);
    // This must follow the loop, because the described sizes are applied only if their number
    // equals the count of widgets in the splitter.
    applySplitterAttributes(splitter, node);
    applySizePolicy(splitter, node);
    applySizeLimits(splitter, node);
    applyVisibility(splitter, node);
    // No refresh(): it sizes the children now, polishing each of them, for a view that may
    // never show. The splitter lays them out as it first shows.
    return splitter;
}

QWidget *CLayoutBuilder::createScrollArea(QWidget *parent, const CLayoutNode &)
{
    return new QScrollArea(parent);
}

QWidget *CLayoutBuilder::createWidget(QWidget *parent, const CLayoutNode &node, SwitchTable &switches)
{
    auto *widget = new QWidget(parent, Qt::SubWindow | Qt::FramelessWindowHint);
    // The widget has to exist first, as the children are created with it as their parent. The
    // layout itself is handed over by setLayout() below.
    QLayout *layout = createLayout(widget, node, switches);
    if (!layout) {
        delete widget;
        return nullptr;
    }
    applyObjectInfo(widget, node);
    applySizePolicy(widget, node);
    applySizeLimits(widget, node);
    widget->setLayout(layout);
    return widget;
}

QWidget *CLayoutBuilder::createCaption(QWidget *parent, const CLayoutNode &node, SwitchTable &switches)
{
    auto *bar = new CPanelCaptionBar(parent);
    bar->hideWindowButtons();
    bar->setMultiTitleMode(false);
    bar->addTitle(node.text("text"), QString());
    QString textStyle;
    if (node.readText("textStyle", &textStyle))
        bar->setTitleProperty(textStyle, true);
    // The caption's children are created on the bar itself, so they are its direct children and
    // move and hide with it.
    QLayout *layout = createLayout(bar, node, switches);
    if (!layout) {
        delete bar;
        return nullptr;
    }
    applyObjectInfo(bar, node);
    applySizePolicy(bar, node);
    applySizeLimits(bar, node);
    // The bar's own row holds the title first; the described widgets follow it.
    bar->insertLayoutAfterTitles(layout, 1);
    return bar;
}

// The place is returned at once and the view is made by the function stored in it. The keyguy
// attribute works in reverse: absent or 0 gives true, any other number false.
QWidget *CLayoutBuilder::createWeb(QWidget *parent, const CLayoutNode &node)
{
    // What the element asks is read now; the web view is built later, when its place first
    // shows (CWebViewHolder), as the element describes it.
    const bool keyGuy = node.integer("keyguy", 0) == 0;
    // The stored function may run long after the build, when the container could be gone; the
    // guarded pointer is then null instead of dangling.
    const QPointer<CViewContainer> container(m_engine.container());
    const QString name = node.text("title");
    const Quillon::WebFuncInfo info =
        name.isEmpty() ? Quillon::WebFuncInfo() : CHostContext::instance().systemConfig().getWebFunction(name);
    CWebViewHolder *holder = nullptr;
    // This covers an element without a title as well as a function that has no address.
    if (info.url.empty()) {
        // No page: a bare view, none of the element's attributes.
        holder = new CWebViewHolder(parent, keyGuy, true, [container, keyGuy](CWebViewHolder &place) {
            return new CWebEngineWidget(&place, container, false, keyGuy);
        });
        m_engine.m_webViewHolders.append(holder);
        return holder;
    }
    QUrl url;
    Quillon::ParseWebUrl(info, url);
    bool shown = true;
    node.readBool("show", &shown);
    QStringList events;
    const bool hasEvents = node.readEventList(&events);
    const QPointer<CLayoutImplement> engine(&m_engine);
    // The two groups are copied, so a view made later uses the engine's groups as they were during
    // the build.
    const QByteArray stockPeer = m_engine.screenGroup();
    const QByteArray channelPeer = m_engine.m_messageGroup;
    // Everything is captured by value, because the node and the builder need not exist any more
    // when this runs. Keep references to either out of it.
    holder = new CWebViewHolder(parent, keyGuy, shown, [=](CWebViewHolder &place) {
        auto *web = new CWebEngineWidget(&place, container, false, keyGuy);
        web->load(url);
        web->applyConfig(QJsonObject{{QStringLiteral("title"), name}});
        // The element's object info, size policy and limits, as its place took them.
        web->setObjectName(place.objectName());
        // These are the property names that applyObjectInfo writes; a change there has to be made
        // here too. Reading them from the place, not from the node, also carries over changes made
        // to the holder since the build.
        for (const char *property : {"__panel_title__", "__group_name__"}) {
            const QVariant value = place.property(property);
            if (value.isValid())
                web->setProperty(property, value);
        }
        if (hasEvents)
            web->setProperty("__event__", events);
        web->setSizePolicy(place.sizePolicy());
        web->setMinimumSize(place.minimumSize());
        web->setMaximumSize(place.maximumSize());
        if (!shown)
            web->setExternVisible(false);
        web->setStockPeer(stockPeer);
        web->setChannelPeer(channelPeer);
        if (!place.channelTopic().isEmpty())
            web->setChannelTopic(place.channelTopic());
        // If the engine is gone the view is merely not listed; it is still made and returned to
        // its place.
        if (engine)
            engine->m_webViews.append(web);
        return web;
    });
    // The layout places the holder and finds it by name: it takes what the web view will.
    applyObjectInfo(holder, node);
    applySizePolicy(holder, node);
    applySizeLimits(holder, node);
    // The engine lists the place from now on, and the view in m_webViews only once it has been
    // made.
    m_engine.m_webViewHolders.append(holder);
    return holder;
}

// --- Attribute groups ------------------------------------------------------------------

void CLayoutBuilder::applyObjectInfo(QObject *object, const CLayoutNode &node)
{
    // Takes a QObject because layouts are named this way as well as widgets. An absent attribute
    // leaves its property unset.
    QString text;
    if (node.readText("object", &text))
        object->setObjectName(text);
    if (node.readText("title", &text))
        object->setProperty("__panel_title__", text);
    if (node.readText("group", &text))
        object->setProperty("__group_name__", text);
}

void CLayoutBuilder::applySizePolicy(QWidget *widget, const CLayoutNode &node)
{
    widget->setSizePolicy(node.sizePolicy());
}

void CLayoutBuilder::applySizeLimits(QWidget *widget, const CLayoutNode &node)
{
    // The order matters: a fixed width sets both minimum and maximum, and the later limits then
    // replace one side. With w = 200 and maxw = 300 the width may range from 200 to 300; with w =
    // 200 and minw = 100, from 100 to 200. Heights work the same way.
    int value = 0;
    if (node.readInt("w", &value))
        widget->setFixedWidth(LayoutBounds::size(value, "w"));
    if (node.readInt("minw", &value))
        widget->setMinimumWidth(LayoutBounds::size(value, "minw"));
    if (node.readInt("maxw", &value))
        widget->setMaximumWidth(maximumSize(value, "maxw"));
    if (node.readInt("h", &value))
        widget->setFixedHeight(LayoutBounds::size(value, "h"));
    if (node.readInt("minh", &value))
        widget->setMinimumHeight(LayoutBounds::size(value, "minh"));
    if (node.readInt("maxh", &value))
        widget->setMaximumHeight(maximumSize(value, "maxh"));
}

void CLayoutBuilder::applyEventList(QWidget *widget, const CLayoutNode &node)
{
    QStringList events;
    if (node.readEventList(&events))
        widget->setProperty("__event__", events);
}

void CLayoutBuilder::applyVisibility(QWidget *widget, const CLayoutNode &node)
{
    // Without the attribute the widget is not touched and appears with its parent. An explicit
    // false keeps it hidden when the parent is shown.
    bool show = true;
    if (node.readBool("show", &show))
        widget->setVisible(show);
}

void CLayoutBuilder::applyWebVisibility(CWebEngineWidget *web, const CLayoutNode &node)
{
    bool show = true;
    node.readBool("show", &show);
    if (!show)
        web->setExternVisible(false);
}

void CLayoutBuilder::applyLayoutSpacing(QLayout *layout, const CLayoutNode &node)
{
    int value = 0;
    if (node.readInt("space", &value))
        layout->setSpacing(LayoutBounds::spacing(value, "space"));
    // One number serves all four sides here, while a switch bar's margin is read as text and
    // parsed into separate sides.
    if (node.readInt("margin", &value)) {
        value = LayoutBounds::spacing(value, "margin");
        layout->setContentsMargins(value, value, value, value);
    }
}

void CLayoutBuilder::applySplitterAttributes(QSplitter *splitter, const CLayoutNode &node)
{
    int value = 0;
    bool flag = false;
    if (node.readInt("orientation", &value))
        splitter->setOrientation(orientationFrom(value));
    // Zero or less keeps the handle width given by the style.
    if (node.readInt("handle", &value) && value > 0)
        splitter->setHandleWidth(LayoutBounds::bounded(value, 1, LayoutBounds::MaxSpacing, "handle"));
    if (node.readBool("collapsible", &flag))
        splitter->setChildrenCollapsible(flag);
    if (node.readBool("opaque", &flag))
        splitter->setOpaqueResize(flag);
    QString text;
    // A part that is not a number is read as 0 and still counts as an entry.
    if (node.readText("sizes", &text)) {
        QList<int> sizes;
        const QStringList parts = splitNames(text);
        for (const QString &part : parts)
            sizes.append(LayoutBounds::size(part.toInt(), "sizes"));
        // The sizes "200,300" suit two widgets. If one child was left out the count is 1, the list
        // is ignored and the splitter shares out the space itself.
        if (sizes.size() == splitter->count())
            splitter->setSizes(sizes);
    }
}
