#pragma once
// What a reparenting window manager (openbox) does to a dialog Qt has just moved, played by the
// test under an X server, behind Qt's back: the window goes into a frame of the test's own at
// the origin and is told its place there, which Qt answers by asking the server where the
// window is (the origin); the frame then moves to where the window is shown, and nobody tells
// the window. Qt keeps the origin; the user sees the window elsewhere.

#include <QList>
#include <QPoint>

#include <cstdint>
#include <optional>

class QWidget;
struct xcb_connection_t;

namespace TestSupport {

class FramingWindowManager
{
public:
    // A connection of its own to the display the test shows on.
    FramingWindowManager();
    // The frames go; a window still in one is given back to the root where it is shown.
    ~FramingWindowManager();
    FramingWindowManager(const FramingWindowManager &) = delete;
    FramingWindowManager &operator=(const FramingWindowManager &) = delete;

    bool isConnected() const;
    // The shown window framed as above and shown at place; false when the server refused or
    // Qt never recorded the origin.
    bool frame(QWidget *window, const QPoint &place);
    // Where the server shows the window's top-left corner; nothing for a window it does not know.
    std::optional<QPoint> shownAt(const QWidget *window) const;

private:
    // Every request sent so far carried out by the server.
    bool sync() const;

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    QList<std::uint32_t> m_frames;
};

} // namespace TestSupport
