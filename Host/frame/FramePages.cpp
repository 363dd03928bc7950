#include "frame/FramePages.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "frame/FrameNavigation.h"
#include "frame/LeftOutWebViews.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelLimits.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineWidget.h"

#include <QDebug>
#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QStackedWidget>

#include <algorithm>

CFramePages::CFramePages(QStackedWidget &stack, CViewContainer &views, CFrameNavigation &navigation,
                         LocalCommunication::EndPoint &endPoint, const QByteArray &frameId)
    : m_stack(stack)
    , m_views(views)
    , m_navigation(navigation)
    , m_endPoint(endPoint)
    , m_frameId(frameId)
{
    // Another page in front is the user's choice of the arrangement, whichever way it came
    // (a history tab, the navigation, a command, a key, closing the page in front).
    connect(&m_stack, &QStackedWidget::currentChanged, this,
            [] { CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChosen); });
}

CFramePages::~CFramePages()
{
    deleteHistoryTabBar();
}

void CFramePages::addView(QWidget *view, bool front)
{
    if (!view)
        return;
    connect(view, &QWidget::windowTitleChanged, this, [this, view](const QString &title) { retitle(view, title); });
    // A page deleted by someone else leaves the list and its tab; the stack drops it itself.
    connect(view, &QObject::destroyed, this, [this](QObject *object) {
        // Only the address is used: the page is half destroyed.
        removeDeletedPage(static_cast<QWidget *>(object));
    });
    m_stack.addWidget(view);
    if (m_historyTabBar)
        m_historyTabBar->AddTab(LayoutBounds::shownName(view->windowTitle()));
    m_pages.append(view);
    if (qobject_cast<CLayoutView *>(view))
        m_currentLayoutView = view;
    if (!front) {
        view->hide();
        return;
    }
    activate(view);
}

void CFramePages::removeDeletedPage(QWidget *page)
{
    if (!m_pages.removeOne(page))
        return;
    const int index = m_stack.indexOf(page);
    if (index < 0)
        return;
    m_stack.removeWidget(page);
    if (m_historyTabBar && index < m_historyTabBar->Count())
        m_historyTabBar->RemoveTab(index);
}

void CFramePages::reselectNavigation()
{
    m_navigation.syncToCurrentView();
}

void CFramePages::retitle(QWidget *page, const QString &title)
{
    const int index = page ? m_stack.indexOf(page) : -1;
    if (index >= 0 && m_historyTabBar)
        m_historyTabBar->SetTabText(index, LayoutBounds::shownName(title));
}

void CFramePages::viewActivated(QWidget *view)
{
    qCDebug(lcHostFrame, "view activated:%p,title=%s", static_cast<void *>(view),
            view ? view->windowTitle().toUtf8().constData() : "");
    if (!view)
        return;
    if (auto *layoutView = qobject_cast<CLayoutView *>(view)) {
        m_currentLayoutView = view;
        m_navigation.selectForView(layoutView);
    }
    // The page change this brings comes back through currentChanged, which must not
    // tell the container again what it has just told us.
    const QScopedValueRollback<QWidget *> fromContainer(m_containerActivation, view);
    activate(view);
}

void CFramePages::viewAttributeChanged(QWidget *view, int i)
{
    qCDebug(lcHostFrame, "view activated:%p,title=%s", static_cast<void *>(view),
            view ? view->windowTitle().toUtf8().constData() : "");
    if (auto *page = qobject_cast<CLayoutEditWidget *>(view))
        emit page->viewAttributeChanged(i);
}

void CFramePages::activate(QWidget *view)
{
    // Reached again through the page change that this very activation makes: the outer
    // call finishes it, so a switch is activated and saved once.
    if (!view || view == m_activatingView)
        return;
    const QScopedValueRollback<QWidget *> activating(m_activatingView, view);
    m_stack.setCurrentWidget(view);
    if (CLayoutEditView *custom = m_views.customView())
        custom->showToolBox(view == custom, false);
    view->showMaximized();
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChanged);
}

void CFramePages::closeAt(int index)
{
    QWidget *page = m_stack.widget(index);
    if (!page)
        return;
    m_stack.removeWidget(page);
    // The tab bar removes a tab whose close button was clicked; any other caller
    // leaves the tab for us to remove, so that tab i stays the tab of page i.
    if (m_historyTabBar && m_historyTabBar->Count() > m_stack.count())
        m_historyTabBar->RemoveTab(index);
    m_pages.removeOne(page);
    page->close();
    page->deleteLater();
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChosen);
}

void CFramePages::closeOthers()
{
    const int current = m_stack.currentIndex();
    for (int index = m_stack.count() - 1; index >= 0; --index) {
        if (index == current)
            continue;
        QWidget *page = m_stack.widget(index);
        m_stack.removeWidget(page);
        if (m_historyTabBar)
            m_historyTabBar->RemoveTab(index);
        m_pages.removeOne(page);
        page->close();
        page->deleteLater();
        CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChosen);
    }
}

void CFramePages::currentChanged(int index)
{
    QWidget *page = m_stack.widget(index);
    if (!page || page != m_containerActivation)
        m_views.activateView(qobject_cast<CLayoutView *>(page));
    m_navigation.syncToPage(page);
    const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("ViewChange")}};
    m_endPoint.sendMessage(m_frameId, QByteArrayLiteral("ViewChange"),
                           QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CFramePages::clear()
{
    for (QWidget *page : qAsConst(m_pages))
        m_stack.removeWidget(page);
    if (m_historyTabBar)
        m_historyTabBar->ClearItems();
    m_pages.clear();
    m_views.closeAllViews();
}

void CFramePages::disconnectPages()
{
    for (QWidget *page : qAsConst(m_pages))
        QObject::disconnect(page, nullptr, this, nullptr);
}

void CFramePages::createHistoryTabBar()
{
    delete m_historyTabBar;
    m_historyTabBar = new Quillon::CTabBarEX(nullptr);
    m_historyTabBar->setWindowFlags(m_historyTabBar->windowFlags() | Qt::FramelessWindowHint);
    m_historyTabBar->SetPrivatePara(1, Qt::Vertical, 3, QStringList());
    m_historyTabBar->setFixedSize(200, 60);
    m_historyTabBar->setMaximumHeight(900);
    m_historyTabBar->setMinimumHeight(300);
    m_historyTabBar->SetRectRound(2);
    m_historyTabBar->SetItemRectRound(2);
    m_historyTabBar->SetBorder(1, 1, 1, 1);
    m_historyTabBar->SetMargin(2, 2, 2, 2);
    m_historyTabBar->SetSpace(2);
    m_historyTabBar->SetItemMargin(8, 8, 1, 1);
    m_historyTabBar->AutoModifyCloseButtonSize();

    connect(&m_stack, &QStackedWidget::currentChanged, m_historyTabBar, &Quillon::CTabBarEX::SetCurrentIndex);
    connect(m_historyTabBar, &Quillon::CTabBarEX::currentChanged, &m_stack, &QStackedWidget::setCurrentIndex);
    connect(m_historyTabBar, &Quillon::CTabBarEX::currentChanged, this, &CFramePages::currentChanged);
    connect(m_historyTabBar, &Quillon::CTabBarEX::tabCloseRequested, this, &CFramePages::closeAt);
    connect(m_historyTabBar, &Quillon::CTabBarEX::tabBarEXClicked, this, &CFramePages::closeOthers);
    m_historyTabBar->hide();
}

void CFramePages::deleteHistoryTabBar()
{
    delete m_historyTabBar;
    m_historyTabBar = nullptr;
}

void CFramePages::toggleHistoryTabs()
{
    if (!m_historyTabBar)
        return;
    placeHistoryTabs();
    if (m_historyTabBar->isVisible()) {
        m_historyTabBar->hide();
    } else {
        m_historyTabBar->show();
        m_historyTabBar->setFocus();
    }
}

void CFramePages::placeHistoryTabs()
{
    if (!m_historyTabBar || !m_historyAnchor)
        return;
    QWidget *parent = m_historyAnchor->parentWidget();
    const QPoint global = parent ? parent->mapToGlobal(m_historyAnchor->pos()) : m_historyAnchor->pos();
    m_historyTabBar->move(global + QPoint(0, m_historyAnchor->height()));
}

QJsonArray CFramePages::describe(int *current) const
{
    QWidget *currentPage = m_stack.currentWidget();
    *current = -1;
    QJsonArray views;
    for (QWidget *page : m_pages) {
        if (!isKept(page))
            continue;
        QJsonObject view;
        if (auto *layoutView = qobject_cast<CLayoutView *>(page)) {
            view = layoutView->schemeEntry();
        } else if (auto *editWidget = qobject_cast<CLayoutEditWidget *>(page)) {
            view = editWidget->schemeConfigure();
            view.insert(QStringLiteral("class"), QStringLiteral("CLayoutEditWidget"));
        } else if (auto *editView = qobject_cast<CLayoutEditView *>(page)) {
            view = editView->pagesScheme();
            view.insert(QStringLiteral("class"), QStringLiteral("CLayoutEditView"));
        } else {
            view.insert(QStringLiteral("class"), QStringLiteral("CWebEngineWidget"));
        }
        // The position in "views": pages left out must not shift the current one.
        if (page == currentPage)
            *current = views.size();
        views.append(view);
    }
    return views;
}

bool CFramePages::isKept(const QWidget *page) const
{
    if (auto *layoutView = qobject_cast<const CLayoutView *>(page))
        return CLayoutView::keptInScheme(layoutView->viewCommand());
    if (qobject_cast<const CLayoutEditWidget *>(page) || qobject_cast<const CLayoutEditView *>(page))
        return true;
    return qobject_cast<const CWebEngineWidget *>(page) && page == m_views.homeWebView();
}

ArrangementCounts CFramePages::arrangement() const
{
    ArrangementCounts counts;
    for (QWidget *page : m_pages) {
        if (!isKept(page))
            continue;
        ++counts.views;
        if (auto *layoutView = qobject_cast<CLayoutView *>(page)) {
            counts.nodes += layoutView->layoutImplement()->builtNodes();
        } else if (auto *editWidget = qobject_cast<CLayoutEditWidget *>(page)) {
            counts += editWidget->arrangement();
        } else if (auto *editView = qobject_cast<CLayoutEditView *>(page)) {
            counts += editView->arrangement();
        }
    }
    return counts;
}

int CFramePages::webViewPlaces() const
{
    // Only layout views hold web elements; a copy's restore has a budget of its own, so what
    // this window's start refused comes back in it.
    int places = 0;
    for (QWidget *page : m_pages) {
        auto *layoutView = qobject_cast<CLayoutView *>(page);
        if (!layoutView || !isKept(page))
            continue;
        const CLayoutImplement *engine = layoutView->layoutImplement();
        places += int(engine->webViewHolders().size()) + engine->webViewsRefused();
    }
    return places;
}

ArrangementCounts CFramePages::schemeArrangement(const QJsonObject &frameScheme)
{
    ArrangementCounts counts;
    counts.frames = 1;
    const QJsonArray views = frameScheme.value(QStringLiteral("views")).toArray();
    for (const QJsonValue &value : views) {
        const QJsonObject view = value.toObject();
        ++counts.views;
        const QString viewClass = view.value(QStringLiteral("class")).toString();
        if (viewClass == QLatin1String("CLayoutEditWidget")) {
            ++counts.pages;
            counts.panels += CPanelLimits::panelCount(view);
        } else if (viewClass == QLatin1String("CLayoutEditView")) {
            const QJsonArray pages = view.value(QStringLiteral("panels")).toArray();
            // The workspace is never without a page.
            counts.pages += std::max(1, int(pages.size()));
            for (const QJsonValue &page : pages)
                counts.panels += CPanelLimits::panelCount(page.toObject());
        }
    }
    return counts;
}

QWidget *CFramePages::openFromScheme(const QJsonObject &view, bool front)
{
    const QString viewClass = view.value(QStringLiteral("class")).toString();
    if (viewClass == QLatin1String("CLayoutView"))
        return m_views.restoreLayoutView(view, front);
    if (viewClass == QLatin1String("CLayoutEditWidget"))
        return m_views.restoreEditWidget(view, front);
    if (viewClass == QLatin1String("CLayoutEditView"))
        return m_views.switchToCustomView(view, front);
    if (viewClass == QLatin1String("CWebEngineWidget"))
        return m_views.openF10View(front);
    return nullptr;
}

bool CFramePages::restore(const QJsonObject &frameScheme)
{
    const bool opened = restoreViews(frameScheme);
    // A window restored on its own (a screen added or copied, a new scheme) tells what its
    // views left out itself: no scheme's restore ends after it to tell them, and they would
    // wait for the next view the window opens.
    CLeftOutWebViews::tellOpened(m_stack.window(), m_views);
    return opened;
}

bool CFramePages::restoreViews(const QJsonObject &frameScheme)
{
    // A damaged or hand-edited file may list thousands of views; the budget is the restore's,
    // shared with every other window a scheme restores.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    const CRestoreBudget::Scope scope(budget, CRestoreBudget::Source::Part, QStringLiteral("a window's views"));
    clear();
    int current = frameScheme.value(QStringLiteral("current")).toInt(-1);
    QJsonArray views = frameScheme.value(QStringLiteral("views")).toArray();
    qCDebug(lcHostScheme) << "setFrameScheme:screen=" << QJsonDocument(frameScheme).toJson(QJsonDocument::Compact)
                          << frameScheme.value(QStringLiteral("screen")).toInt(0) << ",views=" << views.size()
                          << ",current=" << current;
    if (current < 0 || current >= views.size())
        current = views.size() - 1;
    // Each workspace entry would load the one workspace of the window again: the first kept
    // (the current view's, when that is one) is the window's workspace, the others are dropped.
    // The window's workspace is one of the restore's too.
    const auto isWorkspace = [](const QJsonObject &view) {
        return view.value(QStringLiteral("class")).toString() == QLatin1String("CLayoutEditView");
    };
    const auto taken = [&budget, &isWorkspace](const QJsonObject &view) {
        return budget.take(CRestoreBudget::Kind::View)
               && (!isWorkspace(view) || budget.take(CRestoreBudget::Kind::Workspace));
    };
    // The current view first, so that it stays among those kept.
    QJsonObject front;
    if (current >= 0) {
        const QJsonObject view = views.at(current).toObject();
        if (taken(view))
            front = view;
        views.removeAt(current);
    }
    bool workspaceKept = isWorkspace(front);
    QWidget *firstOpened = nullptr;
    for (const QJsonValue &value : qAsConst(views)) {
        const QJsonObject view = value.toObject();
        if (isWorkspace(view) && workspaceKept) {
            budget.drop(CRestoreBudget::Kind::Workspace);
            continue;
        }
        if (!taken(view))
            continue;
        workspaceKept = workspaceKept || isWorkspace(view);
        QWidget *opened = openFromScheme(view, false);
        if (!firstOpened)
            firstOpened = opened;
    }

    const QJsonValue menus = frameScheme.value(QStringLiteral("menus"));
    m_navigation.leftSwitch()->initCurSel(
        menus.isObject() ? menus.toObject().value(QStringLiteral("main_title_select")).toInt(0) : 0);

    if (openFromScheme(front, true))
        return true;
    // Brought forward as it is: opening its entry again would build a workspace twice.
    if (firstOpened && m_pages.contains(firstOpened)) {
        viewActivated(firstOpened);
        return true;
    }
    return false;
}
