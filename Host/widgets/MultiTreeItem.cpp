/*
 * Keeps a tree of items for a CMultiTreeViewWidget and works out where each row and its cells lie
 * in the view. An item owns its children and deletes them with itself. A change that affects size
 * runs updateGeometry(true): the item lays out its row, moves its children below it and passes the
 * change up through the parents until the top item asks the view for a new layout. Check states
 * climb the same way, from a changed child to its parent. Mouse input is resolved by partAt(),
 * which finds the cell under a point.
 */
#include "widgets/MultiTreeItem.h"

#include "widgets/MultiTreeViewWidget.h"

#include <Skin.h>

#include <QtGlobal>

namespace {
// Cell widths used by both rowWidth() and layoutRow(), which have to agree or the text cell gets
// the wrong width.
const int kArrowWidth = 22;
const int kCheckWidth = 22;
const int kIconWidth = 26;
// These two stand in for the view's settings when the item has no view.
const int kDefaultIndentation = 20;
const int kDefaultItemHeight = 26;
} // namespace

CMultiTreeItem::CMultiTreeItem(CMultiTreeViewWidget *view, const QString &text)
    : m_view(view)
    , m_text(text)
{
    m_row = QRect(0, 0, 0, viewItemHeight());
    updateGeometry(false);
}

CMultiTreeItem::~CMultiTreeItem()
{
    // Set first, so that any updateGeometry() or repaintRow() reached during the teardown returns
    // without touching the layout.
    m_destroying = true;
    if (m_view)
        m_view->forgetItem(this);
    // Deleted on its own (not by a parent's or the view's clean-up, which unlink first):
    // leave no pointer to this item behind.
    if (m_parent) {
        CMultiTreeItem *parent = m_parent;
        m_parent = nullptr;
        parent->m_children.removeAll(this);
        if (!parent->m_destroying)
            parent->updateGeometry(true);
    } else if (m_view && m_view->unlinkColumn(this)) {
        m_view->updateLayout();
        m_view->update();
    }
    // The list is copied and emptied, and each child loses its parent pointer before it is
    // deleted. Otherwise the child's destructor would remove itself from the list this loop is
    // walking.
    const QList<CMultiTreeItem *> children = m_children;
    m_children.clear();
    for (CMultiTreeItem *child : children) {
        child->m_parent = nullptr;
        delete child;
    }
}

int CMultiTreeItem::indentationStep() const
{
    return m_view ? m_view->indentation() : kDefaultIndentation;
}

int CMultiTreeItem::viewItemHeight() const
{
    return m_view ? m_view->itemHeight() : kDefaultItemHeight;
}

bool CMultiTreeItem::isSelfOrAncestorOf(const CMultiTreeItem *item) const
{
    // Climbs from `item` to its root. In a chain a > b > c, a is an ancestor of c but c is not one
    // of a; a null `item` gives false.
    for (const CMultiTreeItem *it = item; it; it = it->m_parent) {
        if (it == this)
            return true;
    }
    return false;
}

bool CMultiTreeItem::acceptChild(CMultiTreeItem *item) const
{
    if (!item)
        return false;
    // Putting an item under its own descendant would close a loop, and the recursive walks over
    // the tree would not end. In a chain a > b > c, c therefore refuses a.
    if (item->isSelfOrAncestorOf(this)) {
        qWarning("CMultiTreeItem: refused to add item \"%s\" under itself or one of its descendants",
                 qUtf8Printable(item->m_text));
        return false;
    }
    return true;
}

// Unlinks the item from its parent or from the view's top level, whichever holds it; an item held
// by neither is left as it is. Going through the take functions gives the old parent a new layout.
void CMultiTreeItem::detach()
{
    if (m_parent) {
        m_parent->takeChild(m_parent->indexOfChild(this));
    } else if (m_view) {
        const int index = m_view->indexOfTopLevelItem(this);
        if (index >= 0)
            m_view->takeTopLevelItem(index);
    }
}

// Callers must have asked acceptChild() first and must call updateGeometry() afterwards. With
// children a, b, c, inserting a at 3 first leaves b, c; the index is then bounded to 2 and the
// order becomes b, c, a.
void CMultiTreeItem::insertWithoutLayout(int index, CMultiTreeItem *item)
{
    item->detach();
    // Detaching from this very item may have shortened the list.
    m_children.insert(qBound(0, index, m_children.size()), item);
    item->m_parent = this;
}

void CMultiTreeItem::addChild(CMultiTreeItem *item)
{
    if (!acceptChild(item))
        return;
    insertWithoutLayout(m_children.size(), item);
    updateGeometry(true);
}

void CMultiTreeItem::addChildren(const QList<CMultiTreeItem *> &items)
{
    // This item is laid out once after the loop, not once for each item, and not at all if every
    // item was refused.
    bool changed = false;
    for (CMultiTreeItem *item : items) {
        if (!acceptChild(item))
            continue;
        insertWithoutLayout(m_children.size(), item);
        changed = true;
    }
    if (changed)
        updateGeometry(true);
}

void CMultiTreeItem::insertChild(int index, CMultiTreeItem *item)
{
    if (index < 0 || index > m_children.size() || !acceptChild(item))
        return;
    insertWithoutLayout(index, item);
    updateGeometry(true);
}

void CMultiTreeItem::insertChildren(int index, const QList<CMultiTreeItem *> &items)
{
    if (index < 0 || index > m_children.size())
        return;
    bool changed = false;
    // Counts accepted items, so a refused one leaves no gap: inserting x, null, y at 1 puts x at 1
    // and y at 2.
    int k = 0;
    for (CMultiTreeItem *item : items) {
        if (!acceptChild(item))
            continue;
        insertWithoutLayout(index + k, item);
        ++k;
        changed = true;
    }
    if (changed)
        updateGeometry(true);
}

int CMultiTreeItem::indexOfChild(const CMultiTreeItem *item) const
{
    return m_children.indexOf(const_cast<CMultiTreeItem *>(item));
}

int CMultiTreeItem::childCount() const
{
    return m_children.size();
}

CMultiTreeItem *CMultiTreeItem::child(int index) const
{
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

QList<CMultiTreeItem *> CMultiTreeItem::children() const
{
    return m_children;
}

// Hands the item to the caller, who then owns it. An index out of range gives null, which detach()
// and removeChildAt() rely on.
CMultiTreeItem *CMultiTreeItem::takeChild(int index)
{
    if (index < 0 || index >= m_children.size())
        return nullptr;
    CMultiTreeItem *item = m_children.takeAt(index);
    item->m_parent = nullptr;
    if (m_view)
        m_view->forgetItem(item);
    updateGeometry(true);
    return item;
}

QList<CMultiTreeItem *> CMultiTreeItem::takeChildren()
{
    const QList<CMultiTreeItem *> taken = m_children;
    m_children.clear();
    for (CMultiTreeItem *item : taken) {
        item->m_parent = nullptr;
        if (m_view)
            m_view->forgetItem(item);
    }
    updateGeometry(true);
    return taken;
}

void CMultiTreeItem::removeChildAt(int index)
{
    // The child is unlinked before it is deleted, so its destructor no longer finds a parent to
    // update. A bad index deletes null, which does nothing.
    delete takeChild(index);
}

void CMultiTreeItem::removeChild(CMultiTreeItem *item)
{
    const int index = indexOfChild(item);
    if (index >= 0)
        removeChildAt(index);
}

void CMultiTreeItem::deleteChildren()
{
    // Unlinking the children together first costs one layout; deleting them while still linked
    // would cost one for each child.
    const QList<CMultiTreeItem *> taken = takeChildren();
    qDeleteAll(taken);
}

int CMultiTreeItem::checkState() const
{
    // An item without a check box counts as Unchecked, so one such child keeps its parent from
    // becoming Checked.
    return m_checkable ? m_checkState : int(Qt::Unchecked);
}

void CMultiTreeItem::setCheckState(int state)
{
    // Setting a state gives the item a check box. As updateCheckState() sets the parent's state
    // through this method, a change in a child can give its parent a check box too.
    if (!m_checkable)
        setCheckable(true);
    // Also ends the climb: a parent whose state comes out the same does not notify its own parent.
    if (m_checkState == state)
        return;
    // Stored before the parent is told, because the parent reads it back to work out its own
    // state.
    m_checkState = state;
    if (m_parent)
        m_parent->updateCheckState();
    repaintRow();
}

void CMultiTreeItem::setCheckable(bool checkable)
{
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    m_checkState = Qt::Unchecked;
    updateGeometry(true);
}

void CMultiTreeItem::setTristate(bool tristate)
{
    m_tristate = tristate;
    if (!tristate && checkState() == Qt::PartiallyChecked)
        setCheckState(Qt::Unchecked);
}

// Derives the state from the children; a leaf keeps its own. Two checked children give Checked,
// one checked and one unchecked give PartiallyChecked, and a single partly checked child gives
// PartiallyChecked too.
void CMultiTreeItem::updateCheckState()
{
    if (m_children.isEmpty())
        return;
    bool allChecked = true;
    bool allUnchecked = true;
    for (const CMultiTreeItem *child : qAsConst(m_children)) {
        const int state = child->checkState();
        allChecked = allChecked && state == Qt::Checked;
        allUnchecked = allUnchecked && state == Qt::Unchecked;
    }
    setCheckState(allChecked ? Qt::Checked : allUnchecked ? Qt::Unchecked : Qt::PartiallyChecked);
}

void CMultiTreeItem::clickCheckBox()
{
    const int state = checkState();
    // A leaf steps from Unchecked to Checked and back, with PartiallyChecked in between on the way
    // up if it is tristate.
    if (m_children.isEmpty()) {
        if (state == Qt::Unchecked)
            setCheckState(m_tristate ? Qt::PartiallyChecked : Qt::Checked);
        else if (state == Qt::PartiallyChecked)
            setCheckState(Qt::Checked);
        else
            setCheckState(Qt::Unchecked);
        return;
    }
    // With children the click goes to the leaves, and a partly checked item checks them all.
    if (state == Qt::Checked)
        uncheckAllLeaves();
    else
        checkAllLeaves();
    // Needed when no leaf changed: if the leaves were already checked while this item was not,
    // none of them reports upward and the state would stay as it was.
    updateCheckState();
}

void CMultiTreeItem::checkAllLeaves()
{
    if (m_children.isEmpty()) {
        setCheckState(Qt::Checked);
        return;
    }
    const QList<CMultiTreeItem *> children = m_children;
    for (CMultiTreeItem *child : children)
        child->checkAllLeaves();
}

void CMultiTreeItem::uncheckAllLeaves()
{
    if (m_children.isEmpty()) {
        setCheckState(Qt::Unchecked);
        return;
    }
    const QList<CMultiTreeItem *> children = m_children;
    for (CMultiTreeItem *child : children)
        child->uncheckAllLeaves();
}

void CMultiTreeItem::setText(const QString &text)
{
    m_text = text;
    updateGeometry(true);
}

void CMultiTreeItem::setIcon(const QString &icon)
{
    m_icon = icon;
    updateGeometry(true);
}

void CMultiTreeItem::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    updateGeometry(true);
}

void CMultiTreeItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    repaintRow();
}

void CMultiTreeItem::setChildIndicatorPolicy(int policy)
{
    if (m_childIndicatorPolicy == policy)
        return;
    m_childIndicatorPolicy = policy;
    updateGeometry(true);
}

void CMultiTreeItem::setPos(const QPoint &pos)
{
    if (m_row.topLeft() == pos)
        return;
    m_row.moveTopLeft(pos);
    // Not upward: a parent's placeChildren() calls this while it lays out, and telling the parent
    // would start its layout again in the middle of that loop.
    updateGeometry(false);
}

void CMultiTreeItem::setHeight(int height)
{
    if (m_row.height() == height)
        return;
    m_row.setHeight(height);
    updateGeometry(false);
}

// Size of the row together with its visible descendants. An expanded row of 100x26 with two
// collapsed children of 120x26 and 60x26 and an indentation of 20 gives a height of 78 and a width
// of 140.
QSize CMultiTreeItem::sizeHint() const
{
    QSize size = m_row.size();
    if (m_expanded) {
        const int indentation = indentationStep();
        for (const CMultiTreeItem *child : m_children) {
            const QSize childSize = child->sizeHint();
            size.rheight() += childSize.height();
            size.setWidth(qMax(size.width(), childSize.width() + indentation));
        }
    }
    return size;
}

int CMultiTreeItem::rowWidth() const
{
    double width = 0;
    if (hasChildIndicator())
        width += kArrowWidth;
    if (m_checkable)
        width += kCheckWidth;
    if (!m_icon.isEmpty())
        width += kIconWidth;
    if (!m_text.isEmpty())
        width += QuillonSkin::CSkin::Instance().textSize(m_view.data(), "MultiTreeView", m_text).width();
    return int(width);
}

bool CMultiTreeItem::hasChildIndicator() const
{
    switch (m_childIndicatorPolicy) {
    case ShowIndicator: return true;
    case ShowIndicatorWhenChildren: return !m_children.isEmpty();
    default: return false;
    }
}

void CMultiTreeItem::layoutRow()
{
    m_row.setWidth(rowWidth());
    // Each cell starts at the previous one's QRect::right(), as the painted images expect.
    m_arrowCell = m_row;
    // With an arrow, no check box and an icon in a row at x 0, the arrow covers 0 to 21, the empty
    // check cell starts at 21 and ends at 20, the icon covers 20 to 45 and the text starts at 45.
    m_arrowCell.setWidth(hasChildIndicator() ? kArrowWidth : 0);
    m_checkCell = m_row;
    m_checkCell.setLeft(m_arrowCell.right());
    m_checkCell.setWidth(m_checkable ? kCheckWidth : 0);
    m_iconCell = m_row;
    m_iconCell.setLeft(m_checkCell.right());
    m_iconCell.setWidth(m_icon.isEmpty() ? 0 : kIconWidth);
    m_textCell = m_row;
    // setLeft() leaves the right edge alone, so the text cell takes the rest of the row.
    m_textCell.setLeft(m_iconCell.right());
}

void CMultiTreeItem::placeChildren(bool force)
{
    const int indentation = indentationStep();
    // For a parent at (0, 0) with indentation 20 and item height 26 the first child goes to (20,
    // 26). If that child's subtree is 78 high, the next one goes to (20, 104).
    QPoint next = m_row.topLeft() + QPoint(indentation, viewItemHeight());
    for (CMultiTreeItem *child : qAsConst(m_children)) {
        // setPos() returns early for a child that has not moved, which leaves its descendants as
        // they were. That is not enough after expansion flags were changed directly: the first
        // child stays in place while rows inside it move.
        if (force) {
            child->m_row.moveTopLeft(next);
            child->relayoutSubtreeOnly();
        } else {
            child->setPos(next);
        }
        next.ry() += child->sizeHint().height();
    }
}

void CMultiTreeItem::propagateUpward()
{
    if (m_parent) {
        m_parent->updateGeometry(true);
    } else if (m_view) {
        m_view->updateLayout();
        m_view->update();
    }
}

void CMultiTreeItem::updateGeometry(bool upward)
{
    if (m_destroying)
        return;
    layoutRow();
    placeChildren(false);
    if (upward)
        propagateUpward();
    repaintRow();
}

void CMultiTreeItem::relayoutSubtreeOnly()
{
    layoutRow();
    placeChildren(true);
}

void CMultiTreeItem::relayoutSubtree()
{
    if (m_destroying)
        return;
    relayoutSubtreeOnly();
    propagateUpward();
    if (m_view)
        m_view->update();
}

void CMultiTreeItem::repaintRow() const
{
    if (m_view && !m_destroying)
        m_view->update(m_row);
}

CMultiTreeItem *CMultiTreeItem::itemAt(const QPoint &point)
{
    if (m_row.contains(point))
        return this;
    // Children of a collapsed item have positions too, so without this test a click could hit a
    // row that is not visible.
    if (m_expanded) {
        for (CMultiTreeItem *child : qAsConst(m_children)) {
            if (CMultiTreeItem *hit = child->itemAt(point))
                return hit;
        }
    }
    return nullptr;
}

int CMultiTreeItem::partAt(const QPoint &point) const
{
    if (!m_row.contains(point))
        return NoPart;
    // Neighbouring cells can share a pixel, and the earlier test wins: in a row at x 0 with arrow
    // and check box, x 21 lies in both and counts as the arrow.
    if (m_arrowCell.contains(point))
        return ArrowPart;
    if (m_checkCell.contains(point))
        return CheckPart;
    if (m_iconCell.contains(point))
        return IconPart;
    if (m_textCell.contains(point))
        return TextPart;
    return NoPart;
}

// Changes nothing: the arrow and the check box act on release, so a press on them gives false.
bool CMultiTreeItem::pressAt(const QPoint &point)
{
    const int part = partAt(point);
    return part == IconPart || part == TextPart;
}

bool CMultiTreeItem::releaseAt(const QPoint &point)
{
    // The arrow and the check box do their work here and return false; true means the icon or the
    // text was hit.
    switch (partAt(point)) {
    case ArrowPart: setExpanded(!m_expanded); return false;
    case CheckPart: clickCheckBox(); return false;
    case IconPart:
    case TextPart: return true;
    default: return false;
    }
}

bool CMultiTreeItem::doubleClickAt(const QPoint &point)
{
    const int part = partAt(point);
    if (part != IconPart && part != TextPart)
        return false;
    // A double click can expand the item but does not collapse it.
    if (m_view && m_view->expandsOnDoubleClick())
        setExpanded(true);
    return true;
}

// Lists an item before its children and also looks into collapsed ones.
QList<CMultiTreeItem *> CMultiTreeItem::selectedItems()
{
    QList<CMultiTreeItem *> items;
    if (m_selected)
        items.append(this);
    for (CMultiTreeItem *child : qAsConst(m_children))
        items += child->selectedItems();
    return items;
}

QList<CMultiTreeItem *> CMultiTreeItem::checkedItems()
{
    QList<CMultiTreeItem *> items;
    // Parents count as well: a checked parent with two checked leaves gives three items, while a
    // partly checked parent is left out.
    if (checkState() == Qt::Checked)
        items.append(this);
    for (CMultiTreeItem *child : qAsConst(m_children))
        items += child->checkedItems();
    return items;
}

// The member pointer picks the flag to write. This bypasses setSelected() and setExpanded(), so
// nothing is laid out or repainted until the caller does it.
void CMultiTreeItem::setFlagRecursive(std::atomic<bool> CMultiTreeItem::*flag, bool on)
{
    (this->*flag) = on;
    for (CMultiTreeItem *child : qAsConst(m_children))
        child->setFlagRecursive(flag, on);
}

void CMultiTreeItem::selectAll()
{
    setFlagRecursive(&CMultiTreeItem::m_selected, true);
    // Selection does not change sizes, so a repaint is enough here, while the expansion methods
    // below need a new layout.
    if (m_view)
        m_view->update();
}

void CMultiTreeItem::collapseAll()
{
    setFlagRecursive(&CMultiTreeItem::m_expanded, false);
    relayoutSubtree();
}

void CMultiTreeItem::expandAll()
{
    setFlagRecursive(&CMultiTreeItem::m_expanded, true);
    relayoutSubtree();
}

// Depth 1 expands this item and collapses its children; depth 2 expands the children as well.
// Below the limit the rest of the subtree is collapsed, so flags from an earlier expansion do not
// survive. The caller has to lay out afterwards.
void CMultiTreeItem::expandToDepthFlags(int depth)
{
    m_expanded = depth > 0;
    for (CMultiTreeItem *child : qAsConst(m_children)) {
        if (depth <= 0)
            child->setFlagRecursive(&CMultiTreeItem::m_expanded, false);
        else
            child->expandToDepthFlags(depth - 1);
    }
}

void CMultiTreeItem::expandToDepth(int depth)
{
    expandToDepthFlags(depth);
    relayoutSubtree();
}
