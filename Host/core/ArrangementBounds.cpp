/*
 * Compares what is open plus what is to be added with fixed limits and turns the first excess into
 * a message. The counts come from CHostContext::arrangement, which sums them over the registered
 * windows; check judges these totals and checkPage a single page. Both only compute a Refusal,
 * while refused joins the two results and shows the box, so callers must ask it before they build
 * anything.
 */
#include "core/ArrangementBounds.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/RestoreBudget.h"

ArrangementCounts &ArrangementCounts::operator+=(const ArrangementCounts &other)
{
    // A new field needs a line here and a row in check: CHostContext::arrangement sums the windows
    // through this operator, and a field left out would stay 0 in the total.
    frames += other.frames;
    views += other.views;
    pages += other.pages;
    panels += other.panels;
    dialogs += other.dialogs;
    nodes += other.nodes;
    return *this;
}

CArrangementBounds::Refusal CArrangementBounds::check(const ArrangementCounts &open, const ArrangementCounts &added)
{
    using Kind = Refusal::Kind;
    // The order of the rows decides which figure is named when an addition passes several.
    // PagePanels has no row because ArrangementCounts keeps no figure per page.
    const struct
    {
        Kind kind;
        int open;
        int added;
        int limit;
    } figures[] = {
        {Kind::Frames, open.frames, added.frames, CRestoreBudget::MaxFrames},
        {Kind::Views, open.views, added.views, CRestoreBudget::MaxViews},
        {Kind::Pages, open.pages, added.pages, CRestoreBudget::MaxPages},
        {Kind::Panels, open.panels, added.panels, MaxPanelsOnPages},
        {Kind::Dialogs, open.dialogs, added.dialogs, CRestoreBudget::MaxDialogs},
        {Kind::Nodes, open.nodes, added.nodes, CRestoreBudget::MaxNodes},
    };
    for (const auto &figure : figures) {
        // A limit may be reached but not passed: with a limit of 8, 6 open and 2 added fit, while
        // 7 open and 2 added give a Refusal whose reached is 9. A figure with nothing added is
        // skipped, even when it is already past its limit.
        if (figure.added > 0 && figure.open + figure.added > figure.limit)
            return Refusal{figure.kind, figure.limit, figure.open + figure.added};
    }
    return Refusal();
}

CArrangementBounds::Refusal CArrangementBounds::checkPage(int onPage, int added)
{
    if (added > 0 && onPage + added > CRestoreBudget::MaxPagePanels)
        return Refusal{Refusal::PagePanels, CRestoreBudget::MaxPagePanels, onPage + added};
    return Refusal();
}

QString CArrangementBounds::reason(const Refusal &refusal)
{
    switch (refusal.kind) {
    case Refusal::None: break;
    case Refusal::Frames:
        return tr("一个方案最多%1个窗口，这样将有%2个。").arg(refusal.limit).arg(refusal.reached);
    case Refusal::Views:
        return tr("一个方案最多%1个视图，这样将有%2个。请先关闭一个视图。").arg(refusal.limit).arg(refusal.reached);
    case Refusal::Pages:
        return tr("一个方案最多%1个自定义页，这样将有%2个。请先关闭一个页。").arg(refusal.limit).arg(refusal.reached);
    case Refusal::Panels:
        return tr("一个方案的页最多%1个面板，这样将有%2个。请先关闭一个面板。").arg(refusal.limit).arg(refusal.reached);
    case Refusal::PagePanels:
        return tr("一个页最多%1个面板，这样将有%2个。").arg(refusal.limit).arg(refusal.reached);
    case Refusal::Nodes:
        return tr("一个方案的视图和面板最多由%1个布局节点组成，这样将有%2个。请先关闭一个视图或面板。")
            .arg(refusal.limit)
            .arg(refusal.reached);
    case Refusal::Dialogs:
        return tr("一个方案最多%1个浮动窗口，这样将有%2个。请先关闭一个浮动窗口。")
            .arg(refusal.limit)
            .arg(refusal.reached);
    }
    return QString();
}

bool CArrangementBounds::refused(QWidget *parent, const QString &title, const QString &action,
                                 const ArrangementCounts &added, const Refusal &page)
{
    CHostContext &context = CHostContext::instance();
    Refusal refusal = check(context.arrangement(), added);
    // The page's result counts only when the totals fit, so one addition brings up one box at
    // most.
    if (!refusal)
        refusal = page;
    if (!refusal)
        return false;
    // The two-argument form of arg fills both places in one pass, so a "%1" inside action is not
    // taken for a place to fill.
    context.prompts().warn(parent, title, tr("无法%1：%2").arg(action, reason(refusal)));
    return true;
}

bool CArrangementBounds::refused(QWidget *parent, const QString &title, const QString &action,
                                 const ArrangementCounts &added)
{
    return refused(parent, title, action, added, Refusal());
}
