// Where the window system shows a window; apart from the rest of the window helpers, as the
// only one that speaks to the X server.
#include "core/WindowHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct XcbDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// A connection of its own to the display Qt shows on (Qt's own is not public): opened at the
// first question, kept for the next ones; null when the display cannot be reached.
xcb_connection_t *serverConnection()
{
    static XcbConnection connection = [] {
        XcbConnection opened(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(opened.get()))
            opened.reset();
        return opened;
    }();
    return connection.get();
}

// The server's pixels in Qt's: a screen keeps its origin and scales the rest.
QPoint fromServerPixels(const QPoint &native)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QPoint origin = screen->geometry().topLeft();
        const qreal ratio = screen->devicePixelRatio();
        const QRect served(origin, screen->geometry().size() * ratio);
        if (served.contains(native))
            return origin + (native - origin) / ratio;
    }
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? native / primary->devicePixelRatio() : native;
}

std::optional<QPoint> serverTopLeft(const QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t *connection = serverConnection();
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    // The window's root is the server's to say; asking for it also tells whether the window is there.
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, tree->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!place)
        return std::nullopt;
    return fromServerPixels(QPoint(place->dst_x, place->dst_y));
}

} // namespace

QRect shownGeometry(const QWidget *window)
{
    if (!window)
        return QRect();
    const QRect recorded = window->geometry();
    if (!window->isWindow() || !window->isVisible())
        return recorded;
    const std::optional<QPoint> shown = serverTopLeft(window);
    return shown ? QRect(*shown, recorded.size()) : recorded;
}
