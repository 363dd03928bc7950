/*
 * Hosts one panel: the widget keeps type, style and attributes and hands drawing and input to a
 * painter chosen by type. createPanel has to come first; until then attribute setters just store
 * values and input falls through to QWidget. Each painter call gets a fresh PanelState from
 * fillState, whose stock is the panel's own or else the visited one. Attribute changes go through
 * refreshPainter, which lets the painter update its data and then schedules a repaint. Quote ticks
 * are followed while the widget is shown with a live painter.
 */
#include "Quillon/QuillonWidget.h"

#include "PanelPainter.h"
#include "PanelPalette.h"
#include "SimulatedQuotes.h"

#include <Quillon/QuillonFunctions.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <EndPoint.h>

namespace Quillon {

CQuillonWidget::CQuillonWidget(QWidget *parent, QWidget *host)
    : QWidget(parent)
    , m_host(host)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(60, 40);
}

CQuillonWidget::~CQuillonWidget()
{
    // Leaves the follower list before the widget dies. The base destructors can no longer reach
    // this class's hideEvent, so it cannot do this for them.
    followTicks(false);
}

bool CQuillonWidget::createPanel(int type, int style, const Attributes &attributes)
{
    if (type <= 0)
        return false;
    // Asking for the same type again keeps the painter and its state, such as the scroll position
    // of a quote list.
    const bool kindChanged = !m_painter || type != m_type;
    m_type = type;
    m_style = style;
    // Replaces the whole set, so values stored before this call are dropped; setPanelAttributes
    // merges instead.
    m_attributes = attributes;
    if (kindChanged) {
        m_painter = CPanelPainter::create(type, this);
        // A panel created while hidden does not follow yet; showEvent starts it.
        followTicks(isVisible() && m_painter->live());
    }
    refreshPainter();
    emit Support(true);
    return true;
}

bool CQuillonWidget::createPanel(int type, int style, const Attributes *attributes)
{
    return createPanel(type, style, attributes ? *attributes : Attributes());
}

QJsonValue CQuillonWidget::panelAttribute(PanelAttibute id) const
{
    return m_attributes.value(id, QJsonValue(QJsonValue::Undefined));
}

bool CQuillonWidget::setPanelAttribute(PanelAttibute id, const QJsonValue &value)
{
    m_attributes.insert(id, value);
    refreshPainter();
    return true;
}

void CQuillonWidget::setPanelAttributes(const Attributes &attributes)
{
    if (attributes.isEmpty())
        return;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        m_attributes.insert(it.key(), it.value());
    refreshPainter();
}

// Lets a host offer a key before normal delivery; true means that the painter has used it. The
// stored pointer is compared with a later event's address and not dereferenced.
bool CQuillonWidget::preEvent(QEvent *event)
{
    if (!event || event->type() != QEvent::KeyPress || !useKey(static_cast<QKeyEvent *>(event)))
        return false;
    // A host may let the press go on to this panel after offering it.
    m_offeredKey = event;
    return true;
}

bool CQuillonWidget::useKey(QKeyEvent *event)
{
    if (!m_painter)
        return false;
    PanelState state;
    fillState(state);
    if (!m_painter->keyPress(event, state))
        return false;
    event->accept();
    return true;
}

void CQuillonWidget::notifyStockChanged(bool notify)
{
    m_notifyStock = notify;
}

QWidget *CQuillonWidget::createCaptionUI(int uiType)
{
    Q_UNUSED(uiType)
    return nullptr;
}

QSize CQuillonWidget::sizeHint() const
{
    return QSize(480, 320);
}

void CQuillonWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), CPanelPalette::background());
    if (m_painter) {
        PanelState state;
        fillState(state);
        // Keeps the painter's pens, fonts and clipping from reaching the focus frame below.
        p.save();
        m_painter->paint(p, rect(), state);
        p.restore();
    }
    if (hasFocus()) {
        p.setPen(QPen(CPanelPalette::focus(), 1));
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws its right and bottom edges just outside the rectangle, so a 480 by
        // 320 widget passes 479 by 319.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CQuillonWidget::keyPressEvent(QKeyEvent *event)
{
    // The press preEvent has used already acts once.
    const bool offered = event == m_offeredKey;
    // Cleared at once, so that a later event at the same address is not taken for the offered one.
    m_offeredKey = nullptr;
    if (offered)
        event->accept();
    else if (!useKey(event))
        QWidget::keyPressEvent(event);
}

void CQuillonWidget::keyReleaseEvent(QKeyEvent *event)
{
    // A press the host kept for itself never arrives; its mark ends with the key's release.
    m_offeredKey = nullptr;
    QWidget::keyReleaseEvent(event);
}

// A press the painter declines goes to the base handler, which ignores it so that Qt can pass it
// to the parent.
void CQuillonWidget::mousePressEvent(QMouseEvent *event)
{
    PanelState state;
    fillState(state);
    if (m_painter && m_painter->mousePress(event, state))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CQuillonWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    PanelState state;
    fillState(state);
    // If the painter declines, Qt's default handler calls mousePressEvent, which offers the same
    // event as a plain press.
    if (m_painter && m_painter->mouseDoubleClick(event, state))
        event->accept();
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CQuillonWidget::wheelEvent(QWheelEvent *event)
{
    PanelState state;
    fillState(state);
    if (m_painter && m_painter->wheel(event, state))
        event->accept();
    else
        QWidget::wheelEvent(event);
}

void CQuillonWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void CQuillonWidget::focusOutEvent(QFocusEvent *event)
{
    // Once focus has left, the key's release may go to another widget, so the mark has to end here
    // too.
    m_offeredKey = nullptr;
    QWidget::focusOutEvent(event);
    update();
}

void CQuillonWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followTicks(m_painter && m_painter->live());
}

void CQuillonWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followTicks(false);
}

void CQuillonWidget::openStock(const tagCodeWithName &stock)
{
    if (!m_notifyStock)
        return;
    // The main window of this panel opens the chart of the stock.
    static LocalCommunication::EndPoint *bus = [] {
        // Created with the first stock to be announced and then shared by the panels of this
        // process; the application object owns it.
        auto *endpoint = new LocalCommunication::EndPoint(QCoreApplication::instance());
        endpoint->connect(QCoreApplication::applicationDirPath());
        return endpoint;
    }();
    if (!m_screenGroup.isEmpty()) {
        const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("NowStock")},
                                  {QStringLiteral("setcode"), int(stock.setcode)},
                                  {QStringLiteral("code"), QString::fromLatin1(stock.code)}};
        bus->sendMessage(m_screenGroup, QByteArrayLiteral("Quillon"),
                         QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
}

tagCodeWithName CQuillonWidget::shownStock() const
{
    tagCodeWithName stock;
    const QJsonObject o = m_attributes.value(PanelAttrStock).toObject();
    if (o.contains(QLatin1String("code"))) {
        // A missing setcode becomes -1, because 0 is a real market. A failed lookup leaves stock
        // empty, and the visited stock is used instead.
        GetStock(short(o.value(QLatin1String("setcode")).toInt(-1)),
                 o.value(QLatin1String("code")).toString().toLatin1().constData(), stock);
        if (!stock.isEmpty())
            return stock;
    }
    return CurrentVisitStock();
}

void CQuillonWidget::fillState(PanelState &state) const
{
    state.type = m_type;
    state.style = m_style;
    state.stock = shownStock();
    // This is a pointer to the live attributes, not a copy, so a painter must not keep the state
    // beyond the call.
    state.attributes = &m_attributes;
    state.focused = hasFocus();
}

void CQuillonWidget::refreshPainter()
{
    if (!m_painter)
        return;
    PanelState state;
    fillState(state);
    m_painter->refresh(state);
    update();
}

void CQuillonWidget::followTicks(bool follow)
{
    if (follow == m_followingTicks)
        return;
    m_followingTicks = follow;
    if (follow)
        CSimulatedQuotes::instance().follow(this);
    else
        CSimulatedQuotes::instance().unfollow(this);
}

} // namespace Quillon
