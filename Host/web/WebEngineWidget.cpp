#include "web/WebEngineWidget.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "widgets/KeyGuyDialog.h"

#include <Quillon/Quillon.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QUrl>

CWebEngineWidget::CWebEngineWidget(QWidget *parent, CAbstractViewContainer *container, bool popup, bool keyGuy)
    : QWebEngineView(parent)
    , m_container(container)
    , m_popup(popup)
    , m_keyGuyEnabled(keyGuy)
    , m_parentWidget(parent)
{
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    if (parent)
        resize(parent->size());
    m_keyGuyDialog = new CKeyGuyDialog(this);
}

CWebEngineWidget::~CWebEngineWidget()
{
    delete m_keyGuyDialog;
    m_keyGuyDialog = nullptr;
    m_endPoint.disconnect();
}

bool CWebEngineWidget::applyConfig(const QJsonObject &config)
{
    if (config.contains(QStringLiteral("web"))) {
        const QString name = config.value(QStringLiteral("web")).toString();
        const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(name);
        if (!info.url.empty()) {
            QUrl url;
            Quillon::ParseWebUrl(info, url);
            load(url);
        }
    } else if (config.contains(QStringLiteral("url"))) {
        load(QUrl::fromUserInput(config.value(QStringLiteral("url")).toString()));
    }
    if (config.contains(QStringLiteral("title"))) {
        m_title = config.value(QStringLiteral("title")).toString();
        setWindowTitle(m_title);
    }
    return true;
}

bool CWebEngineWidget::setStockPeer(const QByteArray &peer)
{
    m_stockPeer = peer;
    m_endPoint.subscribe(peer, QByteArrayLiteral("Stock"));
    return true;
}

bool CWebEngineWidget::setChannelPeer(const QByteArray &peer)
{
    m_channelPeer = peer;
    return true;
}

bool CWebEngineWidget::setChannelTopic(const QByteArray &topic)
{
    if (!m_channelTopic.isEmpty()) {
        m_endPoint.unsubscribe(m_channelPeer, m_channelTopic);
        m_channelTopic.clear();
    }
    if (topic.isEmpty())
        return false;
    if (!m_endPoint.subscribe(m_channelPeer, topic))
        return false;
    m_channelTopic = topic;
    return true;
}

void CWebEngineWidget::setExternVisible(bool visible)
{
    if (!page())
        return;
    setVisible(visible);
    if (m_channelTopic.isEmpty())
        return;
    QJsonObject message;
    message.insert(QStringLiteral("cmd"), QStringLiteral("StockExternVisibleChanged"));
    message.insert(QStringLiteral("visible"), visible);
    message.insert(QStringLiteral("sender"), objectName());
    m_endPoint.sendMessage(m_channelPeer, m_channelTopic, QJsonDocument(message).toJson(QJsonDocument::Compact));
}
