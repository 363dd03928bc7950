#include "OrderWidget.h"

#include "SimAccount.h"
#include "TradeStyle.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

COrderWidget::COrderWidget(const QJsonObject &params, QWidget *parent)
    : CTradeWidget(parent)
{
    m_params = params;
    setStyleSheet(TradeStyle::styleSheet());
    setMinimumSize(240, 300);

    m_buyTab = new QPushButton(tr("买入"), this);
    m_sellTab = new QPushButton(tr("卖出"), this);
    m_buyTab->setProperty("side", "buy");
    m_sellTab->setProperty("side", "sell");
    for (QPushButton *b : {m_buyTab, m_sellTab}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(m_buyTab);
    tabs->addWidget(m_sellTab);

    m_code = new QLineEdit(this);
    m_code->setPlaceholderText(tr("例如 600000"));
    m_code->setMaxLength(12);
    m_market = new QComboBox(this);
    m_market->addItem(tr("上海"), 1);
    m_market->addItem(tr("深圳"), 0);
    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(tr("可不填"));
    m_price = new QDoubleSpinBox(this);
    m_price->setDecimals(2);
    m_price->setRange(0.0, 100000.0);
    m_price->setSingleStep(0.01);
    m_quantity = new QSpinBox(this);
    m_quantity->setRange(0, 100000000);
    m_quantity->setSingleStep(100);
    m_quantity->setValue(100);
    m_limit = new QLabel(this);
    m_limit->setProperty("role", "caption");

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addRow(tr("证券代码"), m_code);
    form->addRow(tr("交易市场"), m_market);
    form->addRow(tr("证券名称"), m_name);
    form->addRow(tr("委托价格"), m_price);
    form->addRow(tr("委托数量"), m_quantity);
    form->addRow(QString(), m_limit);

    m_submit = new QPushButton(this);
    m_submit->setMinimumHeight(32);
    m_status = new QLabel(this);
    m_status->setProperty("role", "status");
    m_status->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addLayout(tabs);
    layout->addLayout(form);
    layout->addWidget(m_submit);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(m_buyTab, &QPushButton::clicked, this, [this] { setBuy(true); });
    connect(m_sellTab, &QPushButton::clicked, this, [this] { setBuy(false); });
    connect(m_submit, &QPushButton::clicked, this, &COrderWidget::submit);
    connect(m_code, &QLineEdit::returnPressed, this, &COrderWidget::submit);
    connect(m_code, &QLineEdit::textChanged, this, &COrderWidget::updateLimits);
    connect(m_market, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &COrderWidget::updateLimits);
    connect(m_price, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &COrderWidget::updateLimits);
    connect(CSimAccount::instance(), &CSimAccount::changed, this, &COrderWidget::updateLimits);

    setBuy(params.value(QStringLiteral("bs")).toInt(0) == 0);
    if (params.contains(QStringLiteral("stock")))
        setStock(params.value(QStringLiteral("stock")).toObject());
}

void COrderWidget::setBuy(bool buy)
{
    m_buy = buy;
    m_params.insert(QStringLiteral("bs"), buy ? 0 : 1);
    m_buyTab->setChecked(buy);
    m_sellTab->setChecked(!buy);
    m_submit->setObjectName(buy ? QStringLiteral("submitBuy") : QStringLiteral("submitSell"));
    m_submit->setText(buy ? tr("买入下单") : tr("卖出下单"));
    // The object name selects the button colour; re-polish to apply it.
    m_submit->style()->unpolish(m_submit);
    m_submit->style()->polish(m_submit);
    setWindowTitle(buy ? tr("普通买入") : tr("普通卖出"));
    updateLimits();
}

QJsonObject COrderWidget::configure()
{
    QJsonObject params = m_params;
    params.insert(QStringLiteral("module"), QStringLiteral("order"));
    params.insert(QStringLiteral("bs"), m_buy ? 0 : 1);
    return params;
}

void COrderWidget::setStock(QJsonObject stock)
{
    const QString code = stock.value(QStringLiteral("code")).toString();
    if (code.isEmpty())
        return;
    m_code->setText(code);
    const int market = m_market->findData(stock.value(QStringLiteral("setcode")).toInt(1));
    if (market >= 0)
        m_market->setCurrentIndex(market);
    m_name->setText(stock.value(QStringLiteral("name")).toString());
    updateLimits();
}

void COrderWidget::setParam(QJsonObject param)
{
    CTradeWidget::setParam(param);
    if (param.contains(QStringLiteral("bs")))
        setBuy(param.value(QStringLiteral("bs")).toInt(0) == 0);
}

void COrderWidget::refresh()
{
    m_status->clear();
    updateLimits();
}

void COrderWidget::updateLimits()
{
    CSimAccount *account = CSimAccount::instance();
    if (m_buy) {
        const double price = m_price->value();
        const qint64 most = price > 0.0 ? qint64(std::floor(account->cash() / price / 100.0)) * 100 : 0;
        m_limit->setText(tr("可用资金 %1  最多可买 %2股").arg(TradeStyle::money(account->cash())).arg(most));
    } else {
        const qint64 held = account->sellable(m_market->currentData().toInt(), m_code->text().trimmed());
        m_limit->setText(tr("可卖数量 %1股").arg(held));
    }
}

void COrderWidget::submit()
{
    const QString reason = CSimAccount::instance()->placeOrder(
        m_buy, m_market->currentData().toInt(), m_code->text().trimmed(), m_name->text().trimmed(),
        m_price->value(), m_quantity->value());
    if (reason.isEmpty()) {
        m_status->setText(tr("委托已成交"));
    } else {
        m_status->setText(reason);
        emit orderRefused(reason);
    }
}
