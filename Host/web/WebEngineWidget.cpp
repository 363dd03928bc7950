/*
 * Sets up the shared web engine profile once per process, then builds web views on it and passes
 * their work on to the page, the container and the keyboard wizard. The constructor runs the setup
 * first, creates the page, publishes the page's bridge object through a web channel and hooks up
 * the wizard; the destructor takes these apart in a fixed order. Configuration and bus peers go
 * straight to the page. New windows are requested through the page, which receives a callback that
 * creates them. What the user picks in the wizard comes back as JSON and becomes a view, a dialog
 * or a stock announcement.
 */
#include "web/WebEngineWidget.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/JsonConvert.h"
#include "core/LogCategories.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEnginePage.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebHostSettings.h"
#include "widgets/KeyGuyDialog.h"

#include <Quillon/Quillon.h>
#include <SkinImplement.h>

#include <QContextMenuEvent>
#include <QDebug>
#include <QDialog>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWebChannel>
#include <QWebEngineContextMenuData>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlScheme>

// Kept at global scope because Q_INIT_RESOURCE declares an external function and so cannot be used
// inside a namespace.
static void registerWebResources()
{
    Q_INIT_RESOURCE(web);
}

namespace {

// Both values belong to the process, not to a view: later views find the flag set and share the
// port chosen for the first setup.
bool g_engineSetUp = false;
quint16 g_debuggingPort = 0;

// The page side of the bridge: Qt's channel client, then the program's connector.
QString injectedScriptSource()
{
    // The connector is required and the channel client is not: without init.js the result is empty
    // and setUpEngine injects nothing, while without qwebchannel.js the connector is returned
    // alone. The client's text goes first so that its definitions exist when the connector runs,
    // and the newline keeps its last line from merging with the connector's first.
    QFile init(QStringLiteral(":/res/init.js"));
    if (!init.open(QIODevice::ReadOnly))
        return QString();
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QByteArray source;
    if (client.open(QIODevice::ReadOnly))
        source = client.readAll() + '\n';
    source += init.readAll();
    return QString::fromUtf8(source);
}

} // namespace

void CWebEngineWidget::setUpEngine(const void *seed)
{
    if (g_engineSetUp)
        return;
    // Set before the work rather than after it, so the setup is not started a second time whatever
    // happens further down.
    g_engineSetUp = true;
    // Has to precede injectedScriptSource, which reads its scripts from resource paths.
    registerWebResources();

    // Before the profile is first used: the engine reads the variable when it starts.
    const CWebHostSettings settings = CWebHostSettings::load(CWebEngineUrlSchemeHandler::programDir());
    // Logged here because this part runs once per process; code that asks for tokens repeatedly
    // has to limit its own logging.
    if (!settings.tokenProblem().isEmpty())
        qWarning().noquote() << settings.tokenProblem();
    if (settings.remoteDebugging()) {
        // The remainder is 0 to 9999, so the port lies between 1024 and 11023, above the
        // privileged range and within quint16. A seed address of 74565, for example, leaves 4565
        // and gives port 5589. Another seed may give the same port, so it is not guaranteed to be
        // free.
        g_debuggingPort = quint16(1024 + reinterpret_cast<quintptr>(seed) % 10000);
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray::number(g_debuggingPort));
        qCDebug(lcHostWeb).noquote() << QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING:port=")
                                            + QString::number(g_debuggingPort);
    } else {
        // Only the program's setting turns debugging on, not an inherited environment.
        qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    }

    QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
    const QString source = injectedScriptSource();
    // Empty means that init.js could not be opened; pages then load without the injected bridge
    // script.
    if (!source.isEmpty()) {
        QWebEngineScript script;
        script.setName(QStringLiteral("init.js"));
        // Document creation comes before the page's own scripts run, and the main world is the one
        // those scripts live in. With a later point or an isolated world they could not rely on
        // finding the bridge objects.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        // Frames of other sites inside a page are not given the bridge.
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        profile->scripts()->insert(script);
    }
    // Cached responses stay in memory and are gone when the process ends.
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);

    // A scheme that already has a handler keeps it, so installing here does not replace one set by
    // other code. Each scheme gets a handler instance of its own.
    for (const QByteArray &name : CWebEngineUrlSchemeHandler::schemeNames()) {
        // Schemes are declared before the application exists; a process that did
        // not (a test without pages of its own) serves none of them.
        if (QWebEngineUrlScheme::schemeByName(name).name().isEmpty()) {
            qCDebug(lcHostWeb) << "web scheme not declared, no handler:" << name;
            continue;
        }
        // The profile does not own its handlers: they go with it as its children.
        if (!profile->urlSchemeHandler(name))
            profile->installUrlSchemeHandler(name, new CWebEngineUrlSchemeHandler(profile));
    }
}

quint16 CWebEngineWidget::remoteDebuggingPort()
{
    return g_debuggingPort;
}

CWebEngineWidget::CWebEngineWidget(QWidget *parent, CAbstractViewContainer *container, bool popup, bool keyGuy)
    : QWebEngineView(parent)
{
    // Comes before the page is created, so that the script and the scheme handlers are on the
    // default profile when the page starts to use it.
    setUpEngine(this);
    m_container = container;
    m_popup = popup;
    m_parentWidget = parent;
    m_keyGuyEnabled = keyGuy;

    m_page = new CWebEnginePage(this);
    // The skin object is obtained with GetIt and must be handed back with ReleaseIt, so keep both
    // calls in the same block. Without a skin the page keeps its default background.
    if (QuillonSkin::CSkinImplement *skin = QuillonSkin::CSkinImplement::GetIt()) {
        m_page->setBackgroundColor(skin->GetColor(QStringLiteral("MainFrameCaption")));
        QuillonSkin::CSkinImplement::ReleaseIt(skin);
    }
    // Created without a parent, so the destructor has to delete it. The bridge is registered
    // before the page gets the channel, so a page script that connects finds "external" already
    // published.
    m_channel = new QWebChannel;
    m_channel->registerObject(QStringLiteral("external"), m_page->external());
    m_page->setWebChannel(m_channel);
    setPage(m_page);

    if (parent)
        resize(parent->size());
    m_keyGuyDialog = new CKeyGuyDialog(this);
    connect(m_keyGuyDialog, &CKeyGuyDialog::keyguyFinished, this, &CWebEngineWidget::onKeyGuyFinished);
}

CWebEngineWidget::~CWebEngineWidget()
{
    // The wizard and the page are children of this widget and would otherwise be deleted by the
    // base class, after the channel. Deleting them here fixes the order, and clearing the pointers
    // lets later code, such as setExternVisible, see that they are gone.
    delete m_keyGuyDialog;
    m_keyGuyDialog = nullptr;
    // The engine keeps a plain pointer to the page's channel: the page goes first.
    delete m_page;
    m_page = nullptr;
    delete m_channel;
    m_channel = nullptr;
    // The container is held by a QPointer, which turns null if the container was destroyed first;
    // the view then has nothing to leave.
    if (m_container)
        m_container->removeView(this);
}

CAbstractViewContainer *CWebEngineWidget::container() const
{
    return m_container;
}

void CWebEngineWidget::setContainer(CAbstractViewContainer *container)
{
    m_container = container;
}

bool CWebEngineWidget::applyConfig(const QJsonObject &config)
{
    // "web" wins when both keys are present, and "url" is then ignored. With neither, the current
    // page stays. The title is handled separately, so a configuration holding only a title renames
    // the view without loading anything. The result is true in every case.
    if (config.contains(QStringLiteral("web")))
        m_page->setWebFunction(config.value(QStringLiteral("web")).toString());
    else if (config.contains(QStringLiteral("url")))
        load(QUrl(config.value(QStringLiteral("url")).toString(), QUrl::TolerantMode));
    if (config.contains(QStringLiteral("title"))) {
        m_title = config.value(QStringLiteral("title")).toString();
        setWindowTitle(m_title);
    }
    return true;
}

// --- Bus peers ---------------------------------------------------------------------

bool CWebEngineWidget::setStockPeer(const QByteArray &peer)
{
    return m_page->setStockPeer(peer);
}

bool CWebEngineWidget::setChannelPeer(const QByteArray &peer)
{
    return m_page->setChannelPeer(peer);
}

bool CWebEngineWidget::setChannelTopic(const QByteArray &topic)
{
    return m_page->setChannelTopic(topic);
}

QByteArray CWebEngineWidget::stockPeer() const
{
    return m_page->stockPeer();
}

QByteArray CWebEngineWidget::channelPeer() const
{
    return m_page->channelPeer();
}

QByteArray CWebEngineWidget::channelTopic() const
{
    return m_page->channelTopic();
}

void CWebEngineWidget::setExternVisible(bool visible)
{
    // The page pointer is null once the destructor has deleted the page, hence the test.
    if (m_page)
        m_page->setExternVisible(visible);
}

// --- Windows and menus -------------------------------------------------------------

QWebEngineView *CWebEngineWidget::createWindow(QWebEnginePage::WebWindowType type)
{
    // A pop-up view opens a dialog for every window type, even when the page asked for a tab. The
    // page receives a callback instead of a finished dialog, so nothing is built when it refuses
    // the request.
    if (m_popup || type == QWebEnginePage::WebDialog) {
        CWebEngineDialog *dialog = m_page->openDialog([this]() {
            auto *opened = new CWebEngineDialog(this, m_container);
            opened->setAttribute(Qt::WA_DeleteOnClose);
            opened->show();
            return opened;
        });
        // Null: the engine opens no window.
        return dialog ? dialog->webView() : nullptr;
    }
    if (m_container) {
        const bool front = type != QWebEnginePage::WebBrowserBackgroundTab;
        // The cast gives null both when the page refuses and when the container returns a widget
        // that is not a web view; either way control falls through to the base class.
        if (auto *view = qobject_cast<QWebEngineView *>(
                m_page->openWebView([this, front]() { return m_container->openWebView(QJsonObject(), front); })))
            return view;
    }
    // Refused or without a container: the base makes none, and the engine opens no window.
    return QWebEngineView::createWindow(type);
}

QList<QWebEnginePage::WebAction> CWebEngineWidget::contextMenuActions(bool onMedia, bool editable, bool onLink,
                                                                      bool hasSelection)
{
    using Page = QWebEnginePage;
    // The tests run from the strongest context to the weakest and the first match decides. A link
    // with selected text therefore gets the link actions, and selected text in an input field gets
    // the editing actions. The empty list for media means no menu at all, unlike the last line,
    // which serves a plain spot on the page.
    if (onMedia)
        return {};
    if (editable)
        return {Page::Undo, Page::Redo,  Page::NoWebAction,        Page::Cut,
                Page::Copy, Page::Paste, Page::PasteAndMatchStyle, Page::SelectAll};
    if (onLink)
        return {Page::OpenLinkInNewTab, Page::OpenLinkInThisWindow, Page::OpenLinkInNewWindow,
                Page::NoWebAction,      Page::DownloadLinkToDisk,   Page::CopyLinkToClipboard};
    if (hasSelection)
        return {Page::Copy};
    return {Page::Back, Page::Forward, Page::Reload, Page::SavePage};
}

void CWebEngineWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const QWebEngineContextMenuData menuData = page()->contextMenuData();
    const QList<QWebEnginePage::WebAction> actions = contextMenuActions(
        menuData.mediaType() != QWebEngineContextMenuData::MediaTypeNone, menuData.isContentEditable(),
        !menuData.linkText().isEmpty(), !menuData.selectedText().isEmpty());
    if (actions.isEmpty())
        return;
    // popup returns at once, so the menu must outlive this method. It is deleted with deleteLater
    // when it hides, because the chosen action may still have to be delivered at that moment.
    auto *menu = new QMenu(this);
    for (QWebEnginePage::WebAction action : actions) {
        if (action == QWebEnginePage::NoWebAction)
            menu->addSeparator();
        else
            menu->addAction(page()->action(action));
    }
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(event->globalPos());
}

void CWebEngineWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// --- Keyboard wizard -----------------------------------------------------------------

bool CWebEngineWidget::filterKeyGuyEvent(QEvent *event)
{
    // While the wizard is disabled the event is not even shown to it, and false leaves the event
    // to the normal handling.
    return m_keyGuyEnabled && handleKeyGuyInput(event);
}

bool CWebEngineWidget::handleKeyGuyInput(QEvent *event)
{
    return m_keyGuyDialog->showForTyping(event);
}

void CWebEngineWidget::onKeyGuyFinished(const QJsonObject &content)
{
    switch (content.value(QStringLiteral("content_type")).toInt(0)) {
    case KeyGuyContentType::Command: {
        Quillon::ViewCommand command;
        jsonToViewCommand(content, command);
        // These two command types are dropped on purpose along with the case of no container: the
        // wizard can deliver them, but this view opens nothing for them.
        if (!m_container || command.type == ViewCommandType::F10 || command.type == ViewCommandType::MarketBoard)
            return;
        // A layout dialog runs modally through the host's modal waits instead of becoming a view
        // of the container. If the container returns null or something other than a QDialog,
        // nothing is run.
        if (command.type == ViewCommandType::LayoutDialog) {
            if (auto *dialog = qobject_cast<QDialog *>(m_container->openLayoutDialog(command.param1, {})))
                CHostContext::instance().modalWaits().exec(*dialog);
        } else {
            m_container->openView(command);
        }
        return;
    }
    case KeyGuyContentType::FreeContent: {
        if (!m_container)
            return;
        Quillon::ViewCommand chart;
        // The chart view that shows a wizard's content.
        chart.type = ViewCommandType::Chart;
        chart.param1 = 300;
        chart.param2 = 4;
        // The chart has to exist before it can receive the wizard's content, which it gets as a
        // panel attribute. If no view was opened, the content is dropped.
        if (QWidget *view = m_container->openView(chart)) {
            PanelAttributes attributes;
            attributes.insert(Quillon::PanelAttrContent, content);
            m_container->setViewPanelAttributes(view, attributes);
        }
        return;
    }
    case KeyGuyContentType::Stock: {
        // Needs no container. The JSON is read over the host's empty stock, and the stock is
        // announced before the page reloads its web function, so the reload comes after the
        // change.
        Quillon::tagCodeWithName stock = CHostContext::instance().emptyStock();
        jsonToStock(content, stock);
        Quillon::VisitStock(stock);
        m_page->reloadWebFunction();
        return;
    }
    case KeyGuyContentType::ViewType: {
        if (!m_container)
            return;
        Quillon::ViewCommand command;
        command.type = ViewCommandType::StockGroupList;
        // Going through QVariant accepts the number as text too: "12" gives 12, where the JSON
        // value's own toInt would give 0. A missing key gives 0.
        command.param1 = content.value(QStringLiteral("whichType")).toVariant().toInt();
        command.param2 = 14;
        command.param3 = 2;
        m_container->openView(command);
        return;
    }
    default: return;
    }
}
