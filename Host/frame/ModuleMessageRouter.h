#pragma once
// What the maker's modules and the program's own windows send a main window on the bus:
// view switches, dialog requests, panel changes, and the commands of the trade module and
// the toolbox. Also the primary window's "OpenDialog" service, which opens a layout
// dialog and replies with its address.

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>

class CCommandInterpreter;
class CConnectionIndicator;
class CFloatingDialogs;
class CFrameTradeWindow;
class CMainFrameClient;
class CStatusTools;
class CViewContainer;
class IMainWindow;

class CModuleMessageRouter
{
    // The window's texts.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    CModuleMessageRouter(IMainWindow &window, CMainFrameClient &client, CViewContainer &views,
                         CCommandInterpreter &commands, CFrameTradeWindow &trade, CFloatingDialogs &dialogs,
                         CConnectionIndicator &connections, CStatusTools &tools);
    Q_DISABLE_COPY(CModuleMessageRouter)

    // A payload that is not a JSON object is dropped.
    void route(const QByteArray &topic, const QByteArray &payload);
    // The "cmd" of a message on any other topic, compared ignoring case.
    void runModuleCommand(const QJsonObject &message);

    // The reply to an "OpenDialog" request: {"dlg_ptr", "dlg_ptr_high"}, the low and high
    // halves of the dialog's address, or empty when nothing opened.
    static QByteArray openDialogService(const QByteArray &topic, const QByteArray &payload);

private:
    void switchViewMessage(const QByteArray &topic, const QJsonObject &message);
    void openDialogMessage(const QJsonObject &message);
    // The trade widget as the module shows it: not over the custom-page view, and
    // without the lock test of the trade window's show.
    void showTradeWidget();

    IMainWindow &m_window;
    CMainFrameClient &m_client;
    CViewContainer &m_views;
    CCommandInterpreter &m_commands;
    CFrameTradeWindow &m_trade;
    CFloatingDialogs &m_dialogs;
    CConnectionIndicator &m_connections;
    CStatusTools &m_tools;
};
