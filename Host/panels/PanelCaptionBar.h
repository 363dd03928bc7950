#pragma once
// Title bar of a panel (and of the caption element of layout descriptions):
// a title or a row of title tabs, the panel's stock, its small window buttons
// and the caption widgets its content contributes. Dragging it moves the panel.

#include <Quillon/QuillonTypes.h>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace Ui {
class CPanelCaptionBar;
}
namespace Quillon {
class CTabBarEX;
}
class CImageButton;
class CImageButtonEX;
class QBoxLayout;
class QLayout;

class CPanelCaptionBar : public QWidget
{
    Q_OBJECT

public:
    explicit CPanelCaptionBar(QWidget *parent);
    ~CPanelCaptionBar() override;

    // Titles.
    void setMultiTitleMode(bool multi);
    bool isMultiTitleMode() const { return m_multiTitle; }
    // Title followed by its shortcut; a non-empty shortcut acts on the bar's parent.
    void addTitle(const QString &title, const QString &shortcut);
    // Selects that tab; an index at or above the tab count changes nothing.
    void setCurrentTitle(int index);
    QString title() const;
    void setTitle(const QString &title);
    // A dynamic property on the title label, for style sheets.
    void setTitleProperty(const QString &name, const QVariant &value);
    // The row of title tabs; null until multi-title mode is first turned on.
    Quillon::CTabBarEX *titleTabs() const { return m_titleTabs; }
    // Places a layout of the bar's owner in the row right after the titles.
    void insertLayoutAfterTitles(QLayout *layout, int stretch);

    // Buttons and flags.
    void hideWindowButtons();
    void showExpansion();
    void setHelpVisible(bool visible);
    void setRefreshVisible(bool visible);
    void setGroupVisible(bool visible);
    // Also turns the maximise request on double-click on or off.
    void setMaximumVisible(bool visible);
    void setDraggable(bool draggable);
    bool isDraggable() const { return m_draggable; }
    // Where a proposed frame of the dragged widget goes (its top left).
    using SnapFunction = std::function<QPoint(const QRect &)>;
    // What a drag of the bar moves and how it snaps: its panel on a page, the floating
    // dialog it heads. Without a target a drag moves nothing.
    void setDragTarget(QWidget *target, SnapFunction snap);
    void setBottomLineVisible(bool visible);
    bool isBottomLineVisible() const { return m_bottomLine; }
    void setStockTitleVisible(bool visible);
    bool isStockTitleVisible() const { return m_stockTitle; }
    // 1: markets 0 and 1 only; 2: market 2 only; anything else: every market.
    void setMarketFilter(int filter);
    int marketFilter() const { return m_marketFilter; }
    void setBackgroundColorName(const QString &key);
    QString backgroundColorName() const { return m_backgroundKey; }
    // Empty: the group image; otherwise the group's character on its own background.
    void setGroupName(const QString &group);
    QWidget *groupButton() const;

    // Stock: ignored when it fails the market filter or is the current stock already.
    void setStock(const Quillon::tagCodeWithName &stock);
    Quillon::tagCodeWithName stock() const { return m_stock; }

    // Caption widgets of the content; the bar never deletes them.
    void insertCaptionWidget(QWidget *widget);
    void insertLeadingWidget(QWidget *widget);
    void removeCaptionWidget(QWidget *widget);
    void clearCaptionWidgets();
    void setCaptionWidgetsEnabled(bool enabled);
    QList<QWidget *> captionWidgets() const { return m_captionWidgets; }

    Ui::CPanelCaptionBar *form() const { return m_ui; }

signals:
    void multiTitleChanged(int index);
    void clickGroup(QPoint pt);
    void clickHelp();
    void clickRefresh();
    void clickMinimize();
    void clickMaximize();
    void clickMaxMin();
    void clickClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The items hidden at start (the title tabs, help, refresh and expansion; the setting
    // button is never shown) are made when first shown: most bars never show them.
    Quillon::CTabBarEX *makeTitleTabs();
    CImageButton *makeHelp();
    CImageButton *makeRefresh();
    CImageButtonEX *makeExpansion();
    CImageButton *makeSmallButton(const char *name, const QString &toolTip, int index);
    QBoxLayout *row() const;
    int indexOfSpacer() const;

    // The cursor in the coordinates in which the drag target is placed.
    QPoint cursorInPlacement(const QMouseEvent *event) const;
    void insertAt(int index, QWidget *widget);
    void detach(QWidget *widget);

    Ui::CPanelCaptionBar *m_ui = nullptr;
    Quillon::CTabBarEX *m_titleTabs = nullptr;
    CImageButton *m_help = nullptr;
    CImageButton *m_refresh = nullptr;
    CImageButtonEX *m_expansion = nullptr;
    bool m_multiTitle = false;
    QPoint m_pressOffset;
    QList<QWidget *> m_captionWidgets;
    bool m_draggable = true;
    QPointer<QWidget> m_dragTarget;
    SnapFunction m_snap;
    bool m_bottomLine = true;
    QString m_backgroundKey;
    bool m_stockTitle = true;
    Quillon::tagCodeWithName m_stock;
    bool m_maximizeOnDoubleClick = false;
    int m_marketFilter = 0;
};
