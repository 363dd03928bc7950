/*
 * Maps between a menu node's children and a grid of cells, with row 0 kept for the title.
 * cellRect() turns an index into a rectangle for painting and itemAt() turns a point back into a
 * node for clicks, so the two must agree on cell size, gap and column count. The cell size is read
 * from the bar on each call, and the rectangle comes from the bar's layout through setRect(), in
 * bar coordinates.
 */
#include "frame/SubMenuGroup.h"

#include "frame/SubMenuBar.h"

#include <Quillon/QuillonTypes.h>
#include <Skin.h>

#include <QCursor>
#include <QPainter>

namespace {
const int kGap = 8;
const int kIconSize = 16;
const int kIconTextGap = 4;
} // namespace

CSubMenuGroup::CSubMenuGroup(CSubMenuBar *bar, Quillon::MenuItemConfig *node)
    : m_bar(bar)
    , m_node(node)
{
}

CSubMenuGroup::~CSubMenuGroup() = default;

void CSubMenuGroup::setRect(const QRect &rect)
{
    m_rect = rect;
    if (m_bar)
        m_bar->update(rect);
}

// At the default cell and a width of 396 this is 403 / 98, so 4 columns. The minimum of 1 matters
// because callers divide by the result.
int CSubMenuGroup::columnCount(int width) const
{
    const QSize cell = m_bar->cellSize();
    const int columns = (width + kGap - 1) / (cell.width() + kGap);
    return qMax(1, columns);
}

int CSubMenuGroup::heightForWidth(int width) const
{
    const QSize cell = m_bar->cellSize();
    const int columns = columnCount(width);
    const int count = m_node ? int(m_node->children.size()) : 0;
    // Rounds up, so five children in 4 columns need 2 rows; the title row is added below.
    const int rows = (count + columns - 1) / columns;
    return (cell.height() + kGap) * (rows + 1);
}

QRect CSubMenuGroup::cellRect(int index) const
{
    const QSize cell = m_bar->cellSize();
    // A negative index stands for the title cell, as paint() uses it.
    if (index < 0)
        return QRect(m_rect.topLeft(), cell);
    // Index 5 in 4 columns is row 1, column 1: 98 to the right and 64 down from the corner, as the
    // title takes the first 32.
    const int columns = columnCount(m_rect.width());
    const int row = index / columns;
    const int column = index % columns;
    return QRect(
        QPoint(m_rect.left() + column * (cell.width() + kGap), m_rect.top() + (row + 1) * (cell.height() + kGap)),
        cell);
}

Quillon::MenuItemConfig *CSubMenuGroup::itemAt(const QPoint &point) const
{
    if (!m_node || !m_rect.contains(point))
        return nullptr;
    const QSize cell = m_bar->cellSize();
    const int x = point.x() - m_rect.left();
    // Division by cell plus gap counts the gap as part of the cell before it. The point (200, 70)
    // from the corner gives row 2, column 2, and so index 6 in 4 columns.
    const int row = (point.y() - m_rect.top()) / (cell.height() + kGap);
    const int column = x / (cell.width() + kGap);
    // The title answers as an item too, with the group's own node, but only across one cell's
    // width.
    if (row == 0)
        return x < cell.width() ? m_node : nullptr;
    const int columns = columnCount(m_rect.width());
    // The strip right of the last column would otherwise count as the first item of the next row.
    if (column >= columns)
        return nullptr;
    const int index = (row - 1) * columns + column;
    if (index >= int(m_node->children.size()))
        return nullptr;
    return m_node->children.at(size_t(index));
}

bool CSubMenuGroup::press(const QPoint &point)
{
    m_pressedItem = itemAt(point);
    return m_pressedItem != nullptr;
}

bool CSubMenuGroup::release(const QPoint &point)
{
    Quillon::MenuItemConfig *item = itemAt(point);
    if (!item || item != m_pressedItem) {
        m_pressedItem = nullptr;
        return false;
    }
    // Cleared before the call, since activating an item may delete this group; nothing of the
    // group is touched after it.
    m_pressedItem = nullptr;
    m_bar->activateItem(item);
    return true;
}

QString CSubMenuGroup::titleText() const
{
    // Needs a node; paint() has already returned when there is none.
    return QStringLiteral("▶") + QString::fromStdString(m_node->name);
}

QPoint CSubMenuGroup::mousePosition() const
{
    // Asks for the cursor directly, because without mouse tracking no move events arrive while no
    // button is down.
    return m_bar->mapFromGlobal(QCursor::pos());
}

void CSubMenuGroup::paint(QPainter &painter)
{
    if (!m_node)
        return;
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRect title = cellRect(-1);
    const QPoint mouse = mousePosition();
    painter.save();

    const QString icon = QString::fromStdString(m_node->icon);
    const bool named = !m_node->name.empty();
    QRect textRect = title;
    if (!icon.isEmpty()) {
        // In a 24 pixel high title the margin is 4, which leaves a 16 pixel icon; the text then
        // starts 28 pixels in.
        const int margin = (title.height() - kIconSize) / 2;
        QRect square = title;
        square.setWidth(title.height());
        skin.drawImage(&painter, QRectF(square.adjusted(margin, margin, -margin, -margin)), icon, 1, 0, false, false);
        textRect.setLeft(title.left() + title.height() + kIconTextGap);
    }
    if (named) {
        skin.drawText(&painter, QRectF(textRect), Qt::AlignLeft | Qt::AlignVCenter, titleColorKey(),
                      QStringLiteral("MenuWidgetText"), titleText());
        if (icon.isEmpty())
            paintTitleBadge(painter, title);
    }

    for (size_t i = 0; i < m_node->children.size(); ++i) {
        const Quillon::MenuItemConfig *child = m_node->children.at(i);
        if (!child)
            continue;
        const QRect cell = cellRect(int(i));
        // A pressed item stays highlighted even when the mouse has been dragged off it.
        if (child == m_pressedItem || cell.contains(mouse))
            paintHighlight(painter, cell);
        skin.drawText(&painter, QRectF(cell), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MenuWidgetTextNomal"),
                      QStringLiteral("MenuWidgetText"), QString::fromStdString(child->name));
    }
    painter.restore();
}

QString CSubMenuGroup::titleColorKey() const
{
    return QStringLiteral("MenuWidgetCaption");
}

// Draws nothing here; paint() calls it only for a title with a name and no icon.
void CSubMenuGroup::paintTitleBadge(QPainter &, const QRect &)
{
}

void CSubMenuGroup::paintHighlight(QPainter &painter, const QRect &cell)
{
    // Both gradient points share the same y, so the colour changes from left to right only.
    QuillonSkin::CSkin::Instance().fillRect(&painter, QRectF(cell), 2.0, QStringLiteral("MenuWidgetBGStart"),
                                            QStringLiteral("MenuWidgetBGEnd"), QPointF(cell.left(), 0),
                                            QPointF(cell.right(), 0));
}
