#pragma once
// The trade window of a main window: the trade library's widget for the frame, shown,
// hidden and finally discarded here. The frame never parents or places it.

#include <EndPoint.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

class CFrameTradeWindow
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // frame: the main window the widget belongs to (messages, fonts, its layout).
    CFrameTradeWindow(QWidget &frame, const QByteArray &frameId, LocalCommunication::EndPoint &endPoint);
    Q_DISABLE_COPY(CFrameTradeWindow)

    QWidget *widget() const { return m_widget; }

    // Opens the widget on first use (a message on the frame when the library is missing),
    // then hides it when it is shown and shows it otherwise.
    bool toggle();
    // Shown unless trading is locked; the modules are asked to show theirs either way.
    bool show();
    bool hide();
    // Discards the widget: the next toggle opens a new one.
    void close();
    // When there is no widget yet, the library's main window of the frame becomes it;
    // the widget gets the skin's stock font.
    void adoptMainWindow();

private:
    QWidget &m_frame;
    QByteArray m_frameId;
    LocalCommunication::EndPoint &m_endPoint;
    QPointer<QWidget> m_widget;
};
