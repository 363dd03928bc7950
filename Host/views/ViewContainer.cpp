/*
 * Opens, finds, records and closes the views a container owns: fixed views matched by command,
 * pages matched by label, one custom view, web views, and dialogs. The open calls look for an
 * existing view before they build one, while the restore calls build from saved JSON and skip the
 * messages a user's opening may raise. The records sit in the private object behind d, including
 * the list of recent views whose last entry goBack takes as the current one. New views are
 * announced with viewCreated and brought forward with viewActivated, so the slots on those signals
 * do the placing. A refused or failed build returns null and leaves no record behind.
 */
#include "views/ViewContainer.h"

#include "core/ArrangementBounds.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LayoutNode.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelLimits.h"
#include "panels/PanelEditor.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "ToolBox/ToolboxSet.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainerPrivate.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineWidget.h"

#include <QDebug>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QStringList>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWidget>

#include <optional>

namespace {

// One string in three roles: the prefix of a page name, the label written over the chosen
// template's own, and the test in restoreEditWidget. Saved pages carry it as their label, so a
// changed text would no longer match them.
const QString kVisualTrading = QStringLiteral("可视化交易");

// The templates behind "可视化交易,n", n counting from 1.
const QStringList &visualTradingTemplates()
{
    // The order is part of the page names: "可视化交易,2" takes index 1, "稳步买卖". Reordering the list
    // would make existing names open other templates.
    static const QStringList names{QStringLiteral("定价买卖"), QStringLiteral("稳步买卖"), QStringLiteral("拉升买卖"),
                                   QStringLiteral("低位买卖"), QStringLiteral("回调买卖")};
    return names;
}

} // namespace

CViewContainer::CViewContainer(QObject *parent)
    : CAbstractViewContainer(parent)
    , d(new CViewContainerPrivate(this))
{
    // A page of its own is found by its template's name, which a rename changes.
    QObject::connect(&CHostContext::instance().templates(), &CViewTemplateStore::viewRenameEnd, this,
                     [this](const QString &oldLabel, const QString &newLabel) {
                         // A page already filed under the new label keeps its place, since
                         // inserting over it would drop it from the record while it is still open.
                         if (oldLabel == newLabel || d->pages.contains(newLabel))
                             return;
                         // take gives null when no page is open under the old label, so renaming a
                         // template that is not in use changes nothing here.
                         if (QWidget *page = d->pages.take(oldLabel))
                             d->pages.insert(newLabel, page);
                     });
}

CViewContainer::~CViewContainer()
{
    // Views dying now call removeView; they must find no half-destroyed record.
    CViewContainerPrivate *record = d;
    record->deleteAllViews();
    // Cleared before the delete, so that removeView and screenGroup, which test d, do nothing with
    // the record while it is being destroyed.
    d = nullptr;
    delete record;
}

void CViewContainer::setViewParent(QWidget *parent)
{
    // Read at the moment a web view is made or the formula dialog opens; web views made earlier
    // keep the parent they were given.
    d->viewParent = parent;
}

QWidget *CViewContainer::viewParent() const
{
    return d->viewParent;
}

void CViewContainer::setScreenGroup(const QByteArray &group)
{
    d->screenGroup = group;
}

QByteArray CViewContainer::screenGroup() const
{
    // Unlike viewParent, this getter tests d, so it can still be asked while the destructor is
    // deleting the record and then gives an empty array.
    return d ? d->screenGroup : QByteArray();
}

void CViewContainer::setLookups(const Lookups &lookups)
{
    d->lookups = lookups;
}

// --- Fixed views -------------------------------------------------------------

QWidget *CViewContainer::openView(const Quillon::ViewCommand &cmd)
{
    // findView has already applied the command and activated the view, so nothing is left to do
    // when it returns one.
    if (QWidget *view = findView(cmd))
        return view;
    return createView(cmd, true);
}

// More than a lookup: a match is given the command, activated and retitled. Types that
// isSingleViewType accepts match on type alone, so asking for such a type with param1 2 reuses the
// view opened with param1 1. Other types need the whole command to be equal.
QWidget *CViewContainer::findView(const Quillon::ViewCommand &cmd)
{
    CLayoutView *view = nullptr;
    const bool single = CViewContainerPrivate::isSingleViewType(cmd.type);
    for (ViewEntry &entry : d->viewEntries) {
        if (single ? entry.cmd.type == cmd.type : entry.cmd == cmd) {
            // The record takes the new parameters too, because restoreLayoutView compares whole
            // commands and could otherwise miss this view and build a second one.
            if (single)
                entry.cmd = cmd;
            view = entry.view;
            break;
        }
    }
    if (!view)
        return nullptr;

    // Applied before the activation, so that slots on viewActivated meet a view that already has
    // the requested command.
    d->applyViewCommand(view, cmd);
    activateView(view);
    view->updateTitle();
    return view;
}

// The opening made outside a saved scheme: restoring is false, so makeView applies its limits, may
// warn the user and tells the scheme store.
CLayoutView *CViewContainer::createView(const Quillon::ViewCommand &cmd, bool front)
{
    return makeView(cmd, front, false);
}

// Builds a fixed view from its layout element in stages: count check, build, web view and node
// checks, then announcement and record. restoring is true when restoreLayoutView asks, which skips
// the refusals here and the notice to the scheme store. Null means that the layout could not be
// built or the view was refused.
CLayoutView *CViewContainer::makeView(const Quillon::ViewCommand &cmd, bool front, bool restoring)
{
    TiXmlElement *element = d->viewElement(cmd.type);
    // The name its element gives, as written; the type where it gives none.
    const auto viewName = [element, &cmd] {
        const QString written = element ? CLayoutNode(element).text("name") : QString();
        return LayoutBounds::shownName(written.isEmpty() ? QString::number(cmd.type) : written);
    };
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    // One the user opens past the views a start builds is refused before it is built.
    if (!restoring && !budget.isRestoring() && CLayoutView::keptInScheme(cmd)) {
        // Just the view itself can be counted here. Its layout nodes are unknown until loadXml has
        // run, so they get a second check after the build. Views that are not kept in the scheme
        // skip both.
        ArrangementCounts added;
        added.views = 1;
        if (CArrangementBounds::refused(d->promptParent(), tr("打开视图"), tr("打开视图“%1”").arg(viewName()), added))
            return nullptr;
    }
    // From here until viewCreated is emitted, every early return has to delete the view, because
    // no record holds it yet.
    auto *view = d->newView();
    CLayoutImplement *engine = view->layoutImplement();
    // Within a restore, what the layout loses is the layout file's, not the scheme's that
    // lists the view: the file's store keeps every element whole.
    std::optional<CRestoreBudget::Scope> layoutFile;
    const QString file = budget.isRestoring() ? d->viewElementFile(cmd.type) : QString();
    // The optional lets the scope outlive this if: it stays open until makeView returns and so
    // covers the build below. Outside a restore the file name is empty and no scope is opened.
    if (!file.isEmpty())
        layoutFile.emplace(budget, CRestoreBudget::Source::File, file);
    bool built = false;
    const int webViewsBefore = CWebViewHolder::placesAlive();
    const std::function<void()> build = [this, &built, engine, element, view, &cmd] {
        // A type without an element stops at the first operand, so loadXml is not called with
        // null, and built stays false.
        built = element && engine->loadXml(cmd.type, element, view);
        if (!built)
            return;
        // Connected before the command is applied. A change signalled during that call finds no
        // entry yet in onViewCmdChanged and is passed over; the entry appended later holds the
        // command as requested.
        QObject::connect(view, &CLayoutView::CmdChangedSignal, this, &CViewContainer::onViewCmdChanged,
                         Qt::UniqueConnection);
        d->applyViewCommand(view, cmd);
    };
    // A view made for a saved scheme is built and given its command as no edit of the user's;
    // one the user opens, as part of the opening.
    restoring ? engine->setUp(build) : engine->opening(build);
    if (!built) {
        delete view;
        return nullptr;
    }
    // A start builds at most the restore's web views: one the user opens past them is
    // refused here, or the next start would leave out what was saved. Counted from the places
    // the view built (its web views wait for their turn), so that nested layouts count too.
    const int webViews = CWebViewHolder::placesAlive();
    // The count must have grown and be past the limit. With the limit already reached, a view that
    // adds one web view is refused, while one that adds none still opens.
    if (!restoring && webViews > webViewsBefore && webViews > CRestoreBudget::MaxWebViews) {
        delete view;
        CHostContext::instance().prompts().warn(
            d->promptParent(), tr("打开视图"),
            tr("无法打开视图“%1”：程序同时最多打开%2个网页视图，打开它将有%3个。请先关闭一个含网页的视图。")
                .arg(viewName())
                .arg(CRestoreBudget::MaxWebViews)
                .arg(webViews));
        return nullptr;
    }
    // Nor past the layout nodes a start builds, known once built; the view is not counted yet.
    if (!restoring && !budget.isRestoring() && CLayoutView::keptInScheme(cmd)) {
        ArrangementCounts added;
        added.nodes = engine->builtNodes();
        if (CArrangementBounds::refused(d->promptParent(), tr("打开视图"), tr("打开视图“%1”").arg(viewName()), added)) {
            delete view;
            return nullptr;
        }
    }
    if (!restoring)
        CHostContext::instance().schemes().viewOpened();
    // The refusals all lie above this point, so a view that slots have heard of is not taken back.
    // The entry is appended afterwards: a slot that reads viewEntries during this signal does not
    // see the view yet.
    emit viewCreated(view, front);
    // This list is what findView and restoreLayoutView search and what onViewCmdChanged updates. A
    // view missing from it would be built a second time when asked for again.
    d->viewEntries.append(ViewEntry{cmd, view});
    if (front)
        activateView(view);
    view->updateTitle();
    // The log names the file; the user hears of the view from its window.
    if (engine->webViewsLeftOut() > 0 || engine->webViewsRefused() > 0) {
        // Recorded before the signal, so that a slot may call takeLeftOutWebViews at once. The
        // name is kept as a fallback for a view whose window has no title.
        d->leftOutWebViews.append({view, viewName(), engine->webViewsLeftOut(), engine->webViewsRefused()});
        emit webViewsLeftOut();
    }
    return view;
}

// The counterpart of createView for layouts described in JSON: findLayout supplies the
// description, and an empty one means there is nothing to build.
CLayoutView *CViewContainer::createViewFromJson(const Quillon::ViewCommand &cmd, bool front)
{
    const QJsonObject layout = d->findLayout(cmd.type);
    if (layout.isEmpty())
        return nullptr;
    auto *view = d->newView();
    if (!view->layoutImplement()->loadJson(cmd.type, layout, view)) {
        delete view;
        return nullptr;
    }
    QObject::connect(view, &CLayoutView::CmdChangedSignal, this, &CViewContainer::onViewCmdChanged,
                     Qt::UniqueConnection);

    // viewCreated goes out before the command is applied, the reverse of makeView's order, so a
    // slot cannot count on the command's parameters here.
    emit viewCreated(view, front);
    d->applyViewCommand(view, cmd);
    d->viewEntries.append(ViewEntry{cmd, view});
    if (front)
        activateView(view);
    view->updateTitle();
    return view;
}

// The recent list is updated before the signal, so a slot that calls goBack finds this view as the
// last entry.
void CViewContainer::activateView(QWidget *view)
{
    d->pushRecentView(view);
    emit viewActivated(view);
}

// The result tells whether the view is a fixed one, not whether any attribute took effect.
bool CViewContainer::setViewPanelAttributes(QWidget *view, const PanelAttributeHash &attributes)
{
    auto *layoutView = qobject_cast<CLayoutView *>(view);
    if (!layoutView)
        return false;
    layoutView->setPanelAttributes(attributes);
    return true;
}

// Emits the signal without touching the recent list, which sets it apart from activateView.
bool CViewContainer::notifyViewActivated(QWidget *view)
{
    emit viewActivated(view);
    return true;
}

// Keeps the entry in step with what the view now shows. It relies on sender(), so it must run as a
// slot of the view's signal. After param1 goes from 1 to 2, findView matches the view on 2 and no
// longer on 1, unless its type matches alone; the type itself stays as opened.
void CViewContainer::onViewCmdChanged(int param1, int param2, int param3, int param4)
{
    QObject *view = sender();
    for (ViewEntry &entry : d->viewEntries) {
        if (entry.view == view) {
            entry.cmd.param1 = param1;
            entry.cmd.param2 = param2;
            entry.cmd.param3 = param3;
            entry.cmd.param4 = param4;
            return;
        }
    }
}

// --- Custom pages ------------------------------------------------------------

QWidget *CViewContainer::openEditWidget(const QString &page)
{
    if (QWidget *widget = findEditWidget(page))
        return widget;
    return openNewEditWidget(page, true);
}

QWidget *CViewContainer::findEditWidget(const QString &page)
{
    // "name" finds a page by its label; "name,index" finds it by the part before the comma and
    // passes the index on. "可视化交易,3" looks for "可视化交易" and announces 3.
    const QStringList parts = page.split(QLatin1Char(','));
    if (parts.size() == 1) {
        QWidget *widget = d->widgetByName(page);
        if (widget)
            activateView(widget);
        return widget;
    }

    QWidget *widget = d->widgetByName(parts.at(0));
    if (!widget)
        return nullptr;
    // An unreadable index reads as 0.
    const int index = parts.at(1).toInt();
    // activateView is not used here because the index has to be announced between its two steps:
    // listeners should know the index before the page comes forward.
    d->pushRecentView(widget);
    emit viewAttributeChanged(widget, index);
    emit viewActivated(widget);
    return widget;
}

// Adds the notice to the scheme store. restoreEditWidget calls makeEditWidget directly, so that a
// restored page is not reported as a new opening.
CLayoutEditWidget *CViewContainer::openNewEditWidget(const QString &page, bool front)
{
    CLayoutEditWidget *widget = makeEditWidget(page, front);
    if (widget)
        CHostContext::instance().schemes().viewOpened();
    return widget;
}

// Builds a page from a template. A plain name is the template's own; a name with a comma is built
// from the part before it, or for "可视化交易" from the numbered template. The full name is kept as the
// view id, whereas the record uses the label.
CLayoutEditWidget *CViewContainer::makeEditWidget(const QString &page, bool front)
{
    const QStringList parts = page.split(QLatin1Char(','));
    // The template the page is built from: "可视化交易,n" names the n-th of its own, from 1.
    QString templateLabel = parts.at(0);
    if (parts.size() > 1 && parts.at(0) == kVisualTrading) {
        bool ok = false;
        const int n = parts.at(1).toInt(&ok, 10);
        // "可视化交易,5" takes index 4, the last of the list. 0, 6 or text that is no number gives an
        // empty label, so at() is not called out of range.
        templateLabel =
            ok && n >= 1 && n <= visualTradingTemplates().size() ? visualTradingTemplates().at(n - 1) : QString();
    }
    // What a template's page loses is the template file's. The store writes back every
    // template whole, so the file is only named: a page built in part marks it when saved
    // over its template (CPageTemplateActions::saveAsUserTemplate).
    const QString templateFile = templateLabel.isEmpty() ? QString() : d->templateFile(templateLabel);
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    // One the user opens past what a start builds is refused before it is built.
    const bool userOpens = !budget.isRestoring();
    // Called once the description is known and before a widget exists, so a refusal has nothing to
    // undo. The panels are counted from the description. During a restore it lets everything pass,
    // as the restore has its own budget.
    const auto refused = [this, userOpens](const QJsonObject &description) {
        if (!userOpens)
            return false;
        ArrangementCounts added;
        added.views = 1;
        added.pages = 1;
        added.panels = CPanelLimits::panelCount(description);
        const QString name = LayoutBounds::shownName(description.value(QStringLiteral("label")).toString());
        return CArrangementBounds::refused(d->promptParent(), tr("打开视图"), tr("打开视图“%1”").arg(name), added);
    };
    // Declared outside the if so that the scope is still open when setConfigure runs in either
    // branch below.
    std::optional<CRestoreBudget::Scope> templateScope;
    if (!templateFile.isEmpty())
        templateScope.emplace(budget, CRestoreBudget::Source::File, templateFile);
    if (parts.size() == 1) {
        const QJsonObject description = d->findTemplate(page);
        if (description.isEmpty() || refused(description))
            return nullptr;
        auto *widget = d->newPageView();
        widget->setConfigure(description);
        widget->setViewId(page);
        emit viewCreated(widget, front);
        // Filed under the label the widget reports rather than the name asked for, because that is
        // the key the rename handler moves.
        d->pages.insert(widget->label(), widget);
        d->trackView(widget);
        if (front)
            activateView(widget);
        return widget;
    }

    // A name that ends in its comma, such as "name,", carries no index and opens nothing.
    if (parts.at(1).isEmpty())
        return nullptr;

    QJsonObject description;
    if (parts.at(0) == kVisualTrading) {
        if (!templateLabel.isEmpty())
            description = d->findTemplate(templateLabel);
        // Replaces the chosen template's own label, so that the page goes by the name
        // findEditWidget looks for, whichever number was asked.
        description.insert(QStringLiteral("label"), kVisualTrading);
    } else {
        description = d->findTemplate(parts.at(0));
    }
    if (description.isEmpty() || refused(description))
        return nullptr;

    QElapsedTimer timer;
    timer.start();
    auto *widget = d->newPageView();
    widget->setConfigure(description);
    widget->setViewId(page);
    // nsecsElapsed divided by 1e6 gives milliseconds: 2500000 is logged as 2.50ms.
    qCDebug(lcHostViews).noquote() << "viewContainer load:"
                                   << QStringLiteral("%1ms").arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 2);
    emit viewCreated(widget, front);
    d->pages.insert(widget->label(), widget);
    d->trackView(widget);
    if (front)
        d->pushRecentView(widget);
    return widget;
}

// Builds the page from the description as given, without looking up a template. front is just
// passed on with viewCreated; restoreEditWidget emits viewActivated itself.
QWidget *CViewContainer::openEditWidgetFromJson(const QJsonObject &description, bool front)
{
    if (description.isEmpty())
        return nullptr;
    auto *widget = d->newPageView();
    widget->setConfigure(description);
    emit viewCreated(widget, front);
    d->pages.insert(widget->label(), widget);
    d->trackView(widget);
    return widget;
}

// --- Schemes -----------------------------------------------------------------

QWidget *CViewContainer::restoreLayoutView(const QJsonObject &scheme, bool front)
{
    Quillon::ViewCommand cmd;
    jsonToViewCommand(scheme.value(QStringLiteral("cmd")).toObject(), cmd);
    // A view already open with the same command is returned as it stands: the saved scheme is not
    // applied to it.
    for (const ViewEntry &entry : qAsConst(d->viewEntries)) {
        if (entry.cmd == cmd) {
            CLayoutView *view = entry.view;
            if (front)
                emit viewActivated(view);
            return view;
        }
    }
    CLayoutView *view = makeView(cmd, front, true);
    // Applied after makeView has given the view its command, so the saved state is laid over what
    // the command set.
    if (view)
        view->restoreScheme(scheme);
    return view;
}

QWidget *CViewContainer::restoreEditWidget(const QJsonObject &description, bool front)
{
    const QString label = description.value(QStringLiteral("label")).toString();
    QWidget *widget = d->widgetByName(label);
    // The budget is charged just for a page that has to be built; one already open under this
    // label is reused without a charge.
    if (!widget) {
        // A page of its own, counted with the workspace's pages.
        if (!CHostContext::instance().restoreBudget().take(CRestoreBudget::Kind::Page))
            return nullptr;
        // The label alone does not tell which numbered template such a page came from, so it is
        // rebuilt from the saved description. Other pages are built afresh from the template of
        // that label, and the rest of their description is not used.
        if (label == kVisualTrading)
            widget = openEditWidgetFromJson(description, front);
        else
            widget = makeEditWidget(label, front);
    }
    if (front && widget)
        emit viewActivated(widget);
    return widget;
}

CLayoutEditView *CViewContainer::switchToCustomView(const QJsonObject &pages, bool front)
{
    // There is one custom view per container, made on the first call. Later calls load their pages
    // into the same view, so the count check applies to the first opening alone.
    if (!d->customView) {
        // The user's first opening: a view with one page.
        if (!CHostContext::instance().restoreBudget().isRestoring()) {
            ArrangementCounts added;
            added.views = 1;
            added.pages = 1;
            if (CArrangementBounds::refused(d->promptParent(), tr("打开视图"),
                                            tr("打开视图“%1”").arg(CLayoutEditView::tr("自定义面板")), added))
                return nullptr;
        }
        // The cast gives null when the container's parent is not a widget, and the view then
        // starts without a parent.
        d->customView = new CLayoutEditView(this, qobject_cast<QWidget *>(parent()));
        d->trackView(d->customView);
        emit viewCreated(d->customView, front);
    }
    qCDebug(lcHostScheme).noquote() << "switchToCustomView:" << QJsonDocument(pages).toJson(QJsonDocument::Compact);
    d->customView->loadPages(pages);
    if (front)
        emit viewActivated(d->customView);
    return d->customView;
}

CLayoutEditView *CViewContainer::customView() const
{
    return d->customView;
}

// --- Web views ---------------------------------------------------------------

bool CViewContainer::isAllowedWebUrl(const QString &url)
{
    // Only the scheme matters here; the web view itself is lenient with the rest.
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    // An empty address is not valid and is refused here.
    if (!parsed.isValid())
        return false;
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mrlo"),
                                     QStringLiteral("mrlossl"), QStringLiteral("mrlofile")};
    // An address written without a scheme has an empty one, which is not in the list, so it is
    // refused rather than guessed at.
    return allowed.contains(parsed.scheme().toLower());
}

QWidget *CViewContainer::openWebView(const QJsonObject &config, bool front)
{
    const QString webKey = QStringLiteral("web");
    const QString urlKey = QStringLiteral("url");
    if (!config.contains(webKey) && config.contains(urlKey)) {
        const QString url = config.value(urlKey).toString();
        if (!isAllowedWebUrl(url)) {
            // The address may carry tokens: name only its scheme.
            HOST_REPEATED_WARNING(d->warnings, QStringLiteral("openWebView: refused an address with scheme ")
                                                   + QUrl(url.trimmed()).scheme().left(32));
            return nullptr;
        }
    }

    auto *web = new CWebEngineWidget(d->viewParent, this, false, true);
    if (!config.isEmpty())
        web->applyConfig(config);
    d->webViews.append(web);
    d->trackView(web);
    d->pushRecentView(web);
    emit viewCreated(web, front);
    if (front)
        emit viewActivated(web);
    return web;
}

QWidget *CViewContainer::findWebViewByTitle(const QJsonObject &config)
{
    const QString title = config.value(QStringLiteral("title")).toString();
    // An empty title would match a web view that has no title yet, so it counts as not found.
    if (title.isEmpty())
        return nullptr;
    for (QWidget *widget : qAsConst(d->webViews)) {
        if (widget->windowTitle() != title)
            continue;
        auto *web = qobject_cast<CWebEngineWidget *>(widget);
        // Navigation is asynchronous: one jump to the first entry, never a loop of back().
        if (web && web->history()->count() > 1 && web->history()->currentItemIndex() > 0)
            web->history()->goToItem(web->history()->itemAt(0));
        emit viewActivated(widget);
        return widget;
    }
    return nullptr;
}

// The view comes forward whatever front says: a found one is activated by findWebViewByTitle, and
// a new one is opened with true.
QWidget *CViewContainer::openWebViewByTitle(const QJsonObject &config, bool front)
{
    Q_UNUSED(front)
    if (QWidget *web = findWebViewByTitle(config))
        return web;
    return openWebView(config, true);
}

QWidget *CViewContainer::openF10View(bool front)
{
    Q_UNUSED(front)
    return nullptr;
}

QObject *CViewContainer::homeWebView() const
{
    return d->homeWebView;
}

// --- Dialogs -----------------------------------------------------------------

QWidget *CViewContainer::openLayoutDialog(int dialogType, const PanelAttributeHash &attrs)
{
    if (dialogType == LayoutDialogType::Formula) {
        // The scope covers the popup call and ends on return. The null that follows means there is
        // no dialog to hand over, not that opening failed.
        const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
        Quillon::PopupFormularDialog(d->viewParent);
        return nullptr;
    }
    // One dialog per type: the open one is returned as it is, and attrs are not applied to it.
    if (QWidget *open = d->layoutDialogs.value(dialogType))
        return open;

    TiXmlElement *element = d->dialogElement(dialogType);
    if (!element)
        return nullptr;
    auto *engine = new CLayoutImplement(this);
    QWidget *dialog = engine->loadDialog(dialogType, element);
    if (!dialog) {
        // The engine's parent is the container, so without this delete a failed load would keep it
        // until the container goes.
        delete engine;
        return nullptr;
    }
    // The engine lives exactly as long as its dialog.
    if (engine->parent() != dialog)
        engine->setParent(dialog);

    d->layoutDialogs.insert(dialogType, dialog);
    // Closing deletes the dialog and, with it, the engine that is now its child.
    // onLayoutDialogFinished takes it out of the record, so the next request builds a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (auto *qdialog = qobject_cast<QDialog *>(dialog))
        QObject::connect(qdialog, &QDialog::finished, this, &CViewContainer::onLayoutDialogFinished);
    engine->setPanelAttributes(attrs);
    return dialog;
}

void CViewContainer::onLayoutDialogFinished()
{
    QObject *dialog = sender();
    for (auto it = d->layoutDialogs.begin(); it != d->layoutDialogs.end();) {
        // erase returns the following position, so the iterator moves on by itself in this branch
        // and is stepped by hand in the other.
        if (it.value() == dialog)
            it = d->layoutDialogs.erase(it);
        else
            ++it;
    }
}

// Handles the settings dialog apart from the floating dialogs, which are built by an engine of
// their own. A user's opening is checked twice, with the dialog before the build and with its
// layout nodes after it. Null means refused or not built.
QDialog *CViewContainer::openToolBoxDialog(const QJsonObject &description)
{
    qCDebug(lcHostViews).noquote() << "openToolBoxDialog:" << QJsonDocument(description).toJson(QJsonDocument::Compact);
    const int viewType = description.value(QStringLiteral("viewtype")).toInt();

    if (viewType == ToolBoxDialogId::Settings) {
        // One settings dialog per main window: asked again, the open one comes back.
        for (const QPointer<QWidget> &open : qAsConst(d->toolBoxDialogs)) {
            // An entry whose dialog has been deleted reads as null, and the cast of null is null,
            // so it is passed over.
            if (auto *settings = qobject_cast<ToolboxSet *>(open.data()))
                return settings;
        }
        // Made without a parent, so no other object would delete it; the delete-on-close attribute
        // does.
        auto *settings = new ToolboxSet(screenGroup(), nullptr);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        d->toolBoxDialogs.append(settings);
        QObject::connect(settings, &QDialog::finished, this, &CViewContainer::onToolBoxDialogFinished);
        return settings;
    }

    // A floating dialog the user opens past those a start builds is refused before it is built.
    // A restore's dialogs are bounded by its budget instead, and name nothing.
    const bool byUser = !CHostContext::instance().restoreBudget().isRestoring();
    // Shared by both checks below, which differ in what they count. A dialog without a label is
    // named by its view type.
    const auto refused = [this, &description, viewType](const ArrangementCounts &added) {
        const QString written = description.value(QStringLiteral("label")).toString();
        const QString name = LayoutBounds::shownName(written.isEmpty() ? QString::number(viewType) : written);
        return CArrangementBounds::refused(d->promptParent(), tr("浮动窗口"), tr("打开浮动窗口“%1”").arg(name), added);
    };
    if (byUser) {
        ArrangementCounts added;
        added.dialogs = 1;
        if (refused(added))
            return nullptr;
    }
    auto *engine = new CLayoutImplement(this);
    QDialog *dialog = engine->loadToolBoxDialog(description);
    if (!dialog) {
        delete engine;
        return nullptr;
    }
    if (engine->parent() != dialog)
        engine->setParent(dialog);
    // Its panel's layout nodes are known once built; it is not one of the dialogs yet.
    auto *panelDialog = qobject_cast<CToolBoxLayoutDlg *>(dialog);
    CPanelEditor *panel = panelDialog ? panelDialog->panel() : nullptr;
    if (byUser && panel) {
        ArrangementCounts built;
        built.nodes = panel->builtNodes();
        if (refused(built)) {
            // The engine was made a child of the dialog above, so this delete removes both. The
            // dialog has no entry and no group yet, so nothing else needs undoing.
            delete dialog;
            return nullptr;
        }
    }

    d->toolBoxDialogs.append(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Paired with removeToolBoxDialogGroup in onToolBoxDialogFinished, which ends the registration
    // when the dialog finishes.
    CHostContext::instance().setToolBoxDialogGroup(dialog, description.value(QStringLiteral("group")).toString());
    QObject::connect(dialog, &QDialog::finished, this, &CViewContainer::onToolBoxDialogFinished);

    if (panel && viewType != ToolBoxDialogId::KeyGuyTool && viewType != ToolBoxDialogId::DataManager) {
        // While the dialog is open, its link group follows the one its panel's user picks.
        const QPointer<QWidget> guarded(dialog);
        QObject::connect(panel, &CPanelEditor::signalGroupChanged, this, [this, guarded](const QByteArray &group) {
            // The pointer test covers a deleted dialog, and the list test one that has finished
            // but still exists. Without the latter, a late signal would register again the group
            // that onToolBoxDialogFinished had removed.
            if (guarded && d->toolBoxDialogs.contains(guarded))
                CHostContext::instance().setToolBoxDialogGroup(guarded, QString::fromUtf8(group));
        });
    }
    return dialog;
}

QList<QWidget *> CViewContainer::toolBoxDialogs() const
{
    QList<QWidget *> dialogs;
    for (const QPointer<QWidget> &dialog : qAsConst(d->toolBoxDialogs)) {
        if (dialog)
            dialogs.append(dialog.data());
    }
    return dialogs;
}

void CViewContainer::onToolBoxDialogFinished()
{
    auto *dialog = qobject_cast<QWidget *>(sender());
    // Without a sender that is a widget there is no dialog to look up, which is also the case for
    // a direct call.
    if (!dialog)
        return;
    for (int i = 0; i < d->toolBoxDialogs.size(); ++i) {
        if (d->toolBoxDialogs.at(i) == dialog) {
            d->toolBoxDialogs.removeAt(i);
            break;
        }
    }
    CHostContext::instance().removeToolBoxDialogGroup(dialog);
}

// --- Going back and closing ----------------------------------------------------

bool CViewContainer::goBack(QObject *view)
{
    // The last entry is the current view, so a step back needs two. From A, B, C it drops C and
    // activates B, leaving A, B. The signal is emitted directly because B is already last in the
    // list.
    auto stepBack = [this]() {
        if (d->recentViews.size() < 2)
            return false;
        d->recentViews.removeLast();
        emit viewActivated(d->recentViews.last());
        return true;
    };

    if (auto *web = qobject_cast<CWebEngineWidget *>(view)) {
        if (d->recentViews.isEmpty())
            return false;
        // A web view first goes back through its own pages; it gives way to the previous view when
        // its history has nothing earlier.
        if (web->history()->canGoBack()) {
            web->back();
            return true;
        }
        return stepBack();
    }
    // The custom view does not take part in stepping back, so the recent list stays as it was.
    if (qobject_cast<CLayoutEditView *>(view))
        return false;
    if (qobject_cast<CLayoutView *>(view) || qobject_cast<CLayoutEditWidget *>(view))
        return stepBack();
    return false;
}

void CViewContainer::setViewPanelAttribute(QWidget *view, int id, const QJsonValue &value)
{
    // Other kinds of view, and null, are passed over without a report.
    if (auto *fixed = qobject_cast<CLayoutView *>(view))
        fixed->setPanelAttribute(id, value);
}

void CViewContainer::removeView(QWidget *view)
{
    // d is null once the destructor has let go of the record, and a view that dies after that has
    // nothing left to be removed from.
    if (d && view)
        d->removeView(view);
}

void CViewContainer::closeAllViews()
{
    // The same cleanup the destructor uses, but the record itself stays, so views can be opened
    // again afterwards.
    d->deleteAllViews();
}

// --- Records -------------------------------------------------------------------

QList<ViewEntry> CViewContainer::viewEntries() const
{
    // Returned by value, so a caller can open or close views while walking its list; the entries
    // then show the state at the time of the call.
    return d->viewEntries;
}

QList<QWidget *> CViewContainer::recentViews() const
{
    return d->recentViews;
}

QList<QWidget *> CViewContainer::webViews() const
{
    return d->webViews;
}

QList<QWidget *> CViewContainer::editWidgets() const
{
    return d->pages.values();
}

QWidget *CViewContainer::layoutDialog(int dialogType) const
{
    return d->layoutDialogs.value(dialogType);
}

// Hands over the collected entries and clears them, so a second call reports just what was added
// since.
QList<WebViewsLeftOut> CViewContainer::takeLeftOutWebViews()
{
    QList<WebViewsLeftOut> views;
    for (const CViewContainerPrivate::LeftOut &entry : qAsConst(d->leftOutWebViews)) {
        // An entry whose view reads as null is dropped, as there is no window left to tell the
        // user about.
        if (!entry.view)
            continue;
        // The title as it shows by now: a restored view has its saved stock.
        const QString title = entry.view->windowTitle();
        views.append(
            {LayoutBounds::shownName(title.isEmpty() ? entry.name : title), entry.pastView, entry.pastRestore});
    }
    d->leftOutWebViews.clear();
    return views;
}
