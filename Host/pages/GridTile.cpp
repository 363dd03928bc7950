/*
 * Turns a left-button press and release into clicked() and asks for a repaint on pointer move,
 * enter and leave, so that a subclass painting through paintTile() shows its hover frame.
 */
#include "pages/GridTile.h"

#include <Skin.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

CGridTile::CGridTile(QWidget *parent)
    : QWidget(parent)
{
}

void CGridTile::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // A click is the left button's, as on the tile's picture: another button opens nothing.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void CGridTile::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (m_pressed && event->button() == Qt::LeftButton) {
        // Cleared before the signal, so a slot that runs its own event loop finds the tile ready
        // for a new press.
        m_pressed = false;
        emit clicked();
    }
}

void CGridTile::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    update();
}

void CGridTile::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    update();
}

void CGridTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
}

void CGridTile::paintTile(QPainter &painter, const QMargins &frameInset, const QString &frameKey,
                          const QMargins &fillInset, const QString &fillKey)
{
    // Hover is read from the cursor at paint time, not stored, which is why the handlers above
    // need only call update().
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (rect().contains(mapFromGlobal(QCursor::pos())))
        skin.drawRect(&painter, QRectF(rect() - frameInset), frameKey, Qt::SolidLine, 1.0);
    skin.fillRect(&painter, QRectF(rect() - fillInset), fillKey);
}
