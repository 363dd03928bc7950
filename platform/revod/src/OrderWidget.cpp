/*
 * Order form for buying or selling one security. A change of code or market runs onCodeChanged(),
 * which looks up the quote and fills in name, price range and, for a new security, the price. That
 * step, a change of price, side or account, and refresh() all lead to updateLimits(), which works
 * out how much can be bought or sold. submit() passes the fields to CSimAccount::placeOrder() and
 * shows the outcome in the status line. m_buy holds the side, and m_quotedCode the security whose
 * price was last filled in.
 */
#include "OrderWidget.h"

#include "SimAccount.h"
#include "TradeStyle.h"

#include <Quillon/QuoteSnapshot.h>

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

namespace {

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", "caption");
    return label;
}

} // namespace

COrderWidget::COrderWidget(const QJsonObject &params, QWidget *parent)
    : CTradeWidget(parent)
{
    m_params = params;
    TradeStyle::follow(this);
    setMinimumSize(260, 360);

    m_buyTab = new QPushButton(tr("买入"), this);
    m_sellTab = new QPushButton(tr("卖出"), this);
    m_buyTab->setProperty("side", "buy");
    m_sellTab->setProperty("side", "sell");
    for (QPushButton *b : {m_buyTab, m_sellTab}) {
        b->setCheckable(true);
        // Both tabs have the same parent, so checking one unchecks the other.
        b->setAutoExclusive(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(m_buyTab);
    tabs->addWidget(m_sellTab);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setMaxLength(12);
    m_market = new QComboBox(this);
    m_market->setObjectName(QStringLiteral("market"));
    // The item data, not the index, is the market number used for quotes, holdings and orders:
    // Shanghai is index 0 but number 1. The items go in before the signal is connected, so filling
    // the box does not start a quote lookup.
    m_market->addItem(tr("上海"), 1);
    m_market->addItem(tr("深圳"), 0);
    // The code table's third market: the order tool of the toolbox hands Hong Kong stocks on.
    m_market->addItem(tr("香港"), 2);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    m_price = new QDoubleSpinBox(this);
    m_price->setObjectName(QStringLiteral("price"));
    m_price->setDecimals(2);
    m_price->setRange(0.0, 100000.0);
    m_price->setSingleStep(0.01);
    m_quantity = new QSpinBox(this);
    m_quantity->setObjectName(QStringLiteral("quantity"));
    m_quantity->setRange(0, 100000000);
    // The lot size sets only the step and the starting value; a typed quantity is not rounded to
    // whole lots and goes to placeOrder() as it stands.
    m_quantity->setSingleStep(int(CSimAccount::kLotSize));
    m_quantity->setValue(int(CSimAccount::kLotSize));
    m_quantity->setSuffix(tr("股"));
    // Typed, or stepped with the arrow keys and the wheel: the style sheet leaves no room for
    // legible spin buttons.
    for (QAbstractSpinBox *box :
         {static_cast<QAbstractSpinBox *>(m_price), static_cast<QAbstractSpinBox *>(m_quantity)})
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_range = new QLabel(this);
    m_range->setObjectName(QStringLiteral("range"));
    m_available = new QLabel(this);
    m_available->setObjectName(QStringLiteral("available"));
    m_most = new QLabel(this);
    m_most->setObjectName(QStringLiteral("most"));
    m_availableCaption = captionLabel(QString(), this);
    m_mostCaption = captionLabel(tr("最多可买"), this);

    // One short figure per row, so that nothing is cut off in a narrow form.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addRow(captionLabel(tr("证券代码"), this), m_code);
    form->addRow(captionLabel(tr("交易市场"), this), m_market);
    form->addRow(captionLabel(tr("证券名称"), this), m_name);
    form->addRow(captionLabel(tr("委托价格"), this), m_price);
    form->addRow(captionLabel(tr("价格范围"), this), m_range);
    form->addRow(captionLabel(tr("委托数量"), this), m_quantity);
    form->addRow(m_availableCaption, m_available);
    form->addRow(m_mostCaption, m_most);

    m_submit = new QPushButton(this);
    m_submit->setMinimumHeight(32);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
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

    // clicked fires for the user's click but not for setChecked(), so setBuy() can set the tabs
    // without calling itself again.
    connect(m_buyTab, &QPushButton::clicked, this, [this] { setBuy(true); });
    connect(m_sellTab, &QPushButton::clicked, this, [this] { setBuy(false); });
    connect(m_submit, &QPushButton::clicked, this, &COrderWidget::submit);
    // Return in the code field places the order just as the button does, with the price and
    // quantity then shown.
    connect(m_code, &QLineEdit::returnPressed, this, &COrderWidget::submit);
    connect(m_code, &QLineEdit::textChanged, this, &COrderWidget::onCodeChanged);
    connect(m_market, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &COrderWidget::onCodeChanged);
    connect(m_price, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &COrderWidget::updateLimits);
    // Connected to updateLimits() and not refresh(), which would also wipe the status text at each
    // change of the account.
    connect(CSimAccount::instance(), &CSimAccount::changed, this, &COrderWidget::updateLimits);

    // "bs" is 0 for buy and 1 for sell; a missing value counts as buy. These calls come last
    // because they use the labels, boxes and connections made above.
    setBuy(params.value(QStringLiteral("bs")).toInt(0) == 0);
    onCodeChanged();
    if (params.contains(QStringLiteral("stock")))
        setStock(params.value(QStringLiteral("stock")).toObject());
}

// Single place where the side changes: it keeps m_buy, the stored "bs", the tabs, the button and
// the title in step, then recalculates, as the two sides show different limits.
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
    // A missing "setcode" counts as 1, Shanghai. A number not in the list gives -1, and the market
    // chosen before stays.
    const int market = m_market->findData(stock.value(QStringLiteral("setcode")).toInt(1));
    if (market >= 0)
        m_market->setCurrentIndex(market);
    m_code->setText(code);
    // setText() sends no signal when the code is unchanged, so the quote is looked up here in any
    // case.
    onCodeChanged();
}

void COrderWidget::setParam(QJsonObject param)
{
    CTradeWidget::setParam(param);
    // Without "bs" the pushed parameters leave the side as it is.
    if (param.contains(QStringLiteral("bs")))
        setBuy(param.value(QStringLiteral("bs")).toInt(0) == 0);
}

void COrderWidget::refresh()
{
    m_status->clear();
    updateLimits();
}

void COrderWidget::onCodeChanged()
{
    const QString code = m_code->text().trimmed();
    Quillon::QuoteSnapshot quote;
    if (code.isEmpty() || !Quillon::GetQuoteSnapshot(m_market->currentData().toInt(), code, quote)) {
        m_name->setText(code.isEmpty() ? QString() : tr("无此证券"));
        m_range->setText(QStringLiteral("--"));
        // Forgetting the last security makes its price be filled in afresh when the same code is
        // entered again after an unknown or empty one.
        m_quotedCode.clear();
        updateLimits();
        return;
    }
    m_name->setText(quote.name);
    m_range->setText(tr("%1 - %2").arg(QString::number(quote.limitDown, 'f', quote.decimals),
                                       QString::number(quote.limitUp, 'f', quote.decimals)));
    // A new security starts at its last price; a price the user typed for it stays.
    const QString quoted = m_market->currentData().toString() + QLatin1Char(':') + code;
    if (quoted != m_quotedCode) {
        m_quotedCode = quoted;
        // Decimals go before the value, because the box rounds to its current decimals: 1.235
        // would become a two-decimal price if set first.
        m_price->setDecimals(quote.decimals);
        m_price->setSingleStep(quote.priceStep);
        m_price->setValue(quote.last);
    }
    // Needed even after setValue(), which sends no signal when the price stays the same, while the
    // sellable quantity depends on the code.
    updateLimits();
}

void COrderWidget::updateLimits()
{
    CSimAccount *account = CSimAccount::instance();
    m_mostCaption->setVisible(m_buy);
    m_most->setVisible(m_buy);
    if (m_buy) {
        const double price = m_price->value();
        const qint64 lot = CSimAccount::kLotSize;
        // Rounds down to whole lots: with cash 10000, price 12.34 and a lot of 100, 10000 / 12.34
        // / 100 is about 8.1, so 8 lots or 800 shares. A price of 0 gives 0 instead of a division
        // by zero.
        const qint64 most = price > 0.0 ? qint64(std::floor(account->cash() / price / lot)) * lot : 0;
        m_availableCaption->setText(tr("可用资金"));
        m_available->setText(TradeStyle::money(account->cash()));
        m_most->setText(tr("%1股").arg(most));
    } else {
        // Holdings are looked up by market and code together, so an emptied or changed code needs
        // a new call.
        const qint64 held = account->sellable(m_market->currentData().toInt(), m_code->text().trimmed());
        m_availableCaption->setText(tr("可卖数量"));
        m_available->setText(tr("%1股").arg(held));
    }
}

void COrderWidget::submit()
{
    // placeOrder() answers with the reason for a refusal, and an empty text means the order went
    // through. A refusal is shown here and also sent out through orderRefused, so that others can
    // react to it.
    const QString reason = CSimAccount::instance()->placeOrder(
        m_buy, m_market->currentData().toInt(), m_code->text().trimmed(), m_price->value(), m_quantity->value());
    if (reason.isEmpty()) {
        m_status->setText(tr("委托已成交"));
    } else {
        m_status->setText(reason);
        emit orderRefused(reason);
    }
}
