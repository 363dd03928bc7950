#pragma once
// Deterministic simulated market data for the framework panels. Every series is a
// random walk seeded by the security's market and code, so a stock always shows the
// same day and history; a slow tick moves the last price while panels are open.
//
// A tick repaints the panels shown with live prices, each once, one per turn of the event
// loop, the turns spread over most of the tick's interval: repainted together, a
// window's panels and the floating dialogs' held the GUI thread for hundreds of milliseconds
// every tick, and one after the other still some tens with a few windows full of panels.
// Every panel built (thousands, most of them in views not shown) heard each tick.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

namespace Quillon {

struct SimBar
{
    double open = 0, high = 0, low = 0, close = 0;
    qint64 volume = 0;
};

struct SimLevel
{
    double price = 0;
    qint64 volume = 0; // lots
};

struct SimTrade
{
    QTime time;
    double price = 0;
    qint64 volume = 0;
    int side = 0; // 1 buy, -1 sell, 0 neutral
};

struct SimQuote
{
    int market = 0;
    QString code;
    QString name;
    bool index = false;
    double base = 0; // reference price of the code table, 0 when unknown
    double prevClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double last = 0;
    qint64 volume = 0;           // lots (hands of 100 shares); index: 1e4 lots
    double amount = 0;           // yuan
    QVector<double> minutePrice; // 241 minutes, 09:30 .. 15:00
    QVector<double> minuteAverage;
    QVector<qint64> minuteVolume;
    QVector<SimBar> daily; // oldest first, the last one is today
    quint32 seed = 0;
    int tick = 0;

    double change() const { return last - prevClose; }
    double changePercent() const { return prevClose > 0 ? (last - prevClose) * 100.0 / prevClose : 0.0; }
    int decimals() const { return index ? 2 : (market == 2 ? 3 : 2); }
    double priceStep() const { return index ? 0.01 : (market == 2 ? 0.005 : 0.01); }
    // The day's price limits: 10% either side of the previous close, on the price step.
    double limitUp() const;
    double limitDown() const;
    QVector<SimLevel> bids() const;
    QVector<SimLevel> asks() const;
    QVector<SimTrade> trades(int count) const; // newest last
};

class CSimulatedQuotes : public QObject
{
    Q_OBJECT
public:
    static CSimulatedQuotes &instance();

    // The quote of a security, built on first use and moved by the tick.
    const SimQuote &quote(int market, const QString &code, const QString &name);

    // What follows the prices holds a reference; the tick runs only while one is held.
    void retain();
    void release();
    // A panel showing live prices, while it is shown: held as a reference, and repainted
    // once after each tick.
    void follow(QWidget *panel);
    void unfollow(QWidget *panel);
    int followers() const { return int(m_followers.size()); }

    static int minuteCount() { return 241; }
    static QTime minuteTime(int minute); // 0 -> 09:30, 120 -> 11:30, 121 -> 13:01, 240 -> 15:00

signals:
    void ticked();

private:
    CSimulatedQuotes();
    void onTick();
    void repaintNext();
    static void build(SimQuote &q);
    static void applyTick(SimQuote &q, int tick);

    QHash<QString, SimQuote> m_quotes;
    QList<QWidget *> m_followers;
    // Followers still to repaint after the last tick, the next first.
    QList<QPointer<QWidget>> m_due;
    // A timer, not a posted call: the paint each repaint posts is handled before it fires.
    QTimer m_repaintTurn;
    QTimer m_timer;
    // Between two repaints of one tick's round.
    int m_repaintGap = 0;
    int m_users = 0;
    int m_tick = 0;
};

} // namespace Quillon
