#pragma once
// The rewrites of page addresses the host makes: the pop-up page's query, a new
// "info" sent by another page, the colours after a skin change and the stock of a
// stock-following page. Values are handled decoded, so "#", "&" and "=" inside a
// value stay inside it.

#include <QColor>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

class CWebQueryRewrite
{
public:
    // Title and size of a pop-up page; an empty width counts as "800", height as "600".
    struct PopupParams
    {
        QString title;
        QString width;
        QString height;
    };

    // The six hexadecimal digits (rrggbb) of a colour.
    static QString colourDigits(const QColor &colour);

    static PopupParams popupParams(const QUrlQuery &query);
    // The query a "dlg" page gets: title and size taken out, "color" "0" and "bkcolor"
    // added, or, when "bkcolor" is there, "color" emptied and "bkcolor" set to digits.
    static QUrlQuery popupQuery(const QUrlQuery &query, const QString &digits);

    // lastUrl with "info" and "color" "0" set, an existing "flag" set to "001" and an
    // existing "bkcolor" set to digits.
    static QUrl webUrlChange(const QUrl &lastUrl, const QString &info, const QString &digits);
    // lastUrl with an existing "bkcolor" set to the colour's digits and an existing
    // "color" set to its name ("#rrggbb"); changed is false when neither is there.
    static QUrl skinChange(const QUrl &lastUrl, const QColor &colour, bool *changed);
    // url with its existing "stock" item set to code; changed is false without one.
    static QUrl stockChange(const QUrl &url, const QString &code, bool *changed);

    // Sets the first item named key (dropping later ones); adds it when missing and add is set.
    static bool setItem(QUrlQuery &query, const QString &key, const QString &value, bool add);
};
