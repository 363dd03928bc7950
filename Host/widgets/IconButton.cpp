/*
 * Paints a push button in layers: the style draws the bevel, then the icon and label are stacked
 * and centred by hand. paintEvent() builds one style option and passes it to drawButton(), which
 * narrows a copy to the contents rectangle for drawIconLabel(). Hover, checked and pressed state
 * are read from that option, so nothing is remembered between paints. Enter and leave switch the
 * cursor and emit the bubble signals after the base class has handled the event.
 */
#include "widgets/IconButton.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWindow>

namespace {
const int kIconSpacing = 4;
}

CIconButton::CIconButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

bool CIconButton::event(QEvent *event)
{
    return QPushButton::event(event);
}

void CIconButton::enterEvent(QEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    QPushButton::enterEvent(event);
    emit SignalCreateBubble();
}

void CIconButton::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QPushButton::leaveEvent(event);
    emit SignalCloseBubble();
}

void CIconButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    drawButton(painter, option);
}

void CIconButton::drawButton(QStylePainter &painter, const QStyleOptionButton &option)
{
    // Bevel only: drawing the complete push button control would add the style's own label under
    // the one drawn here.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QStyleOptionButton contents = option;
    contents.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    drawIconLabel(painter, contents);

    // NoFocus keeps Tab and clicks from focusing the button, but setFocus() from code still can,
    // and then this frame appears.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CIconButton::drawIconLabel(QStylePainter &painter, const QStyleOptionButton &option)
{
    const QRect r = option.rect;
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;

    QRect textRect = r;
    const bool shifted = option.state & (QStyle::State_On | QStyle::State_Sunken);
    const int shiftX = style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this);
    const int shiftY = style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);

    if (!option.icon.isNull()) {
        QIcon::Mode mode = QIcon::Normal;
        if (!(option.state & QStyle::State_Enabled))
            mode = QIcon::Disabled;
        else if (option.state & QStyle::State_HasFocus)
            mode = QIcon::Active;
        // On and Off follow the mouse here, not the check state: a checked button without the
        // cursor over it asks for the Off pixmap.
        const QIcon::State state = (option.state & QStyle::State_MouseOver) ? QIcon::On : QIcon::Off;

        QWindow *window = this->window()->windowHandle();
        const QPixmap pixmap = option.icon.pixmap(window, option.iconSize, mode, state);
        // Pixmap sizes are in device pixels and the layout in logical ones: 64 pixels at a ratio
        // of 2 take 32.
        const int pixmapWidth = int(pixmap.width() / pixmap.devicePixelRatio());
        const int pixmapHeight = int(pixmap.height() / pixmap.devicePixelRatio());

        const QRect textBounds = option.fontMetrics.boundingRect(option.rect, flags, option.text);
        int labelHeight = pixmapHeight;
        if (!option.text.isEmpty())
            labelHeight += kIconSpacing + textBounds.height();

        // In an 80 by 80 rectangle, a 32 by 32 icon with text 14 high makes a block of 32 + 4 + 14
        // = 50, so the icon starts at y 15. Its bottom() is then 46, which puts the top of the
        // text area at 50.
        QRect iconRect(r.x() + (r.width() - pixmapWidth) / 2, r.y() + (r.height() - labelHeight) / 2, pixmapWidth,
                       pixmapHeight);
        iconRect = QStyle::visualRect(option.direction, r, iconRect);

        flags |= Qt::AlignLeft;
        textRect.setTop(iconRect.bottom() + kIconSpacing);
        textRect.setLeft(iconRect.center().x() - textBounds.width() / 2);

        if (shifted)
            iconRect.translate(shiftX, shiftY);
        painter.drawPixmap(iconRect, pixmap);
    } else {
        flags |= Qt::AlignHCenter;
    }

    // The text area was derived from the icon before the icon moved, so each of them is shifted
    // once.
    if (shifted)
        textRect.translate(shiftX, shiftY);
    if (option.features & QStyleOptionButton::HasMenu) {
        const int indicator = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
        if (option.direction == Qt::LeftToRight)
            textRect.setRight(textRect.right() - indicator);
        else
            textRect.setLeft(textRect.left() + indicator);
    }
    style()->drawItemText(&painter, textRect, flags, option.palette, option.state & QStyle::State_Enabled, option.text,
                          QPalette::ButtonText);
}
