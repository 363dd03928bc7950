#pragma once
// The bridge object "external" through which a page's scripts call the host.
// Slots that act on the program as a whole, reveal the user or touch the watch
// list or the main window serve only trusted pages: pages of a configured web
// function's origin, and the program's own pages served by the file schemes
// from its web-content folder.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class CWebEnginePage;
class CWebEngineWidget;

namespace Quillon {
class CSystemConfig;
}

// Scheme, host and effective port; "mrlo" counts as the http it stands for.
struct WebOrigin
{
    QString scheme;
    QString host;
    int port = -1;

    static WebOrigin of(const QUrl &url);
    bool isValid() const { return !scheme.isEmpty() && !host.isEmpty() && port > 0; }
    bool operator==(const WebOrigin &other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

class CWebEngineExternal : public QObject
{
    Q_OBJECT

public:
    // A window never becomes less opaque than this through a page.
    static constexpr double MinimumOpacity = 0.2;

    explicit CWebEngineExternal(CWebEnginePage *page);
    ~CWebEngineExternal() override;

    // The origins of the configured web functions with network addresses.
    static QList<WebOrigin> configuredOrigins(const Quillon::CSystemConfig &config);
    static bool isTrustedAddress(const QUrl &page, const QList<WebOrigin> &origins, const QString &programDir);
    bool isTrusted() const;

    // MD5 of user, local time "yyyyMMddHHmm" and the constant, 32 lowercase hex
    // digits; empty without user or constant.
    static QString accessToken(const QString &user, const QDateTime &localTime, const QByteArray &constant);

public slots:
    void popNotify(QString icon, QString title, QString content, QString data, QString id);
    void openNewTab(QString url);
    void popWin(QString url, QString title, int w, int h);
    void openStockView(QString stock, int type);
    void changeStock(QString stock);
    QString currentStock();
    void nextStock();
    void lastStock();
    void enableKeyGuy(bool enabled);
    void closeWin();
    void bringFront();
    void exitMain(QString reason, bool restart);
    void executeJs(QString code);
    void moveWindow(int dx, int dy);
    void resizeWindow(int w, int h);
    void showWindow(int state);
    void setOpacity(double alpha);
    bool addToOptional(QString stock);
    bool delFromOptional(QString stock);
    bool isOptional(QString stock);
    QString getAllOptional();
    void refreshOptionalGroup();
    bool openLoginDialog(int type);
    QString getMobile();
    QString getAccessToken();
    bool doMenuCommand(QString cmd, QString title, QString stock);

private:
    CWebEngineWidget *view() const;
    bool popupView() const;
    // Embedded views reach the main window: only for trusted pages.
    bool mayTouchMainWindow(const char *slot) const;
    bool refuseUntrusted(const char *slot) const;
    void stepStock(bool forward);

    CWebEnginePage *m_page = nullptr;
};
