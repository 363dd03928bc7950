/*
 * Turns the JSON messages of modules into actions on one main window: views opened, dialogs shown,
 * the trade window shown, hidden or closed, the trade lock set. A message enters through route,
 * which holds it back while a box waits, then routeNow picks a handler by topic. The handlers work
 * on the parts given at construction and on the process-wide host context; connection and login
 * reports and the stock alert request leave as signals instead. openDialogService stands apart, as
 * it answers its caller directly with the address of a dialog.
 */
#include "frame/ModuleMessageRouter.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/JsonConvert.h"
#include "core/LogCategories.h"
#include "core/SchemeStore.h"
#include "core/TradeLockState.h"
#include "frame/CommandInterpreter.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameTradeWindow.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineWidget.h"
#include "web/WebHelpers.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QStackedWidget>
#include <QUrl>
#include <QUuid>

// Takes over none of these objects, so they must outlive the router. CMainFrame declares its
// router after the trade, command and dialog controllers; members are destroyed in reverse order,
// so the router goes first.
CModuleMessageRouter::CModuleMessageRouter(QWidget &frame, QStackedWidget &pages, CViewContainer &views,
                                           CCommandInterpreter &commands, CFrameTradeWindow &trade,
                                           CFloatingDialogs &dialogs)
    : m_frame(frame)
    , m_pages(pages)
    , m_views(views)
    , m_commands(commands)
    , m_trade(trade)
    , m_dialogs(dialogs)
{
}

void CModuleMessageRouter::route(const QByteArray &topic, const QByteArray &payload)
{
    // A module's request may close, open or rebuild what a waiting box returns into: it follows
    // the last box's answer, in the order the requests came.
    CHostContext::instance().modalWaits().afterWaits(this, [this, topic, payload] { routeNow(topic, payload); });
}

// A topic not named here is taken as a module command, whose name is then read from the message
// itself.
void CModuleMessageRouter::routeNow(const QByteArray &topic, const QByteArray &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    // Tested before the topic, so even PanelChanged, which reads no field, needs a JSON object as
    // payload, such as {}.
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    if (topic == "SwitchView" || topic == "GoToView")
        switchViewMessage(topic, message);
    else if (topic == "OpenDialog")
        openDialogMessage(message);
    else if (topic == "PanelChanged")
        CHostContext::instance().schemes().arrangementChanged(ArrangementChange::ViewsChanged);
    else
        runModuleCommand(message);
}

// Web, F10 and trade page commands return from inside the switch: they act the same under both
// topics and leave the attributes unused. For the other types SwitchView opens the view, while
// GoToView only looks for it.
void CModuleMessageRouter::switchViewMessage(const QByteArray &topic, const QJsonObject &message)
{
    const PanelAttributes attributes = jsonToPanelAttributes(message.value(QStringLiteral("attrs")).toArray());
    Quillon::ViewCommand command;
    jsonToViewCommand(message, command);
    switch (command.type) {
    case ViewCommandType::WebView: m_views.openWebView(message, true); return;
    case ViewCommandType::F10: m_views.openF10View(true); return;
    case ViewCommandType::TradePage: {
        // A missing code becomes an empty string and a missing setcode 0. The stock is handed over
        // before the command that opens the page runs.
        m_commands.setTradePageStock(
            QJsonObject{{QStringLiteral("code"), message.value(QStringLiteral("code")).toString()},
                        {QStringLiteral("setcode"), message.value(QStringLiteral("setcode")).toInt()}});
        // The page reads the direction from these words.
        const QString title = message.value(QStringLiteral("bs")).toInt() != 0 ? QStringLiteral("证券交易卖出")
                                                                               : QStringLiteral("证券交易买入");
        // A bs of 1 gives the title 证券交易卖出; 0, a missing bs or one sent as text gives 证券交易买入,
        // since toInt() falls back to 0.
        m_commands.execute(QStringLiteral("custom:证券交易,1-0"), title);
        return;
    }
    default: break;
    }
    QWidget *view = topic == "SwitchView" ? m_views.openView(command) : m_views.findView(command);
    if (view)
        m_views.setViewPanelAttributes(view, attributes);
}

// The stock alert number is tested first and wins even when web is set. Otherwise an empty web
// means a layout dialog chosen by number, and a filled one names a web function, for which the
// number no longer counts.
void CModuleMessageRouter::openDialogMessage(const QJsonObject &message)
{
    const int number = message.value(QStringLiteral("dialog")).toInt(0);
    const QString web = message.value(QStringLiteral("web")).toString();
    if (number == LayoutDialogType::StockAlertSwitch) {
        // As the window's alert button does.
        emit stockAlertRequested();
        return;
    }
    if (web.isEmpty()) {
        // The one attribute comes as key and value beside the dialog number, not in attrs, and
        // show() returns at once where the dialogs below are waited for.
        if (number == LayoutDialogType::SingleAttribute) {
            PanelAttributes attribute;
            attribute.insert(Quillon::PanelAttibute(message.value(QStringLiteral("key")).toInt()),
                             message.value(QStringLiteral("value")));
            if (QWidget *dialog = m_views.openLayoutDialog(number, attribute))
                dialog->show();
            return;
        }
        const PanelAttributes attributes = jsonToPanelAttributes(message.value(QStringLiteral("attrs")).toArray());
        // The cast gives null for a null widget too, so one test covers both a failed opening and
        // a widget that is no dialog.
        auto *dialog = qobject_cast<QDialog *>(m_views.openLayoutDialog(number, attributes));
        if (!dialog)
            return;
        // These two keep the size they were opened with.
        if (number != LayoutDialogType::BlockManager && number != LayoutDialogType::RecentStocks)
            dialog->resize(800, 540);
        // Run through modalWaits so that route holds back requests that arrive while this dialog
        // is open.
        CHostContext::instance().modalWaits().exec(*dialog);
        return;
    }

    const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(web);
    if (info.url.empty()) {
        // As a path it would be the program folder itself, in a dialog with the script bridge.
        HOST_REPEATED_WARNING(m_warnings, QStringLiteral("OpenDialog: no web function ") + web.left(64));
        return;
    }
    QWidget *frame = &m_frame;
    bool shown = false;
    // Asked once per request: the window's open web dialogs are its children until they close.
    const QList<CWebEngineDialog *> dialogs = frame->findChildren<CWebEngineDialog *>();
    for (CWebEngineDialog *dialog : dialogs) {
        // An open dialog is recognised by its web view's title being equal to the function name,
        // case included. Every match is shown, and a new dialog is made only when there was none.
        if (dialog->webView() && dialog->webView()->title() == web) {
            dialog->show();
            shown = true;
        }
    }
    if (shown)
        return;
    // The configured url is a path below the program folder: with the program in D:/app,
    // web/x.html names D:/app/web/x.html.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromStdString(info.url);
    openWebDialog(frame, &m_views, QUrl::fromLocalFile(path), QString(), 800, 600, true, m_warnings);
}

// Leaves the trade window alone while the custom view is the current page. Without a custom view
// the page does not matter and an existing window is shown.
void CModuleMessageRouter::showTradeWidget()
{
    QWidget *trade = m_trade.widget();
    QWidget *custom = m_views.customView();
    if (trade && !(custom && m_pages.currentWidget() == custom))
        trade->show();
}

// Runs the first branch whose name equals cmd, ignoring case; a message without cmd compares as
// empty text and matches none. Fields that are missing read as their defaults, so ExitMain without
// restart is a plain quit.
void CModuleMessageRouter::runModuleCommand(const QJsonObject &message)
{
    CHostContext &context = CHostContext::instance();
    const QString cmd = message.value(QStringLiteral("cmd")).toString();
    auto is = [&cmd](const char *name) { return cmd.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };

    if (is("ExitMain")) {
        context.quitApplication(message.value(QStringLiteral("reason")).toString(),
                                message.value(QStringLiteral("restart")).toBool(false));
    } else if (is("AlreadyRun")) {
        m_trade.adoptMainWindow();
    } else if (is("Restart")) {
        // The close has to come before the toggle, which is used here, as under OpenTrade, to open
        // the window.
        m_trade.close();
        m_commands.toggleTradeWindow();
    } else if (is("MainClose")) {
        m_trade.close();
    } else if (is("LoginClose")) {
        // Nothing to do.
    } else if (is("MainUnLocked")) {
        showTradeWidget();
        // Every trade panel, in every window and floating dialog, follows the lock by itself.
        context.tradeLock().setLocked(false);
    } else if (is("MainLocked")) {
        // A repeated MainLocked does nothing, so a trade window shown again since the first one is
        // not hidden.
        if (!context.tradeLock().isLocked()) {
            context.tradeLock().setLocked(true);
            m_trade.hide();
        }
    } else if (is("MainMax")) {
        showTradeWidget();
    } else if (is("MainMin")) {
        m_trade.hide();
    } else if (is("NowStock")) {
        Quillon::ViewCommand command;
        jsonToViewCommand(QJsonObject{{QStringLiteral("type"), ViewCommandType::Chart}}, command);
        if (QWidget *view = m_views.openView(command)) {
            // The whole message serves as the stock attribute, so its fields are read by the view
            // and not here. The scheme is told of the change even when the view is no layout view.
            if (auto *layoutView = qobject_cast<CLayoutView *>(view))
                layoutView->setPanelAttribute(Quillon::PanelAttrStock, message);
            context.schemes().arrangementChanged(ArrangementChange::ViewsChanged);
        }
    } else if (is("OpenTrade")) {
        // A toggle works both ways, so it runs only while there is no trade widget; a second
        // OpenTrade leaves the window as it is.
        if (!m_trade.widget())
            m_commands.toggleTradeWindow();
    } else if (is("MainDock")) {
        // Shows the window without the custom page test of showTradeWidget; a type other than "in"
        // has no effect.
        if (message.value(QStringLiteral("type")).toString() == QLatin1String("in") && m_trade.widget())
            m_trade.widget()->show();
    } else if (is("ToolBoxDlg")) {
        m_dialogs.showDialog(message.value(QStringLiteral("DialogID")).toInt());
    } else if (is("ToolBoxDlgConfig")) {
        // Passing the text through QUuid gives one spelling, lower case in braces, so an id sent
        // in capitals or without braces still finds its group.
        const QString id = QUuid(message.value(QStringLiteral("unique_id")).toString()).toString();
        // An id already among the groups gets the new stock and parameters fed in, so a repeated
        // message does not open the dialog twice.
        if (!m_dialogs.groups().contains(id))
            m_dialogs.openConfig(message);
        else
            m_dialogs.feed(id, message.value(QStringLiteral("stock")).toObject(),
                           message.value(QStringLiteral("param")).toObject());
    } else if (is("ZXGData")) {
        const int type = message.value(QStringLiteral("type")).toInt();
        const QString error = message.value(QStringLiteral("error_info")).toString();
        QString text;
        if (type == WatchListError::AddFailed)
            text = tr("自选股添加失败：") + error;
        else if (type == WatchListError::DeleteFailed)
            text = tr("自选股删除失败：") + error;
        CMessageBox::showMessageWithTitle(&m_frame, CMessageBox::Warning, text, tr("自选股信息"), QMessageBox::Ok);
    } else if (is("OrderProcessInfo")) {
        qCDebug(lcHostFrame).noquote() << message.value(QStringLiteral("error_info")).toString();
    } else if (is("ConnectStatus")) {
        // A field that is missing or no whole number goes out as 0, here and under LoginStatus, so
        // receivers cannot tell it from a real 0.
        emit serviceStateReported(message.value(QStringLiteral("connection_type")).toInt(0),
                                  message.value(QStringLiteral("connection_status")).toInt(0),
                                  message.value(QStringLiteral("trade_type")).toInt(0));
    } else if (is("LoginStatus")) {
        emit serviceLoginReported(message.value(QStringLiteral("object")).toString(),
                                  message.value(QStringLiteral("connection_type")).toInt(0),
                                  message.value(QStringLiteral("login_status")).toInt(0));
    }
    // "PopUpClock", "PriceNoticed" and every other command: nothing.
}

// Does not wait for open boxes as route does, because the caller needs the reply as the return
// value. The dialog comes from the primary window's container, not from m_views, and is not shown
// here. An empty reply means a wrong topic or payload, no primary window or container, or no
// dialog.
QByteArray CModuleMessageRouter::openDialogService(const QByteArray &topic, const QByteArray &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject() || topic != "OpenDialog")
        return QByteArray();
    IMainWindow *primary = CHostContext::instance().primaryWindow();
    CAbstractViewContainer *container = primary ? primary->viewHost() : nullptr;
    if (!container)
        return QByteArray();
    const QJsonObject request = document.object();
    QWidget *widget =
        container->openLayoutDialog(request.value(QStringLiteral("dialog")).toInt(0),
                                    jsonToPanelAttributes(request.value(QStringLiteral("attrs")).toArray()));
    if (!widget)
        return QByteArray();
    // Split in two because a JSON number read as a double is exact only up to 53 bits. Each half
    // is sent as a signed 32-bit value: address 0x7FF690000010 gives dlg_ptr -1879048176 and
    // dlg_ptr_high 32758. A reader must turn both back to unsigned before joining them, or the
    // sign of the low half spoils the high one.
    const quint64 address = quint64(reinterpret_cast<quintptr>(widget));
    const QJsonObject reply{{QStringLiteral("dlg_ptr"), qint32(quint32(address & 0xffffffffu))},
                            {QStringLiteral("dlg_ptr_high"), qint32(quint32(address >> 32))}};
    return QJsonDocument(reply).toJson(QJsonDocument::Indented);
}
