/*
 * Carries out what a page's scripts ask of the host. A slot logs its call, checks trust where it
 * needs to, turns stock text into a framework stock, and then acts on the page's view, its
 * container, the main window or the Quillon library. Trust is not stored: isTrusted() works it out
 * from the page's present address at each check, so a page that navigates elsewhere gains or loses
 * it at once. The view is likewise looked up through the page again for each use, and a null view
 * ends the work quietly.
 */
#include "web/WebEngineExternal.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"
#include "core/LogCategories.h"
#include "core/RepeatedWarning.h"
#include "core/WindowHelper.h"
#include "web/WebEnginePage.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"
#include "web/WebHelpers.h"
#include "web/WebHostSettings.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QTimer>

namespace {

// Page text quoted in a warning is cut: the log is no place for a page's payloads.
QString quoted(const QString &text)
{
    constexpr int Limit = 64;
    return text.size() <= Limit ? text : text.left(Limit) + QStringLiteral("...");
}

void debugLine(const QString &line)
{
    qCDebug(lcHostWeb).noquote() << line;
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Accepts text whose top level is a JSON object; an array, broken text or empty text gives false
// and leaves the caller's object as it was.
bool parseObject(const QString &text, QJsonObject &object)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return false;
    object = document.object();
    return true;
}

// A stock text the framework knows; false (with the slot's warning, through the page's
// warnings: a page calls these in loops) otherwise.
bool knownStock(const QString &text, const char *slot, Quillon::tagCodeWithName &stock, CRepeatedWarning &warnings,
                bool *wasObject = nullptr)
{
    QJsonObject object;
    const bool isObject = parseObject(text, object);
    if (wasObject)
        *wasObject = isObject;
    // Text that is no JSON object is turned down without a warning, and the caller's stock keeps
    // its value.
    if (!isObject)
        return false;
    const Quillon::tagCodeWithName &empty = CHostContext::instance().emptyStock();
    // Starting from the empty stock makes the test below work: if the object sets nothing that
    // counts, the result still equals the empty one. The caller's stock is then overwritten
    // although the answer is false.
    stock = empty;
    jsonToStock(object, stock);
    if (stock == empty) {
        HOST_REPEATED_WARNING(warnings, QStringLiteral("invalid stock in %1:").arg(QLatin1String(slot)) + quoted(text));
        return false;
    }
    return true;
}

QString compact(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

} // namespace

// --- Trust -------------------------------------------------------------------------

WebOrigin WebOrigin::of(const QUrl &url)
{
    // Stays at port -1 for a scheme that is not taken, which isValid() refuses, so file and data
    // addresses never match a configured origin.
    WebOrigin origin;
    QString scheme = url.scheme().toLower();
    // Mapped before the scheme test, so that a mrlo page and an http page of the same host and
    // port compare equal.
    if (scheme == QLatin1String(WebScheme::Mrlo))
        scheme = QStringLiteral("http");
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return origin;
    origin.scheme = scheme;
    origin.host = url.host().toLower();
    // A missing port becomes the scheme's default: https without a port and https with port 443
    // are the same origin, while http on port 8080 differs from plain http.
    origin.port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return origin;
}

QList<WebOrigin> CWebEngineExternal::configuredOrigins(const Quillon::CSystemConfig &config)
{
    QList<WebOrigin> origins;
    for (const QString &name : config.webFunctionNames()) {
        QUrl url;
        Quillon::ParseWebUrl(config.getWebFunction(name), url);
        const WebOrigin origin = WebOrigin::of(url);
        // A web function without a network address gives an invalid origin and is left out.
        // Several functions on one server leave a single entry.
        if (origin.isValid() && !origins.contains(origin))
            origins.append(origin);
    }
    return origins;
}

bool CWebEngineExternal::isTrustedAddress(const QUrl &page, const QList<WebOrigin> &origins, const QString &programDir)
{
    // A scheme with an index above 0 is judged by the file its path resolves to; the others are
    // judged by origin.
    const int scheme = CWebEngineUrlSchemeHandler::schemeIndex(page.scheme());
    if (scheme > 0) {
        // The program's own pages: files of its web-content folder, links resolved.
        const CWebEngineUrlSchemeHandler::FileTarget target =
            CWebEngineUrlSchemeHandler::resolveProgramFile(programDir, page.path(QUrl::FullyDecoded));
        // The canonical path is empty when the folder does not exist. Without the isEmpty() test
        // below, the prefix would shrink to a lone slash, which absolute paths can start with.
        const QString webRoot = QFileInfo(programDir + QStringLiteral("/web")).canonicalFilePath();
        // The slash after the root keeps out neighbours whose names merely begin alike: with the
        // root /app/web, the file /app/web/a.html passes and /app/website/a.html does not.
        return target.error == QWebEngineUrlRequestJob::NoError && !webRoot.isEmpty()
               && target.path.startsWith(webRoot + QLatin1Char('/'));
    }
    const WebOrigin origin = WebOrigin::of(page);
    return origin.isValid() && origins.contains(origin);
}

bool CWebEngineExternal::isTrusted() const
{
    // The origins are gathered from the system configuration at each call, so the answer follows
    // the configuration as it is now.
    return isTrustedAddress(m_page->url(), configuredOrigins(CHostContext::instance().systemConfig()),
                            CWebEngineUrlSchemeHandler::programDir());
}

QString CWebEngineExternal::accessToken(const QString &user, const QDateTime &localTime, const QByteArray &constant)
{
    // Without this test a missing part would still give 32 plausible digits; the empty result
    // tells the caller that there is no token.
    if (user.isEmpty() || constant.isEmpty())
        return QString();
    QByteArray input = user.toUtf8();
    // The time counts to the minute: calls at 09:07:01 and 09:07:59 both add 0907 after the day
    // and give the same token, and a call at 09:08:00 gives another. The order user, time,
    // constant is part of the result.
    input += localTime.toString(QStringLiteral("yyyyMMddHHmm")).toUtf8();
    input += constant;
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Md5).toHex());
}

// --- Object ----------------------------------------------------------------------------

CWebEngineExternal::CWebEngineExternal(CWebEnginePage *page)
    : QObject(page)
    , m_page(page)
{
}

CWebEngineExternal::~CWebEngineExternal() = default;

CWebEngineWidget *CWebEngineExternal::view() const
{
    return m_page ? m_page->view() : nullptr;
}

bool CWebEngineExternal::popupView() const
{
    return view() && view()->isPopup();
}

// True means that the caller must stop, so slots use it as an early return. The log line names the
// slot and leaves out its arguments.
bool CWebEngineExternal::refuseUntrusted(const char *slot) const
{
    if (isTrusted())
        return false;
    qCDebug(lcHostWeb).noquote()
        << QStringLiteral("web bridge: %1 refused for an untrusted page").arg(QLatin1String(slot));
    return true;
}

bool CWebEngineExternal::mayTouchMainWindow(const char *slot) const
{
    // A pop-up is let through before trust is looked at, because its window() is its own dialog.
    // For an embedded view window() is the window around it, so there trust decides.
    return popupView() || !refuseUntrusted(slot);
}

// --- Slots -------------------------------------------------------------------------------

void CWebEngineExternal::popNotify(QString icon, QString title, QString content, QString data, QString id)
{
    debugLine(QStringLiteral("popNotify():icon=") + icon + QStringLiteral(",title=") + title
              + QStringLiteral(",content=") + content + QStringLiteral(",data=") + data + QStringLiteral(",id=") + id);
}

void CWebEngineExternal::openNewTab(QString url)
{
    debugLine(QStringLiteral("openNewTab():url=") + url);
    // An address with ".pdf" anywhere in it, in lower case, opens no tab.
    if (url.contains(QLatin1String(".pdf")) || !view())
        return;
    // The new view may be refused, in which case the address is dropped.
    if (QWebEngineView *target = view()->createWindow(QWebEnginePage::WebBrowserTab))
        target->load(QUrl(url));
}

void CWebEngineExternal::popWin(QString url, QString title, int w, int h)
{
    debugLine(QStringLiteral("popWin():url=%1,title=%2,w=%3,h=%4").arg(url, title).arg(w).arg(h));
    if (CWebEngineWidget *web = view())
        m_page->openPopupDialog(web, QUrl(url), title, w, h);
}

void CWebEngineExternal::openStockView(QString stock, int type)
{
    debugLine(QStringLiteral("openStockView():code=%1,type=%2").arg(stock).arg(type));
    CAbstractViewContainer *container = view() ? view()->container() : nullptr;
    if (!container)
        return;
    Quillon::tagCodeWithName found;
    // The stock is checked before the type, so a bad stock is warned about even if the type is out
    // of range too.
    if (!knownStock(stock, "openStockView", found, m_page->warnings()))
        return;
    // One row for each type from 0 to 5: param1, then param2, where 0 means that param2 is left
    // out of the message. Type 1 sends 300 and -1; type 2 sends 502 alone.
    static const int params[6][2] = {{501, 1}, {300, -1}, {502, 0}, {504, 0}, {503, 0}, {505, -1}};
    // Must stay ahead of the table lookups, since the page chooses this number and it is used as
    // the index.
    if (type < 0 || type > 5)
        return;
    QJsonObject message{
        {QStringLiteral("type"), 2},
        {QStringLiteral("attrs"), QJsonArray{panelAttributeToJson(Quillon::PanelAttrStock, stockToJson(found))}},
        {QStringLiteral("param1"), params[type][0]}};
    if (params[type][1] != 0)
        message.insert(QStringLiteral("param2"), params[type][1]);
    // Addressed to the screen group of the view's own container.
    m_page->endPoint().sendMessage(container->screenGroup(), QByteArrayLiteral("SwitchView"),
                                   QJsonDocument(message).toJson(QJsonDocument::Compact));
}

void CWebEngineExternal::changeStock(QString stock)
{
    QJsonObject object;
    if (!view() || !parseObject(stock, object))
        return;
    // The object goes out as the page wrote it, without the knownStock() check, and the sender
    // field carries the view's object name.
    m_page->publish(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("StockChanged")},
                                {QStringLiteral("stock"), object},
                                {QStringLiteral("sender"), view()->objectName()}});
}

QString CWebEngineExternal::currentStock()
{
    debugLine(QStringLiteral("currentStock()"));
    return compact(QJsonDocument(stockToJson(Quillon::CurrentVisitStock())));
}

void CWebEngineExternal::stepStock(bool forward)
{
    if (!m_page->hasWebFunction())
        return;
    const Quillon::tagCodeWithName current = Quillon::CurrentVisitStock();
    QVector<Quillon::tagCodeWithName> range = Quillon::CurrentDomainRange();
    // With no range set for the current domain, the step goes through the stocks that
    // FilterStockCode() finds for the current one.
    if (range.isEmpty())
        range = Quillon::FilterStockCode(current);
    int index = range.indexOf(current);
    if (index < 0) {
        // Checking for an empty range here is enough: indexOf() gives -1 for an empty list, so the
        // modulo below never divides by zero.
        if (range.isEmpty())
            return;
        index = forward ? 0 : range.size() - 1;
    }
    // Wraps at both ends. In a range of 5, forward from index 4 gives 5 % 5 = 0, and back from
    // index 0 gives 4.
    const int next = forward ? (index + 1) % range.size() : (index == 0 ? range.size() - 1 : index - 1);
    // Comes before the reload, so that the new stock has been visited by the time the page's web
    // function loads again.
    Quillon::VisitStock(range.at(next));
    m_page->reloadWebFunction();
}

void CWebEngineExternal::nextStock()
{
    debugLine(QStringLiteral("nextStock()"));
    stepStock(true);
}

void CWebEngineExternal::lastStock()
{
    debugLine(QStringLiteral("lastStock()"));
    stepStock(false);
}

void CWebEngineExternal::enableKeyGuy(bool enabled)
{
    debugLine(QStringLiteral("enableKeyGuy():enabled=") + flag(enabled));
    if (view())
        view()->setKeyGuyEnabled(enabled);
}

void CWebEngineExternal::closeWin()
{
    debugLine(QStringLiteral("closeWin()"));
    // The page closes its view or window by itself: under a waiting box that may return into
    // it, the close follows the answer.
    CModalWaits &waits = CHostContext::instance().modalWaits();
    if (waits.isWaiting()) {
        // The later call runs the slot from the top, so the view is looked up again and a new
        // waiting box puts the close off once more.
        waits.afterWaits(this, [this] { closeWin(); });
        return;
    }
    CWebEngineWidget *web = view();
    if (!web)
        return;
    if (web->isPopup()) {
        // Closes the whole dialog, since a pop-up view fills a window of its own.
        web->window()->close();
    } else if (CAbstractViewContainer *container = web->container()) {
        // The container lets go of the view before it is closed. Deletion waits for the event
        // loop, because the page's own call is still running inside this view.
        container->removeView(web);
        web->close();
        web->deleteLater();
    }
}

void CWebEngineExternal::bringFront()
{
    debugLine(QStringLiteral("bringFront()"));
    CWebEngineWidget *web = view();
    if (!web)
        return;
    if (web->isPopup()) {
        web->window()->raise();
        web->window()->show();
    } else if (CAbstractViewContainer *container = web->container()) {
        // An embedded view does not raise the window; its container is told that the view is
        // active and decides what follows.
        container->notifyViewActivated(web);
    }
}

void CWebEngineExternal::exitMain(QString reason, bool restart)
{
    debugLine(QStringLiteral("exitMain():reason=") + reason + QStringLiteral(",restart=") + flag(restart));
    // The timer below has the host context as its context object and copies its arguments, so the
    // exit still happens if this page and its bridge are gone by then.
    if (refuseUntrusted("exitMain"))
        return;
    // The call returns to the page first; the program ends from the event loop.
    QTimer::singleShot(0, &CHostContext::instance(),
                       [reason, restart]() { CHostContext::instance().quitApplication(reason, restart); });
}

void CWebEngineExternal::executeJs(QString code)
{
    debugLine(QStringLiteral("executeJs():code=") + code);
    if (refuseUntrusted("executeJs"))
        return;
    // Covers the web views of the whole process, pop-ups included, and leaves out the calling one.
    // The scripts run asynchronously and their results are dropped.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *other = qobject_cast<QWebEngineView *>(widget);
        if (other && other != view() && other->page())
            other->page()->runJavaScript(code);
    }
}

void CWebEngineExternal::moveWindow(int dx, int dy)
{
    debugLine(QStringLiteral("moveWindow():dx=%1,dy=%2").arg(dx).arg(dy));
    if (!popupView())
        return;
    QWidget *window = view()->window();
    // Widened before adding, because the page picks the offsets: x = 100 with dx = 2147483647
    // would overflow an int.
    window->move(pageWindowPosition(window, qint64(window->x()) + dx, qint64(window->y()) + dy));
}

void CWebEngineExternal::resizeWindow(int w, int h)
{
    debugLine(QStringLiteral("resizeWindow():w=%1,h=%2").arg(w).arg(h));
    CWebEngineWidget *web = view();
    if (!web)
        return;
    // A pop-up resizes its dialog, which the user can still change afterwards. An embedded view
    // gets a fixed size instead, as its layout would otherwise stretch it again.
    if (web->isPopup()) {
        web->window()->resize(pageWindowSize(web->window(), w, h));
        return;
    }
    // In a CWebViewHolder the fixed size carries over to the holder, whose layout takes over the
    // view's minimum and maximum.
    web->setFixedSize(boundedWindowSize(QSize(w, h), web->screen(), QSize()));
    if (web->hostWidget() && web->hostWidget()->layout())
        web->hostWidget()->layout()->update();
}

void CWebEngineExternal::showWindow(int state)
{
    debugLine(QStringLiteral("showWindow():state=%1").arg(state));
    // The view is tested first, since its window is used below without another check.
    if (!view() || !mayTouchMainWindow("showWindow"))
        return;
    QWidget *window = view()->window();
    switch (state) {
    case 1: window->showMinimized(); break;
    case 2: window->showMaximized(); break;
    case 3: window->showNormal(); break;
    case 4: window->showFullScreen(); break;
    // Any number other than 1 to 4 toggles: a maximized or full-screen window goes back to normal,
    // and any other becomes maximized.
    default:
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            window->showNormal();
        else
            window->showMaximized();
        break;
    }
}

void CWebEngineExternal::setOpacity(double alpha)
{
    debugLine(QStringLiteral("setOpacity():alpha=%1").arg(alpha));
    // Past this test the value is clamped, not refused: 0.05 becomes 0.2 and 3 becomes 1.0.
    if (!view() || !mayTouchMainWindow("setOpacity"))
        return;
    // A page cannot make a window vanish.
    view()->window()->setWindowOpacity(qBound(MinimumOpacity, alpha, 1.0));
}

bool CWebEngineExternal::addToOptional(QString stock)
{
    debugLine(QStringLiteral("addToOptional():stock=") + stock);
    Quillon::tagCodeWithName found;
    // The order matters: a refused page's text is neither parsed nor warned about. False can
    // therefore mean refused, unknown stock or the library's own no.
    if (refuseUntrusted("addToOptional") || !knownStock(stock, "addToOptional", found, m_page->warnings()))
        return false;
    return Quillon::CQuillonConnection::Instance().addToOptional(found);
}

bool CWebEngineExternal::delFromOptional(QString stock)
{
    debugLine(QStringLiteral("delFromOptional():stock=") + stock);
    Quillon::tagCodeWithName found;
    if (refuseUntrusted("delFromOptional") || !knownStock(stock, "delFromOptional", found, m_page->warnings()))
        return false;
    return Quillon::CQuillonConnection::Instance().delFromOptional(found);
}

bool CWebEngineExternal::isOptional(QString stock)
{
    debugLine(QStringLiteral("isOptional():stock=") + stock);
    Quillon::tagCodeWithName found;
    // Whether a stock is on the watch list is the user's private data, as the whole list is.
    if (refuseUntrusted("isOptional") || !knownStock(stock, "isOptional", found, m_page->warnings()))
        return false;
    return Quillon::CQuillonConnection::Instance().isOptional(found);
}

QString CWebEngineExternal::getAllOptional()
{
    debugLine(QStringLiteral("getAllOptional()"));
    // Empty text stands for a refusal; a served call returns JSON text.
    if (refuseUntrusted("getAllOptional"))
        return QString();
    return compact(QJsonDocument(stockListToJson(Quillon::CQuillonConnection::Instance().getAllOptional())));
}

void CWebEngineExternal::refreshOptionalGroup()
{
    debugLine(QStringLiteral("refreshOptionalGroup()"));
    Quillon::CQuillonConnection::Instance().refreshOptionalGroup();
}

bool CWebEngineExternal::openLoginDialog(int type)
{
    debugLine(QStringLiteral("openLoginDialog(),type=%1").arg(type));
    if (refuseUntrusted("openLoginDialog"))
        return false;
    CAbstractViewContainer *container = view() ? view()->container() : nullptr;
    if (!container)
        return false;
    // The login window belongs to the main window of the view's screen group, so a view without a
    // container cannot open one.
    IMainWindow *window = CHostContext::instance().findMainWindow(container->screenGroup());
    // Type 1 is the one type served; others return false without effect.
    if (!window || type != 1)
        return false;
    return window->toggleTradeWindow();
}

QString CWebEngineExternal::getMobile()
{
    if (refuseUntrusted("getMobile")) {
        debugLine(QStringLiteral("getMobile():phone="));
        return QString();
    }
    QString user = CHostContext::instance().systemConfig().getCurrentUserName();
    debugLine(QStringLiteral("getMobile():phone=") + user);
    return user;
}

QString CWebEngineExternal::getAccessToken()
{
    if (refuseUntrusted("getAccessToken")) {
        debugLine(QStringLiteral("getAccessToken():phone="));
        return QString();
    }
    const QString user = CHostContext::instance().systemConfig().getCurrentUserName();
    debugLine(QStringLiteral("getAccessToken():phone=") + user);
    if (user.isEmpty())
        return QString();
    const CWebHostSettings settings = CWebHostSettings::load(CWebEngineUrlSchemeHandler::programDir());
    const QByteArray constant = settings.tokenConstant();
    // Warns but does not return: accessToken() below gives empty text for an empty constant. A
    // problem reported by the settings takes the place of the general wording.
    if (constant.isEmpty())
        HOST_REPEATED_WARNING(m_page->warnings(),
                              settings.tokenProblem().isEmpty()
                                  ? QStringLiteral("getAccessToken: no token constant in config/web.json")
                                  : QStringLiteral("getAccessToken: ") + settings.tokenProblem());
    return accessToken(user, QDateTime::currentDateTime(), constant);
}

bool CWebEngineExternal::doMenuCommand(QString cmd, QString title, QString stock)
{
    debugLine(QStringLiteral("doMenuCommand(),cmd=") + cmd + QStringLiteral(",title=") + title
              + QStringLiteral(",stock=") + stock);
    if (refuseUntrusted("doMenuCommand"))
        return false;
    CAbstractViewContainer *container = view() ? view()->container() : nullptr;
    if (!container)
        return false;
    QJsonObject object;
    // The stock is optional here. Text that is no object, or that names no stock, leaves the
    // current stock alone and the command still runs, without the warning knownStock() would give.
    if (parseObject(stock, object)) {
        const Quillon::tagCodeWithName &empty = CHostContext::instance().emptyStock();
        Quillon::tagCodeWithName found = empty;
        jsonToStock(object, found);
        if (found != empty)
            Quillon::VisitStock(found);
    }
    // Looked up after the stock has been visited, so the command runs with that stock already
    // chosen. Without a main window the answer is false.
    IMainWindow *window = CHostContext::instance().findMainWindow(container->screenGroup());
    return window && window->executeCommand(cmd, title);
}
