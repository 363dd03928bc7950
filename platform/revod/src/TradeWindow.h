#pragma once
// The trade window of one main frame: account summary, positions and an order form over
// the simulated account, and the switch that locks trading. A plain top-level widget.

#include <QByteArray>
#include <QWidget>

class CAssetWidget;
class COrderWidget;
class CPositionsWidget;
class QLabel;
class QPushButton;

class CTradeWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CTradeWindow(const QByteArray &frameId, QWidget *parent = nullptr);

    QByteArray frameId() const { return m_frameId; }
    COrderWidget *orderWidget() const { return m_order; }
    CPositionsWidget *positionsWidget() const { return m_positions; }
    CAssetWidget *assetWidget() const { return m_asset; }

    // Centres the window over owner (the primary screen when null), kept on owner's screen.
    void placeOver(QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateAccount();
    void updateLock(bool locked);

    QByteArray m_frameId;
    QLabel *m_account = nullptr;
    QPushButton *m_lock = nullptr;
    QLabel *m_status = nullptr;
    COrderWidget *m_order = nullptr;
    CPositionsWidget *m_positions = nullptr;
    CAssetWidget *m_asset = nullptr;
    bool m_placed = false;
};
