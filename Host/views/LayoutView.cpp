/*
 * A widget that presents one layout engine: it forwards commands, attributes, schemes and titles
 * to the engine and decides where input goes. filterEvent offers an event to the panels first,
 * then typing to the key wizard and last to the engine's paging; a true result at any stage ends
 * the path. The wizard is created at the first typing and reports back to onKeyguyFinished, which
 * opens views through the container or hands a stock to a panel, to this view or to a chart view.
 * Wheel turns are collected into whole notches before they step the stock.
 */
#include "views/LayoutView.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/JsonConvert.h"
#include "views/ViewContainer.h"
#include "views/WebViewHolder.h"
#include "widgets/KeyGuyDialog.h"

#include <Skin.h>

#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

using Quillon::CQuillonWidget;

// The engine gets no Qt parent here, so the destructor has to delete it. Its command changes
// travel from the engine to this view's own signal and from there to the container, if there is
// one.
CLayoutView::CLayoutView(CViewContainer *container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    m_engine = new CLayoutImplement(container);
    QObject::connect(m_engine, &CLayoutImplement::CmdChangedSignal, this, &CLayoutView::CmdChangedSignal);
    if (container)
        QObject::connect(this, &CLayoutView::CmdChangedSignal, container, &CViewContainer::onViewCmdChanged);
}

CLayoutView::~CLayoutView()
{
    delete m_engine;
    m_engine = nullptr;
    // The wizard is also a Qt child of this view; deleting it here takes it out of the children,
    // so the base class does not delete it a second time.
    delete m_keyGuy;
    m_keyGuy = nullptr;
}

int CLayoutView::viewType() const
{
    return m_engine->viewType();
}

Quillon::ViewCommand CLayoutView::viewCommand() const
{
    return m_engine->viewCommand();
}

bool CLayoutView::keptInScheme(const Quillon::ViewCommand &command)
{
    // Either condition alone keeps a command out: a transient type, or the A-share list as param1
    // whatever the type is.
    return command.type != ViewCommandType::Transient && command.param1 != ViewType::AShareList;
}

void CLayoutView::updateTitle()
{
    setWindowTitle(m_engine->title());
}

CQuillonWidget *CLayoutView::findPanel(int type, int style) const
{
    return m_engine->findPanel(type, style);
}

CQuillonWidget *CLayoutView::panelByStyle(int style) const
{
    return findPanel(0, style);
}

CQuillonWidget *CLayoutView::panelByType(int type) const
{
    return findPanel(type, 0);
}

QList<CQuillonWidget *> CLayoutView::panels(int type) const
{
    return m_engine->panels(type);
}

void CLayoutView::setPanelAttribute(int id, const QJsonValue &value)
{
    m_engine->setPanelAttribute(id, value);
    // The title is fetched after the engine has taken the attribute, so it reflects the new state.
    updateTitle();
}

void CLayoutView::setPanelAttributes(const CLayoutImplement::PanelAttributeHash &attributes)
{
    m_engine->setPanelAttributes(attributes);
    updateTitle();
}

void CLayoutView::restoreScheme(const QJsonObject &scheme)
{
    m_engine->restoreScheme(scheme);
}

QJsonObject CLayoutView::saveScheme() const
{
    return m_engine->saveScheme();
}

QJsonObject CLayoutView::schemeEntry() const
{
    // An unchanged saved scheme is the very object handed out before: compared by identity.
    const QJsonObject scheme = m_engine->saveScheme();
    // Once built, m_entry holds at least "class", so an empty one means that none was made yet.
    // Adding "class" detaches m_entry from the engine's scheme, which is why the plain scheme is
    // kept separately for comparing.
    if (m_entry.isEmpty() || scheme != m_entryScheme) {
        m_entry = scheme;
        m_entry.insert(QStringLiteral("class"), QStringLiteral("CLayoutView"));
    }
    // Kept as handed out, so that the next comparison is one of identity.
    m_entryScheme = scheme;
    return m_entry;
}

void CLayoutView::refreshStock()
{
    m_engine->stepStock(0);
}

bool CLayoutView::filterEvent(QEvent *event)
{
    if (!event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Walks up from the focus widget through directly nested panels, the innermost first, and
        // stops at the first widget that is not a panel. If the focus is on a plain child inside a
        // panel, no panel is asked at all.
        for (QWidget *widget = focusWidget(); widget; widget = widget->parentWidget()) {
            auto *panel = qobject_cast<CQuillonWidget *>(widget);
            if (!panel)
                break;
            if (panel->preEvent(event))
                return true;
        }
        break;
    default: {
        bool taken = false;
        for (CQuillonWidget *panel : panels())
            taken = panel->preEvent(event) || taken;
        if (taken)
            return true;
        break;
    }
    }

    // Only typing reaches the wizard or pages the view: every other event of the application
    // passes here too, and must not walk the view's tree.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return false;
    // Every web element of the view, those the layout left without a page too, built or
    // not yet: any of them may keep typing from the wizard.
    const QList<CWebViewHolder *> webViews = m_engine->webViewHolders();
    for (CWebViewHolder *web : webViews) {
        // A single web element with the wizard disabled blocks the paging below as well. A view
        // without web elements passes straight through.
        if (!web->isKeyGuyEnabled())
            return false;
    }
    // Paging gets the event only if the wizard did not take it.
    return keyguyEvent(event) || m_engine->pageKeyEvent(event);
}

bool CLayoutView::routeKeyEvent(QEvent *event)
{
    if (!event || panels().isEmpty())
        return false;
    CQuillonWidget *panel = nullptr;
    // Picks at most one panel by the view's type; with no match the event is reported as not
    // taken.
    switch (viewType()) {
    case ViewCommandType::StockGroupList: panel = panelByType(Quillon::PanelTypeStockList); break;
    case ViewCommandType::Chart: {
        CQuillonWidget *intraday = panelByType(Quillon::PanelTypeIntraday);
        CQuillonWidget *chart = panelByType(Quillon::PanelTypeChart);
        // In a chart view the intraday panel comes before the chart, and either one counts only
        // while it has the main style.
        if (intraday && intraday->panelStyle() == Quillon::PanelStyleMain)
            panel = intraday;
        else if (chart && chart->panelStyle() == Quillon::PanelStyleMain)
            panel = chart;
        break;
    }
    case ViewCommandType::MarketBoard:
    case ViewCommandType::SeveralStocks:
    case 52: {
        CQuillonWidget *follower = panelByType(Quillon::PanelTypeGroupFollower);
        if (follower && follower->isVisible())
            panel = follower;
        break;
    }
    default: break;
    }
    return panel ? panel->preEvent(event) : false;
}

bool CLayoutView::keyguyEvent(QEvent *event)
{
    // Events that type no text return before the dialog is created.
    if (!event || CKeyGuyDialog::typedText(event).isEmpty())
        return false;
    // Created and connected once, then reused; connecting at each typing would run
    // onKeyguyFinished several times for one result.
    if (!m_keyGuy) {
        m_keyGuy = new CKeyGuyDialog(this);
        QObject::connect(m_keyGuy, &CKeyGuyDialog::keyguyFinished, this, &CLayoutView::onKeyguyFinished);
    }
    return m_keyGuy->showForTyping(event);
}

CLayoutView *CLayoutView::openChartView() const
{
    // Callers must expect null: without a container, or when the opened view is not a CLayoutView.
    if (!m_container)
        return nullptr;
    Quillon::ViewCommand chart;
    chart.type = ViewCommandType::Chart;
    return qobject_cast<CLayoutView *>(m_container->openView(chart));
}

void CLayoutView::onKeyguyFinished(const QJsonObject &content)
{
    // A missing or non-numeric content type reads as 0.
    switch (content.value(QStringLiteral("content_type")).toInt(0)) {
    case KeyGuyContentType::Command: {
        Quillon::ViewCommand command;
        jsonToViewCommand(content, command);
        if (!m_container)
            return;
        if (command.type == ViewCommandType::LayoutDialog) {
            // A null or non-QDialog result is passed over; otherwise the dialog runs modally
            // through the host's modal waits.
            if (auto *dialog = qobject_cast<QDialog *>(
                    m_container->openLayoutDialog(command.param1, CLayoutImplement::PanelAttributeHash())))
                CHostContext::instance().modalWaits().exec(*dialog);
        } else if (command.type == ViewCommandType::F10) {
            m_container->openF10View(true);
        } else if (command.type == ViewCommandType::MarketBoard) {
            // Only the type and the first two parameters are carried over; the rest of the typed
            // command is dropped.
            Quillon::ViewCommand view;
            view.type = ViewCommandType::MarketBoard;
            view.param1 = command.param1;
            view.param2 = command.param2;
            m_container->openView(view);
        } else {
            m_container->openView(command);
        }
        return;
    }
    case KeyGuyContentType::FreeContent:
        if (CLayoutView *chart = openChartView())
            chart->setPanelAttribute(Quillon::PanelAttrContent, content);
        return;
    case KeyGuyContentType::Stock: {
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(content, stock);
        // The empty stock never counts as market zero, whatever its setcode is.
        const bool marketZero = stock != CHostContext::instance().emptyStock() && stock.setcode == 0;
        const int type = viewType();
        // These views take the stock themselves. Type 29 does so only for market zero: with
        // setcode 1 it falls through to the last branch and a chart view is opened for the stock.
        if (type == 18 || type == 5 || type == ViewCommandType::Chart || (type == 29 && marketZero)) {
            setPanelAttribute(Quillon::PanelAttrStock, content);
        } else if (type == ViewCommandType::MarketBoard || type == 52) {
            setStockToFocusedPanel(Quillon::PanelTypeGroupFollower, content);
        } else if (CLayoutView *chart = openChartView()) {
            chart->setPanelAttribute(Quillon::PanelAttrStock, content);
        }
        return;
    }
    case KeyGuyContentType::ViewType: {
        if (!m_container)
            return;
        Quillon::ViewCommand view;
        view.type = ViewCommandType::StockGroupList;
        view.param1 = content.value(QStringLiteral("whichType")).toInt(0);
        view.param2 = 14;
        view.param3 = 2;
        m_container->openView(view);
        return;
    }
    default: return;
    }
}

void CLayoutView::setStockToFocusedPanel(int panelType, const QJsonObject &stock)
{
    // A panel matches if it has the focus itself or is the direct parent of the focus widget; a
    // deeper child does not count. Without a match the stock goes to a chart view.
    if (QWidget *focus = focusWidget()) {
        for (CQuillonWidget *panel : panels(panelType)) {
            if (panel == focus || panel == focus->parentWidget()) {
                panel->setPanelAttribute(Quillon::PanelAttrStock, stock);
                return;
            }
        }
    }
    if (CLayoutView *chart = openChartView())
        chart->setPanelAttribute(Quillon::PanelAttrStock, stock);
}

bool CLayoutView::isType42PanelVisible() const
{
    if (viewType() != 16 && viewType() != 52)
        return false;
    const CQuillonWidget *panel = panelByType(Quillon::PanelTypeGroupFollower);
    // isVisible is also false while a parent of the panel is hidden.
    return panel && panel->isVisible();
}

void CLayoutView::changeCommandParams(int param1, int param2, int param3, int param4)
{
    m_engine->onCmdChanged(param1, param2, param3, param4);
}

void CLayoutView::wheelEvent(QWheelEvent *event)
{
    // The base class ignores the event, so the early return below lets it go on to the parent
    // widget; accept() at the end stops that for views that step.
    QWidget::wheelEvent(event);
    const int type = viewType();
    if (!m_engine->supportsPaging(1) && type != 18 && type != 5)
        return;
    const int delta = event->angleDelta().y();
    // A turn the other way starts afresh instead of cancelling what was collected.
    if ((delta > 0 && m_wheelRemainder < 0) || (delta < 0 && m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    // Small deltas add up: three of 50 give 150, which is one notch with 30 left over. Division
    // truncates towards zero, so -150 gives -1 and leaves -30.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    // Turning up steps backwards: a delta of 240 with a page step of 4 gives stepStock(-8).
    if (notches != 0)
        m_engine->stepStock(-notches * m_engine->pageStep());
    event->accept();
}

void CLayoutView::paintEvent(QPaintEvent *)
{
    // Paints just the skin's background; the child widgets draw themselves on top of it.
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().drawRect(&painter, QRectF(rect()), QStringLiteral("LayoutViewBg"), Qt::SolidLine,
                                            1.0);
}
