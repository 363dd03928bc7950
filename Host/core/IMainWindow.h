#pragma once
// What the layers below the main window know of one: enough to find it by its frame
// identifier, collect and apply its part of the screen scheme and hand it commands.
// The main window implements it; the application context lists the open ones.

#include "core/ArrangementBounds.h"
#include "core/IMenuCommands.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QString>

#include <functional>

class CAbstractViewContainer;
class QObject;
class QWidget;

// Open free panels per panel type ("viewtype").
using PanelOpenCounts = QMap<int, int>;

class IMainWindow : public IMenuCommands
{
public:
    // Who it is: the application context finds it by its frame identifier.
    virtual QWidget *windowWidget() = 0;
    virtual QByteArray frameId() const = 0;
    virtual CAbstractViewContainer *viewHost() const = 0;
    // Whether window is part of this main window as the user sees it: the window itself or one
    // it parents, its trade window, or one of its floating dialogs.
    virtual bool holdsWindow(QWidget *window) const = 0;

    // Its part of the screen scheme, for the scheme store, scheme loading and the scheme menu.
    virtual QJsonObject frameScheme() const = 0;
    virtual void setFrameScheme(QJsonObject frameScheme) = 0;
    virtual void clearViews() = 0;
    // Its pages in opening order, and the current one.
    virtual QList<QWidget *> viewPages() const = 0;
    virtual QWidget *currentPage() const = 0;
    // Its free panels, which the application context sums against the panel limits.
    virtual PanelOpenCounts panelCounts() const = 0;
    // What a scheme saved now would keep of the window, itself among it.
    virtual ArrangementCounts arrangement() const = 0;

    // What the pages, panels and dialogs of the window ask of it.
    // The script bridge's trade login.
    virtual bool toggleTradeWindow() = 0;
    // A view whose command changed: the navigation selects the current page's item.
    virtual void syncNavigationToCurrentView() = 0;
    // Panel captions: runs slot, in receiver's context, whenever this window learns that the
    // watch list changed.
    virtual QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) = 0;
    // The tool buttons of floating dialogs: a toolbox dialog by its id through this window's
    // palette; null when none opened.
    virtual QWidget *showToolBoxDialog(int id) = 0;

protected:
    IMainWindow() = default;
    IMainWindow(const IMainWindow &) = default;
    IMainWindow &operator=(const IMainWindow &) = default;
};
