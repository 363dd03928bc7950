#pragma once
// A floating toolbox dialog: a frameless window that shows one panel built
// from a toolbox description, headed by the panel's caption bar, with an
// optional search edit bound to the keyboard wizard and a row of tool buttons.

#include "panels/PanelEditor.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QDialog>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class CKeyGuy;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QScreen;
class QVBoxLayout;

class CToolBoxLayoutDlg : public QDialog
{
    Q_OBJECT

public:
    CToolBoxLayoutDlg(const QByteArray &frameId, QWidget *parent = nullptr);
    ~CToolBoxLayoutDlg() override;

    QByteArray frameId() const { return m_frameId; }

    // The stock the framework knows by market and code becomes the dialog's, shown in its
    // search edit; an unknown one leaves the dialog's stock as it was.
    void setStock(int market, const QString &code);
    // market is -1 when the dialog has no stock.
    void currentStock(int &market, QString &code) const;
    bool hasStock() const;

    // The dialog's entry of "toolboxLayoutDlg.json": its panel's description with "class",
    // "geometry" ("x,y,width,height", where the window system shows it), "setcode" and "code".
    QJsonObject saveState() const;
    // What the builder leaves to the dialog of such an entry (it sets the stock itself): a
    // "geometry" of fewer than four whole numbers keeps the built one; otherwise it is placed
    // as boundedWindowGeometry places it: no larger than the free area of the screen that
    // holds its caption, the dialog's minimum (the entry's own "toolBoxMinW" and the like) and
    // fixed size lowered to match, with its caption where the user can grab it, or on
    // fallback's free area (the primary screen's without fallback) when no screen shows it.
    // A dialog moved, cut or with its minimum lowered logs one warning naming the entry and
    // what was used. "viewtype" decides whether the dialog takes the active state when shown.
    void restoreState(const QJsonObject &state, QScreen *fallback);

    // Where the layout engine builds the panel's page before attachPanel takes the panel over.
    QWidget *contentWidget() const { return m_content; }
    // The dialog's one panel moves into it; its caption bar heads the dialog, and the panel
    // takes the dialog's stock.
    void attachPanel(CPanelEditor *panel);
    CPanelEditor *panel() const { return m_panel; }
    void createKeyGuy(int type);
    void addToolButtons(const QJsonArray &buttons);

    QLineEdit *searchEdit() const;
    CKeyGuy *keyGuy() const { return m_keyGuy; }

    // Hands the current stock to the dialog's panel as a wizard stock result.
    void broadcastStock();
    // A configuration's stock and trade parameters for the panel (CPanelEditor::takeStock);
    // the stock becomes the dialog's too.
    void takeStock(const QJsonObject &stock, const QJsonObject &param);

    // The main window's filter hands it every event while this dialog is the active
    // window: edge resizing and keys for the panel. True consumes the event.
    bool preEvent(QEvent *event);
    // The only event types preEvent acts on: a caller seeing every event of the
    // application need not look for an active dialog for the others.
    static bool takesPreEvent(QEvent::Type type);

    // Where the dialog goes when its frame is dragged to proposed: against the other
    // toolbox dialogs of its main window, inside the available area of its screen.
    QPoint snapToNeighbours(const QRect &proposed);
    // The top-left corner proposed snaps to against the neighbours' frames (50 pixels reach).
    static QPoint snapAgainst(const QRect &proposed, const QList<QRect> &neighbours);
    // proposed moved into area as far as it fits.
    static QPoint keepInside(const QRect &proposed, const QRect &area);

public slots:
    void onToolButtonClicked(int viewid);
    void OnKeyGuyFinished(const QJsonObject &content);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The dialog's own ways into a panel follow the panel's trade lock.
    void followTradeLock(CPanelEditor *panel);
    // The search edit shows the dialog's stock (empty without one).
    void showStockInSearch();
    bool handleFrameMouse(QMouseEvent *event);

    QByteArray m_frameId;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QPointer<CPanelEditor> m_panel;
    QPointer<QLineEdit> m_searchEdit;
    CKeyGuy *m_keyGuy = nullptr;
    Quillon::tagCodeWithName m_stock;
    QPoint m_pressPos;   // global; (0, 0) while no press is under way
    int m_pressArea = 0; // border region of the press (a FrameRegion), none without a press
    LocalCommunication::EndPoint m_endPoint;
};
