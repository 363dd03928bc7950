/*
 * Rewrites query parameters of page addresses when a pop-up opens or when the skin, the stock or a
 * text passed between views changes. The functions keep no state: each works on a copy of the
 * query, changes it mostly through setItem and returns the result. Whether a missing key is added
 * or left out is decided per call, so pages receive optional values only if their address already
 * names them.
 */
#include "web/WebQueryRewrite.h"

namespace {

const QString Color = QStringLiteral("color");
const QString BkColor = QStringLiteral("bkcolor");

QUrl withQuery(const QUrl &url, const QUrlQuery &query)
{
    // A null string removes the query altogether, including the question mark.
    QUrl result(url);
    if (query.isEmpty())
        result.setQuery(QString());
    else
        result.setQuery(query);
    return result;
}

} // namespace

QString CWebQueryRewrite::colourDigits(const QColor &colour)
{
    // name() gives "#rrggbb", so "#1a2b3c" becomes "1a2b3c".
    return colour.name().right(6);
}

bool CWebQueryRewrite::setItem(QUrlQuery &query, const QString &key, const QString &value, bool add)
{
    // Decoded in and out: QUrlQuery encodes the delimiters of decoded values itself.
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // The first match keeps its place and takes the new value, and later duplicates are removed:
    // setting color to 9 in "color=1&x=2&color=3" gives "color=9&x=2". The index stands still
    // after a removal because the next item has moved into its place.
    bool found = false;
    for (int i = 0; i < items.size();) {
        if (items.at(i).first != key) {
            ++i;
        } else if (!found) {
            items[i].second = value;
            found = true;
            ++i;
        } else {
            items.removeAt(i);
        }
    }
    // Leaves before the query is written back, so a missing key leaves it untouched.
    if (!found && !add)
        return false;
    if (!found)
        items.append({key, value});
    query.setQueryItems(items);
    return true;
}

CWebQueryRewrite::PopupParams CWebQueryRewrite::popupParams(const QUrlQuery &query)
{
    PopupParams params;
    params.title = query.queryItemValue(QStringLiteral("tdxmyietitle"), QUrl::FullyDecoded);
    params.width = query.queryItemValue(QStringLiteral("tdxmyiewidth"), QUrl::FullyDecoded);
    params.height = query.queryItemValue(QStringLiteral("tdxmyieheight"), QUrl::FullyDecoded);
    if (params.width.isEmpty())
        params.width = QStringLiteral("800");
    if (params.height.isEmpty())
        params.height = QStringLiteral("600");
    return params;
}

QUrlQuery CWebQueryRewrite::popupQuery(const QUrlQuery &query, const QString &digits)
{
    QUrlQuery result(query);
    for (const char *key : {"tdxmyietitle", "tdxmyiewidth", "tdxmyieheight"})
        result.removeAllQueryItems(QLatin1String(key));
    // A page that names a background colour gets an empty text colour, any other gets "0"; both
    // get the current digits as background.
    if (result.hasQueryItem(BkColor)) {
        setItem(result, Color, QString(), true);
        setItem(result, BkColor, digits, true);
    } else {
        setItem(result, Color, QStringLiteral("0"), true);
        setItem(result, BkColor, digits, true);
    }
    return result;
}

QUrl CWebQueryRewrite::webUrlChange(const QUrl &lastUrl, const QString &info, const QString &digits)
{
    QUrlQuery query(lastUrl);
    // "flag" and the background colour change only where the address has them, while "info" and
    // the text colour are added if missing.
    setItem(query, QStringLiteral("flag"), QStringLiteral("001"), false);
    setItem(query, QStringLiteral("info"), info, true);
    setItem(query, Color, QStringLiteral("0"), true);
    setItem(query, BkColor, digits, false);
    return withQuery(lastUrl, query);
}

QUrl CWebQueryRewrite::skinChange(const QUrl &lastUrl, const QColor &colour, bool *changed)
{
    QUrlQuery query(lastUrl);
    // The background takes bare digits, the text colour the form with "#". Two separate variables
    // make sure both replacements run; joining the calls with || would skip the second.
    const bool background = setItem(query, BkColor, colourDigits(colour), false);
    const bool foreground = setItem(query, Color, colour.name(), false);
    if (changed)
        *changed = background || foreground;
    return background || foreground ? withQuery(lastUrl, query) : lastUrl;
}

QUrl CWebQueryRewrite::stockChange(const QUrl &url, const QString &code, bool *changed)
{
    QUrlQuery query(url);
    const bool found = setItem(query, QStringLiteral("stock"), code, false);
    if (changed)
        *changed = found;
    // Without a "stock" item the address is returned exactly as it came, not rebuilt from its
    // parts.
    return found ? withQuery(url, query) : url;
}
