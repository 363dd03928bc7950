#pragma once
// What the maker's modules and the program's own windows send a main window on the bus:
// view switches, dialog requests, panel changes, and the commands of the trade module and
// the toolbox. Also the primary window's "OpenDialog" service, which opens a layout
// dialog and replies with its address. Reports for the window's indicators and tools
// leave as signals, which the window connects.

#include "core/RepeatedWarning.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class CCommandInterpreter;
class CFloatingDialogs;
class CFrameTradeWindow;
class CViewContainer;
class QStackedWidget;
class QWidget;

class CModuleMessageRouter : public QObject
{
    Q_OBJECT

public:
    // frame: the window messages and web dialogs belong to; pages: its central page stack.
    CModuleMessageRouter(QWidget &frame, QStackedWidget &pages, CViewContainer &views, CCommandInterpreter &commands,
                         CFrameTradeWindow &trade, CFloatingDialogs &dialogs);

    // A payload that is not a JSON object is dropped. While a box waits, the message is handled
    // once the last one is answered, after its caller has gone on.
    void route(const QByteArray &topic, const QByteArray &payload);
    // The "cmd" of a message on any other topic, compared ignoring case.
    void runModuleCommand(const QJsonObject &message);

    // The reply to an "OpenDialog" request: {"dlg_ptr", "dlg_ptr_high"}, the low and high
    // halves of the dialog's address, or empty when nothing opened.
    static QByteArray openDialogService(const QByteArray &topic, const QByteArray &payload);

signals:
    // "ConnectStatus" and "LoginStatus" of the trade module.
    void serviceStateReported(int connectionType, int connectionStatus, int tradeType);
    void serviceLoginReported(const QString &object, int connectionType, int loginStatus);
    // An "OpenDialog" message for the condition-alert switch.
    void stockAlertRequested();

private:
    void routeNow(const QByteArray &topic, const QByteArray &payload);
    void switchViewMessage(const QByteArray &topic, const QJsonObject &message);
    void openDialogMessage(const QJsonObject &message);
    // The trade widget as the module shows it: not over the custom-page view, and
    // without the lock test of the trade window's show.
    void showTradeWidget();

    QWidget &m_frame;
    QStackedWidget &m_pages;
    CViewContainer &m_views;
    CCommandInterpreter &m_commands;
    CFrameTradeWindow &m_trade;
    CFloatingDialogs &m_dialogs;
    // A module may send the same bad message again and again.
    CRepeatedWarning m_warnings{QStringLiteral("module messages")};
};
