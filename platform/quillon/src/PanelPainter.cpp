/*
 * Gives the panel painters their common base: a factory that maps a type number to a painter, the
 * title strip, text formatting for prices and volumes, and input handlers that decline every
 * event. A derived paint() calls drawHeader() first and draws its content in the rectangle that
 * comes back. The formatters are static and depend on their arguments alone, so header and content
 * write the same number the same way.
 */
#include "PanelPainter.h"

#include "IntradayPainter.h"
#include "KLinePainter.h"
#include "OrderBookPainter.h"
#include "PanelPalette.h"
#include "PlaceholderPainter.h"
#include "QuoteListPainter.h"
#include "SimulatedQuotes.h"
#include "TickListPainter.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonWidget.h>

#include <QFontMetrics>
#include <QPainter>

namespace Quillon {

// The panel is kept as a plain pointer and is not deleted here; null is accepted, as update()
// checks for it.
CPanelPainter::CPanelPainter(CQuillonWidget *panel)
    : m_panel(panel)
{
}

CPanelPainter::~CPanelPainter() = default;

// Never returns null: a type without a case gets the placeholder painter. Where several types
// share a painter, the painter tells them apart through state.type at paint time.
std::unique_ptr<CPanelPainter> CPanelPainter::create(int type, CQuillonWidget *panel)
{
    switch (type) {
    case PanelTypeStockList: return std::make_unique<CQuoteListPainter>(panel);
    case PanelTypeOrderBook:
    case PanelTypeFullOrderBook: return std::make_unique<COrderBookPainter>(panel);
    case PanelTypeTicks:
    case PanelTypeTransactions:
    case PanelTypeIntradayDetails: return std::make_unique<CTickListPainter>(panel);
    case PanelTypeIntraday: return std::make_unique<CIntradayPainter>(panel);
    case PanelTypeChart: return std::make_unique<CKLinePainter>(panel);
    default: return std::make_unique<CPlaceholderPainter>(panel);
    }
}

// Types without a title give a null string, so callers that need visible text must supply their
// own, as the placeholder does.
QString CPanelPainter::typeTitle(int type)
{
    switch (type) {
    case 1: return QStringLiteral("行情报价");
    case 2: return QStringLiteral("个股分析");
    case 3: return QStringLiteral("盘口");
    case 4: return QStringLiteral("全速千档盘口");
    case 5: return QStringLiteral("分笔明细");
    case 6: return QStringLiteral("逐笔明细");
    case 7: return QStringLiteral("分时走势");
    case 8: return QStringLiteral("技术分析");
    case 9: return QStringLiteral("分价表");
    case 10: return QStringLiteral("分时明细");
    case 24: return QStringLiteral("个股资料");
    case 26: return QStringLiteral("板块分组");
    case 27: return QStringLiteral("历史回忆");
    case 42: return QStringLiteral("分组联动");
    default: return QString();
    }
}

// This and the next three handlers return false, meaning not taken; a painter overrides just those
// it uses.
bool CPanelPainter::keyPress(QKeyEvent *, const PanelState &)
{
    return false;
}
bool CPanelPainter::mousePress(QMouseEvent *, const PanelState &)
{
    return false;
}
bool CPanelPainter::mouseDoubleClick(QMouseEvent *, const PanelState &)
{
    return false;
}
bool CPanelPainter::wheel(QWheelEvent *, const PanelState &)
{
    return false;
}
void CPanelPainter::refresh(const PanelState &)
{
}

// Space is shared out from the right: the caption is measured first, then name, code and figures
// compete for the rest. As the panel narrows the figures shrink to the last price and vanish, then
// the code goes, and the name is elided.
QRect CPanelPainter::drawHeader(QPainter &painter, const QRect &rect, const PanelState &state,
                                const QString &caption) const
{
    const int height = CPanelPalette::scaled(24);
    const QRect strip(rect.left(), rect.top(), rect.width(), height);
    painter.fillRect(strip, CPanelPalette::header());
    painter.fillRect(QRect(strip.left(), strip.bottom(), strip.width(), 1), CPanelPalette::grid());
    QFont f = CPanelPalette::font(QStringLiteral("Stock"), 13);
    f.setBold(true);
    painter.setFont(f);
    // The caption keeps its place at the right; stock figures give way when the panel is narrow.
    const QFont captionFont = CPanelPalette::font(QStringLiteral("Default"), 12);
    const int captionWidth = QFontMetrics(captionFont).horizontalAdvance(caption);
    // The furthest x that stock text may reach: 8 pixels of margin, the caption and a 12 pixel gap
    // are taken off. A strip ending at 299 with a caption 60 wide gives 219.
    const int limit = strip.right() - 8 - captionWidth - 12;
    int x = strip.left() + 8;
    if (!state.stock.isEmpty() && state.type != PanelTypeStockList) {
        const SimQuote &q = quoteOf(state.stock);
        const QString name = stockName(state.stock);
        const QString code = stockCode(state.stock);
        painter.setPen(CPanelPalette::stockName());
        // The limit falls left of x when the caption alone fills the strip; qMax keeps the width
        // from going negative.
        const QString shownName = painter.fontMetrics().elidedText(name, Qt::ElideRight, qMax(0, limit - x));
        painter.drawText(QRect(x, strip.top(), qMax(0, limit - x), height), Qt::AlignVCenter | Qt::AlignLeft,
                         shownName);
        x += painter.fontMetrics().horizontalAdvance(shownName) + 8;
        f.setBold(false);
        painter.setFont(f);
        const int codeWidth = painter.fontMetrics().horizontalAdvance(code);
        if (x + codeWidth <= limit) {
            painter.setPen(CPanelPalette::dimText());
            painter.drawText(QRect(x, strip.top(), codeWidth + 2, height), Qt::AlignVCenter | Qt::AlignLeft, code);
            x += codeWidth + 12;
            // All three texts go into one arg() call, which replaces the placeholders in a single
            // pass, so the percent sign in the last text cannot be taken for a placeholder.
            const QString figures = QStringLiteral("%1  %2  %3")
                                        .arg(price(q.last, q.decimals()), signedValue(q.change(), q.decimals()),
                                             percent(q.changePercent()));
            // With 69 pixels left, a full text 90 wide gives way to the last price alone; if that
            // does not fit either, nothing is drawn.
            const QString shown =
                painter.fontMetrics().horizontalAdvance(figures) <= limit - x ? figures : price(q.last, q.decimals());
            if (painter.fontMetrics().horizontalAdvance(shown) <= limit - x) {
                painter.setPen(CPanelPalette::priceColor(q.last, q.prevClose));
                painter.drawText(QRect(x, strip.top(), limit - x, height), Qt::AlignVCenter | Qt::AlignLeft, shown);
            }
        }
    }
    painter.setFont(captionFont);
    painter.setPen(CPanelPalette::dimText());
    painter.drawText(strip.adjusted(0, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight, caption);
    // One pixel row is left free below the strip: with a strip of 24, a rect 300 high returns an
    // area that starts 25 lower and is 275 high.
    return QRect(rect.left(), rect.top() + height + 1, rect.width(), rect.height() - height - 1);
}

const SimQuote &CPanelPainter::quoteOf(const tagCodeWithName &stock)
{
    return CSimulatedQuotes::instance().quote(stock.setcode, stockCode(stock), stockName(stock));
}

// The length is capped at the size of the field, so a code that fills it without a terminating
// zero is not read past its end. The name is handled alike, but decoded as UTF-8.
QString CPanelPainter::stockCode(const tagCodeWithName &stock)
{
    return QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof(stock.code))));
}

QString CPanelPainter::stockName(const tagCodeWithName &stock)
{
    return QString::fromUtf8(stock.name, int(qstrnlen(stock.name, sizeof(stock.name))));
}

QString CPanelPainter::price(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Only the plus has to be added, as QString::number() writes the minus itself: 1.234 gives +1.23%
// and zero gives 0.00%.
QString CPanelPainter::percent(double value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 2) + QLatin1Char('%');
}

QString CPanelPainter::signedValue(double value, int decimals)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', decimals);
}

// The unit is picked by size: 12345 gives 1.2万, 1234567 gives 123万 without a decimal, and
// 234567890 gives 2.35亿. Below 10000 the fraction is cut off, not rounded.
QString CPanelPainter::volume(double lots)
{
    if (lots >= 1.0e8)
        return QString::number(lots / 1.0e8, 'f', 2) + QStringLiteral("亿");
    if (lots >= 1.0e4)
        return QString::number(lots / 1.0e4, 'f', lots >= 1.0e6 ? 0 : 1) + QStringLiteral("万");
    return QString::number(qint64(lots));
}

// Unlike volume(), 万 amounts carry no decimals and small values are rounded: 56789 gives 6万.
QString CPanelPainter::amount(double yuan)
{
    if (yuan >= 1.0e8)
        return QString::number(yuan / 1.0e8, 'f', 2) + QStringLiteral("亿");
    if (yuan >= 1.0e4)
        return QString::number(yuan / 1.0e4, 'f', 0) + QStringLiteral("万");
    return QString::number(yuan, 'f', 0);
}

// Schedules a repaint instead of painting at once. The cast selects QWidget's update() whatever
// the panel class declares under that name.
void CPanelPainter::update() const
{
    if (m_panel)
        static_cast<QWidget *>(m_panel)->update();
}

} // namespace Quillon
