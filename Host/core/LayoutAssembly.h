#pragma once
// One layout of a description being assembled, as every builder of descriptions does it
// (a view's layout, a panel's content): the Qt layout of the described kind, the one
// limit on nesting, the one limit on the nodes of a description, the grid cells a
// description may ask for, and where a built child goes. What each child is, and what
// stands in for one that did not build, stays with the builder.

#include "core/LayoutBounds.h"

#include <QString>

class CRestoreBudget;
class QBoxLayout;
class QGridLayout;
class QLayout;
class QStackedLayout;
class QWidget;

class CLayoutAssembly
{
public:
    enum class Kind { VBox, HBox, Grid, Stacked };

    // A grid child's place; a span of -1 reaches the grid's far edge.
    struct Cell
    {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
    };

    // One level of nested containers for as long as it lives; depth counts the levels of
    // one build. A level beyond LayoutBounds::MaxNesting is refused: the builders recurse
    // once per level.
    class Level
    {
    public:
        explicit Level(int &depth)
            : m_depth(depth)
        {
            ++m_depth;
        }
        ~Level() { --m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
        bool refused() const { return m_depth > LayoutBounds::MaxNesting; }

    private:
        int &m_depth;
    };

    // The nodes one build of a description makes, at every depth: a builder owns one for
    // the build and asks take() before it builds a node (an entry of one of the
    // description's lists, with whatever it holds). Beyond LayoutBounds::MaxNodes a node is
    // not built, nor what it holds; the build's end logs one warning naming the description
    // and how many nodes it left out. Within a restore every node is also one of the
    // restore's (CRestoreBudget::Kind::Node), which bounds the descriptions of a start
    // together; those it refuses, and those left out here, count against the file they came
    // from, so that its first save keeps the whole file aside. A web view costs far more
    // than a node: a node taken that is one asks takeWebView() too, bounded the same way by
    // LayoutBounds::MaxWebViews and CRestoreBudget::Kind::WebView.
    class Nodes
    {
    public:
        // budget: the restore's, or null; description: what the warning names.
        Nodes(CRestoreBudget *budget, const QString &description);
        ~Nodes();
        Nodes(const Nodes &) = delete;
        Nodes &operator=(const Nodes &) = delete;
        // True when one more node may be built (it is counted).
        bool take();
        // True when the node taken may be built as a web view (it is counted); else it is
        // not built.
        bool takeWebView();
        int built() const { return m_built; }
        // Left out by LayoutBounds::MaxNodes, and refused by the restore.
        int leftOut() const { return m_leftOut; }
        int refused() const { return m_refused; }
        int webViews() const { return m_webViews; }
        // Left out by LayoutBounds::MaxWebViews, and refused by the restore (those are among
        // refused() too).
        int webViewsLeftOut() const { return m_webViewsLeftOut; }
        int webViewsRefused() const { return m_webViewsRefused; }

    private:
        CRestoreBudget *m_budget;
        QString m_description;
        int m_built = 0;
        int m_leftOut = 0;
        int m_refused = 0;
        int m_webViews = 0;
        int m_webViewsLeftOut = 0;
        int m_webViewsRefused = 0;
    };

    // A new layout of kind, without parent: the builder hands it on.
    explicit CLayoutAssembly(Kind kind);

    Kind kind() const { return m_kind; }
    QLayout *layout() const { return m_layout; }
    // The layout as its kind's type; null for the other kinds.
    QBoxLayout *box() const;
    QGridLayout *grid() const;
    QStackedLayout *stacked() const;

    // A built child in its place: a box's next item with stretch (bounded to
    // [0, LayoutBounds::MaxStretch]), a grid's item at cell, a stacked layout's next page.
    // A stacked layout takes widgets only: false, and nothing placed, for a layout.
    bool place(QWidget *widget, int stretch, const Cell &cell);
    bool place(QLayout *nested, int stretch, const Cell &cell);

    // Row and column in [0, maxCells), each span -1 or within [1, maxCells]: Qt allocates
    // every row and column up to a cell. A builder may keep its grids smaller.
    static bool isValidCell(const Cell &cell, int maxCells = LayoutBounds::MaxGridCells);

private:
    Kind m_kind;
    QLayout *m_layout = nullptr;
};
