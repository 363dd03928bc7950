#pragma once
// The program's embedded web view: a view of a main window, the web element of a
// layout or the content of a web dialog (a pop-up view). It owns its page (with
// the bridge object "external"), the web channel that publishes the bridge to the
// page's scripts, and a keyboard wizard. The first view prepares the shared
// default profile: remote debugging when the program's setting asks for it, the
// injected bridge script, a memory cache and the handlers of the program's schemes.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>

class CAbstractViewContainer;
class CKeyGuyDialog;
class CWebEnginePage;
class QWebChannel;

class CWebEngineWidget : public QWebEngineView
{
    Q_OBJECT

public:
    CWebEngineWidget(QWidget *parent, CAbstractViewContainer *container, bool popup, bool keyGuy);
    ~CWebEngineWidget() override;

    // "web": a web function loaded by name; else "url": that address; then "title".
    bool applyConfig(const QJsonObject &config);

    // Bus peers, kept by the page: the main window whose "Stock" messages the view
    // follows, and the channel (and topic) it publishes on.
    bool setStockPeer(const QByteArray &peer);
    bool setChannelPeer(const QByteArray &peer);
    bool setChannelTopic(const QByteArray &topic);
    QByteArray stockPeer() const;
    QByteArray channelPeer() const;
    QByteArray channelTopic() const;
    void setExternVisible(bool visible);

    QString title() const { return m_title; }
    bool isKeyGuyEnabled() const { return m_keyGuyEnabled; }
    void setKeyGuyEnabled(bool enabled) { m_keyGuyEnabled = enabled; }
    // True when the keyboard wizard took the event.
    bool filterKeyGuyEvent(QEvent *event);

    bool isPopup() const { return m_popup; }
    CAbstractViewContainer *container() const;
    void setContainer(CAbstractViewContainer *container);
    // The parent given at construction.
    QWidget *hostWidget() const { return m_parentWidget; }
    CWebEnginePage *webPage() const { return m_page; }
    QWebChannel *channel() const { return m_channel; }
    CKeyGuyDialog *keyGuyDialog() const { return m_keyGuyDialog; }

    // A pop-up view (or a dialog window) opens a web dialog; an embedded view a new
    // view of its container (in the background for a background tab). Each within the
    // limits of its page.
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

    // The standard actions of the context menu; NoWebAction stands for a separator.
    static QList<QWebEnginePage::WebAction> contextMenuActions(bool onMedia, bool editable, bool onLink,
                                                               bool hasSelection);
    // Prepares the shared default profile once; the first view runs it with itself.
    // The program runs it before it touches the profile, because remote debugging is
    // decided when the engine starts. seed picks the debugging port.
    static void setUpEngine(const void *seed);
    // 0 while remote debugging is off.
    static quint16 remoteDebuggingPort();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool handleKeyGuyInput(QEvent *event);
    void onKeyGuyFinished(const QJsonObject &content);

    QPointer<CAbstractViewContainer> m_container;
    bool m_popup = false;
    bool m_keyGuyEnabled = true;
    QString m_title;
    QWidget *m_parentWidget = nullptr;
    CWebEnginePage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    CKeyGuyDialog *m_keyGuyDialog = nullptr;
};
