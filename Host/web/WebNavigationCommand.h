#pragma once
// What a page's navigation request means. Links under two pseudo-hosts are
// commands rather than pages: the page-command prefix opens pop-up pages,
// announces stocks and passes texts to other views; the window-command prefix
// closes, maximises, minimises, moves or resizes the view's window. Notice and
// news pages open in a dialog of their own. Everything else loads normally.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>

class CWebNavigationCommand
{
public:
    enum Kind {
        Load,         // accepted; url is the page's new last address
        Refuse,       // a command that matched no row or had unusable arguments
        PopupPage,    // "dlg": a web dialog over the view
        NoticePopup,  // a notice or news page: a top-level web dialog
        StockChanged, // "code_", "breed_": announce market and code
        SwitchView,   // "direct_": switch the stock peer's view to market and code
        WebUrlChange, // "setidtoweb": info1 and info2 for other web views
        WindowClose,
        WindowMaximize,
        WindowMinimize,
        WindowMove,   // to position
        WindowResize, // to size
    };

    // Names no real server (".invalid" never resolves); the pages use the same.
    static const QString PageCommandPrefix;
    static const QString WindowCommandPrefix;

    // popupView: the view is the content of a web dialog; digits: "bkcolor" value.
    static CWebNavigationCommand parse(const QUrl &url, bool popupView, const QString &digits);

    Kind kind = Load;
    QUrl url;      // Load: new last address; PopupPage, NoticePopup: the page to open
    QString title; // pop-ups
    int width = 0;
    int height = 0;
    int market = 0; // StockChanged, SwitchView
    QString code;
    QString info1; // WebUrlChange
    QString info2;
    QPoint position; // WindowMove
    QSize size;      // WindowResize
};
