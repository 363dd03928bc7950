#pragma once
// The command texts of a main window's menus, navigation, shortcuts, web pages and bus
// messages: a prefix naming the kind and its arguments. The interpreter runs them for one
// window against its view container, its pages and its trade window, all handed to it;
// of the window itself it knows only the widget, to close it and to parent what it opens.

#include "core/RepeatedWarning.h"

#include <EndPoint.h>

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

class CFramePages;
class CFrameTradeWindow;
class CViewContainer;
class QUrl;
class QWidget;

class CCommandInterpreter
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // By prefix, compared ignoring case in this order; the first match wins.
    enum class Kind {
        View,    // "cmd": a view command (MenuViewCommand.h)
        Web,     // "web": the web function the title names
        Trade,   // "trade": the trade window shown or hidden
        Custom,  // "custom:<page label>[:<account number>]": a custom page and its trade messages
        Account, // "account:<AccountEntry>"
        Help,    // "help:<HelpEntry>"
        Unknown, // anything else: only the trade window is hidden
    };
    enum class AccountEntry { SwitchAccount = 1, CloseWindow = 2 };
    enum class HelpEntry { Manual = 1, UpgradeNotes = 2, About = 3, Shortcuts = 4 };
    // How a web function opens (its "openMode"); any other value embeds a web view.
    enum WebOpenMode { WebDialog = 1, SystemBrowser = 2 };

    struct CustomPage
    {
        QString label;    // may end in ",<index>", which the view container reads
        int account = -1; // 0-based; -1 without a usable number
    };

    static Kind kindOf(const QString &text);
    // The number after the last ':' (0 when it is not one): the entry of "account" and "help".
    static int entryOf(const QString &text);
    static CustomPage customPageOf(const QString &text);

    // Messages go out on the window's own channel, the screen group of its views.
    CCommandInterpreter(QWidget &window, CViewContainer &views, CFramePages &pages, CFrameTradeWindow &trade,
                        LocalCommunication::EndPoint &endPoint);
    Q_DISABLE_COPY(CCommandInterpreter)

    // False only when a "web" command or help entry 1 or 4 finds nothing to open; every
    // other command ends by hiding the trade window, except "trade" itself.
    bool execute(const QString &cmd, const QString &title);
    bool openCustom(const QString &cmd, const QString &title);
    bool openHelp(int entry);
    // The last fixed view comes forward, then the trade window shows or hides.
    bool toggleTradeWindow();

    // The stock a trade-page request of the bus left for every later custom page.
    QJsonObject tradePageStock() const { return m_tradePageStock; }
    void setTradePageStock(const QJsonObject &stock) { m_tradePageStock = stock; }

    // Ends the application through the primary window, restarting it when asked.
    static void exitWithMessage(const QString &message, bool restart);
    static void showAboutDialog();
    static void showUpgradeNotes();

private:
    void openView(const QString &cmd);
    bool openWebFunction(const QString &title);
    void runAccountEntry(int entry);
    // name: the web function; address: its URL as configured, url: as finished.
    void openWebFunctionDialog(const QString &name, const QString &address, const QUrl &url);
    void sendOnOwnChannel(const QByteArray &topic, const QJsonObject &payload);

    QWidget &m_window;
    CViewContainer &m_views;
    CFramePages &m_pages;
    CFrameTradeWindow &m_trade;
    LocalCommunication::EndPoint &m_endPoint;
    QJsonObject m_tradePageStock;
    // Commands come from pages' scripts and modules' messages as well as from menus.
    CRepeatedWarning m_warnings{QStringLiteral("commands")};
};
