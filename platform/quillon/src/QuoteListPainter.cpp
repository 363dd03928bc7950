/*
 * Draws a scrolling quote table and turns keys, clicks and the wheel into selecting, scrolling and
 * opening rows. refresh builds m_stocks from the list attribute, else from the group, else from
 * the table's A-shares; paint then lays out the header and reads a quote for each visible row.
 * paint also sets m_rowsRect, on which visibleRows and rowAt depend, so hit tests answer for the
 * last painted layout. m_selected and m_first are indexes into m_stocks and start again at 0 when
 * the list is rebuilt.
 */
#include "QuoteListPainter.h"

#include "PanelPalette.h"
#include "SimulatedQuotes.h"
#include "StockTable.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonWidget.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace Quillon {

namespace {

int rowHeight()
{
    return CPanelPalette::scaled(24);
}
int headerHeight()
{
    return CPanelPalette::scaled(26);
}

// Widths are unscaled; paint passes them through CPanelPalette::scaled for the header and the rows
// alike.
struct Column
{
    const char *title;
    int width;
};

// The order must match the cells array in paint, which is indexed by column position. A column
// added here without a cell there would read past the end of that array.
const Column Columns[] = {
    {"", 34},     {"代码", 70}, {"名称", 84}, {"最新", 74}, {"涨幅%", 70}, {"涨跌", 64}, {"买价", 68}, {"卖价", 68},
    {"总量", 78}, {"现手", 56}, {"最高", 68}, {"最低", 68}, {"今开", 68},  {"昨收", 68}, {"金额", 84},
};

} // namespace

CQuoteListPainter::CQuoteListPainter(CQuillonWidget *panel)
    : CPanelPainter(panel)
{
}

void CQuoteListPainter::refresh(const PanelState &state)
{
    const QJsonValue list = state.attribute(PanelAttrStockList);
    const QJsonValue group = state.attribute(PanelAttrGroup);
    // The serialized list and group act as a fingerprint: while they stay the same, a refresh
    // keeps the rows and the scroll position. An empty result is built again on each refresh.
    const QString source =
        QString::fromUtf8(QJsonDocument(QJsonObject{{"l", list}, {"g", group}}).toJson(QJsonDocument::Compact));
    if (source != m_source || m_stocks.isEmpty()) {
        m_source = source;
        m_stocks.clear();
        if (list.isArray() && !list.toArray().isEmpty()) {
            for (const QJsonValue v : list.toArray()) {
                const QJsonObject o = v.toObject();
                tagCodeWithName s;
                // A missing setcode becomes -1, since 0 is a real market, and an unknown security
                // leaves s empty and gets no row. The temporary byte array lives until the call
                // returns, so its pointer stays valid.
                GetStock(short(o.value(QLatin1String("setcode")).toInt(-1)),
                         o.value(QLatin1String("code")).toString().toLatin1().constData(), s);
                if (!s.isEmpty())
                    m_stocks.append(s);
            }
        } else {
            if (group.isDouble()) {
                m_stocks = StockTable::ofGroup(group.toInt());
            } else {
                // No group: the A-share board of both exchanges.
                for (const StockEntry &e : StockTable::entries()) {
                    if (!e.index && (e.record.setcode == 0 || e.record.setcode == 1))
                        m_stocks.append(e.record);
                }
            }
        }
        m_first = 0;
        m_selected = 0;
    }
    // The panel's own stock is the highlighted row.
    if (!state.stock.isEmpty()) {
        // A stock that is not in the list leaves the selection where it was.
        for (int i = 0; i < m_stocks.size(); ++i) {
            if (m_stocks.at(i) == state.stock) {
                m_selected = i;
                break;
            }
        }
    }
}

void CQuoteListPainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    const QString group = state.attribute(PanelAttrGroup).isDouble()
                              ? QStringLiteral("分组 %1").arg(state.attribute(PanelAttrGroup).toInt())
                              : QString();
    QRect area = rect;
    // Table header.
    const QRect head(area.left(), area.top(), area.width(), headerHeight());
    p.fillRect(head, CPanelPalette::header());
    p.fillRect(QRect(head.left(), head.bottom(), head.width(), 1), CPanelPalette::grid());
    p.setFont(CPanelPalette::font(QStringLiteral("Stock"), 13));
    int x = head.left();
    for (const Column &c : Columns) {
        const int width = CPanelPalette::scaled(c.width);
        // Stops at the first column that would be cut off, except that columns starting within 200
        // pixels of the left edge are drawn anyway, so a narrow panel still shows the leading
        // ones. The rows below use the same test, which keeps them aligned with the header.
        if (x + width > head.right() + 1 && x > head.left() + 200)
            break;
        p.setPen(CPanelPalette::dimText());
        p.drawText(QRect(x, head.top(), width - 8, headerHeight()), Qt::AlignVCenter | Qt::AlignRight,
                   QString::fromUtf8(c.title));
        x += width;
    }
    if (!group.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(head.adjusted(0, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight,
                   x < head.right() - 60 ? group : QString());
    }

    // QRect::bottom() is top + height - 1, hence the + 1. An area 300 high from 0 with a header of
    // 26 gives rows that start at 26 and are 299 - 25 = 274 high.
    m_rowsRect = QRect(area.left(), head.bottom() + 1, area.width(), area.bottom() - head.bottom());
    if (m_stocks.isEmpty()) {
        p.setPen(CPanelPalette::dimText());
        p.drawText(m_rowsRect, Qt::AlignCenter, QStringLiteral("行情数据未就绪"));
        return;
    }
    const int rows = visibleRows();
    // The panel may have grown or the list shrunk since the last paint, so the offset is clamped
    // again: 100 stocks with 11 visible rows allow at most 89. The inner qMax gives 0 when the
    // list fits on one page.
    m_first = qBound(0, m_first, qMax(0, m_stocks.size() - rows));
    for (int r = 0; r < rows && m_first + r < m_stocks.size(); ++r) {
        const int index = m_first + r;
        const tagCodeWithName &s = m_stocks.at(index);
        const SimQuote &q = quoteOf(s);
        const QRect row(m_rowsRect.left(), m_rowsRect.top() + r * rowHeight(), m_rowsRect.width(), rowHeight());
        if (index == m_selected) {
            p.fillRect(row, CPanelPalette::selection());
            if (state.focused)
                p.fillRect(QRect(row.left(), row.top(), 2, row.height()), CPanelPalette::accent());
        } else if (r % 2) {
            p.fillRect(row, CPanelPalette::alternateRow());
        }
        const int d = q.decimals();
        const QColor updown = CPanelPalette::priceColor(q.last, q.prevClose);
        const SimLevel bid = q.bids().first();
        const SimLevel ask = q.asks().first();
        // Derived for display from the last minute's volume; the result lies between 1 and 997.
        const qint64 lastVolume = q.minuteVolume.last() % 997 + 1;
        const struct
        {
            QString text;
            QColor color;
        } cells[] = {
            {QString::number(index + 1), CPanelPalette::dimText()},
            {stockCode(s), CPanelPalette::text()},
            {stockName(s), CPanelPalette::stockName()},
            {price(q.last, d), updown},
            {percent(q.changePercent()), updown},
            {signedValue(q.change(), d), updown},
            {price(bid.price, d), CPanelPalette::priceColor(bid.price, q.prevClose)},
            {price(ask.price, d), CPanelPalette::priceColor(ask.price, q.prevClose)},
            {volume(q.volume), CPanelPalette::volume()},
            {QString::number(lastVolume), CPanelPalette::volume()},
            {price(q.high, d), CPanelPalette::priceColor(q.high, q.prevClose)},
            {price(q.low, d), CPanelPalette::priceColor(q.low, q.prevClose)},
            {price(q.open, d), CPanelPalette::priceColor(q.open, q.prevClose)},
            {price(q.prevClose, d), CPanelPalette::flat()},
            {amount(q.amount), CPanelPalette::text()},
        };
        x = row.left();
        int column = 0;
        for (const Column &c : Columns) {
            const int width = CPanelPalette::scaled(c.width);
            if (x + width > row.right() + 1 && x > row.left() + 200)
                break;
            p.setPen(cells[column].color);
            const Qt::Alignment align =
                column == 2 ? (Qt::AlignVCenter | Qt::AlignLeft) : (Qt::AlignVCenter | Qt::AlignRight);
            const QRect cell = column == 2 ? QRect(x + 10, row.top(), width - 10, rowHeight())
                                           : QRect(x, row.top(), width - 8, rowHeight());
            p.drawText(cell, align, cells[column].text);
            x += width;
            ++column;
        }
    }
}

int CQuoteListPainter::visibleRows() const
{
    // Counts whole rows: 274 / 24 gives 11. The minimum of 1 lets paging move in a very low panel
    // and before the first paint.
    return qMax(1, m_rowsRect.height() / rowHeight());
}

// Returns an index into m_stocks, not a screen row, or -1 for the header and the blank space below
// the last stock.
int CQuoteListPainter::rowAt(const QPoint &pos) const
{
    if (!m_rowsRect.contains(pos))
        return -1;
    const int row = m_first + (pos.y() - m_rowsRect.top()) / rowHeight();
    return row < m_stocks.size() ? row : -1;
}

void CQuoteListPainter::select(int row)
{
    if (m_stocks.isEmpty())
        return;
    // Clamping lets the key handler pass -1 or a page beyond the end.
    m_selected = qBound(0, row, m_stocks.size() - 1);
    const int rows = visibleRows();
    // Scrolls by the least amount that shows the row: with 11 rows from 0, selecting 20 sets
    // m_first to 10 and makes 20 the bottom row.
    if (m_selected < m_first)
        m_first = m_selected;
    else if (m_selected >= m_first + rows)
        m_first = m_selected - rows + 1;
    update();
}

void CQuoteListPainter::activate(int row)
{
    // Tested before select, which would clamp a bad index and so open a different row.
    if (row < 0 || row >= m_stocks.size())
        return;
    select(row);
    // Opening a row makes this list the browsed range and tells the window which stock to chart.
    SetCurrentDomainRange(m_stocks);
    // A panel without a stock attribute reads the visited stock into its state, so its next
    // refresh highlights the row opened here.
    VisitStock(m_stocks.at(row));
    if (m_panel)
        m_panel->openStock(m_stocks.at(row));
}

bool CQuoteListPainter::keyPress(QKeyEvent *event, const PanelState &)
{
    switch (event->key()) {
    case Qt::Key_Up: select(m_selected - 1); return true;
    case Qt::Key_Down: select(m_selected + 1); return true;
    case Qt::Key_PageUp: select(m_selected - visibleRows()); return true;
    case Qt::Key_PageDown: select(m_selected + visibleRows()); return true;
    case Qt::Key_Home: select(0); return true;
    case Qt::Key_End: select(m_stocks.size() - 1); return true;
    case Qt::Key_Return:
    // With an empty list nothing is opened, and false lets the key travel on.
    case Qt::Key_Enter: activate(m_selected); return !m_stocks.isEmpty();
    default: return false;
    }
}

bool CQuoteListPainter::mousePress(QMouseEvent *event, const PanelState &)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return false;
    select(row);
    return true;
}

bool CQuoteListPainter::mouseDoubleClick(QMouseEvent *event, const PanelState &)
{
    const int row = rowAt(event->pos());
    if (row < 0)
        return false;
    activate(row);
    return true;
}

bool CQuoteListPainter::wheel(QWheelEvent *event, const PanelState &)
{
    // One wheel notch is 120 units and moves three rows; a positive step lowers m_first. The
    // selection does not move with it.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0 || m_stocks.isEmpty())
        return false;
    m_first = qBound(0, m_first - steps * 3, qMax(0, m_stocks.size() - visibleRows()));
    update();
    return true;
}

} // namespace Quillon
