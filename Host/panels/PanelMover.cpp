/*
 * Resizes a panel by its border, snaps rectangles to neighbouring panels, moves and stretches a
 * panel along with its canvas, and maximises a panel inside its splitters. A press records the
 * region hit and the point, each move resizes from the last recorded point, and a release or
 * cancel clears both. Every resize step passes its candidate rectangle through snapPosition, which
 * compares it with the owner's other panels. Maximising fills one list of splitter states in walk
 * order, and restoring has to walk the splitters in that same order.
 */
#include "panels/PanelMover.h"

#include "core/LogCategories.h"
#include "core/WindowHelper.h"
#include "panels/PanelEditor.h"
#include "panels/PanelOwner.h"

#include <QDebug>
#include <QLayout>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSplitter>

namespace {

const int kSnapDistance = 10;
const int kBorderWidth = 4;
// Shares of the canvas are measured from this base size, and a smaller canvas counts as this size.
const int kCanvasHeight = 900;
const int kCanvasWidth = 1750;

// Where r's top-left goes to dock against W: code names W's region, side r's.
QPoint dockedTopLeft(const QRect &W, const QRect &r, int code, int side)
{
    const int w = r.width();
    const int h = r.height();
    QPoint c = r.topLeft();
    // Outside positions step 2 further away: with W.left() at 100 and r 50 wide, x becomes 48.
    const int leftOfW = W.left() - w - 2;
    const int aboveW = W.top() - h - 2;
    // Corner regions: r's corner side picks the x of sides 2/4 or 8/6 and the y of sides 2/8 or 4/6.
    const auto corner = [&](int x2, int x8, int y2, int y4) {
        switch (side) {
        case RegionTopRight: c = QPoint(x2, y2); break;
        case RegionTopLeft: c = QPoint(x8, y2); break;
        case RegionBottomRight: c = QPoint(x2, y4); break;
        case RegionBottomLeft: c = QPoint(x8, y4); break;
        default: break;
        }
    };
    // An edge region changes one coordinate only: r's matching side lines up within W, any other
    // side puts r beyond that edge.
    switch (code) {
    case RegionTop: c.setY(side == RegionTop ? W.top() : aboveW); break;
    case RegionRight: c.setX(side == RegionRight ? W.right() - w : W.right() + 2); break;
    case RegionBottom: c.setY(side == RegionBottom ? W.bottom() - h : W.bottom() + 2); break;
    case RegionLeft: c.setX(side == RegionLeft ? W.left() : leftOfW); break;
    // For example, r's top-left at this corner gives (W.right() + 2, W.top()), so r stands beside
    // W with tops level, while r's bottom-right gives (W.right() - w, aboveW), so r sits above W.
    case RegionTopRight: corner(W.right() - w, W.right() + 2, W.top(), aboveW); break;
    case RegionBottomRight: corner(W.right() - w, W.right() + 2, W.bottom() + 2, W.bottom() - h); break;
    case RegionBottomLeft: corner(leftOfW, W.left(), W.bottom() + 2, W.bottom() - h); break;
    case RegionTopLeft: corner(leftOfW, W.left(), W.top(), aboveW); break;
    // With no region matched, r's own corner is returned, which snapPosition sees as a zero shift.
    default: break;
    }
    return c;
}

// Canvas-follow share of a canvas length c at pct percent, measured from base: taking the
// difference of two shares (rather than the share of the difference) keeps steps from drifting.
int canvasShare(int c, int base, int pct)
{
    // At 50 percent and base 1750, widths 1751 and 1752 give shares 0 and 1, so two one-pixel
    // steps add up to 1; halving each step alone would give 0 twice. The product is 64-bit so that
    // it cannot overflow.
    return int(qint64(c - base) * pct / 100);
}

// A percentage outside 1 to 100 leaves the panel unchanged in that respect.
bool isFollowPercent(int pct)
{
    return pct > 0 && pct <= 100;
}

int splitterLength(const QSplitter *splitter, const QSize &hint)
{
    return qMax(0, splitter->orientation() == Qt::Vertical ? hint.height() : hint.width());
}

void giveWholeLength(QSplitter *splitter, int index, int length)
{
    // The other entries are 0, so the widget at index is the only one with a weight when QSplitter
    // shares out its real length: index 1 of 3 with length 120 gives 0, 120, 0.
    QList<int> sizes;
    for (int i = 0; i < splitter->count(); ++i)
        sizes.append(i == index ? length : 0);
    splitter->setSizes(sizes);
}

} // namespace

CPanelMover::CPanelMover(CPanelEditor &panel)
    : m_panel(panel)
{
}

// Returns where r's top-left should go: the smallest non-zero shift offered by a visible sibling
// panel, or r's own place when there is none. The result is then kept from going left of or above
// the parent's origin, or below 0 without a parent.
QPoint CPanelMover::snapPosition(const QRect &r) const
{
    const QPoint origin = r.topLeft();
    QPoint best;
    if (CPanelOwner *owner = m_panel.owner()) {
        const QList<CPanelEditor *> panels = owner->panels();
        for (CPanelEditor *other : panels) {
            // Geometries of panels with another parent are in other coordinates; hidden ones are not seen.
            if (other == &m_panel || other->parentWidget() != m_panel.parentWidget() || other->isHidden())
                continue;
            int side = 0;
            const QRect W = other->frameGeometry();
            const int code = dockPosition(W, r, kSnapDistance, &side);
            const QPoint delta = dockedTopLeft(W, r, code, side) - origin;
            if (delta.isNull())
                continue;
            // A null best means nothing found yet, which is why zero shifts are skipped above. On
            // a tie the earlier panel wins.
            if (best.isNull() || delta.manhattanLength() < best.manhattanLength())
                best = delta;
        }
    }
    QPoint result = origin + best;
    const QRect bounds = m_panel.parentWidget() ? m_panel.parentWidget()->rect() : QRect();
    result.setX(qMax(result.x(), bounds.left()));
    result.setY(qMax(result.y(), bounds.top()));
    return result;
}

bool CPanelMover::handleMouseEvent(QObject *watched, QMouseEvent *event)
{
    if (!event)
        return false;
    QWidget *parent = m_panel.parentWidget();
    // The parent's coordinates are used because the panel's geometry is expressed in them, and
    // they stay put while the panel itself moves under the pointer.
    const QPoint pos = parent ? parent->mapFromGlobal(event->globalPos()) : event->globalPos();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int a = hitTestFrameBorder(&m_panel, pos, kBorderWidth);
        if (a == RegionNone)
            return false;
        // Set for a press inside the panel too; that starts no resize, but it stops hover cursor
        // changes until the release.
        m_edgeDrag = true;
        m_pressPoint = pos;
        m_hitArea = a;
        m_panel.raise();
        m_panel.requestUnlock(watched, event);
        // Only a press on the border counts as handled; the outcome of the unlock request does not
        // alter this.
        return a != RegionInside;
    }
    case QEvent::MouseButtonRelease: endEdgeDrag(); return false;
    case QEvent::MouseMove:
        if (!m_edgeDrag && m_panel.isResizable())
            updateHoverCursor(hitTestFrameBorder(&m_panel, pos, kBorderWidth));
        if (m_edgeDrag && m_hitArea != RegionNone && m_hitArea != RegionInside && m_panel.isResizable()) {
            resizeByEdge(pos);
            return true;
        }
        return false;
    default: return false;
    }
}

void CPanelMover::endEdgeDrag()
{
    m_edgeDrag = false;
    m_pressPoint = QPoint();
    m_hitArea = RegionNone;
    m_panel.unsetCursor();
}

void CPanelMover::updateHoverCursor(int a)
{
    // Leaving the border for the inside passes this test, so the cursor is unset below and the
    // default case sets no new one.
    if (a == RegionNone || a == m_hitArea)
        return;
    const bool horizontal = m_panel.sizePolicy().horizontalPolicy() != QSizePolicy::Fixed;
    const bool vertical = m_panel.sizePolicy().verticalPolicy() != QSizePolicy::Fixed;
    m_panel.unsetCursor();
    if (!horizontal && !vertical)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool set = true;
    switch (a) {
    case RegionTop:
    case RegionBottom:
        set = vertical;
        shape = Qt::SizeVerCursor;
        break;
    case RegionRight:
    case RegionLeft:
        set = horizontal;
        shape = Qt::SizeHorCursor;
        break;
    case RegionTopRight:
    case RegionBottomLeft:
        // With one axis fixed, a corner can only resize the other, so the cursor shows that single
        // direction.
        shape = !horizontal ? Qt::SizeVerCursor : !vertical ? Qt::SizeHorCursor : Qt::SizeBDiagCursor;
        break;
    case RegionBottomRight:
    case RegionTopLeft:
        shape = !horizontal ? Qt::SizeVerCursor : !vertical ? Qt::SizeHorCursor : Qt::SizeFDiagCursor;
        break;
    default: set = false; break;
    }
    if (set)
        m_panel.setCursor(shape);
}

// Applies one mouse step to the dragged edges, each axis on its own, so a refused width still lets
// the height change. A Fixed size policy rules its axis out.
void CPanelMover::resizeByEdge(QPoint pos)
{
    QRect r = m_panel.geometry();
    const int dx = pos.x() - m_pressPoint.x();
    const int dy = pos.y() - m_pressPoint.y();
    const QSizePolicy policy = m_panel.sizePolicy();

    if (dx != 0 && policy.horizontalPolicy() != QSizePolicy::Fixed) {
        QRect next = r;
        if (regionMovesRight(m_hitArea))
            next.setRight(next.right() + dx);
        else if (regionMovesLeft(m_hitArea))
            next.setLeft(next.left() + dx);
        // A step beyond the limits is dropped, not clamped: with minimum 200 and width 205, a step
        // of -10 leaves 205.
        if (next.width() >= m_panel.minimumWidth() && next.width() <= m_panel.maximumWidth()) {
            // snapPosition works as if the whole rectangle moved; only its shift is taken and
            // given to the dragged edge, so the opposite edge stays where it is.
            const int e = snapPosition(next).x() - next.left();
            if (regionMovesRight(m_hitArea)) {
                next.setRight(next.right() + e);
            } else if (regionMovesLeft(m_hitArea)) {
                next.setLeft(next.left() + e);
                // The recorded point moves with the snapped edge, so the next step is measured
                // from where the edge really is.
                pos.rx() += e;
            }
            r = next;
        }
    }
    if (dy != 0 && policy.verticalPolicy() != QSizePolicy::Fixed) {
        // Starts from r with any new width already in it, so vertical snapping sees the rectangle
        // as it will be.
        QRect next = r;
        if (regionMovesTop(m_hitArea))
            next.setTop(next.top() + dy);
        else if (regionMovesBottom(m_hitArea))
            next.setBottom(next.bottom() + dy);
        if (next.height() >= m_panel.minimumHeight() && next.height() <= m_panel.maximumHeight()) {
            const int e = snapPosition(next).y() - next.top();
            if (regionMovesTop(m_hitArea)) {
                pos.ry() += e;
                next.setTop(next.top() + e);
            } else if (regionMovesBottom(m_hitArea)) {
                next.setBottom(next.bottom() + e);
            }
            r = next;
        }
    }
    if (r != m_panel.geometry())
        m_panel.setGeometry(r);
    // Steps are relative to the previous event, not to the original press.
    m_pressPoint = pos;
}

void CPanelMover::cancelMouseTracking()
{
    if (m_edgeDrag)
        endEdgeDrag();
}

void CPanelMover::followCanvas(int newheight, int newwidth, const CanvasFollow &follow)
{
    // Stays true through the resizes and moves below and returns to its former value on exit.
    const QScopedValueRollback<bool> following(m_followingCanvas, true);
    const int oldHeight = m_canvasHeight;
    const int oldWidth = m_canvasWidth;
    // Going from height 1000 to 1100 with verticalExpand 50 takes the share from 50 to 100, so the
    // panel grows by 50. Going from 700 to 800 changes nothing, as both count as 900.
    m_canvasHeight = qMax(newheight, kCanvasHeight);
    m_canvasWidth = qMax(newwidth, kCanvasWidth);
    // How far a share of the canvas moved along one axis.
    const auto step = [](int now, int before, int base, int pct) {
        return canvasShare(now, base, pct) - canvasShare(before, base, pct);
    };

    if (m_canvasHeight != oldHeight) {
        if (isFollowPercent(follow.verticalExpand))
            m_panel.setFixedHeight(m_panel.height()
                                   + step(m_canvasHeight, oldHeight, kCanvasHeight, follow.verticalExpand));
        if (isFollowPercent(follow.verticalMove))
            m_panel.move(m_panel.x(),
                         m_panel.y() + step(m_canvasHeight, oldHeight, kCanvasHeight, follow.verticalMove));
    }
    if (m_canvasWidth != oldWidth) {
        if (isFollowPercent(follow.horizontalExpand))
            m_panel.setFixedWidth(m_panel.width()
                                  + step(m_canvasWidth, oldWidth, kCanvasWidth, follow.horizontalExpand));
        if (isFollowPercent(follow.horizontalMove))
            m_panel.move(m_panel.x() + step(m_canvasWidth, oldWidth, kCanvasWidth, follow.horizontalMove), m_panel.y());
    }
}

void CPanelMover::toggleMaximized()
{
    QLayout *layout = m_panel.owner() ? m_panel.owner()->layout() : nullptr;
    QList<QSplitter *> splitters;
    // Only splitters placed directly in the owner's layout are picked up here; nested ones are
    // reached by the recursion.
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto *splitter = qobject_cast<QSplitter *>(layout->itemAt(i)->widget()))
            splitters.append(splitter);
    }
    if (!m_maximized) {
        m_splitterStates.clear();
        m_maximized = true;
        for (QSplitter *splitter : qAsConst(splitters)) {
            // Saved before the sizes change, and also for splitters that do not hold the panel, so
            // that positions in the list match on restore.
            m_splitterStates.append(splitter->saveState());
            bool found = false;
            splitterExpansion(splitter, found);
        }
        return;
    }
    m_maximized = false;
    // Shared by reference with the recursion, so numbering runs on: splitter A holding B, followed
    // by C, uses states 0, 1 and 2.
    int index = -1;
    for (QSplitter *splitter : qAsConst(splitters)) {
        ++index;
        if (index < m_splitterStates.size())
            splitter->restoreState(m_splitterStates.at(index));
        restoreSplitterStates(splitter, index);
    }
}

void CPanelMover::splitterExpansion(QSplitter *splitter, bool &found)
{
    // The loop goes on after the panel is found, because every nested splitter must add its state
    // to keep the list in step with restoreSplitterStates.
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget *child = splitter->widget(i);
        if (child == &m_panel) {
            giveWholeLength(splitter, i, splitterLength(splitter, m_panel.minimumSizeHint()));
            found = true;
        } else if (auto *nested = qobject_cast<QSplitter *>(child)) {
            qCDebug(lcHostPanels) << nested->objectName();
            m_splitterStates.append(nested->saveState());
            bool nestedFound = false;
            splitterExpansion(nested, nestedFound);
            // Each splitter on the path to the panel gives its length to the branch holding it;
            // enlarging the innermost one alone would leave the panel confined to its branch.
            if (nestedFound) {
                giveWholeLength(splitter, i, splitterLength(splitter, nested->minimumSizeHint()));
                found = true;
            }
        }
    }
}

void CPanelMover::restoreSplitterStates(QSplitter *splitter, int &index)
{
    for (int i = 0; i < splitter->count(); ++i) {
        auto *nested = qobject_cast<QSplitter *>(splitter->widget(i));
        if (!nested)
            continue;
        // Counted before descending, the same parent-first order in which splitterExpansion saved
        // the states.
        ++index;
        // Splitters added since maximising keep their state.
        if (index < m_splitterStates.size())
            nested->restoreState(m_splitterStates.at(index));
        restoreSplitterStates(nested, index);
    }
}
