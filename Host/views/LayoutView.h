#pragma once
// A fixed view: the page a main window shows for a view command. Its layout
// engine builds the panels; the view routes input to them, pages through the
// stock list with the wheel, paints its background and runs the keyboard wizard.

#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QWidget>

class CKeyGuyDialog;
class CViewContainer;

class CLayoutView : public QWidget
{
    Q_OBJECT

public:
    // parent: where the view will be placed, when known (see CViewContainer::viewParent).
    explicit CLayoutView(CViewContainer *container, QWidget *parent = nullptr);
    ~CLayoutView() override;

    CLayoutImplement *layoutImplement() const { return m_engine; }
    CViewContainer *container() const { return m_container; }
    // Made by the first typing that opens it (most views are never typed into): null until then.
    CKeyGuyDialog *keyGuyDialog() const { return m_keyGuy; }

    int viewType() const;
    Quillon::ViewCommand viewCommand() const;
    // Whether a view of that command is written to the scheme: passing ones are not.
    static bool keptInScheme(const Quillon::ViewCommand &command);
    void updateTitle();

    Quillon::CQuillonWidget *findPanel(int type, int style) const;
    Quillon::CQuillonWidget *panelByStyle(int style) const;
    Quillon::CQuillonWidget *panelByType(int type) const;
    QList<Quillon::CQuillonWidget *> panels(int type = 0) const;

    void setPanelAttribute(int id, const QJsonValue &value);
    void setPanelAttributes(const CLayoutImplement::PanelAttributeHash &attributes);

    void restoreScheme(const QJsonObject &scheme);
    QJsonObject saveScheme() const;
    // The view's entry in its window's frame scheme: the saved scheme with "class". Kept
    // while the saved scheme stays the same.
    QJsonObject schemeEntry() const;
    void refreshStock();

    // Input handed over by the main window's event filter; true when handled.
    bool filterEvent(QEvent *event);
    bool routeKeyEvent(QEvent *event);
    bool keyguyEvent(QEvent *event);

    void setStockToFocusedPanel(int panelType, const QJsonObject &stock);
    bool isType42PanelVisible() const;
    void changeCommandParams(int param1, int param2, int param3, int param4);

public slots:
    void onKeyguyFinished(const QJsonObject &content);

signals:
    void CmdChangedSignal(int param1, int param2, int param3, int param4);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The chart view (type 2, all parameters 0) of this view's container, or null.
    CLayoutView *openChartView() const;

    CLayoutImplement *m_engine = nullptr;
    CViewContainer *m_container = nullptr;
    CKeyGuyDialog *m_keyGuy = nullptr;
    // Wheel deltas not yet worth a whole notch (fine-grained touchpads).
    int m_wheelRemainder = 0;
    mutable QJsonObject m_entryScheme;
    mutable QJsonObject m_entry;
};
