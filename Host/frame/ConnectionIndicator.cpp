/*
 * Keeps the status-bar button and the service toast in step with the table of services. A reported
 * state is written to the table first; then the quote row is refreshed from the live connection,
 * the toast gets a new copy, and the button's image and tooltip are rebuilt. Whether a report took
 * a service down travels from setServiceState to showDisconnected in m_popServiceToast. Push
 * updates and quote type changes bypass the table and touch only the button or show a notice.
 */
#include "frame/ConnectionIndicator.h"

#include "core/HostContext.h"
#include "core/TradeLibrary.h"
#include "frame/ScrollingWidget.h"
#include "web/WebHelpers.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

CConnectionIndicator::CConnectionIndicator(QWidget &frame, Quillon::CQuillonConnection &connection)
    : m_frame(frame)
    , m_connection(connection)
{
    // Loaded before the button is first drawn, because its tooltip reads the trade and push rows
    // from the table.
    loadTable();
    // The status bar of the frame takes it.
    m_button = new CImageButton(nullptr);
    m_button->setFixedSize(18, 16);
    m_button->setFlat(true);
    if (m_connection.IsConnected())
        showConnected();
    else
        showDisconnected(tr("行情未连接"));
    // The frame is the context object, so the connection ends with the frame or the button. The
    // lambda uses this object, which therefore has to live as long as clicks can arrive.
    QObject::connect(m_button, &QPushButton::clicked, &m_frame, [this] { onStatusButtonClicked(); });
}

CConnectionIndicator::~CConnectionIndicator()
{
    // The toast is created without a parent, so it is deleted here. The button is deleted only
    // while no parent has taken it; if its parent has already destroyed it, the QPointer reads
    // null.
    delete m_toast;
    if (m_button && !m_button->parent())
        delete m_button;
}

CImageButton *CConnectionIndicator::button() const
{
    return m_button;
}

void CConnectionIndicator::loadTable()
{
    m_table.load(CHostContext::instance().tradeLibrary().connectionInfo());
}

void CConnectionIndicator::refreshServiceStates()
{
    // The live connection decides the quote row: whatever loadTable or setServiceState recorded as
    // its status, address and port is overwritten here.
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    m_table.setQuote(m_connection.IsConnected(), server.quoteAddress.toUtf8(), server.quotePort);
    updateServiceToast();
}

void CConnectionIndicator::updateServiceToast()
{
    if (!m_toast) {
        m_toast = new CScrollingWidget(nullptr);
        m_toast->setStay(true);
    }
    m_toast->setServiceStates(m_table.table());
}

void CConnectionIndicator::showServiceToast()
{
    if (m_toast->isVisible())
        m_toast->raise();
    else
        m_toast->popup();
}

void CConnectionIndicator::updateConnectionButton(const QString &image)
{
    // The QPointer is null once the button's parent has destroyed it, so a late report ends here.
    if (!m_button)
        return;
    m_button->setImages(image, QString(), QString(), QString());
    // One copy serves both rows, so they belong to the same moment. A type missing from the table
    // gives a default record, whose Unknown status reads as not connected.
    const ConnectionTable services = m_table.table();
    const ConnectionInfo trade = services.value(ConnectionType::Trade);
    const ConnectionInfo push = services.value(ConnectionType::TradePush);
    auto word = [](bool connected) { return connected ? tr("已连接") : tr("未连接"); };
    // The values below go in through a single arg call, so a server name containing "%2" is not
    // taken for a placeholder.
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    // Names and addresses come from outside; the tooltip is rich text.
    m_button->setToolTip(
        tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td><td>%4</td></tr><tr><td>交易服务：</td><td>%5:%6</td><td>%7</td></tr><tr><td>交易推送服务：</td><td>%8:%9</td><td>%10</td></tr></table>")
            .arg(server.serverName.toHtmlEscaped(), server.quoteAddress.toHtmlEscaped(),
                 QString::number(server.quotePort), word(m_connection.IsConnected()),
                 QString::fromUtf8(trade.serverAddress).toHtmlEscaped(), QString::number(trade.port),
                 word(trade.status == ConnectionStatus::Connected),
                 QString::fromUtf8(push.serverAddress).toHtmlEscaped(), QString::number(push.port),
                 word(push.status == ConnectionStatus::Connected)));
    m_button->update();
}

void CConnectionIndicator::showConnected()
{
    refreshServiceStates();
    updateConnectionButton(QStringLiteral("Connect"));
}

void CConnectionIndicator::showDisconnected(const QString &)
{
    refreshServiceStates();
    // The toast already exists here because refreshServiceStates creates it, and showServiceToast
    // relies on that. Clearing the flag makes the popup happen once per service going down.
    if (m_popServiceToast) {
        showServiceToast();
        m_popServiceToast = false;
    }
    updateConnectionButton(QStringLiteral("connect_error"));
}

void CConnectionIndicator::setServiceState(int connectionType, int connectionStatus, int tradeType)
{
    // setState compares with the status it replaces: a change from 1 to 2 pops the toast up, a
    // repeated 2 does not. The button's image then follows this report alone, while the tooltip
    // lists the services separately.
    m_popServiceToast = m_table.setState(connectionType, connectionStatus, tradeType);
    if (connectionStatus == ConnectionStatus::Disconnected)
        showDisconnected(QString());
    else
        showConnected();
}

void CConnectionIndicator::setServiceLogin(const QString &object, int connectionType, int loginStatus)
{
    // Only the table changes; the toast shows the new login state after its next update.
    m_table.setLogin(object, connectionType, loginStatus);
}

void CConnectionIndicator::onStatusButtonClicked()
{
    // Connect is tried only when the connection is down. A failure is reported in a box, and the
    // toast still follows.
    if (!m_connection.IsConnected() && !m_connection.Connect(QString(), 2))
        CMessageBox::showMessage(&m_frame, CMessageBox::Warning, m_connection.errorMsg(), QMessageBox::Ok);
    updateServiceToast();
    showServiceToast();
}

void CConnectionIndicator::onPushServerStateUpdate()
{
    // From here on the image and tooltip are replaced by a version about quote and push; the next
    // updateConnectionButton puts the trade services back.
    if (!m_button)
        return;
    const bool connected = m_connection.IsConnected();
    m_button->setImages(connected ? QStringLiteral("Connect") : QStringLiteral("disconnect"), QString(), QString(),
                        QString());
    QString pushWord;
    // The setting is tested first, so push that is switched off does not read as a lost
    // connection.
    if (CHostContext::instance().systemConfig().isOpenPush())
        pushWord = m_connection.IsPushConnected() ? tr("已连接") : tr("未连接");
    else
        pushWord = tr("未开启");
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    m_button->setToolTip(
        tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td><td>%4</td></tr><tr><td>推送服务：</td><td>%5:%6</td><td>%7</td></tr></table>")
            .arg(server.serverName.toHtmlEscaped(), server.quoteAddress.toHtmlEscaped(),
                 QString::number(server.quotePort), connected ? tr("已连接") : tr("未连接"),
                 server.pushAddress.toHtmlEscaped(), QString::number(server.pushPort), pushWord));
    m_button->update();
}

void CConnectionIndicator::onQuoteTypeChanged(int type)
{
    // Shared by all indicators of the process, so a change reported through several windows gives
    // one notice. It starts at 0: a first report of 2 is silent, then 2 to 1 announces the loss
    // and 1 to 2 the return.
    static int previousType = 0;
    if (previousType == 2 && type == 1)
        showPopMessage(&m_frame, tr("Level 2极速行情已断开\n已为你切换普通行情"), QStringLiteral("HqDisconnect"));
    else if (previousType == 1 && type == 2)
        showPopMessage(&m_frame, tr("Level 2极速行情已连接"), QStringLiteral("HqConnect"));
    previousType = type;
}
