#pragma once
// Switch bar: a row or column of switch items and separators with one current item.
// Picking an item (or selecting it with notification) runs its action.

#include "Quillon/SwitchItem.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QMenu;

namespace Quillon {

class QUILLON_EXPORT CSwitchEx : public QWidget
{
    Q_OBJECT
public:
    // Modes in use: 2 page switches (default), 7 navigation bars, 17 the left navigation strip.
    enum SwitchMode { PageSwitch = 2, NavigationBar = 7, LeftStrip = 17 };

    explicit CSwitchEx(QWidget *parent = nullptr, Qt::Orientation orientation = Qt::Horizontal,
                       const QMargins &margins = QMargins());
    ~CSwitchEx() override;

    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    void changeMode(int mode);
    int mode() const { return m_mode; }
    void setItemSize(int size);
    int itemSize() const { return m_itemSize; }
    void SetPadding(int left, int top, int right, int bottom);

    SwitchItem *AddNormalSwitch(const QString &label, SwitchItem::Action action, bool switchFlag = false,
                                QMenu *menu = nullptr, const QString &lastText = QString());
    SwitchItem *AddImageSwitch(const QString &text, const QString &image1, const QString &image2, const QString &image3,
                               SwitchItem::Action action, bool switchFlag = false, const QString &lastText = QString());
    // A separator takes a position of its own (indices count it).
    void AddSeparator(int width = 1, bool visible = false);
    // Removes every item and separator; safe from inside an item's action.
    void ClearAll();

    // notify true runs the item's action once; false only marks it current.
    void SetCurSel(SwitchItem *item, bool notify);
    void SetCurSel(int index, bool notify);
    // Current position (separators counted), -1 when nothing is selected.
    int GetCurSel() const;
    // Initial selection, the action is not run.
    void initCurSel(int index);
    // Sum of the extents of all positions along the bar's orientation.
    double GetMaximumSize() const;

    int count() const { return m_entries.size(); }
    // The item at a position; null for a separator or an index out of range.
    SwitchItem *itemAt(int index) const;
    int indexOf(SwitchItem *item) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addEntry(QWidget *entry);
    void markCurrent(SwitchItem *item);
    void applyLook();
    void rebuildLayout();
    void onItemClicked();

    Qt::Orientation m_orientation;
    int m_mode = PageSwitch;
    int m_itemSize = 0;
    QBoxLayout *m_layout = nullptr;
    QList<QPointer<QWidget>> m_entries; // items and separators, in position order
    QPointer<SwitchItem> m_current;
};

} // namespace Quillon
