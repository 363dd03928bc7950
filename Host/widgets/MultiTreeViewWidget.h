#pragma once
// Custom-painted tree whose top-level items stand side by side as columns, each growing
// downward, with expand arrows, check boxes and skin icons. The widget sizes itself to
// its content; it is meant to sit in a QScrollArea, which its scroll operations drive.

#include <QList>
#include <QWidget>

#include <atomic>

class CMultiTreeItem;
class QPainter;

class CMultiTreeViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMultiTreeViewWidget(QWidget *parent = nullptr);
    ~CMultiTreeViewWidget() override;

    // Columns. An item that sits elsewhere is detached first.
    void addTopLevelItem(CMultiTreeItem *item);
    void insertTopLevelItem(int index, CMultiTreeItem *item);
    int indexOfTopLevelItem(const CMultiTreeItem *item) const;
    int topLevelItemCount() const;
    CMultiTreeItem *topLevelItem(int index) const;
    QList<CMultiTreeItem *> topLevelItems() const;
    CMultiTreeItem *takeTopLevelItem(int index);
    QList<CMultiTreeItem *> takeTopLevelItems();
    void removeTopLevelItem(int index);
    void clear();

    CMultiTreeItem *itemAt(const QPoint &point) const;
    CMultiTreeItem *pressedItem() const { return m_pressedItem; }

    QList<CMultiTreeItem *> selectedItems() const;
    QList<CMultiTreeItem *> checkedItems() const;
    void clearSelection();
    void checkAll();
    void uncheckAll();
    void selectAll();
    void collapseAll();
    void expandAll();
    void expandToDepth(int depth);

    void scrollToTop();
    void scrollToBottom();

    int indentation() const { return m_indentation; }
    void setIndentation(int indentation);
    void resetIndentation();
    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int width);
    void resetColumnWidth();
    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    void resetItemHeight();
    bool expandsOnDoubleClick() const { return m_expandsOnDoubleClick; }
    void setExpandsOnDoubleClick(bool enabled);

    void updateLayout();

signals:
    void expanded(const CMultiTreeItem *item);
    void collapsed(const CMultiTreeItem *item);
    void pressed(const CMultiTreeItem *item);
    void released(const CMultiTreeItem *item);
    void clicked(const CMultiTreeItem *item);
    void doubleClicked(const CMultiTreeItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class CMultiTreeItem;
    // An item leaves the tree (taken or deleted): drop every reference to it or below it.
    void forgetItem(const CMultiTreeItem *item);
    // Removes a column without relaying out, for items that unlink themselves.
    bool unlinkColumn(CMultiTreeItem *item);
    void deleteColumns();
    void drawItem(QPainter *painter, const CMultiTreeItem *item) const;

    CMultiTreeItem *m_pressedItem = nullptr;
    std::atomic<int> m_indentation{20};
    std::atomic<int> m_columnWidth{140};
    std::atomic<int> m_itemHeight{26};
    std::atomic<bool> m_expandsOnDoubleClick{true};
    QList<CMultiTreeItem *> m_columns;
};
