#include "pages/PanelPlacement.h"

#include <algorithm>

std::optional<QPoint> CPanelPlacement::findSpot(const QSize &pageSize, QList<QRect> others, const QSize &size)
{
    if (others.isEmpty())
        return QPoint(0, 0);
    std::stable_sort(others.begin(), others.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });

    const int pageWidth = pageSize.width();
    const int pageHeight = pageSize.height();
    const int w = size.width();
    const int h = size.height();
    auto isFree = [&others](const QRect &candidate) {
        return std::none_of(others.cbegin(), others.cend(),
                            [&candidate](const QRect &r) { return r.intersects(candidate); });
    };

    for (const QRect &r : qAsConst(others)) {
        const QRect candidate(0, r.top(), w, h);
        if (isFree(candidate) && candidate.top() + h <= pageHeight)
            return candidate.topLeft();
    }
    for (const QRect &r : qAsConst(others)) {
        const QRect left(r.left() - w, r.top(), w, h);
        if (r.left() - w >= 0 && isFree(left) && left.top() + h <= pageHeight)
            return left.topLeft();
        const QRect right(r.left() + r.width(), r.top(), w, h);
        if (r.left() + r.width() + w <= pageWidth && isFree(right) && right.top() + h <= pageHeight)
            return right.topLeft();
    }
    for (const QRect &r : qAsConst(others)) {
        const QRect above(r.left(), r.top() - h, w, h);
        if (r.top() - h >= 0 && isFree(above) && above.left() + w <= pageWidth)
            return above.topLeft();
        const QRect below(r.left(), r.top() + r.height(), w, h);
        if (r.top() + r.height() + h <= pageHeight && isFree(below) && below.left() + w <= pageWidth)
            return below.topLeft();
    }
    return std::nullopt;
}
