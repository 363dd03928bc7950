#pragma once
// Builds the widgets of a layout description for a layout engine, from XML and JSON
// alike: every element is read through a CLayoutNode, which knows where the two
// formats differ. The panels and web views built are registered with the engine and
// its slots; the engine's own entries (create_layout, createPanel, ...) lead here.

#include "core/LayoutNode.h"
#include "views/LayoutImplement.h"

class CWebEngineWidget;
class QLayout;
class QObject;
class QSplitter;
class QWidget;

class CLayoutBuilder
{
public:
    using SwitchTable = CLayoutImplement::SwitchTable;

    explicit CLayoutBuilder(CLayoutImplement &engine);
    // Adds the nodes it built to the engine's.
    ~CLayoutBuilder();
    CLayoutBuilder(const CLayoutBuilder &) = delete;
    CLayoutBuilder &operator=(const CLayoutBuilder &) = delete;

    // Null when the node yields no layout; the layout has no parent yet.
    QLayout *createLayout(QWidget *parent, const CLayoutNode &node, SwitchTable &switches);
    QWidget *createPanel(QWidget *parent, const CLayoutNode &node);
    QWidget *createSwitch(QWidget *parent, const CLayoutNode &node);
    QWidget *createSplitter(QWidget *parent, const CLayoutNode &node, SwitchTable &switches);
    QWidget *createScrollArea(QWidget *parent, const CLayoutNode &node);
    QWidget *createWidget(QWidget *parent, const CLayoutNode &node, SwitchTable &switches);
    QWidget *createCaption(QWidget *parent, const CLayoutNode &node, SwitchTable &switches);
    QWidget *createWeb(QWidget *parent, const CLayoutNode &node);

    // Attribute groups shared by several elements.
    static void applyObjectInfo(QObject *object, const CLayoutNode &node);
    static void applySizePolicy(QWidget *widget, const CLayoutNode &node);
    static void applySizeLimits(QWidget *widget, const CLayoutNode &node);
    static void applyEventList(QWidget *widget, const CLayoutNode &node);
    static void applyVisibility(QWidget *widget, const CLayoutNode &node);
    static void applyWebVisibility(CWebEngineWidget *web, const CLayoutNode &node);
    static void applyLayoutSpacing(QLayout *layout, const CLayoutNode &node);
    static void applySplitterAttributes(QSplitter *splitter, const CLayoutNode &node);
    // nodes: the build's, when the bar is one of its nodes; each item is a node.
    static void addSwitchItems(Quillon::CSwitchEx *bar, const CLayoutNode &node,
                               CLayoutAssembly::Nodes *nodes = nullptr);
    // The action of a switch item: widgets named in names are shown, the others hidden.
    static void showNamedWidgets(const QList<QPointer<QObject>> &objects, const QStringList &names);

private:
    CLayoutImplement &m_engine;
    // Containers being built around the current element (CLayoutAssembly::Level).
    int m_depth = 0;
    // The nodes of this build: a builder builds one description.
    CLayoutAssembly::Nodes m_nodes;
};
