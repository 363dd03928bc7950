// Where the window system shows a window; apart from the rest of the window helpers, as the
// only one that speaks to the X server.
#include "core/WindowHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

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
    if (!QX11Info::isPlatformX11() || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    // Qt's own connection: asked after every request Qt has made of the window.
    xcb_connection_t *connection = QX11Info::connection();
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    // The window's root is the server's to say; asking for it also tells whether the window is
    // there. An error comes back here, freed unread, not among Qt's events.
    const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr),
                                                &std::free);
    if (!tree)
        return std::nullopt;
    const XcbReply<xcb_translate_coordinates_reply_t> place(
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
