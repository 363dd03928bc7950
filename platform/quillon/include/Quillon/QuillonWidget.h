#pragma once
// The framework panel: shows one quote panel kind (quote board, order book, charts, ...)
// built from a panel type, a style and a set of attributes, and keeps those exactly as
// they were given so that schemes and descriptions can be written back.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>

#include <memory>
#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QWidget>

namespace Quillon {

class CPanelPainter;
class CQuoteListPainter;
struct PanelState;

class QUILLON_EXPORT CQuillonWidget : public QWidget
{
    Q_OBJECT
public:
    using Attributes = QHash<PanelAttibute, QJsonValue>;

    // host: the widget the panel works for (a view, a layout dialog or a panel box).
    explicit CQuillonWidget(QWidget *parent = nullptr, QWidget *host = nullptr);
    ~CQuillonWidget() override;

    QWidget *host() const { return m_host; }

    // Replaces the content with a panel of that type and style; the attributes become
    // exactly the given ones. False for a type of 0 or below (nothing changes then).
    bool createPanel(int type, int style, const Attributes &attributes);
    bool createPanel(int type, int style, const Attributes *attributes = nullptr);

    int panelType() const { return m_type; }
    int panelStyle() const { return m_style; }
    // The value last set for id; undefined when none was set.
    QJsonValue panelAttribute(PanelAttibute id) const;
    Attributes panelAttributes() const { return m_attributes; }
    bool setPanelAttribute(PanelAttibute id, const QJsonValue &value);
    // Sets each given attribute; the others keep their values (an empty hash changes nothing).
    void setPanelAttributes(const Attributes &attributes);

    // The framework's own bus groups.
    void setScreenGroup(const QByteArray &group) { m_screenGroup = group; }
    void setMessageGroup(const QByteArray &group) { m_messageGroup = group; }
    void setInnerGroup(const QByteArray &group) { m_innerGroup = group; }
    void setOuterGroup(const QByteArray &group) { m_outerGroup = group; }
    QByteArray screenGroup() const { return m_screenGroup; }
    QByteArray messageGroup() const { return m_messageGroup; }
    QByteArray innerGroup() const { return m_innerGroup; }
    QByteArray outerGroup() const { return m_outerGroup; }

    // Offered events (keys of the focused panel, other events to every panel); true when
    // the panel used the event. Mouse and wheel events are left to the panel's own handlers.
    // A key press used here does nothing more when it then reaches the panel itself.
    bool preEvent(QEvent *event);
    // Whether the panel reports the stocks the user opens in it.
    void notifyStockChanged(bool notify);
    bool stockChangeNotified() const { return m_notifyStock; }

    // Caption widgets the panel offers for its surrounding caption bar (none here).
    QWidget *captionBar() const { return nullptr; }
    QWidget *createCaptionBar() { return nullptr; }
    QWidget *createCaptionUI(int uiType);

    QSize sizeHint() const override;

signals:
    // The panel wants its view renamed (empty: back to the view's own title).
    void RenameSignal(const QString &name);
    // The panel's own command parameters changed (param1..param4 of its view command).
    void CmdChangedSignal(int param1, int param2, int param3, int param4);
    // Whether the panel supports being shown (a page switch hides the item when not).
    void Support(bool supported);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class CQuoteListPainter;
    // A row opened in a quote board: the window is asked to show that stock.
    void openStock(const tagCodeWithName &stock);
    // The key as the panel's kind uses it; true (and accepted) when used.
    bool useKey(QKeyEvent *event);
    tagCodeWithName shownStock() const;
    void fillState(PanelState &state) const;
    void refreshPainter();
    void followTicks(bool follow);

    QWidget *m_host = nullptr;
    int m_type = 0;
    int m_style = 0;
    Attributes m_attributes;
    QByteArray m_screenGroup;
    QByteArray m_messageGroup;
    QByteArray m_innerGroup;
    QByteArray m_outerGroup;
    bool m_notifyStock = true;
    bool m_followingTicks = false;
    // The last press preEvent used, until it reaches the panel, its key is released or the
    // focus leaves: only compared, never read.
    const QEvent *m_offeredKey = nullptr;
    std::unique_ptr<CPanelPainter> m_painter;
};

} // namespace Quillon
