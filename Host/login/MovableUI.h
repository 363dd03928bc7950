#pragma once
// Base of the frameless login-style dialogs: pressing any mouse button on the
// dialog (or on a child that leaves presses to its parent) and dragging moves it.

#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

template <class Base>
class CMovableUI : public Base
{
public:
    explicit CMovableUI(QWidget *parent = nullptr)
        : Base(parent)
    {
    }
    ~CMovableUI() override = default;

    bool isDragging() const { return m_dragging; }
    QPointF dragOffset() const { return m_dragOffset; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        Base::mousePressEvent(event);
        m_dragOffset = event->screenPos() - QPointF(this->pos());
        // A flag of its own: an offset of (0, 0) is a valid press on the top-left pixel.
        m_dragging = true;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        Base::mouseMoveEvent(event);
        if (!m_dragging)
            return;
        // Every move follows the pointer, wherever on the screen the dialog ends up.
        const QPoint target = (event->screenPos() - m_dragOffset).toPoint();
        if (target != this->pos())
            this->move(target);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        Base::mouseReleaseEvent(event);
        m_dragging = false;
        m_dragOffset = QPointF();
    }

private:
    QPointF m_dragOffset;
    bool m_dragging = false;
};
