#pragma once
// A floating dialog that shows a panel and its caption bar (the toolbox dialog
// implements it): the caption bar moves it with snapping, and the panel hands
// it the stock chosen in the panel's keyboard wizard.

#include <QPoint>
#include <QRect>
#include <QString>

class IPanelHostDialog
{
public:
    virtual ~IPanelHostDialog() = default;
    // Where the dialog goes when its frame is dragged to frame.
    virtual QPoint snapToNeighbours(const QRect &frame) = 0;
    virtual void setStock(int market, const QString &code) = 0;

protected:
    IPanelHostDialog() = default;
    IPanelHostDialog(const IPanelHostDialog &) = default;
    IPanelHostDialog &operator=(const IPanelHostDialog &) = default;
};
