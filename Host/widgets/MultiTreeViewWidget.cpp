/*
 * Places, paints and routes mouse input for a row of item trees, one per column. Adding, taking or
 * clearing columns runs updateLayout(), which positions each column and fits the widget to its
 * content; the items keep the geometry of their own rows, which painting reads back. The view owns
 * its columns until they are taken out. A press stores the item under the cursor in m_pressedItem
 * and the release compares against it, so that pointer must be dropped whenever its item leaves
 * the tree.
 */
#include "widgets/MultiTreeViewWidget.h"

#include "widgets/MultiTreeItem.h"

#include <Skin.h>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

namespace {
const int kMargin = 20;
// Half of kGlyphSize, so connector lines start and stop at the edge of an arrow glyph, not at its
// centre.
const int kConnectorOffset = 6;
const int kGlyphSize = 12;
const int kIconSize = 16;
// The three defaults repeat the initial values of the matching members in the header; a reset
// returns to the starting look only while both agree.
const int kDefaultIndentation = 20;
const int kDefaultColumnWidth = 140;
const int kDefaultItemHeight = 26;

// An odd gap is rounded down: a side of 12 in a cell 27 wide starts 15 / 2 = 7 in and leaves 8
// after it. A cell smaller than the side gives a negative offset, so the square overhangs it.
QRect centredSquare(const QRect &cell, int side)
{
    return QRect(cell.x() + (cell.width() - side) / 2, cell.y() + (cell.height() - side) / 2, side, side);
}

const char *checkImage(int state)
{
    switch (state) {
    case Qt::PartiallyChecked: return "PartiallyChecked";
    case Qt::Checked: return "Checked";
    default: return "Unchecked";
    }
}

// A widget placed in a scroll area sits in the area's viewport, not in the area itself.
QScrollArea *enclosingScrollArea(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    if (auto *area = qobject_cast<QScrollArea *>(parent))
        return area;
    auto *area = qobject_cast<QScrollArea *>(parent->parentWidget());
    return area && area->viewport() == parent ? area : nullptr;
}
} // namespace

CMultiTreeViewWidget::CMultiTreeViewWidget(QWidget *parent)
    : QWidget(parent)
{
}

CMultiTreeViewWidget::~CMultiTreeViewWidget()
{
    deleteColumns();
}

void CMultiTreeViewWidget::addTopLevelItem(CMultiTreeItem *item)
{
    insertTopLevelItem(m_columns.size(), item);
}

void CMultiTreeViewWidget::insertTopLevelItem(int index, CMultiTreeItem *item)
{
    // An index equal to the count appends. The range is checked before detach(), so a refused call
    // leaves the item where it was.
    if (!item || index < 0 || index > m_columns.size())
        return;
    // With three columns, moving the first to index 3 leaves two after this call, and the clamp
    // below turns 3 into 2.
    item->detach();
    // Taking the item out of this very view may have shortened the list.
    m_columns.insert(qBound(0, index, m_columns.size()), item);
    updateLayout();
    update();
}

int CMultiTreeViewWidget::indexOfTopLevelItem(const CMultiTreeItem *item) const
{
    return m_columns.indexOf(const_cast<CMultiTreeItem *>(item));
}

int CMultiTreeViewWidget::topLevelItemCount() const
{
    return m_columns.size();
}

CMultiTreeItem *CMultiTreeViewWidget::topLevelItem(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns.at(index) : nullptr;
}

QList<CMultiTreeItem *> CMultiTreeViewWidget::topLevelItems() const
{
    return m_columns;
}

// The caller owns the returned item; a bad index gives null and changes nothing. If the pressed
// item lies in the taken subtree it is forgotten, so the next release emits no click for it.
CMultiTreeItem *CMultiTreeViewWidget::takeTopLevelItem(int index)
{
    if (index < 0 || index >= m_columns.size())
        return nullptr;
    CMultiTreeItem *item = m_columns.takeAt(index);
    forgetItem(item);
    updateLayout();
    update();
    return item;
}

QList<CMultiTreeItem *> CMultiTreeViewWidget::takeTopLevelItems()
{
    const QList<CMultiTreeItem *> taken = m_columns;
    m_columns.clear();
    m_pressedItem = nullptr;
    updateLayout();
    update();
    return taken;
}

void CMultiTreeViewWidget::removeTopLevelItem(int index)
{
    // A bad index yields null here, and deleting null does nothing.
    delete takeTopLevelItem(index);
}

// The list is emptied before any item is deleted, so an item that unlinks itself finds nothing to
// remove and cannot change the list being walked. No layout is done, which suits the destructor;
// clear() adds it.
void CMultiTreeViewWidget::deleteColumns()
{
    const QList<CMultiTreeItem *> columns = m_columns;
    m_columns.clear();
    m_pressedItem = nullptr;
    qDeleteAll(columns);
}

void CMultiTreeViewWidget::clear()
{
    deleteColumns();
    updateLayout();
    update();
}

void CMultiTreeViewWidget::forgetItem(const CMultiTreeItem *item)
{
    if (m_pressedItem && item->isSelfOrAncestorOf(m_pressedItem))
        m_pressedItem = nullptr;
}

bool CMultiTreeViewWidget::unlinkColumn(CMultiTreeItem *item)
{
    return m_columns.removeAll(item) > 0;
}

// Searches from the last column back because paintEvent() draws later columns over earlier ones:
// where wide rows overlap, the one on top gets the hit.
CMultiTreeItem *CMultiTreeViewWidget::itemAt(const QPoint &point) const
{
    for (int i = m_columns.size() - 1; i >= 0; --i) {
        if (CMultiTreeItem *hit = m_columns.at(i)->itemAt(point))
            return hit;
    }
    return nullptr;
}

QList<CMultiTreeItem *> CMultiTreeViewWidget::selectedItems() const
{
    QList<CMultiTreeItem *> items;
    for (CMultiTreeItem *column : m_columns)
        items += column->selectedItems();
    return items;
}

QList<CMultiTreeItem *> CMultiTreeViewWidget::checkedItems() const
{
    QList<CMultiTreeItem *> items;
    for (CMultiTreeItem *column : m_columns)
        items += column->checkedItems();
    return items;
}

void CMultiTreeViewWidget::clearSelection()
{
    // selectedItems() builds a separate list, so deselecting does not disturb the loop.
    for (CMultiTreeItem *item : selectedItems())
        item->setSelected(false);
}

void CMultiTreeViewWidget::checkAll()
{
    for (CMultiTreeItem *column : m_columns)
        column->checkAllLeaves();
}

void CMultiTreeViewWidget::uncheckAll()
{
    for (CMultiTreeItem *column : m_columns)
        column->uncheckAllLeaves();
}

void CMultiTreeViewWidget::selectAll()
{
    for (CMultiTreeItem *column : m_columns)
        column->selectAll();
}

void CMultiTreeViewWidget::collapseAll()
{
    for (CMultiTreeItem *column : m_columns)
        column->collapseAll();
}

void CMultiTreeViewWidget::expandAll()
{
    for (CMultiTreeItem *column : m_columns)
        column->expandAll();
}

void CMultiTreeViewWidget::expandToDepth(int depth)
{
    for (CMultiTreeItem *column : m_columns)
        column->expandToDepth(depth);
}

void CMultiTreeViewWidget::scrollToTop()
{
    if (QScrollArea *area = enclosingScrollArea(this))
        area->ensureVisible(0, 0, 50, 50);
}

void CMultiTreeViewWidget::scrollToBottom()
{
    // height() is one past the last pixel row; the scroll bar limits the excess to its range.
    if (QScrollArea *area = enclosingScrollArea(this))
        area->ensureVisible(0, height(), 50, 50);
}

void CMultiTreeViewWidget::setIndentation(int indentation)
{
    m_indentation = indentation;
    // Columns keep their places, so they would not be laid out again by updateLayout.
    for (CMultiTreeItem *column : qAsConst(m_columns))
        column->relayoutSubtreeOnly();
    // Indentation can change the last column's width, which enters into the width of the widget.
    updateLayout();
    update();
}

void CMultiTreeViewWidget::resetIndentation()
{
    setIndentation(kDefaultIndentation);
}

void CMultiTreeViewWidget::setColumnWidth(int width)
{
    m_columnWidth = width;
    updateLayout();
}

void CMultiTreeViewWidget::resetColumnWidth()
{
    setColumnWidth(kDefaultColumnWidth);
}

void CMultiTreeViewWidget::setItemHeight(int height)
{
    m_itemHeight = height;
    for (CMultiTreeItem *column : qAsConst(m_columns))
        column->setHeight(height);
    updateLayout();
}

void CMultiTreeViewWidget::resetItemHeight()
{
    setItemHeight(kDefaultItemHeight);
}

void CMultiTreeViewWidget::setExpandsOnDoubleClick(bool enabled)
{
    m_expandsOnDoubleClick = enabled;
}

// Columns stand at fixed steps whatever their own width; only the last one's width counts. With a
// column width of 140, three columns start at x = 20, 160 and 300, and a last column 200 wide
// gives 2 * 140 + 200 + 40 = 520. The height is that of the tallest column plus 40.
void CMultiTreeViewWidget::updateLayout()
{
    // Without columns this stays -1 by -1, so the widget becomes 39 by 39.
    QSize content(-1, -1);
    if (!m_columns.isEmpty()) {
        const int columnWidth = m_columnWidth;
        int height = 0;
        for (int k = 0; k < m_columns.size(); ++k) {
            CMultiTreeItem *column = m_columns.at(k);
            column->setPos(QPoint(kMargin + k * columnWidth, kMargin));
            height = qMax(height, column->sizeHint().height());
        }
        content = QSize((m_columns.size() - 1) * columnWidth + m_columns.last()->sizeHint().width(), height);
    }
    const QSize wanted = content + QSize(2 * kMargin, 2 * kMargin);
    // An unchanged size causes no resize and no repaint from here, which is why callers such as
    // clear() also call update().
    if (wanted != size())
        resize(wanted);
}

void CMultiTreeViewWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Stored whichever part of the item was hit, and null over empty space; pressed() also needs a
    // hit on the icon or text.
    m_pressedItem = itemAt(event->pos());
    if (m_pressedItem && m_pressedItem->pressAt(event->pos()))
        emit pressed(m_pressedItem);
}

void CMultiTreeViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // clicked() needs only press and release on the same item, whichever part was hit, while
    // released() needs the icon or text.
    CMultiTreeItem *item = itemAt(event->pos());
    if (item) {
        if (item->releaseAt(event->pos()))
            emit released(item);
        // A handler of released() may have removed the item; then the pressed item is gone too.
        if (item == m_pressedItem)
            emit clicked(item);
    }
    m_pressedItem = nullptr;
}

void CMultiTreeViewWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's default handler calls mousePressEvent(), so a double click first stores the
    // pressed item and may emit pressed(). The lookup below then works on the layout that press
    // left behind.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    CMultiTreeItem *item = itemAt(event->pos());
    if (item && item->doubleClickAt(event->pos()))
        emit doubleClicked(item);
}

void CMultiTreeViewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().fillRect(&painter, rect(), "PopupClient");
    for (const CMultiTreeItem *column : qAsConst(m_columns))
        drawItem(&painter, column);
}

// Draws the connectors first so the glyphs lie over them, then this row, then the children.
// Nothing below a collapsed item is visited.
void CMultiTreeViewWidget::drawItem(QPainter *painter, const CMultiTreeItem *item) const
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRect row = item->rowRect();
    const double half = row.height() / 2.0;
    const QList<CMultiTreeItem *> children = item->children();
    const bool showChildren = item->isExpanded() && !children.isEmpty();

    painter->save();
    if (showChildren) {
        const QPointF start = QPointF(item->arrowRect().center()) + QPointF(0, kConnectorOffset);
        const QRect lastRow = children.last()->rowRect();
        skin.drawLine(painter, "MultiTreeViewGridLine", start, QPointF(start.x(), lastRow.top() + half), Qt::SolidLine,
                      1.0);
        // Half of this row's height serves for the children too, so rows are taken to be equally
        // high. At a height of 26 the stub ends 13 - 6 = 7 right of the child's left edge, which
        // is where a centred 12-pixel glyph starts in a 26-pixel cell.
        for (const CMultiTreeItem *child : children) {
            const QRect childRow = child->rowRect();
            const double y = childRow.top() + half;
            skin.drawLine(painter, "MultiTreeViewGridLine", QPointF(start.x(), y),
                          QPointF(childRow.left() + half - kConnectorOffset, y), Qt::SolidLine, 1.0);
        }
    }
    if (item->hasChildIndicator())
        skin.drawImage(painter, QRectF(centredSquare(item->arrowRect(), kGlyphSize)),
                       item->isExpanded() ? "TreeUnExpand" : "TreeExpand");
    if (item->isCheckable())
        skin.drawImage(painter, QRectF(centredSquare(item->checkRect(), kGlyphSize)), checkImage(item->checkState()));
    if (!item->icon().isEmpty())
        skin.drawImage(painter, QRectF(centredSquare(item->iconRect(), kIconSize)), item->icon());
    if (!item->text().isEmpty()) {
        if (item->isSelected())
            skin.fillRect(painter, item->textRect(), "MultiTreeViewSelectBackground");
        skin.drawText(painter, item->textRect(), Qt::AlignLeft | Qt::AlignVCenter,
                      item->isSelected() ? "MultiTreeViewSelectForeground" : "MultiTreeViewForeground", "MultiTreeView",
                      item->text());
    }
    // Restored before the recursion, so saved painter states do not pile up with the depth of the
    // tree.
    painter->restore();

    if (showChildren) {
        for (const CMultiTreeItem *child : children)
            drawItem(painter, child);
    }
}
