/*
 * Turns one window's mouse events into edge drags, keeping the drag point and region between
 * calls. A press records both, a move that resizes applies the offset since that point and shifts
 * it, and a release clears them. Releases and hover moves return false, leaving them to the
 * caller.
 */
#include "frame/FrameBorderResize.h"

#include "core/WindowHelper.h"
#include "widgets/CaptionBar.h"

#include <QMouseEvent>
#include <QWidget>

CFrameBorderResize::CFrameBorderResize(QWidget &window, const CCaptionBar *caption)
    : m_window(window)
    , m_caption(caption)
{
}

bool CFrameBorderResize::handle(QMouseEvent *event)
{
    if (!event)
        return false;
    const QPoint pos = event->globalPos();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int code = hitTestFrameBorder(&m_window, pos, 2);
        if (m_window.isMaximized() || code == RegionNone)
            return false;
        m_dragPoint = pos;
        // A press inside is recorded too: the set point keeps the hover branch off until release,
        // while RegionInside keeps moves from resizing.
        m_dragRegion = code;
        return code != RegionInside;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragPoint.isNull()) {
            m_dragPoint = QPoint();
            m_dragRegion = RegionNone;
            m_window.unsetCursor();
        }
        return false;
    case QEvent::MouseMove: break;
    default: return false;
    }

    if (m_caption && m_caption->isPressed())
        return false;
    if (m_dragPoint.isNull() && !m_window.isMaximized()) {
        const int code = hitTestFrameBorder(&m_window, pos, 2);
        if (code != RegionNone && code != m_dragRegion) {
            m_window.unsetCursor();
            m_window.setCursor(frameRegionCursor(code));
        }
    }
    if (m_dragPoint.isNull() || m_dragRegion == RegionNone || m_dragRegion == RegionInside)
        return false;

    QRect rect = m_window.geometry();
    // The point shifts only with an applied step: from x=100 to 103 the offset is 3, and if that
    // is refused, a move to 105 gives 5.
    if (resizeFromBorder(rect, m_dragRegion, pos - m_dragPoint, m_window.minimumSize())) {
        m_window.setGeometry(rect);
        m_dragPoint = pos;
        // The new rectangle, not geometry(): a window system may apply it later.
        m_dragRegion = hitTestFrameBorder(rect, pos, 2);
    }
    return true;
}
