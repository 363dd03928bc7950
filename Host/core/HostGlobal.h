#pragma once
// The one application-wide object: framework configuration, the empty stock,
// the main windows, translators, the trade library's run-time entry points,
// the loaded configuration documents and the process-wide flags.

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

#include <Quillon/Quillon.h>
#include <revod/revod.h>

#include "InfoProvider.h"
#include "JsonConvert.h"

class CMainFrame;
class QScreen;
class QTranslator;
class QWidget;
class TiXmlElement;

// Open panels per panel type ("viewtype").
using PanelOpenCounts = QMap<int, int>;

class CHostGlobal : public QObject
{
    Q_OBJECT

public:
    static CHostGlobal &instance();
    ~CHostGlobal() override;

    // Life cycle, each called once by main.
    bool startup();
    bool shutdown();
    void quitApplication(QString message, bool restart);

    // Plain accessors.
    Quillon::CSystemConfig &systemConfig() { return m_systemConfig; }
    const Quillon::tagCodeWithName &emptyStock() const { return m_emptyStock; }
    QSize defaultFrameSize() const { return m_defaultFrameSize; }
    CInfoProvider &infoProvider() { return m_infoProvider; }
    std::atomic<bool> &tradeLockedFlag() { return m_tradeLocked; }
    std::atomic<bool> &quittingFlag() { return m_quitting; }
    std::atomic<bool> &restartFlag() { return m_restart; }
    std::atomic<bool> &autoSaveSchemeFlag() { return m_autoSaveScheme; }
    QStringList defaultMenuItems() const { return m_defaultMenuItems; }
    QStringList customMenuItems() const { return m_customMenuItems.isEmpty() ? m_defaultMenuItems : m_customMenuItems; }
    QJsonObject panelToolBox() const { return m_panelToolBox; }
    QJsonArray defaultViews() const { return m_defaultViews; }
    QJsonArray customViews() const { return m_customViews; }
    QJsonArray layouts() const { return m_layouts; }
    QList<CMainFrame *> &mainFrames() { return m_mainFrames; }
    QJsonArray toolBoxLayoutDlgs() const { return m_toolBoxLayoutDlgs; }
    QJsonObject defaultScheme() const { return m_defaultScheme; }
    QString currentLocale() const { return m_locale; }
    MenuRightsTree &menuRights() { return m_menuRights; }
    QMap<QWidget *, QString> &toolBoxDialogGroups() { return m_toolBoxDialogGroups; }
    bool isClipboardMonitorOn() const { return m_clipboardMonitor; }
    void toggleClipboardFlag() { m_clipboardMonitor = !m_clipboardMonitor; }
    bool isCollectingScheme() const { return m_collectingScheme; }
    QString &schemeName() { return m_schemeName; }

    // Main windows.
    CMainFrame *mainFrame() const;
    CMainFrame *findMainFrame(QByteArray frameId) const;
    CMainFrame *createMainFrame();
    CMainFrame *createSubFrame(QJsonObject frameScheme, QScreen *screen);
    void removeMainFrame(CMainFrame *frame);
    int closeSubFrames();
    void updateWindowTitles();

    // Configuration documents, loaded at start-up in this order.
    bool loadCustomMenuItems();
    bool loadPanelToolBox();
    bool loadViews();
    bool loadLayoutXml();
    // Runs the loaders in order and stops at the first that fails; true when all succeeded.
    static bool runLoaderChain(const QVector<std::function<bool()>> &loaders);

    // Common menu (comm_menu.dat).
    bool setCustomMenuItems(QStringList names);
    bool saveCustomMenuItems();

    // Copy items: fragments that several page and panel descriptions share.
    bool loadCopyItems(QJsonArray items);
    QJsonObject copyObject(QString id) const;
    QJsonArray copyArray(QString id) const;
    // {"JsonObject": id} stands for the object copy item of that id.
    QJsonObject resolveCopyObject(QJsonObject object) const;

    // layout.xml: the user's View and Dialog elements win over the system ones by id.
    // The elements stay owned here, valid until the next loadLayoutXml or their removal.
    bool saveLayoutXml();
    TiXmlElement *viewElement(int id) const;
    TiXmlElement *dialogElement(int id) const;
    bool removeViewElement(int id);
    bool removeDialogElement(int id);

    // Floating toolbox dialogs of the primary window (toolboxLayoutDlg.json).
    bool loadToolBoxLayoutDlg();
    void saveToolBoxLayoutDlg();

    // Screen schemes (scheme.json) and the default frame scheme.
    QStringList schemeNames() const;
    QJsonObject scheme(QString name) const;
    QString currentSchemeName() const;
    void setCurrentScheme(QString name);
    void addScheme(QJsonObject scheme);
    void removeScheme(QString name);
    void saveCurrentScheme();
    void markSchemeModified();
    bool saveSchemeFile();
    bool loadSchemeConfigure();
    PanelOpenCounts openPanelCounts() const;

    // View templates: system (default_view.json), user (custom_view.json), and the
    // JSON view layouts (layout.json).
    QJsonObject findView(const QString &label) const;
    QJsonObject findCustomView(const QString &label) const;
    QJsonObject findLayout(int id) const;
    bool hasDefaultView(const QString &label) const;
    bool hasCustomView(const QString &label) const;
    bool hasLayout(int id) const;
    bool saveCustomViews();
    bool saveCustomView(QJsonObject view);
    bool deleteCustomView(QString label, bool force);
    bool renameCustomView(QString oldLabel, QString newLabel);
    bool renameCustomViewWithDialog(QString oldLabel, QString &newLabel);
    bool setCustomViewText(QString label, QString text);
    void exportCustomViews(QString label);
    bool exportView(QString name, QString folder, QJsonObject view);
    void recentCustomViews(QStringList &out) const;

    // Translators.
    bool loadLanguageTranslator(QString locale);
    void removeTranslators();

    // Trade library. Loaded by absolute path only, never through the library search path.
    bool loadTradeLibrary(const QString &filePath);
    void unloadTradeLibrary();
    bool isWtLoaded() const;
    QString wtErrorString() const;
    bool wtIsLogin();
    QWidget *wtOpen(QByteArray frameId, bool flag);
    QWidget *wtMainWnd(QByteArray frameId);
    QWidget *wtModule(QJsonObject config);

signals:
    void templateChanged(QJsonObject temp);
    void fileSaveEnd(QJsonObject view);
    void viewRenameEnd(QString old_label, QString new_label);
    void viewDelete(QString label);
    void viewReTextEnd(QString label, QString text);
    void mainframeVisible(bool bVisible);

private:
    CHostGlobal();
    Q_DISABLE_COPY(CHostGlobal)

    void collectDefaultMenuItems();
    void nullTradeEntries();
    void freeAllElements();
    static void freeElements(QHash<int, TiXmlElement *> &elements);
    int customViewIndex(const QString &label) const;
    bool relabelCustomView(const QString &oldLabel, const QString &newLabel);

    Quillon::CSystemConfig m_systemConfig;
    Quillon::tagCodeWithName m_emptyStock;
    QSize m_defaultFrameSize;
    CInfoProvider m_infoProvider;
    std::atomic<bool> m_tradeLocked;
    QLibrary m_tradeLibrary;
    WtInitFunc m_wtInit = nullptr;
    WtUninitFunc m_wtUninit = nullptr;
    WtOpenFunc m_wtOpen = nullptr;
    WtMainWndFunc m_wtMainWnd = nullptr;
    WtModuleFunc m_wtModule = nullptr;
    WtIsLoginFunc m_wtIsLogin = nullptr;
    QStringList m_defaultMenuItems;
    QStringList m_customMenuItems;
    QJsonObject m_panelToolBox;
    QJsonArray m_defaultViews;
    QJsonArray m_customViews;
    QJsonArray m_layouts;
    QMap<QString, QJsonObject> m_copyObjects;
    QMap<QString, QJsonArray> m_copyArrays;
    QHash<int, TiXmlElement *> m_userViewElements;
    QHash<int, TiXmlElement *> m_systemViewElements;
    QHash<int, TiXmlElement *> m_userDialogElements;
    QHash<int, TiXmlElement *> m_systemDialogElements;
    QList<CMainFrame *> m_mainFrames;
    std::atomic<bool> m_quitting;
    std::atomic<bool> m_restart;
    std::atomic<bool> m_autoSaveScheme;
    std::atomic<bool> m_schemeModified;
    QString m_schemeName;
    QJsonObject m_schemeDocument;
    QJsonArray m_toolBoxLayoutDlgs;
    QJsonObject m_defaultScheme;
    QString m_locale;
    QVector<QTranslator *> m_translators;
    MenuRightsTree m_menuRights;
    QMap<QWidget *, QString> m_toolBoxDialogGroups;
    bool m_clipboardMonitor = false;
    bool m_collectingScheme = false;
    // scheme.json held something other than a JSON object; it is kept aside before the next save.
    bool m_schemeFileDamaged = false;
};
