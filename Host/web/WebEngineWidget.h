#pragma once
// The program's embedded web view: loads web functions and addresses, follows the
// "Stock" messages of its main window and publishes on its layout's channel.

#include <EndPoint.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QWebEngineView>

class CKeyGuyDialog;
class CAbstractViewContainer;

class CWebEngineWidget : public QWebEngineView
{
    Q_OBJECT

public:
    CWebEngineWidget(QWidget *parent, CAbstractViewContainer *container, bool popup, bool keyGuy);
    ~CWebEngineWidget() override;

    // "web": a web function loaded by name; else "url": that address; then "title".
    bool applyConfig(const QJsonObject &config);
    QString title() const { return m_title; }
    bool isKeyGuyEnabled() const { return m_keyGuyEnabled; }
    bool isPopup() const { return m_popup; }
    CAbstractViewContainer *container() const { return m_container; }

    // Bus peers: the main window whose "Stock" messages the view follows, and the
    // channel (and topic) it publishes on.
    bool setStockPeer(const QByteArray &peer);
    bool setChannelPeer(const QByteArray &peer);
    bool setChannelTopic(const QByteArray &topic);
    QByteArray stockPeer() const { return m_stockPeer; }
    QByteArray channelPeer() const { return m_channelPeer; }
    QByteArray channelTopic() const { return m_channelTopic; }
    void setExternVisible(bool visible);

private:
    CAbstractViewContainer *m_container = nullptr;
    bool m_popup = false;
    bool m_keyGuyEnabled = true;
    QString m_title;
    QWidget *m_parentWidget = nullptr;
    CKeyGuyDialog *m_keyGuyDialog = nullptr;
    LocalCommunication::EndPoint m_endPoint;
    QByteArray m_stockPeer;
    QByteArray m_channelPeer;
    QByteArray m_channelTopic;
};
