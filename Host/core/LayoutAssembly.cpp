/*
 * Creates one Qt layout of a chosen kind, puts built children into it, and counts the nodes and
 * web views of a build. The kind fixed at construction decides which of box(), grid() and
 * stacked() is non-null, and both place() overloads choose their Qt call by that. The counts
 * belong to Nodes, whose destructor reports what was left out once the build ends.
 */
#include "core/LayoutAssembly.h"

#include "core/RestoreBudget.h"

#include <QBoxLayout>
#include <QDebug>
#include <QGridLayout>
#include <QStackedLayout>

CLayoutAssembly::Nodes::Nodes(CRestoreBudget *budget, const QString &description)
    : m_budget(budget)
    , m_description(description)
{
}

// The budget is used here, so it must outlive this object.
CLayoutAssembly::Nodes::~Nodes()
{
    if (m_leftOut > 0)
        qWarning().noquote() << QStringLiteral("%1: %2 layout nodes not built, nor what they hold (at most %3 in one "
                                               "description)")
                                    .arg(m_description)
                                    .arg(m_leftOut)
                                    .arg(LayoutBounds::MaxNodes);
    if (m_webViewsLeftOut > 0)
        qWarning().noquote() << QStringLiteral("%1: %2 web views not built (at most %3 in one description)")
                                    .arg(m_description)
                                    .arg(m_webViewsLeftOut)
                                    .arg(LayoutBounds::MaxWebViews);
    // The restore tells the file's part, and keeps the file aside before its next save when
    // its store writes what was built.
    if (m_budget) {
        // Only what the description's own limits left out is passed on; what the budget's take()
        // refused is not.
        m_budget->drop(CRestoreBudget::Kind::Node, m_leftOut);
        m_budget->drop(CRestoreBudget::Kind::WebView, m_webViewsLeftOut);
    }
}

bool CLayoutAssembly::Nodes::take()
{
    // The description's own limit comes first, so a node beyond it takes nothing from the budget.
    // With no budget, 1003 calls give 1000 built and 3 left out.
    if (m_built >= LayoutBounds::MaxNodes) {
        ++m_leftOut;
        return false;
    }
    if (m_budget && !m_budget->take(CRestoreBudget::Kind::Node)) {
        ++m_refused;
        return false;
    }
    ++m_built;
    return true;
}

// The node was already counted by take() and stays in m_built even when the web view is refused
// here.
bool CLayoutAssembly::Nodes::takeWebView()
{
    if (m_webViews >= LayoutBounds::MaxWebViews) {
        ++m_webViewsLeftOut;
        return false;
    }
    if (m_budget && !m_budget->take(CRestoreBudget::Kind::WebView)) {
        ++m_refused;
        ++m_webViewsRefused;
        return false;
    }
    ++m_webViews;
    return true;
}

CLayoutAssembly::CLayoutAssembly(Kind kind)
    : m_kind(kind)
{
    switch (kind) {
    case Kind::VBox: m_layout = new QVBoxLayout; break;
    case Kind::HBox: m_layout = new QHBoxLayout; break;
    case Kind::Grid: m_layout = new QGridLayout; break;
    case Kind::Stacked: m_layout = new QStackedLayout; break;
    }
}

QBoxLayout *CLayoutAssembly::box() const
{
    // The cast relies on m_kind matching the class made in the constructor; both box kinds derive
    // from QBoxLayout.
    return m_kind == Kind::VBox || m_kind == Kind::HBox ? static_cast<QBoxLayout *>(m_layout) : nullptr;
}

QGridLayout *CLayoutAssembly::grid() const
{
    return m_kind == Kind::Grid ? static_cast<QGridLayout *>(m_layout) : nullptr;
}

QStackedLayout *CLayoutAssembly::stacked() const
{
    return m_kind == Kind::Stacked ? static_cast<QStackedLayout *>(m_layout) : nullptr;
}

// Boxes alone use stretch, where 300 becomes 255, and grids alone use cell. The cell goes to Qt as
// given, so test it with isValidCell first.
bool CLayoutAssembly::place(QWidget *widget, int stretch, const Cell &cell)
{
    if (QBoxLayout *row = box())
        row->addWidget(widget, LayoutBounds::bounded(stretch, 0, LayoutBounds::MaxStretch, "stretch"));
    else if (QGridLayout *cells = grid())
        cells->addWidget(widget, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    else
        stacked()->addWidget(widget);
    return true;
}

// On false no layout has taken nested, so it is still the caller's to place or delete.
bool CLayoutAssembly::place(QLayout *nested, int stretch, const Cell &cell)
{
    if (QBoxLayout *row = box())
        row->addLayout(nested, LayoutBounds::bounded(stretch, 0, LayoutBounds::MaxStretch, "stretch"));
    else if (QGridLayout *cells = grid())
        cells->addLayout(nested, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    else
        return false;
    return true;
}

bool CLayoutAssembly::isValidCell(const Cell &cell, int maxCells)
{
    // Spans of 0 and -2 fail. With maxCells 256, row 255 passes and row 256 does not.
    const auto validSpan = [maxCells](int span) { return span == -1 || (span >= 1 && span <= maxCells); };
    return cell.row >= 0 && cell.column >= 0 && cell.row < maxCells && cell.column < maxCells && validSpan(cell.rowSpan)
           && validSpan(cell.columnSpan);
}
