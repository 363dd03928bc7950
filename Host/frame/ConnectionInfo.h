#pragma once
// One back-end service as a main window knows it, and the window's table of them
// by connection type.

#include <QByteArray>
#include <QMap>

namespace ConnectionType {
enum : int {
    Quote = 1,
    Trade = 2,
    TradePush = 3,
};
} // namespace ConnectionType

namespace ConnectionStatus {
enum : int {
    Unknown = 0, // not reported yet
    Connected = 1,
    Disconnected = 2,
};
} // namespace ConnectionStatus

namespace TradeType {
enum : int {
    Simulated = 1,
    Real = 2,
};
} // namespace TradeType

struct ConnectionInfo
{
    qint32 type = 0;
    qint32 status = ConnectionStatus::Unknown;
    qint32 tradeType = 0;
    bool loggedIn = false;
    QByteArray serverAddress; // UTF-8
    qint32 port = 0;
    QByteArray description; // UTF-8
};

// Iterated in ascending connection type.
using ConnectionTable = QMap<int, ConnectionInfo>;
