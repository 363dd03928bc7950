/*
 * Paints one stock's order book as a vertical stack: title strip, imbalance row, five ask rows,
 * five bid rows, then a two-column table of the day's figures. The header comes first because the
 * rectangle it returns bounds all that follows. From there a single y cursor moves down, and each
 * section starts where the one above left it, so adding or resizing a row shifts all rows below.
 * The quote is fetched once and supplies both the levels and the figures.
 */
#include "OrderBookPainter.h"

#include "PanelPalette.h"
#include "SimulatedQuotes.h"

#include <QPainter>

namespace Quillon {

void COrderBookPainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    QRect area = drawHeader(p, rect, state, typeTitle(state.type));
    if (state.stock.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("无证券"));
        return;
    }
    const SimQuote &q = quoteOf(state.stock);
    const int d = q.decimals();
    const QVector<SimLevel> asks = q.asks();
    const QVector<SimLevel> bids = q.bids();
    p.setFont(CPanelPalette::font(QStringLiteral("Stock"), 13));
    // One nineteenth of the area, held between 18 and 24 scaled pixels. Unscaled, a height of 380
    // gives 20, 600 would give 31 and is cut to 24, and 200 would give 10 and is raised to 18.
    const int rowHeight = qBound(CPanelPalette::scaled(18), area.height() / 19, CPanelPalette::scaled(24));
    const int w = area.width();
    int y = area.top() + 4;

    // Order imbalance: (bid volume - ask volume) / total.
    qint64 bidSum = 0, askSum = 0;
    for (const SimLevel &l : bids)
        bidSum += l.volume;
    for (const SimLevel &l : asks)
        askSum += l.volume;
    // Bids of 600 against asks of 400 give 200 * 100.0 / 1000 = 20, shown as +20.00%. An empty
    // book would divide by zero, so it counts as balanced and takes the flat colour.
    const double ratio = bidSum + askSum > 0 ? (bidSum - askSum) * 100.0 / (bidSum + askSum) : 0.0;
    const QColor ratioColor =
        ratio > 0 ? CPanelPalette::up() : (ratio < 0 ? CPanelPalette::down() : CPanelPalette::flat());
    p.setPen(CPanelPalette::dimText());
    p.drawText(QRect(area.left() + 8, y, 40, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("委比"));
    p.setPen(ratioColor);
    p.drawText(QRect(area.left() + 44, y, w / 2 - 52, rowHeight), Qt::AlignVCenter | Qt::AlignRight, percent(ratio));
    p.setPen(CPanelPalette::dimText());
    p.drawText(QRect(area.left() + w / 2 + 4, y, 40, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("委差"));
    p.setPen(ratioColor);
    p.drawText(QRect(area.left() + w / 2 + 40, y, w / 2 - 48, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
               QString::number(bidSum - askSum));
    y += rowHeight + 2;
    p.fillRect(QRect(area.left(), y, w, 1), CPanelPalette::grid());
    y += 3;

    // Captures y by reference and advances it by one row, so the order of the calls is the order
    // of the rows on screen.
    auto level = [&](const QString &label, const SimLevel &l, qint64 maxVolume, bool ask) {
        const QRect row(area.left(), y, w, rowHeight);
        // Depth bar behind the volume.
        const int barMax = w / 3;
        // With w = 300 the longest bar is 100 pixels; a volume of 200 against a maximum of 800
        // gives 25. The bar grows leftwards from a fixed right edge, and is filled before the
        // texts so that they stay on top.
        const int bar = maxVolume > 0 ? int(barMax * double(l.volume) / maxVolume) : 0;
        QColor depth = ask ? CPanelPalette::down() : CPanelPalette::up();
        depth.setAlpha(38);
        p.fillRect(QRect(row.right() - 6 - bar, row.top() + 4, bar, row.height() - 8), depth);
        p.setPen(CPanelPalette::dimText());
        p.drawText(QRect(row.left() + 8, row.top(), 44, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, label);
        p.setPen(CPanelPalette::priceColor(l.price, q.prevClose));
        p.drawText(QRect(row.left() + 52, row.top(), w / 2 - 40, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
                   price(l.price, d));
        p.setPen(CPanelPalette::volume());
        p.drawText(QRect(row.left() + w / 2, row.top(), w / 2 - 10, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
                   QString::number(l.volume));
        y += rowHeight;
    };
    // One maximum covers both sides, so bar lengths can be compared between asks and bids.
    qint64 maxVolume = 0;
    for (const SimLevel &l : asks)
        maxVolume = qMax(maxVolume, l.volume);
    for (const SimLevel &l : bids)
        maxVolume = qMax(maxVolume, l.volume);
    static const char *const askNames[] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
    static const char *const bidNames[] = {"买一", "买二", "买三", "买四", "买五"};
    // Asks run backwards so that the first ask lands next to the separator, facing the first bid
    // below it. Both lists must hold at least five levels, since at(i) reads indexes 0 to 4.
    for (int i = 4; i >= 0; --i)
        level(QString::fromUtf8(askNames[i]), asks.at(i), maxVolume, true);
    y += 2;
    p.fillRect(QRect(area.left(), y, w, 1), CPanelPalette::grid());
    y += 3;
    for (int i = 0; i < 5; ++i)
        level(QString::fromUtf8(bidNames[i]), bids.at(i), maxVolume, false);
    y += 2;
    p.fillRect(QRect(area.left(), y, w, 1), CPanelPalette::grid());
    y += 4;

    // The day's figures in two columns.
    const double average = q.minuteAverage.isEmpty() ? q.last : q.minuteAverage.last();
    // The position sets the layout: even indexes go to the left column, odd ones to the right. The
    // drawing loop has the count of 12 written out, so it must change together with this table.
    const struct
    {
        const char *label;
        QString value;
        QColor color;
    } figures[] = {
        {"最新", price(q.last, d), CPanelPalette::priceColor(q.last, q.prevClose)},
        {"均价", price(average, d), CPanelPalette::priceColor(average, q.prevClose)},
        {"涨跌", signedValue(q.change(), d), CPanelPalette::priceColor(q.last, q.prevClose)},
        {"今开", price(q.open, d), CPanelPalette::priceColor(q.open, q.prevClose)},
        {"涨幅", percent(q.changePercent()), CPanelPalette::priceColor(q.last, q.prevClose)},
        {"最高", price(q.high, d), CPanelPalette::priceColor(q.high, q.prevClose)},
        {"总量", volume(q.volume), CPanelPalette::volume()},
        {"最低", price(q.low, d), CPanelPalette::priceColor(q.low, q.prevClose)},
        {"金额", amount(q.amount), CPanelPalette::text()},
        {"昨收", price(q.prevClose, d), CPanelPalette::flat()},
        {"涨停", price(q.limitUp(), d), CPanelPalette::up()},
        {"跌停", price(q.limitDown(), d), CPanelPalette::down()},
    };
    const int columnWidth = w / 2;
    // Takes a pair per row and stops at the first row that would not fit whole, so a short panel
    // loses figures from the bottom of the table.
    for (int i = 0; i < 12 && y + rowHeight <= area.bottom(); i += 2) {
        for (int c = 0; c < 2; ++c) {
            const auto &fig = figures[i + c];
            const int left = area.left() + c * columnWidth;
            p.setPen(CPanelPalette::dimText());
            p.drawText(QRect(left + 8, y, 40, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(fig.label));
            p.setPen(fig.color);
            p.drawText(QRect(left + 44, y, columnWidth - 54, rowHeight), Qt::AlignVCenter | Qt::AlignRight, fig.value);
        }
        y += rowHeight;
    }
}

} // namespace Quillon
