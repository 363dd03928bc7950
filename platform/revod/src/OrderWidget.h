#pragma once
// Buy/sell order form over the simulated account ("module": "order", direction "bs":
// 0 buy, anything else sell). The name, the price and the day's limits come from the quote.

#include <OlmTrade/TradeWidget.h>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class COrderWidget : public OlmTrade::CTradeWidget
{
    Q_OBJECT
public:
    explicit COrderWidget(const QJsonObject &params, QWidget *parent = nullptr);

    QJsonObject configure() override;
    void setStock(QJsonObject stock) override;
    void setParam(QJsonObject param) override;
    void refresh() override;

    bool isBuy() const { return m_buy; }
    void setBuy(bool buy);

signals:
    void orderRefused(const QString &reason);

private:
    void submit();
    void onCodeChanged();
    void updateLimits();

    bool m_buy = true;
    QPushButton *m_buyTab = nullptr;
    QPushButton *m_sellTab = nullptr;
    QLineEdit *m_code = nullptr;
    QComboBox *m_market = nullptr;
    QLineEdit *m_name = nullptr;
    QDoubleSpinBox *m_price = nullptr;
    QSpinBox *m_quantity = nullptr;
    QLabel *m_range = nullptr;
    QLabel *m_availableCaption = nullptr;
    QLabel *m_available = nullptr;
    QLabel *m_mostCaption = nullptr;
    QLabel *m_most = nullptr;
    QPushButton *m_submit = nullptr;
    QLabel *m_status = nullptr;
    QString m_quotedCode; // market and code the price was last filled in for
};
