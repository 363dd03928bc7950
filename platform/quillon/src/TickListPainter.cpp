/*
 * Fills a panel with the trades of one security as a table of one to three columns, under the
 * header that drawHeader paints. The area left by the header decides how many rows and columns
 * fit, that many trades are requested, and they are laid out down each column in turn. Without a
 * security a centred notice is drawn instead.
 */
#include "TickListPainter.h"

#include "PanelPalette.h"
#include "SimulatedQuotes.h"

#include <QPainter>

namespace Quillon {

void CTickListPainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    const QRect area = drawHeader(p, rect, state, typeTitle(state.type));
    if (state.stock.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(area, Qt::AlignCenter, QStringLiteral("无证券"));
        return;
    }
    const SimQuote &q = quoteOf(state.stock);
    p.setFont(CPanelPalette::font(QStringLiteral("Stock"), 13));
    const int rowHeight = CPanelPalette::scaled(21);
    // A column needs about 230 pixels: a width of 500 gives 2, 1000 would give 4 and is held at 3,
    // and anything below 230 still gives 1.
    const int columns = qBound(1, area.width() / 230, 3);
    const int rows = qMax(1, (area.height() - 4) / rowHeight);
    const QVector<SimTrade> trades = q.trades(rows * columns);
    const int columnWidth = area.width() / columns;
    for (int c = 0; c < columns; ++c) {
        const int left = area.left() + c * columnWidth;
        if (c > 0)
            p.fillRect(QRect(left, area.top(), 1, area.height()), CPanelPalette::grid());
        for (int r = 0; r < rows; ++r) {
            // With 10 rows, the second column starts at trade 10. Fewer trades than cells leave
            // the rest blank.
            const int index = c * rows + r;
            if (index >= trades.size())
                break;
            const SimTrade &t = trades.at(index);
            const int y = area.top() + 2 + r * rowHeight;
            p.setPen(CPanelPalette::dimText());
            p.drawText(QRect(left + 8, y, 70, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       t.time.toString(QStringLiteral("HH:mm:ss")));
            p.setPen(CPanelPalette::priceColor(t.price, q.prevClose));
            p.drawText(QRect(left + 70, y, columnWidth / 2 - 50, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
                       price(t.price, q.decimals()));
            p.setPen(CPanelPalette::volume());
            p.drawText(QRect(left + columnWidth / 2, y, columnWidth / 2 - 34, rowHeight),
                       Qt::AlignVCenter | Qt::AlignRight, QString::number(t.volume));
            // A side of 0 is drawn like a negative one, as S.
            p.setPen(t.side > 0 ? CPanelPalette::up() : CPanelPalette::down());
            p.drawText(QRect(left + columnWidth - 30, y, 22, rowHeight), Qt::AlignVCenter | Qt::AlignRight,
                       t.side > 0 ? QStringLiteral("B") : QStringLiteral("S"));
        }
    }
}

} // namespace Quillon
