#pragma once
// Window, screen and frame-geometry helpers shared by all windows, the step
// rule of the chart mode, and packed date-times.
//
// Region codes returned by the border and docking tests:
// 0 none, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
// 6 bottom-left, 7 left, 8 top-left, 9 inside.

#include <QDateTime>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QUrl>

class QScreen;
class QWidget;

// --- Screens ---------------------------------------------------------------

// The first of screens that no main window occupies; primary when all are taken.
template <typename Screen>
Screen findFreeScreen(const QList<Screen> &screens, const QList<Screen> &occupied, Screen primary)
{
    for (const Screen &screen : screens) {
        if (!occupied.contains(screen))
            return screen;
    }
    return primary;
}

// The free screens in order, padded with primary, cut to n entries.
template <typename Screen>
QList<Screen> screensForFrames(const QList<Screen> &screens, const QList<Screen> &occupied, Screen primary, int n)
{
    QList<Screen> result;
    for (const Screen &screen : screens) {
        if (!occupied.contains(screen))
            result.append(screen);
    }
    while (result.size() < n)
        result.append(primary);
    while (result.size() > n && !result.isEmpty())
        result.removeLast();
    return result;
}

// The screens that show the given windows.
QList<QScreen *> screensOf(const QList<QWidget *> &windows);

// The desktop's first screen on which none of the windows lies, else the primary screen.
QScreen *findFreeScreen(const QList<QWidget *> &windows);
QList<QScreen *> screensForFrames(const QList<QWidget *> &windows, int n);

// The same against the open main windows.
QScreen *findFreeScreen();
QList<QScreen *> screensForFrames(int n);

// --- Sizes and places asked from outside ----------------------------------

// The size a window may take when a page or a file asks for asked: at least minimum, but
// never larger than the available area of its screen, which wins where the two disagree (a
// larger surface can take the window system down, and it hides the window's caption
// buttons); a window whose minimum comes from a file lowers it to the result. A negative
// dimension counts as zero; without an area (no screen), minimum.
QSize boundedWindowSize(const QSize &asked, const QRect &available, const QSize &minimum);
// The same against the available area of screen; minimum alone without a screen.
QSize boundedWindowSize(const QSize &asked, const QScreen *screen, const QSize &minimum);

// How much of a window's caption must lie on one screen's available area for the user to
// grab it and drag the window back: its top CaptionGripHeight rows (the caption bars of our
// frameless windows are at least that tall, and their lower rows lie beyond the resize band
// of the top edge), along CaptionGripWidth columns (room to press beside the caption's
// buttons). A window narrower or lower than that needs all of its width or height.
constexpr int CaptionGripWidth = 100;
constexpr int CaptionGripHeight = 20;

// Whether the caption of a window at x, y of size can be grabbed on area (computed without
// overflow).
bool captionReachable(int x, int y, const QSize &size, const QRect &area);

// One screen as a window's saved place is checked against: all of it, and the part free
// of panels and docks.
struct ScreenArea
{
    QRect geometry;
    QRect available;
};

// Where a window saved (or asked for by a page) at x, y with width and height goes. Its size
// is bounded as boundedWindowSize does against the available area of the screen that holds
// most of its caption among those that hold its caption grip (each judged at the size it
// allows); there it keeps its place (partly off that screen or across two), unless its size
// was cut to that area: then it moves inside the area, so that its caption buttons show. A
// window whose caption no screen holds moves inside the available area of the screen that
// shows most of it, sized against that; one that no screen shows goes to the top left of
// home's available area, sized against that. Computed without overflow, whatever the numbers.
QRect boundedWindowGeometry(int x, int y, int width, int height, const QList<ScreenArea> &screens,
                            const ScreenArea &home, const QSize &minimum);
// The same against the live screens, home falling back on the primary screen; a null
// rectangle when there is no screen at all. (Numbers, not a QRect: making one of them
// can overflow already.)
QRect boundedWindowGeometry(int x, int y, int width, int height, const QScreen *home, const QSize &minimum);

// --- Where the window system shows a window -------------------------------

// The geometry of a top-level window as the window system shows it: on X11 its place is asked
// of the X server, Qt's size kept. A window manager that frames a window can leave Qt's own
// record elsewhere (Qt answers its first move of a dialog by asking the server where the
// window is, and may be answered while the manager holds the window in a frame still at the
// origin; the manager then moves the frame and, the window being where it was asked to be,
// tells nobody). Elsewhere, and for a window the server cannot place (not shown, no display),
// Qt's own geometry().
QRect shownGeometry(const QWidget *window);

// --- Frame geometry --------------------------------------------------------

// Regions of a frame that the border and docking tests below answer with.
enum FrameRegion {
    RegionNone = 0,
    RegionTop = 1,
    RegionTopRight = 2,
    RegionRight = 3,
    RegionBottomRight = 4,
    RegionBottom = 5,
    RegionBottomLeft = 6,
    RegionLeft = 7,
    RegionTopLeft = 8,
    RegionInside = 9,
};

// The resize cursor a frameless window shows over a border region (the arrow elsewhere).
Qt::CursorShape frameRegionCursor(int region);

// Which edges dragging a border region moves (a corner moves two).
bool regionMovesTop(int region);
bool regionMovesBottom(int region);
bool regionMovesLeft(int region);
bool regionMovesRight(int region);

// frame with the edges of a border region dragged by delta; each edge moves only while
// the frame keeps at least the minimum size along it. False when no edge moved.
bool resizeFromBorder(QRect &frame, int region, const QPoint &delta, const QSize &minimum);

// Region of frame that point falls in, with a band reaching band pixels to
// either side of each edge; 0 outside the grown frame (its edge counts as inside).
int hitTestFrameBorder(const QRect &frame, const QPoint &point, int band);
int hitTestFrameBorder(const QWidget *widget, const QPoint &point, int band);

// Where rect docks against frame within distance; the result names the part
// of frame, *side (set to 0 first) the part of rect that docks.
int dockPosition(const QRect &frame, const QRect &rect, int distance, int *side);
int dockPosition(const QWidget *widget, const QRect &rect, int distance, int *side);

// The outermost parent of widget (widget itself when it has none).
QWidget *topLevelAncestor(QWidget *widget);

// --- Panels ----------------------------------------------------------------

// Next chart mode (panel attribute 4004) each time the user steps it:
// 0, 1, 2, 3, 12, 4, 5, 6, 10, 11, 7, 0; any other value enters at 4.
int cyclePanelMode(int mode);

// --- Packed date-times: YYYYMMDDhhmmssmmm ------------------------------------

using PackedDateTime = qint64;

// Invalid for an impossible date.
QDate packedToDate(PackedDateTime value);
// Milliseconds are dropped; invalid for an impossible time.
QTime packedToTime(PackedDateTime value);
// Local time.
QDateTime packedToDateTime(PackedDateTime value);

// Always an empty pixmap; kept for callers that pass a picture address.
QPixmap pixmapFromUrl(const QUrl &url, int timeout);
