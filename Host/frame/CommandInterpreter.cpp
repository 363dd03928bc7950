#include "frame/CommandInterpreter.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"
#include "frame/AboutDlg.h"
#include "frame/FramePages.h"
#include "frame/FrameTradeWindow.h"
#include "frame/MenuViewCommand.h"
#include "frame/UpgradeNotes.h"
#include "login/LoginDlg.h"
#include "views/ViewContainer.h"
#include "web/WebHelpers.h"
#include "widgets/MessageBox.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace {

const char customPrefix[] = "custom";
// The topic, on the window's own channel, of the stock a custom page starts with.
const QByteArray pageStockTopic = QByteArrayLiteral("99");

} // namespace

CCommandInterpreter::Kind CCommandInterpreter::kindOf(const QString &text)
{
    static const struct
    {
        const char *prefix;
        Kind kind;
    } prefixes[] = {{"cmd", Kind::View},          {"web", Kind::Web},         {"trade", Kind::Trade},
                    {customPrefix, Kind::Custom}, {"account", Kind::Account}, {"help", Kind::Help}};
    for (const auto &entry : prefixes) {
        if (text.startsWith(QLatin1String(entry.prefix), Qt::CaseInsensitive))
            return entry.kind;
    }
    return Kind::Unknown;
}

int CCommandInterpreter::entryOf(const QString &text)
{
    return text.split(QLatin1Char(':'), Qt::KeepEmptyParts).last().toInt();
}

CCommandInterpreter::CustomPage CCommandInterpreter::customPageOf(const QString &text)
{
    // After the prefix and the separator that follows it.
    const QStringList parts =
        text.mid(QLatin1String(customPrefix).size() + 1).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    CustomPage page;
    page.label = parts.value(0);
    page.account = parts.size() >= 2 ? parts.at(1).toInt() - 1 : -1;
    return page;
}

CCommandInterpreter::CCommandInterpreter(QWidget &window, CViewContainer &views, CFramePages &pages,
                                         CFrameTradeWindow &trade, LocalCommunication::EndPoint &endPoint)
    : m_window(window)
    , m_views(views)
    , m_pages(pages)
    , m_trade(trade)
    , m_endPoint(endPoint)
{
}

bool CCommandInterpreter::execute(const QString &cmd, const QString &title)
{
    switch (kindOf(cmd)) {
    case Kind::View: openView(cmd); break;
    case Kind::Web:
        if (!openWebFunction(title))
            return false;
        break;
    case Kind::Trade: toggleTradeWindow(); return true;
    case Kind::Custom: openCustom(cmd, title); break;
    case Kind::Account: runAccountEntry(entryOf(cmd)); break;
    case Kind::Help:
        if (!openHelp(entryOf(cmd)))
            return false;
        break;
    case Kind::Unknown: break;
    }
    return m_trade.hide();
}

void CCommandInterpreter::openView(const QString &cmd)
{
    Quillon::ViewCommand view;
    if (!parseMenuViewCommand(cmd, view, &m_warnings))
        return;
    CSchemeStore &schemes = CHostContext::instance().schemes();
    if (view.type == ViewCommandType::LayoutDialog) {
        if (QWidget *dialog = m_views.openLayoutDialog(view.param1, CViewContainer::PanelAttributeHash()))
            dialog->show();
    } else if (view.type == ViewCommandType::F10) {
        if (m_views.openF10View(true))
            schemes.arrangementChanged(ArrangementChange::ViewsChanged);
    } else if (m_views.openView(view)) {
        schemes.arrangementChanged(ArrangementChange::ViewsChanged);
    } else {
        // Refused, or with no layout: the item clicked is not what the window shows.
        m_pages.reselectNavigation();
    }
}

bool CCommandInterpreter::toggleTradeWindow()
{
    if (QWidget *view = m_pages.currentLayoutView())
        m_pages.activate(view);
    return m_trade.toggle();
}

bool CCommandInterpreter::openWebFunction(const QString &title)
{
    const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(title);
    if (info.url.empty())
        return false;
    const QString address = QString::fromStdString(info.url);
    const QJsonObject config{{QStringLiteral("title"), title}, {QStringLiteral("url"), address}};
    QUrl url;
    Quillon::ParseWebUrl(info, url);
    switch (info.openMode) {
    // What a page or the browser makes of the address is theirs. An address the dialog
    // cannot use is told; the entry still leaves the window as every web entry does.
    case WebDialog: openWebFunctionDialog(title, address, url); return true;
    case SystemBrowser: QDesktopServices::openUrl(url); return true;
    default: m_views.openWebViewByTitle(config, true); return true;
    }
}

bool CCommandInterpreter::openCustom(const QString &cmd, const QString &title)
{
    CSchemeStore &schemes = CHostContext::instance().schemes();
    const CustomPage page = customPageOf(cmd);
    if (page.label.isEmpty()) {
        if (m_views.switchToCustomView(QJsonObject(), true))
            schemes.arrangementChanged(ArrangementChange::ViewsChanged);
        return true;
    }
    if (!m_views.openEditWidget(page.label))
        return false;

    if (page.account >= 0)
        sendOnOwnChannel(QByteArrayLiteral("AcountType"), QJsonObject{{QStringLiteral("cmd"), page.account}});
    QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("StockChanged")},
                        {QStringLiteral("stock"),
                         m_tradePageStock.isEmpty() ? stockToJson(Quillon::CurrentVisitStock()) : m_tradePageStock}};
    // The page reads the direction from these words of the title.
    if (title.contains(QStringLiteral("买")))
        message.insert(QStringLiteral("bs"), 0);
    else if (title.contains(QStringLiteral("卖")))
        message.insert(QStringLiteral("bs"), 1);
    sendOnOwnChannel(pageStockTopic, message);
    schemes.arrangementChanged(ArrangementChange::ViewsChanged);
    return true;
}

void CCommandInterpreter::runAccountEntry(int entry)
{
    if (entry == int(AccountEntry::SwitchAccount)) {
        // Every window closes: a box that waits over one comes to the front instead, and the
        // user switches once it is answered.
        CHostContext &context = CHostContext::instance();
        if (context.raiseWaitingBox())
            return;
        Quillon::CSystemConfig &config = context.systemConfig();
        Quillon::QuoteUserInfo user = config.getCurrentUser();
        // Only a saved account with auto-login on logs in again by itself at the restart: unless
        // the file takes it back without, there is no switch to make.
        const bool logsInAgain = user.autoLogin;
        user.autoLogin = false;
        if (!config.addUser(user) && logsInAgain) {
            context.prompts().warn(&m_window, QString(),
                                   CLoginDlg::accountNotSaved(QString::fromStdString(user.user))
                                       + QLatin1String("\n\n")
                                       + tr("没有切换账号：这个账号的自动登录未能取消，重启后会再次自动登录。"));
            return;
        }
        exitWithMessage(QString(), true);
    } else if (entry == int(AccountEntry::CloseWindow)) {
        m_window.close();
    }
}

bool CCommandInterpreter::openHelp(int entry)
{
    QWidget *window = &m_window;
    switch (HelpEntry(entry)) {
    case HelpEntry::Manual: return UpgradeNotes::openHelpFile(window, QStringLiteral("helpManual_vrn"), tr("帮助手册"));
    case HelpEntry::Shortcuts:
        return UpgradeNotes::openHelpFile(window, QStringLiteral("commonShortcuts_vrn"), tr("常见快捷键"));
    case HelpEntry::UpgradeNotes: showUpgradeNotes(); return true;
    case HelpEntry::About: showAboutDialog(); return true;
    }
    return true;
}

void CCommandInterpreter::openWebFunctionDialog(const QString &name, const QString &address, const QUrl &url)
{
    if (openWebDialog(&m_window, &m_views, url, QString(), 800, 600, true, m_warnings))
        return;
    // The address as configured: the finished one may carry the user's parameters.
    CHostContext::instance().prompts().warn(&m_window, QString(),
                                            tr("无法打开网页“%1”：网址“%2”无效。").arg(name, address));
}

void CCommandInterpreter::sendOnOwnChannel(const QByteArray &topic, const QJsonObject &payload)
{
    m_endPoint.sendMessage(m_views.screenGroup(), topic, QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

void CCommandInterpreter::exitWithMessage(const QString &message, bool restart)
{
    CHostContext &context = CHostContext::instance();
    QWidget *primary = context.primaryWindowWidget();
    // The quit closes every window without a question: a box that waits over one is answered
    // first, and it comes to the front instead (also when one came while the message waited).
    const auto boxWaits = [&context] { return context.raiseWaitingBox(); };
    if (boxWaits())
        return;
    if (!message.isEmpty()) {
        CMessageBox::showMessage(primary, CMessageBox::NoIcon, message, QMessageBox::Ok);
        if (boxWaits())
            return;
    }
    context.setRestartFlag(restart);
    context.setQuittingFlag(restart);
    if (primary)
        primary->close();
}

void CCommandInterpreter::showAboutDialog()
{
    CAboutDlg dialog(nullptr);
    CHostContext::instance().modalWaits().exec(dialog);
}

void CCommandInterpreter::showUpgradeNotes()
{
    UpgradeNotes dialog(nullptr);
    CHostContext::instance().modalWaits().exec(dialog);
}
