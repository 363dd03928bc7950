#pragma once
// One group of the sub-menu popup: a title cell for a menu node and a grid of its
// children's cells below it.

#include <QPoint>
#include <QRect>
#include <QString>

namespace Quillon {
struct MenuItemConfig;
}

class CSubMenuBar;
class QPainter;

class CSubMenuGroup
{
public:
    CSubMenuGroup(CSubMenuBar *bar, Quillon::MenuItemConfig *node);
    virtual ~CSubMenuGroup();
    CSubMenuGroup(const CSubMenuGroup &) = delete;
    CSubMenuGroup &operator=(const CSubMenuGroup &) = delete;

    CSubMenuBar *bar() const { return m_bar; }
    Quillon::MenuItemConfig *node() const { return m_node; }
    Quillon::MenuItemConfig *pressedItem() const { return m_pressedItem; }
    QRect rect() const { return m_rect; }
    void setRect(const QRect &rect);

    int columnCount(int width) const;
    int heightForWidth(int width) const;
    // The cell of the title (-1) or of child k, in popup coordinates.
    QRect cellRect(int index) const;
    // The node whose cell, or the gaps to its right and below, holds the point.
    Quillon::MenuItemConfig *itemAt(const QPoint &point) const;
    bool press(const QPoint &point);
    bool release(const QPoint &point);
    void paint(QPainter &painter);

protected:
    // The title row's text, "▶" and the name.
    QString titleText() const;
    // Where the cursor is, in popup coordinates.
    QPoint mousePosition() const;
    // The looks a variant changes.
    virtual QString titleColorKey() const;
    // Beside a title drawn without an icon.
    virtual void paintTitleBadge(QPainter &painter, const QRect &title);
    // Under the pressed item and the item under the mouse.
    virtual void paintHighlight(QPainter &painter, const QRect &cell);

private:
    CSubMenuBar *m_bar;
    Quillon::MenuItemConfig *m_node;
    Quillon::MenuItemConfig *m_pressedItem = nullptr;
    QRect m_rect;
};
