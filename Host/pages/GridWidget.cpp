/*
 * Keeps a list of item widgets inside one content widget and works out each position itself,
 * without a Qt layout. Adding, removing, clearing and resizing items go through layoutChanged(),
 * which either calls relayout() or leaves a mark for the last open Batch to act on. The list gives
 * the order of placement, and the set must always hold the same items.
 */
#include "pages/GridWidget.h"

#include "pages/GridItem.h"

#include <QResizeEvent>
#include <QVariant>

CGridWidget::CGridWidget(QWidget *parent)
    : QScrollArea(parent)
{
    m_content = new QWidget(this);
    m_content->setFixedSize(size());
    setWidget(m_content);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

CGridWidget::Batch::Batch(CGridWidget &grid)
    : m_grid(grid)
{
    ++m_grid.m_batches;
}

CGridWidget::Batch::~Batch()
{
    // Batches nest: only the outermost one lays out, and only if something changed meanwhile.
    if (--m_grid.m_batches == 0 && m_grid.m_layoutPending)
        m_grid.relayout();
}

void CGridWidget::layoutChanged()
{
    if (m_batches > 0)
        m_layoutPending = true;
    else
        relayout();
}

void CGridWidget::addItem(QWidget *item)
{
    if (!item || m_itemSet.contains(item))
        return;
    // Made in the content already, it stays: moving a widget that is polished (sized as it
    // was made) polishes its whole tree again.
    if (item->parentWidget() != m_content)
        item->setParent(m_content);
    // Reparenting hides a widget; an item nobody hid shows with the grid.
    if (!(item->testAttribute(Qt::WA_WState_ExplicitShowHide) && item->isHidden()))
        item->show();
    m_items.append(item);
    m_itemSet.insert(item);
    layoutChanged();
}

void CGridWidget::discard(QWidget *item)
{
    // Leaves the content at once, but deletion waits for the event loop, so an item may be removed
    // from its own signal handler.
    item->setParent(nullptr);
    item->close();
    item->deleteLater();
}

void CGridWidget::removeItem(QWidget *item)
{
    // Null or an item not in the grid ends here, without a layout pass.
    if (!m_itemSet.remove(item))
        return;
    m_items.removeOne(item);
    discard(item);
    layoutChanged();
}

void CGridWidget::removeItemByName(const QString &label)
{
    if (CGridItem *item = findItem(label))
        removeItem(item);
}

void CGridWidget::clear()
{
    // The members are emptied first, so code run by an item's close() finds the grid already
    // empty.
    const QList<QWidget *> items = m_items;
    m_items.clear();
    m_itemSet.clear();
    for (QWidget *item : items)
        discard(item);
    layoutChanged();
}

CGridItem *CGridWidget::findItem(const QString &label) const
{
    for (int i = m_items.size() - 1; i >= 0; --i) {
        auto *tile = qobject_cast<CGridItem *>(m_items.at(i));
        if (tile && tile->label() == label)
            return tile;
    }
    return nullptr;
}

void CGridWidget::setItemText(const QString &label, const QString &newLabel)
{
    if (CGridItem *item = findItem(label))
        item->setLabel(newLabel);
}

void CGridWidget::setItemSize(const QSize &size)
{
    m_itemSize = size;
    layoutChanged();
}

void CGridWidget::relayout()
{
    // A direct call inside a batch also settles the changes so far.
    m_layoutPending = false;
    const int W = width();
    int H = height();
    const int w = m_itemSize.width();
    const int h = m_itemSize.height();
    const int n = m_items.size();
    if (!m_itemSize.isEmpty() && n > 0) {
        // Width 500 with items 120 wide gives 4 columns and a gap of (500 - 480) / 5 = 4, so
        // columns start at 4, 128, 252 and 376.
        const int columns = W < w ? 1 : W / w;
        // Negative when one item is wider than the grid: it then overflows equally on both sides.
        const int gap = (W - w * columns) / (columns + 1);
        // Rounds up: 10 items in 4 columns need 13 / 4 = 3 rows.
        const int rows = (n + columns - 1) / columns;
        const int x0 = m_leftMargin != 0 ? m_leftMargin : gap;
        const int y0 = m_topMargin;
        for (int i = 0; i < n; ++i) {
            const int row = i / columns;
            const int column = i % columns;
            m_items.at(i)->setGeometry(x0 + column * (w + gap), y0 + row * (h + m_rowSpacing), w, h);
        }
        m_itemsPlaced += quint64(n);
        // The content is never shorter than the grid.
        H = qMax(H, y0 + rows * h + (rows - 1) * m_rowSpacing);
    }
    m_content->setFixedSize(W, H);
    m_content->show();
    update();
}

void CGridWidget::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Runs even within a batch, as the column count depends on the width.
    relayout();
}
