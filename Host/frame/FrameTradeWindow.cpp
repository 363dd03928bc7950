/*
 * Holds one frame's trade widget in a QPointer that toggle() or adoptMainWindow() fills, whichever
 * comes first. The other methods test that pointer before using it, so a widget destroyed
 * elsewhere counts as not opened and the next toggle() asks the library again.
 */
#include "frame/FrameTradeWindow.h"

#include "core/HostContext.h"
#include "core/TradeLibrary.h"
#include "widgets/MessageBox.h"

#include <QLayout>
#include <QMessageBox>

#include <Skin.h>

CFrameTradeWindow::CFrameTradeWindow(QWidget &frame, const QByteArray &frameId, LocalCommunication::EndPoint &endPoint)
    : m_frame(frame)
    , m_frameId(frameId)
    , m_endPoint(endPoint)
{
}

bool CFrameTradeWindow::toggle()
{
    if (!m_widget) {
        CHostContext &context = CHostContext::instance();
        if (!context.tradeLibrary().isLoaded()) {
            CMessageBox::showMessage(&m_frame, CMessageBox::Critical,
                                     tr("加载交易模块失败:%1").arg(context.tradeLibrary().errorString()),
                                     QMessageBox::Ok);
            return false;
        }
        m_widget = context.tradeLibrary().open(m_frameId, false);
        if (!m_widget)
            return false;
    }
    // Visibility is asked of the widget itself, so the choice stays right when something else hid
    // it. Hiding gives true; showing gives the result of sending the message, even when the lock
    // kept the widget hidden.
    return m_widget->isVisible() ? hide() : show();
}

bool CFrameTradeWindow::show()
{
    if (m_widget && !CHostContext::instance().tradeLockedFlag())
        m_widget->show();
    return m_endPoint.sendMessage(m_frameId, QByteArrayLiteral("Trade"), QByteArrayLiteral("{\"cmd\":\"ShowTrade\"}"));
}

bool CFrameTradeWindow::hide()
{
    if (m_widget) {
        m_widget->hide();
        if (m_frame.layout())
            m_frame.layout()->update();
    }
    return true;
}

void CFrameTradeWindow::close()
{
    if (m_widget) {
        m_widget->disconnect();
        m_widget->deleteLater();
        // Cleared at once, as the deletion itself waits for the event loop.
        m_widget = nullptr;
    }
    hide();
}

void CFrameTradeWindow::adoptMainWindow()
{
    if (!m_widget)
        m_widget = CHostContext::instance().tradeLibrary().mainWnd(m_frameId);
    if (m_widget)
        m_widget->setFont(QuillonSkin::CSkin::Instance().GetFont(QStringLiteral("stock"), &m_frame));
}
