/*
 * Produces made-up quotes from a seed per security and moves them on a timer while there are
 * users. quote creates an entry on first request: build makes the daily and minute history, then
 * applyTick fills in the last price, the totals and today's bar. onTick applies a new tick to each
 * stored quote, queues the followers and emits ticked; repaintNext then works through that queue
 * with pauses. follow and unfollow pair with retain and release, whose count decides whether the
 * timer runs.
 */
#include "SimulatedQuotes.h"

#include "StockTable.h"

#include <QRandomGenerator>
#include <QtMath>

namespace Quillon {

namespace {

constexpr int kTickMs = 1500;
// A tick's repaints are spread over this much of its interval, done before the next tick.
constexpr int kRepaintSpreadMs = kTickMs * 4 / 5;

quint32 stableSeed(int market, const QString &code)
{
    // FNV-1a: stable across runs and platforms, unlike container hashing.
    quint32 h = 2166136261u;
    // The market is part of the hashed text, as in "1:600000", so the same code in two markets
    // gets two seeds.
    const QByteArray bytes = QByteArray::number(market) + ':' + code.toLatin1();
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    // Read once per process, so changing the variable after the first quote has no effect.
    static const quint32 extra =
        qEnvironmentVariableIsSet("QUILLON_SEED") ? quint32(qEnvironmentVariableIntValue("QUILLON_SEED")) : 0u;
    return h ^ extra;
}

// Used for codes that StockTable does not know; quote() prefers the table's flag. The market
// matters: 000001 counts as an index in market 1 but not in market 0.
bool isIndexCode(int market, const QString &code)
{
    return (market == 1 && code.startsWith(QLatin1String("000")))
           || (market == 0 && code.startsWith(QLatin1String("399")));
}

// A panel outside what its window shows (scrolled away, covered by its siblings) would
// paint nothing.
bool isSeen(const QWidget *panel)
{
    return panel && panel->isVisible() && !panel->visibleRegion().isEmpty();
}

double roundTo(double value, double step)
{
    // With a step of 0.01, 10.037 becomes 1004 steps and so 10.04. The step must not be zero.
    return qRound64(value / step) * step;
}

} // namespace

QTime CSimulatedQuotes::minuteTime(int minute)
{
    // Minute 120 is 11:30 and minute 121 is 13:01, so the midday break takes up no indexes.
    if (minute <= 120)
        return QTime(9, 30).addSecs(60 * minute);
    return QTime(13, 0).addSecs(60 * (minute - 120));
}

CSimulatedQuotes &CSimulatedQuotes::instance()
{
    static CSimulatedQuotes *quotes = new CSimulatedQuotes; // lives for the process
    return *quotes;
}

CSimulatedQuotes::CSimulatedQuotes()
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CSimulatedQuotes::onTick);
    m_repaintTurn.setSingleShot(true);
    connect(&m_repaintTurn, &QTimer::timeout, this, &CSimulatedQuotes::repaintNext);
}

const SimQuote &CSimulatedQuotes::quote(int market, const QString &code, const QString &name)
{
    const QString key = QString::number(market) + QLatin1Char(':') + code;
    auto it = m_quotes.find(key);
    if (it == m_quotes.end()) {
        SimQuote q;
        q.market = market;
        q.code = code;
        q.name = name;
        q.index = isIndexCode(market, code);
        q.seed = stableSeed(market, code);
        // The table's flag and base price have to be in place before build, which picks the
        // starting price from them.
        if (const StockEntry *entry = StockTable::find(market, code.toLatin1())) {
            q.index = entry->index;
            q.base = entry->basePrice;
        }
        build(q);
        // build leaves the last price, the totals and today's bar unset, so this must follow it
        // even at tick 0.
        applyTick(q, m_tick);
        it = m_quotes.insert(key, q);
    } else if (it->name.isEmpty() && !name.isEmpty()) {
        it->name = name;
    }
    return *it;
}

void CSimulatedQuotes::retain()
{
    if (m_users++ == 0)
        m_timer.start();
}

void CSimulatedQuotes::release()
{
    if (m_users > 0 && --m_users == 0)
        m_timer.stop();
}

void CSimulatedQuotes::follow(QWidget *panel)
{
    // A second follow must not retain again, since unfollow releases once.
    if (!panel || m_followers.contains(panel))
        return;
    m_followers.append(panel);
    retain();
}

void CSimulatedQuotes::unfollow(QWidget *panel)
{
    if (!m_followers.removeOne(panel))
        return;
    m_due.removeAll(panel);
    release();
}

void CSimulatedQuotes::onTick()
{
    ++m_tick;
    for (SimQuote &q : m_quotes)
        applyTick(q, m_tick);
    // Those still due from the last tick keep their place, once.
    for (QWidget *panel : qAsConst(m_followers)) {
        if (!m_due.contains(panel))
            m_due.append(panel);
    }
    // Only what is seen takes a turn: the turns of those share the spread.
    int seen = 0;
    for (const QPointer<QWidget> &panel : qAsConst(m_due))
        seen += isSeen(panel) ? 1 : 0;
    // Four visible panels give 1200 / 4 = 300 ms, so they repaint at about 0, 300, 600 and 900 ms.
    // With none visible the test avoids a division by zero.
    m_repaintGap = seen > 0 ? kRepaintSpreadMs / seen : 0;
    if (!m_due.isEmpty() && !m_repaintTurn.isActive())
        m_repaintTurn.start(0);
    emit ticked();
}

void CSimulatedQuotes::repaintNext()
{
    // Panels that are hidden or already destroyed leave the queue without costing a pause.
    while (!m_due.isEmpty()) {
        const QPointer<QWidget> panel = m_due.takeFirst();
        if (isSeen(panel)) {
            panel->update();
            break;
        }
    }
    if (!m_due.isEmpty())
        m_repaintTurn.start(m_repaintGap);
}

void CSimulatedQuotes::build(SimQuote &q)
{
    // The whole history comes from this one sequence, so the order of draws is part of the result:
    // a draw added in the middle changes what follows it.
    QRandomGenerator rng(q.seed);
    // A known base price is varied by up to 3 percent either way, so 10 gives 9.70 to 10.30.
    if (q.base > 0)
        q.prevClose = roundTo(q.base * (0.97 + rng.generateDouble() * 0.06), q.priceStep());
    else if (q.index)
        q.prevClose = 2500.0 + rng.bounded(9000);
    else if (q.market == 2)
        q.prevClose = roundTo(5.0 + rng.generateDouble() * 400.0, 0.005);
    else
        q.prevClose = roundTo(3.0 + rng.generateDouble() * (rng.bounded(10) == 0 ? 1800.0 : 90.0), 0.01);

    // Daily history: 119 finished days ending at yesterday's close, then today.
    const int days = 120;
    QVector<double> closes(days);
    double price = q.prevClose;
    // The walk runs backwards from here so that the history ends exactly at prevClose. Dividing
    // undoes a day's move: a close of 10.20 with a move of 0.02 puts the day before at 10.00.
    closes[days - 2] = price;
    for (int i = days - 3; i >= 0; --i) {
        const double move = (rng.generateDouble() - 0.5) * 0.05 + 0.0012;
        price = price / (1.0 + move);
        closes[i] = price;
    }
    const double baseVolume = q.index ? 2.0e7 : 2.0e4 + rng.bounded(300000);
    q.daily.resize(days);
    for (int i = 0; i < days - 1; ++i) {
        const double close = closes[i];
        const double open = i == 0 ? close * (1.0 + (rng.generateDouble() - 0.5) * 0.02)
                                   : closes[i - 1] * (1.0 + (rng.generateDouble() - 0.5) * 0.015);
        // High and low start from the larger and the smaller of open and close, so the bar
        // contains both.
        const double top = qMax(open, close) * (1.0 + rng.generateDouble() * 0.018);
        const double bottom = qMin(open, close) * (1.0 - rng.generateDouble() * 0.018);
        SimBar &b = q.daily[i];
        b.open = roundTo(open, q.priceStep());
        b.close = roundTo(close, q.priceStep());
        b.high = roundTo(top, q.priceStep());
        b.low = roundTo(bottom, q.priceStep());
        // Larger moves trade more: 2 percent between open and close multiplies the volume by 1.4.
        b.volume = qint64(baseVolume * (0.5 + rng.generateDouble()) * (1.0 + qAbs(close - open) / close * 20.0));
    }

    // Today, minute by minute.
    const int minutes = minuteCount();
    q.minutePrice.resize(minutes);
    q.minuteAverage.resize(minutes);
    q.minuteVolume.resize(minutes);
    const double drift = (rng.generateDouble() - 0.45) * 0.00025;
    price = q.prevClose * (1.0 + (rng.generateDouble() - 0.5) * 0.02);
    q.open = roundTo(price, q.priceStep());
    double turnover = 0;
    qint64 volume = 0;
    for (int m = 0; m < minutes; ++m) {
        price *= 1.0 + drift + (rng.generateDouble() - 0.5) * 0.0045;
        // Keeps the day within 9.5 percent of prevClose, inside the 10 percent price limits.
        price = qBound(q.prevClose * 0.905, price, q.prevClose * 1.095);
        const double p = roundTo(price, q.priceStep());
        // Trading is heavy at the open and the close.
        const double shape = 1.0 + 2.2 * qExp(-m / 18.0) + 1.2 * qExp(-(minutes - 1 - m) / 14.0);
        // At least 1, so the running volume is not zero when the average divides by it. shape is
        // about 3.2 in the first minute, near 1 at midday and 2.2 in the last.
        const qint64 v = qMax<qint64>(1, qint64(baseVolume / 240.0 * shape * (0.3 + rng.generateDouble() * 1.4)));
        q.minutePrice[m] = p;
        q.minuteVolume[m] = v;
        volume += v;
        turnover += p * v;
        q.minuteAverage[m] = turnover / volume;
    }
}

void CSimulatedQuotes::applyTick(SimQuote &q, int tick)
{
    const int lastMinute = minuteCount() - 1;
    // This is the price the previous tick left, so successive ticks form a walk. A step is at most
    // 0.2 percent before rounding: 50.00 moves to between 49.90 and 50.10.
    const double base = q.minutePrice[lastMinute];
    double last = base;
    if (tick > 0) {
        QRandomGenerator rng(q.seed ^ quint32(tick * 2654435761u));
        last = roundTo(base * (1.0 + (rng.generateDouble() - 0.5) * 0.004), q.priceStep());
        last = qBound(q.limitDown(), last, q.limitUp());
    }
    q.tick = tick;
    q.last = last;
    q.minutePrice[lastMinute] = last;
    // Extremes and totals are built afresh because the final minute has just been replaced; adding
    // to the old totals would count the other minutes again.
    q.high = q.open;
    q.low = q.open;
    q.volume = 0;
    q.amount = 0;
    for (int m = 0; m <= lastMinute; ++m) {
        q.high = qMax(q.high, q.minutePrice[m]);
        q.low = qMin(q.low, q.minutePrice[m]);
        q.volume += q.minuteVolume[m];
        q.amount += q.minutePrice[m] * q.minuteVolume[m] * (q.index ? 1.0e4 : 100.0);
    }
    // The last daily bar repeats the live figures, so daily and minute data agree.
    SimBar &today = q.daily.last();
    today.open = q.open;
    today.close = q.last;
    today.high = q.high;
    today.low = q.low;
    today.volume = q.volume;
}

double SimQuote::limitUp() const
{
    // With a step of 0.01, a prevClose of 10.03 gives 11.033 and so a limit of 11.03.
    return roundTo(prevClose * 1.1, priceStep());
}

double SimQuote::limitDown() const
{
    return roundTo(prevClose * 0.9, priceStep());
}

// Seeded by security and tick, so repeated calls within a tick return the same levels. The best
// bid is the last price and asks start one step above: at 10.00 with a step of 0.01, bids run down
// to 9.96 and asks from 10.01 to 10.05.
QVector<SimLevel> SimQuote::bids() const
{
    QVector<SimLevel> levels(5);
    QRandomGenerator rng(seed ^ quint32(tick * 97 + 11));
    for (int i = 0; i < 5; ++i) {
        levels[i].price = qMax(priceStep(), last - priceStep() * i);
        levels[i].volume = 5 + rng.bounded(index ? 20 : 2400);
    }
    return levels;
}

QVector<SimLevel> SimQuote::asks() const
{
    QVector<SimLevel> levels(5);
    QRandomGenerator rng(seed ^ quint32(tick * 131 + 7));
    for (int i = 0; i < 5; ++i) {
        levels[i].price = last + priceStep() * (i + 1);
        levels[i].volume = 5 + rng.bounded(index ? 20 : 2400);
    }
    return levels;
}

QVector<SimTrade> SimQuote::trades(int count) const
{
    // The last minutes of the day split into a few prints each.
    QVector<SimTrade> out;
    QRandomGenerator rng(seed ^ quint32(tick * 31 + 3));
    const int minutes = CSimulatedQuotes::minuteCount();
    // Gives the oldest print a price to be compared with when its side is chosen.
    double previous = minutePrice.value(qMax(0, minutes - 1 - count), prevClose);
    for (int i = count - 1; i >= 0; --i) {
        const int minute = qMax(0, minutes - 1 - i / 3);
        SimTrade t;
        // Three prints share a minute, at 57, 38 and 19 seconds before its mark: for 15:00 these
        // are 14:59:03, 14:59:22 and 14:59:41.
        t.time = CSimulatedQuotes::minuteTime(minute).addSecs(-57 + (2 - i % 3) * 19);
        // The newest print carries the last price so that the list agrees with the quote; the
        // others lie within one step of their minute's price.
        t.price = i == 0 ? last : minutePrice[minute] + priceStep() * (int(rng.bounded(3)) - 1);
        t.price = qMax(priceStep(), t.price);
        t.volume = 1 + rng.bounded(index ? 50 : 800);
        // A higher price than the print before gives 1 and a lower one -1; equal prices draw a
        // side at random.
        t.side = t.price > previous ? 1 : (t.price < previous ? -1 : (rng.bounded(2) ? 1 : -1));
        previous = t.price;
        out.append(t);
    }
    return out;
}

} // namespace Quillon
