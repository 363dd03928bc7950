/*
 * Decides where windows go and how big they may be, which region of a frame a point or a
 * neighbouring rectangle touches, and how a few packed numbers unfold. The arithmetic works on
 * plain rectangles, and thin overloads feed it from live widgets and screens, so the same rules
 * run without a display. Sizes are bounded first and places judged afterwards, since a place only
 * makes sense at the size a screen allows. Border and docking tests both reduce to one horizontal
 * and one vertical part, which a shared table turns into a region code. Nothing is kept between
 * calls.
 */
#include "core/WindowHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

enum Horizontal { HNone, HLeft, HRight };
enum Vertical { VNone, VTop, VBottom };

// none 0 (or 9 inside), top 1, top-right 2, right 3, bottom-right 4,
// bottom 5, bottom-left 6, left 7, top-left 8
int regionCode(Horizontal h, Vertical v, int noneCode)
{
    // Indexed horizontal part first, so HRight with VBottom is 4. Only the HNone, VNone cell holds
    // 0, which lets 0 stand for "no edge" and be swapped for noneCode. The rows and columns follow
    // the order of the two enums.
    static const int codes[3][3] = {
        // VNone, VTop, VBottom
        {0, 1, 5}, // HNone
        {7, 8, 6}, // HLeft
        {3, 2, 4}, // HRight
    };
    const int code = codes[h][v];
    return code == 0 ? noneCode : code;
}

bool within(int distance, int d)
{
    return std::abs(distance) <= d;
}

} // namespace

// Null windows are skipped. Two windows on one screen leave it in the list twice, which is
// harmless to callers that only ask whether a screen is contained.
QList<QScreen *> screensOf(const QList<QWidget *> &windows)
{
    QList<QScreen *> screens;
    for (QWidget *window : windows) {
        if (window)
            screens.append(window->screen());
    }
    return screens;
}

QScreen *findFreeScreen(const QList<QWidget *> &windows)
{
    return findFreeScreen<QScreen *>(QGuiApplication::screens(), screensOf(windows), QGuiApplication::primaryScreen());
}

// An n of zero or less gives an empty list.
QList<QScreen *> screensForFrames(const QList<QWidget *> &windows, int n)
{
    return screensForFrames<QScreen *>(QGuiApplication::screens(), screensOf(windows), QGuiApplication::primaryScreen(),
                                       n);
}

QSize boundedWindowSize(const QSize &asked, const QRect &available, const QSize &minimum)
{
    const auto bound = [](int value, int most, int least) {
        least = qMax(least, 0);
        // No area: nothing can be shown, the smallest size is the safe one.
        if (most <= 0)
            return least;
        // The upper limit is applied last, so it wins over the minimum: asked 800, least 2500,
        // most 1920 gives 1920. Raising to least, which is never negative here, also absorbs
        // negative requests.
        return qMin(qMax(value, least), most);
    };
    return QSize(bound(asked.width(), available.width(), minimum.width()),
                 bound(asked.height(), available.height(), minimum.height()));
}

QSize boundedWindowSize(const QSize &asked, const QScreen *screen, const QSize &minimum)
{
    return boundedWindowSize(asked, screen ? screen->availableGeometry() : QRect(), minimum);
}

namespace {

// How many of length pixels from at lie in extent pixels from start, in 64 bits: at + length
// overflows an int for numbers a damaged file may hold.
qint64 overlap(qint64 at, int length, int start, int extent)
{
    // Last end minus first start goes negative when the two spans are apart, hence the floor at 0.
    return qMax<qint64>(0, qMin(at + length, qint64(start) + extent) - qMax(at, qint64(start)));
}

// at moved along one axis so that length pixels from it lie inside extent pixels from start
// (length is no larger than extent).
int inside(qint64 at, int length, int start, int extent)
{
    return int(qMax<qint64>(start, qMin(at, qint64(start) + extent - length)));
}

QRect placedInside(int x, int y, const QSize &size, const QRect &area)
{
    // Expects a size already bounded to area; a larger one would start at the area's top left and
    // stick out on the right or bottom.
    return QRect(
        QPoint(inside(x, size.width(), area.left(), area.width()), inside(y, size.height(), area.top(), area.height())),
        size);
}

// The columns of the caption of a window at x, y of size that lie on area, 0 unless enough
// of it does to grab it.
qint64 captionOnArea(int x, int y, const QSize &size, const QRect &area)
{
    // An empty window has no caption to grab.
    if (size.isEmpty())
        return 0;
    const int gripHeight = qMin(CaptionGripHeight, size.height());
    const int gripWidth = qMin(CaptionGripWidth, size.width());
    const qint64 columns = overlap(x, size.width(), area.left(), area.width());
    // The full grip height must lie on the area, while the width only has to reach gripWidth. The
    // column count is returned rather than a flag so that screens can be compared by it.
    return overlap(y, gripHeight, area.top(), area.height()) == gripHeight && columns >= gripWidth ? columns : 0;
}

} // namespace

bool captionReachable(int x, int y, const QSize &size, const QRect &area)
{
    return captionOnArea(x, y, size, area) > 0;
}

QRect boundedWindowGeometry(int x, int y, int width, int height, const QList<ScreenArea> &screens,
                            const ScreenArea &home, const QSize &minimum)
{
    const QSize asked(width, height);
    // The screen that holds most of the caption, each judged at the size it allows.
    const ScreenArea *holds = nullptr;
    qint64 held = 0;
    for (const ScreenArea &screen : screens) {
        const qint64 columns =
            captionOnArea(x, y, boundedWindowSize(asked, screen.available, minimum), screen.available);
        // Strictly greater, so on a tie the earlier screen in the list stays chosen, and a screen
        // with 0 columns is never chosen.
        if (columns > held) {
            holds = &screen;
            held = columns;
        }
    }
    if (holds) {
        const QSize size = boundedWindowSize(asked, holds->available, minimum);
        // What the size would be with no upper limit. Falling short of it in either direction
        // means the area cut the window: 2500 wide at x 100 on an area 1920 wide from 0 becomes
        // 1920 wide and moves to x 0. An uncut window keeps x and y even if partly off screen.
        const QSize wanted = asked.expandedTo(minimum);
        if (size.width() < wanted.width() || size.height() < wanted.height())
            return placedInside(x, y, size, holds->available);
        return QRect(QPoint(x, y), size);
    }
    // The screen that shows most of the window.
    const ScreenArea *shows = nullptr;
    qint64 shown = 0;
    for (const ScreenArea &screen : screens) {
        const QSize size = boundedWindowSize(asked, screen.available, minimum);
        // Measured against the whole screen, panels included, so a window hidden behind a panel
        // still belongs to that screen, though it is then placed in the available part.
        const qint64 pixels = overlap(x, size.width(), screen.geometry.left(), screen.geometry.width())
                              * overlap(y, size.height(), screen.geometry.top(), screen.geometry.height());
        if (pixels > shown) {
            shows = &screen;
            shown = pixels;
        }
    }
    if (shows)
        return placedInside(x, y, boundedWindowSize(asked, shows->available, minimum), shows->available);
    return QRect(home.available.topLeft(), boundedWindowSize(asked, home.available, minimum));
}

QRect boundedWindowGeometry(int x, int y, int width, int height, const QScreen *home, const QSize &minimum)
{
    if (!home)
        home = QGuiApplication::primaryScreen();
    if (!home)
        return QRect();
    QList<ScreenArea> screens;
    const QList<QScreen *> live = QGuiApplication::screens();
    for (const QScreen *screen : live)
        screens.append(ScreenArea{screen->geometry(), screen->availableGeometry()});
    return boundedWindowGeometry(x, y, width, height, screens, ScreenArea{home->geometry(), home->availableGeometry()},
                                 minimum);
}

Qt::CursorShape frameRegionCursor(int region)
{
    switch (region) {
    case RegionTop:
    case RegionBottom: return Qt::SizeVerCursor;
    case RegionLeft:
    case RegionRight: return Qt::SizeHorCursor;
    case RegionTopLeft:
    case RegionBottomRight: return Qt::SizeFDiagCursor;
    case RegionTopRight:
    case RegionBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

bool regionMovesTop(int region)
{
    return region == RegionTop || region == RegionTopRight || region == RegionTopLeft;
}

bool regionMovesBottom(int region)
{
    return region == RegionBottomRight || region == RegionBottom || region == RegionBottomLeft;
}

bool regionMovesLeft(int region)
{
    return region == RegionBottomLeft || region == RegionLeft || region == RegionTopLeft;
}

bool regionMovesRight(int region)
{
    return region == RegionTopRight || region == RegionRight || region == RegionBottomRight;
}

bool resizeFromBorder(QRect &frame, int region, const QPoint &delta, const QSize &minimum)
{
    // Each edge is tested and moved from this copy, so at a corner one axis may move while the
    // other is refused. A refused edge stays put instead of stopping at the minimum: height 300,
    // minimum 200, top dragged down by 120 leaves the top where it was.
    const QRect start = frame;
    bool moved = false;
    if (regionMovesTop(region) && start.height() - delta.y() >= minimum.height()) {
        frame.setTop(start.top() + delta.y());
        moved = true;
    }
    if (regionMovesBottom(region) && start.height() + delta.y() >= minimum.height()) {
        frame.setBottom(start.bottom() + delta.y());
        moved = true;
    }
    if (regionMovesLeft(region) && start.width() - delta.x() >= minimum.width()) {
        frame.setLeft(start.left() + delta.x());
        moved = true;
    }
    if (regionMovesRight(region) && start.width() + delta.x() >= minimum.width()) {
        frame.setRight(start.right() + delta.x());
        moved = true;
    }
    return moved;
}

int hitTestFrameBorder(const QRect &frame, const QPoint &point, int band)
{
    const QRect outer = frame.adjusted(-band, -band, band, band);
    if (!outer.contains(point))
        return 0;
    const QRect inner = frame.adjusted(band, band, -band, -band);
    // With left 100 and band 5, x from 95 to 104 counts as left. Left is tested before right and
    // top before bottom, which settles frames too small for the two bands to stay apart.
    const Horizontal h = point.x() < inner.left() ? HLeft : point.x() > inner.right() ? HRight : HNone;
    const Vertical v = point.y() < inner.top() ? VTop : point.y() > inner.bottom() ? VBottom : VNone;
    return regionCode(h, v, 9);
}

// The frame geometry of a window is in global coordinates, so point has to be global too; a null
// widget answers 0.
int hitTestFrameBorder(const QWidget *widget, const QPoint &point, int band)
{
    return widget ? hitTestFrameBorder(widget->frameGeometry(), point, band) : 0;
}

int dockPosition(const QRect &w, const QRect &r, int d, int *side)
{
    if (side)
        *side = 0;
    // The true asks for proper containment, edges not touching. Rectangles that share an edge,
    // equal ones included, go on to the intersection case.
    if (r.contains(w, true))
        return 0;

    if (w.contains(r, true)) {
        // Here side and result are the same code, as both rectangles meet on the same edge. With r
        // clear of the edges by more than d the result is 9 and side stays 0.
        const Horizontal h = (r.left() - w.left() <= d) ? HLeft : (w.right() - r.right() <= d) ? HRight : HNone;
        const Vertical v = (r.top() - w.top() <= d) ? VTop : (w.bottom() - r.bottom() <= d) ? VBottom : VNone;
        const int code = regionCode(h, v, 9);
        if (side && code != 9)
            *side = code;
        return code;
    }

    if (w.intersects(r)) {
        // W's part and R's part for the first matching distance of each direction.
        Horizontal wh = HNone, rh = HNone;
        // Order matters, as the first match wins. With w.right() 99, r.left() 95 and d 5, w docks
        // by its right and r by its left, so without a vertical match the result is 3 and side 7.
        if (within(r.left() - w.right(), d)) {
            wh = HRight;
            rh = HLeft;
        } else if (within(r.right() - w.right(), d)) {
            wh = HRight;
            rh = HRight;
        } else if (within(r.left() - w.left(), d)) {
            wh = HLeft;
            rh = HLeft;
        } else if (within(r.right() - w.left(), d)) {
            wh = HLeft;
            rh = HRight;
        }
        Vertical wv = VNone, rv = VNone;
        if (within(r.bottom() - w.top(), d)) {
            wv = VTop;
            rv = VBottom;
        } else if (within(r.top() - w.top(), d)) {
            wv = VTop;
            rv = VTop;
        } else if (within(r.bottom() - w.bottom(), d)) {
            wv = VBottom;
            rv = VBottom;
        } else if (within(r.top() - w.bottom(), d)) {
            wv = VBottom;
            rv = VTop;
        }
        if (side)
            *side = regionCode(rh, rv, 0);
        return regionCode(wh, wv, 0);
    }

    // Apart: strips d - 1 pixels thick beside each edge of W.
    const int thick = d - 1;
    const QRect leftStrip(w.left() - d, w.top(), thick, w.height());
    const QRect rightStrip(w.right() + 1, w.top(), thick, w.height());
    const QRect topStrip(w.left(), w.top() - d, w.width(), thick);
    const QRect bottomStrip(w.left(), w.bottom() + 1, w.width(), thick);
    struct Strip
    {
        const QRect &rect;
        int code;
        int side;
    };
    // Side is the opposite edge of the code. The strips leave out the corners, so a rectangle
    // lying diagonally off w docks nowhere.
    const Strip strips[] = {{leftStrip, 7, 3}, {rightStrip, 3, 7}, {topStrip, 1, 5}, {bottomStrip, 5, 1}};
    for (const Strip &strip : strips) {
        // With d of 1 or less the strips have no thickness and are invalid, so nothing docks from
        // outside.
        if (strip.rect.isValid() && strip.rect.intersects(r)) {
            if (side)
                *side = strip.side;
            return strip.code;
        }
    }
    return 0;
}

int dockPosition(const QWidget *widget, const QRect &rect, int distance, int *side)
{
    if (!widget) {
        if (side)
            *side = 0;
        return 0;
    }
    return dockPosition(widget->frameGeometry(), rect, distance, side);
}

QWidget *topLevelAncestor(QWidget *widget)
{
    // Follows parents across window borders too, so a dialog with a parent leads to that parent's
    // outermost widget, unlike QWidget::window().
    while (widget && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

int cyclePanelMode(int mode)
{
    // Indexed by the current mode; 8 and 9 lead to 4 just like values out of range. The bound
    // check below must follow the table's length.
    static const int next[] = {1, 2, 3, 12, 5, 6, 10, 0, 4, 4, 11, 7, 4};
    if (mode < 0 || mode > 12)
        return 4;
    return next[mode];
}

QDate packedToDate(PackedDateTime value)
{
    // Drops the nine time digits: 20240315093045123 leaves 20240315, split into 2024, 3 and 15.
    const qint64 d = value / 1000000000;
    return QDate(int(d / 10000), int((d / 100) % 100), int(d % 100));
}

QTime packedToTime(PackedDateTime value)
{
    // Each remainder strips the digits to the left and each division those to the right: 093045123
    // gives 9, 30 and 45, and the 123 is lost.
    const int hour = int((value % 1000000000) / 10000000);
    const int minute = int((value % 10000000) / 100000);
    const int second = int((value % 100000) / 1000);
    return QTime(hour, minute, second, 0);
}

QDateTime packedToDateTime(PackedDateTime value)
{
    // Qt takes midnight when the date is valid but the time is not, so a bad time part still
    // yields a valid result; a bad date does not.
    return QDateTime(packedToDate(value), packedToTime(value), Qt::LocalTime);
}

QPixmap pixmapFromUrl(const QUrl &, int)
{
    return QPixmap();
}
