#pragma once
// Tab bar of the framework: a horizontal or vertical list of text tabs with optional
// close buttons. currentChanged is emitted only when the current tab really changes; a
// close click removes the tab itself and then emits tabCloseRequested with its index.

#include <Quillon/QuillonGlobal.h>

#include <QMargins>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace Quillon {

class QUILLON_EXPORT CTabBarEX : public QWidget
{
    Q_OBJECT
public:
    explicit CTabBarEX(QWidget *parent = nullptr);
    ~CTabBarEX() override;

    // Show mode, orientation, layout style and initial tabs.
    void SetPrivatePara(int showMode, Qt::Orientation orientation, int layoutStyle, const QStringList &items);
    void SetMode(int mode);
    void SetLayoutStyle(int style);
    // Looks.
    void SetRectRound(int radius);
    void SetItemRectRound(int radius);
    void SetBorder(int left, int top, int right, int bottom);
    void SetMargin(int left, int top, int right, int bottom);
    void SetSpace(int space);
    void SetItemMargin(int left, int right, int top, int bottom);
    // Close buttons: a fixed size (0 x 0 = none) or sized to the tab's height.
    void ModifyCloseButtonSize(int width, int height);
    void AutoModifyCloseButtonSize();

    // Appends a tab; returns its index. The first tab becomes current.
    int AddTab(const QString &text);
    void SetTabText(int index, const QString &text);
    QString TabText(int index) const;
    void RemoveTab(int index);
    void ClearItems();
    int Count() const { return m_tabs.size(); }
    int CurrentIndex() const { return m_current; }
    Qt::Orientation orientation() const { return m_orientation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Out-of-range indices and the current index change nothing.
    void SetCurrentIndex(int index);

signals:
    void currentChanged(int index);
    void tabCloseRequested(int index);
    // "Close the other tabs" was asked for on that tab. The tab's menu shows without a loop of
    // its own: chosen later, it asks for the tab it was opened on, at that tab's index then, and
    // not at all once that tab has gone.
    void tabBarEXClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Tab
    {
        QString text;
        QRect rect;
        // Names the tab for as long as it lives, whatever its index.
        quint64 id = 0;
        // Measured once per text and font: shaping a text is the costly part of a layout
        // and of a size hint, which run again for every tab added and every resize.
        mutable int textWidth = -1;
    };
    void layoutTabs();
    int tabAt(const QPoint &pos) const;
    QRect closeRect(int index) const;
    QSize closeSize() const;
    int tabExtent(const Tab &tab) const;
    int indexOfTab(quint64 id) const;

    QVector<Tab> m_tabs;
    quint64 m_lastTabId = 0;
    int m_current = -1;
    int m_hover = -1;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_showMode = 0;
    int m_mode = 0;
    int m_layoutStyle = 0;
    int m_rectRound = 0;
    int m_itemRectRound = 0;
    QMargins m_border;
    QMargins m_margin;
    int m_space = 0;
    QMargins m_itemMargin{8, 0, 8, 0};
    QSize m_closeSize{0, 0};
    bool m_autoCloseSize = false;
};

} // namespace Quillon
