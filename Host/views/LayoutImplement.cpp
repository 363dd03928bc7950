/*
 * Runs one view or dialog made from a layout description: it turns XML or JSON into widgets on a
 * host and then keeps the panels in step with the current stock, the page step and the window
 * title. A load goes through buildRoot, which registers the new panels and reads the root's
 * settings, and then wireSwitches, which gives the switch bars their pages. Later stock changes
 * meet in setCurrentStock, which uses m_stockList and m_pageStep to decide what each panel shows.
 * Changes worth saving pass through markSchemeModified, whose flags tell a user's change from a
 * view being set up or opened.
 */
#include "views/LayoutImplement.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LayoutNode.h"
#include "core/LogCategories.h"
#include "core/SchemeStore.h"
#include "core/XmlAttribute.h"
#include "views/HisDlg.h"
#include "views/LayoutBuilder.h"
#include "views/ViewContainer.h"
#include "views/ViewTitle.h"
#include "views/WebViewHolder.h"
#include "web/WebEngineWidget.h"

#include "widgets/CaptionBar.h"

#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"
#include "ToolBox/ToolBoxLayoutDlg.h"

#include <tinyxml.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QUuid>

#include <cstring>
#include <initializer_list>

using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;
using Quillon::SwitchItem;
using Quillon::tagCodeWithName;

namespace {

// The widgets of a registry that are still alive, in the order registered.
template <typename Widget>
QList<Widget *> living(const QList<QPointer<Widget>> &registered)
{
    // A QPointer turns null when its widget is destroyed, so a registry can hold dead entries.
    // Readers skip them here instead of relying on widgets to unregister.
    QList<Widget *> result;
    for (const QPointer<Widget> &widget : registered) {
        if (widget)
            result.append(widget);
    }
    return result;
}

bool isEmptyStock(const tagCodeWithName &stock)
{
    return stock == CHostContext::instance().emptyStock();
}

int indexOfStock(const QVector<tagCodeWithName> &list, const tagCodeWithName &stock)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == stock)
            return i;
    }
    return -1;
}

// Order counts: the same stocks in another order are a different list, because paging and
// spreading go by position.
bool sameStockList(const QVector<tagCodeWithName> &a, const QVector<tagCodeWithName> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

// The fields are fixed-size arrays that may be filled to the last byte with no terminator, so the
// length is capped at size. A 6-byte field holding "600000" gives 6 characters, and one holding
// "AB" and a null gives 2.
QString fixedText(const char *text, int size)
{
    return QString::fromUtf8(text, int(qstrnlen(text, uint(size))));
}

} // namespace

// --- Construction ----------------------------------------------------------------

CLayoutImplement::CLayoutImplement(CViewContainer *container)
    : QObject(nullptr)
    , m_container(container)
    , m_viewName(tr("文档视图"))
    , m_currentStock(CHostContext::instance().emptyStock())
    , m_messageGroup(QUuid::createUuid().toByteArray())
{
    m_command.type = 0;
    m_command.param1 = -1;
    m_command.param2 = 0;
    m_command.param3 = 0;
    m_command.param4 = 0;
    // Needs a running QCoreApplication, since the application directory names the channel to
    // connect to. The topic is this engine's own random message group, so engines do not share a
    // subscription. The destructor disconnects.
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(m_messageGroup, QByteArrayLiteral("0"));
}

// The view is taken out of the container only when both are still known; an engine that never got
// a host has nothing to remove. The XML copy belongs to the engine and is freed here.
CLayoutImplement::~CLayoutImplement()
{
    if (m_container && m_host)
        m_container->removeView(m_host);
    delete m_rootElement;
    m_rootElement = nullptr;
    m_endPoint.disconnect();
}

CViewContainer *CLayoutImplement::container() const
{
    return m_container;
}

// Empty without a container. The result is both the topic of stock messages and the key for
// finding the main window, so callers must expect to find no window.
QByteArray CLayoutImplement::screenGroup() const
{
    return m_container ? m_container->screenGroup() : QByteArray();
}

// --- Panels ------------------------------------------------------------------------

CQuillonWidget *CLayoutImplement::findPanel(int type, int style) const
{
    // A type of 0 searches by style alone; otherwise the type must match, and a style of 0 accepts
    // any style. Thus (0, PanelStyleMain) finds the main panel of whatever type, while (0, 0)
    // finds only a panel whose style is itself 0. The first match in order of registration wins.
    for (const QPointer<CQuillonWidget> &panel : m_panels) {
        if (!panel)
            continue;
        if (type == 0) {
            if (panel->panelStyle() == style)
                return panel;
        } else if (panel->panelType() == type && (style == 0 || panel->panelStyle() == style)) {
            return panel;
        }
    }
    return nullptr;
}

// Type 0 returns every living panel. The list is built afresh on each call, so a loop over it is
// not disturbed when a panel is registered meanwhile. Its order is the order of registration,
// which spreadStocks relies on.
QList<CQuillonWidget *> CLayoutImplement::panels(int type) const
{
    QList<CQuillonWidget *> result;
    for (const QPointer<CQuillonWidget> &panel : m_panels) {
        if (panel && (type == 0 || panel->panelType() == type))
            result.append(panel);
    }
    return result;
}

QList<CWebEngineWidget *> CLayoutImplement::webViews() const
{
    return living(m_webViews);
}

QList<CWebViewHolder *> CLayoutImplement::webViewHolders() const
{
    return living(m_webViewHolders);
}

QList<CSwitchEx *> CLayoutImplement::switchBars() const
{
    return living(m_switchBars);
}

void CLayoutImplement::registerPanel(CQuillonWidget *panel)
{
    m_panels.append(panel);
}

// --- Attributes ----------------------------------------------------------------------

void CLayoutImplement::setPanelAttribute(int id, const QJsonValue &value)
{
    // Attributes the engine handles itself stop here, since the engine decides which panel gets
    // which stock. Any other id goes unchanged to every living panel.
    switch (id) {
    case 4012: setPageStep(value.toInt(0)); return;
    case Quillon::PanelAttrStock: {
        tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(value.toObject(), stock);
        // A value that yields no stock is ignored, so it cannot clear the current one.
        if (isEmptyStock(stock))
            return;
        // The list is set before the stock: with a page step of 2 or more, setCurrentStock looks
        // the stock up in the list and spreads nothing when it is absent.
        setStockList(Quillon::FilterStockCode(stock));
        setCurrentStock(stock);
        return;
    }
    case Quillon::PanelAttrStockList: setStockList(jsonToStockList(value.toArray())); return;
    default:
        for (CQuillonWidget *panel : panels())
            panel->setPanelAttribute(Quillon::PanelAttibute(id), value);
        return;
    }
}

// Applies a batch in a fixed order: page step, list, stock, then all that is left to every panel.
// Handled keys are taken out of the copy, so the panels do not receive them a second time in the
// final pass.
void CLayoutImplement::setPanelAttributes(const PanelAttributeHash &attributes)
{
    PanelAttributeHash rest = attributes;
    const auto pageKey = Quillon::PanelAttibute(4012);
    // The page step comes first because the stock calls below spread the stocks according to it.
    if (rest.contains(pageKey)) {
        setPageStep(rest.value(pageKey).toInt(0));
        rest.remove(pageKey);
    }

    const bool hasList = rest.contains(Quillon::PanelAttrStockList);
    const bool hasStock = rest.contains(Quillon::PanelAttrStock);
    if (hasList && viewType() != ViewCommandType::SeveralStocks) {
        const QJsonValue list = rest.take(Quillon::PanelAttrStockList);
        setStockList(jsonToStockList(list.toArray()));
        if (hasStock) {
            tagCodeWithName stock = CHostContext::instance().emptyStock();
            jsonToStock(rest.take(Quillon::PanelAttrStock).toObject(), stock);
            setCurrentStock(stock);
        }
    } else if (hasList && hasStock) {
        // A several-stock view: every panel browses the list, and the view spreads it over its
        // panels from the stock on and pages through it by the page step, as after any stock.
        tagCodeWithName stock = CHostContext::instance().emptyStock();
        // The stock is taken out of rest but the list is only read, so the list still reaches
        // every panel in the final pass. The stock must not, or all panels would end on the same
        // one and undo the spreading.
        jsonToStock(rest.take(Quillon::PanelAttrStock).toObject(), stock);
        QVector<tagCodeWithName> list = jsonToStockList(rest.value(Quillon::PanelAttrStockList).toArray());
        // The engine needs a list that matches the stock to spread from. Only the local list is
        // replaced; the panels still get the list as given.
        if (!isEmptyStock(stock) && indexOfStock(list, stock) < 0)
            list = Quillon::FilterStockCode(stock);
        setStockList(list);
        // Without a stock, a step of 0 keeps the current stock if the new list has it and
        // otherwise moves to the list's first one.
        if (isEmptyStock(stock))
            stepStock(0);
        else
            setCurrentStock(stock);
    } else if (!hasList && hasStock) {
        tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(rest.take(Quillon::PanelAttrStock).toObject(), stock);
        QVector<tagCodeWithName> list = Quillon::CurrentDomainRange();
        if (indexOfStock(list, m_currentStock) < 0)
            list = Quillon::FilterStockCode(stock);
        setStockList(list);
        // Views of type 18 also hand their panels the whole current range as a list, before the
        // stock arrives.
        if (viewType() == 18) {
            const QJsonValue domain = stockListToJson(Quillon::CurrentDomainRange());
            for (CQuillonWidget *panel : panels())
                panel->setPanelAttribute(Quillon::PanelAttrStockList, domain);
        }
        setCurrentStock(stock);
    }

    for (CQuillonWidget *panel : panels())
        panel->setPanelAttributes(rest);
    retitleHost();
}

// --- Stocks and paging -------------------------------------------------------------

QByteArray CLayoutImplement::nowStockPayload(const tagCodeWithName &stock)
{
    // The fixed-size code and name go through fixedText. The sizeof only gives the field's
    // capacity while these members are arrays; it would be wrong for pointers.
    QJsonObject message;
    message.insert(QStringLiteral("cmd"), QStringLiteral("NowStock"));
    message.insert(QStringLiteral("setcode"), int(stock.setcode));
    message.insert(QStringLiteral("code"), fixedText(stock.code, int(sizeof stock.code)));
    message.insert(QStringLiteral("name"), fixedText(stock.name, int(sizeof stock.name)));
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Gives consecutive stocks to the panels in order of registration, beginning at index and wrapping
// at the end of the list. With stocks A, B, C, an index of 2 and four panels, they get C, A, B, C.
// The index must already lie inside the list, because it is used once before the first wrap.
void CLayoutImplement::spreadStocks(int index)
{
    const int count = m_stockList.size();
    if (count == 0)
        return;
    int i = index;
    for (CQuillonWidget *panel : panels()) {
        panel->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(m_stockList.at(i)));
        i = (i + 1) % count;
    }
}

// A new stock is recorded, announced and handed to the panels. The same stock again is no change,
// but with a page step of 2 or more it still spreads the list anew; setStockList and setPageStep
// call it with the current stock for just that.
void CLayoutImplement::setCurrentStock(const tagCodeWithName &stock)
{
    if (stock != m_currentStock) {
        // Recorded before anyone is told, so a call that comes back here with the same stock while
        // the panels are updated does not announce it again.
        m_currentStock = stock;
        Quillon::VisitStock(stock);
        m_endPoint.sendMessage(screenGroup(), QByteArrayLiteral("Stock"), nowStockPayload(stock));
        // With a page step of 1 every panel shows the same stock, and the stock need not be in the
        // list.
        if (m_pageStep == 1) {
            const QJsonObject json = stockToJson(stock);
            for (CQuillonWidget *panel : panels())
                panel->setPanelAttribute(Quillon::PanelAttrStock, json);
        } else if (m_pageStep >= 2) {
            // With a larger step each panel shows a stock of its own, so the position in the list
            // is needed as the starting point.
            const int index = indexOfStock(m_stockList, stock);
            if (index < 0)
                return;
            spreadStocks(index);
        }
        retitleHost();
        markSchemeModified();
        return;
    }
    // The stock is unchanged, and with a page step of 1 the panels have nothing to spread.
    if (m_pageStep < 2)
        return;
    const int index = indexOfStock(m_stockList, stock);
    if (index < 0)
        return;
    spreadStocks(index);
    retitleHost();
}

// An equal list returns at once, which spares the panels a needless update. The current stock is
// kept even when the new list lacks it; the next stepStock then goes to the first stock of the
// list.
void CLayoutImplement::setStockList(const QVector<tagCodeWithName> &stocks)
{
    if (sameStockList(stocks, m_stockList))
        return;
    m_stockList = stocks;
    // Respreads the new list around the current stock; with a page step of 1 this call does
    // nothing.
    if (indexOfStock(m_stockList, m_currentStock) >= 0)
        setCurrentStock(m_currentStock);
}

// Zero, negative or unreadable steps become 1, the mode in which all panels share one stock. The
// current stock is then applied again so that a larger step takes effect at once.
void CLayoutImplement::setPageStep(int step)
{
    m_pageStep = qMax(1, step);
    if (!isEmptyStock(m_currentStock))
        setCurrentStock(m_currentStock);
}

void CLayoutImplement::pageUp()
{
    if (m_pageStep > 0)
        stepStock(-m_pageStep);
}

void CLayoutImplement::pageDown()
{
    if (m_pageStep > 0)
        stepStock(m_pageStep);
}

// Moves n places through the list and wraps at both ends; a negative n goes back. With 10 stocks,
// a page step of 4 and the current one at index 2, page up lands on index 8 and page down on index
// 6.
void CLayoutImplement::stepStock(int n)
{
    const int index = indexOfStock(m_stockList, m_currentStock);
    // A current stock outside the list has no position to count from, so any step goes to the
    // first stock. An empty list changes nothing.
    if (index < 0) {
        if (!m_stockList.isEmpty())
            setCurrentStock(m_stockList.first());
        return;
    }
    const qint64 size = m_stockList.size();
    // In C++ the remainder of a negative number is not positive, so the size is added and the
    // remainder taken again. For index 1, n of -4 and size 6: -3 % 6 is -3, plus 6 is 3. The
    // 64-bit sum cannot overflow for any int n.
    const qint64 next = ((qint64(index) + n) % size + size) % size;
    setCurrentStock(m_stockList.at(int(next)));
}

// Maps a panel type to a set of bits, to be tested with a mask and not compared as a number: types
// 14 and 24 carry two bits and give 5, other known types one. Types in no group, such as 44 or 65,
// give 0. A new panel type must be added to a group here before supportsPaging can accept it for
// any bit.
int CLayoutImplement::panelCapabilities(int type)
{
    if ((type >= 2 && type <= 17) || type == 21 || type == 23 || type == 24 || type == 27 || type == 33 || type == 34
        || type == 38 || (type >= 40 && type <= 43) || type == 64) {
        return (type == 14 || type == 24) ? (1 | 4) : 1;
    }
    if (type == 1 || type == 26 || type == 36)
        return 2;
    if (type == 18)
        return 4;
    if (type >= 70 && type <= 74)
        return 8;
    if (type == 19 || type == 20 || type == 22 || type == 25 || (type >= 28 && type <= 32) || type == 35 || type == 37
        || type == 39 || (type >= 50 && type <= 63))
        return 16;
    return 0;
}

bool CLayoutImplement::supportsPaging(int flag) const
{
    const CQuillonWidget *main = findPanel(0, Quillon::PanelStyleMain);
    // Every bit of flag must be present: a flag of 5 holds for a main panel of type 14 but not for
    // type 2, which has only bit 1. Without a living main panel the answer is no.
    return main && (panelCapabilities(main->panelType()) & flag) == flag;
}

// Returns true only when the key was used, so the caller can pass other events on. A null event is
// allowed.
bool CLayoutImplement::pageKeyEvent(QEvent *event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    // The two view types page even when their main panel lacks bit 1 or there is no main panel.
    if (!supportsPaging(1) && viewType() != ViewCommandType::SeveralStocks
        && viewType() != ViewCommandType::SeveralPeriods)
        return false;
    // The cast is valid only because the event type was checked above.
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_PageUp)
        pageUp();
    else if (key->key() == Qt::Key_PageDown)
        pageDown();
    else
        return false;
    event->accept();
    return true;
}

// --- Titles ----------------------------------------------------------------------------

QString CLayoutImplement::stockLabel(const tagCodeWithName &stock)
{
    // The empty stock gets no label, so a title does not end up with bare brackets. Otherwise code
    // 600000 with name ABC reads 600000(ABC).
    if (isEmptyStock(stock))
        return QString();
    // Both texts go into one arg call, which replaces the markers in a single pass; a "%2" inside
    // the code would otherwise be taken for the second marker.
    return QStringLiteral("%1(%2)").arg(fixedText(stock.code, int(sizeof stock.code)),
                                        fixedText(stock.name, int(sizeof stock.name)));
}

QString CLayoutImplement::title() const
{
    return ViewTitle::of(*this);
}

// Works without a host, since stocks and names may change before one is set.
void CLayoutImplement::retitleHost()
{
    if (m_host)
        m_host->setWindowTitle(title());
}

// The flags are checked by rank: setting up silences the call altogether, even during an opening;
// initial pages and opening report an opened view; only what remains counts as a change to the
// scheme.
void CLayoutImplement::markSchemeModified()
{
    // A view being made for a saved scheme, or put back as saved, marks nothing.
    if (m_settingUp)
        return;
    CSchemeStore &schemes = CHostContext::instance().schemes();
    // A new view's first pages and stock come with its opening.
    if (m_choosingInitialPages || m_opening)
        schemes.viewOpened();
    else
        schemes.markSchemeModified();
}

// --- Schemes -------------------------------------------------------------------------

void CLayoutImplement::setHost(QWidget *host)
{
    // The host is what titles, switch bars and the destructor refer to. Its dynamic properties are
    // watched too, and the filter moves from the old host to the new one, so that only the present
    // host reports changes. A null host ends the watching.
    m_host = host;
    if (m_propertiesWatched == host)
        return;
    if (m_propertiesWatched)
        m_propertiesWatched->removeEventFilter(this);
    m_propertiesWatched = host;
    if (host)
        host->installEventFilter(this);
    // Another host brings other dynamic properties, so the scheme is told even though no property
    // event was sent.
    m_scheme.propertiesChanged();
}

// Only observes: the event goes on to the base class and is not swallowed, so the host still
// handles it.
bool CLayoutImplement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_propertiesWatched && event->type() == QEvent::DynamicPropertyChange)
        m_scheme.propertiesChanged();
    return QObject::eventFilter(watched, event);
}

QJsonObject CLayoutImplement::saveScheme() const
{
    return m_scheme.save();
}

QJsonObject CLayoutImplement::describeScheme() const
{
    return m_scheme.describe();
}

void CLayoutImplement::restoreScheme(const QJsonObject &scheme)
{
    // The lambda may hold scheme by reference because setUp runs it before returning. All changes
    // the restore makes through this engine fall under m_settingUp and leave the scheme unmarked.
    setUp([this, &scheme] { m_scheme.restore(scheme); });
}

void CLayoutImplement::setUp(const std::function<void()> &work)
{
    // The rollback puts back the former value and not simply false, so nested calls keep the outer
    // one in force, and the flag is also reset when work throws.
    const QScopedValueRollback<bool> settingUp(m_settingUp, true);
    work();
}

void CLayoutImplement::opening(const std::function<void()> &work)
{
    // Same scheme as setUp, but the changes made inside are reported as the opening of a view
    // instead of being dropped.
    const QScopedValueRollback<bool> opening(m_opening, true);
    work();
}

// --- Slots -------------------------------------------------------------------------

void CLayoutImplement::onPanelRenamed(const QString &name)
{
    // An empty name returns the window to the title worked out from the view.
    if (m_host)
        m_host->setWindowTitle(name.isEmpty() ? title() : name);
}

// Only the parameters change; the command's type stays as the load set it. They are stored before
// the title and the main window's navigation are refreshed, so both see the new values.
void CLayoutImplement::onCmdChanged(int param1, int param2, int param3, int param4)
{
    m_command.param1 = param1;
    m_command.param2 = param2;
    m_command.param3 = param3;
    m_command.param4 = param4;
    retitleHost();
    if (IMainWindow *frame = CHostContext::instance().findMainWindow(screenGroup()))
        frame->syncNavigationToCurrentView();
}

// --- Builds ------------------------------------------------------------------------------

bool CLayoutImplement::loadXml(int viewType, TiXmlElement *element, QWidget *host)
{
    // Set before the build because wireSwitches looks for the bars under m_host.
    setHost(host);
    return loadXmlLayout(viewType, element, host);
}

// Does the XML build without touching m_host, so that loadDialog can build into a dialog's inner
// widget and make the dialog itself the host. Returns false when there is nothing to build from or
// to build on.
bool CLayoutImplement::loadXmlLayout(int viewType, TiXmlElement *element, QWidget *host)
{
    if (!element || !host)
        return false;
    m_command.type = viewType;
    // The engine keeps a copy, so the caller may free its document; loadDialog reads the copy
    // again for the size limits. The old copy goes first, so element must not belong to it.
    delete m_rootElement;
    TiXmlNode *copy = element->Clone();
    m_rootElement = copy ? copy->ToElement() : nullptr;
    if (!m_rootElement) {
        delete copy;
        return false;
    }

    SwitchTable switches;
    // Chart views all use one fixed inner group, while any other build gets a random one, which
    // keeps its panels apart from those of other views.
    const QByteArray innerGroup =
        viewType == ViewCommandType::Chart ? QByteArrayLiteral("view_type_chart") : QUuid::createUuid().toByteArray();
    QLayout *root = buildRoot(CLayoutNode(m_rootElement), host, innerGroup, switches);
    if (!root)
        return false;
    // The web views are built later, each in a turn of its own: they take the topic then.
    for (CWebViewHolder *holder : webViewHolders())
        holder->setChannelTopic(innerGroup);

    if (host->layout()) {
        // A host carries one layout; a second build must not leak the new tree.
        delete root;
        return false;
    }
    // setLayout makes the laid-out widgets children of the host, which lets wireSwitches find the
    // bars by name. The false selects the page action that also hands on the group and the focus.
    host->setLayout(root);
    wireSwitches(switches, false);
    return true;
}

bool CLayoutImplement::loadJson(int viewType, const QJsonObject &layout, QWidget *host)
{
    setHost(host);
    return load(viewType, layout, host);
}

// The JSON build keeps no copy of the description and uses a random inner group for any view type.
// Its switch pages use the plainer action, onSwitchPageJson.
bool CLayoutImplement::load(int viewType, const QJsonObject &layout, QWidget *host)
{
    if (!host)
        return false;
    m_command.type = viewType;
    qCDebug(lcHostViews) << layout;

    SwitchTable switches;
    QLayout *root = buildRoot(CLayoutNode(layout), host, QUuid::createUuid().toByteArray(), switches);
    if (!root)
        return false;

    // Unlike the XML build, a host that already has a layout is accepted: the new tree becomes one
    // more item of it.
    if (QLayout *existing = host->layout())
        existing->addItem(root);
    else
        host->setLayout(root);
    wireSwitches(switches, true);
    return true;
}

QLayout *CLayoutImplement::buildRoot(const CLayoutNode &root, QWidget *host, const QByteArray &innerGroup,
                                     SwitchTable &switches)
{
    // The builder is a temporary that dies at the end of this statement, and its destructor hands
    // over the nodes, so the engine has them before anything below runs.
    QLayout *layout = CLayoutBuilder(*this).createLayout(host, root, switches);
    if (!layout)
        return nullptr;
    for (CQuillonWidget *panel : panels())
        panel->setInnerGroup(innerGroup);
    // The step is stored directly and not through setPageStep, so the panels are not given stocks
    // in the middle of a build. A root without a page keeps the step in force.
    int page = 0;
    if (root.readNumber("page", &page))
        m_pageStep = qMax(1, page);
    root.readText("name", &m_viewName);
    return layout;
}

// --- Element builders: XML and JSON entries into the one builder -------------------------

QLayout *CLayoutImplement::create_layout(QWidget *parent, TiXmlElement *element, SwitchTable &switches)
{
    // Here and in the entries below, each call makes its own builder, because a builder serves one
    // description and counts its nesting from 0. Calls made one after another are separate builds.
    return CLayoutBuilder(*this).createLayout(parent, CLayoutNode(element), switches);
}

QLayout *CLayoutImplement::create_layout(QWidget *parent, const QJsonObject &object, SwitchTable &switches)
{
    return CLayoutBuilder(*this).createLayout(parent, CLayoutNode(object), switches);
}

QWidget *CLayoutImplement::createPanel(QWidget *parent, TiXmlElement *element)
{
    return CLayoutBuilder(*this).createPanel(parent, CLayoutNode(element));
}

QWidget *CLayoutImplement::createPanel(QWidget *parent, const QJsonObject &object)
{
    return CLayoutBuilder(*this).createPanel(parent, CLayoutNode(object));
}

QWidget *CLayoutImplement::createSwitch(QWidget *parent, TiXmlElement *element)
{
    return CLayoutBuilder(*this).createSwitch(parent, CLayoutNode(element));
}

QWidget *CLayoutImplement::createSwitch(QWidget *parent, const QJsonObject &object)
{
    return CLayoutBuilder(*this).createSwitch(parent, CLayoutNode(object));
}

QWidget *CLayoutImplement::createWidget(QWidget *parent, TiXmlElement *element, SwitchTable &switches)
{
    return CLayoutBuilder(*this).createWidget(parent, CLayoutNode(element), switches);
}

QWidget *CLayoutImplement::createWidget(QWidget *parent, const QJsonObject &object, SwitchTable &switches)
{
    return CLayoutBuilder(*this).createWidget(parent, CLayoutNode(object), switches);
}

QWidget *CLayoutImplement::createSplitter(QWidget *parent, TiXmlElement *element, SwitchTable &switches)
{
    return CLayoutBuilder(*this).createSplitter(parent, CLayoutNode(element), switches);
}

QWidget *CLayoutImplement::createScrollArea(QWidget *parent, TiXmlElement *element)
{
    return CLayoutBuilder(*this).createScrollArea(parent, CLayoutNode(element));
}

QWidget *CLayoutImplement::createCaption(QWidget *parent, TiXmlElement *element, SwitchTable &switches)
{
    return CLayoutBuilder(*this).createCaption(parent, CLayoutNode(element), switches);
}

QWidget *CLayoutImplement::createWeb(QWidget *parent, TiXmlElement *element)
{
    return CLayoutBuilder(*this).createWeb(parent, CLayoutNode(element));
}

void CLayoutImplement::addSwitchItems(CSwitchEx *bar, const TiXmlElement *element)
{
    // No node list is passed, so the items are added to the bar without being recorded as nodes of
    // a build.
    CLayoutBuilder::addSwitchItems(bar, CLayoutNode(element));
}

void CLayoutImplement::addSwitchItems(CSwitchEx *bar, const QJsonObject &json)
{
    CLayoutBuilder::addSwitchItems(bar, CLayoutNode(json));
}

void CLayoutImplement::showNamedWidgets(const QList<QPointer<QObject>> &objects, const QStringList &names)
{
    CLayoutBuilder::showNamedWidgets(objects, names);
}

void CLayoutImplement::applyObjectInfo(QObject *object, const TiXmlElement *element)
{
    CLayoutBuilder::applyObjectInfo(object, CLayoutNode(element));
}

void CLayoutImplement::applyObjectInfo(QObject *object, const QJsonObject &json)
{
    CLayoutBuilder::applyObjectInfo(object, CLayoutNode(json));
}

void CLayoutImplement::applySizePolicy(QWidget *widget, const TiXmlElement *element)
{
    CLayoutBuilder::applySizePolicy(widget, CLayoutNode(element));
}

void CLayoutImplement::applySizePolicy(QWidget *widget, const QJsonObject &json)
{
    CLayoutBuilder::applySizePolicy(widget, CLayoutNode(json));
}

void CLayoutImplement::applySizeLimits(QWidget *widget, const TiXmlElement *element)
{
    CLayoutBuilder::applySizeLimits(widget, CLayoutNode(element));
}

void CLayoutImplement::applySizeLimits(QWidget *widget, const QJsonObject &json)
{
    CLayoutBuilder::applySizeLimits(widget, CLayoutNode(json));
}

void CLayoutImplement::applyEventList(QWidget *widget, const TiXmlElement *element)
{
    CLayoutBuilder::applyEventList(widget, CLayoutNode(element));
}

void CLayoutImplement::applyEventList(CWebEngineWidget *web, const TiXmlElement *element)
{
    CLayoutBuilder::applyEventList(web, CLayoutNode(element));
}

void CLayoutImplement::applyEventList(QWidget *widget, const QJsonObject &json)
{
    CLayoutBuilder::applyEventList(widget, CLayoutNode(json));
}

void CLayoutImplement::applyVisibility(QWidget *widget, const TiXmlElement *element)
{
    CLayoutBuilder::applyVisibility(widget, CLayoutNode(element));
}

void CLayoutImplement::applyVisibility(QWidget *widget, const QJsonObject &json)
{
    CLayoutBuilder::applyVisibility(widget, CLayoutNode(json));
}

void CLayoutImplement::applyWebVisibility(CWebEngineWidget *web, const TiXmlElement *element)
{
    CLayoutBuilder::applyWebVisibility(web, CLayoutNode(element));
}

void CLayoutImplement::applyLayoutSpacing(QLayout *layout, const TiXmlElement *element)
{
    CLayoutBuilder::applyLayoutSpacing(layout, CLayoutNode(element));
}

void CLayoutImplement::applyLayoutSpacing(QLayout *layout, const QJsonObject &json)
{
    CLayoutBuilder::applyLayoutSpacing(layout, CLayoutNode(json));
}

void CLayoutImplement::applySplitterAttributes(QSplitter *splitter, const TiXmlElement *element)
{
    CLayoutBuilder::applySplitterAttributes(splitter, CLayoutNode(element));
}

// --- Switch pages ------------------------------------------------------------------------

void CLayoutImplement::wireSwitches(const SwitchTable &switches, bool json)
{
    // The table maps a bar's object name to the stacked layout it controls. Each page of the stack
    // gets an item on the bar; entries whose bar is not found under the host, or is of another
    // class, are skipped.
    for (auto it = switches.cbegin(); it != switches.cend(); ++it) {
        auto *bar = qobject_cast<CSwitchEx *>(m_host ? m_host->findChild<QWidget *>(it.key()) : nullptr);
        QStackedLayout *stacked = it.value();
        if (!bar || !stacked)
            continue;
        SwitchItem *first = nullptr;
        for (int i = 0; i < stacked->count(); ++i) {
            QWidget *page = stacked->widget(i);
            if (!page)
                continue;
            // The action lives in the bar's item and may run after the stack or the page has been
            // deleted, so it holds guarded pointers and then does nothing.
            QPointer<QStackedLayout> guardedLayout(stacked);
            QPointer<QWidget> guardedPage(page);
            // The index is fixed when the item is made. Inserting or removing an earlier page
            // afterwards would make the item show its neighbour, so the stack's order must stay as
            // wired.
            SwitchItem::Action action = [this, guardedLayout, i, guardedPage, json] {
                if (!guardedLayout || !guardedPage)
                    return;
                if (json)
                    onSwitchPageJson(guardedLayout, i, guardedPage);
                else
                    onSwitchPage(guardedLayout, i, guardedPage);
            };
            SwitchItem *item = bar->AddNormalSwitch(page->objectName(), action, false, nullptr, QString());
            // A panel decides through its Support signal whether its item can be seen; pages that
            // are not panels keep theirs as it is.
            if (auto *panel = qobject_cast<CQuillonWidget *>(page))
                QObject::connect(panel, &CQuillonWidget::Support, item, &SwitchItem::SetVisible);
            if (!first)
                first = item;
        }
        if (first) {
            // The first page is chosen by the program, not the user. The flag makes a page action
            // run during SetCurSel count as part of opening the view instead of a change to its
            // scheme.
            const QScopedValueRollback<bool> initial(m_choosingInitialPages, true);
            bar->SetCurSel(first, true);
        }
    }
}

void CLayoutImplement::onSwitchPage(QStackedLayout *layout, int index, QWidget *page)
{
    // Read before showSwitchPage changes it: this is the page being left, where the group to hand
    // on is looked for.
    QWidget *current = layout->currentWidget();
    auto *target = qobject_cast<CQuillonWidget *>(page);
    if (target && current) {
        // A group follower takes over the group of the first stock list inside the page being
        // left, so it continues with what the user had there. Other targets take nothing, and
        // later stock lists are not consulted.
        const QList<CQuillonWidget *> all = panels(Quillon::PanelTypeStockList);
        for (CQuillonWidget *panel : all) {
            // The first of the page being left, inside it.
            if (panel == current || !current->isAncestorOf(panel))
                continue;
            if (target->panelType() == Quillon::PanelTypeGroupFollower)
                target->setPanelAttribute(Quillon::PanelAttrGroup, panel->panelAttribute(Quillon::PanelAttrGroup));
            break;
        }
        if (target->panelType() == Quillon::PanelTypeStockList)
            target->notifyStockChanged(false);
    }
    showSwitchPage(layout, index, page);
    // Focus comes after the switch, when the panel is the visible page of the stack.
    if (target)
        target->setFocus();
    markSchemeModified();
}

// The JSON variant only shows the page and reports the change; it hands on no group and moves no
// focus.
void CLayoutImplement::onSwitchPageJson(QStackedLayout *layout, int index, QWidget *page)
{
    showSwitchPage(layout, index, page);
    markSchemeModified();
}

void CLayoutImplement::showSwitchPage(QStackedLayout *layout, int index, QWidget *page)
{
    layout->setCurrentIndex(index);
    // A page without this property leaves the view's name and title as they were. With one, the
    // name is stored first so that the title is worked out from it.
    const QString pageTitle = page->property("__panel_title__").toString();
    if (!pageTitle.isEmpty()) {
        m_viewName = pageTitle;
        retitleHost();
    }
}

// --- Dialogs -----------------------------------------------------------------------------

QWidget *CLayoutImplement::loadDialog(int dialogType, TiXmlElement *element)
{
    // A class attribute takes precedence: if it yields a dialog, that dialog is used and the
    // layout is not built. An unknown class falls through to building from the description. On
    // failure the engine keeps its old parent, so it remains the caller's to delete.
    if (!element)
        return nullptr;
    if (const char *className = xmlAttribute(element, "class")) {
        if (QWidget *dialog = createDialogByClass(className)) {
            setHost(dialog);
            m_command.type = dialogType;
            dialog->setWindowTitle(title());
            // Ties the engine's life to the dialog, which deletes it as a child; the caller must
            // not delete it as well.
            setParent(dialog);
            return dialog;
        }
    }

    QDialog *dialog = nullptr;
    QWidget *content = nullptr;
    // Type 32 brings its own frame and offers a widget for the content. Other types get a
    // frameless dialog whose caption bar, 30 pixels high, stands in for the system title bar above
    // the content.
    if (dialogType == 32) {
        auto *history = new CHisDlg(this, nullptr);
        dialog = history;
        content = history->contentWidget();
    } else {
        dialog = new QDialog(nullptr);
        dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint
                               | Qt::WindowSystemMenuHint);
        auto *layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *caption = new CCaptionBar(dialog);
        caption->setObjectName(QStringLiteral("caption"));
        caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        caption->setFixedHeight(30);
        layout->addWidget(caption);
        content = new QWidget(dialog);
        content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        layout->addWidget(content);
    }

    if (!loadXmlLayout(dialogType, element, content)) {
        delete dialog;
        return nullptr;
    }
    // The limits of the root element apply to the whole dialog, caption included, and not just to
    // the content. They come from the copy that loadXmlLayout has just stored.
    applySizeLimits(dialog, m_rootElement);
    setHost(dialog);
    // The engine serves the dialog for titles and keys, so it lives exactly as long.
    setParent(dialog);
    return dialog;
}

// Only classes in the registered list can be made, and the name must equal the meta-object's
// exactly, namespace included. Null means that loadDialog goes on with the layout.
QWidget *CLayoutImplement::createDialogByClass(const char *className)
{
    if (!className)
        return nullptr;
    const QMetaObject *found = nullptr;
    const QVector<const QMetaObject *> classes = Quillon::LayoutDialogClassList();
    for (const QMetaObject *meta : classes) {
        if (meta && std::strcmp(meta->className(), className) == 0) {
            found = meta;
            break;
        }
    }
    if (!found)
        return nullptr;
    IMainWindow *frame = CHostContext::instance().findMainWindow(screenGroup());
    QWidget *mainWindow = frame ? frame->windowWidget() : nullptr;
    // Finds only a constructor marked Q_INVOKABLE that takes these argument types in this order;
    // otherwise the result is null. The main window may be null when the screen group has none.
    QObject *object = found->newInstance(Q_ARG(QByteArray, screenGroup()), Q_ARG(QByteArray, m_messageGroup),
                                         Q_ARG(QWidget *, mainWindow));
    if (!object)
        return nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(object))
        return dialog;
    // An object that is no QDialog cannot serve as the window, so it is discarded and the class
    // counts as not found.
    object->deleteLater();
    return nullptr;
}

// --- Toolbox windows ---------------------------------------------------------------------

void CLayoutImplement::applyToolBoxSize(QWidget *window, const QJsonObject &description)
{
    if (!window)
        return;
    // A missing key reads as 0, so the limits ask has() first to tell an absent key from a given
    // 0.
    const auto number = [&description](const char *key) { return description.value(QLatin1String(key)).toInt(); };
    const auto has = [&description](const char *key) { return description.contains(QLatin1String(key)); };
    struct Limit
    {
        const char *key;
        void (QWidget::*set)(int);
        int most;
    };
    // The last limit given along an axis is also the window's size along it.
    const auto applyLimits = [&](std::initializer_list<Limit> limits) {
        // Stays 0 when no limit is given along the axis. With only toolBoxMinW 300 and toolBoxMaxW
        // 800, both setters run and the result is 800, which becomes the opening width unless an
        // initial size is given.
        int size = 0;
        for (const Limit &limit : limits) {
            if (!has(limit.key))
                continue;
            size = LayoutBounds::bounded(number(limit.key), 0, limit.most, limit.key);
            (window->*limit.set)(size);
        }
        return size;
    };
    // The order matters: setFixedWidth sets both minimum and maximum, so a minimum or maximum
    // given as well must come after it to have effect. The height follows the same order.
    const int width = applyLimits({{"toolBoxW", &QWidget::setFixedWidth, LayoutBounds::MaxSize},
                                   {"toolBoxMinW", &QWidget::setMinimumWidth, LayoutBounds::MaxSize},
                                   {"toolBoxMaxW", &QWidget::setMaximumWidth, QWIDGETSIZE_MAX}});
    const int height = applyLimits({{"toolBoxH", &QWidget::setFixedHeight, LayoutBounds::MaxSize},
                                    {"toolBoxMinH", &QWidget::setMinimumHeight, LayoutBounds::MaxSize},
                                    {"toolBoxMaxH", &QWidget::setMaximumHeight, QWIDGETSIZE_MAX}});
    const int initialWidth = number("toolBoxIniW");
    const int initialHeight = number("toolBoxIniH");
    // The initial size counts only when both numbers are non-zero; one alone is ignored and the
    // limits decide both sides.
    if (initialWidth != 0 && initialHeight != 0)
        window->resize(LayoutBounds::size(initialWidth, "toolBoxIniW"),
                       LayoutBounds::size(initialHeight, "toolBoxIniH"));
    else // a maximum of "none" is no size to open at
        window->resize(qMin(width, LayoutBounds::MaxSize), qMin(height, LayoutBounds::MaxSize));
}

QDialog *CLayoutImplement::loadToolBoxDialog(const QJsonObject &description)
{
    qCDebug(lcHostViews) << description;
    auto *window = new CToolBoxLayoutDlg(screenGroup(), nullptr);
    window->setWindowTitle(
        LayoutBounds::shownName(description.value(QStringLiteral("label")).toString(), "floating dialog title"));
    // Both keys are needed to name a stock; with only one of them the window starts on the fixed
    // default.
    if (description.contains(QStringLiteral("code")) && description.contains(QStringLiteral("setcode")))
        window->setStock(description.value(QStringLiteral("setcode")).toInt(0),
                         description.value(QStringLiteral("code")).toString());
    else
        window->setStock(2, QStringLiteral("00001"));
    // This overload is chosen by its arguments and builds an edit page, not a layout tree. If it
    // fails, deleting the window also removes what was already placed in its content widget.
    CPanelEditor *panel = load(description, window->contentWidget());
    if (!panel) {
        delete window;
        return nullptr;
    }
    window->attachPanel(panel);
    // Shown where it stays: a widget polished and then moved is polished again, its whole tree.
    panel->show();
    // The extra part is made only when the view type matches and the description also asks for it.
    if (description.value(QStringLiteral("viewtype")).toInt() == ToolBoxDialogId::KeyGuyTool
        && description.value(QStringLiteral("toolbox_keyguy")).toBool())
        window->createKeyGuy(description.value(QStringLiteral("toolbox_keyguy_type")).toInt());
    window->addToolButtons(description.value(QStringLiteral("toolBtns")).toArray());
    applyToolBoxSize(window, description);
    // setHost does not change the title, so the label given above stays.
    setHost(window);
    // Nobody else keeps the engine of a toolbox window; it goes with the window.
    setParent(window);
    return window;
}

CPanelEditor *CLayoutImplement::load(const QJsonObject &description, QWidget *host)
{
    if (!host)
        return nullptr;
    // The host must not have a layout yet, as Qt refuses to install a second one. The page goes in
    // as its only item and becomes a child of the host, so it is cleaned up with it when no panel
    // can be made.
    auto *layout = new QVBoxLayout(host);
    auto *page = new CLayoutEditWidget(QByteArrayLiteral("toolBoxGroup"), m_container);
    page->setParent(host);
    layout->addWidget(page);
    CPanelEditor *panel = page->createPanel(page, description, false, true);
    if (!panel) {
        qWarning() << "create panel fail";
        return nullptr;
    }
    // Closing the panel deletes it, so a pointer to it must not be used after it is closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    qCDebug(lcHostViews) << "create panel success";
    return panel;
}
