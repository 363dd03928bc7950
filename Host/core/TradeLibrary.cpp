#include "core/TradeLibrary.h"

#include <QFileInfo>

CTradeLibrary::~CTradeLibrary()
{
    // The library stays mapped until the process ends: its widgets may outlive us.
    nullEntries();
}

bool CTradeLibrary::load(const QString &filePath)
{
    unload();
    // An absolute path keeps the loader away from the library search path.
    m_library.setFileName(QFileInfo(filePath).absoluteFilePath());
    // Its widgets and bus endpoints can outlive an unload; the code must stay mapped.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        nullEntries();
        return false;
    }
    m_init = reinterpret_cast<WtInitFunc>(m_library.resolve("WT_FUNC_INIT"));
    m_uninit = reinterpret_cast<WtUninitFunc>(m_library.resolve("WT_FUNC_UNINIT"));
    m_open = reinterpret_cast<WtOpenFunc>(m_library.resolve("WT_FUNC_OPEN"));
    m_mainWnd = reinterpret_cast<WtMainWndFunc>(m_library.resolve("WT_FUNC_MAINWND"));
    m_module = reinterpret_cast<WtModuleFunc>(m_library.resolve("WT_FUNC_MODULE"));
    m_isLogin = reinterpret_cast<WtIsLoginFunc>(m_library.resolve("WT_FUNC_ISLOGIN"));
    m_connectionInfo = reinterpret_cast<const char *(*)()>(m_library.resolve("WT_FUNC_CONNECTION_INFO"));
    return true;
}

void CTradeLibrary::unload()
{
    if (!m_library.isLoaded())
        return;
    if (m_uninit)
        m_uninit();
    nullEntries();
    m_library.unload();
}

void CTradeLibrary::nullEntries()
{
    m_init = nullptr;
    m_uninit = nullptr;
    m_open = nullptr;
    m_mainWnd = nullptr;
    m_module = nullptr;
    m_isLogin = nullptr;
    m_connectionInfo = nullptr;
}

bool CTradeLibrary::isLoaded() const
{
    return m_library.isLoaded();
}

QString CTradeLibrary::errorString() const
{
    return m_library.errorString();
}

void CTradeLibrary::init()
{
    if (m_init)
        m_init();
}

bool CTradeLibrary::isLogin()
{
    return m_isLogin ? m_isLogin() : false;
}

QWidget *CTradeLibrary::open(QByteArray frameId, bool flag)
{
    return m_open ? m_open(frameId, flag) : nullptr;
}

QWidget *CTradeLibrary::mainWnd(QByteArray frameId)
{
    return m_mainWnd ? m_mainWnd(frameId) : nullptr;
}

QWidget *CTradeLibrary::module(QJsonObject config)
{
    return m_module ? m_module(config) : nullptr;
}

QByteArray CTradeLibrary::connectionInfo()
{
    // The text stays the library's; copy it at once.
    const char *text = m_connectionInfo ? m_connectionInfo() : nullptr;
    return text ? QByteArray(text) : QByteArray();
}
