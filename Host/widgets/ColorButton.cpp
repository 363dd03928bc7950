/*
 * Paints a push button entirely by itself, from state flags and one of two colour sets.
 * setColorKeys() and setColors() each store a complete set with its fallbacks already resolved and
 * switch m_useKeys, so the last call decides. Press, hover and enable changes only record state
 * and ask for a repaint; paintEvent() then picks the colour. The base paintEvent() is not called,
 * so nothing of the style's push button, such as an icon, is drawn.
 */
#include "widgets/ColorButton.h"

#include <Skin.h>

#include <QEvent>
#include <QPainter>

CColorButton::CColorButton(QWidget *parent)
    : QPushButton(parent)
{
    // Neither a click nor Tab gives this button the focus; the focus border shows only if code
    // calls setFocus() or sets another policy.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    connect(this, &QPushButton::pressed, this, [this] {
        m_pressed = true;
        update();
    });
    connect(this, &QPushButton::released, this, [this] {
        m_pressed = false;
        update();
    });
}

void CColorButton::setColorKeys(const QString &text, const QString &normal, const QString &border,
                                const QString &focusBorder, const QString &hover, const QString &pressed,
                                const QString &disabled)
{
    m_useKeys = true;
    m_textKey = text;
    m_normalKey = normal;
    m_borderKey = border;
    m_focusBorderKey = focusBorder.isEmpty() ? border : focusBorder;
    m_hoverKey = hover.isEmpty() ? normal : hover;
    // Falls back to the resolved m_hoverKey, so the hover line must come first: with only normal
    // "A" given, hover and then pressed become "A".
    m_pressedKey = pressed.isEmpty() ? m_hoverKey : pressed;
    m_disabledKey = disabled.isEmpty() ? normal : disabled;
    update();
}

void CColorButton::setColors(const QColor &text, const QColor &normal, const QColor &border, const QColor &focusBorder,
                             const QColor &hover, const QColor &pressed, const QColor &disabled)
{
    m_useKeys = false;
    m_textColor = text;
    m_normalColor = normal;
    m_borderColor = border;
    m_focusBorderColor = focusBorder.isValid() ? focusBorder : border;
    m_hoverColor = hover.isValid() ? hover : normal;
    m_pressedColor = pressed.isValid() ? pressed : m_hoverColor;
    m_disabledColor = disabled.isValid() ? disabled : normal;
    update();
}

void CColorButton::setTextOffset(int offset)
{
    m_textOffset = offset;
    update();
}

void CColorButton::setTextVisible(bool visible)
{
    m_textVisible = visible;
    update();
}

void CColorButton::setRadius(double radius)
{
    m_radius = radius;
}

void CColorButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    m_hovered = true;
    update();
}

void CColorButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void CColorButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    // Inset by 1 so that the 1.0 wide border stays inside the widget: 80 x 24 gives a box at (1,
    // 1) of 78 x 22.
    const QRectF box = rect().adjusted(1, 1, -1, -1);
    const bool focused = hasFocus();

    if (m_useKeys) {
        // Disabled wins over pressed, and pressed over hovered, as a button pressed with the mouse
        // is hovered too.
        const QString &background = !isEnabled() ? m_disabledKey
                                    : m_pressed  ? m_pressedKey
                                    : m_hovered  ? m_hoverKey
                                                 : m_normalKey;
        skin.fillRoundRect(&painter, box, m_radius, background);
        skin.drawRoundRect(&painter, box, m_radius, focused ? m_focusBorderKey : m_borderKey, Qt::SolidLine, 1.0);
    } else {
        const QColor &background = !isEnabled() ? m_disabledColor
                                   : m_pressed  ? m_pressedColor
                                   : m_hovered  ? m_hoverColor
                                                : m_normalColor;
        skin.fillRoundRect(&painter, box, background, m_radius);
        skin.drawRoundRect(&painter, box, focused ? m_focusBorderColor : m_borderColor, m_radius, Qt::SolidLine, 1.0);
    }

    if (!m_textVisible || text().isEmpty())
        return;
    if (m_useKeys) {
        if (!m_textKey.isEmpty())
            painter.setPen(skin.GetColor(m_textKey));
    } else if (m_textColor.isValid()) {
        painter.setPen(m_textColor);
    }
    // Only the left edge moves, so the centred text shifts by half the offset: 20 on a 100 wide
    // button moves the centre from 50 to 60.
    painter.drawText(rect().adjusted(m_textOffset, 0, 0, 0), Qt::AlignCenter, text());
}
