#pragma once
// The place of a web element of a layout description, and its web view once built. A web
// view is a page of the web engine with a render process of its own, and its first show
// costs the GUI thread a tenth of a second or more: built with their layout, the web views of
// every view loaded pages nobody looked at, and the first show of a view painted all of its
// web views in one pass that held the window for seconds. The holder takes the web view's
// place in the layout at once, and the web view is built when the holder first shows, once
// the windows still to show have shown and the event loop is idle (CIdleWorkQueue): one web
// view per turn, each shown in its turn. A web view its element hides is asked for at once:
// its page may show it. The holder shows and hides with its web view.

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <functional>

class CWebEngineWidget;

class CWebViewHolder : public QWidget
{
    Q_OBJECT

public:
    // Makes the web view, a child of the holder, as the element describes it; the holder
    // places and shows it.
    using Build = std::function<CWebEngineWidget *(CWebViewHolder &holder)>;

    // keyGuy: whether the web view takes the keyboard wizard; shown: false when the element
    // hides the web view.
    CWebViewHolder(QWidget *parent, bool keyGuy, bool shown, Build build);
    ~CWebViewHolder() override;

    // Null until built.
    CWebEngineWidget *webView() const;
    // True once the web view waits for its turn or is built.
    bool isRequested() const { return m_requested; }
    // The web view's, or the element's choice until it is built.
    bool isKeyGuyEnabled() const;
    // Places of web views alive in the program, built or not: each is one of the web views
    // a saved arrangement restores, which a start bounds (CRestoreBudget::MaxWebViews).
    static int placesAlive();
    // The layout's topic, for the web view to publish on once built.
    void setChannelTopic(const QByteArray &topic) { m_channelTopic = topic; }
    QByteArray channelTopic() const { return m_channelTopic; }

signals:
    void built(CWebEngineWidget *web);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void request();
    void build();

    Build m_build;
    QPointer<CWebEngineWidget> m_web;
    QByteArray m_channelTopic;
    bool m_keyGuy;
    bool m_requested = false;
};
