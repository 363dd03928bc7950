#pragma once
// Frameless popup showing the sub-menus of one menu entry: each child of the entry is
// a group, a title over a grid of its own children. A click runs the item's command
// through the main window and closes the popup; losing activation hides it.

#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace Quillon {
struct MenuItemConfig;
}

class IMainWindow;
class CSubMenuGroup;
class QTimer;

class CSubMenuBar : public QWidget
{
    Q_OBJECT
public:
    CSubMenuBar(Quillon::MenuItemConfig *item, IMainWindow *frame);
    ~CSubMenuBar() override;

    QSize cellSize() const { return m_cellSize; }
    void setCellSize(const QSize &size);
    void resetCellSize();
    void clear();
    void relayout();
    // Runs the node's command (with a main window) and closes the popup.
    bool activateItem(Quillon::MenuItemConfig *item);

    QList<CSubMenuGroup *> groups() const { return m_groups; }
    Quillon::MenuItemConfig *pressedItem() const { return m_pressedItem; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Replaces the groups by the given ones (the variant brings its own kind).
    void setGroups(const QList<CSubMenuGroup *> &groups);

private:
    IMainWindow *m_frame = nullptr;
    // The window's widget: a window that went away runs nothing.
    QPointer<QWidget> m_frameWidget;
    Quillon::MenuItemConfig *m_pressedItem = nullptr;
    QList<CSubMenuGroup *> m_groups;
    QSize m_cellSize;
    QTimer *m_repaintTimer = nullptr;
};
