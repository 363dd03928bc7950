#include "pages/PanelPlacement.h"

#include <QVector>

#include <algorithm>

namespace {

bool isFree(const QList<QRect> &others, const QRect &candidate)
{
    return std::none_of(others.cbegin(), others.cend(), [&candidate](const QRect &r) { return r.intersects(candidate); });
}

// One past the last column and row of the area.
int areaEndX(const QRect &area)
{
    return area.left() + area.width();
}

int areaEndY(const QRect &area)
{
    return area.top() + area.height();
}

// The starts of free room along one axis: the area's own and the ends of the others
// inside it, ascending, each once.
QVector<int> roomStarts(int start, int end, const QVector<int> &ends)
{
    QVector<int> starts{start};
    for (int value : ends) {
        if (value > start && value < end)
            starts.append(value);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

} // namespace

std::optional<QRect> CPanelPlacement::findRoom(const QRect &area, const QList<QRect> &others, const QSize &wanted,
                                               const QSize &minimum)
{
    if (const std::optional<QPoint> spot = findSpot(area, others, wanted))
        return QRect(*spot, wanted);
    return largestRoom(area, others, wanted, minimum);
}

std::optional<QPoint> CPanelPlacement::findSpot(const QRect &area, QList<QRect> others, const QSize &size)
{
    if (others.isEmpty())
        return area.topLeft();
    std::stable_sort(others.begin(), others.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });

    const int left = area.left();
    const int top = area.top();
    const int endX = areaEndX(area);
    const int endY = areaEndY(area);
    const int w = size.width();
    const int h = size.height();
    const auto inRows = [&](const QRect &c) { return c.top() >= top && c.top() + c.height() <= endY; };
    // Wholly in view: a panel put beside, above or below another is never placed past an edge.
    const auto inArea = [&](const QRect &c) {
        return inRows(c) && c.left() >= left && c.left() + c.width() <= endX;
    };

    // Row starts: a panel wider than the area still starts a row.
    for (const QRect &r : qAsConst(others)) {
        const QRect start(left, r.top(), w, h);
        if (inRows(start) && isFree(others, start))
            return start.topLeft();
    }
    for (const QRect &r : qAsConst(others)) {
        const QRect before(r.left() - w, r.top(), w, h);
        if (inArea(before) && isFree(others, before))
            return before.topLeft();
        const QRect after(r.left() + r.width(), r.top(), w, h);
        if (inArea(after) && isFree(others, after))
            return after.topLeft();
    }
    for (const QRect &r : qAsConst(others)) {
        const QRect above(r.left(), r.top() - h, w, h);
        if (inArea(above) && isFree(others, above))
            return above.topLeft();
        const QRect below(r.left(), r.top() + r.height(), w, h);
        if (inArea(below) && isFree(others, below))
            return below.topLeft();
    }
    return std::nullopt;
}

std::optional<QRect> CPanelPlacement::largestRoom(const QRect &area, const QList<QRect> &others, const QSize &wanted,
                                                  const QSize &minimum)
{
    if (minimum.width() > area.width() || minimum.height() > area.height())
        return std::nullopt;

    // Any free room can slide up and left until it meets an edge of the area or of another
    // panel: those edges are the only top-left corners to try.
    QVector<int> rights;
    QVector<int> bottoms;
    QList<QRect> byLeft;
    for (const QRect &r : others) {
        if (r.isEmpty())
            continue;
        rights.append(r.left() + r.width());
        bottoms.append(r.top() + r.height());
        byLeft.append(r);
    }
    std::sort(byLeft.begin(), byLeft.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    const QVector<int> xs = roomStarts(area.left(), areaEndX(area), rights);
    const QVector<int> ys = roomStarts(area.top(), areaEndY(area), bottoms);
    const qint64 wantedArea = qint64(wanted.width()) * wanted.height();

    std::optional<QRect> best;
    qint64 bestArea = 0;
    const auto consider = [&](int x, int y, int w, int h) {
        h = std::min(h, wanted.height());
        if (w < minimum.width() || h < minimum.height())
            return;
        const qint64 size = qint64(w) * h;
        if (size > bestArea) {
            best = QRect(x, y, w, h);
            bestArea = size;
        }
    };
    for (int y : ys) {
        for (int x : xs) {
            // Widening the room from x lets in, one after another, the panels that reach
            // into its rows, each lowering the height left free below y.
            const int widest = std::min(wanted.width(), areaEndX(area) - x);
            int height = areaEndY(area) - y;
            bool blocked = false;
            for (const QRect &r : qAsConst(byLeft)) {
                if (r.right() < x || r.bottom() < y)
                    continue;
                const int before = r.left() - x;
                if (before >= widest)
                    break;
                consider(x, y, before, height);
                height = std::min(height, std::max(0, r.top() - y));
                if (height < minimum.height()) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked)
                consider(x, y, widest, height);
            if (bestArea == wantedArea)
                return best;
        }
    }
    return best;
}
