/*
 * Draws one trading day of a stock: price and average lines on top, volume bars below, with prices
 * on the left, percentages on the right and times underneath. The drawing is a single pass that
 * first fixes the rectangles and the value scale, then maps everything through two small
 * functions, one for price to y and one for minute to x. Later steps paint over earlier ones, so
 * the grid comes first and the legend last. Nothing is kept between calls; the quote is looked up
 * afresh each time.
 */
#include "IntradayPainter.h"

#include "PanelPalette.h"
#include "SimulatedQuotes.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Quillon {

void CIntradayPainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    const QRect area = drawHeader(p, rect, state, typeTitle(state.type));
    if (state.stock.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("无证券"));
        return;
    }
    const SimQuote &q = quoteOf(state.stock);
    const int d = q.decimals();
    p.setFont(CPanelPalette::font(QStringLiteral("ChartText"), 11));

    const int axis = 60;
    const int timeAxis = 18;
    // An axis strip is reserved on both sides and the time labels below. An area 620 wide and 324
    // high leaves a plot of 500 by 300, of which the price part takes 204. The minimum sizes keep
    // the scales below from dividing into nothing when the panel is tiny.
    const QRect plot(area.left() + axis, area.top() + 6, qMax(40, area.width() - 2 * axis),
                     qMax(60, area.height() - 6 - timeAxis));
    const int priceHeight = int(plot.height() * 0.68);
    const QRect priceRect(plot.left(), plot.top(), plot.width(), priceHeight);
    const QRect volumeRect(plot.left(), priceRect.bottom() + 8, plot.width(), plot.bottom() - priceRect.bottom() - 8);

    // Symmetric around yesterday's close, as intraday charts are read.
    double deviation = 0;
    for (double v : q.minutePrice)
        deviation = qMax(deviation, qAbs(v - q.prevClose));
    // The largest move gets 8% of headroom: a close of 10.00 and a move of 0.50 give 0.54, so the
    // axis runs from 9.46 to 10.54. A day without movement still gets 0.2% of the close either
    // way, which keeps top and bottom apart for the division in yOf.
    deviation = qMax(deviation * 1.08, q.prevClose * 0.002);
    const double top = q.prevClose + deviation;
    const double bottom = q.prevClose - deviation;
    auto yOf = [&](double v) { return priceRect.top() + (top - v) / (top - bottom) * priceRect.height(); };
    const int minutes = CSimulatedQuotes::minuteCount();
    // Half a step is added so that a point sits in the middle of its minute's slot, where the
    // volume bar is centred too.
    auto xOf = [&](int m) { return plot.left() + (m + 0.5) * plot.width() / double(minutes); };

    // Grid.
    const QColor grid = CPanelPalette::grid();
    p.setPen(QPen(grid, 1));
    p.drawRect(priceRect.adjusted(0, 0, -1, -1));
    p.drawRect(volumeRect.adjusted(0, 0, -1, -1));
    const int lines = 8;
    // Nine values bound eight bands. The outermost two get labels but no line, as the frame is
    // already there, and the middle one (i = 4) is yesterday's close and is drawn stronger.
    for (int i = 0; i <= lines; ++i) {
        const double value = top - (top - bottom) * i / lines;
        const qreal y = yOf(value);
        if (i > 0 && i < lines) {
            p.setPen(QPen(grid, 1, i == lines / 2 ? Qt::SolidLine : Qt::DotLine));
            if (i == lines / 2)
                p.setPen(QPen(CPanelPalette::color(QStringLiteral("ChartGridStrong"), grid.lighter(170)), 1));
            p.drawLine(QPointF(priceRect.left(), y), QPointF(priceRect.right(), y));
        }
        const QColor c = CPanelPalette::priceColor(value, q.prevClose);
        p.setPen(c);
        p.drawText(QRectF(area.left(), y - 8, axis - 6, 16), Qt::AlignVCenter | Qt::AlignRight, price(value, d));
        p.drawText(QRectF(priceRect.right() + 6, y - 8, axis - 6, 16), Qt::AlignVCenter | Qt::AlignLeft,
                   percent((value - q.prevClose) * 100.0 / q.prevClose));
    }
    // Minutes of trading, not of the clock: the midday break takes no room, so 120 is both the end
    // of the morning and the start of the afternoon.
    const int marks[] = {0, 60, 120, 180, 240};
    const char *const labels[] = {"09:30", "10:30", "11:30/13:00", "14:00", "15:00"};
    for (int i = 0; i < 5; ++i) {
        const qreal x = plot.left() + marks[i] * plot.width() / double(minutes - 1);
        if (i > 0 && i < 4) {
            p.setPen(QPen(grid, 1, i == 2 ? Qt::SolidLine : Qt::DotLine));
            p.drawLine(QPointF(x, priceRect.top()), QPointF(x, priceRect.bottom()));
            p.drawLine(QPointF(x, volumeRect.top()), QPointF(x, volumeRect.bottom()));
        }
        p.setPen(CPanelPalette::dimText());
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft : (i == 4 ? Qt::AlignRight : Qt::AlignHCenter);
        // The first label starts at its mark and the last one ends there, which keeps both within
        // the plot; the others are centred in their 80 pixels.
        const qreal left = i == 0 ? x : (i == 4 ? x - 80 : x - 40);
        p.drawText(QRectF(left, plot.bottom() + 2, 80, timeAxis - 2), align | Qt::AlignVCenter,
                   QString::fromLatin1(labels[i]));
    }

    p.setRenderHint(QPainter::Antialiasing, true);
    // Price line with a faint fill to the close line.
    QPainterPath line;
    for (int m = 0; m < minutes; ++m) {
        const QPointF pt(xOf(m), yOf(q.minutePrice[m]));
        if (m == 0)
            line.moveTo(pt);
        else
            line.lineTo(pt);
    }
    QPainterPath fill = line;
    // Runs from the last price down or up to the close line, back along it to the first minute,
    // and closes. The whole area takes one colour, chosen by the last price alone, even where the
    // line crossed the close.
    fill.lineTo(xOf(minutes - 1), yOf(q.prevClose));
    fill.lineTo(xOf(0), yOf(q.prevClose));
    fill.closeSubpath();
    const bool rising = q.last >= q.prevClose;
    QColor fillColor = rising ? CPanelPalette::up() : CPanelPalette::down();
    fillColor.setAlpha(28);
    p.fillPath(fill, fillColor);
    // One pixel wide: the raster engine draws such lines directly, where a wider pen is
    // stroked into an outline and filled, several times the cost at every quote tick.
    p.setPen(QPen(CPanelPalette::color(QStringLiteral("ChartPriceLine"), QColor(0xf2, 0xf4, 0xf8)), 1));
    p.drawPath(line);
    QPainterPath avg;
    for (int m = 0; m < minutes; ++m) {
        const QPointF pt(xOf(m), yOf(q.minuteAverage[m]));
        if (m == 0)
            avg.moveTo(pt);
        else
            avg.lineTo(pt);
    }
    p.setPen(QPen(CPanelPalette::color(QStringLiteral("ChartAverageLine"), QColor(0xf0, 0xc8, 0x3c)), 1));
    p.drawPath(avg);
    // Last price marker.
    const QPointF lastPoint(xOf(minutes - 1), yOf(q.last));
    p.setBrush(rising ? CPanelPalette::up() : CPanelPalette::down());
    p.setPen(Qt::NoPen);
    p.drawEllipse(lastPoint, 3, 3);
    // Switched off again so that the volume bars keep sharp edges.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Volume.
    qint64 maxVolume = 1;
    for (qint64 v : q.minuteVolume)
        maxVolume = qMax(maxVolume, v);
    // Leaves a gap of one pixel between bars while there is room: 4 pixels per minute give a bar
    // of 3.
    const qreal barWidth = qMax<qreal>(1.0, plot.width() / double(minutes) - 1.0);
    for (int m = 0; m < minutes; ++m) {
        // A bar is coloured by its minute's price against the minute before, the first against
        // yesterday's close; an unchanged price counts as up.
        const double previous = m == 0 ? q.prevClose : q.minutePrice[m - 1];
        const QColor c = q.minutePrice[m] >= previous ? CPanelPalette::up() : CPanelPalette::down();
        // Scaled to the busiest minute: in a rectangle 88 high, half the maximum gives a bar of
        // 43.
        const qreal h = (volumeRect.height() - 2) * double(q.minuteVolume[m]) / maxVolume;
        p.fillRect(QRectF(xOf(m) - barWidth / 2, volumeRect.bottom() - h, barWidth, h), c);
    }
    p.setPen(CPanelPalette::volume());
    p.drawText(QRect(area.left(), volumeRect.top(), axis - 6, 16), Qt::AlignVCenter | Qt::AlignRight,
               volume(maxVolume));

    // Legend.
    p.setPen(CPanelPalette::dimText());
    const QString legend = QStringLiteral("价格 %1   均价 %2   成交量 %3")
                               .arg(price(q.last, d), price(q.minuteAverage.last(), d), volume(q.volume));
    p.drawText(QRect(priceRect.left() + 6, priceRect.top() + 2, priceRect.width() - 12, 16),
               Qt::AlignLeft | Qt::AlignVCenter, legend);
}

} // namespace Quillon
