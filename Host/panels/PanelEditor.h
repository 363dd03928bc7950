#pragma once
// One panel of a custom page or a floating toolbox dialog: a caption bar, an
// optional switch bar and the content built from its panel description, linked
// to the other panels of its page through link groups and the bus.

#include "panels/PanelMover.h"
#include "panels/PanelOwner.h"

#include <EndPoint.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <atomic>

namespace Ui {
class CPanelEditor;
}
namespace Quillon {
class CQuillonWidget;
class CSwitchEx;
struct tagCodeWithName;
} // namespace Quillon
namespace OlmTrade {
class CTradeWidget;
}

class CKeyGuyDialog;
class CLayoutNode;
class CPanelCaptionBar;
class CSelectGroupDlg;
class QKeyEvent;
class QLayout;
class QMouseEvent;
class QSplitter;
class QTabWidget;

class CPanelEditor : public QWidget
{
    Q_OBJECT

public:
    // owner: the page whose groups the panel uses; may be null (no groups).
    explicit CPanelEditor(CPanelOwner *owner, QWidget *parent = nullptr);
    ~CPanelEditor() override;

    // --- Building from a description and writing it back ---
    // True when content was built; the description is kept either way.
    bool createWidget(QJsonObject description);
    // The nodes its content's builds made, as a restore counts them.
    int builtNodes() const { return m_builtNodes; }
    // The panel's description as it stands now.
    QJsonObject configure() const;
    QJsonObject widgetConfigure(QWidget *widget) const;
    QJsonObject layoutConfigure(QObject *layout) const;

    QLayout *createLayout(QWidget *parent, const QJsonObject &object);
    QWidget *createQuote(QWidget *parent, const QJsonObject &element);
    QWidget *createUI(QWidget *parent, const QJsonObject &element);
    QWidget *createTrade(QWidget *parent, const QJsonObject &element);
    QWidget *createLayoutWidget(QWidget *parent, const QJsonObject &element);
    QTabWidget *createTabWidget(QWidget *parent, const QJsonObject &element);
    void clearContent();

    static void readObjectAttribute(const QJsonObject &object, QObject *target);
    static void readGeometryAttribute(const QJsonObject &object, QWidget *widget);
    static void readPolicyAttribute(const QJsonObject &object, QWidget *widget);
    // The three above, as every content widget of a description reads them.
    static void readWidgetAttributes(const QJsonObject &object, QWidget *widget);
    static void readLayoutAttribute(const QJsonObject &object, QLayout *layout);

    // --- The panel ---
    void setGroup(QByteArray group);
    QByteArray group() const { return m_group; }
    QByteArray innerUuid() const { return m_innerUuid; }
    CPanelOwner *owner() const { return m_owner; }
    void setFocusVisible(bool visible);
    bool isFocusVisible() const { return m_focusVisible; }
    int viewType() const { return m_viewType; }
    bool isResizable() const { return m_resizable; }

    void initKeyGuy();
    void initKeyGuy(int mode);
    CKeyGuyDialog *keyGuy() const { return m_keyGuy; }

    // The content's linked framework panels ("Quote"), in the order they were built.
    QList<Quillon::CQuillonWidget *> quoteWidgets() const;
    QWidget *content() const { return m_content; }
    CPanelCaptionBar *captionBar() const;
    Quillon::CSwitchEx *switchBar() const;
    // The link-group picker; null until the first showGroupPopup.
    CSelectGroupDlg *groupDialog() const { return m_groupDlg; }

    // Locked while trading is locked and the panel holds trade widgets; the panel
    // follows the host's trade lock by itself.
    bool isLocked() const { return m_locked; }
    // Where a press asks for the trade unlock, in the panel's coordinates: under the padlock.
    QRect lockRect() const;
    // What the lock blurs: the whole panel, or, in a floating dialog whose caption is this
    // panel's bar, the content below it, so the dialog can still be moved, minimised and closed.
    void setLockCoversCaption(bool covers);
    QWidget *lockedArea() const;
    // A press on the padlock of this locked panel (watched is the panel itself, once per
    // press) asks the owner for the unlock; true when it asked.
    bool requestUnlock(QObject *watched, QMouseEvent *event);

    // Key routing for the page and the floating dialog; true when consumed.
    static bool dispatchKeyEvent(CPanelEditor *panel, QEvent *event);

    // Move, resize and snapping.
    QPoint snapPosition(const QRect &r);
    bool handleMouseEvent(QObject *watched, QMouseEvent *event);
    void cancelMouseTracking();

    // Drawing lines of a chart description go to the framework's store under the inner group.
    void saveDrawLineData(const QJsonObject &content);

    // A configuration's stock and trade parameters: every framework panel of the content
    // and the caption bar take the stock, every trade panel the parameters and then the stock.
    void takeStock(const QJsonObject &stock, const QJsonObject &param);
    // The stock of the window the panel heads, as a floating dialog opens or comes back with
    // one: the caption, the linked framework panels and the trade panels take it as they take
    // a wizard's stock; the linked panels elsewhere are not told, and it is no edit.
    void showStock(const Quillon::tagCodeWithName &stock);

public slots:
    // A keyboard-wizard result for the panel.
    void keyguyFinished(QJsonObject content);
    void onLayoutEditWidgetResize(int newheight, int newwidth);
    void onClickMaxMin();
    void onMultiTitleChanged(int index);
    void onClickHelp();
    void onClickRefresh();
    void showGroupPopup(QPoint pt);
    void onClickClose();
    void onGroupSelected();
    void onMessageReceived(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);
    void onViewAttributeChanged(int i);

signals:
    // The user picked another link group for the panel.
    void signalGroupChanged(QByteArray group);
    // The keyboard wizard chose a stock for the panel (the floating dialog holding it keeps it).
    void wizardStockChosen(int market, const QString &code);
    // The panel's trade content was locked or unlocked.
    void tradeLockChanged(bool locked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QByteArray screenGroup() const;
    QByteArray messageGroup() const;
    void sendPayload(const QByteArray &channel, const QByteArray &topic, const QJsonObject &payload);

    // Every framework panel of the content: the linked ones ("Quote") and the "UI" ones.
    QList<Quillon::CQuillonWidget *> frameworkPanels() const;
    QList<OlmTrade::CTradeWidget *> tradeWidgets() const;
    // The caption bars of the framework and trade panels in widget (or widget itself).
    void setContentCaptionBarsVisible(QWidget *widget, bool visible);
    void notifyTradeActivated(QWidget *widget);
    // What the trade panels take of a stock handed out: nothing, the stock, or a
    // configuration's parameters and then the stock.
    enum class TradeStock { None, Stock, ParamThenStock };
    // A stock (code, and stock as JSON) handed to the caption and the content's framework
    // panels: the linked ones after the caption, or every one before it as a configuration
    // is applied; then to the trade panels.
    void handOutStock(const Quillon::tagCodeWithName &code, const QJsonObject &stock, bool everyFrameworkPanel,
                      TradeStock trades, const QJsonObject &param = QJsonObject());
    bool handleShortCut(QKeyEvent *event);
    bool handleKeyGuyInput(QEvent *event);
    void processKeyguyContent(QJsonObject content);
    void lockTrade();
    void unlockTrade();

    // The content builder wires what it builds to the panel's groups and caption, and records
    // the framework and trade panels it builds in the panel's lists.
    friend class CPanelContentBuilder;

    void applyCaptionFlags(bool tradeButtons);
    // What the panel writes back changed; edited when the user changed it, which marks the
    // arrangement changed (a change made by a layout, a restore or the canvas is not an edit).
    void descriptionChanged(bool edited);
    // A move or resize of the panel: edited when the user moved a free panel.
    void geometryChanged(bool changed);
    // Pages and tabs of the content that the user switches are kept with the description.
    void watchContentSwitches();
    // clearContent; panelStays false for the destructor.
    void releaseContent(bool panelStays);
    void addCaptionTitle(const CLayoutNode &element);
    // Not placed by a layout or splitter: the user moves and resizes it freely.
    bool isFreePanel() const;

    Ui::CPanelEditor *m_ui = nullptr;
    LocalCommunication::EndPoint m_endPoint;
    QPointer<CPanelOwner> m_owner;
    // What the content builder built; the content's deletion empties them.
    QList<QPointer<Quillon::CQuillonWidget>> m_quoteWidgets;
    QList<QPointer<Quillon::CQuillonWidget>> m_uiWidgets;
    QList<QPointer<OlmTrade::CTradeWidget>> m_tradeWidgets;
    QPointer<QWidget> m_content;
    QJsonObject m_description;
    QByteArray m_group;
    QByteArray m_innerUuid;
    CSelectGroupDlg *m_groupDlg = nullptr;
    bool m_lockCoversCaption = true;
    std::atomic<bool> m_locked{false};
    CKeyGuyDialog *m_keyGuy = nullptr;

    bool m_captionVisible = true;
    bool m_buttonsVisible = true;
    bool m_draggable = true;
    bool m_resizable = true;
    bool m_expandable = false;
    bool m_stockTitle = true;
    bool m_supGroup = true;
    int m_market = 0;
    bool m_helpVisible = false;
    bool m_refreshVisible = false;
    bool m_maximumVisible = false;
    bool m_focusVisible = true;

    int m_horizontalExpand = 0;
    int m_horizontalMove = 0;
    int m_verticalExpand = 0;
    int m_verticalMove = 0;
    int m_viewType = 0;
    // The panel as a warning about its content's build names it.
    QString m_contentName;
    int m_builtNodes = 0;

    // The content's page and tab switches watched; let go with the content, before it goes.
    QList<QMetaObject::Connection> m_contentSwitches;

    // Edge drags, docking, canvas following and maximising.
    CPanelMover m_mover{*this};
};
