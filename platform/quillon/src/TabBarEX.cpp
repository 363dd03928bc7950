/*
 * Draws a row or column of tabs and turns mouse input into signals for its owner. Changes to
 * texts, margins or size go through layoutTabs, which stores a rectangle in each tab; painting and
 * hit testing then read those rectangles, so they must be current before either runs. The current
 * and hovered tabs are kept as indices, -1 for none, and are corrected when tabs are removed. Each
 * tab also has an id that outlives index changes, which the context menu relies on.
 */
#include "Quillon/TabBarEX.h"

#include "PanelPalette.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Quillon {

CTabBarEX::CTabBarEX(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive just while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

CTabBarEX::~CTabBarEX() = default;

// Items are added to the tabs already there. The first tab of an empty bar becomes current inside
// AddTab, so currentChanged can fire during this call. The closing layout matters when items is
// empty, since the new orientation still has to be applied.
void CTabBarEX::SetPrivatePara(int showMode, Qt::Orientation orientation, int layoutStyle, const QStringList &items)
{
    m_showMode = showMode;
    m_orientation = orientation;
    m_layoutStyle = layoutStyle;
    for (const QString &item : items)
        AddTab(item);
    layoutTabs();
}

void CTabBarEX::SetMode(int mode)
{
    m_mode = mode;
    update();
}
void CTabBarEX::SetLayoutStyle(int style)
{
    m_layoutStyle = style;
    layoutTabs();
}
void CTabBarEX::SetRectRound(int radius)
{
    m_rectRound = radius;
    update();
}
void CTabBarEX::SetItemRectRound(int radius)
{
    m_itemRectRound = radius;
    update();
}
void CTabBarEX::SetBorder(int left, int top, int right, int bottom)
{
    m_border = QMargins(left, top, right, bottom);
    layoutTabs();
}
void CTabBarEX::SetMargin(int left, int top, int right, int bottom)
{
    m_margin = QMargins(left, top, right, bottom);
    layoutTabs();
}
void CTabBarEX::SetSpace(int space)
{
    m_space = space;
    layoutTabs();
}
// The parameters come as left, right, top, bottom, unlike SetBorder and SetMargin, and are put
// into the order of QMargins here.
void CTabBarEX::SetItemMargin(int left, int right, int top, int bottom)
{
    m_itemMargin = QMargins(left, top, right, bottom);
    layoutTabs();
}

// Negative sizes become 0. A width of 0 takes the cross away altogether: tabExtent reserves no
// room for it and closeRect is empty, so a click there selects the tab.
void CTabBarEX::ModifyCloseButtonSize(int width, int height)
{
    m_autoCloseSize = false;
    m_closeSize = QSize(qMax(0, width), qMax(0, height));
    layoutTabs();
}

void CTabBarEX::AutoModifyCloseButtonSize()
{
    m_autoCloseSize = true;
    layoutTabs();
}

int CTabBarEX::AddTab(const QString &text)
{
    // Ids count up and are not reset by ClearItems, so an id held by an open menu can't come to
    // mean a later tab.
    m_tabs.append(Tab{text, QRect(), ++m_lastTabId});
    layoutTabs();
    const int index = m_tabs.size() - 1;
    // Only a bar without a current tab selects the new one. The signal goes out after the layout,
    // so a handler sees the tab in place.
    if (m_current < 0) {
        m_current = index;
        emit currentChanged(m_current);
    }
    return index;
}

void CTabBarEX::SetTabText(int index, const QString &text)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_tabs[index].text = text;
    // Drops the cached width, or tabExtent would go on using that of the old text.
    m_tabs[index].textWidth = -1;
    layoutTabs();
}

QString CTabBarEX::TabText(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index).text : QString();
}

void CTabBarEX::RemoveTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    m_tabs.remove(index);
    // The hovered index may now mean another tab, so it is dropped until the next mouse move.
    m_hover = -1;
    const int before = m_current;
    if (m_tabs.isEmpty()) {
        m_current = -1;
    } else if (index < m_current) {
        // The same tab stays current; only its position moved.
        --m_current;
    } else if (index == m_current) {
        // The tab before it takes over (the first tab's successor when it was the first),
        // so a page stack mirroring these indices never shows the closing page.
        m_current = qMax(0, index - 1);
    }
    layoutTabs();
    // Compared with the current index before the removal. With tab 2 current, removing 0 moves the
    // index to 1 without a signal, and removing 2 gives 1 with a signal. Removing 0 while it is
    // current leaves 0, yet signals, because another tab now stands there.
    if (index == before)
        emit currentChanged(m_current);
}

void CTabBarEX::ClearItems()
{
    const bool hadCurrent = m_current >= 0;
    m_tabs.clear();
    m_current = -1;
    m_hover = -1;
    layoutTabs();
    if (hadCurrent)
        emit currentChanged(-1);
}

void CTabBarEX::SetCurrentIndex(int index)
{
    // Choosing the current tab again sends no signal, which also ends a loop between the bar and
    // an owner that sets the index back.
    if (index < 0 || index >= m_tabs.size() || index == m_current)
        return;
    m_current = index;
    update();
    emit currentChanged(index);
}

QSize CTabBarEX::closeSize() const
{
    if (m_autoCloseSize)
        return QSize(12, 12);
    return m_closeSize;
}

// The length of a tab along the bar. A horizontal tab with 40 pixels of text, side margins of 8
// and the automatic 12 pixel cross takes 40 + 16 + 18 = 74. The text width is measured once and
// cached in the tab, even from const callers, until it is set back to -1.
int CTabBarEX::tabExtent(const Tab &tab) const
{
    if (m_orientation == Qt::Vertical)
        return fontMetrics().height() + m_itemMargin.top() + m_itemMargin.bottom() + 12;
    if (tab.textWidth < 0)
        tab.textWidth = fontMetrics().horizontalAdvance(tab.text);
    const int close = closeSize().width() > 0 ? closeSize().width() + 6 : 0;
    return tab.textWidth + m_itemMargin.left() + m_itemMargin.right() + close;
}

// Places tabs one after another without wrapping or shrinking them, so those that don't fit get
// rectangles beyond the edge. With extents of 74, a space of 4 and no border or margin, they start
// at 0, 78 and 156.
void CTabBarEX::layoutTabs()
{
    const QRect inner = rect().marginsRemoved(m_border).marginsRemoved(m_margin);
    int pos = m_orientation == Qt::Horizontal ? inner.left() : inner.top();
    for (Tab &tab : m_tabs) {
        const int extent = tabExtent(tab);
        if (m_orientation == Qt::Horizontal)
            tab.rect = QRect(pos, inner.top(), extent, inner.height());
        else
            tab.rect = QRect(inner.left(), pos, inner.width(), extent);
        pos += extent + m_space;
    }
    updateGeometry();
    update();
}

// Gives -1 for the gaps between tabs and for the border and margin around them.
int CTabBarEX::tabAt(const QPoint &pos) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

QRect CTabBarEX::closeRect(int index) const
{
    const QSize size = closeSize();
    if (index < 0 || index >= m_tabs.size() || size.isEmpty())
        return QRect();
    const QRect r = m_tabs.at(index).rect;
    // The cross stands near the right end, centred in height. In a tab from x 0 with width 74,
    // right() is 73, so a 12 pixel cross starts at 73 - 12 - 6 = 55.
    return QRect(r.right() - size.width() - 6, r.center().y() - size.height() / 2, size.width(), size.height());
}

QSize CTabBarEX::sizeHint() const
{
    const QFontMetrics fm(font());
    int extent = 0;
    for (const Tab &tab : m_tabs)
        extent += tabExtent(tab) + m_space;
    const QMargins frame = m_border + m_margin;
    if (m_orientation == Qt::Horizontal)
        return QSize(extent + frame.left() + frame.right(), fm.height() + 10 + frame.top() + frame.bottom());
    return QSize(200, extent + frame.top() + frame.bottom());
}

QSize CTabBarEX::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // Zero along the bar lets a layout make it shorter than its tabs.
    return m_orientation == Qt::Horizontal ? QSize(0, fm.height() + 6) : QSize(80, 0);
}

void CTabBarEX::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool popup = isWindow();
    if (popup || m_orientation == Qt::Vertical) {
        QPainterPath frame;
        // The half pixel inset puts the one pixel pen on pixel centres, which keeps the
        // antialiased border sharp.
        frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_rectRound, m_rectRound);
        p.fillPath(frame, CPanelPalette::color(QStringLiteral("QTabBarBack"), QColor(0x15, 0x19, 0x21)));
        p.setPen(QPen(CPanelPalette::color(QStringLiteral("QTabBarBorder"), QColor(0x33, 0x3b, 0x4c)), 1));
        p.drawPath(frame);
    }
    const QColor text = CPanelPalette::color(QStringLiteral("QTabBarText"), QColor(0xaa, 0xb2, 0xbf));
    const QColor selectedText = CPanelPalette::color(QStringLiteral("QTabBarSelectText"), QColor(0xff, 0xff, 0xff));
    const QColor selectedBack = CPanelPalette::color(QStringLiteral("QTabBarSelectBack"), QColor(0x22, 0x28, 0x33));
    const QColor hoverText = CPanelPalette::color(QStringLiteral("QTabBarHoverText"), QColor(0xe0, 0xe4, 0xec));
    const QColor hoverBack = CPanelPalette::color(QStringLiteral("QTabBarHoverBack"), QColor(0x1f, 0x26, 0x33));
    const bool underline = property("drawSelectLine").toBool() || m_orientation == Qt::Horizontal;
    for (int i = 0; i < m_tabs.size(); ++i) {
        const Tab &tab = m_tabs.at(i);
        const bool selected = i == m_current;
        const bool hover = i == m_hover;
        if (selected || hover) {
            QPainterPath path;
            path.addRoundedRect(QRectF(tab.rect), m_itemRectRound, m_itemRectRound);
            const QColor back = selected ? selectedBack : hoverBack;
            // A horizontal tab that is selected but not hovered gets no background, as the line
            // below it marks it.
            if (m_orientation == Qt::Vertical || !underline || hover)
                p.fillPath(path, back);
        }
        if (selected) {
            if (m_orientation == Qt::Vertical)
                p.fillRect(QRect(tab.rect.left(), tab.rect.top() + 3, 3, tab.rect.height() - 6),
                           CPanelPalette::accent());
            else if (underline)
                p.fillRect(QRect(tab.rect.left() + 4, tab.rect.bottom() - 1, tab.rect.width() - 8, 2),
                           CPanelPalette::accent());
        }
        QRect textRect = tab.rect.adjusted(m_itemMargin.left(), 0, -m_itemMargin.right(), 0);
        const QRect close = closeRect(i);
        // Room for the cross is kept even while it isn't drawn, so the text doesn't shift when the
        // pointer enters the tab.
        if (!close.isEmpty())
            textRect.setRight(close.left() - 4);
        p.setPen(selected ? selectedText : (hover ? hoverText : text));
        const Qt::Alignment align =
            m_orientation == Qt::Vertical ? (Qt::AlignVCenter | Qt::AlignLeft) : Qt::AlignCenter;
        p.drawText(textRect, align, fontMetrics().elidedText(tab.text, Qt::ElideRight, textRect.width()));
        if (!close.isEmpty() && (selected || hover)) {
            p.setPen(QPen(hover ? CPanelPalette::color(QStringLiteral("ImageDanger"), QColor(0xf0, 0x48, 0x48)) : text,
                          1.4));
            const QRectF c = QRectF(close).adjusted(2.5, 2.5, -2.5, -2.5);
            p.drawLine(c.topLeft(), c.bottomRight());
            p.drawLine(c.topRight(), c.bottomLeft());
        }
    }
}

void CTabBarEX::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int index = tabAt(event->pos());
    if (index < 0)
        return;
    // Tested before the selection, so closing a tab in the background doesn't make it current
    // first. The index sent is the one the tab had before its removal.
    if (closeRect(index).contains(event->pos())) {
        // The bar removes the tab itself before telling the owner, which then drops the page.
        RemoveTab(index);
        emit tabCloseRequested(index);
        return;
    }
    SetCurrentIndex(index);
}

void CTabBarEX::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = tabAt(event->pos());
    // Moves come in great numbers, so a repaint is asked for only when the pointer reaches another
    // tab or leaves them.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CTabBarEX::leaveEvent(QEvent *event)
{
    m_hover = -1;
    update();
    QWidget::leaveEvent(event);
}

void CTabBarEX::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = tabAt(event->pos());
    if (index < 0)
        return;
    // Shown without a loop of its own: whatever closes the bar while the menu is open (a quit, a
    // closed window) takes the menu with it, and nothing returns into either.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *closeOthers = menu->addAction(tr("关闭其他页签"));
    closeOthers->setEnabled(m_tabs.size() > 1);
    // The menu returns at once from popup and the action runs later, so it captures the id: an
    // index could mean another tab by then.
    const quint64 tab = m_tabs.at(index).id;
    connect(closeOthers, &QAction::triggered, this, [this, tab] {
        // The tabs may have changed while the menu was open: the one it was opened on, if still there.
        const int now = indexOfTab(tab);
        if (now < 0)
            return;
        SetCurrentIndex(now);
        emit tabBarEXClicked(now);
    });
    menu->popup(event->globalPos());
}

int CTabBarEX::indexOfTab(quint64 id) const
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs.at(i).id == id)
            return i;
    }
    return -1;
}

void CTabBarEX::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The cached widths were measured in the old font.
        for (Tab &tab : m_tabs)
            tab.textWidth = -1;
        layoutTabs();
    }
    // As a top-level popup the bar goes away when the user turns to another window.
    if (event->type() == QEvent::ActivationChange && isWindow() && isVisible() && !isActiveWindow())
        hide();
}

void CTabBarEX::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

} // namespace Quillon
