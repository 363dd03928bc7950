#pragma once
// Where a panel added to a free page goes: into free room of the part of the page the user
// sees, at the size the panel wants or, where no spot holds that, as large as the roomiest
// spot allows down to the panel's minimum.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class CPanelPlacement
{
public:
    // The place and size of a panel that wants `wanted` and needs at least `minimum`, within
    // area beside the frame rectangles of the others; none when not even the minimum fits.
    static std::optional<QRect> findRoom(const QRect &area, const QList<QRect> &others, const QSize &wanted,
                                         const QSize &minimum);

    // A spot of that size against the others' edges: a row start (its width not tested),
    // beside one of them, above or below one; none when no such spot is free.
    static std::optional<QPoint> findSpot(const QRect &area, QList<QRect> others, const QSize &size);

    // The largest room from wanted down to minimum whose top-left corner is at an edge of the
    // area or of one of the others, all of it free and within area; the first in reading
    // order among equally large ones.
    static std::optional<QRect> largestRoom(const QRect &area, const QList<QRect> &others, const QSize &wanted,
                                            const QSize &minimum);
};
