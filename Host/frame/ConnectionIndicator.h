#pragma once
// The connection indicators of a main window: the status-bar button of the quote
// connection with the services' addresses and states in its tooltip, and the service-status
// toast, which pops up when a service goes down and shows the table when the button is clicked.

#include "frame/ConnectionTable.h"

#include <Quillon/Quillon.h>

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class CImageButton;
class CScrollingWidget;
class QWidget;

class CConnectionIndicator
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // frame: the main window whose status bar takes the button and whose messages these are.
    CConnectionIndicator(QWidget &frame, Quillon::CQuillonConnection &connection);
    ~CConnectionIndicator();
    Q_DISABLE_COPY(CConnectionIndicator)

    CConnectionTable &table() { return m_table; }
    const CConnectionTable &table() const { return m_table; }
    CImageButton *button() const;
    CScrollingWidget *toast() const { return m_toast; }

    // The trade library's list of services into the table.
    void loadTable();
    void setServiceState(int connectionType, int connectionStatus, int tradeType);
    void setServiceLogin(const QString &object, int connectionType, int loginStatus);

    void showConnected();
    void showDisconnected(const QString &message);
    // Reconnects a dropped quote connection, then shows the toast with the table.
    void onStatusButtonClicked();
    void onPushServerStateUpdate();
    // Level 2 quotes lost or back: a notice on the frame.
    void onQuoteTypeChanged(int type);

private:
    // Quote entry from the framework, then the toast gets the table.
    void refreshServiceStates();
    // The stay-mode toast, created on first use, with a copy of the table.
    void updateServiceToast();
    void showServiceToast();
    void updateConnectionButton(const QString &image);

    QWidget &m_frame;
    Quillon::CQuillonConnection &m_connection;
    CConnectionTable m_table;
    QPointer<CImageButton> m_button;
    CScrollingWidget *m_toast = nullptr;
    bool m_popServiceToast = false;
};
