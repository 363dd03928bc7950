/*
 * Decides whether a panel, or a page's free panels, would go past the tool limits written in the
 * panel descriptions, and words the refusal. The caller passes in the counts of what is open;
 * nothing is opened or stored here. One panel is checked against those counts directly, while a
 * page is played through item by item on a running count, using the same check. The resulting
 * refusal carries the kind, limit and count from which the two message functions build their
 * texts, one for a single tool and one for a whole page.
 */
#include "pages/PanelLimits.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/RestoreBudget.h"
#include "core/ViewTemplateStore.h"
#include "panels/PanelDescription.h"

#include <QJsonArray>

#include <algorithm>

using namespace PanelDescription;

namespace {

// The counts are kept by panel type, so their sum is the number of tools of whatever type: 2 of
// one type and 1 of another give 3.
int countSum(const PanelOpenCounts &counts)
{
    int sum = 0;
    for (int value : counts)
        sum += value;
    return sum;
}

} // namespace

// The counts must not yet include the panel being checked, hence the >= and the + 1: with
// AllOpenNum 2 and 2 of its type open, it is refused with 3 reached. A limit of 0 or less does not
// bind. The totals over all types are tried before those of the panel's own type, and the first
// limit hit decides the kind.
CPanelLimits::LimitRefusal CPanelLimits::checkLimits(const QJsonObject &panel, const PanelOpenCounts &all,
                                                     const PanelOpenCounts &page)
{
    LimitRefusal refusal;
    refusal.type = intValue(panel, QStringLiteral("viewtype"));
    refusal.label = stringValue(panel, QStringLiteral("label"));
    // A reference, so each condition below stores the limit it tests into the refusal. With no
    // refusal it is left holding the last one read, so the kind, not the limit, tells whether the
    // panel was refused.
    int &limit = refusal.limit;
    if ((limit = intValue(panel, QStringLiteral("AllFrameOpenNum"))) > 0 && countSum(all) >= limit) {
        refusal.kind = LimitRefusal::AllFrames;
        refusal.reached = countSum(all) + 1;
    } else if ((limit = intValue(panel, QStringLiteral("OneWidgetOpenNum"))) > 0 && countSum(page) >= limit) {
        refusal.kind = LimitRefusal::Page;
        refusal.reached = countSum(page) + 1;
    } else if ((limit = intValue(panel, QStringLiteral("AllOpenNum"))) > 0 && all.value(refusal.type) >= limit) {
        refusal.kind = LimitRefusal::AllOfType;
        refusal.reached = all.value(refusal.type) + 1;
    } else if ((limit = intValue(panel, QStringLiteral("OpenNum"))) > 0 && page.value(refusal.type) >= limit) {
        refusal.kind = LimitRefusal::PageOfType;
        refusal.reached = page.value(refusal.type) + 1;
    }
    return refusal;
}

CPanelLimits::LimitRefusal CPanelLimits::checkPageLimits(const QJsonObject &page, const PanelOpenCounts &all)
{
    // The free panels as setConfigure builds them; a self-adapting page's are embedded and
    // never counted.
    if (boolValue(page, QStringLiteral("self_adaption"), false))
        return LimitRefusal();
    const CViewTemplateStore &templates = CHostContext::instance().templates();
    const QJsonArray items = pageItems(page);
    PanelOpenCounts added;
    LimitRefusal first;
    for (const QJsonValue &value : qAsConst(items)) {
        // An item that resolves to nothing would open no panel, so it takes no part in the counts.
        const QJsonObject panel = templates.resolveCopyObject(value.toObject());
        if (panel.isEmpty())
            continue;
        // The program's counts as they would stand when this panel's turn comes: what is open now
        // plus the page's earlier panels. The page's own counts start from zero.
        PanelOpenCounts program = all;
        for (auto it = added.constBegin(); it != added.constEnd(); ++it)
            program[it.key()] += it.value();
        // The first refusal is kept, but the loop runs on so that added ends up holding the whole
        // page.
        if (!first)
            first = checkLimits(panel, program, added);
        // Refused panels are counted too. With 2 of a type open, AllOpenNum 3 and a page of 3
        // more, the second panel is refused with 4 reached; the switch below raises that to 2 + 3
        // = 5.
        ++added[intValue(panel, QStringLiteral("viewtype"))];
    }
    // The count the whole page would reach, not only its first panel over the limit.
    switch (first.kind) {
    case LimitRefusal::None: break;
    case LimitRefusal::AllFrames: first.reached = countSum(all) + countSum(added); break;
    case LimitRefusal::Page: first.reached = countSum(added); break;
    case LimitRefusal::AllOfType: first.reached = all.value(first.type) + added.value(first.type); break;
    case LimitRefusal::PageOfType: first.reached = added.value(first.type); break;
    }
    return first;
}

namespace {

// The panel nodes in a self-adapting page's content, as far down as a page builds.
int embeddedPanels(const QJsonArray &nodes, int depth)
{
    // The page's items are depth 0, so panels at depth MaxNesting still count and anything deeper
    // does not. This also bounds the recursion, however deep the description goes.
    if (depth > LayoutBounds::MaxNesting)
        return 0;
    int count = 0;
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        // A panel ends the descent: content inside its own description is not searched.
        if (stringValue(node, QStringLiteral("target")) == QLatin1String("panel_editor"))
            ++count;
        else
            count += embeddedPanels(arrayValue(node, QStringLiteral("content")), depth + 1);
    }
    return count;
}

} // namespace

QJsonArray CPanelLimits::pageItems(const QJsonObject &page)
{
    const QJsonArray items = arrayValue(page, QStringLiteral("items"));
    if (!items.isEmpty())
        return items;
    // The "items" key may hold a string instead of an array, naming an array kept by the template
    // store. With neither, the page has no items.
    const QString copy = stringValue(page, QStringLiteral("items"));
    return copy.isEmpty() ? items : CHostContext::instance().templates().copyArray(copy);
}

bool CPanelLimits::hasLimits(const QJsonObject &panel)
{
    // These are the four keys checkLimits reads; a limit added there must be added here too, or a
    // panel carrying it alone would pass as unlimited.
    for (const char *key : {"AllFrameOpenNum", "OneWidgetOpenNum", "AllOpenNum", "OpenNum"}) {
        if (intValue(panel, QLatin1String(key)) > 0)
            return true;
    }
    return false;
}

int CPanelLimits::panelCount(const QJsonObject &page)
{
    const CViewTemplateStore &templates = CHostContext::instance().templates();
    const QJsonArray items = pageItems(page);
    int count = 0;
    if (boolValue(page, QStringLiteral("self_adaption"), false)) {
        // Embedded nodes are counted by their target without resolving copies, unlike the free
        // panels below.
        count = embeddedPanels(items, 0);
    } else {
        for (const QJsonValue &value : qAsConst(items)) {
            if (!templates.resolveCopyObject(value.toObject()).isEmpty())
                ++count;
        }
    }
    // The answer stops at the page bound, so a result equal to it can also stand for more.
    return std::min(count, int(CRestoreBudget::MaxPagePanels));
}

QString CPanelLimits::limitMessage(const LimitRefusal &refusal)
{
    const QString limit = QString::number(refusal.limit);
    const QString label = LayoutBounds::shownName(refusal.label);
    switch (refusal.kind) {
    // No refusal falls through to the empty string at the end.
    case LimitRefusal::None: break;
    case LimitRefusal::AllFrames: return tr("程序只允许打开%1个工具！").arg(limit);
    case LimitRefusal::Page: return tr("当前页签只允许打开%1个工具！").arg(limit);
    case LimitRefusal::AllOfType: return tr("面板中只允许打开%1个%2！").arg(limit, label);
    case LimitRefusal::PageOfType: return tr("当前页签只允许打开%1个%2！").arg(limit, label);
    }
    return QString();
}

void CPanelLimits::warnLimit(QWidget *parent, const LimitRefusal &refusal)
{
    // Call with an actual refusal: for the kind None the message would be empty.
    CHostContext::instance().prompts().warn(parent, tr("面板"), limitMessage(refusal));
}

QString CPanelLimits::pageLimitReason(const LimitRefusal &refusal)
{
    const QString label = LayoutBounds::shownName(refusal.label);
    switch (refusal.kind) {
    case LimitRefusal::None: break;
    case LimitRefusal::AllFrames:
        return tr("程序只允许打开%1个工具，加上这一页将有%2个。").arg(refusal.limit).arg(refusal.reached);
    case LimitRefusal::Page:
        return tr("一个页签只允许打开%1个工具，这一页有%2个。").arg(refusal.limit).arg(refusal.reached);
    case LimitRefusal::AllOfType:
        // The arg overload taking several strings fills all places in one pass, so a label that
        // itself contains "%3" is shown as it is, where chained calls would replace it. It takes
        // strings only, hence the numbers converted first.
        return tr("程序只允许打开%1个%2，加上这一页将有%3个。")
            .arg(QString::number(refusal.limit), label, QString::number(refusal.reached));
    case LimitRefusal::PageOfType:
        return tr("一个页签只允许打开%1个%2，这一页有%3个。")
            .arg(QString::number(refusal.limit), label, QString::number(refusal.reached));
    }
    return QString();
}
