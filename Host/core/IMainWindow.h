#pragma once
// What the layers below the main window know of one: enough to find it by its
// frame identifier, collect its part of the screen scheme and hand it commands.
// The main window implements it; the application context lists the open ones.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QMetaObject>
#include <QString>

#include <functional>

class CAbstractViewContainer;
class QObject;
class QWidget;

// Open free panels per panel type ("viewtype").
using PanelOpenCounts = QMap<int, int>;

class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    virtual QWidget *windowWidget() = 0;
    virtual QByteArray frameId() const = 0;
    virtual CAbstractViewContainer *viewHost() const = 0;
    // This window's part of the screen scheme.
    virtual QJsonObject frameScheme() const = 0;
    virtual PanelOpenCounts panelCounts() const = 0;
    // Command texts ("cmd", "web", "trade", "custom", "account", "help").
    virtual bool executeCommand(QString cmd, QString title) = 0;
    virtual bool toggleTradeWindow() = 0;
    // Selects the navigation item of the current page.
    virtual void syncNavigationToCurrentView() = 0;
    // Runs slot, in receiver's context, whenever this window learns that the watch list changed.
    virtual QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) = 0;
    // Opens a toolbox dialog by its id through this window's palette; null when none opened.
    virtual QWidget *showToolBoxDialog(int id) = 0;

protected:
    IMainWindow() = default;
    IMainWindow(const IMainWindow &) = default;
    IMainWindow &operator=(const IMainWindow &) = default;
};
