#pragma once
// Builds the items of a page description into its page: free panels, or on a self-adapting
// page its panels, plain widgets, layouts and splitters at any depth, each child keeping the
// "layout_attribute" it was built with for CPageLayoutWriter, its inverse. Every node taken
// counts against the load's nodes, and layouts and splitters stop at the nesting limit. The
// panels themselves are the page's to build: the builder asks for them.

#include "core/IMainWindow.h"
#include "core/LayoutAssembly.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

class CPanelEditor;
class QBoxLayout;
class QLayout;
class QSplitter;
class QWidget;

class CPageLayoutBuilder
{
public:
    // The page's panel built from a panel description into parent, embedded in a layout or
    // splitter or free on the page; null when refused.
    using PanelFactory = std::function<CPanelEditor *(QWidget *parent, const QJsonObject &panel, bool embedded)>;

    // page: the parent of the items built into its own layout, and what the splitters' drags
    // are told to while it lives; edited: the user dragged a splitter's handle.
    CPageLayoutBuilder(QWidget *page, CLayoutAssembly::Nodes &nodes, PanelFactory panels, std::function<void()> edited);

    // A self-adapting page's items, into its own layout.
    void buildLaidOut(const QJsonArray &items, QBoxLayout *layout);
    // A page's free panels.
    void buildFree(const QJsonArray &items);

    // What building a page's free panels takes from a restore, nothing built: the page, a node
    // for each item, a panel for each that resolves and the nodes of each panel's content; and
    // the panels it opens by type. None when only a build can tell: items past the node bound,
    // or a panel with a tool limit, which is checked against what is open as it is built.
    struct Takes
    {
        ArrangementCounts counts;
        PanelOpenCounts open;
    };
    static std::optional<Takes> countFree(const QJsonArray &items);

private:
    QLayout *buildLayout(QWidget *parent, const QJsonObject &node);
    QSplitter *buildSplitter(QWidget *parent, const QJsonObject &node);

    QWidget *m_page;
    CLayoutAssembly::Nodes &m_nodes;
    PanelFactory m_panels;
    std::function<void()> m_edited;
    // Layouts and splitters being built around the current node (CLayoutAssembly::Level).
    int m_nesting = 0;
};
