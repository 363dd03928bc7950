/*
 * Builds X windows on a private xcb connection to put a Qt window inside a plain frame and to
 * report where the server really shows it. The constructor looks up the root window, without which
 * frame() and shownAt() refuse to work. Each frame made is kept in m_frames, which the destructor
 * walks to empty and destroy the frames. xcb queues its requests, so frame() and the destructor
 * end with sync() to have them carried out.
 */
#include "support/FramingWindowManager.h"

#include <QWidget>
#include <QtTest/QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace TestSupport {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc and leaves them to the caller, hence free() and not delete. A
// failed request gives a null reply, which the pointer holds without calling the deleter.
template <typename Reply>
ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// Long enough for Qt to take a server event in on a busy machine.
constexpr int RecordWaitMs = 10000;

} // namespace

FramingWindowManager::FramingWindowManager()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    // m_root stays 0, which isConnected() reports as unusable. The connection object exists even
    // after an error and still has to be disconnected.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    if (screens.rem > 0)
        m_root = screens.data->root;
}

FramingWindowManager::~FramingWindowManager()
{
    for (const std::uint32_t frame : qAsConst(m_frames)) {
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, frame), nullptr));
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                // The child's own corner in root coordinates: with the frame at (200, 150) and the
                // child at (0, 0) in it, this gives (200, 150), so the window does not jump when
                // it is handed back.
                const auto place = owned(xcb_translate_coordinates_reply(
                    m_connection, xcb_translate_coordinates(m_connection, children[i], m_root, 0, 0), nullptr));
                if (place)
                    xcb_reparent_window(m_connection, children[i], m_root, place->dst_x, place->dst_y);
            }
        }
        // Destroying a window destroys its children too, so this has to follow the reparenting.
        xcb_destroy_window(m_connection, frame);
    }
    sync();
    xcb_disconnect(m_connection);
}

bool FramingWindowManager::isConnected() const
{
    return m_root != 0 && !xcb_connection_has_error(m_connection);
}

bool FramingWindowManager::sync() const
{
    // A round trip: the server answers only after what came before.
    return bool(owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)));
}

bool FramingWindowManager::frame(QWidget *window, const QPoint &place)
{
    if (!isConnected() || !window)
        return false;
    const auto client = static_cast<xcb_window_t>(window->winId());
    const auto size = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, client), nullptr));
    if (!size)
        return false;
    const xcb_window_t frame = xcb_generate_id(m_connection);
    // The test's own window: no manager is asked about it.
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame, m_root, 0, 0, size->width, size->height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    // Recorded before any later step can fail, so that the destructor also clears up after a
    // frame() that returned false.
    m_frames.append(frame);
    xcb_map_window(m_connection, frame);
    // Put in the frame beside its final place, then moved there: the window is told of its
    // place in the frame and Qt asks the server where that is.
    xcb_reparent_window(m_connection, client, frame, 1, 1);
    const std::uint32_t origin[] = {0, 0};
    xcb_configure_window(m_connection, client, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, origin);
    // Waiting runs Qt's event loop, which is what lets it read the server's events. The frame must
    // still be at the root's origin here: moved earlier, it would have Qt find the real place
    // instead of (0, 0).
    if (!sync() || !QTest::qWaitFor([window] { return window->pos() == QPoint(0, 0); }, RecordWaitMs))
        return false;
    // A negative coordinate keeps its bits in the cast, and the server reads the value as signed:
    // -5 is sent as 4294967291 and arrives as -5.
    const std::uint32_t framePlace[] = {std::uint32_t(place.x()), std::uint32_t(place.y())};
    xcb_configure_window(m_connection, frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, framePlace);
    return sync();
}

std::optional<QPoint> FramingWindowManager::shownAt(const QWidget *window) const
{
    if (!isConnected() || !window)
        return std::nullopt;
    const auto place = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, static_cast<xcb_window_t>(window->winId()), m_root, 0, 0),
        nullptr));
    if (!place)
        return std::nullopt;
    return QPoint(place->dst_x, place->dst_y);
}

} // namespace TestSupport
