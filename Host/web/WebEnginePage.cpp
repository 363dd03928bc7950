/*
 * Translates between a web page and the host program in both directions. Navigations reach
 * acceptNavigationRequest, which either lets the engine load them and remembers the main frame's
 * address in m_lastUrl, or hands a parsed command to runCommand to publish on the bus, open a
 * dialog or act on the window. In the other direction, bus messages and skin changes rewrite an
 * address and load it through loadInView. Dialogs and web views are opened through the counters of
 * the Opened record, which a page passes on to the pages it opens, so one limit covers them
 * together. The channel peer has to be set before the channel topic, because the subscription is
 * made with both.
 */
#include "web/WebEnginePage.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "core/LogCategories.h"
#include "core/ModalWaits.h"
#include "core/RepeatRuns.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineExternal.h"
#include "web/WebEngineWidget.h"
#include "web/WebHelpers.h"
#include "web/WebNavigationCommand.h"
#include "web/WebQueryRewrite.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <Quillon/Quillon.h>
#include <Skin.h>
#include <SkinImplement.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointer>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>

#include <cstring>

namespace {

// This colour travels inside page addresses as digits, while CaptionColour below becomes the
// page's own background.
const QString FrameClientColour = QStringLiteral("GPCFrameClient");
const QString CaptionColour = QStringLiteral("MainFrameCaption");

// name, or "base (n).suffix" with the first n no file of the folder has: an earlier
// download is never overwritten.
QString freeFileName(const QDir &folder, const QString &name)
{
    if (!folder.exists(name))
        return name;
    // Only the last suffix is split off: "report.tar.gz" has the suffix ".gz" and the base
    // "report.tar", so the first candidate is "report.tar (1).gz". A name without a suffix, such
    // as "README", becomes "README (1)".
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - suffix.size());
    for (int n = 1;; ++n) {
        QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!folder.exists(candidate))
            return candidate;
    }
}

} // namespace

// Dialogs and web views are counted apart, so a page at its dialog limit can still open web views.
struct CWebEnginePage::Opened
{
    struct Count
    {
        // A QPointer turns null when its widget is destroyed, so nobody has to report a closed
        // one. A widget that is closed but not yet destroyed still counts.
        QList<QPointer<QWidget>> opened;
        CRepeatedWarning refusals{QStringLiteral("web page")};

        // What make returns, counted; null, without calling make, at the limit. The refusals
        // until one opens again are one run of repeats.
        QWidget *open(int limit, const QString &what, const std::function<QWidget *()> &make)
        {
            // The destroyed widgets have to leave the list before its size is compared. With a
            // limit of 4 and four live entries a fifth is refused; once one of them is destroyed
            // the list shrinks to 3 and make is called again.
            opened.removeAll(nullptr);
            if (opened.size() >= limit) {
                HOST_REPEATED_WARNING(
                    refusals,
                    QStringLiteral("web page: %1 refused, %2 %1s of the page are open").arg(what).arg(opened.size()));
                return nullptr;
            }
            QWidget *widget = make();
            // A null from make takes no place in the count and leaves the run of refusals open.
            if (widget) {
                opened.append(widget);
                refusals.endRuns();
            }
            return widget;
        }
    };
    Count dialogs;
    Count webViews;
};

// The cast selects the constructor that takes a parent, since a bare nullptr would also fit the
// one taking a profile. The page therefore uses the default profile, which it shares with other
// pages, and has no QObject parent to delete it.
CWebEnginePage::CWebEnginePage(CWebEngineWidget *view)
    : QWebEnginePage(static_cast<QObject *>(nullptr))
    , m_view(view)
    , m_skin(QuillonSkin::CSkinImplement::GetIt())
    , m_opened(std::make_shared<Opened>())
{
    m_external = new CWebEngineExternal(this);
    m_endPoint.connect(QCoreApplication::applicationDirPath());

    connect(this, &QWebEnginePage::renderProcessTerminated, this, &CWebEnginePage::onRenderProcessTerminated);
    QObject::connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this,
                     [this](const QByteArray &topic, const QByteArray &payload) { onEndPointMessage(topic, payload); });
    connect(profile(), &QWebEngineProfile::downloadRequested, this, &CWebEnginePage::onDownloadRequested);
    // The skin may be null; the page then works without following skin changes.
    if (m_skin)
        connect(m_skin, &QuillonSkin::CSkinImplement::skinChanged, this, &CWebEnginePage::onSkinChanged);
}

CWebEnginePage::~CWebEnginePage()
{
    // The bus connection ends first, then the bridge object goes. Deleting the bridge here means
    // that members such as m_endPoint and m_warnings still exist while it is destroyed.
    m_endPoint.disconnect();
    delete m_external;
    m_external = nullptr;
    QuillonSkin::CSkinImplement::ReleaseIt(m_skin);
    m_skin = nullptr;
}

QString CWebEnginePage::frameClientDigits()
{
    return CWebQueryRewrite::colourDigits(QuillonSkin::CSkin::Instance().GetColor(FrameClientColour));
}

void CWebEnginePage::loadInView(const QUrl &url)
{
    // The view's own load is preferred; a page built without a view loads the address itself.
    if (m_view)
        m_view->load(url);
    else
        load(url);
}

// --- Web functions ----------------------------------------------------------------

void CWebEnginePage::setWebFunction(const QString &name)
{
    const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(name);
    // A lookup that yields no address leaves the previous web function in place and loads nothing.
    if (info.url.empty())
        return;
    m_webFunction = info;
    reloadWebFunction();
}

void CWebEnginePage::reloadWebFunction()
{
    if (!hasWebFunction())
        return;
    QUrl url;
    // The address is derived again from the kept web function, not from m_lastUrl, so rewrites
    // made to the current address since then are not carried over.
    Quillon::ParseWebUrl(m_webFunction, url);
    loadInView(url);
}

// --- Bus ---------------------------------------------------------------------------

bool CWebEnginePage::setStockPeer(const QByteArray &peer)
{
    m_stockPeer = peer;
    // This is the topic that onEndPointMessage pairs with the command "NowStock".
    m_endPoint.subscribe(peer, QByteArrayLiteral("Stock"));
    return true;
}

// Only stores the peer. setChannelTopic subscribes and unsubscribes with the peer held at that
// moment, so set the peer first and clear the topic before changing it.
bool CWebEnginePage::setChannelPeer(const QByteArray &peer)
{
    m_channelPeer = peer;
    return true;
}

bool CWebEnginePage::setChannelTopic(const QByteArray &topic)
{
    // The old topic is left before the new one is looked at, so a failed or empty change ends with
    // no topic instead of the old one.
    if (!m_channelTopic.isEmpty()) {
        m_endPoint.unsubscribe(m_channelPeer, m_channelTopic);
        m_channelTopic.clear();
    }
    // An empty topic is the way to leave the channel; the answer is false because nothing is
    // subscribed afterwards.
    if (topic.isEmpty())
        return false;
    if (!m_endPoint.subscribe(m_channelPeer, topic))
        return false;
    // Stored only after the subscription succeeded: publish and onEndPointMessage take a non-empty
    // topic to mean that the channel is in use.
    m_channelTopic = topic;
    return true;
}

void CWebEnginePage::publish(const QJsonObject &message)
{
    if (m_channelTopic.isEmpty())
        return;
    m_endPoint.sendMessage(m_channelPeer, m_channelTopic, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CWebEnginePage::setExternVisible(bool visible)
{
    m_externVisible = visible;
    if (m_view)
        m_view->setVisible(visible);
    // Announced on each call, even when the value is the same as before; listeners must expect
    // repeats.
    publish(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("StockExternVisibleChanged")},
                        {QStringLiteral("visible"), visible},
                        {QStringLiteral("sender"), m_view ? m_view->objectName() : QString()}});
}

void CWebEnginePage::switchStockExtern(int functional)
{
    // 1 flips the state, while 2 to 10 set it to visible whatever it was: a hidden view that
    // receives 5 is shown. A message without "functional" arrives as 0 and changes nothing.
    if (functional == 1)
        m_externVisible = !m_externVisible;
    else if (functional >= 2 && functional <= 10)
        m_externVisible = true;
    else
        return;
    setExternVisible(m_externVisible);
}

void CWebEnginePage::onEndPointMessage(const QByteArray &topic, const QByteArray &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    // Payloads that are not a JSON object are dropped, broken JSON included.
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    const QString cmd = message.value(QStringLiteral("cmd")).toString();

    // The test for an empty topic keeps a message with an empty topic from matching a channel that
    // was never assigned.
    if (!m_channelTopic.isEmpty() && topic == m_channelTopic) {
        const QString sender = message.value(QStringLiteral("sender")).toString();
        // The view's "__event__" property lists the senders it follows. Without a view the list is
        // empty, so channel messages are ignored.
        const QStringList listened = m_view ? m_view->property("__event__").toStringList() : QStringList();
        if (!listened.contains(sender))
            return;
        if (cmd == QLatin1String("WebUrlChange")) {
            loadInView(CWebQueryRewrite::webUrlChange(m_lastUrl, message.value(QStringLiteral("info")).toString(),
                                                      frameClientDigits()));
        } else if (cmd == QLatin1String("SwitchStockExtern")) {
            switchStockExtern(message.value(QStringLiteral("functional")).toInt(0));
        }
        // Returns for unknown commands too: a message on the channel's topic never falls through
        // to the stock handling, even if that topic is itself called "Stock".
        return;
    }
    if (topic == "Stock" && cmd == QLatin1String("NowStock")) {
        const QUrl current = url();
        // Before anything is loaded there is no address whose stock could be replaced.
        if (current.isEmpty())
            return;
        // Stays false when the rewrite alters nothing, which spares the page a reload for a stock
        // it already shows.
        bool changed = false;
        const QUrl next =
            CWebQueryRewrite::stockChange(current, message.value(QStringLiteral("code")).toString(), &changed);
        if (changed)
            loadInView(next);
    }
}

// --- Navigation ----------------------------------------------------------------------

bool CWebEnginePage::acceptNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    qCDebug(lcHostWeb) << this << " start to navigate new url:" << url;
    const bool popup = m_view && m_view->isPopup();
    const CWebNavigationCommand command = CWebNavigationCommand::parse(url, popup, frameClientDigits());
    // Any kind other than Load is carried out or dropped here, and false tells the engine not to
    // navigate. The current page stays in place while its command runs.
    if (command.kind != CWebNavigationCommand::Load) {
        runCommand(command);
        return false;
    }
    // A sub-frame's address is not the page's: the colour and "info" rewrites reload the view.
    if (isMainFrame)
        m_lastUrl = command.url;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

// Carries out a parsed command. The stock and address commands go out as bus messages signed with
// the view's object name, which receiving pages compare with their "__event__" list; the window
// commands go to runWindowCommand.
void CWebEnginePage::runCommand(const CWebNavigationCommand &command)
{
    const QString sender = m_view ? m_view->objectName() : QString();
    switch (command.kind) {
    case CWebNavigationCommand::PopupPage:
    case CWebNavigationCommand::NoticePopup: {
        qCDebug(lcHostWeb) << this << " popup web dlg:" << command.url << ",w=" << command.width
                           << ",h=" << command.height << ",title=" << command.title;
        // A PopupPage dialog gets the view as its parent, a NoticePopup dialog gets none. Both
        // count towards the page's dialog limit, so the call may open nothing.
        openPopupDialog(command.kind == CWebNavigationCommand::PopupPage ? m_view : nullptr, command.url, command.title,
                        command.width, command.height);
        break;
    }
    case CWebNavigationCommand::StockChanged:
        publish(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("StockChanged")},
                            {QStringLiteral("stock"), stockToJson(qint16(command.market), command.code)},
                            {QStringLiteral("sender"), sender}});
        break;
    case CWebNavigationCommand::SwitchView: sendSwitchView(command.market, command.code); break;
    case CWebNavigationCommand::WebUrlChange:
        // One command carries two addresses for two listeners, told apart by the sender's suffix.
        // If the view is named "list", a page listening for "list_1" loads info1 and one listening
        // for "list_2" loads info2.
        publish(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("WebUrlChange")},
                            {QStringLiteral("info"), command.info1},
                            {QStringLiteral("sender"), sender + QStringLiteral("_1")}});
        publish(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("WebUrlChange")},
                            {QStringLiteral("info"), command.info2},
                            {QStringLiteral("sender"), sender + QStringLiteral("_2")}});
        break;
    case CWebNavigationCommand::WindowClose:
    case CWebNavigationCommand::WindowMaximize:
    case CWebNavigationCommand::WindowMinimize:
    case CWebNavigationCommand::WindowMove:
    case CWebNavigationCommand::WindowResize: runWindowCommand(command); break;
    // Load is kept from here by acceptNavigationRequest, and for Refuse the false returned there
    // is already the whole effect.
    case CWebNavigationCommand::Load:
    case CWebNavigationCommand::Refuse: break;
    }
}

void CWebEnginePage::runWindowCommand(const CWebNavigationCommand &command)
{
    if (!m_view)
        return;
    // The page closes its view or window by itself: under a waiting box that may return into
    // it, the close follows the answer.
    if (command.kind == CWebNavigationCommand::WindowClose && CHostContext::instance().modalWaits().isWaiting()) {
        // The command is captured by copy, because the reference does not outlive the current
        // navigation request. The deferred call starts again from the top, so the view and the
        // waiting state are tested anew.
        CHostContext::instance().modalWaits().afterWaits(this, [this, command] { runWindowCommand(command); });
        return;
    }
    // An embedded view obeys only the close command, and only inside a container. Its window() is
    // the window that holds it, so maximizing or moving that would act on more than the page.
    if (!m_view->isPopup()) {
        CAbstractViewContainer *container = m_view->container();
        if (command.kind == CWebNavigationCommand::WindowClose && container) {
            // The container lets go of the view before it closes. Deletion is deferred because
            // this code can be running inside a call from that view's own page.
            container->removeView(m_view);
            m_view->close();
            m_view->deleteLater();
        }
        return;
    }
    QWidget *window = m_view->window();
    switch (command.kind) {
    case CWebNavigationCommand::WindowClose: window->close(); break;
    case CWebNavigationCommand::WindowMaximize: window->showMaximized(); break;
    case CWebNavigationCommand::WindowMinimize: window->showMinimized(); break;
    case CWebNavigationCommand::WindowMove:
        window->move(pageWindowPosition(window, command.position.x(), command.position.y()));
        break;
    case CWebNavigationCommand::WindowResize:
        window->resize(pageWindowSize(window, command.size.width(), command.size.height()));
        break;
    default: break;
    }
}

void CWebEnginePage::sendSwitchView(int market, const QString &code)
{
    Quillon::tagCodeWithName stock;
    stock.setcode = std::int8_t(market);
    // The cut bounds the copy below: a code of 40 characters is shortened to 32 bytes, one of 6
    // copies 6 bytes and leaves the rest of stock.code as it was constructed.
    const QByteArray bytes = code.toLatin1().left(32);
    std::memcpy(stock.code, bytes.constData(), size_t(bytes.size()));
    const QVector<Quillon::tagCodeWithName> range = Quillon::FilterStockCode(stock);

    QJsonArray attrs;
    // The message carries the chosen stock first and then the list that FilterStockCode derives
    // from it.
    attrs.append(panelAttributeToJson(Quillon::PanelAttrStock, stockToJson(qint16(market), code)));
    attrs.append(panelAttributeToJson(Quillon::PanelAttrStockList, stockListToJson(range)));
    const QJsonObject message{{QStringLiteral("type"), 2}, {QStringLiteral("attrs"), attrs}};
    // Goes to the stock peer, not to the channel, so it is sent even when no channel topic is
    // assigned.
    m_endPoint.sendMessage(m_stockPeer, QByteArrayLiteral("SwitchView"),
                           QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// --- Dialogs ---------------------------------------------------------------------------

CWebEngineDialog *CWebEnginePage::openDialog(const std::function<CWebEngineDialog *()> &open)
{
    // The downcast is valid because open can return nothing but a CWebEngineDialog or null, and
    // null stays null.
    auto *dialog =
        static_cast<CWebEngineDialog *>(m_opened->dialogs.open(MaxOpenDialogs, QStringLiteral("dialog"), open));
    if (dialog)
        shareOpened(dialog->webView());
    return dialog;
}

CWebEngineDialog *CWebEnginePage::openPopupDialog(QWidget *parent, const QUrl &url, const QString &title, int width,
                                                  int height)
{
    CAbstractViewContainer *container = m_view ? m_view->container() : nullptr;
    // Capturing by reference is sound here: openDialog calls the function before it returns or not
    // at all, so the parameters are still alive.
    return openDialog([&]() { return openWebDialog(parent, container, url, title, width, height, true, m_warnings); });
}

QWidget *CWebEnginePage::openWebView(const std::function<QWidget *()> &open)
{
    QWidget *view = m_opened->webViews.open(MaxOpenWebViews, QStringLiteral("web view"), open);
    // The cast gives null for a refused view and for a widget of another type; shareOpened ignores
    // null.
    shareOpened(qobject_cast<CWebEngineWidget *>(view));
    return view;
}

// Replaces the record the new page created in its constructor. If page A opens dialog B and B
// opens dialog C, both dialogs stand in one list, and the three pages together reach the limit of
// 4.
void CWebEnginePage::shareOpened(CWebEngineWidget *view)
{
    // Else a page that opens itself would open the limit, each of those as many, and so on.
    if (view && view->webPage())
        view->webPage()->m_opened = m_opened;
}

// --- Skin, script dialogs, render process, downloads ------------------------------

void CWebEnginePage::onSkinChanged()
{
    // Without a change the page is not reloaded, which would throw away its current state; the
    // background below is set either way.
    bool changed = false;
    const QUrl next =
        CWebQueryRewrite::skinChange(m_lastUrl, QuillonSkin::CSkin::Instance().GetColor(FrameClientColour), &changed);
    // Both colour items are rewritten together and loaded once.
    if (changed)
        loadInView(next);
    if (m_skin)
        setBackgroundColor(m_skin->GetColor(CaptionColour));
}

void CWebEnginePage::javaScriptAlert(const QUrl &, const QString &msg)
{
    CMessageBox::showMessageWithTitle(m_view, CMessageBox::NoIcon, msg,
                                      CHostContext::instance().systemConfig().getAppName(), QMessageBox::Ok);
}

bool CWebEnginePage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    // Any answer other than Ok is reported to the script as false.
    return CMessageBox::showMessageWithTitle(m_view, CMessageBox::NoIcon, msg,
                                             CHostContext::instance().systemConfig().getAppName(),
                                             QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool CWebEnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                      QString *result)
{
    CInputName dialog(m_view);
    dialog.setInfo(securityOrigin.toDisplayString(), msg, defaultValue);
    // Run through modalWaits, the same object runWindowCommand asks before closing, so that a
    // close requested by the page waits for the answer.
    if (CHostContext::instance().modalWaits().exec(dialog) != QDialog::Accepted)
        return false;
    // The result is written only on acceptance; after a cancel the caller's string is untouched.
    if (result)
        *result = dialog.text();
    return true;
}

QStringList CWebEnginePage::chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                                        const QStringList &acceptedMimeTypes)
{
    // The scope must be a named variable: it lasts until the function returns and so spans the
    // engine's dialog, where an unnamed temporary would end at once.
    const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

void CWebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                              int lineNumber, const QString &sourceID)
{
    // The engine's own category and levels, as its default logs them; warnings and errors
    // through the page's warnings: a page's script can write them in a loop.
    static const QLoggingCategory category("js", QtWarningMsg);
    // With the category's threshold at warnings, info messages are off unless a logging rule
    // enables them. Any level other than info and warning is treated as critical.
    const bool enabled = level == InfoMessageLevel      ? category.isInfoEnabled()
                         : level == WarningMessageLevel ? category.isWarningEnabled()
                                                        : category.isCriticalEnabled();
    if (!enabled)
        return;
    // Both the message and its source are cut, since a script controls their length: of 2000
    // characters the first 512 remain.
    const QString text = QStringLiteral("script console: %1 (%2:%3)")
                             .arg(message.left(MaxConsoleMessageLength), sourceID.left(MaxConsoleMessageLength))
                             .arg(lineNumber);
    if (level == InfoMessageLevel)
        qCInfo(category).noquote() << text;
    else
        m_warnings.warn(CRepeatedWarning::Place{QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC,
                                                category.categoryName()},
                        text);
}

void CWebEnginePage::onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    // valueToKey returns null for a value the enum does not name, hence the "?" below.
    const char *statusName =
        QMetaEnum::fromType<QWebEnginePage::RenderProcessTerminationStatus>().valueToKey(int(status));
    qCDebug(lcHostWeb).noquote() << QStringLiteral("onRenderProcessTerminated():terminationStatus=")
                                        + QLatin1String(statusName ? statusName : "?") + QStringLiteral(",exitCode=")
                                        + QString::number(exitCode);
    // A monotonic clock keeps the window correct when the system time is changed.
    const qint64 now = CRepeatRuns::monotonicMs();
    // Times are appended in order, so the oldest is first and the loop can stop at the first one
    // younger than 60 seconds.
    while (!m_crashTimes.isEmpty() && now - m_crashTimes.first() >= qint64(CrashWindowSeconds) * 1000)
        m_crashTimes.removeFirst();
    // Crashes at 0, 5 and 10 seconds each reload the page. One at 15 finds three entries, warns
    // and becomes the fourth; one at 20 finds four and returns silently. If the next comes at 66,
    // only 10 and 15 are left and the page reloads again.
    if (m_crashTimes.size() >= MaxCrashReloads) {
        if (m_crashTimes.size() == MaxCrashReloads) {
            qWarning().noquote() << "web page: render process keeps ending, not reloading";
            // Counted once, so the warning is not repeated within the window.
            m_crashTimes.append(now);
        }
        return;
    }
    m_crashTimes.append(now);
    if (m_view)
        m_view->reload();
    else
        triggerAction(QWebEnginePage::Reload);
}

void CWebEnginePage::onDownloadRequested(QWebEngineDownloadItem *item)
{
    // Every page hears the shared profile; the first takes the download.
    if (!item || item->state() != QWebEngineDownloadItem::DownloadRequested)
        return;
    qCDebug(lcHostWeb) << "onDownloadRequested():item=" << item->url();
    // A suggested name with folder steps ("../../x") would move the directory the
    // engine proposes: the file goes to the default download folder under Qt's
    // sanitised name, and is never opened or run.
    const QDir folder(profile()->downloadPath());
    // Folder and name have to be set before accept, as the engine ignores changes to them
    // afterwards.
    item->setDownloadDirectory(folder.path());
    // fileName() keeps only the part after the last slash. If "report.pdf" is already in the
    // folder, the download becomes "report (1).pdf".
    item->setDownloadFileName(freeFileName(folder, QFileInfo(item->downloadFileName()).fileName()));
    // Accepting moves the item out of the DownloadRequested state, which is what makes the
    // handlers of the other pages return at the top.
    item->accept();
}
