#pragma once
// One item of the multi-column tree: its own row (arrow, check box, icon, text), its
// children and their layout. A parent owns its children and the view owns its columns;
// an item deleted on its own first unlinks itself from where it sits.

#include "widgets/MultiTreeViewWidget.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <atomic>

class CMultiTreeItem
{
public:
    enum ChildIndicatorPolicy { ShowIndicator = 0, DontShowIndicator = 1, ShowIndicatorWhenChildren = 2 };
    enum Part { NoPart = 0, ArrowPart = 1, CheckPart = 2, IconPart = 3, TextPart = 4 };

    CMultiTreeItem(CMultiTreeViewWidget *view, const QString &text = QString());
    ~CMultiTreeItem();
    CMultiTreeItem(const CMultiTreeItem &) = delete;
    CMultiTreeItem &operator=(const CMultiTreeItem &) = delete;

    // Children. A child that sits elsewhere is detached first; the item itself or one
    // of its ancestors is refused.
    void addChild(CMultiTreeItem *item);
    void addChildren(const QList<CMultiTreeItem *> &items);
    void insertChild(int index, CMultiTreeItem *item);
    void insertChildren(int index, const QList<CMultiTreeItem *> &items);
    int indexOfChild(const CMultiTreeItem *item) const;
    int childCount() const;
    CMultiTreeItem *child(int index) const;
    QList<CMultiTreeItem *> children() const;
    CMultiTreeItem *takeChild(int index);
    QList<CMultiTreeItem *> takeChildren();
    void removeChildAt(int index);
    void removeChild(CMultiTreeItem *item);
    void deleteChildren();

    CMultiTreeItem *parent() const { return m_parent; }
    CMultiTreeViewWidget *view() const { return m_view.data(); }
    // Whether the item is this one or lies below it.
    bool isSelfOrAncestorOf(const CMultiTreeItem *item) const;

    int checkState() const;
    void setCheckState(int state);
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);
    bool isTristate() const { return m_tristate; }
    void setTristate(bool tristate);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QVariant data() const { return m_data; }
    void setData(const QVariant &data) { m_data = data; }

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    int childIndicatorPolicy() const { return m_childIndicatorPolicy; }
    void setChildIndicatorPolicy(int policy);

    QPoint pos() const { return m_row.topLeft(); }
    void setPos(const QPoint &pos);
    void setHeight(int height);
    QSize sizeHint() const;
    int rowWidth() const;
    bool hasChildIndicator() const;
    void updateGeometry(bool upward);

    // Geometry of the row and its cells, in the view's coordinates.
    QRect rowRect() const { return m_row; }
    QRect arrowRect() const { return m_arrowCell; }
    QRect checkRect() const { return m_checkCell; }
    QRect iconRect() const { return m_iconCell; }
    QRect textRect() const { return m_textCell; }

    CMultiTreeItem *itemAt(const QPoint &point);
    int partAt(const QPoint &point) const;

    // Mouse steps run by the view; true when the icon or the text was hit.
    bool pressAt(const QPoint &point);
    bool releaseAt(const QPoint &point);
    bool doubleClickAt(const QPoint &point);

    QList<CMultiTreeItem *> selectedItems();
    QList<CMultiTreeItem *> checkedItems();

    void checkAllLeaves();
    void uncheckAllLeaves();
    void selectAll();
    void collapseAll();
    void expandAll();
    void expandToDepth(int depth);

    void updateCheckState();

private:
    friend class CMultiTreeViewWidget;
    void detach();
    bool acceptChild(CMultiTreeItem *item) const;
    void insertWithoutLayout(int index, CMultiTreeItem *item);
    void clickCheckBox();
    void repaintRow() const;
    void layoutRow();
    void placeChildren(bool force);
    // After flags changed anywhere below: lay out the whole subtree, then upward once.
    void relayoutSubtree();
    void relayoutSubtreeOnly();
    void propagateUpward();
    void setFlagRecursive(std::atomic<bool> CMultiTreeItem::*flag, bool on);
    void expandToDepthFlags(int depth);
    int indentationStep() const;
    int viewItemHeight() const;

    QPointer<CMultiTreeViewWidget> m_view;
    CMultiTreeItem *m_parent = nullptr;
    QList<CMultiTreeItem *> m_children;
    QRect m_row;
    QRect m_arrowCell;
    QRect m_checkCell;
    QRect m_iconCell;
    QRect m_textCell;
    int m_childIndicatorPolicy = ShowIndicatorWhenChildren;
    int m_checkState = Qt::Unchecked;
    std::atomic<bool> m_checkable{false};
    std::atomic<bool> m_tristate{false};
    std::atomic<bool> m_expanded{false};
    std::atomic<bool> m_selected{false};
    QVariant m_data;
    QString m_text;
    QString m_icon;
    bool m_destroying = false;
};
