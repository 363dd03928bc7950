#pragma once
// A scroll area that lays equal-sized items out in rows, left to right and top to
// bottom, spreading the columns evenly over its width. It never scrolls sideways.

#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QSize>

class CGridItem;

class CGridWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit CGridWidget(QWidget *parent = nullptr);

    // Changes within a batch are laid out once, when the last batch of the grid ends: filling
    // a grid of n items then costs n placements, not one pass per item.
    class Batch
    {
    public:
        explicit Batch(CGridWidget &grid);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        CGridWidget &m_grid;
    };

    // The grid owns added items (as children of its content) until they leave it.
    void addItem(QWidget *item);
    void removeItem(QWidget *item);
    void removeItemByName(const QString &label);
    void clear();
    // The last gallery tile with that label; null when none.
    CGridItem *findItem(const QString &label) const;
    void setItemText(const QString &label, const QString &newLabel);

    void setItemSize(const QSize &size);
    QSize itemSize() const { return m_itemSize; }
    // Take effect at the next layout pass.
    void setRowSpacing(int spacing) { m_rowSpacing = spacing; }
    void setTopMargin(int margin) { m_topMargin = margin; }
    // 0: the computed even gap is used.
    void setLeftMargin(int margin) { m_leftMargin = margin; }

    QList<QWidget *> items() const { return m_items; }
    QWidget *content() const { return m_content; }
    void relayout();
    // Items placed by the layout passes so far: what laying out has cost (for tests).
    quint64 itemsPlaced() const { return m_itemsPlaced; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void discard(QWidget *item);
    // Lays out now, or when the open batch ends.
    void layoutChanged();

    QSize m_itemSize;
    QList<QWidget *> m_items;
    // The items again, to tell one already added at once.
    QSet<QWidget *> m_itemSet;
    int m_batches = 0;
    bool m_layoutPending = false;
    quint64 m_itemsPlaced = 0;
    QWidget *m_content = nullptr;
    int m_rowSpacing = 0;
    int m_topMargin = 0;
    int m_leftMargin = 0;
};
