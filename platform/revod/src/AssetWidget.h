/*
 * Declares a panel whose refresh() rewrites the labels below from the account, while configure()
 * returns the parameters it was built with, marked as the asset module.
 */
#pragma once
// Asset summary of the simulated account ("module": "asset").

#include <OlmTrade/TradeWidget.h>

class QLabel;

class CAssetWidget : public OlmTrade::CTradeWidget
{
    Q_OBJECT
public:
    explicit CAssetWidget(const QJsonObject &params, QWidget *parent = nullptr);

    QJsonObject configure() override;
    void refresh() override;

    QString totalText() const;

private:
    QLabel *m_account = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_cash = nullptr;
    QLabel *m_market = nullptr;
    QLabel *m_profit = nullptr;
};
