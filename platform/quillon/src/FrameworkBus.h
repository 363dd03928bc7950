#pragma once
// The framework's own modules on the local bus while the quote connection is
// up: the price-notice alert side (fires notices against the simulated prices
// and announces "PriceNoticed") and the watch-list module (carries out the
// "AddZxg"/"DelZxg" requests the host sends).

#include <QObject>

#include <memory>

namespace LocalCommunication {
class EndPoint;
}

namespace Quillon {

class CFrameworkBus : public QObject
{
    Q_OBJECT

public:
    explicit CFrameworkBus(QObject *parent = nullptr);
    ~CFrameworkBus() override;

    // Evaluates the active notices against the current prices; public for tests.
    int checkPriceNotices();

private:
    void onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);

    LocalCommunication::EndPoint *m_endPoint = nullptr;
    bool m_retained = false;
};

} // namespace Quillon
