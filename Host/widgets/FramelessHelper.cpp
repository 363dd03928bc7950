/*
 * Lets the user move and resize attached widgets by dragging them. eventFilter() hands mouse and
 * hover events to the state object kept for each widget, which notes on press where the pointer is
 * and lets later moves change either the widget or a rubber band whose rectangle the widget takes
 * over on release. Points are mapped to the widget's parent before they are compared with its
 * frame. The behaviour bits belong to one helper and count for its widgets, while the resize
 * margin and move area height are shared by all helpers.
 */
#include "widgets/FramelessHelper.h"

#include <QEvent>
#include <QHash>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>

namespace {
enum Behaviour : quint8 { MoveBit = 1, ResizeBit = 2, RubberBandResizeBit = 4, RubberBandMoveBit = 8 };

int g_resizeMargin = 5;
int g_moveAreaHeight = 30;
} // namespace

class FramelessWidgetState;

class FramelessHelperData
{
public:
    QHash<QWidget *, FramelessWidgetState *> widgets;
    quint8 behaviour = MoveBit | ResizeBit | RubberBandResizeBit | RubberBandMoveBit;

    bool has(quint8 bit) const { return (behaviour & bit) != 0; }
    // All four bits together are 15; clearing ResizeBit (2) leaves 13. The casts are needed
    // because | and ~ work on int.
    void set(quint8 bit, bool on) { behaviour = on ? quint8(behaviour | bit) : quint8(behaviour & ~bit); }
};

// Where a point lies against a rectangle's border bands; all bounds inclusive.
class FramelessHitRegion
{
public:
    bool onEdge = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool bottomLeft = false;
    bool topRight = false;
    bool bottomRight = false;

    void reset() { *this = FramelessHitRegion(); }

    // Each flag tests one axis and both ends count, so a band is margin + 1 wide: x 100, width 400
    // and margin 5 give left for 100 to 105 and right for 495 to 500. On a widget narrower than
    // two bands, left and right can both be set; the if chains that read the flags then take the
    // first match.
    void recalculate(const QPoint &p, const QRect &r)
    {
        const int b = g_resizeMargin;
        const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
        left = x <= p.x() && p.x() <= x + b;
        right = x + w - b <= p.x() && p.x() <= x + w;
        top = y <= p.y() && p.y() <= y + b;
        bottom = y + h - b <= p.y() && p.y() <= y + h;
        topLeft = top && left;
        bottomLeft = bottom && left;
        topRight = top && right;
        bottomRight = bottom && right;
        onEdge = left || right || top || bottom;
    }
};

class FramelessWidgetState
{
public:
    FramelessWidgetState(FramelessHelperData *data, QWidget *widget)
        : m_data(data)
        , m_widget(widget)
        , m_savedFlags(widget->windowFlags())
        , m_object(widget)
    {
        // Without tracking, moves arrive only while a button is down and the edge cursor could not
        // follow the pointer; WA_Hover brings the HoverMove events.
        widget->setMouseTracking(true);
        widget->setAttribute(Qt::WA_Hover, true);
        syncRubberBand(widget->parentWidget());
    }

    // Puts the widget back as it was registered, unless it is already being destroyed.
    ~FramelessWidgetState()
    {
        if (!m_widgetGone) {
            m_widget->setMouseTracking(false);
            // If the flags of a window changed since it was attached, Qt hides it here and the
            // caller has to show it again.
            m_widget->setWindowFlags(m_savedFlags);
            m_widget->setAttribute(Qt::WA_Hover, false);
        }
        delete m_rubberBand.data();
    }

    // The widget is going away: from now on nothing may touch it.
    void forgetWidget() { m_widgetGone = true; }
    QObject *object() const { return m_object; }
    QRubberBand *rubberBand() const { return m_rubberBand.data(); }

    // One band serves both moving and resizing, so it is deleted only when both bits are off. Call
    // this after either bit changes.
    void syncRubberBand(QWidget *parent)
    {
        if (!m_data->has(RubberBandResizeBit) && !m_data->has(RubberBandMoveBit)) {
            delete m_rubberBand.data();
            m_rubberBand = nullptr;
        } else if (!m_rubberBand) {
            // The band gets the widget's parent so that, for child widgets, geometry can be copied
            // between the two unchanged; without a parent it is a window of its own.
            m_rubberBand = new QRubberBand(QRubberBand::Rectangle, parent);
        }
    }
    void syncRubberBand() { syncRubberBand(m_widget->parentWidget()); }

    void dispatch(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: handlePress(static_cast<QMouseEvent *>(event)); break;
        case QEvent::MouseButtonRelease: handleRelease(static_cast<QMouseEvent *>(event)); break;
        case QEvent::MouseMove: handleMove(static_cast<QMouseEvent *>(event)); break;
        case QEvent::Leave:
            // A held drag keeps its resize cursor although the pointer leaves the widget.
            if (!m_leftButtonDown)
                m_widget->unsetCursor();
            break;
        case QEvent::HoverMove:
            if (m_data->has(ResizeBit))
                applyHoverCursor(m_widget->mapToParent(static_cast<QHoverEvent *>(event)->pos()));
            break;
        default: break;
        }
    }

private:
    // Fixes what the whole drag will do: m_pressRegion and m_pressedInMoveArea are not worked out
    // again until the next press. With a frame at (200, 100) and a press at parent point (250,
    // 110), m_dragOffset is (50, 10); a move to (300, 150) then targets (250, 140).
    void handlePress(QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_leftButtonDown = true;
        m_pressedInMoveArea = event->pos().y() < g_moveAreaHeight;
        const QPoint p = m_widget->mapToParent(event->pos());
        const QRect frame = m_widget->frameGeometry();
        m_pressRegion.recalculate(p, frame);
        m_dragOffset = p - frame.topLeft();
        // The band matches the drag that follows: with resizing off an edge press moves, and
        // a resize band would snap the moved widget back on release.
        const bool resizing = m_pressRegion.onEdge && m_data->has(ResizeBit);
        const bool band = resizing ? m_data->has(RubberBandResizeBit) : m_data->has(RubberBandMoveBit);
        if (band && m_rubberBand) {
            m_rubberBand->setGeometry(frame);
            m_rubberBand->show();
        }
    }

    void handleRelease(QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_leftButtonDown = false;
        m_pressedInMoveArea = false;
        m_pressRegion.reset();
        // A visible band holds the result of the drag; without one, any change was already made to
        // the widget directly.
        if (m_rubberBand && m_rubberBand->isVisible()) {
            m_rubberBand->hide();
            m_widget->setGeometry(m_rubberBand->geometry());
        }
    }

    void handleMove(QMouseEvent *event)
    {
        const QPoint p = m_widget->mapToParent(event->pos());
        if (m_leftButtonDown) {
            // Resizing goes first because, with the default sizes, the top edge band lies inside
            // the move area; with resizing off such a press moves the widget instead.
            if (m_data->has(ResizeBit) && m_pressRegion.onEdge)
                resizeTo(p);
            else if (m_data->has(MoveBit) && m_pressedInMoveArea)
                moveTo(p);
        } else if (m_data->has(ResizeBit)) {
            applyHoverCursor(p);
        }
    }

    void applyHoverCursor(const QPoint &p)
    {
        if (m_widget->isFullScreen() || m_widget->isMaximized()) {
            if (m_cursorChanged)
                m_widget->unsetCursor();
            return;
        }
        m_hoverRegion.recalculate(p, m_widget->frameGeometry());
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Corners first: a corner also sets its two side flags, which would pick a straight
        // cursor.
        if (m_hoverRegion.topLeft || m_hoverRegion.bottomRight)
            shape = Qt::SizeFDiagCursor;
        else if (m_hoverRegion.topRight || m_hoverRegion.bottomLeft)
            shape = Qt::SizeBDiagCursor;
        else if (m_hoverRegion.left || m_hoverRegion.right)
            shape = Qt::SizeHorCursor;
        else if (m_hoverRegion.top || m_hoverRegion.bottom)
            shape = Qt::SizeVerCursor;
        else {
            if (m_cursorChanged) {
                m_widget->unsetCursor();
                m_cursorChanged = false;
            }
            return;
        }
        m_widget->setCursor(shape);
        m_cursorChanged = true;
    }

    void moveTo(const QPoint &p)
    {
        const QPoint target = p - m_dragOffset;
        if (m_data->has(RubberBandMoveBit) && m_rubberBand)
            m_rubberBand->move(target);
        else
            m_widget->move(target);
    }

    // Starts from the rectangle reached so far and replaces only the sides held at the press, so
    // the opposite sides stay put.
    void resizeTo(const QPoint &p)
    {
        // The band can be gone with its parent; then the widget itself follows the drag.
        const bool useBand = m_data->has(RubberBandResizeBit) && m_rubberBand;
        const QRect start = useBand ? m_rubberBand->frameGeometry() : m_widget->frameGeometry();
        int left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
        const int minWidth = m_widget->minimumWidth();
        const int minHeight = m_widget->minimumHeight();

        const FramelessHitRegion &r = m_pressRegion;
        if (r.topLeft) {
            left = p.x();
            top = p.y();
        } else if (r.bottomLeft) {
            left = p.x();
            bottom = p.y();
        } else if (r.topRight) {
            right = p.x();
            top = p.y();
        } else if (r.bottomRight) {
            right = p.x();
            bottom = p.y();
        } else if (r.left) {
            left = p.x();
        } else if (r.right) {
            right = p.x();
        } else if (r.top) {
            top = p.y();
        } else if (r.bottom) {
            bottom = p.y();
        }

        QRect next(QPoint(left, top), QPoint(right, bottom));
        // A side dragged past its opposite gives an invalid rectangle; that step is ignored and
        // the last one stays.
        if (!next.isValid())
            return;
        // Too narrow: the side that differs from start is the dragged one and goes back. With
        // minimum 200 and start 100 to 349, dragging right to 280 gives a width of 181, so right
        // returns to 349 and the width stays 250, not 200.
        if (next.width() < minWidth) {
            if (start.left() == next.left())
                next.setRight(start.right());
            else
                next.setLeft(start.left());
        }
        if (next.height() < minHeight) {
            if (start.top() == next.top())
                next.setBottom(start.bottom());
            else
                next.setTop(start.top());
        }
        if (useBand)
            m_rubberBand->setGeometry(next);
        else
            m_widget->setGeometry(next);
    }

    // Not owned; it belongs to the helper, whose destructor deletes the states before it.
    FramelessHelperData *m_data;
    QPointer<QRubberBand> m_rubberBand;
    QWidget *m_widget;
    QPoint m_dragOffset;
    FramelessHitRegion m_pressRegion;
    FramelessHitRegion m_hoverRegion;
    bool m_leftButtonDown = false;
    bool m_cursorChanged = false;
    bool m_pressedInMoveArea = false;
    Qt::WindowFlags m_savedFlags;
    // Kept apart from the widget pointer so the destruction notice can be matched
    // without touching a half-destroyed widget.
    QObject *m_object;
    bool m_widgetGone = false;
};

FramelessHelper::FramelessHelper(QObject *parent)
    : QObject(parent)
    , d(new FramelessHelperData)
{
}

FramelessHelper::~FramelessHelper()
{
    // A copy of the keys, because take() changes the hash during the loop.
    const QList<QWidget *> widgets = d->widgets.keys();
    for (QWidget *widget : widgets) {
        widget->removeEventFilter(this);
        delete d->widgets.take(widget);
    }
    delete d;
}

void FramelessHelper::attachWidget(QWidget *widget)
{
    // A second state for the same widget would replace the first in the hash and leak it.
    if (!widget || d->widgets.contains(widget))
        return;
    d->widgets.insert(widget, new FramelessWidgetState(d, widget));
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &FramelessHelper::onWidgetDestroyed);
}

void FramelessHelper::detachWidget(QWidget *widget)
{
    // take() gives null for a widget that was not attached, so such calls do nothing.
    FramelessWidgetState *state = d->widgets.take(widget);
    if (!state)
        return;
    disconnect(widget, &QObject::destroyed, this, &FramelessHelper::onWidgetDestroyed);
    widget->removeEventFilter(this);
    delete state;
}

bool FramelessHelper::isAttached(QWidget *widget) const
{
    return d->widgets.contains(widget);
}

// Searches by the stored QObject pointer, since the object is only compared, not used as a widget
// while it is being destroyed. forgetWidget() must come before delete, or the state's destructor
// would call into that widget.
void FramelessHelper::onWidgetDestroyed(QObject *object)
{
    for (auto it = d->widgets.begin(); it != d->widgets.end(); ++it) {
        if (it.value()->object() == object) {
            FramelessWidgetState *state = it.value();
            d->widgets.erase(it);
            state->forgetWidget();
            delete state;
            return;
        }
    }
}

// The bits are read as events come in, so a change also affects a drag in progress.
void FramelessHelper::setMoveEnabled(bool enabled)
{
    d->set(MoveBit, enabled);
}

void FramelessHelper::setResizeEnabled(bool enabled)
{
    d->set(ResizeBit, enabled);
}

void FramelessHelper::setRubberBandWhileMoving(bool enabled)
{
    d->set(RubberBandMoveBit, enabled);
    // Bands are made or deleted at once, as a press only shows a band that already exists.
    for (FramelessWidgetState *state : qAsConst(d->widgets))
        state->syncRubberBand();
}

void FramelessHelper::setRubberBandWhileResizing(bool enabled)
{
    d->set(RubberBandResizeBit, enabled);
    for (FramelessWidgetState *state : qAsConst(d->widgets))
        state->syncRubberBand();
}

bool FramelessHelper::isMoveEnabled() const
{
    return d->has(MoveBit);
}

bool FramelessHelper::isResizeEnabled() const
{
    return d->has(ResizeBit);
}

bool FramelessHelper::rubberBandWhileMoving() const
{
    return d->has(RubberBandMoveBit);
}

bool FramelessHelper::rubberBandWhileResizing() const
{
    return d->has(RubberBandResizeBit);
}

void FramelessHelper::setResizeMargin(int margin)
{
    // 0 is ignored and keeps the present value.
    if (margin != 0)
        g_resizeMargin = margin;
}

void FramelessHelper::setMoveAreaHeight(int height)
{
    if (height != 0)
        g_moveAreaHeight = height;
}

int FramelessHelper::resizeMargin()
{
    return g_resizeMargin;
}

int FramelessHelper::moveAreaHeight()
{
    return g_moveAreaHeight;
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove:
        // Objects without a state are passed over. The event is only observed here and still
        // reaches the widget.
        if (watched->isWidgetType()) {
            if (FramelessWidgetState *state = d->widgets.value(static_cast<QWidget *>(watched)))
                state->dispatch(event);
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
