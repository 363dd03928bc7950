#pragma once
// The content of a panel (CPanelEditor) built from the "content" of its panel
// description: framework quote and UI panels, trade panels, nested layouts, stacked
// pages and tab widgets, each wired to the page's groups and the panel's inner group,
// and written back as a description again. Every element built keeps the element it
// was built from, so that what the panel did not change is written back as it was read.
// Elements are read through the layout node reader (CLayoutNode::panelContent).

#include "core/LayoutNode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace Quillon {
class CQuillonWidget;
}
class CPanelEditor;
class QLayout;
class QObject;
class QTabWidget;
class QWidget;

class CPanelContentBuilder
{
public:
    // description: what a warning about the build names (the panel).
    CPanelContentBuilder(CPanelEditor &panel, const QString &description);
    // Adds the nodes it built to the panel's.
    ~CPanelContentBuilder();
    CPanelContentBuilder(const CPanelContentBuilder &) = delete;
    CPanelContentBuilder &operator=(const CPanelContentBuilder &) = delete;

    // Null for an unsupported layout kind or a tree nested too deep.
    QLayout *createLayout(QWidget *parent, const CLayoutNode &node);
    QWidget *createQuote(QWidget *parent, const CLayoutNode &node);
    QWidget *createUI(QWidget *parent, const CLayoutNode &node);
    QWidget *createTrade(QWidget *parent, const CLayoutNode &node);
    QWidget *createLayoutWidget(QWidget *parent, const CLayoutNode &node);
    QTabWidget *createTabWidget(QWidget *parent, const CLayoutNode &node);

    // The nodes a build of a panel's content takes from its budget, known without building
    // it; -1 when only a build can tell (a kind or layout it does not know, a tree nested
    // deeper than a build goes).
    static int nodeCount(const CLayoutNode &content);

    // The element and layout attribute keys, applied to one object.
    static void readObjectAttribute(const CLayoutNode &node, QObject *target);
    static void readGeometryAttribute(const CLayoutNode &node, QWidget *widget);
    static void readPolicyAttribute(const CLayoutNode &node, QWidget *widget);
    // The three above, as every content widget of a description reads them.
    static void readWidgetAttributes(const CLayoutNode &node, QWidget *widget);
    static void readLayoutAttribute(const CLayoutNode &node, QLayout *layout);

    // The description of a built widget or layout as it stands now; innerUuid names the
    // panel's chart lines in the framework's store.
    static QJsonObject widgetConfigure(QWidget *widget, const QByteArray &innerUuid);
    static QJsonObject layoutConfigure(QObject *object, const QByteArray &innerUuid);

private:
    enum class Place { Stacked, Grid, HBox, VBox, Tab };
    QWidget *buildItem(QWidget *parent, const CLayoutNode &item, Place place, QLayout **nested);
    QWidget *createPlaceholder(QWidget *parent, const CLayoutNode &node);
    // A framework panel with the element's attributes, groups and caption bar; the
    // inner group only when asked.
    Quillon::CQuillonWidget *createFrameworkPanel(QWidget *parent, const CLayoutNode &node,
                                                  const PanelAttributes &attributes, bool innerGroup);

    CPanelEditor &m_panel;
    // Containers being built around the current element.
    int m_nesting = 0;
    // The nodes of this build: a builder builds one panel's content.
    CLayoutAssembly::Nodes m_nodes;
};
