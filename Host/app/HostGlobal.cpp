/*
 * Starts and ends the program and gives the rest of it one object to call. The stores behind the
 * context do the work of many methods here; this object itself holds the prompts, the event
 * filter, the loaded translators and their locale. The constructor hands the prompts to the
 * context and forwards the stores' signals, startup readies translations, trade library and
 * configuration documents, and shutdown takes the start apart again while the application object
 * still exists. Scheme and template changes that can report a refused write go through one helper,
 * which supplies the window their callers lack.
 */
#include "app/HostGlobal.h"

#include "core/HostResources.h"
#include "core/IdleSteps.h"
#include "core/LayoutDocuments.h"
#include "core/LogCategories.h"
#include "core/MenuStore.h"
#include "core/RepeatedWarning.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/ShortcutKeys.h"
#include "core/TradeLibrary.h"
#include "core/VersionText.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"
#include "ToolBox/TimeClockMonitor.h"
#include "web/WebHelpers.h"
#include "widgets/DialogPrompts.h"
#include "widgets/PolishWhenShown.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {

// A change of a store made for a caller without a window: a refused write is told over
// the primary window.
template <typename Change>
bool toldOverPrimary(CHostContext &context, Change change)
{
    // The change is called with a CSaveFailure pointer to pass on to the store. The bool that
    // comes back is what the template methods below return to their callers.
    return CSaveFailure::warnAfter(context.prompts(), context.primaryWindowWidget(), change);
}

} // namespace

// The object is made on the first call and destroyed after main has returned, so code that runs
// later than that must not reach for it.
CHostGlobal &CHostGlobal::instance()
{
    static CHostGlobal global;
    return global;
}

// The store signals are connected to signals of the same name here, so a listener needs only this
// object and not the store that sends them.
CHostGlobal::CHostGlobal()
    : m_context(CHostContext::instance())
    , m_prompts(std::make_unique<CDialogPrompts>())
    , m_polishWhenShown(std::make_unique<CPolishWhenShown>())
{
    initHostResources();
    // The context gets a bare pointer while m_prompts keeps the ownership, which is why the
    // destructor has to take the pointer back.
    m_context.setPrompts(m_prompts.get());
    m_context.setWebDialogOpener(&CHostGlobal::openWebDialog);
    CViewTemplateStore &templates = m_context.templates();
    connect(&templates, &CViewTemplateStore::templateChanged, this, &CHostGlobal::templateChanged);
    connect(&templates, &CViewTemplateStore::fileSaveEnd, this, &CHostGlobal::fileSaveEnd);
    connect(&templates, &CViewTemplateStore::viewRenameEnd, this, &CHostGlobal::viewRenameEnd);
    connect(&templates, &CViewTemplateStore::viewDelete, this, &CHostGlobal::viewDelete);
    connect(&templates, &CViewTemplateStore::viewReTextEnd, this, &CHostGlobal::viewReTextEnd);
    connect(&m_context, &CHostContext::mainframeVisible, this, &CHostGlobal::mainframeVisible);
    // This covers windows added later, such as those of createSubFrame; createMainFrame also
    // renews the titles itself.
    connect(&m_context, &CHostContext::mainWindowsAdded, this, &CHostGlobal::updateWindowTitles);
}

CHostGlobal::~CHostGlobal()
{
    // The body runs before the members are destroyed, so the context lets go of the prompts while
    // they still exist.
    m_context.setPrompts(nullptr);
}

// The result is that of loadConfigDocuments alone. A failed info provider or trade library is
// logged, a missing translation is passed over, and the start goes on in each case.
bool CHostGlobal::startup()
{
    // Before anything is built: a start's hidden views and pages are styled when shown.
    QCoreApplication::instance()->installEventFilter(m_polishWhenShown.get());
    m_context.menus().collectDefaultMenuItems();

    if (!m_context.infoProvider().init(systemConfig().userConfigPath().absoluteFilePath(QStringLiteral("info"))))
        qCritical() << "Init InfoProvider fail!";

    // A locale counts as failed when not one of its files loads. A system set to fr_FR without a
    // :/QM/fr_FR folder therefore ends up with en_US; if that fails too, the texts stay as they
    // stand in the source.
    if (!loadLanguageTranslator(QLocale::system().name()))
        loadLanguageTranslator(QStringLiteral("en_US"));
    initVersionText();

    m_context.reset();
    m_context.schemes().setAutoSaveSchemeFlag(true);

    // With the program in /opt/host this gives /opt/host/librevod.so, whatever the working
    // directory is. applicationDirPath needs the application object to exist by now.
    const QString tradeLibrary =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("librevod.so"));
    if (!loadTradeLibrary(tradeLibrary))
        qCritical() << "load wtdll failed:" << wtErrorString();
    // This runs after a failed load as well, since the branch above only logs.
    m_context.tradeLibrary().init();

    TimeClockMonitor::instance().start();
    // The shortcut table read and indexed before the first key needs it.
    m_context.shortcutKeys().prepare();

    return loadConfigDocuments();
}

bool CHostGlobal::loadConfigDocuments()
{
    // The first two steps report true whatever their loader returned, so a false from the chain
    // comes from the views or from layout.xml. When the views fail, layout.xml is not tried.
    return runLoaderChain({[this] {
                               if (!loadCustomMenuItems())
                                   qWarning() << "Common menu not loaded: the default menu is used";
                               return true;
                           },
                           [this] {
                               if (!loadPanelToolBox())
                                   qWarning() << "Panel toolbox not loaded: the panel picker stays empty";
                               return true;
                           },
                           [this] { return loadViews(); }, [this] { return loadLayoutXml(); }});
}

// Must run while the application object still exists, because removing the translators and the
// event filter both go through it. The result is true in every case, so it tells the caller
// nothing about the single steps.
bool CHostGlobal::shutdown()
{
    unloadTradeLibrary();
    m_context.reset();
    removeTranslators();
    m_context.infoProvider().stop();
    QCoreApplication::instance()->removeEventFilter(m_polishWhenShown.get());
    return true;
}

void CHostGlobal::closeWindowsLeftOpen()
{
    // Comes before the first close, since closing windows at this point must not lead to a save.
    m_context.schemes().setAutoSaveSchemeFlag(false);
    // The primary window closes as on a quit that asks nothing: no question, its sub
    // windows first.
    m_context.setQuittingFlag(true);
    // There may be no primary window left, or none was ever made; closeAllWindows then deals with
    // whatever else is still open, such as separate dialogs.
    if (CMainFrame *primary = mainFrame())
        primary->close();
    QApplication::closeAllWindows();
    // Closed windows delete themselves later; no event loop runs any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The constructor gives this function to the context as its web dialog opener, so its signature
// has to match what the context expects. The warning counter is static and is therefore shared by
// all dialogs opened through here.
void CHostGlobal::openWebDialog(QWidget *parent, CAbstractViewContainer *container, QUrl url, QString title, int width,
                                int height, bool scrollBars)
{
    // The context's dialogs (news items' pages) have no owner of their own to count with.
    static CRepeatedWarning warnings(QStringLiteral("web dialogs"));
    ::openWebDialog(parent, container, url, title, width, height, scrollBars, warnings);
}

// The leading :: picks the free function. Without it the name would find this method, which takes
// the same three arguments, and the call would recurse without end.
void CHostGlobal::showPopMessage(QWidget *parent, QString message, QString imageName)
{
    ::showPopMessage(parent, message, imageName);
}

void CHostGlobal::quitApplication(QString message, bool restart)
{
    m_context.quitApplication(message, restart);
}

bool CHostGlobal::autoSaveSchemeFlag() const
{
    return m_context.schemes().autoSaveSchemeFlag();
}

void CHostGlobal::setAutoSaveSchemeFlag(bool on)
{
    m_context.schemes().setAutoSaveSchemeFlag(on);
}

QStringList CHostGlobal::defaultMenuItems() const
{
    return m_context.menus().defaultMenuItems();
}

// The list is returned by value, so edits to it do not reach the store; setCustomMenuItems is the
// way to change it.
QStringList CHostGlobal::customMenuItems() const
{
    return m_context.menus().customMenuItems();
}

QJsonObject CHostGlobal::panelToolBox() const
{
    return m_context.layouts().panelToolBox();
}

QJsonArray CHostGlobal::defaultViews() const
{
    return m_context.templates().defaultViews();
}

QJsonArray CHostGlobal::customViews() const
{
    return m_context.templates().customViews();
}

QJsonArray CHostGlobal::layouts() const
{
    return m_context.templates().layouts();
}

QJsonArray CHostGlobal::toolBoxLayoutDlgs() const
{
    return m_context.schemes().toolBoxLayoutDlgs();
}

QJsonObject CHostGlobal::defaultScheme() const
{
    return m_context.schemes().defaultScheme();
}

bool CHostGlobal::isCollectingScheme() const
{
    return m_context.schemes().isCollectingScheme();
}

QString CHostGlobal::schemeName() const
{
    return m_context.schemes().schemeName();
}

void CHostGlobal::setSchemeName(const QString &name)
{
    m_context.schemes().setSchemeName(name);
}

// --- Main windows ------------------------------------------------------------

QList<CMainFrame *> CHostGlobal::mainFrames() const
{
    // Windows that are not a CMainFrame are skipped and the order of the rest is kept, so an index
    // in this list need not match one in the context's list.
    QList<CMainFrame *> frames;
    const QList<IMainWindow *> windows = m_context.mainWindows();
    for (IMainWindow *window : windows) {
        if (auto *frame = dynamic_cast<CMainFrame *>(window))
            frames.append(frame);
    }
    return frames;
}

// Null when there is no primary window or when it is not a CMainFrame, so callers test the result
// before using it.
CMainFrame *CHostGlobal::mainFrame() const
{
    return dynamic_cast<CMainFrame *>(m_context.primaryWindow());
}

// The cast yields null for a window of another type and passes a null on as null.
CMainFrame *CHostGlobal::findMainFrame(QByteArray frameId) const
{
    return dynamic_cast<CMainFrame *>(m_context.findMainWindow(frameId));
}

CMainFrame *CHostGlobal::createMainFrame()
{
    // A second call returns the existing window as it is, without showing or maximizing it again.
    if (CMainFrame *primary = mainFrame())
        return primary;
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    // The window deletes itself once its close is accepted, so a pointer returned from here must
    // not be used after that.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The titles are set through the context's list of windows, so the new frame gets one here
    // only if it is already registered there.
    updateWindowTitles();
    frame->showMaximized();
    // What no login needs is read once the start is done, one list per idle moment; a use
    // before that reads its list then.
    auto *later = new CIdleSteps(frame, m_context.windowShowQueue());
    later->add([] { return Quillon::CSystemConfig::readNextDeferredList(); });
    return frame;
}

CMainFrame *CHostGlobal::createSubFrame(QJsonObject frameScheme, QScreen *screen)
{
    // The frame announces the new window; the titles are renewed on that signal.
    return CMainFrame::createSubFrame(frameScheme, screen);
}

// The frame is unregistered first, so that the save sees only the windows that remain. With two
// windows, removing one saves the scheme with the other still listed; removing the last one saves
// nothing, because no window is left to describe.
void CHostGlobal::removeMainFrame(CMainFrame *frame)
{
    m_context.unregisterFrame(frame);
    if (!m_context.mainWindows().isEmpty())
        saveCurrentScheme();
}

int CHostGlobal::closeSubFrames()
{
    return CMainFrame::closeSubFrames();
}

void CHostGlobal::updateWindowTitles()
{
    const QString appName = systemConfig().getAppName();
    const QList<CMainFrame *> frames = mainFrames();
    // The place in the list decides, not a flag of the window: with the name Demo and three
    // windows the titles are Demo, then Demo[副屏] twice. The suffix goes through tr, so a loaded
    // translation can replace it.
    for (int i = 0; i < frames.size(); ++i)
        frames.at(i)->setWindowTitle(i == 0 ? appName : tr("%1[副屏]").arg(appName));
}

// --- Configuration documents ----------------------------------------------------

bool CHostGlobal::loadCustomMenuItems()
{
    return m_context.menus().loadCustomMenuItems();
}

bool CHostGlobal::loadPanelToolBox()
{
    return m_context.layouts().loadPanelToolBox();
}

bool CHostGlobal::loadViews()
{
    return m_context.templates().loadViews();
}

bool CHostGlobal::loadLayoutXml()
{
    return m_context.layouts().loadLayoutXml();
}

bool CHostGlobal::runLoaderChain(const QVector<std::function<bool()>> &loaders)
{
    // An empty list of loaders counts as success. Loaders placed after a failing one are not
    // called, so their documents stay unread.
    for (const auto &loader : loaders) {
        if (!loader())
            return false;
    }
    return true;
}

bool CHostGlobal::setCustomMenuItems(QStringList names)
{
    return m_context.menus().setCustomMenuItems(names);
}

bool CHostGlobal::saveCustomMenuItems()
{
    return m_context.menus().saveCustomMenuItems();
}

bool CHostGlobal::loadCopyItems(QJsonArray items)
{
    return m_context.templates().loadCopyItems(items);
}

QJsonObject CHostGlobal::copyObject(QString id) const
{
    return m_context.templates().copyObject(id);
}

QJsonArray CHostGlobal::copyArray(QString id) const
{
    return m_context.templates().copyArray(id);
}

QJsonObject CHostGlobal::resolveCopyObject(QJsonObject object) const
{
    return m_context.templates().resolveCopyObject(object);
}

bool CHostGlobal::saveLayoutXml()
{
    return m_context.layouts().saveLayoutXml();
}

TiXmlElement *CHostGlobal::viewElement(int id) const
{
    return m_context.layouts().viewElement(id);
}

TiXmlElement *CHostGlobal::dialogElement(int id) const
{
    return m_context.layouts().dialogElement(id);
}

bool CHostGlobal::removeViewElement(int id)
{
    return m_context.layouts().removeViewElement(id);
}

bool CHostGlobal::removeDialogElement(int id)
{
    return m_context.layouts().removeDialogElement(id);
}

bool CHostGlobal::loadToolBoxLayoutDlg()
{
    return m_context.schemes().loadToolBoxLayoutDlg();
}

// Saving needs the primary window, because the window does it; without one nothing is written.
// Loading goes straight to the scheme store instead.
void CHostGlobal::saveToolBoxLayoutDlg()
{
    if (CMainFrame *primary = mainFrame())
        primary->saveToolBoxLayoutDlg();
}

// --- Screen schemes ----------------------------------------------------------

QStringList CHostGlobal::schemeNames() const
{
    return m_context.schemes().schemeNames();
}

QJsonObject CHostGlobal::scheme(QString name) const
{
    return m_context.schemes().scheme(name);
}

QString CHostGlobal::currentSchemeName() const
{
    return m_context.schemes().currentSchemeName();
}

// The result is dropped, so the caller cannot tell whether the change was written; the user learns
// of a refused write from the message. The same holds for addScheme and removeScheme.
void CHostGlobal::setCurrentScheme(QString name)
{
    // The lambda refers to the parameter by reference, so it has to run before this method returns
    // and must not be kept for later.
    toldOverPrimary(m_context,
                    [&](CSaveFailure *failure) { return m_context.schemes().setCurrentScheme(name, failure); });
}

void CHostGlobal::addScheme(QJsonObject scheme)
{
    toldOverPrimary(m_context, [&](CSaveFailure *failure) { return m_context.schemes().addScheme(scheme, failure); });
}

void CHostGlobal::removeScheme(QString name)
{
    toldOverPrimary(m_context, [&](CSaveFailure *failure) { return m_context.schemes().removeScheme(name, failure); });
}

// Unlike the three changes above, this passes no CSaveFailure, so nothing is told over the primary
// window from here. removeMainFrame relies on it too.
void CHostGlobal::saveCurrentScheme()
{
    m_context.schemes().saveCurrentScheme();
}

void CHostGlobal::markSchemeModified()
{
    m_context.schemes().arrangementChanged(ArrangementChange::Edited);
}

bool CHostGlobal::saveSchemeFile()
{
    return m_context.schemes().saveSchemeFile();
}

bool CHostGlobal::loadSchemeConfigure()
{
    return m_context.schemes().loadSchemeConfigure();
}

PanelOpenCounts CHostGlobal::openPanelCounts() const
{
    return CMainFrame::openPanelCounts();
}

// --- View templates ----------------------------------------------------------

QJsonObject CHostGlobal::findView(const QString &label) const
{
    return m_context.templates().findView(label);
}

QJsonObject CHostGlobal::findCustomView(const QString &label) const
{
    return m_context.templates().findCustomView(label);
}

QJsonObject CHostGlobal::findLayout(int id) const
{
    return m_context.templates().findLayout(id);
}

bool CHostGlobal::hasDefaultView(const QString &label) const
{
    return m_context.templates().hasDefaultView(label);
}

bool CHostGlobal::hasCustomView(const QString &label) const
{
    return m_context.templates().hasCustomView(label);
}

bool CHostGlobal::hasLayout(int id) const
{
    return m_context.templates().hasLayout(id);
}

// Here the result does go back to the caller, in addition to the message for the user, so a caller
// need not show one of its own.
bool CHostGlobal::saveCustomViews()
{
    return toldOverPrimary(m_context,
                           [&](CSaveFailure *failure) { return m_context.templates().saveCustomViews(failure); });
}

bool CHostGlobal::saveCustomView(QJsonObject view)
{
    return toldOverPrimary(m_context,
                           [&](CSaveFailure *failure) { return m_context.templates().saveCustomView(view, failure); });
}

bool CHostGlobal::deleteCustomView(QString label, bool force)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        // The window is looked up when the change runs, not stored beforehand, so it is the one
        // that is primary at that moment.
        return m_context.templates().deleteCustomView(m_context.primaryWindowWidget(), label, force, failure);
    });
}

bool CHostGlobal::renameCustomView(QString oldLabel, QString newLabel)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        return m_context.templates().renameCustomView(m_context.primaryWindowWidget(), oldLabel, newLabel, failure);
    });
}

// newLabel is the caller's own string. The lambda captures it by reference, so that a label the
// store writes into it reaches the caller; a captured copy would lose it.
bool CHostGlobal::renameCustomViewWithDialog(QString oldLabel, QString &newLabel)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        return m_context.templates().renameCustomViewWithDialog(m_context.primaryWindowWidget(), oldLabel, newLabel,
                                                                failure);
    });
}

bool CHostGlobal::setCustomViewText(QString label, QString text)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        return m_context.templates().setCustomViewText(label, text, failure);
    });
}

bool CHostGlobal::exportCustomViews(QString label)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        return m_context.templates().exportCustomViews(m_context.primaryWindowWidget(), label, failure);
    });
}

bool CHostGlobal::exportView(QString name, QString folder, QJsonObject view)
{
    return toldOverPrimary(m_context, [&](CSaveFailure *failure) {
        return m_context.templates().exportView(m_context.primaryWindowWidget(), name, folder, view, failure);
    });
}

void CHostGlobal::recentCustomViews(QStringList &out) const
{
    m_context.templates().recentCustomViews(out);
}

// --- Translators -------------------------------------------------------------

bool CHostGlobal::loadLanguageTranslator(QString locale)
{
    // Asking for the current locale again does no work and keeps the installed translators.
    if (locale == m_locale)
        return true;
    // Qt asks the translators one after another, the last installed first. Left in place, the old
    // language would still answer for texts the new one lacks, and the two would appear mixed.
    removeTranslators();

    // For en_US this lists the files in :/QM/en_US. A folder that does not exist gives an empty
    // list, so the loop is skipped and the method returns false.
    const QFileInfoList entries = QDir(QStringLiteral(":/QM/") + locale).entryInfoList();
    QStringList names;
    for (const QFileInfo &entry : entries)
        names << entry.fileName();
    qCDebug(lcHostApp) << names;

    for (const QFileInfo &entry : entries) {
        auto *translator = new QTranslator;
        if (translator->load(entry.absoluteFilePath(), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""))) {
            const bool installed = QCoreApplication::installTranslator(translator);
            qCDebug(lcHostApp) << "installTranslator:" << entry.fileName() << installed;
            // installTranslator does not take ownership, so the list does. A translator that
            // loaded but was not installed is kept as well and is deleted with the others in
            // removeTranslators.
            m_translators.append(translator);
        } else {
            delete translator;
        }
    }
    m_locale = locale;
    // Translating one known text shows in the log whether the new language takes effect.
    qCDebug(lcHostApp) << "translate:" << locale << QCoreApplication::translate("CMainFrame", "语言");
    // One loaded file is enough: with three files of which two fail, the result is still true. The
    // list was emptied above, so it counts this locale's files only.
    return !m_translators.isEmpty();
}

void CHostGlobal::removeTranslators()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        // Each translator is taken out of the application before it is deleted, so that no lookup
        // meets a dead one.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
    // With the locale left set, the next load of the same language would return early and install
    // nothing.
    m_locale.clear();
}

// --- Trade library -----------------------------------------------------------

bool CHostGlobal::loadTradeLibrary(const QString &filePath)
{
    // The caller has to supply the absolute path, as startup does from the application's
    // directory.
    return m_context.tradeLibrary().load(filePath);
}

void CHostGlobal::unloadTradeLibrary()
{
    m_context.tradeLibrary().unload();
}

bool CHostGlobal::isWtLoaded() const
{
    return m_context.tradeLibrary().isLoaded();
}

// startup logs this text directly after a failed load, before init touches the library object
// again.
QString CHostGlobal::wtErrorString() const
{
    return m_context.tradeLibrary().errorString();
}

bool CHostGlobal::wtIsLogin()
{
    return m_context.tradeLibrary().isLogin();
}

QWidget *CHostGlobal::wtOpen(QByteArray frameId, bool flag)
{
    return m_context.tradeLibrary().open(frameId, flag);
}

QWidget *CHostGlobal::wtMainWnd(QByteArray frameId)
{
    return m_context.tradeLibrary().mainWnd(frameId);
}

QWidget *CHostGlobal::wtModule(QJsonObject config)
{
    return m_context.tradeLibrary().module(config);
}
