#pragma once
// The simulated account behind every trade widget: cash and positions of the logged-in
// user, kept in memory. Orders are checked as a broker would (code, price limits, lot
// size, cash, holdings) and fill at once at the entered price; positions are valued at
// the framework's simulated last price. GUI thread only.

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

class CSimAccount : public QObject
{
    Q_OBJECT
public:
    struct Position
    {
        int setcode = 0;
        QString code;
        QString name;
        qint64 quantity = 0;
        double cost = 0.0; // average price paid
    };

    static constexpr double kStartCash = 1000000.0;
    static constexpr qint64 kLotSize = 100;

    // The account of the user now logged in; a different user starts a fresh account.
    static CSimAccount *instance();

    QString user() const { return m_user; }
    double cash() const { return m_cash; }
    double marketValue() const;
    double profit() const;
    QVector<Position> positions() const { return m_positions; }
    qint64 sellable(int setcode, const QString &code) const;
    // The simulated last price of a position; its cost when the quote is unknown.
    static double lastPrice(const Position &position);

    // Returns the reason when the order is refused, empty when it filled.
    QString placeOrder(bool buy, int setcode, const QString &code, double price, qint64 quantity);

signals:
    // Cash or positions changed, or the prices they are valued at may have moved.
    void changed();
    void orderFilled(const QString &text);

private:
    explicit CSimAccount(QObject *parent = nullptr);
    void reset(const QString &user);
    int indexOf(int setcode, const QString &code) const;

    QString m_user;
    double m_cash = kStartCash;
    QVector<Position> m_positions;
    QTimer m_revalue;
};
