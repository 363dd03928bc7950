#pragma once
// Where a panel added to a free page goes: a spot of the page that no other panel takes.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class CPanelPlacement
{
public:
    // The top-left corner of a spot of that size on a page of pageSize beside the frame
    // rectangles of the others; none when no spot is free.
    static std::optional<QPoint> findSpot(const QSize &pageSize, QList<QRect> others, const QSize &size);
};
