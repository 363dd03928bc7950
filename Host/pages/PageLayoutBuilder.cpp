/*
 * Turns the JSON nodes of a page description into panels, spacer widgets, layouts and splitters.
 * buildLaidOut() fills a box layout and hands nested nodes to buildLayout() and buildSplitter(),
 * which recurse into each other; buildFree() creates panels that no layout holds. Panels come from
 * the factory passed in, which may return null. All the builders draw on one node budget, and
 * layouts and splitters share one nesting counter, so mixing them gains no extra depth.
 * countFree() works out what buildFree() would take without building anything.
 */
#include "pages/PageLayoutBuilder.h"

#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/LayoutNode.h"
#include "core/ViewTemplateStore.h"
#include "pages/PageLayoutWriter.h"
#include "pages/PanelLimits.h"
#include "panels/PanelContentBuilder.h"
#include "panels/PanelDescription.h"
#include "panels/PanelEditor.h"

#include <QBoxLayout>
#include <QDebug>
#include <QSplitter>
#include <QVariant>

#include <algorithm>
#include <utility>

using namespace PanelDescription;

namespace {

// A page's grid is smaller than a view's: imported pages must not blow up its cell tables.
constexpr int kMaxGridCells = 100;

const QString kTarget = QStringLiteral("target");
const QString kContent = QStringLiteral("content");
const QString kLayoutAttributeKey = QStringLiteral("layout_attribute");
const QString kPanelTarget = QStringLiteral("panel_editor");
const QString kWidgetTarget = QStringLiteral("widget");

// A negative stretch becomes 0 and a large one stops at MaxStretch. buildSplitter() relies on this
// upper bound to keep its pixel sizes in range.
int stretchValue(const QJsonObject &object)
{
    return std::clamp(intValue(object, QStringLiteral("stretch")), 0, LayoutBounds::MaxStretch);
}

// A loose test that only picks the branch; layoutKind() then wants an exact name. A target such as
// "flow_layout" passes here, but buildLayout() returns null for it.
bool isLayoutTarget(const QString &target)
{
    return target.contains(QLatin1String("layout"));
}

// Also a substring test. buildSplitter() makes any match horizontal except the exact
// "vertical_splitter".
bool isSplitterTarget(const QString &target)
{
    return target.contains(QLatin1String("splitter"));
}

// Leaves *kind untouched when it returns false, so the caller must check the result before using
// it.
bool layoutKind(const QString &target, CLayoutAssembly::Kind *kind)
{
    using Kind = CLayoutAssembly::Kind;
    if (target == QLatin1String("horizontal_layout"))
        *kind = Kind::HBox;
    else if (target == QLatin1String("vertical_layout"))
        *kind = Kind::VBox;
    else if (target == QLatin1String("grid_layout"))
        *kind = Kind::Grid;
    else if (target == QLatin1String("stacked_layout"))
        *kind = Kind::Stacked;
    else
        return false;
    return true;
}

// Stores the attributes as a dynamic property under the name the page writer declares. Null is
// accepted because a nested splitter may have been refused.
void keepLayoutAttribute(QObject *object, const QJsonObject &attribute)
{
    if (object && !attribute.isEmpty())
        object->setProperty(CPageLayoutWriter::builtAttributeProperty, QVariant::fromValue(attribute));
}

void warnTooDeep()
{
    qWarning() << "page description nested too deeply; the rest of that branch is skipped";
}

QWidget *createWidget(QWidget *parent)
{
    // Takes up space only: a "widget" node never has content of its own.
    return new QWidget(parent, Qt::SubWindow | Qt::FramelessWindowHint);
}

} // namespace

// The budget comes in by reference, so the caller sees what was used. Each splitter copies the
// edited callback into its connection, so a later drag does not need the builder.
CPageLayoutBuilder::CPageLayoutBuilder(QWidget *page, CLayoutAssembly::Nodes &nodes, PanelFactory panels,
                                       std::function<void()> edited)
    : m_page(page)
    , m_nodes(nodes)
    , m_panels(std::move(panels))
    , m_edited(std::move(edited))
{
}

// Stretch is read from the node itself here, whereas buildLayout() and buildSplitter() read it
// from the child's layout attributes.
void CPageLayoutBuilder::buildLaidOut(const QJsonArray &items, QBoxLayout *layout)
{
    for (const QJsonValue &value : items) {
        // An item refused by the budget is skipped with everything below it; the loop still asks
        // for each remaining sibling.
        if (!m_nodes.take())
            continue;
        const QJsonObject node = value.toObject();
        const QString target = stringValue(node, kTarget);
        const int stretch = stretchValue(node);
        if (target == kPanelTarget) {
            if (CPanelEditor *panel = m_panels(m_page, node, true))
                layout->addWidget(panel, stretch);
        } else if (target == kWidgetTarget) {
            layout->addWidget(createWidget(m_page), stretch);
        } else if (isLayoutTarget(target)) {
            if (QLayout *built = buildLayout(m_page, node))
                layout->addLayout(built, stretch);
        } else if (isSplitterTarget(target)) {
            if (QSplitter *splitter = buildSplitter(m_page, node))
                layout->addWidget(splitter, stretch);
        }
    }
}

// The factory's last argument is false here and true wherever a layout or splitter receives the
// panel.
void CPageLayoutBuilder::buildFree(const QJsonArray &items)
{
    const CViewTemplateStore &templates = CHostContext::instance().templates();
    for (const QJsonValue &value : items) {
        // The node is taken before the copy is resolved, so an item that resolves to nothing still
        // costs one. countFree() counts the same way.
        if (!m_nodes.take())
            continue;
        const QJsonObject panel = templates.resolveCopyObject(value.toObject());
        if (panel.isEmpty())
            continue;
        m_panels(m_page, panel, false);
    }
}

// Must stay in step with buildFree(). Three items, one resolving to nothing and the others holding
// 4 and 6 content nodes, give 2 panels and 3 + 4 + 6 = 13 nodes. No value means that counting
// cannot answer for the page.
std::optional<CPageLayoutBuilder::Takes> CPageLayoutBuilder::countFree(const QJsonArray &items)
{
    if (items.size() > LayoutBounds::MaxNodes)
        return std::nullopt;
    const CViewTemplateStore &templates = CHostContext::instance().templates();
    Takes takes;
    takes.counts.pages = 1;
    takes.counts.nodes = items.size();
    for (const QJsonValue &value : items) {
        const QJsonObject panel = templates.resolveCopyObject(value.toObject());
        if (panel.isEmpty())
            continue;
        // A panel with limits of its own ends the count: no total is given for the page, not even
        // a partial one.
        if (CPanelLimits::hasLimits(panel))
            return std::nullopt;
        const int nodes =
            CPanelContentBuilder::nodeCount(CLayoutNode::panelContent(objectValue(panel, QStringLiteral("content"))));
        if (nodes < 0 || nodes > LayoutBounds::MaxNodes)
            return std::nullopt;
        ++takes.counts.panels;
        takes.counts.nodes += nodes;
        // Tallied by view type: two panels of the same type make its entry 2.
        ++takes.open[intValue(panel, QStringLiteral("viewtype"))];
    }
    return takes;
}

// Returns null only for a branch nested too deeply or an unknown kind; a layout whose children
// were all skipped is still returned.
QLayout *CPageLayoutBuilder::buildLayout(QWidget *parent, const QJsonObject &node)
{
    // A named local, so that the guard spans the recursive calls below.
    const CLayoutAssembly::Level level(m_nesting);
    if (level.refused()) {
        warnTooDeep();
        return nullptr;
    }
    CLayoutAssembly::Kind kind;
    if (!layoutKind(stringValue(node, kTarget), &kind))
        return nullptr;
    CLayoutAssembly assembly(kind);

    const QJsonArray content = arrayValue(node, kContent);
    for (const QJsonValue &value : content) {
        if (!m_nodes.take())
            continue;
        const QJsonObject child = value.toObject();
        const QString childTarget = stringValue(child, kTarget);
        const QJsonObject attribute = objectValue(child, kLayoutAttributeKey);
        const bool isPanel = childTarget == kPanelTarget;
        const bool isWidget = childTarget == kWidgetTarget;
        const bool isSplitter = !isPanel && !isWidget && isSplitterTarget(childTarget);
        // A stacked layout holds widgets only, so a layout nested in one is skipped, while a
        // splitter, being a widget, is accepted.
        const bool isLayout = !isPanel && !isWidget && !assembly.stacked() && isLayoutTarget(childTarget);
        if (!isPanel && !isWidget && !isLayout && !isSplitter)
            continue;

        // Row and column default to -1 so that a missing position is not taken for cell 0,0; spans
        // default to a single cell. The check comes before anything is created, so a rejected
        // child leaves no stray widget on the page.
        CLayoutAssembly::Cell cell;
        cell.row = intValue(attribute, QStringLiteral("row"), -1);
        cell.column = intValue(attribute, QStringLiteral("col"), -1);
        cell.rowSpan = intValue(attribute, QStringLiteral("row_span"), 1);
        cell.columnSpan = intValue(attribute, QStringLiteral("col_span"), 1);
        // A child without a usable cell has no place in the grid: it is not built at all.
        if (assembly.grid() && !CLayoutAssembly::isValidCell(cell, kMaxGridCells))
            continue;

        QWidget *widget = nullptr;
        QLayout *nested = nullptr;
        if (isPanel) {
            widget = m_panels(parent, child, true);
        } else if (isWidget) {
            widget = createWidget(parent);
        } else if (isLayout) {
            nested = buildLayout(parent, child);
        } else {
            widget = buildSplitter(parent, child);
        }
        // At most one of the two is set. Both are null when the factory or a nested build gave
        // nothing, and the child then takes no place.
        if (!widget && !nested)
            continue;
        if (!isPanel)
            keepLayoutAttribute(widget ? static_cast<QObject *>(widget) : nested, attribute);

        // Bounded here as the page's other stretches are, without a warning.
        if (widget)
            assembly.place(widget, stretchValue(attribute), cell);
        else
            assembly.place(nested, stretchValue(attribute), cell);
    }
    return assembly.layout();
}

// Children are created with the splitter as parent. Null is returned only when the nesting is too
// deep; a splitter without children is still returned.
QSplitter *CPageLayoutBuilder::buildSplitter(QWidget *parent, const QJsonObject &node)
{
    const CLayoutAssembly::Level level(m_nesting);
    if (level.refused()) {
        warnTooDeep();
        return nullptr;
    }
    const QString target = stringValue(node, kTarget);
    auto *splitter = new QSplitter(parent);
    splitter->setLineWidth(2);
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(true);
    splitter->setOpaqueResize(false);
    splitter->setOrientation(target == QLatin1String("vertical_splitter") ? Qt::Vertical : Qt::Horizontal);
    // Only the user's drags of a handle report a move; the sizes set below do not.
    QObject::connect(splitter, &QSplitter::splitterMoved, m_page, [edited = m_edited] { edited(); });
    if (node.contains(QStringLiteral("object")))
        splitter->setObjectName(stringValue(node, QStringLiteral("object")));

    const CViewTemplateStore &templates = CHostContext::instance().templates();
    QList<int> stretches;
    const QJsonArray content = arrayValue(node, kContent);
    for (const QJsonValue &value : content) {
        if (!m_nodes.take())
            continue;
        // Resolved first, so that the target, attributes and content all come from the resolved
        // object.
        const QJsonObject child = templates.resolveCopyObject(value.toObject());
        const QJsonObject attribute = objectValue(child, kLayoutAttributeKey);
        const QString childTarget = stringValue(child, kTarget);
        QWidget *widget = nullptr;
        if (childTarget == kPanelTarget) {
            widget = m_panels(splitter, child, true);
        } else if (childTarget == kWidgetTarget) {
            widget = createWidget(splitter);
            keepLayoutAttribute(widget, attribute);
        } else if (isSplitterTarget(childTarget)) {
            widget = buildSplitter(splitter, child);
            keepLayoutAttribute(widget, attribute);
        } else {
            // Anything else, a layout included, is left out here, though its node has already been
            // taken.
            continue;
        }
        if (!widget)
            continue;
        // Recorded only for a child that is really added, so that the stretches line up with the
        // splitter's own indexes.
        stretches.append(stretchValue(attribute));
        splitter->addWidget(widget);
        // The handle is looked up after addWidget(), since a handle comes with its widget: index 1
        // on the second child disables the one between the first two. A missing index gives -1,
        // for which QSplitter returns null. The zero width applies to the whole splitter, not just
        // to this handle.
        if (!boolValue(attribute, QStringLiteral("enable"), true)) {
            if (QSplitterHandle *handle = splitter->handle(intValue(attribute, QStringLiteral("index"), -1)))
                handle->setEnabled(false);
            splitter->setHandleWidth(0);
        }
    }

    // Done after the loop because saved sizes go to the children by position. When the key is
    // present, the stretches are not used.
    if (node.contains(QStringLiteral("splitter_state"))) {
        splitter->restoreState(LayoutBounds::splitterState(
            QByteArray::fromBase64(stringValue(node, QStringLiteral("splitter_state")).toUtf8())));
    } else if (!stretches.isEmpty()) {
        // The unit is the largest minimum hint along the splitter's direction. With hints of 80
        // and 120 and stretches of 1 and 3, it is 120 and the sizes are 120 and 360; QSplitter
        // then fits them to its real length by their ratio.
        int unit = 0;
        for (int i = 0; i < splitter->count(); ++i) {
            const QSize hint = splitter->widget(i)->minimumSizeHint();
            unit = std::max(unit, splitter->orientation() == Qt::Horizontal ? hint.width() : hint.height());
        }
        // The cap keeps unit times the largest stretch within QWIDGETSIZE_MAX.
        unit = std::clamp(unit, 0, QWIDGETSIZE_MAX / LayoutBounds::MaxStretch);
        QList<int> sizes;
        for (int stretch : qAsConst(stretches))
            sizes.append(unit * stretch);
        splitter->setSizes(sizes);
    }
    return splitter;
}
