/*
 * Draws a candle chart of the most recent daily bars with four moving averages and a volume strip,
 * and handles zooming. The bar width in pixels is the one state kept between calls: wheel and keys
 * change it within fixed limits and ask for a repaint, and the next paint derives from it how many
 * bars fit. Painting then scales prices and volumes to the visible bars only, so zooming also
 * changes the vertical scale. The newest bar stays at the right edge.
 */
#include "KLinePainter.h"

#include "PanelPalette.h"
#include "SimulatedQuotes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace Quillon {

namespace {

// Only a number selects a period, so a missing or textual attribute reads as the first name. 3
// gives "15分钟", while a number outside the table is shown as it is, 9 as "周期 9".
QString periodName(const QJsonValue &period)
{
    if (!period.isDouble())
        return QStringLiteral("日线");
    static const char *const names[] = {"日线", "1分钟", "5分钟", "15分钟", "30分钟", "60分钟", "周线", "月线"};
    const int n = period.toInt();
    if (n >= 0 && n < 8)
        return QString::fromUtf8(names[n]);
    return QStringLiteral("周期 %1").arg(n);
}

} // namespace

void CKLinePainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    const QRect area =
        drawHeader(p, rect, state,
                   QStringLiteral("%1 · %2").arg(typeTitle(state.type), periodName(state.attribute(PanelAttrPeriod))));
    if (state.stock.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("无证券"));
        return;
    }
    const SimQuote &q = quoteOf(state.stock);
    const int d = q.decimals();
    p.setFont(CPanelPalette::font(QStringLiteral("ChartText"), 11));

    const int axis = 64;
    const int legend = 18;
    const QRect plot(area.left() + 4, area.top() + legend, qMax(40, area.width() - axis - 8),
                     qMax(60, area.height() - legend - 4));
    const int priceHeight = int(plot.height() * 0.72);
    const QRect priceRect(plot.left(), plot.top(), plot.width(), priceHeight);
    const QRect volumeRect(plot.left(), priceRect.bottom() + legend, plot.width(),
                           plot.bottom() - priceRect.bottom() - legend);

    const int total = q.daily.size();
    // At 9 pixels a bar, a plot 720 wide shows 80 bars; of 250 bars the first one drawn is then
    // index 170. With fewer bars than fit, all are shown and the pitch below widens to fill the
    // plot. At least one daily bar is needed, as the pitch divides by the count and the labels
    // read from the list.
    const int count = qMin(total, qMax(10, plot.width() / m_barWidth));
    const int first = total - count;
    // Average of the n closes ending at index, or -1 when there are not that many: for n = 5,
    // index 3 gives -1 and index 4 averages bars 0 to 4. It may reach back before the first
    // visible bar, so a line can begin at the left edge.
    auto ma = [&](int index, int n) {
        if (index + 1 < n)
            return -1.0;
        double sum = 0;
        for (int i = index - n + 1; i <= index; ++i)
            sum += q.daily[i].close;
        return sum / n;
    };

    double high = 0, low = 1e18;
    qint64 maxVolume = 1;
    int highIndex = first, lowIndex = first;
    for (int i = first; i < total; ++i) {
        const SimBar &b = q.daily[i];
        // Strict comparison keeps the earliest bar when several share the extreme, and the label
        // goes there.
        if (b.high > high) {
            high = b.high;
            highIndex = i;
        }
        if (b.low < low) {
            low = b.low;
            lowIndex = i;
        }
        maxVolume = qMax(maxVolume, b.volume);
    }
    // A range below 1% of the high is widened to that, so flat prices do not make the scale divide
    // by zero. A high of 11 and a low of 10 give a span of 1 and an axis from 9.94 to 11.06.
    const double span = qMax(high - low, high * 0.01);
    const double top = high + span * 0.06;
    const double bottom = low - span * 0.06;
    auto yOf = [&](double v) { return priceRect.top() + (top - v) / (top - bottom) * priceRect.height(); };
    const qreal pitch = plot.width() / double(count);
    auto xOf = [&](int i) { return plot.left() + (i - first + 0.5) * pitch; };

    const QColor grid = CPanelPalette::grid();
    p.setPen(QPen(grid, 1));
    p.drawRect(priceRect.adjusted(0, 0, -1, -1));
    p.drawRect(volumeRect.adjusted(0, 0, -1, -1));
    for (int i = 1; i < 6; ++i) {
        const double value = top - (top - bottom) * i / 6;
        const qreal y = yOf(value);
        p.setPen(QPen(grid, 1, Qt::DotLine));
        p.drawLine(QPointF(priceRect.left(), y), QPointF(priceRect.right(), y));
        p.setPen(CPanelPalette::dimText());
        p.drawText(QRectF(priceRect.right() + 6, y - 8, axis - 6, 16), Qt::AlignVCenter | Qt::AlignLeft,
                   price(value, d));
    }

    // Candles: hollow red when the day closed higher, solid green when lower.
    const qreal body = qMax<qreal>(1.0, pitch * 0.7);
    for (int i = first; i < total; ++i) {
        const SimBar &b = q.daily[i];
        // An unchanged day counts as up.
        const bool upDay = b.close >= b.open;
        const QColor c = upDay ? CPanelPalette::up() : CPanelPalette::down();
        const qreal x = xOf(i);
        const qreal yOpen = yOf(b.open), yClose = yOf(b.close);
        p.setPen(QPen(c, 1));
        // The wick is drawn in two parts, above and below the body, since a hollow body would show
        // a line running through it.
        p.drawLine(QPointF(x, yOf(b.high)), QPointF(x, qMin(yOpen, yClose)));
        p.drawLine(QPointF(x, qMax(yOpen, yClose)), QPointF(x, yOf(b.low)));
        // At least one pixel high, so that a day closing where it opened still shows a dash.
        QRectF bodyRect(x - body / 2, qMin(yOpen, yClose), body, qMax<qreal>(1.0, qAbs(yOpen - yClose)));
        // An outline needs some width to look hollow. At the smallest pitch of 3 pixels the body
        // is 2.1 wide, just enough.
        if (upDay && body > 2) {
            p.setBrush(Qt::NoBrush);
            // The outline of a drawn rectangle reaches one pixel past its width, so it is narrowed
            // to match the filled ones.
            p.drawRect(bodyRect.adjusted(0, 0, -1, 0));
        } else {
            p.fillRect(bodyRect, c);
        }
        const qreal h = (volumeRect.height() - 2) * double(b.volume) / maxVolume;
        const QRectF bar(x - body / 2, volumeRect.bottom() - h, body, h);
        if (upDay && body > 2) {
            // Relies on the pen and the empty brush set for the candle above, under the same
            // condition.
            p.drawRect(bar.adjusted(0, 0, -1, 0));
        } else {
            p.fillRect(bar, c);
        }
    }

    // Moving averages.
    const struct
    {
        int n;
        QColor color;
    } averages[] = {{5, CPanelPalette::color(QStringLiteral("ChartMA5"), QColor(0xf2, 0xf4, 0xf8))},
                    {10, CPanelPalette::color(QStringLiteral("ChartMA10"), QColor(0xf0, 0xc8, 0x3c))},
                    {20, CPanelPalette::color(QStringLiteral("ChartMA20"), QColor(0xe0, 0x5c, 0xd8))},
                    {60, CPanelPalette::color(QStringLiteral("ChartMA60"), QColor(0x3c, 0xb4, 0xf0))}};
    p.setRenderHint(QPainter::Antialiasing, true);
    QString legendText;
    int legendX = priceRect.left() + 6;
    for (const auto &a : averages) {
        QPainterPath path;
        bool started = false;
        for (int i = first; i < total; ++i) {
            const double v = ma(i, a.n);
            // Values are missing only at the start of the history, so skipping them leaves no gap
            // inside the line.
            if (v < 0)
                continue;
            const QPointF pt(xOf(i), yOf(v));
            if (!started) {
                path.moveTo(pt);
                started = true;
            } else {
                path.lineTo(pt);
            }
        }
        // One pixel wide, drawn directly: a wider pen is stroked into an outline and filled.
        p.setPen(QPen(a.color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // The legend shows the average at the newest bar in the line's own colour, the pen still
        // being set. With 30 bars the 60-day line is empty and its label reads "MA60 -".
        const double lastMa = ma(total - 1, a.n);
        const QString label =
            QStringLiteral("MA%1 %2").arg(a.n).arg(lastMa < 0 ? QStringLiteral("-") : price(lastMa, d));
        p.drawText(QRect(legendX, area.top() + 1, 140, legend - 2), Qt::AlignVCenter | Qt::AlignLeft, label);
        // Each label starts after the measured width of the one before, so longer prices do not
        // overlap.
        legendX += p.fontMetrics().horizontalAdvance(label) + 14;
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // Extremes of the visible range.
    p.setPen(CPanelPalette::text());
    const QString highLabel = QStringLiteral("← %1").arg(price(q.daily[highIndex].high, d));
    const QString lowLabel = QStringLiteral("← %1").arg(price(q.daily[lowIndex].low, d));
    // Placed just right of the bar, so the arrow in the label points back at it.
    p.drawText(QPointF(xOf(highIndex) + 3, yOf(q.daily[highIndex].high) + 4), highLabel);
    p.drawText(QPointF(xOf(lowIndex) + 3, yOf(q.daily[lowIndex].low) + 4), lowLabel);

    p.setPen(CPanelPalette::volume());
    p.drawText(QRect(volumeRect.left() + 6, priceRect.bottom() + 1, 300, legend - 2), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("VOL %1").arg(volume(q.daily.last().volume)));
    p.setPen(CPanelPalette::dimText());
    p.drawText(QRectF(volumeRect.right() + 6, volumeRect.top(), axis - 6, 16), Qt::AlignVCenter | Qt::AlignLeft,
               volume(maxVolume));
}

bool CKLinePainter::wheel(QWheelEvent *event, const PanelState &)
{
    // A usual wheel notch is 120 units, one pixel of bar width. Smaller movements divide to 0 and
    // are reported as not handled; they are not added up.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return false;
    m_barWidth = qBound(3, m_barWidth + steps, 24);
    update();
    return true;
}

bool CKLinePainter::keyPress(QKeyEvent *event, const PanelState &)
{
    // Up zooms in, Down zooms out, as chart windows do.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Two pixels a press, clamped at both ends: from 23 the next Up gives 24, and Down from
        // there 22. The key counts as handled even at a limit.
        m_barWidth = qBound(3, m_barWidth + (event->key() == Qt::Key_Up ? 2 : -2), 24);
        update();
        return true;
    }
    return false;
}

} // namespace Quillon
