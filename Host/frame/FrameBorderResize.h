#pragma once
// Resizing a frameless window from its edges: a press in the 2-pixel band around an edge
// starts a drag, moves drag the edges it names while the window keeps its minimum size,
// and hovering over the band shows the resize cursor. Moves are left alone while the
// window is being dragged by its caption.

#include <QPoint>

class CCaptionBar;
class QMouseEvent;
class QWidget;

class CFrameBorderResize
{
public:
    // caption may be null (no caption drag to respect).
    CFrameBorderResize(QWidget &window, const CCaptionBar *caption);

    // True when the event belongs to a resize and goes no further.
    bool handle(QMouseEvent *event);

private:
    QWidget &m_window;
    const CCaptionBar *m_caption;
    QPoint m_dragPoint;   // global; null while no press is under way
    int m_dragRegion = 0; // a FrameRegion
};
