#pragma once
// The page of every web view: decides navigations (commands under the two
// pseudo-hosts, notice pages in dialogs), owns the bridge object and a bus
// endpoint, publishes the page's events on the channel its layout assigns,
// follows the stock its main window announces, rewrites colour parameters when
// the skin changes, shows script dialogs with the program's boxes, reloads after
// a render process ended and accepts downloads. It bounds the web dialogs and the
// container's web views it opens.

#include "core/LayoutBounds.h"
#include "core/RepeatedWarning.h"

#include <EndPoint.h>
#include <Quillon/QuillonTypes.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <memory>

class CWebEngineDialog;
class CWebEngineExternal;
class CWebEngineWidget;
class CWebNavigationCommand;
class QWebEngineDownloadItem;
class QWidget;

namespace QuillonSkin {
class CSkinImplement;
}

class CWebEnginePage : public QWebEnginePage
{
    Q_OBJECT

public:
    // A render process that keeps ending is reloaded this often within the window, then left.
    static constexpr int MaxCrashReloads = 3;
    static constexpr int CrashWindowSeconds = 60;
    // Web dialogs a page keeps open at a time, by every road (the bridge's popWin, a
    // script's new window, the pop-up command, a notice page), with those of the pages it
    // opened in dialogs and views: a page opening them in a loop opened dialogs without end.
    static constexpr int MaxOpenDialogs = 4;
    // Web views of the container a page keeps open at a time, by every road (the bridge's
    // openNewTab, a script's new window or tab), with those of the pages it opened: each is
    // a page of the engine, and a page opening them in a loop opened them without end. The
    // views the window opens for the user's commands are no page's and not counted. As many
    // as one layout description builds.
    static constexpr int MaxOpenWebViews = LayoutBounds::MaxWebViews;
    // A console message of a page's script is logged cut to this many characters.
    static constexpr int MaxConsoleMessageLength = 512;

    explicit CWebEnginePage(CWebEngineWidget *view);
    ~CWebEnginePage() override;

    CWebEngineWidget *view() const { return m_view; }
    CWebEngineExternal *external() const { return m_external; }
    // The warnings this page's scripts can set off again and again (its bridge calls, its
    // console, the dialogs it asks for): logged once per run of repeats, for this page alone.
    CRepeatedWarning &warnings() { return m_warnings; }
    LocalCommunication::EndPoint &endPoint() { return m_endPoint; }

    // Looks the web function up; one with an address is kept and loaded.
    void setWebFunction(const QString &name);
    void reloadWebFunction();
    bool hasWebFunction() const { return !m_webFunction.url.empty(); }

    bool setStockPeer(const QByteArray &peer);
    bool setChannelPeer(const QByteArray &peer);
    bool setChannelTopic(const QByteArray &topic);
    QByteArray stockPeer() const { return m_stockPeer; }
    QByteArray channelPeer() const { return m_channelPeer; }
    QByteArray channelTopic() const { return m_channelTopic; }

    // Sends on the page's channel and topic; nothing without a topic.
    void publish(const QJsonObject &message);
    void setExternVisible(bool visible);
    bool externVisible() const { return m_externVisible; }
    // 1 toggles, 2 to 10 announce the current state again; anything else is ignored.
    void switchStockExtern(int functional);

    QUrl lastUrl() const { return m_lastUrl; }

    // The dialog that open makes for this page, counted with the page's dialogs; null,
    // without calling open, while they are at the limit. The refusals from one that
    // reached the limit until one opens again are one run of repeats: logged once, with
    // their count when a dialog opens (an open that fails opens none).
    CWebEngineDialog *openDialog(const std::function<CWebEngineDialog *()> &open);
    // The same for the web view of the container that open makes for this page.
    QWidget *openWebView(const std::function<QWidget *()> &open);
    // openDialog for a web dialog of url over parent, sized width x height, with scroll bars.
    CWebEngineDialog *openPopupDialog(QWidget *parent, const QUrl &url, const QString &title, int width, int height);

    void onEndPointMessage(const QByteArray &topic, const QByteArray &payload);
    void onSkinChanged();
    void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void onDownloadRequested(QWebEngineDownloadItem *item);

    // "bkcolor" digits of the skin's page colour, read when asked.
    static QString frameClientDigits();

protected:
    bool acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    // The engine's own file dialog, for a page's file input: one of the user's waits.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;

private:
    void runCommand(const CWebNavigationCommand &command);
    void runWindowCommand(const CWebNavigationCommand &command);
    void sendSwitchView(int market, const QString &code);
    void loadInView(const QUrl &url);
    // The page of a view this page opened counts with it.
    void shareOpened(CWebEngineWidget *view);

    CWebEngineWidget *m_view = nullptr;
    CRepeatedWarning m_warnings{QStringLiteral("web page")};
    CWebEngineExternal *m_external = nullptr;
    QuillonSkin::CSkinImplement *m_skin = nullptr;
    LocalCommunication::EndPoint m_endPoint;
    QByteArray m_stockPeer;
    QByteArray m_channelPeer;
    QByteArray m_channelTopic;
    QUrl m_lastUrl;
    Quillon::WebFuncInfo m_webFunction;
    bool m_externVisible = true;
    QList<qint64> m_crashTimes; // monotonic milliseconds of the recent reloads
    // What the page opened, shared with the pages of the dialogs and views it opens and kept
    // while any of them lives: a top-level dialog or a view whose opener closed still counts.
    struct Opened;
    std::shared_ptr<Opened> m_opened;
};
