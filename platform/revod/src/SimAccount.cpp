#include "SimAccount.h"

#include "TradeService.h"
#include "TradeStyle.h"

#include <QCoreApplication>
#include <QPointer>

CSimAccount::CSimAccount(QObject *parent)
    : QObject(parent)
{
}

CSimAccount *CSimAccount::instance()
{
    static QPointer<CSimAccount> account;
    if (!account)
        account = new CSimAccount(QCoreApplication::instance());
    const QString user = CTradeService::instance().loggedUser();
    if (account->m_user != user)
        account->reset(user);
    return account;
}

void CSimAccount::reset(const QString &user)
{
    m_user = user;
    m_cash = kStartCash;
    m_positions.clear();
    emit changed();
}

int CSimAccount::indexOf(int setcode, const QString &code) const
{
    for (int i = 0; i < m_positions.size(); ++i) {
        if (m_positions.at(i).setcode == setcode && m_positions.at(i).code == code)
            return i;
    }
    return -1;
}

double CSimAccount::marketValue() const
{
    double sum = 0.0;
    for (const Position &p : m_positions)
        sum += p.quantity * p.last;
    return sum;
}

double CSimAccount::profit() const
{
    double sum = 0.0;
    for (const Position &p : m_positions)
        sum += p.quantity * (p.last - p.cost);
    return sum;
}

qint64 CSimAccount::sellable(int setcode, const QString &code) const
{
    const int i = indexOf(setcode, code);
    return i < 0 ? 0 : m_positions.at(i).quantity;
}

QString CSimAccount::placeOrder(bool buy, int setcode, const QString &code, const QString &name, double price,
                                qint64 quantity)
{
    if (code.trimmed().isEmpty())
        return tr("请输入证券代码");
    if (!(price > 0.0))
        return tr("委托价格须大于0");
    if (quantity <= 0 || quantity % 100 != 0)
        return tr("委托数量须为100的整数倍");
    const double amount = price * quantity;
    int i = indexOf(setcode, code);
    if (buy) {
        if (amount > m_cash + 1e-6)
            return tr("可用资金不足");
        if (i < 0) {
            Position p;
            p.setcode = setcode;
            p.code = code;
            p.name = name;
            m_positions.append(p);
            i = m_positions.size() - 1;
        }
        Position &p = m_positions[i];
        p.cost = (p.cost * p.quantity + amount) / double(p.quantity + quantity);
        p.quantity += quantity;
        p.last = price;
        if (!name.isEmpty())
            p.name = name;
        m_cash -= amount;
    } else {
        if (i < 0 || m_positions.at(i).quantity < quantity)
            return tr("可卖数量不足");
        Position &p = m_positions[i];
        p.quantity -= quantity;
        p.last = price;
        m_cash += amount;
        if (p.quantity == 0)
            m_positions.remove(i);
    }
    emit changed();
    emit orderFilled(tr("%1 %2 %3股 @ %4 已成交")
                         .arg(buy ? tr("买入") : tr("卖出"), code)
                         .arg(quantity)
                         .arg(TradeStyle::money(price)));
    return QString();
}
