/*
 * Draws one checkable button of a switch bar and reports the room it needs. The bar hands over
 * mode, orientation and item size through setLook(), and sizeHint() and paintEvent() both branch
 * on them, so a change to the spacing in one usually needs the same change in the other. The
 * button does not run its action on a click by itself: the bar receives the click, sets the
 * checked state and then calls runAction().
 */
#include "Quillon/SwitchItem.h"

#include "PanelPalette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace Quillon {

namespace {
// Compared with the mode the bar passes as a plain int. In a horizontal bar, any value other than
// these two gives the small tab look.
constexpr int ModeLeftStrip = 17;
constexpr int ModeBar = 7;
} // namespace

SwitchItem::SwitchItem(const QString &text, const QStringList &images, Action action, bool switchFlag, QMenu *menu,
                       const QString &lastText, QWidget *parent)
    : QAbstractButton(parent)
    , m_images(images)
    , m_action(std::move(action))
    , m_switchFlag(switchFlag)
    , m_menu(menu)
    , m_lastText(lastText)
{
    setText(text);
    // Needed for the bar's marking: setChecked() does nothing on a button that is not checkable.
    setCheckable(true);
    // Clicking a switch leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTip(text);
}

void SwitchItem::runAction()
{
    // A copy: the action may delete this item (a navigation rebuild clears its bar).
    const Action action = m_action;
    // An item built without an action can still be selected; it just runs nothing. No member may
    // be used after the call.
    if (action)
        action();
}

void SwitchItem::setLook(int mode, Qt::Orientation orientation, int itemSize)
{
    m_mode = mode;
    m_orientation = orientation;
    m_itemSize = itemSize;
    // The size hint depends on all three values, so the layout has to ask for it again.
    updateGeometry();
    update();
}

// Length along the bar, summed by CSwitchEx::GetMaximumSize(). A set item size wins over the
// text's own width or height.
int SwitchItem::extent() const
{
    if (m_itemSize > 0)
        return m_itemSize;
    const QSize hint = sizeHint();
    return m_orientation == Qt::Horizontal ? hint.width() : hint.height();
}

QSize SwitchItem::sizeHint() const
{
    const QFontMetrics fm(font());
    const bool imageItem = !m_images.value(0).isEmpty();
    if (m_orientation == Qt::Vertical) {
        // A set size comes first; otherwise entries with an image, or in strip mode, get 64 to fit
        // the icon above the label, and plain text gets its line height plus 14.
        const int h = m_itemSize > 0 ? m_itemSize : (imageItem || m_mode == ModeLeftStrip ? 64 : fm.height() + 14);
        return QSize(qMax(fm.horizontalAdvance(text()) + 16, 60), h);
    }
    // Text 50 wide asks for 78 in bar mode and 74 as a tab; an image adds 20, the 16 of the icon
    // and the 4 after it.
    int w = fm.horizontalAdvance(text() + m_lastText) + (m_mode == ModeBar ? 28 : 24);
    if (imageItem)
        w += 20;
    // Replaces the sum above, so image and last text no longer count. The text still fits: at size
    // 40, text 50 wide gets 62.
    if (m_itemSize > 0)
        w = qMax(m_itemSize, fm.horizontalAdvance(text()) + 12);
    return QSize(w, fm.height() + 12);
}

QSize SwitchItem::minimumSizeHint() const
{
    // Along the bar an item cannot shrink below its hint; across it, it may go down to 20 high or
    // 40 wide.
    return m_orientation == Qt::Horizontal ? QSize(sizeHint().width(), 20) : QSize(40, sizeHint().height());
}

void SwitchItem::SetVisible(bool visible)
{
    setVisible(visible);
}

void SwitchItem::enterEvent(QEvent *event)
{
    QAbstractButton::enterEvent(event);
    // The hover colours come from underMouse() at paint time, so entering and leaving each need a
    // repaint.
    update();
}

void SwitchItem::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void SwitchItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const bool selected = isChecked();
    const bool hover = underMouse() && isEnabled();
    // Images are ordered normal, hover, selected, and selected wins over hover. value() yields an
    // empty string past the end, so an item without images needs no special case.
    const QString image = m_images.value(selected ? 2 : (hover ? 1 : 0));
    const QString normalImage = m_images.value(0);

    if (m_mode == ModeLeftStrip || m_orientation == Qt::Vertical) {
        // Left navigation strip: icon above the label, the picked entry lit with an edge marker.
        const QColor bg =
            selected ? CPanelPalette::color(QStringLiteral("LeftToolButtonBgSelColor"), QColor(0x2b, 0x4a, 0x78))
                     : (hover ? CPanelPalette::color(QStringLiteral("LeftToolButtonBgHover"), QColor(0x1a, 0x20, 0x2c))
                              : QColor(Qt::transparent));
        p.fillRect(r, bg);
        if (selected)
            p.fillRect(QRectF(r.left(), r.top() + 6, 3, r.height() - 12), CPanelPalette::accent());
        const QColor fg = selected
                              ? CPanelPalette::color(QStringLiteral("LeftToolButtonSelText"), QColor(0xff, 0xff, 0xff))
                              : CPanelPalette::color(QStringLiteral("LeftToolButtonText"), QColor(0xa8, 0xb0, 0xc0));
        // In an item 64 high the icon runs from 11.52 to 35.52 and the label starts at 39.52.
        const QRectF iconRect(r.center().x() - 12, r.top() + r.height() * 0.18, 24, 24);
        // The normal image stands in only when the state has no image name; a name that cannot be
        // drawn leads to the badge.
        if (!CPanelPalette::drawImage(&p, iconRect, image.isEmpty() ? normalImage : image)) {
            // No art: a lettered badge keeps entries distinguishable.
            QPainterPath badge;
            badge.addRoundedRect(iconRect, 6, 6);
            p.fillPath(badge, CPanelPalette::color(QStringLiteral("LeftToolButtonBadge"), QColor(0x2c, 0x35, 0x47)));
            QFont bf = font();
            bf.setBold(true);
            bf.setPixelSize(13);
            p.setFont(bf);
            p.setPen(CPanelPalette::color(QStringLiteral("LeftToolButtonBadgeText"), QColor(0xff, 0xff, 0xff)));
            p.drawText(iconRect, Qt::AlignCenter, text().left(1));
        }
        // Set again from the widget's font, since the badge may have left its bold one on the
        // painter. The last text is not drawn in this look.
        QFont tf = font();
        tf.setPixelSize(12);
        p.setFont(tf);
        p.setPen(fg);
        p.drawText(QRectF(r.left() + 2, iconRect.bottom() + 4, r.width() - 4, r.bottom() - iconRect.bottom() - 4),
                   Qt::AlignHCenter | Qt::AlignTop, text());
        return;
    }

    QRectF textRect = r.adjusted(8, 0, -8, 0);
    if (!normalImage.isEmpty()) {
        const QRectF iconRect(r.left() + 8, r.center().y() - 8, 16, 16);
        // The text moves from 8 to 28 only when the icon was really drawn; a failed image leaves
        // no gap and, unlike in the strip, gets no badge.
        if (CPanelPalette::drawImage(&p, iconRect, image.isEmpty() ? normalImage : image))
            textRect.setLeft(iconRect.right() + 4);
    }
    if (m_mode == ModeBar) {
        // Navigation bars: flat text, the picked entry underlined.
        const QColor fg =
            selected ? CPanelPalette::color(QStringLiteral("QTabBarSelectText"), QColor(0xff, 0xff, 0xff))
                     : (hover ? CPanelPalette::color(QStringLiteral("QTabBarHoverText"), QColor(0xe0, 0xe4, 0xec))
                              : CPanelPalette::color(QStringLiteral("QTabBarText"), QColor(0xaa, 0xb2, 0xbf)));
        // The line is inset by 10 at each end, so an item 98 wide gets one of 78.
        if (selected)
            p.fillRect(QRectF(r.left() + 10, r.bottom() - 2, r.width() - 20, 2), CPanelPalette::accent());
        p.setPen(fg);
    } else {
        // Page switches under a panel: small tabs.
        const QRectF tab = r.adjusted(1, 2, -1, -1);
        QPainterPath path;
        path.addRoundedRect(tab, 3, 3);
        const QColor back =
            selected ? CPanelPalette::color(QStringLiteral("QTabBarSelectBack"), QColor(0x22, 0x28, 0x33))
                     : (hover ? CPanelPalette::color(QStringLiteral("QTabBarHoverBack"), QColor(0x1f, 0x26, 0x33))
                              : CPanelPalette::color(QStringLiteral("QTabBarBack"), QColor(0x15, 0x19, 0x1f)));
        p.fillPath(path, back);
        if (selected)
            p.fillRect(QRectF(tab.left() + 3, tab.top(), tab.width() - 6, 2), CPanelPalette::accent());
        p.setPen(selected ? CPanelPalette::color(QStringLiteral("QTabBarSelectText"), QColor(0xff, 0xff, 0xff))
                          : (hover ? CPanelPalette::color(QStringLiteral("QTabBarHoverText"), QColor(0xe0, 0xe4, 0xec))
                                   : CPanelPalette::color(QStringLiteral("QTabBarText"), QColor(0xaa, 0xb2, 0xbf))));
    }
    QString label = text();
    if (!m_lastText.isEmpty())
        label += m_lastText;
    // Cut with an ellipsis when the bar squeezes the item; the tooltip still holds the whole text,
    // without the last text.
    p.drawText(textRect, Qt::AlignCenter, fontMetrics().elidedText(label, Qt::ElideRight, int(textRect.width())));
}

} // namespace Quillon
