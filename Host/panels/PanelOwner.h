#pragma once
// What a panel needs of the page that holds it. The custom page derives from
// this: panels live in a lower layer and reach their page only through it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

class CAbstractViewContainer;
class CPanelEditor;

class CPanelOwner : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Bus channel of link-group stock messages; the content's screen group.
    virtual QByteArray screenGroup() const = 0;
    // Bus channel of page-private messages; the content's message group.
    virtual QByteArray messageGroup() const = 0;
    // The page's selected panel, null when none.
    virtual CPanelEditor *currentPanel() const = 0;
    // The panels on the page.
    virtual QList<CPanelEditor *> panels() const = 0;
    virtual void adjustContentSize() = 0;
    // The page's open count of that panel kind drops by one.
    virtual void releaseViewType(int viewtype) = 0;
    virtual void setViewId(const QString &id) = 0;
    // Asks for the trade unlock: {"cmd":"UnlockTrade"} on (screen group, "Trade").
    virtual void sendUnlockTrade() = 0;
    virtual CAbstractViewContainer *viewContainer() const = 0;
    // Something a panel writes into the page's description changed (its place, size, group
    // or content): a description the page keeps must be made again.
    virtual void panelChanged() {}

signals:
    void LayoutEditWidgetResize(int newheight, int newwidth);
    // The trade-strategy index (1 to 5) chosen for the page.
    void viewAttributeChanged(int i);
};
