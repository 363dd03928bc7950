#pragma once
// The input of the whole application as one main window routes it (the window is an
// event filter of the application): global shortcuts, edge resizing of the frameless
// window, mouse events for custom pages, keys for the panels and keyboard wizards of the
// current page, view shortcuts, and every event for the window's active floating dialog
// while another window is active.

#include <QCoreApplication>

class CCommandInterpreter;
class CFloatingDialogs;
class CFrameBorderResize;
class CFrameTradeWindow;
class CMainFrameClient;
class CViewContainer;
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

class CFrameInputRouter
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // The view shortcuts' identifiers in the framework's shortcut table, by what they open.
    enum ViewShortcut {
        TickDetails = 3002,
        PriceTable = 3003,
        ShanghaiIndex = 3004,
        ShenzhenIndex = 3005,
        MarketBoard = 3006,
        F10 = 3007,
        SeveralStocks = 3008,
        SeveralPeriods = 3009,
        FormulaDialog = 3010,
        Back = 3011,
    };

    // frame: the window's widget, as the application context lists it.
    CFrameInputRouter(QWidget &frame, CMainFrameClient &client, CViewContainer &views, CCommandInterpreter &commands,
                      CFrameTradeWindow &trade, CFloatingDialogs &dialogs, CFrameBorderResize &resize);
    Q_DISABLE_COPY(CFrameInputRouter)

    // True consumes the event.
    bool filter(QObject *watched, QEvent *event);
    // The first shortcut entry with the key decides: floating dialogs up, or the palette toggled.
    bool handleGlobalShortcut(QKeyEvent *event);
    // The first view shortcut entry with the key opens its view or dialog, or goes back.
    bool handleViewShortcut(QKeyEvent *event);

private:
    // Where global shortcuts act: the active main window, or the one owning the active
    // floating dialog, else the primary one.
    bool isShortcutWindow() const;
    // Whether the event is addressed to this window or one of its widgets.
    bool isOwnTarget(const QObject *watched) const;

    QWidget &m_frame;
    CMainFrameClient &m_client;
    CViewContainer &m_views;
    CCommandInterpreter &m_commands;
    CFrameTradeWindow &m_trade;
    CFloatingDialogs &m_dialogs;
    CFrameBorderResize &m_resize;
};
