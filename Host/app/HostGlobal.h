#pragma once
// The one application-wide object the rest of the program is started from: a
// facade over the process-wide context and its stores, plus what only the
// application can do (make main windows, install translators, answer prompts
// with the program's dialogs, start and end the whole).

#include "core/HostContext.h"
#include "core/IMainWindow.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class CAbstractViewContainer;
class CMainFrame;
class CPolishWhenShown;
class IHostPrompts;
class QScreen;
class QTranslator;
class QWidget;
class TiXmlElement;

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
    // After the event loop: closes and deletes the windows a quit left open (a signal quits
    // without closing any), so that web views and their pages go while the web engine's
    // profile and the application still exist. Saves nothing: the quit saved what was due.
    void closeWindowsLeftOpen();

    CHostContext &context() const { return m_context; }

    // Plain accessors.
    Quillon::CSystemConfig &systemConfig() const { return m_context.systemConfig(); }
    const Quillon::tagCodeWithName &emptyStock() const { return m_context.emptyStock(); }
    QSize defaultFrameSize() const { return m_context.defaultFrameSize(); }
    CInfoProvider &infoProvider() const { return m_context.infoProvider(); }
    CTradeLockState &tradeLock() const { return m_context.tradeLock(); }
    bool tradeLockedFlag() const { return m_context.tradeLockedFlag(); }
    void setTradeLockedFlag(bool locked) { m_context.setTradeLockedFlag(locked); }
    bool quittingFlag() const { return m_context.quittingFlag(); }
    bool restartFlag() const { return m_context.restartFlag(); }
    bool autoSaveSchemeFlag() const;
    void setAutoSaveSchemeFlag(bool on);
    QStringList defaultMenuItems() const;
    QStringList customMenuItems() const;
    QJsonObject panelToolBox() const;
    QJsonArray defaultViews() const;
    QJsonArray customViews() const;
    QJsonArray layouts() const;
    QJsonArray toolBoxLayoutDlgs() const;
    QJsonObject defaultScheme() const;
    QString currentLocale() const { return m_locale; }
    const MenuRightsTree &menuRights() const { return m_context.menuRights(); }
    QMap<QWidget *, QString> toolBoxDialogGroups() const { return m_context.toolBoxDialogGroups(); }
    bool isClipboardMonitorOn() const { return m_context.isClipboardMonitorOn(); }
    void toggleClipboardFlag() { m_context.toggleClipboardFlag(); }
    bool isCollectingScheme() const;
    QString schemeName() const;
    void setSchemeName(const QString &name);

    // A web dialog that deletes itself when closed, and a corner toast.
    static void openWebDialog(QWidget *parent, CAbstractViewContainer *container, QUrl url, QString title, int width,
                              int height, bool scrollBars);
    static void showPopMessage(QWidget *parent, QString message, QString imageName);

    // Main windows.
    QList<CMainFrame *> mainFrames() const;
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
    // The start-up chain of the four loaders above. The common menu and the panel
    // catalogue are a preference and a catalogue: their failure is logged and the
    // chain goes on with defaults; it stops for the documents the views need.
    bool loadConfigDocuments();

    // Common menu (comm_menu.dat).
    bool setCustomMenuItems(QStringList names);
    bool saveCustomMenuItems();

    // Copy items shared by page and panel descriptions.
    bool loadCopyItems(QJsonArray items);
    QJsonObject copyObject(QString id) const;
    QJsonArray copyArray(QString id) const;
    QJsonObject resolveCopyObject(QJsonObject object) const;

    // layout.xml.
    bool saveLayoutXml();
    TiXmlElement *viewElement(int id) const;
    TiXmlElement *dialogElement(int id) const;
    bool removeViewElement(int id);
    bool removeDialogElement(int id);

    // Floating toolbox dialogs of the primary window (toolboxLayoutDlg.json).
    bool loadToolBoxLayoutDlg();
    void saveToolBoxLayoutDlg();

    // Screen schemes (scheme.json) and the default frame scheme. The facade's callers
    // (modules) have no window: a change the disk refuses is told over the primary window.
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

    // View templates; their questions and a refused write are told over the primary window, as above.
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
    bool exportCustomViews(QString label);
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

    CHostContext &m_context;
    std::unique_ptr<IHostPrompts> m_prompts;
    std::unique_ptr<CPolishWhenShown> m_polishWhenShown;
    QString m_locale;
    QVector<QTranslator *> m_translators;
};
