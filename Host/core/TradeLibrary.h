#pragma once
// The trade library's run-time entry points. Loaded by absolute path only,
// never through the library search path.

#include <revod/revod.h>

#include <QByteArray>
#include <QJsonObject>
#include <QLibrary>
#include <QString>

class QWidget;

class CTradeLibrary
{
public:
    CTradeLibrary() = default;
    ~CTradeLibrary();
    Q_DISABLE_COPY(CTradeLibrary)

    bool load(const QString &filePath);
    void unload();
    bool isLoaded() const;
    QString errorString() const;

    // Each entry point does nothing (false, null) when the library lacks it.
    void init();
    bool isLogin();
    QWidget *open(QByteArray frameId, bool flag);
    QWidget *mainWnd(QByteArray frameId);
    QWidget *module(QJsonObject config);
    // The library's JSON list of its services and their states; empty without the entry point.
    QByteArray connectionInfo();

private:
    void nullEntries();

    QLibrary m_library;
    WtInitFunc m_init = nullptr;
    WtUninitFunc m_uninit = nullptr;
    WtOpenFunc m_open = nullptr;
    WtMainWndFunc m_mainWnd = nullptr;
    WtModuleFunc m_module = nullptr;
    WtIsLoginFunc m_isLogin = nullptr;
    const char *(*m_connectionInfo)() = nullptr;
};
