/*
 * Shows the account's cash, market value, their sum and the profit on one card. The constructor
 * builds the labels once; after that refresh() writes the figures, run by the account's changed
 * signal, by the callback given to TradeStyle::follow() and once at the end of construction. Each
 * refresh reads CSimAccount and CTradeService afresh, so the panel keeps no figures of its own.
 */
#include "AssetWidget.h"

#include "SimAccount.h"
#include "TradeService.h"
#include "TradeStyle.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CAssetWidget::CAssetWidget(const QJsonObject &params, QWidget *parent)
    : CTradeWidget(parent)
{
    m_params = params;
    setWindowTitle(tr("资金账户"));

    auto *card = new QFrame(this);
    card->setProperty("role", "card");
    auto *grid = new QGridLayout(card);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(2);

    m_account = new QLabel(card);
    m_account->setProperty("role", "caption");
    grid->addWidget(m_account, 0, 0, 1, 4);
    // Puts a caption in row 1 and an empty value label in row 2 of the column, and returns the
    // value label for refresh() to fill.
    auto addPair = [&](int column, const QString &caption) {
        auto *c = new QLabel(caption, card);
        c->setProperty("role", "caption");
        auto *v = new QLabel(card);
        v->setProperty("role", "value");
        grid->addWidget(c, 1, column);
        grid->addWidget(v, 2, column);
        return v;
    };
    m_total = addPair(0, tr("总资产"));
    m_cash = addPair(1, tr("可用资金"));
    m_market = addPair(2, tr("持仓市值"));
    m_profit = addPair(3, tr("浮动盈亏"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    connect(CSimAccount::instance(), &CSimAccount::changed, this, &CAssetWidget::refresh);
    TradeStyle::follow(this, [this] { refresh(); });
    refresh();
}

QJsonObject CAssetWidget::configure()
{
    // Works on a copy, so m_params stays as given; insert() overwrites a "module" already in it.
    QJsonObject params = m_params;
    params.insert(QStringLiteral("module"), QStringLiteral("asset"));
    return params;
}

void CAssetWidget::refresh()
{
    const CTradeService &service = CTradeService::instance();
    CSimAccount *account = CSimAccount::instance();
    const QString user = service.loggedUser();
    // The login changes only this line: the figures below come from the same account with or
    // without a user.
    m_account->setText(user.isEmpty() ? tr("未登录交易账号（演示资金）")
                                      : tr("%1 %2 · %3")
                                            .arg(user, service.loggedName(),
                                                 service.loggedSimulated() ? tr("模拟账户") : tr("实盘账户")));
    m_total->setText(totalText());
    m_cash->setText(TradeStyle::money(account->cash()));
    m_market->setText(TradeStyle::money(account->marketValue()));
    const double profit = account->profit();
    m_profit->setText(TradeStyle::money(profit));
    m_profit->setStyleSheet(QStringLiteral("color: %1;").arg(TradeStyle::signedColor(profit).name()));
}

QString CAssetWidget::totalText() const
{
    const CSimAccount *account = CSimAccount::instance();
    return TradeStyle::money(account->cash() + account->marketValue());
}
