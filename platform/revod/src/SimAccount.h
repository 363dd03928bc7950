#pragma once
// The simulated account behind every trade widget: cash and positions of the logged-in
// user, kept in memory. Orders fill at once at the entered price. GUI thread only.

#include <QObject>
#include <QString>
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
        double last = 0.0; // latest fill price
    };

    static constexpr double kStartCash = 1000000.0;

    // The account of the user now logged in; a different user starts a fresh account.
    static CSimAccount *instance();

    QString user() const { return m_user; }
    double cash() const { return m_cash; }
    double marketValue() const;
    double profit() const;
    QVector<Position> positions() const { return m_positions; }
    qint64 sellable(int setcode, const QString &code) const;

    // Returns the reason when the order is refused, empty when it filled.
    QString placeOrder(bool buy, int setcode, const QString &code, const QString &name, double price,
                       qint64 quantity);

signals:
    void changed();
    void orderFilled(const QString &text);

private:
    explicit CSimAccount(QObject *parent = nullptr);
    void reset(const QString &user);
    int indexOf(int setcode, const QString &code) const;

    QString m_user;
    double m_cash = kStartCash;
    QVector<Position> m_positions;
};
