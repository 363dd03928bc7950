/*
 * Holds the cash and positions that the trade widgets show, and changes them only in placeOrder()
 * and reset(), both of which emit changed(). An order passes all its checks before anything is
 * altered, so a refused one leaves the account as it was. Values are worked out from the current
 * quote at each call and not stored, which is why a timer repeats changed() while positions are
 * held.
 */
#include "SimAccount.h"

#include "TradeService.h"

#include <Quillon/QuoteSnapshot.h>

#include <QCoreApplication>
#include <QPointer>

namespace {

// Half a price step: prices entered with two decimals compare exactly enough.
constexpr double kPriceTolerance = 0.0005;

QString priceText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

CSimAccount::CSimAccount(QObject *parent)
    : QObject(parent)
{
    // Simulated prices move while quote panels are open: held positions are revalued.
    m_revalue.setInterval(1000);
    connect(&m_revalue, &QTimer::timeout, this, [this] {
        if (!m_positions.isEmpty())
            emit changed();
    });
    m_revalue.start();
}

CSimAccount *CSimAccount::instance()
{
    // The account is a child of the application and dies with it; QPointer then turns null and the
    // next call makes a new one.
    static QPointer<CSimAccount> account;
    if (!account)
        account = new CSimAccount(QCoreApplication::instance());
    const QString user = CTradeService::instance().loggedUser();
    // A change of user, including a logout to the empty name, takes effect at the next call here.
    if (account->m_user != user)
        account->reset(user);
    return account;
}

void CSimAccount::reset(const QString &user)
{
    // Set before changed() goes out: listeners call instance() again, and with the old name still
    // in place each call would reset once more without end.
    m_user = user;
    m_cash = kStartCash;
    m_positions.clear();
    emit changed();
}

// The same code under another setcode is a separate position. Returns -1 when nothing matches.
int CSimAccount::indexOf(int setcode, const QString &code) const
{
    for (int i = 0; i < m_positions.size(); ++i) {
        if (m_positions.at(i).setcode == setcode && m_positions.at(i).code == code)
            return i;
    }
    return -1;
}

double CSimAccount::lastPrice(const Position &position)
{
    Quillon::QuoteSnapshot quote;
    if (Quillon::GetQuoteSnapshot(position.setcode, position.code, quote) && quote.last > 0.0)
        return quote.last;
    return position.cost;
}

double CSimAccount::marketValue() const
{
    double sum = 0.0;
    for (const Position &p : m_positions)
        sum += p.quantity * lastPrice(p);
    return sum;
}

double CSimAccount::profit() const
{
    double sum = 0.0;
    for (const Position &p : m_positions)
        sum += p.quantity * (lastPrice(p) - p.cost);
    return sum;
}

qint64 CSimAccount::sellable(int setcode, const QString &code) const
{
    const int i = indexOf(setcode, code);
    return i < 0 ? 0 : m_positions.at(i).quantity;
}

QString CSimAccount::placeOrder(bool buy, int setcode, const QString &code, double price, qint64 quantity)
{
    if (code.trimmed().isEmpty())
        return tr("请输入证券代码");
    Quillon::QuoteSnapshot quote;
    if (!Quillon::GetQuoteSnapshot(setcode, code, quote))
        return tr("证券代码 %1 不存在").arg(code);
    if (quote.index)
        return tr("%1 是指数，不能交易").arg(code);
    // Written as a negation so that NaN is refused too.
    if (!(price > 0.0))
        return tr("委托价格须大于0");
    // With a limit of 11.00, a price of 11.0004 passes and 11.001 is refused.
    if (price > quote.limitUp + kPriceTolerance)
        return tr("委托价格 %1 高于涨停价 %2")
            .arg(priceText(price, quote.decimals), priceText(quote.limitUp, quote.decimals));
    if (price < quote.limitDown - kPriceTolerance)
        return tr("委托价格 %1 低于跌停价 %2")
            .arg(priceText(price, quote.decimals), priceText(quote.limitDown, quote.decimals));
    // 300 passes; 250 leaves a remainder of 50 and is refused.
    if (quantity <= 0 || quantity % kLotSize != 0)
        return tr("委托数量须为%1股的整数倍").arg(kLotSize);
    const double amount = price * quantity;
    int i = indexOf(setcode, code);
    if (buy) {
        // The small slack keeps rounding in price * quantity from refusing an order that uses up
        // the cash exactly.
        if (amount > m_cash + 1e-6)
            return tr("可用资金不足");
        if (i < 0) {
            Position p;
            p.setcode = setcode;
            p.code = code;
            m_positions.append(p);
            i = m_positions.size() - 1;
        }
        Position &p = m_positions[i];
        // Average weighted by quantity: 100 held at 10.00 plus 300 at 12.00 gives (1000 + 3600) /
        // 400 = 11.50. A new position starts at zero quantity and cost, so it takes the order's
        // price. The quantity must be raised only after this line.
        p.cost = (p.cost * p.quantity + amount) / double(p.quantity + quantity);
        p.quantity += quantity;
        p.name = quote.name;
        m_cash -= amount;
    } else {
        const qint64 held = i < 0 ? 0 : m_positions.at(i).quantity;
        // Also catches i < 0: quantity is positive here, so a missing position returns before the
        // index is used.
        if (held < quantity)
            return tr("可卖数量不足：持有 %1股").arg(held);
        Position &p = m_positions[i];
        p.quantity -= quantity;
        m_cash += amount;
        // p refers into the vector and must not be used after the removal. A sale leaves the
        // average cost of the remaining shares unchanged.
        if (p.quantity == 0)
            m_positions.remove(i);
    }
    emit changed();
    emit orderFilled(tr("%1 %2 %3 %4股 @ %5 已成交")
                         .arg(buy ? tr("买入") : tr("卖出"), code, quote.name)
                         .arg(quantity)
                         .arg(priceText(price, quote.decimals)));
    return QString();
}
