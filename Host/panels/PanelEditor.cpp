/*
 * Builds one panel of a page from its JSON description, keeps it in step with the linked panels
 * and writes it back as JSON. createWidget picks a content kind, lets CPanelContentBuilder make
 * the widgets, then applies the link group, the geometry and the trade lock, in that order,
 * because these act on widgets that must already exist. Stocks arrive from the keyboard wizard,
 * the message bus or a direct call, and handOutStock passes them to the caption, the quote panels
 * and, where asked, the trade widgets. User changes go through descriptionChanged, which tells the
 * owner and marks the scheme as edited. CPanelMover-style work such as snapping and maximizing is
 * left to m_mover, and releaseContent takes the content down again.
 */
#include "panels/PanelEditor.h"

#include "core/AbstractViewContainer.h"
#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/KeyText.h"
#include "core/LayoutBounds.h"
#include "core/LayoutNode.h"
#include "core/SchemeStore.h"
#include "core/ShortcutKeys.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelContentBuilder.h"
#include "panels/PanelDescription.h"
#include "panels/PanelOwner.h"
#include "panels/SelectGroupDlg.h"
#include "panels/TradeLockedEffect.h"
#include "ui_PanelEditor.h"
#include "widgets/KeyGuyDialog.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonWidget.h>
#include <Quillon/SwitchEx.h>
#include <Quillon/SystemConfig.h>
#include <Skin.h>

#include <QCoreApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QUuid>

using namespace PanelDescription;

namespace {

// Visits the first built of pages: those beyond a description's bound of nodes were not built.
template <typename Visit>
void forBuiltPages(const CLayoutNode::Children &pages, int built, Visit visit)
{
    // Items are taken in description order, so the built pages must be the leading ones. With
    // three items and built = 2 the test sees 2, then 1, then 0, and visit runs for the first two.
    for (const CLayoutNode &item : pages) {
        if (built-- <= 0)
            break;
        visit(item);
    }
}

// One constant serves the subscription, the sending and the comparison of the topic; each place
// converts it to UTF-8, so the three cannot drift apart.
const QString kPanelStockChanged = QStringLiteral("PanelStockChanged");

// Trade-strategy switch: index 1 to 5, its command name and the page's view id.
struct Strategy
{
    // The strings are UTF-8 text and must be read with QString::fromUtf8, as
    // onViewAttributeChanged does. The name doubles as the caption title by which a panel is
    // recognised.
    const char *name;
    const char *viewId;
};
// The order matters: onViewAttributeChanged takes entry i - 1 for index i, so index 3 gives the
// third entry, whose view id ends in 3.
const Strategy kStrategies[] = {
    {"定价买卖", "可视化交易,1"}, {"稳步买卖", "可视化交易,2"}, {"拉升买卖", "可视化交易,3"},
    {"低位买卖", "可视化交易,4"}, {"回调买卖", "可视化交易,5"},
};

void markSchemeModified()
{
    CHostContext::instance().schemes().arrangementChanged(ArrangementChange::Edited);
}

// Whether layout places widget, at any depth of nested layouts.
bool layoutHolds(const QLayout *layout, const QWidget *widget)
{
    // A layout item that holds a widget or a spacer has no layout of its own, so the recursion
    // below ends here.
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

// The widgets of list still alive.
template <typename T>
QList<T *> alive(const QList<QPointer<T>> &list)
{
    // A QPointer turns null when its widget is destroyed, so the tracked lists may hold empty
    // entries. Callers loop over this separate list, which stays as it is even if the tracked list
    // changes during the loop.
    QList<T *> widgets;
    widgets.reserve(list.size());
    for (const QPointer<T> &widget : list) {
        if (widget)
            widgets.append(widget.data());
    }
    return widgets;
}

// The widget is within: within itself or one of its descendants.
bool isWithin(const QWidget *widget, const QWidget *within)
{
    // isAncestorOf does not count a widget as its own ancestor, hence the separate comparison.
    // within must not be null; the callers test that first.
    return widget == within || within->isAncestorOf(widget);
}

// Content is never a window: closing it must not make Qt look through every widget of the
// application for a window still open, which it does for each widget closed inside a hidden
// page (a page in a background tab, or one being torn down).
void closeContent(QWidget *widget)
{
    widget->setAttribute(Qt::WA_QuitOnClose, false);
    widget->close();
}

} // namespace

// --- Construction ------------------------------------------------------------

CPanelEditor::CPanelEditor(CPanelOwner *owner, QWidget *parent)
    : QWidget(parent, Qt::SubWindow)
    , m_ui(new Ui::CPanelEditor)
    , m_owner(owner)
    , m_innerUuid(QUuid::createUuid().toByteArray())
{
    // Must come first: the caption bar and the switch bar used below exist only after it.
    m_ui->setupUi(this);

    CPanelCaptionBar *bar = m_ui->caption;
    QObject::connect(bar, &CPanelCaptionBar::multiTitleChanged, this, &CPanelEditor::onMultiTitleChanged);
    QObject::connect(bar, &CPanelCaptionBar::clickHelp, this, &CPanelEditor::onClickHelp);
    QObject::connect(bar, &CPanelCaptionBar::clickRefresh, this, &CPanelEditor::onClickRefresh);
    QObject::connect(bar, &CPanelCaptionBar::clickMaxMin, this, &CPanelEditor::onClickMaxMin);
    QObject::connect(bar, &CPanelCaptionBar::clickGroup, this, &CPanelEditor::showGroupPopup);
    QObject::connect(bar, &CPanelCaptionBar::clickClose, this, &CPanelEditor::onClickClose);
    // Dragging the bar moves the panel, snapped to its neighbours; a floating dialog the
    // panel heads takes the drag over.
    bar->setDragTarget(this, [this](const QRect &frame) { return snapPosition(frame); });

    setMouseTracking(true);

    // The end point is connected before anything is subscribed. Both group names come from the
    // owner, which the initializer list has already stored.
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(messageGroup(), QByteArrayLiteral("0"));
    // The id made for this object is its private topic inside the message group: onMessageReceived
    // accepts a TitleChange only under it.
    m_endPoint.subscribe(messageGroup(), m_innerUuid);
    m_endPoint.subscribe(screenGroup(), kPanelStockChanged.toUtf8());
    m_endPoint.subscribe(screenGroup(), QByteArrayLiteral("TitleChange"));
    QObject::connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this,
                     &CPanelEditor::onMessageReceived);
    // A panel may be built without an owner. It then has empty group names and skips the calls
    // that go to the owner.
    if (owner)
        QObject::connect(owner, &CPanelOwner::viewAttributeChanged, this, &CPanelEditor::onViewAttributeChanged);
    // Wherever the panel is placed (page, floating dialog), it follows the one trade lock.
    QObject::connect(&CHostContext::instance().tradeLock(), &CTradeLockState::lockedChanged, this,
                     [this](bool locked) { locked ? lockTrade() : unlockTrade(); });

    // The switch bar stays out of sight until createWidget builds a "switchStacked" layout, which
    // shows it.
    m_ui->Switch->hide();
}

CPanelEditor::~CPanelEditor()
{
    // Has to run before m_ui is deleted, since it clears the caption and takes the content out of
    // the layout, both reached through m_ui. The argument false leaves the child widgets parented
    // to the panel.
    releaseContent(false);
    delete m_keyGuy;
    m_keyGuy = nullptr;
    m_endPoint.disconnect();
    delete m_ui;
}

QByteArray CPanelEditor::screenGroup() const
{
    // Without an owner the group is an empty name, not an error.
    return m_owner ? m_owner->screenGroup() : QByteArray();
}

QByteArray CPanelEditor::messageGroup() const
{
    return m_owner ? m_owner->messageGroup() : QByteArray();
}

CPanelCaptionBar *CPanelEditor::captionBar() const
{
    return m_ui->caption;
}

Quillon::CSwitchEx *CPanelEditor::switchBar() const
{
    return m_ui->Switch;
}

QList<Quillon::CQuillonWidget *> CPanelEditor::quoteWidgets() const
{
    return alive(m_quoteWidgets);
}

QList<Quillon::CQuillonWidget *> CPanelEditor::frameworkPanels() const
{
    // Quote panels come first, then the UI panels. setGroup reaches both kinds, while a stock
    // reaches the UI panels only when handOutStock is told to serve every framework panel.
    return alive(m_quoteWidgets) + alive(m_uiWidgets);
}

QList<OlmTrade::CTradeWidget *> CPanelEditor::tradeWidgets() const
{
    return alive(m_tradeWidgets);
}

void CPanelEditor::sendPayload(const QByteArray &channel, const QByteArray &topic, const QJsonObject &payload)
{
    m_endPoint.sendMessage(channel, topic, QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

void CPanelEditor::setFocusVisible(bool visible)
{
    m_focusVisible = visible;
    update();
}

// --- Link group ----------------------------------------------------------------

void CPanelEditor::setGroup(QByteArray group)
{
    // The old topic has to be dropped while m_group still holds it; once the member is overwritten
    // the panel could no longer name what to unsubscribe.
    m_endPoint.unsubscribe(screenGroup(), m_group);
    m_group = group;
    m_endPoint.subscribe(screenGroup(), m_group);
    m_ui->caption->setGroupName(QString::fromUtf8(m_group));
    // The group is also passed on to the content, so widgets built later need another call:
    // createWidget makes it after building.
    const QList<Quillon::CQuillonWidget *> panels = frameworkPanels();
    for (Quillon::CQuillonWidget *panel : panels)
        panel->setOuterGroup(m_group);
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    for (OlmTrade::CTradeWidget *trade : trades)
        trade->setOuterGroup(m_group);
    // Not an edit by itself, because createWidget also comes through here while restoring a
    // description. onGroupSelected reports the edit for a user's choice.
    descriptionChanged(false);
}

void CPanelEditor::showGroupPopup(QPoint pt)
{
    // Made when first asked for: most panels never change their link group.
    if (!m_groupDlg) {
        m_groupDlg = new CSelectGroupDlg(this);
        QObject::connect(m_groupDlg, &QDialog::accepted, this, &CPanelEditor::onGroupSelected);
    }
    // pt is in the caption bar's coordinates; the popup opens two pixels below it.
    QPoint p = m_ui->caption->mapToGlobal(pt + QPoint(0, 2));
    QScreen *shown = screen();
    const QRect area = shown ? shown->availableGeometry() : QRect();
    const int w = m_groupDlg->width();
    const int h = m_groupDlg->height();
    // Keeps the popup on the panel's screen. With an area from 0 to 1919, a width of 300 and x =
    // 1800, the right edge would be 2100, so x becomes 1919 - 300 = 1619. Without a valid area the
    // position stays unclamped.
    if (area.isValid()) {
        if (p.x() < area.left())
            p.setX(area.left());
        if (p.x() + w > area.right())
            p.setX(area.right() - w);
        if (p.y() < area.top())
            p.setY(area.top());
        if (p.y() + h > area.bottom())
            p.setY(area.bottom() - h);
    }
    // The picker is given the present group on each request, so it does not keep a choice from an
    // earlier opening.
    m_groupDlg->setGroup(m_group);
    m_groupDlg->move(p);
    // The same button opens and closes the picker: a request while it is visible hides it.
    if (m_groupDlg->isVisible())
        m_groupDlg->hide();
    else
        m_groupDlg->show();
}

void CPanelEditor::onGroupSelected()
{
    const QByteArray group = m_groupDlg->group();
    setGroup(group);
    // setGroup has told the owner without marking an edit; this second call marks the scheme as
    // changed, since here the user made the choice.
    descriptionChanged(true);
    m_groupDlg->hide();
    emit signalGroupChanged(group);
}

// --- Keyboard wizard -------------------------------------------------------------

void CPanelEditor::initKeyGuy()
{
    // Calling this again replaces the wizard and with it the old connection. Deleting a null
    // pointer does nothing, so the first call needs no test.
    delete m_keyGuy;
    m_keyGuy = new CKeyGuyDialog(this);
    m_keyGuy->setAlignToTopLevel(false);
    QObject::connect(m_keyGuy, &CKeyGuyDialog::keyguyFinished, this,
                     [this](const QJsonObject &content) { processKeyguyContent(content); });
}

void CPanelEditor::initKeyGuy(int mode)
{
    initKeyGuy();
    // The mode belongs to the new dialog, so it has to be set after the dialog has been remade.
    m_keyGuy->setCompleteMode(mode);
}

void CPanelEditor::keyguyFinished(QJsonObject content)
{
    processKeyguyContent(content);
}

bool CPanelEditor::handleKeyGuyInput(QEvent *event)
{
    // Typing under the padlock reaches no wizard: its choice would go to the locked trade widgets.
    if (!m_keyGuy || m_locked)
        return false;
    // The result tells dispatchKeyEvent whether the wizard took the event.
    return m_keyGuy->showForTyping(event);
}

void CPanelEditor::processKeyguyContent(QJsonObject content)
{
    // A missing or non-integer content_type reads as 0, the default of intValue.
    switch (intValue(content, QStringLiteral("content_type"))) {
    case KeyGuyContentType::Stock: {
        // jsonToStock fills in a stock that starts out as the host's empty one. stockToJson then
        // writes it anew, so the panels and the messages below carry the same JSON.
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(content, stock);
        const QJsonObject stockJson = stockToJson(stock);
        // The panel serves its own caption, quote panels and trade widgets directly, without
        // waiting for the messages below.
        handOutStock(stock, stockJson, false, TradeStock::Stock);

        QJsonObject message;
        message.insert(QStringLiteral("cmd"), QStringLiteral("StockChanged"));
        message.insert(QStringLiteral("stock"), stockJson);
        message.insert(QStringLiteral("sender"), QStringLiteral("PanelEditor"));
        message.insert(QStringLiteral("group"), QString::fromUtf8(m_group));
        // Linked panels listen to the group's own topic, where they only update their caption. A
        // panel without a group has no such topic to send to.
        if (!m_group.isEmpty())
            sendPayload(screenGroup(), m_group, message);
        // Sent whether or not there is a group. Receivers compare the "group" in the message with
        // their own and, when it matches, pass the stock to their quote panels.
        sendPayload(screenGroup(), kPanelStockChanged.toUtf8(), message);
        // For listeners on this panel's private topic. onMessageReceived itself acts on title
        // commands only in the message group, so a StockChanged arriving there changes nothing in
        // the panel.
        sendPayload(messageGroup(), m_innerUuid, message);

        emit wizardStockChosen(stock.setcode, QString::fromUtf8(stock.code));
        descriptionChanged(true);
        break;
    }
    case KeyGuyContentType::Command: {
        CAbstractViewContainer *container = m_owner ? m_owner->viewContainer() : nullptr;
        // View commands need the container that opens views; without an owner or container the
        // command is dropped.
        if (!container)
            return;
        Quillon::ViewCommand command;
        jsonToViewCommand(content, command);
        if (command.type == ViewCommandType::LayoutDialog) {
            // Only a result that is a QDialog is run modally. A null or other widget type makes
            // the cast null, and nothing is waited for.
            if (auto *dialog = qobject_cast<QDialog *>(container->openLayoutDialog(command.param1, PanelAttributes())))
                CHostContext::instance().modalWaits().exec(*dialog);
        } else if (command.type == ViewCommandType::F10) {
            container->openF10View(true);
        } else if (command.type == ViewCommandType::MarketBoard) {
            // A fresh command carries over the type and param1 only; whatever else the wizard put
            // into the command is left behind.
            Quillon::ViewCommand board;
            board.type = ViewCommandType::MarketBoard;
            board.param1 = command.param1;
            container->openView(board);
        } else {
            container->openView(command);
        }
        break;
    }
    case KeyGuyContentType::FreeContent: {
        // Only intraday and chart panels receive free content; other quote panels keep what they
        // show. The edit is reported even if no panel of these two types was found.
        const QList<Quillon::CQuillonWidget *> quotes = quoteWidgets();
        for (Quillon::CQuillonWidget *quote : quotes) {
            if (quote->panelType() == Quillon::PanelTypeIntraday || quote->panelType() == Quillon::PanelTypeChart)
                quote->setPanelAttribute(Quillon::PanelAttrContent, content);
        }
        descriptionChanged(true);
        break;
    }
    default: break;
    }
}

// --- Bus ---------------------------------------------------------------------------

void CPanelEditor::onMessageReceived(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel)
{
    // Text that is not valid JSON gives a null document, and an array is no object either: both
    // are ignored here.
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();

    // Title commands use the message group, stocks the screen group. ChangeWindowTitle is taken
    // under whichever topic of this group it arrives, but TitleChange only under the panel's own
    // id, so that it renames one panel and not its neighbours.
    if (channel == messageGroup()) {
        const QString cmd = message.value(QStringLiteral("cmd")).toString();
        if (cmd == QLatin1String("ChangeWindowTitle")) {
            m_ui->caption->addTitle(message.value(QStringLiteral("title")).toString(), QString());
        } else if (!m_innerUuid.isEmpty() && topic == m_innerUuid && cmd == QLatin1String("TitleChange")) {
            const QString title = message.value(QStringLiteral("title_change")).toString();
            // An empty title would blank the caption, so the present one is kept.
            if (!title.isEmpty())
                m_ui->caption->setTitle(title);
        }
        return;
    }
    // An unlinked panel follows no one else's stock.
    if (channel != screenGroup() || m_group.isEmpty())
        return;

    const QString group = message.value(QStringLiteral("group")).toString();
    const QJsonObject stockJson = message.value(QStringLiteral("stock")).toObject();
    // The topic is shared by the whole screen, so the group inside the message decides. Trade
    // widgets are left out with TradeStock::None: a stock picked in a linked panel changes the
    // quotes and the caption here, but not the order entry.
    if (topic == kPanelStockChanged.toUtf8() && m_group == group.toUtf8()) {
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        handOutStock(jsonToStock(stockJson, stock), stockJson, false, TradeStock::None);
        descriptionChanged(true);
    } else if (topic == m_group) {
        // Messages under the group's own topic change the caption only, and are not reported as an
        // edit.
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        m_ui->caption->setStock(jsonToStock(stockJson, stock));
    }
}

void CPanelEditor::onViewAttributeChanged(int i)
{
    QJsonObject payload;
    // Index 3, for example, picks kStrategies[2]. If the caption shows the name of one of the
    // other four strategies, the chosen name and its view id replace it.
    if (i >= 1 && i <= 5) {
        const Strategy &chosen = kStrategies[i - 1];
        const QString name = QString::fromUtf8(chosen.name);
        payload.insert(QStringLiteral("cmd"), name);
        const QString title = m_ui->caption->title();
        for (const Strategy &other : kStrategies) {
            // Skips the chosen entry, so a panel already showing that strategy is not changed or
            // marked as edited. A caption that names none of the strategies also passes through
            // untouched.
            if (&other == &chosen || title != QString::fromUtf8(other.name))
                continue;
            m_ui->caption->addTitle(name, QString());
            if (m_owner)
                m_owner->setViewId(QString::fromUtf8(chosen.viewId));
            descriptionChanged(true);
            break;
        }
    }
    // Sent for whatever index arrives: outside 1 to 5 the payload is an empty JSON object.
    sendPayload(messageGroup(), m_innerUuid, payload);
}

// --- Caption-bar handlers -------------------------------------------------------

void CPanelEditor::onMultiTitleChanged(int index)
{
    if (!m_content)
        return;
    // Only content whose own layout is stacked can switch pages; a stack nested deeper is not
    // looked for.
    auto *stack = qobject_cast<QStackedLayout *>(m_content->layout());
    if (!stack)
        return;
    // The index -1 shows or hides the whole content. isHidden tells whether the widget itself was
    // hidden, so the toggle also works while a parent page is out of sight, where isVisible would
    // be false either way.
    if (index == -1) {
        m_content->setVisible(m_content->isHidden());
        return;
    }
    // The page being left loses its inner caption bars before the index changes, because
    // currentWidget names it only until then. An empty stack gives a null widget, which the
    // helpers ignore.
    setContentCaptionBarsVisible(stack->currentWidget(), false);
    stack->setCurrentIndex(index);
    setContentCaptionBarsVisible(stack->currentWidget(), true);
    // Trade widgets on the page now in front learn that they became active; those on the other
    // pages are not called.
    notifyTradeActivated(stack->currentWidget());
}

void CPanelEditor::onClickHelp()
{
    // Works only when the trade widget is the content itself. A trade widget nested in a layout or
    // tab is not reached, and the Trade kind is the one for which applyCaptionFlags sets this
    // button.
    if (auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(m_content.data()))
        trade->help();
}

void CPanelEditor::onClickRefresh()
{
    if (auto *trade = qobject_cast<OlmTrade::CTradeWidget *>(m_content.data()))
        trade->refresh();
}

void CPanelEditor::onClickClose()
{
    descriptionChanged(true);
    // The owner is kept in a local guarded pointer, so the steps after close() touch neither a
    // member of the panel nor an owner that has been destroyed meanwhile.
    QPointer<CPanelOwner> owner = m_owner;
    if (owner)
        owner->releaseViewType(m_viewType);
    close();
    if (owner)
        owner->adjustContentSize();
}

void CPanelEditor::setContentCaptionBarsVisible(QWidget *widget, bool visible)
{
    if (!widget)
        return;
    const QList<Quillon::CQuillonWidget *> panels = frameworkPanels();
    for (Quillon::CQuillonWidget *panel : panels) {
        QWidget *bar = panel->captionBar();
        // Covers the widget itself and panels nested at any depth in it; panels elsewhere in the
        // content keep their bars as they are.
        if (bar && isWithin(panel, widget))
            bar->setVisible(visible);
    }
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    for (OlmTrade::CTradeWidget *trade : trades) {
        QWidget *bar = trade->captionBar();
        if (bar && isWithin(trade, widget))
            bar->setVisible(visible);
    }
}

void CPanelEditor::notifyTradeActivated(QWidget *widget)
{
    if (!widget)
        return;
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    for (OlmTrade::CTradeWidget *trade : trades) {
        if (isWithin(trade, widget))
            trade->activated();
    }
}

// --- Trade lock ------------------------------------------------------------------

void CPanelEditor::lockTrade()
{
    // A panel without trade widgets takes no part in the lock: it keeps its keyboard wizard, shows
    // no padlock and sends no signal.
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    if (trades.isEmpty())
        return;
    m_locked = true;
    // The widget takes ownership of the effect and deletes one set before, so locking twice leaves
    // a single padlock.
    lockedArea()->setGraphicsEffect(new CTradeLockedEffect(lockedArea()));
    m_ui->caption->setCaptionWidgetsEnabled(false);
    // Disabled widgets take no mouse or keyboard input from Qt, and dispatchKeyEvent tests the
    // same state before offering them keys.
    for (OlmTrade::CTradeWidget *trade : trades)
        trade->setEnabled(false);
    // A wizard already open could still deliver a choice; handleKeyGuyInput only stops new typing.
    if (m_keyGuy)
        m_keyGuy->hide();
    emit tradeLockChanged(true);
}

void CPanelEditor::unlockTrade()
{
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    if (trades.isEmpty())
        return;
    m_locked = false;
    // Setting a null effect deletes the padlock effect. It must go to the same area that was
    // locked, which is why setLockCoversCaption moves the effect itself when that area changes.
    lockedArea()->setGraphicsEffect(nullptr);
    m_ui->caption->setCaptionWidgetsEnabled(true);
    for (OlmTrade::CTradeWidget *trade : trades)
        trade->setEnabled(true);
    emit tradeLockChanged(false);
}

QWidget *CPanelEditor::lockedArea() const
{
    // Usually the content, so that the caption stays clear of the padlock. The whole panel is used
    // when the caption is to be covered or there is no content. The const_cast is needed because
    // callers set the effect on the result.
    QWidget *content = m_content;
    return !m_lockCoversCaption && content ? content : const_cast<CPanelEditor *>(this);
}

void CPanelEditor::setLockCoversCaption(bool covers)
{
    if (covers == m_lockCoversCaption)
        return;
    // Already locked: the padlock moves with the area.
    if (m_locked)
        lockedArea()->setGraphicsEffect(nullptr);
    // lockedArea depends on this flag, so the effect is removed before the change and set after
    // it: the first call still finds the old area, the second the new one.
    m_lockCoversCaption = covers;
    if (m_locked)
        lockedArea()->setGraphicsEffect(new CTradeLockedEffect(lockedArea()));
}

QRect CPanelEditor::lockRect() const
{
    // The padlock sits in the middle of what the effect covers, in the panel's coordinates.
    const QWidget *area = lockedArea();
    // The content's origin is mapped into the panel, since its own rectangle would start at 0, 0
    // and put the hit area too high by the caption above it.
    const QRect bounds = area == this ? rect() : QRect(area->mapTo(this, QPoint(0, 0)), area->size());
    return CTradeLockedEffect::lockRect(bounds, CTradeLockedEffect::lockImageSize());
}

bool CPanelEditor::requestUnlock(QObject *watched, QMouseEvent *event)
{
    // Only a locked panel that is itself the watched object and has an owner to ask goes on;
    // otherwise the event is left to other handlers.
    if (watched != this || !event || !m_locked || !m_owner)
        return false;
    if (!lockRect().contains(mapFromGlobal(event->globalPos())))
        return false;
    // Only asks the owner. m_locked stays true until the shared lock state reports the change and
    // unlockTrade runs.
    m_owner->sendUnlockTrade();
    return true;
}

// --- Keys --------------------------------------------------------------------------

bool CPanelEditor::handleShortCut(QKeyEvent *event)
{
    // The first entry with this key decides; a key without a name matches no shortcut left empty.
    switch (CHostContext::instance().shortcutKeys().first(keyEventText(event))) {
    case Quillon::ShortCutLinkGroup:
        // The button's corner is in the caption bar's coordinates, which showGroupPopup expects
        // and maps to the screen.
        showGroupPopup(m_ui->caption->groupButton()->frameGeometry().bottomLeft());
        return true;
    case Quillon::ShortCutWatchList: {
        const Quillon::tagCodeWithName stock = m_ui->caption->stock();
        // One key both adds and removes: a stock already in the list is deleted, another one is
        // added.
        const bool remove = Quillon::IsInZXG(stock.key);
        const bool done = remove ? Quillon::DeleteZxg(stock.key) : Quillon::AddZxg(stock, 1);
        // A change the framework refused (the list at its bound, a file it could not write) is
        // told over the window the key was pressed in.
        const QString refusal = Quillon::CQuillonConnection::Instance().optionalError();
        if (!done && !refusal.isEmpty())
            CHostContext::instance().prompts().warn(
                window(), tr("自选股信息"), (remove ? tr("自选股删除失败：") : tr("自选股添加失败：")) + refusal);
        // The key counts as handled even if the change was refused, so it does not travel on to
        // the content or the wizard.
        return true;
    }
    default: return false;
    }
}

bool CPanelEditor::dispatchKeyEvent(CPanelEditor *panel, QEvent *event)
{
    if (!panel || !event)
        return false;
    // The panel shortcuts (link-group picker, watch list of the caption's stock) and the
    // content's keys act on the panel the user selected, not on whichever panel comes first;
    // with none selected, on the panel asked. Typing for a keyboard wizard reaches any panel.
    CPanelEditor *current = panel->m_owner ? panel->m_owner->currentPanel() : nullptr;
    // Another panel is selected: this one skips its shortcuts and content and offers the event to
    // its wizard only.
    if (current && current != panel)
        return panel->handleKeyGuyInput(event);
    // The type is tested first, which makes the cast to QKeyEvent valid. Shortcuts go before the
    // content, so a key bound to one never reaches the widgets.
    if (event->type() == QEvent::KeyPress && panel->handleShortCut(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Framework panels get the key only while they have the focus, and the first to accept it
        // ends the search. Key releases are offered too, unlike for the shortcuts above.
        const QList<Quillon::CQuillonWidget *> panels = panel->frameworkPanels();
        for (Quillon::CQuillonWidget *framework : panels) {
            if (framework->hasFocus() && framework->preEvent(event))
                return true;
        }
        // Disabled trade widgets (trading locked) take no keys.
        const QList<OlmTrade::CTradeWidget *> trades = panel->tradeWidgets();
        // Trade widgets need no focus here: each enabled one is asked in turn until one accepts
        // the key.
        for (OlmTrade::CTradeWidget *trade : trades) {
            if (trade->isEnabled() && trade->preEvent(event))
                return true;
        }
    }
    return panel->handleKeyGuyInput(event);
}

// --- Painting and geometry ---------------------------------------------------------

void CPanelEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    // One pixel is taken off on the right and at the bottom so that the outline stays inside the
    // widget: a panel of 200 by 100 gets an area of 199 by 99, whose far edges fall on the last
    // column and row.
    const QRectF area(rect().adjusted(0, 0, -1, -1));
    skin.fillRect(&painter, area, QStringLiteral("PanelClient"));
    if (m_focusVisible) {
        // With the outline on, the owner's current panel is drawn in the focus colour and the
        // others in the border colour. A panel without an owner is never the current one.
        const bool current = m_owner && m_owner->currentPanel() == this;
        skin.drawRect(&painter, area, current ? QStringLiteral("PanelFocus") : QStringLiteral("PanelBorder"),
                      Qt::SolidLine, 1.0);
    }
}

void CPanelEditor::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The owner recomputes its content size on each move, whether or not the move counts as an
    // edit below.
    if (m_owner)
        m_owner->adjustContentSize();
    // Qt's first move event of a panel shown for the first time repeats where it is.
    geometryChanged(event->oldPos() != event->pos());
}

void CPanelEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_owner)
        m_owner->adjustContentSize();
    // The first resize event of a panel shown for the first time has no old size.
    geometryChanged(event->oldSize().isValid() && event->oldSize() != event->size());
}

void CPanelEditor::geometryChanged(bool changed)
{
    // Only a free panel keeps its place and size in the description. Panels in layouts and
    // splitters follow them (the user's splitter drags are the page's edits), and a panel
    // following the canvas follows the window, not the user.
    descriptionChanged(changed && isFreePanel() && !m_mover.isFollowingCanvas());
}

void CPanelEditor::descriptionChanged(bool edited)
{
    // The owner hears of every change, but only an edit marks the scheme as modified. Calls made
    // during a restore pass false, so that opening a page does not make it look edited.
    if (m_owner)
        m_owner->panelChanged();
    if (edited)
        markSchemeModified();
}

// --- Drawing lines -------------------------------------------------------------------

void CPanelEditor::saveDrawLineData(const QJsonObject &content)
{
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    // Lines are stored under the panel's id, the same one that configure hands to the content
    // builder.
    const QString key = QString::fromLatin1(m_innerUuid);
    const QJsonArray attributes = arrayValue(content, QStringLiteral("attributes"));
    // Each entry is an object with a numeric "key" and a "value" array; entries for attributes
    // other than the two kinds of drawn lines are passed over.
    for (const QJsonValue &entry : attributes) {
        const QJsonObject attribute = entry.toObject();
        const int id = jsonToInt(attribute.value(QStringLiteral("key")));
        if (id != Quillon::PanelAttrDrawLines && id != Quillon::PanelAttrTradeDrawLines)
            continue;
        QList<QJsonObject> lines;
        const QJsonArray values = attribute.value(QStringLiteral("value")).toArray();
        for (const QJsonValue &value : values) {
            if (value.isObject())
                lines.append(value.toObject());
        }
        // An empty list is not written, so lines already stored under this id are not replaced by
        // nothing.
        if (lines.isEmpty())
            continue;
        if (id == Quillon::PanelAttrDrawLines)
            config.setDrawLineData(key, lines);
        else
            config.setTradeDrawLineData(key, lines);
    }
}

void CPanelEditor::takeStock(const QJsonObject &stock, const QJsonObject &param)
{
    Quillon::tagCodeWithName code = CHostContext::instance().emptyStock();
    jsonToStock(stock, code);
    // Serves every framework panel, the UI panels included, and gives the trade widgets param
    // before the stock.
    handOutStock(code, stock, true, TradeStock::ParamThenStock, param);
}

void CPanelEditor::showStock(const Quillon::tagCodeWithName &stock)
{
    // The empty stock stands for no choice; handing it out would clear what the panels show.
    if (stock == CHostContext::instance().emptyStock())
        return;
    handOutStock(stock, stockToJson(stock), false, TradeStock::Stock);
}

void CPanelEditor::handOutStock(const Quillon::tagCodeWithName &code, const QJsonObject &stock,
                                bool everyFrameworkPanel, TradeStock trades, const QJsonObject &param)
{
    // The caption is set at one end or the other: before the quote panels in the usual case, after
    // all framework panels when everyFrameworkPanel is set. It is set once in either case.
    if (!everyFrameworkPanel)
        m_ui->caption->setStock(code);
    const QList<Quillon::CQuillonWidget *> panels = everyFrameworkPanel ? frameworkPanels() : quoteWidgets();
    for (Quillon::CQuillonWidget *panel : panels)
        panel->setPanelAttribute(Quillon::PanelAttrStock, stock);
    if (everyFrameworkPanel)
        m_ui->caption->setStock(code);
    if (trades == TradeStock::None)
        return;
    const QList<OlmTrade::CTradeWidget *> tradePanels = tradeWidgets();
    for (OlmTrade::CTradeWidget *trade : tradePanels) {
        // param is used in this mode only, and reaches a trade widget before the stock does. In
        // the other modes the argument is ignored.
        if (trades == TradeStock::ParamThenStock)
            trade->setParam(param);
        trade->setStock(stock);
    }
}

// --- Building from a description -------------------------------------------------------

bool CPanelEditor::createWidget(QJsonObject description)
{
    // A panel can be built more than once; the old content and its caption widgets go before the
    // new description is read.
    clearContent();
    if (m_owner)
        QObject::connect(m_owner.data(), &CPanelOwner::LayoutEditWidgetResize, this,
                         &CPanelEditor::onLayoutEditWidgetResize, Qt::UniqueConnection);

    m_horizontalExpand = intValue(description, QStringLiteral("HorizontalExpand"));
    m_horizontalMove = intValue(description, QStringLiteral("HorizontalMove"));
    m_verticalExpand = intValue(description, QStringLiteral("VerticalExpand"));
    m_verticalMove = intValue(description, QStringLiteral("VerticalMove"));

    // For these three keys a missing entry keeps the value the panel already has, whereas the keys
    // above fall back to 0.
    if (description.contains(QStringLiteral("stocktitle")))
        m_stockTitle = boolValue(description, QStringLiteral("stocktitle"), false);
    if (description.contains(QStringLiteral("supGroup")))
        m_supGroup = boolValue(description, QStringLiteral("supGroup"), false);
    if (description.contains(QStringLiteral("market")))
        m_market = intValue(description, QStringLiteral("market"));
    // The content hands its stock to the caption while it is built; the filter must already hold.
    m_ui->caption->setMarketFilter(m_market);

    // Without this object the caption flags stay as they were. Once it is present, a flag missing
    // inside it takes the default given here, not the earlier value.
    if (description.contains(QStringLiteral("caption_attribute"))) {
        const QJsonObject caption = objectValue(description, QStringLiteral("caption_attribute"));
        m_captionVisible = boolValue(caption, QStringLiteral("caption_visible"), true);
        m_buttonsVisible = boolValue(caption, QStringLiteral("button_visible"), true);
        m_draggable = boolValue(caption, QStringLiteral("draggable"), true);
        m_resizable = boolValue(caption, QStringLiteral("resizable"), true);
        m_expandable = boolValue(caption, QStringLiteral("expandable"), false);
        m_helpVisible = boolValue(caption, QStringLiteral("help_visible"), false);
        m_refreshVisible = boolValue(caption, QStringLiteral("refresh_visible"), false);
        m_maximumVisible = boolValue(caption, QStringLiteral("maximum_visible"), false);
        const QString background = stringValue(caption, QStringLiteral("bg_color"));
        if (!background.isEmpty())
            m_ui->caption->setBackgroundColorName(background);
        const int height = intValue(caption, QStringLiteral("height"));
        // A missing, zero or negative height leaves the bar's height alone; others go through
        // LayoutBounds::size first.
        if (height > 0)
            m_ui->caption->setFixedHeight(LayoutBounds::size(height, "height"));
        m_ui->caption->setBottomLineVisible(boolValue(caption, QStringLiteral("caption_line_visible"), true));
    }

    m_focusVisible = boolValue(description, QStringLiteral("FocusVisible"), false);
    const int viewType = intValue(description, QStringLiteral("viewtype"));
    // Names the panel to the content builder. The label comes from the description, so it passes
    // through LayoutBounds::shownName first.
    m_contentName = QStringLiteral("panel \"%1\" (viewtype %2)")
                        .arg(LayoutBounds::shownName(stringValue(description, QStringLiteral("label"))))
                        .arg(viewType);

    const CLayoutNode content = CLayoutNode::panelContent(objectValue(description, QStringLiteral("content")));
    const QString kind = content.text("PanelType");
    CPanelCaptionBar *caption = m_ui->caption;
    // The only place here that sets m_content to a widget. A branch whose widget could not be made
    // does not call it, so m_content stays null and createWidget returns false.
    auto add = [this](QWidget *widget) {
        m_ui->verticalLayout->addWidget(widget);
        m_content = widget;
    };

    // The kind is compared without regard to case, but the layout names further down are compared
    // exactly: "Stacked" would not count as "stacked".
    if (isKind(kind, "Quote")) {
        if (QWidget *quote = createQuote(this, content.object())) {
            add(quote);
            caption->setMultiTitleMode(false);
            addCaptionTitle(content);
            applyCaptionFlags(false);
            setContentCaptionBarsVisible(quote, true);
        }
    } else if (isKind(kind, "Trade")) {
        if (QWidget *trade = createTrade(this, content.object())) {
            // A trade widget that changes its own window title later renames the caption too.
            QObject::connect(trade, &QWidget::windowTitleChanged, caption, &CPanelCaptionBar::setTitle);
            add(trade);
            caption->setMultiTitleMode(false);
            addCaptionTitle(content);
            applyCaptionFlags(true);
            setContentCaptionBarsVisible(trade, true);
        }
    } else if (isKind(kind, "Widget")) {
        if (QWidget *widget = createLayoutWidget(this, content.object())) {
            add(widget);
            if (content.text("layout") == QLatin1String("stacked")) {
                caption->setMultiTitleMode(true);
                // Titles are added only for pages that the layout really holds, so a title's index
                // has a page behind it in the stack. A widget without a layout gets none.
                forBuiltPages(content.children(), widget->layout() ? widget->layout()->count() : 0,
                              [this](const CLayoutNode &item) { addCaptionTitle(item); });
            } else {
                caption->setMultiTitleMode(false);
                addCaptionTitle(content);
                setContentCaptionBarsVisible(widget, true);
            }
            applyCaptionFlags(false);
        }
    } else if (isKind(kind, "UI")) {
        if (QWidget *widget = createUI(this, content.object())) {
            add(widget);
            caption->setMultiTitleMode(false);
            // Runs after caption_attribute was read, so the 25 pixels replace a height given
            // there.
            caption->setFixedHeight(25);
            // The cast relies on createUI returning a framework widget. The caption part is
            // optional: null means that the bar gets nothing extra.
            if (QWidget *ui =
                    static_cast<Quillon::CQuillonWidget *>(widget)->createCaptionUI(content.integer("UI_Type", 0))) {
                caption->insertLeadingWidget(ui);
                ui->show();
            }
            applyCaptionFlags(false);
            setContentCaptionBarsVisible(widget, true);
        }
    } else if (isKind(kind, "Layout")) {
        // The layout is built for a container that is not yet content; it becomes m_content only
        // if the layout could be made.
        auto *container = new QWidget(this, Qt::SubWindow);
        if (QLayout *layout = createLayout(container, content.object())) {
            container->setLayout(layout);
            add(container);
            const QString layoutKind = content.text("layout");
            const int current = content.integer("current", -1);
            // Stacked pages may come from the copy table.
            const CLayoutNode::Children pages(stackedItems(content.object()), true);
            // A title or switch for each page built: those beyond the description's bound are not.
            const int built = layout->count();
            if (layoutKind == QLatin1String("stacked")) {
                caption->setMultiTitleMode(true);
                forBuiltPages(pages, built, [this](const CLayoutNode &item) { addCaptionTitle(item); });
                // A missing "current" reads as -1 and selects the first page.
                caption->setCurrentTitle(current < 0 ? 0 : current);
            } else if (layoutKind == QLatin1String("switchStacked")) {
                addCaptionTitle(content);
                Quillon::CSwitchEx *bar = m_ui->Switch;
                const int mode = content.integer("switchMode", 0);
                // Zero, which is also what a missing key reads as, keeps the switch bar's own
                // mode; the height below follows the same rule.
                if (mode != 0)
                    bar->changeMode(mode);
                const int height = content.integer("switchHeight", 0);
                if (height != 0)
                    bar->setFixedHeight(LayoutBounds::size(height, "switchHeight"));
                int number = 0;
                forBuiltPages(pages, built, [this, bar, &number](const CLayoutNode &item) {
                    const QString title = item.text("title");
                    if (title.isEmpty())
                        return;
                    const int page = number++;
                    bar->AddNormalSwitch(
                        LayoutBounds::shownName(title), [this, page] { onMultiTitleChanged(page); }, false, nullptr,
                        QString());
                });
                // Undoes the hide() of the constructor. Selecting comes last because the switches
                // must have been added first; with "current" missing or negative none is selected
                // here.
                bar->show();
                if (current >= 0)
                    bar->SetCurSel(current, true);
            } else {
                caption->setMultiTitleMode(false);
                addCaptionTitle(content);
                setContentCaptionBarsVisible(container, true);
            }
            applyCaptionFlags(false);
        } else {
            // Nothing was built, so the container is closed and deleted instead of staying behind
            // as an empty child of the panel.
            container->close();
            container->deleteLater();
        }
    } else if (isKind(kind, "TabWidget")) {
        if (QWidget *tabs = createTabWidget(this, content.object())) {
            add(tabs);
            caption->setMultiTitleMode(false);
            addCaptionTitle(content);
            applyCaptionFlags(false);
            setContentCaptionBarsVisible(tabs, true);
        }
    } else {
        // An unknown kind does not stop the method: description, group and geometry are still
        // applied, and the result is false for lack of content.
        qWarning().noquote() << "unsupport PanelType:" << kind;
    }

    // Kept whole, because configure starts from it and so preserves keys that this class does not
    // read.
    m_description = description;
    // After the build, so that the new widgets receive the group as well.
    setGroup(stringValue(description, QStringLiteral("group")).toUtf8());
    watchContentSwitches();
    readPolicyAttribute(description, this);
    readGeometryAttribute(description, this);
    // The lock state signals only changes, so a panel built while trading is locked must lock
    // itself. This needs the trade widgets to exist, since lockTrade returns at once without any.
    if (CHostContext::instance().tradeLock().isLocked())
        lockTrade();
    m_viewType = viewType;
    return m_content != nullptr;
}

void CPanelEditor::watchContentSwitches()
{
    if (!m_content)
        return;
    // Connected once the content is built: the choices the description made are no edits.
    const auto edited = [this] { descriptionChanged(true); };
    // The content's own layout is among its children: setLayout makes it one.
    const QList<QStackedLayout *> stacks = m_content->findChildren<QStackedLayout *>();
    // The connections are remembered so that releaseContent can cut them before the pages are torn
    // down.
    for (QStackedLayout *stack : stacks)
        m_contentSwitches.append(QObject::connect(stack, &QStackedLayout::currentChanged, this, edited));
    QList<QTabWidget *> tabs = m_content->findChildren<QTabWidget *>();
    // findChildren looks below the content and does not return the content itself, which is the
    // tab widget when the kind is TabWidget.
    if (auto *own = qobject_cast<QTabWidget *>(m_content.data()))
        tabs.append(own);
    for (QTabWidget *tab : qAsConst(tabs))
        m_contentSwitches.append(QObject::connect(tab, &QTabWidget::currentChanged, this, edited));
}

void CPanelEditor::addCaptionTitle(const CLayoutNode &element)
{
    m_ui->caption->addTitle(element.text("title"), element.text("shortcut"));
}

void CPanelEditor::applyCaptionFlags(bool tradeButtons)
{
    CPanelCaptionBar *caption = m_ui->caption;
    // The button, drag and visibility flags act only when false and the expansion flag only when
    // true; otherwise the bar is left as it is. The remaining settings are written either way.
    if (!m_buttonsVisible)
        caption->hideWindowButtons();
    if (!m_draggable)
        caption->setDraggable(false);
    if (!m_captionVisible)
        caption->hide();
    if (m_expandable)
        caption->showExpansion();
    // Set for the Trade kind alone, as the help and refresh handlers act only on content that is a
    // trade widget.
    if (tradeButtons) {
        caption->setHelpVisible(m_helpVisible);
        caption->setRefreshVisible(m_refreshVisible);
    }
    caption->setMaximumVisible(m_maximumVisible);
    caption->setStockTitleVisible(m_stockTitle);
    caption->setGroupVisible(m_supGroup);
    caption->setMarketFilter(m_market);
}

// --- Content: entries into the content builder -------------------------------------------

QLayout *CPanelEditor::createLayout(QWidget *parent, const QJsonObject &object)
{
    // Each entry makes a short-lived builder that works on this panel, and wraps the JSON in a
    // CLayoutNode first. The content name goes along to identify the panel. The create methods
    // below follow the same pattern.
    return CPanelContentBuilder(*this, m_contentName).createLayout(parent, CLayoutNode::panelContent(object));
}

QWidget *CPanelEditor::createQuote(QWidget *parent, const QJsonObject &element)
{
    return CPanelContentBuilder(*this, m_contentName).createQuote(parent, CLayoutNode::panelContent(element));
}

QWidget *CPanelEditor::createUI(QWidget *parent, const QJsonObject &element)
{
    return CPanelContentBuilder(*this, m_contentName).createUI(parent, CLayoutNode::panelContent(element));
}

QWidget *CPanelEditor::createTrade(QWidget *parent, const QJsonObject &element)
{
    return CPanelContentBuilder(*this, m_contentName).createTrade(parent, CLayoutNode::panelContent(element));
}

QWidget *CPanelEditor::createLayoutWidget(QWidget *parent, const QJsonObject &element)
{
    return CPanelContentBuilder(*this, m_contentName).createLayoutWidget(parent, CLayoutNode::panelContent(element));
}

QTabWidget *CPanelEditor::createTabWidget(QWidget *parent, const QJsonObject &element)
{
    return CPanelContentBuilder(*this, m_contentName).createTabWidget(parent, CLayoutNode::panelContent(element));
}

void CPanelEditor::readWidgetAttributes(const QJsonObject &object, QWidget *widget)
{
    // The reading helpers from here on are static in the builder: they need only the node and the
    // target, not a panel or its content name.
    CPanelContentBuilder::readWidgetAttributes(CLayoutNode::panelContent(object), widget);
}

void CPanelEditor::readObjectAttribute(const QJsonObject &object, QObject *target)
{
    CPanelContentBuilder::readObjectAttribute(CLayoutNode::panelContent(object), target);
}

void CPanelEditor::readGeometryAttribute(const QJsonObject &object, QWidget *widget)
{
    CPanelContentBuilder::readGeometryAttribute(CLayoutNode::panelContent(object), widget);
}

void CPanelEditor::readPolicyAttribute(const QJsonObject &object, QWidget *widget)
{
    CPanelContentBuilder::readPolicyAttribute(CLayoutNode::panelContent(object), widget);
}

void CPanelEditor::readLayoutAttribute(const QJsonObject &object, QLayout *layout)
{
    CPanelContentBuilder::readLayoutAttribute(CLayoutNode::panelContent(object), layout);
}

void CPanelEditor::clearContent()
{
    releaseContent(true);
}

void CPanelEditor::releaseContent(bool panelStays)
{
    // Pages and tabs that go with the content are no switch of the user's.
    for (const QMetaObject::Connection &watched : qAsConst(m_contentSwitches))
        QObject::disconnect(watched);
    m_contentSwitches.clear();
    m_ui->caption->clearCaptionWidgets();
    // The caption and the connections are cleared even without content; from here on there must be
    // a widget to remove.
    if (!m_content)
        return;
    // While the panel stays, its framework and trade panels leave it and go on the next pass
    // of the event loop. A panel that is going away takes them with it, as it takes the
    // content they sit in: taking each out of the panel first restyles its whole tree.
    const QList<Quillon::CQuillonWidget *> quotes = quoteWidgets();
    for (Quillon::CQuillonWidget *quote : quotes) {
        closeContent(quote);
        // Without a parent the panel is no longer destroyed together with the old content.
        // deleteLater still removes it, but only after the code now running has returned to the
        // event loop.
        if (panelStays)
            quote->setParent(nullptr);
        quote->deleteLater();
    }
    // The lists are emptied at once although the widgets live a little longer, so nothing handed
    // out from now on reaches a panel that is on its way out.
    m_quoteWidgets.clear();
    // The UI panels go with the content they sit in.
    m_uiWidgets.clear();
    const QList<OlmTrade::CTradeWidget *> trades = tradeWidgets();
    for (OlmTrade::CTradeWidget *trade : trades) {
        closeContent(trade);
        if (panelStays)
            trade->setParent(nullptr);
        trade->deleteLater();
    }
    m_tradeWidgets.clear();
    // Taken out of the layout now, so that new content can take its place before the old widget is
    // really deleted.
    m_ui->verticalLayout->removeWidget(m_content);
    closeContent(m_content);
    m_content->deleteLater();
    // Deletion is only scheduled, so the pointer would still be valid; it is cleared by hand so
    // that the panel counts as empty right away.
    m_content = nullptr;
}

// --- Writing back ----------------------------------------------------------------------

bool CPanelEditor::isFreePanel() const
{
    QWidget *parent = parentWidget();
    // Free means placed by its own position. A panel without a parent is not free, nor is one that
    // a splitter or the parent's layout, at any depth, places.
    return parent && !qobject_cast<QSplitter *>(parent) && !layoutHolds(parent->layout(), this);
}

QJsonObject CPanelEditor::configure() const
{
    // Works on a copy of the description last built from and overwrites only what may have
    // changed. Without content the old "content" entry stays as it was.
    QJsonObject description = m_description;
    description.insert(QStringLiteral("group"), QString::fromUtf8(m_group));
    if (m_content)
        description.insert(QStringLiteral("content"), widgetConfigure(m_content));
    // A user's moves and resizes of a free panel must survive the next restore.
    if (isFreePanel()) {
        // The position is relative to the parent. Panels in layouts and splitters keep the values
        // they were described with, as their place is not their own.
        description.insert(QStringLiteral("x"), x());
        description.insert(QStringLiteral("y"), y());
        description.insert(QStringLiteral("iniw"), width());
        description.insert(QStringLiteral("inih"), height());
    }
    return description;
}

QJsonObject CPanelEditor::widgetConfigure(QWidget *widget) const
{
    // Static in the builder, which therefore gets the panel's id as an argument; layoutConfigure
    // does the same.
    return CPanelContentBuilder::widgetConfigure(widget, m_innerUuid);
}

QJsonObject CPanelEditor::layoutConfigure(QObject *layout) const
{
    return CPanelContentBuilder::layoutConfigure(layout, m_innerUuid);
}

// --- Move, resize and snapping: entries into the mover -----------------------------------

QPoint CPanelEditor::snapPosition(const QRect &r)
{
    return m_mover.snapPosition(r);
}

bool CPanelEditor::handleMouseEvent(QObject *watched, QMouseEvent *event)
{
    return m_mover.handleMouseEvent(watched, event);
}

void CPanelEditor::cancelMouseTracking()
{
    m_mover.cancelMouseTracking();
}

void CPanelEditor::onLayoutEditWidgetResize(int newheight, int newwidth)
{
    // The height comes before the width, in the order of the owner's signal. The four factors must
    // stay in this order: horizontal expand and move, then vertical expand and move.
    m_mover.followCanvas(newheight, newwidth, {m_horizontalExpand, m_horizontalMove, m_verticalExpand, m_verticalMove});
}

void CPanelEditor::onClickMaxMin()
{
    m_mover.toggleMaximized();
    // Reported as an edit directly, because geometryChanged counts only the moves and resizes of a
    // free panel that is not following the canvas.
    descriptionChanged(true);
}
