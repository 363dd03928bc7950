#include "HostGlobal.h"

#include "HostResources.h"
#include "MainFrame.h"
#include "TimeClockMonitor.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <tinyxml.h>

CHostGlobal &CHostGlobal::instance()
{
    static CHostGlobal global;
    return global;
}

CHostGlobal::CHostGlobal()
    : m_defaultFrameSize(1024, 768)
    , m_tradeLocked(false)
    , m_quitting(false)
    , m_restart(false)
    , m_autoSaveScheme(true)
    , m_schemeModified(false)
{
    initHostResources();
    m_emptyStock = Quillon::tagCodeWithName();
    m_emptyStock.setcode = -1;
    nullTradeEntries();
}

CHostGlobal::~CHostGlobal()
{
    qDeleteAll(m_userViewElements);
    qDeleteAll(m_systemViewElements);
    qDeleteAll(m_userDialogElements);
    qDeleteAll(m_systemDialogElements);
}

bool CHostGlobal::startup()
{
    collectDefaultMenuItems();

    if (!m_infoProvider.init(m_systemConfig.userConfigPath().absoluteFilePath(QStringLiteral("info"))))
        qCritical() << "Init InfoProvider fail!";

    if (!loadLanguageTranslator(QLocale::system().name()))
        loadLanguageTranslator(QStringLiteral("en_US"));

    m_mainFrames.clear();
    m_restart = false;
    m_quitting = false;
    m_autoSaveScheme = true;
    m_schemeName.clear();

    const QString tradeLibrary = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("librevod.so"));
    if (!loadTradeLibrary(tradeLibrary))
        qCritical() << "load wtdll failed:" << m_tradeLibrary.errorString();
    if (m_wtInit)
        m_wtInit();

    TimeClockMonitor::instance().start();

    return runLoaderChain({[this] { return loadCustomMenuItems(); },
                           [this] { return loadPanelToolBox(); },
                           [this] { return loadViews(); },
                           [this] { return loadLayoutXml(); }});
}

bool CHostGlobal::shutdown()
{
    unloadTradeLibrary();

    m_mainFrames.clear();
    m_restart = false;
    m_quitting = false;
    m_autoSaveScheme = false;
    m_schemeName.clear();

    m_defaultScheme = QJsonObject();
    m_schemeDocument = QJsonObject();

    removeTranslators();

    m_infoProvider.stop();

    m_customMenuItems.clear();
    m_panelToolBox = QJsonObject();
    m_customViews = QJsonArray();
    m_defaultViews = QJsonArray();
    m_layouts = QJsonArray();
    return true;
}

void CHostGlobal::quitApplication(QString message, bool restart)
{
    m_restart = restart;
    m_quitting = true;
    CMainFrame *primary = mainFrame();
    if (!primary) {
        QCoreApplication::quit();
        return;
    }
    if (!message.isEmpty())
        QMessageBox::information(primary, m_systemConfig.getAppName(), message, QMessageBox::Ok);
    primary->close();
}

void CHostGlobal::collectDefaultMenuItems()
{
    m_defaultMenuItems.clear();
    const Quillon::MenuItemConfig *root = m_systemConfig.getMenuConfig();
    if (!root)
        return;
    // Depth first, each node before its children, the children in their order.
    QVector<const Quillon::MenuItemConfig *> pending{root};
    while (!pending.isEmpty()) {
        const Quillon::MenuItemConfig *node = pending.takeLast();
        if (node->type == 1)
            m_defaultMenuItems.append(QString::fromStdString(node->name));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if (*it)
                pending.append(*it);
        }
    }
}

CMainFrame *CHostGlobal::mainFrame() const
{
    return m_mainFrames.isEmpty() ? nullptr : m_mainFrames.first();
}

CMainFrame *CHostGlobal::findMainFrame(QByteArray frameId) const
{
    for (CMainFrame *frame : m_mainFrames) {
        if (frame->frameId() == frameId)
            return frame;
    }
    return mainFrame();
}

CMainFrame *CHostGlobal::createMainFrame()
{
    if (!m_mainFrames.isEmpty())
        return m_mainFrames.first();
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    updateWindowTitles();
    frame->showMaximized();
    return frame;
}

CMainFrame *CHostGlobal::createSubFrame(QJsonObject frameScheme, QScreen *screen)
{
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameScheme(frameScheme);
    updateWindowTitles();
    QTimer::singleShot(311, frame, [frame] { frame->showMaximized(); });
    return frame;
}

void CHostGlobal::removeMainFrame(CMainFrame *frame)
{
    m_mainFrames.removeAll(frame);
    if (!m_mainFrames.isEmpty())
        saveCurrentScheme();
}

int CHostGlobal::closeSubFrames()
{
    while (m_mainFrames.size() > 1) {
        CMainFrame *last = m_mainFrames.last();
        last->close();
        m_mainFrames.removeAll(last);
    }
    return m_mainFrames.size();
}

void CHostGlobal::updateWindowTitles()
{
    const QString appName = m_systemConfig.getAppName();
    for (int i = 0; i < m_mainFrames.size(); ++i)
        m_mainFrames.at(i)->setWindowTitle(i == 0 ? appName : tr("%1[副屏]").arg(appName));
}

void CHostGlobal::loadSchemeConfigure()
{
    // Screen schemes are not kept yet: nothing to read.
}

void CHostGlobal::markSchemeModified()
{
    m_schemeModified = true;
    if (m_systemConfig.getSaveSchemeConfig())
        saveCurrentScheme();
}

void CHostGlobal::saveCurrentScheme()
{
    // Screen schemes are not kept yet: nothing to store.
}

void CHostGlobal::loadToolBoxLayoutDlg()
{
    // The floating dialogs' file is not read yet.
}

void CHostGlobal::saveToolBoxLayoutDlg()
{
    // The floating dialogs' file is not written yet.
}

bool CHostGlobal::loadCustomMenuItems()
{
    return true;
}

bool CHostGlobal::loadPanelToolBox()
{
    return true;
}

bool CHostGlobal::loadViews()
{
    return true;
}

bool CHostGlobal::loadLayoutXml()
{
    return true;
}

bool CHostGlobal::runLoaderChain(const QVector<std::function<bool()>> &loaders)
{
    for (const auto &loader : loaders) {
        if (!loader())
            return false;
    }
    return true;
}

bool CHostGlobal::loadLanguageTranslator(QString locale)
{
    if (locale == m_locale)
        return true;
    removeTranslators();

    const QFileInfoList entries = QDir(QStringLiteral(":/QM/") + locale).entryInfoList();
    QStringList names;
    for (const QFileInfo &entry : entries)
        names << entry.fileName();
    qDebug() << names;

    for (const QFileInfo &entry : entries) {
        auto *translator = new QTranslator;
        if (translator->load(entry.absoluteFilePath(), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""))) {
            const bool installed = QCoreApplication::installTranslator(translator);
            qDebug() << "installTranslator:" << entry.fileName() << installed;
            m_translators.append(translator);
        } else {
            delete translator;
        }
    }
    m_locale = locale;
    qDebug() << "translate:" << locale << QCoreApplication::translate("CMainFrame", "语言");
    return !m_translators.isEmpty();
}

void CHostGlobal::removeTranslators()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
    m_locale.clear();
}

bool CHostGlobal::loadTradeLibrary(const QString &filePath)
{
    unloadTradeLibrary();
    // An absolute path keeps the loader away from the library search path.
    m_tradeLibrary.setFileName(QFileInfo(filePath).absoluteFilePath());
    if (!m_tradeLibrary.load()) {
        nullTradeEntries();
        return false;
    }
    m_wtInit = reinterpret_cast<WtInitFunc>(m_tradeLibrary.resolve("WT_FUNC_INIT"));
    m_wtUninit = reinterpret_cast<WtUninitFunc>(m_tradeLibrary.resolve("WT_FUNC_UNINIT"));
    m_wtOpen = reinterpret_cast<WtOpenFunc>(m_tradeLibrary.resolve("WT_FUNC_OPEN"));
    m_wtMainWnd = reinterpret_cast<WtMainWndFunc>(m_tradeLibrary.resolve("WT_FUNC_MAINWND"));
    m_wtModule = reinterpret_cast<WtModuleFunc>(m_tradeLibrary.resolve("WT_FUNC_MODULE"));
    m_wtIsLogin = reinterpret_cast<WtIsLoginFunc>(m_tradeLibrary.resolve("WT_FUNC_ISLOGIN"));
    return true;
}

void CHostGlobal::unloadTradeLibrary()
{
    if (!m_tradeLibrary.isLoaded())
        return;
    if (m_wtUninit)
        m_wtUninit();
    nullTradeEntries();
    m_tradeLibrary.unload();
}

void CHostGlobal::nullTradeEntries()
{
    m_wtInit = nullptr;
    m_wtUninit = nullptr;
    m_wtOpen = nullptr;
    m_wtMainWnd = nullptr;
    m_wtModule = nullptr;
    m_wtIsLogin = nullptr;
}

bool CHostGlobal::isWtLoaded() const
{
    return m_tradeLibrary.isLoaded();
}

QString CHostGlobal::wtErrorString() const
{
    return m_tradeLibrary.errorString();
}

bool CHostGlobal::wtIsLogin()
{
    return m_wtIsLogin ? m_wtIsLogin() : false;
}

QWidget *CHostGlobal::wtOpen(QByteArray frameId, bool flag)
{
    return m_wtOpen ? m_wtOpen(frameId, flag) : nullptr;
}

QWidget *CHostGlobal::wtMainWnd(QByteArray frameId)
{
    return m_wtMainWnd ? m_wtMainWnd(frameId) : nullptr;
}

QWidget *CHostGlobal::wtModule(QJsonObject config)
{
    return m_wtModule ? m_wtModule(config) : nullptr;
}
