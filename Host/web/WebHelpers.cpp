/*
 * Creates the web dialogs and corner toasts that other code pops up, and turns sizes and positions
 * asked for by pages into usable ones. openWebDialog checks the address first, then sizes the new
 * dialog through pageWindowSize before loading and showing it. Both window kinds delete themselves
 * on close, so callers must not keep plain pointers to them.
 */
#include "web/WebHelpers.h"

#include "core/RepeatedWarning.h"
#include "core/WindowHelper.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineWidget.h"
#include "widgets/PopMsgDlg.h"

#include <QScreen>
#include <QWebEngineSettings>

#include <climits>

QSize pageWindowSize(const QWidget *window, int width, int height)
{
    // Takes the larger value per axis: a minimum of 200x100 and a hint of 150x180 give 200x180.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    return boundedWindowSize(QSize(width, height), window->screen(), minimum);
}

QPoint pageWindowPosition(const QWidget *window, qint64 x, qint64 y)
{
    // Clamped before the cast, which would otherwise change the value: 3000000000 becomes
    // 2147483647.
    const auto coordinate = [](qint64 value) { return int(qBound<qint64>(INT_MIN, value, INT_MAX)); };
    // A page's move is placed as a saved window is: the caption stays where the user can grab it.
    const QSize size = window->frameGeometry().size();
    const QRect placed =
        boundedWindowGeometry(coordinate(x), coordinate(y), size.width(), size.height(), window->screen(), QSize());
    // A null rectangle means no placement was worked out, so the clamped request is used as it is.
    return placed.isNull() ? QPoint(coordinate(x), coordinate(y)) : placed.topLeft();
}

CWebEngineDialog *openWebDialog(QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                const QString &title, int width, int height, bool scrollBars,
                                CRepeatedWarning &warnings)
{
    if (!url.isValid() || url.isEmpty()) {
        // Only the scheme: the address may carry a user's parameters.
        HOST_REPEATED_WARNING(warnings,
                              QStringLiteral("openWebDialog: no usable address, scheme ") + url.scheme().left(32));
        return nullptr;
    }
    auto *dialog = new CWebEngineDialog(parent, container);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(pageWindowSize(dialog, width, height));
    dialog->setWindowTitle(title);
    dialog->load(url);
    dialog->show();
    // Set on this page's own settings, so other views keep their scroll bars.
    dialog->webView()->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, scrollBars);
    return dialog;
}

void showPopMessage(QWidget *parent, const QString &message, const QString &imageName)
{
    auto *toast = new CPopMsgDlg(message, imageName, parent);
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->popup();
}
