/*
 * Translates an address that a page navigates to into a command value, without carrying anything
 * out. The parser compares the address with the two command prefixes first, and a helper for each
 * reads the rest of the text; other addresses are either notice pages to open in a dialog or plain
 * loads. A marker in the query tells a notice page that already has its dialog from one that still
 * needs it.
 */
#include "web/WebNavigationCommand.h"

#include "web/WebQueryRewrite.h"

#include <QRegularExpression>
#include <QUrlQuery>

const QString CWebNavigationCommand::PageCommandPrefix = QStringLiteral("http://page.korvex.invalid/");
const QString CWebNavigationCommand::WindowCommandPrefix = QStringLiteral("http://window.korvex.invalid/");

namespace {

using Command = CWebNavigationCommand;

bool startsWith(const QString &text, const char *word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Cuts by length only, so the caller must have matched the word with startsWith first.
QString after(const QString &text, const char *word)
{
    return text.mid(int(qstrlen(word)));
}

// "<word><a>x<b>" with either case of x, empty parts dropped: exactly two parts.
bool twoNumbers(const QString &argument, const char *word, int &first, int &second)
{
    if (!startsWith(argument, word))
        return false;
    // "/LEFT=100x200" gives 100 and 200. Text that is not a number counts as 0 and does not make
    // the match fail.
    const QStringList parts =
        after(argument, word).split(QRegularExpression(QStringLiteral("[xX]")), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    first = parts.at(0).toInt();
    second = parts.at(1).toInt();
    return true;
}

Command pageCommand(const QString &rest, const QUrlQuery &query, const QString &digits)
{
    Command command;
    // Refusal is the starting point: a branch changes it only once its arguments fit, so an
    // unknown word stays refused.
    command.kind = Command::Refuse;
    if (startsWith(rest, "dlg")) {
        const CWebQueryRewrite::PopupParams params = CWebQueryRewrite::popupParams(query);
        command.kind = Command::PopupPage;
        command.title = params.title;
        // popupParams supplies 800 and 600 for missing sizes, but text that is not a number
        // becomes 0 here.
        command.width = params.width.toInt();
        command.height = params.height.toInt();
        command.url = QUrl(after(rest, "dlg"), QUrl::TolerantMode);
        const QUrlQuery target = CWebQueryRewrite::popupQuery(query, digits);
        command.url.setQuery(target);
    } else if (startsWith(rest, "code_")) {
        command.kind = Command::StockChanged;
        command.code = after(rest, "code_");
        // The market follows from the code's first character: "code_600000" gives market 1,
        // "code_000001" market 0.
        command.market = command.code.startsWith(QLatin1Char('6')) ? 1 : 0;
    } else if (startsWith(rest, "direct_")) {
        // "direct_1#600000" gives market 1 and code 600000. Empty parts are kept, so "direct_1#"
        // still switches, with an empty code, while a second # makes three parts and is refused.
        const QStringList parts = after(rest, "direct_").split(QLatin1Char('#'), Qt::KeepEmptyParts);
        if (parts.size() == 2) {
            command.kind = Command::SwitchView;
            command.market = parts.at(0).toInt();
            command.code = parts.at(1);
        }
    } else if (startsWith(rest, "breed_")) {
        const QString argument = after(rest, "breed_");
        command.kind = Command::StockChanged;
        const QChar first = argument.isEmpty() ? QChar() : argument.at(0);
        // The first character is the market digit and the rest is the code: "breed_1600000" gives
        // market 1 and 600000. A character that is not a digit counts as market 0 and is still cut
        // off; an empty argument gives market 0 and no code.
        command.market = first >= QLatin1Char('0') && first <= QLatin1Char('9') ? first.unicode() - '0' : 0;
        command.code = argument.mid(1);
    } else if (startsWith(rest, "setidtoweb")) {
        // The text before the first bar is dropped, the last part becomes info1 and whatever lies
        // between becomes info2 with its bars restored: "setidtoweb|a|b|c" gives info1 "c" and
        // info2 "a|b". Keeping empty parts guarantees at least one part for last(); without a bar
        // that part is info1 and info2 stays empty.
        QStringList parts = after(rest, "setidtoweb").split(QLatin1Char('|'), Qt::KeepEmptyParts);
        command.kind = Command::WebUrlChange;
        command.info1 = parts.last();
        parts.removeFirst();
        if (!parts.isEmpty())
            parts.removeLast();
        command.info2 = parts.join(QLatin1Char('|'));
    }
    return command;
}

Command windowCommand(const QString &rest)
{
    Command command;
    command.kind = Command::Refuse;
    int first = 0;
    int second = 0;
    if (startsWith(rest, "ZBCOMM_CLOSE")) {
        command.kind = Command::WindowClose;
    } else if (startsWith(rest, "ZBCOMM_MAX")) {
        command.kind = Command::WindowMaximize;
    } else if (startsWith(rest, "ZBCOMM_MIN")) {
        command.kind = Command::WindowMinimize;
    } else if (startsWith(rest, "ZBCOMM_POS")) {
        if (twoNumbers(after(rest, "ZBCOMM_POS"), "/LEFT=", first, second)) {
            command.kind = Command::WindowMove;
            command.position = QPoint(first, second);
        }
    } else if (startsWith(rest, "ZBCOMM_SIZE")) {
        // A size must be positive on both axes, whereas a move accepts zero and negative
        // coordinates, which occur on screens left of or above the main one.
        if (twoNumbers(after(rest, "ZBCOMM_SIZE"), "|CWIDTH=", first, second) && first > 0 && second > 0) {
            command.kind = Command::WindowResize;
            command.size = QSize(first, second);
        }
    }
    return command;
}

} // namespace

CWebNavigationCommand CWebNavigationCommand::parse(const QUrl &url, bool popupView, const QString &digits)
{
    // Decoding lets the bars in the commands arrive as "|" instead of "%7C". Only the query is
    // removed; the fragment stays, which the "direct_" command needs for its "#".
    const QString text = url.toString(QUrl::RemoveQuery | QUrl::DecodeReserved);
    const QUrlQuery query(url);
    const QString marker = QStringLiteral("wbndlg");

    if (text.startsWith(PageCommandPrefix, Qt::CaseInsensitive))
        return pageCommand(text.mid(PageCommandPrefix.size()), query, digits);
    if (text.startsWith(WindowCommandPrefix, Qt::CaseInsensitive))
        return windowCommand(text.mid(WindowCommandPrefix.size()));

    Command command;
    const bool noticePage = text.contains(QLatin1String("notice"), Qt::CaseInsensitive)
                            || text.contains(QLatin1String("news"), Qt::CaseInsensitive);
    // The words are looked for in the whole address without its query, host name included. Adding
    // the marker to the target stops the dialog's own load of that address from opening yet
    // another dialog.
    if (noticePage && !query.hasQueryItem(marker)) {
        const CWebQueryRewrite::PopupParams params = CWebQueryRewrite::popupParams(query);
        command.kind = NoticePopup;
        command.title = params.title;
        command.width = params.width.toInt();
        command.height = params.height.toInt();
        QUrlQuery target(query);
        target.addQueryItem(marker, popupView ? QStringLiteral("1") : QStringLiteral("0"));
        command.url = QUrl(text);
        command.url.setQuery(target);
        return command;
    }
    command.kind = Load;
    // A marked address is remembered without its query, so the marker does not carry over into
    // later rewrites of the last address.
    command.url = query.hasQueryItem(marker) ? QUrl(text) : url;
    return command;
}
