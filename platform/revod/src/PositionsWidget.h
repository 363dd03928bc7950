/*
 * Declares a table widget that redraws itself from the shared CSimAccount; the table is its child
 * and is freed with it.
 */
#pragma once
// Positions of the simulated account ("module": "positions").

#include <OlmTrade/TradeWidget.h>

class QTableWidget;

class CPositionsWidget : public OlmTrade::CTradeWidget
{
    Q_OBJECT
public:
    explicit CPositionsWidget(const QJsonObject &params, QWidget *parent = nullptr);

    QJsonObject configure() override;
    void refresh() override;

    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};
