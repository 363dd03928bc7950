/*
 * Keeps the records of a container's views and turns view commands into changes on a fixed view's
 * panels. applyViewCommand merges a command with the one the view holds, gathers panel attributes,
 * lets applyChartCommand rearrange the main panel for type 2, then stores the command, applies the
 * attributes and refreshes focus and title. The records hold mostly raw pointers, so a dying view
 * has to be reported to removeView, by itself or through trackView. Element and template lookups
 * ask an installed function first and the application context's stores otherwise.
 */
#include "views/ViewContainerPrivate.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/ViewTemplateStore.h"
#include "core/WindowHelper.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/LayoutView.h"

#include <QJsonArray>
#include <QWidget>

#include <utility>

namespace {

// The range is half open: 0 and 408 pass, -1 and 409 do not. A command can thus send -1 to leave
// the attribute as it is.
bool inSortRange(int value)
{
    return value >= 0 && value < 409;
}

} // namespace

CViewContainerPrivate::CViewContainerPrivate(CViewContainer *owner)
    : q(owner)
{
}

CViewContainerPrivate::~CViewContainerPrivate()
{
    // This runs in the destructor body, while the member lists still exist, because dying views
    // call back to have themselves removed from them.
    deleteAllViews();
}

// --- Records -------------------------------------------------------------------

void CViewContainerPrivate::pushRecentView(QWidget *view)
{
    if (!view)
        return;
    // Activating the same view twice in a row adds one entry, but A, B, A stays as three, so the
    // order of visits is kept.
    if (!recentViews.isEmpty() && recentViews.last() == view)
        return;
    recentViews.append(view);
    // With ten entries present, an eleventh pushes out the oldest, which stands at the front.
    while (recentViews.size() > MaxRecentViews)
        recentViews.removeFirst();
}

void CViewContainerPrivate::removeView(QWidget *view)
{
    // Called from destructors: compare addresses only, never ask the dying object.
    for (int i = 0; i < viewEntries.size(); ++i) {
        // A view is expected to have one entry here, so the loop stops at the first match; going
        // on after removeAt would also skip an element.
        if (viewEntries.at(i).view == view) {
            viewEntries.removeAt(i);
            break;
        }
    }
    // The map is keyed by label, not by widget, so it is walked to the end and drops each label
    // that leads to this view. erase returns the next iterator, hence no increment in that branch.
    for (auto it = pages.begin(); it != pages.end();) {
        if (it.value() == view)
            it = pages.erase(it);
        else
            ++it;
    }
    webViews.removeOne(view);
    if (homeWebView == view)
        homeWebView = nullptr;
    // The history can hold the same view several times, and a single one left behind would be a
    // dangling pointer.
    recentViews.removeAll(view);
    if (static_cast<QWidget *>(customView) == view)
        customView = nullptr;
}

void CViewContainerPrivate::trackView(QWidget *view)
{
    // destroyed is emitted from the QObject destructor, when the widget part is already gone, so
    // the cast pointer serves as an address to compare and nothing more. Naming the owner as
    // context ends the connection when the owner goes.
    CViewContainer *owner = q;
    QObject::connect(view, &QObject::destroyed, owner,
                     [owner](QObject *object) { owner->removeView(static_cast<QWidget *>(object)); });
}

void CViewContainerPrivate::deleteAllViews()
{
    // Each dying view calls removeView, so every collection is taken out first.
    const QList<ViewEntry> entries = std::exchange(viewEntries, {});
    // The loop runs over the local copy; removeView meanwhile searches the emptied member and
    // cannot disturb the iteration.
    for (const ViewEntry &entry : entries)
        delete entry.view;

    const QMap<QString, QWidget *> pageMap = std::exchange(pages, {});
    for (QWidget *page : pageMap)
        delete page;

    const QList<QWidget *> webs = std::exchange(webViews, {});
    for (QWidget *web : webs)
        delete web;

    const QHash<int, QPointer<QWidget>> dialogs = std::exchange(layoutDialogs, {});
    // A dialog that was deleted earlier has left a null QPointer, and deleting null does nothing.
    for (const QPointer<QWidget> &dialog : dialogs)
        delete dialog.data();

    const QList<QPointer<QWidget>> tools = std::exchange(toolBoxDialogs, {});
    for (const QPointer<QWidget> &dialog : tools) {
        if (!dialog)
            continue;
        // The context is told before the deletion, while the pointer still names a living dialog.
        CHostContext::instance().removeToolBoxDialogGroup(dialog.data());
        delete dialog.data();
    }

    // exchange clears the member before the destructor runs. If the home web view was also listed
    // in webViews, removeView must have cleared homeWebView when it died above, or it would be
    // deleted twice.
    delete std::exchange(customView, nullptr);
    delete std::exchange(homeWebView, nullptr);
    recentViews.clear();
}

QWidget *CViewContainerPrivate::widgetByName(const QString &label) const
{
    // An unknown label gives null and adds no entry to the map.
    return pages.value(label);
}

TiXmlElement *CViewContainerPrivate::viewElement(int type) const
{
    // An installed function replaces the store entirely: a null it returns is handed on, not
    // looked up again in the store. The other lookups below follow the same rule.
    if (lookups.viewElement)
        return lookups.viewElement(type);
    return CHostContext::instance().layouts().viewElement(type);
}

QString CViewContainerPrivate::viewElementFile(int type) const
{
    if (lookups.viewElement)
        return QString();
    return CHostContext::instance().layouts().viewElementFile(type);
}

TiXmlElement *CViewContainerPrivate::dialogElement(int type) const
{
    if (lookups.dialogElement)
        return lookups.dialogElement(type);
    return CHostContext::instance().layouts().dialogElement(type);
}

QJsonObject CViewContainerPrivate::findTemplate(const QString &label) const
{
    if (lookups.findView)
        return lookups.findView(label);
    return CHostContext::instance().templates().findView(label);
}

QString CViewContainerPrivate::templateFile(const QString &label) const
{
    if (lookups.findView)
        return QString();
    return CHostContext::instance().templates().templateFilePath(label);
}

QJsonObject CViewContainerPrivate::findLayout(int type) const
{
    if (lookups.findLayout)
        return lookups.findLayout(type);
    return CHostContext::instance().templates().findLayout(type);
}

// --- View command dispatch -------------------------------------------------------

bool CViewContainerPrivate::isSingleViewType(int type)
{
    // Types not listed, such as 5 or 8, give false, so a new type counts as not single until it is
    // entered here.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 16:
    case 25:
    case 33:
    case 37:
    case 44:
    case 45:
    case 46: return true;
    default: return false;
    }
}

// The outputs are written on a match and otherwise left alone, so the caller has to initialise
// them. code points at a string literal and stays valid. For example, 101 gives market 1 and code
// "000010".
bool CViewContainerPrivate::fixedIndexSecurity(int param1, short &market, const char *&code)
{
    struct Security
    {
        int param1;
        short market;
        const char *code;
    };
    // The numbers 105, 106, 112 and 113 are absent from the table; applyChartCommand leaves those
    // commands to the panels.
    static const Security securities[] = {
        {101, 1, "000010"}, {102, 1, "000001"}, {103, 1, "000002"}, {104, 1, "000003"},
        {107, 0, "399004"}, {108, 0, "399001"}, {109, 0, "399106"}, {110, 0, "399002"},
        {111, 0, "399003"}, {114, 1, "000016"}, {115, 1, "000011"}, {116, 0, "399006"},
        {117, 0, "399005"}, {118, 1, "000015"}, {119, 1, "000300"}, {120, 1, "000905"},
    };
    for (const Security &security : securities) {
        if (security.param1 == param1) {
            market = security.market;
            code = security.code;
            return true;
        }
    }
    return false;
}

// stored starts as the view's present command and is then merged field by field or replaced,
// depending on the type. A return inside the switch skips everything after it, so the stored
// command, the focus and the title stay as they were.
void CViewContainerPrivate::applyViewCommand(CLayoutView *view, const Quillon::ViewCommand &cmd)
{
    Quillon::ViewCommand stored = view->viewCommand();
    PanelAttributeHash attrs;

    switch (cmd.type) {
    case 1:
        // Each field has its own value for "leave alone": -1 here, out of range for param2, other
        // than 1 or 2 for param3, 0 for param4. A command of (-1, 5, 0, 0) therefore sets
        // PanelAttr4007 to 5 and keeps the other three stored fields.
        if (cmd.param1 != -1) {
            attrs.insert(Quillon::PanelAttrGroup, cmd.param1);
            stored.param1 = cmd.param1;
        }
        if (inSortRange(cmd.param2)) {
            attrs.insert(Quillon::PanelAttr4007, cmd.param2);
            stored.param2 = cmd.param2;
        }
        if (cmd.param3 == 1 || cmd.param3 == 2) {
            // The command's 1 becomes true and its 2 becomes false.
            attrs.insert(Quillon::PanelAttr3005, cmd.param3 == 1);
            stored.param3 = cmd.param3;
        }
        if (cmd.param4 != 0) {
            attrs.insert(Quillon::PanelAttr4009, cmd.param4);
            stored.param4 = cmd.param4;
        }
        if (attrs.isEmpty())
            return;
        break;
    case 2:
        // Panels are replaced right here, before attrs is applied at the end, so a newly created
        // panel is already in place when the attributes arrive.
        applyChartCommand(view, cmd, attrs);
        stored = cmd;
        break;
    case 5:
    case 35:
        // The stock comes from the current visit stock, not from the command's parameters.
        attrs.insert(Quillon::PanelAttrStock, stockToJson(Quillon::CurrentVisitStock()));
        stored = cmd;
        break;
    case 8:
        // Asking again for the group already shown ends here, without touching focus or title.
        if (cmd.param1 == -1 || cmd.param1 == stored.param1)
            return;
        attrs.insert(Quillon::PanelAttrGroup, cmd.param1);
        stored = cmd;
        break;
    case 17:
        // With -1 no attribute is sent, yet focus and title are still refreshed below.
        if (cmd.param1 != -1)
            attrs.insert(Quillon::PanelAttr4028, cmd.param1);
        break;
    case 18:
        attrs.insert(Quillon::PanelAttrStockList, stockListToJson(Quillon::CurrentDomainRange()));
        attrs.insert(Quillon::PanelAttrStock, stockToJson(Quillon::CurrentVisitStock()));
        stored = cmd;
        break;
    case 26:
        if (cmd.param1 != -1)
            attrs.insert(Quillon::PanelAttr4029, cmd.param1);
        break;
    case 27:
        // param1 acts as a switch: with 1, param2 goes to the panels and the command is stored;
        // with another value the stored command stays.
        if (cmd.param1 == 1) {
            attrs.insert(Quillon::PanelAttr4022, cmd.param2);
            stored = cmd;
        }
        break;
    case 33:
        // Unlike type 1, values equal to the stored ones are dropped. With (6, 3, 1) stored, a
        // command of (6, 5, 1) sends just PanelAttr4007 = 5, and repeating it returns at the empty
        // check.
        if (cmd.param1 != -1 && cmd.param1 != stored.param1) {
            attrs.insert(Quillon::PanelAttrGroup, cmd.param1);
            stored.param1 = cmd.param1;
        }
        if (inSortRange(cmd.param2) && cmd.param2 != stored.param2) {
            attrs.insert(Quillon::PanelAttr4007, cmd.param2);
            stored.param2 = cmd.param2;
        }
        if ((cmd.param3 == 1 || cmd.param3 == 2) && cmd.param3 != stored.param3) {
            attrs.insert(Quillon::PanelAttr3005, cmd.param3 == 1);
            stored.param3 = cmd.param3;
        }
        if (attrs.isEmpty())
            return;
        break;
    case 37:
        if (cmd.param1 != -1 && cmd.param1 != stored.param1) {
            attrs.insert(Quillon::PanelAttrGroup, cmd.param1);
            stored.param1 = cmd.param1;
        }
        // param2 is sent even when it equals the stored value, so a command with 0 to 408 here
        // does not end at the empty check below.
        if (inSortRange(cmd.param2)) {
            attrs.insert(Quillon::PanelAttr4007, cmd.param2);
            stored.param2 = cmd.param2;
        }
        if ((cmd.param3 == 1 || cmd.param3 == 2) && cmd.param3 != stored.param3) {
            attrs.insert(Quillon::PanelAttr3005, cmd.param3 == 1);
            stored.param3 = cmd.param3;
        }
        if (cmd.param4 != 0 && cmd.param4 != stored.param4) {
            attrs.insert(Quillon::PanelAttr4009, cmd.param4);
            stored.param4 = cmd.param4;
        }
        if (attrs.isEmpty())
            return;
        break;
    default: stored = cmd; break;
    }

    // The command is stored ahead of the title update, since ViewTitle::of reads param1 from the
    // engine's command and would otherwise name the former group.
    view->layoutImplement()->setViewCommand(stored);
    if (!attrs.isEmpty())
        view->setPanelAttributes(attrs);
    // focusWidget is the child that last took the focus within the view, so a panel chosen earlier
    // keeps it and the first panel gets it only when there is none.
    if (!view->focusWidget()) {
        const QList<Quillon::CQuillonWidget *> panels = view->panels();
        if (!panels.isEmpty())
            panels.first()->setFocus();
        else
            view->setFocus();
    }
    view->updateTitle();
}

// The first matching branch wins. What is added to attrs is applied later by applyViewCommand,
// while the panel calls take effect at once.
void CViewContainerPrivate::applyChartCommand(CLayoutView *view, const Quillon::ViewCommand &cmd,
                                              PanelAttributeHash &attrs)
{
    const int p1 = cmd.param1;
    short market = 0;
    const char *code = nullptr;

    if (p1 == 300) {
        showType8Panel(view, cmd.param2, false, false, false);
    } else if (p1 == 5) {
        // This toggles: a view showing type 7 as its main panel, or having a style 10 panel, goes
        // to type 8 with period 4, and any other goes to type 7.
        if (view->findPanel(7, 2) || view->panelByStyle(10))
            showType8Panel(view, 4, false, false, false);
        else
            showType7Panel(view, 0, nullptr, 1);
    } else if (p1 == 8) {
        attrs.insert(Quillon::PanelAttrStock, stockToJson(Quillon::CurrentVisitStock()));
        // The -1 keeps the present period, which the cycle flag then advances by one step.
        showType8Panel(view, -1, true, false, false);
    } else if (p1 == 9) {
        attrs.insert(Quillon::PanelAttrStock, stockToJson(Quillon::CurrentVisitStock()));
        showType8Panel(view, -1, false, true, false);
    } else if (p1 == 46) {
        showType8Panel(view, 4, false, false, true);
    } else if (fixedIndexSecurity(p1, market, code)) {
        showType7Panel(view, market, code, 1);
    } else if (p1 == 501) {
        showType7Panel(view, 0, nullptr, 1);
    } else if (p1 == 502) {
        switchPanelType(view, 5);
    } else if (p1 == 503) {
        switchPanelType(view, 9);
    } else if (p1 == 504) {
        switchPanelType(view, 6);
    } else if (p1 == 505) {
        switchPanelType(view, 4);
    } else if (p1 == 19 || (p1 >= 22 && p1 <= 25) || p1 == 47 || p1 == 105 || p1 == 106 || p1 == 112 || p1 == 113
               || (p1 >= 301 && p1 <= 322) || (p1 >= 506 && p1 <= 508) || (p1 >= 511 && p1 <= 514) || p1 == 601) {
        // Commands the panels handle themselves.
    } else {
        // Commands matched nowhere above end here, and the main panel falls back to type 7 unless
        // it is already 7 or 8.
        showDefaultPanel(view);
    }
}

// Fills stock in both cases; the result tells whether it is the panel's own. On false it is the
// current visit stock, and callers then usually pass it to the whole view as well.
bool CViewContainerPrivate::panelStock(Quillon::CQuillonWidget *panel, Quillon::tagCodeWithName &stock) const
{
    // Starting from the empty stock lets the comparison below tell whether the attribute supplied
    // one.
    Quillon::tagCodeWithName own = CHostContext::instance().emptyStock();
    jsonToStock(panel->panelAttribute(Quillon::PanelAttrStock).toObject(), own);
    if (own == CHostContext::instance().emptyStock()) {
        stock = Quillon::CurrentVisitStock();
        return false;
    }
    stock = own;
    return true;
}

void CViewContainerPrivate::showType8Panel(CLayoutView *view, int mode, bool cycle, bool set3009, bool set3023)
{
    Quillon::CQuillonWidget *main = view->panelByStyle(2);
    if (!main)
        main = view->panelByStyle(10);
    if (!main)
        return;

    PanelAttributeHash set;
    // Without this entry an existing type 8 panel keeps its own period.
    if (mode != -1)
        set.insert(Quillon::PanelAttrPeriod, mode);

    if (main->panelType() == 8) {
        view->setPanelAttributes(set);
    } else {
        // Stock and list are read before createPanel changes the panel's type, so that they can be
        // carried over to the new one.
        const QVector<Quillon::tagCodeWithName> list =
            jsonToStockList(main->panelAttribute(Quillon::PanelAttrStockList).toArray());
        Quillon::tagCodeWithName stock;
        const bool had = panelStock(main, stock);
        set.insert(Quillon::PanelAttrStock, stockToJson(stock));
        set.insert(Quillon::PanelAttrStockList, stockListToJson(list));
        main->createPanel(8, 2, set);
        if (!had)
            view->setPanelAttributes(set);
    }

    // This comes after the switch to type 8, so the period read belongs to the panel now shown.
    // main is used past createPanel and has to survive it. A missing period counts as 0.
    if (cycle)
        main->setPanelAttribute(Quillon::PanelAttrPeriod,
                                cyclePanelMode(main->panelAttribute(Quillon::PanelAttrPeriod).toInt(0)));
    if (set3009)
        main->setPanelAttribute(Quillon::PanelAttr3009, true);
    if (set3023)
        main->setPanelAttribute(Quillon::PanelAttr3023, true);
}

// A null code means keep the present stock. Unlike showType8Panel, there is no fallback to a style
// 10 panel.
void CViewContainerPrivate::showType7Panel(CLayoutView *view, short market, const char *code, int count)
{
    if (Quillon::CQuillonWidget *main = view->panelByStyle(2)) {
        PanelAttributeHash set;
        if (code)
            set.insert(Quillon::PanelAttrStock, stockToJson(market, code));
        // A count of 1 is not sent, so the panel's day count is left as it is.
        if (count > 1)
            set.insert(Quillon::PanelAttrDayCount, count);
        if (main->panelType() == 7) {
            main->setPanelAttributes(set);
        } else {
            // With no stock named, the old panel's stock and list move to the new one; an
            // undefined attribute is skipped, not passed on as a value.
            if (!code) {
                for (Quillon::PanelAttibute id : {Quillon::PanelAttrStock, Quillon::PanelAttrStockList}) {
                    const QJsonValue own = main->panelAttribute(id);
                    if (!own.isUndefined())
                        set.insert(id, own);
                }
            }
            main->createPanel(7, 2, set);
        }
    }
    // This stands outside the main-panel check, so the view learns of the named stock even when it
    // has no style 2 panel.
    if (code)
        view->setPanelAttribute(6001, stockToJson(market, code));
}

void CViewContainerPrivate::switchPanelType(CLayoutView *view, int panelType)
{
    Quillon::CQuillonWidget *main = view->panelByStyle(2);
    if (!main)
        main = view->panelByStyle(10);
    if (!main)
        return;

    // If the type already fits, the panel is kept and just the stock is refreshed.
    if (main->panelType() != panelType) {
        Quillon::tagCodeWithName stock;
        const bool had = panelStock(main, stock);
        PanelAttributeHash set;
        set.insert(Quillon::PanelAttrStock, stockToJson(stock));
        main->createPanel(panelType, 2, set);
        if (!had)
            view->setPanelAttributes(set);
    }
    view->refreshStock();
}

void CViewContainerPrivate::showDefaultPanel(CLayoutView *view)
{
    Quillon::CQuillonWidget *main = view->panelByStyle(2);
    if (!main)
        return;

    Quillon::tagCodeWithName stock;
    const int type = main->panelType();
    // Types 7 and 8 stay as they are; another type is replaced by 7 with the stock carried over.
    if (type != 8 && type != 7) {
        const bool had = panelStock(main, stock);
        PanelAttributeHash set;
        set.insert(Quillon::PanelAttrStock, stockToJson(stock));
        main->createPanel(7, 2, set);
        if (!had)
            view->setPanelAttributes(set);
    } else if (!panelStock(main, stock)) {
        view->setPanelAttribute(6001, stockToJson(stock));
    }
}

// --- New views -------------------------------------------------------------------

CLayoutView *CViewContainerPrivate::newView() const
{
    // viewParent is a QPointer, so if that widget has been deleted the view is built without a
    // parent.
    auto *view = new CLayoutView(q, viewParent);
    view->hide();
    return view;
}

CLayoutEditWidget *CViewContainerPrivate::newPageView() const
{
    // The screen group goes in at construction, so it has to be set before the page is made.
    auto *page = new CLayoutEditWidget(screenGroup, q, viewParent);
    page->hide();
    return page;
}
