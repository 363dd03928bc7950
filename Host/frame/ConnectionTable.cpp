/*
 * Keeps one record per connection type in a map guarded by a read-write lock. The service list,
 * state reports, login results and the quote connection each update their own fields of a record,
 * adding it when it is missing. Readers receive copies made under the lock, so no reference into
 * the map leaves the class.
 */
#include "frame/ConnectionTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadLocker>
#include <QWriteLocker>

void CConnectionTable::load(const QByteArray &services)
{
    // Parsed before the lock is taken, which keeps the locked part short. Text that is not a JSON
    // array gives an empty list and leaves the table as it was.
    const QJsonArray list = QJsonDocument::fromJson(services).array();
    QWriteLocker lock(&m_lock);
    for (const QJsonValue &value : list) {
        const QJsonObject service = value.toObject();
        const int type = service.value(QStringLiteral("connection_type")).toInt(0);
        // A reference into the map, valid only while the lock is held.
        ConnectionInfo &info = m_connections[type];
        info.type = type;
        info.status = service.value(QStringLiteral("connection_status")).toInt(0);
        info.tradeType = service.value(QStringLiteral("trade_type")).toInt(0);
        info.loggedIn = service.value(QStringLiteral("login_status")).toBool(false);
        info.serverAddress = service.value(QStringLiteral("server_ip")).toString().toUtf8();
        info.port = service.value(QStringLiteral("port")).toInt(0);
        info.description = service.value(QStringLiteral("desc")).toString().toUtf8();
    }
}

bool CConnectionTable::setState(int connectionType, int connectionStatus, int tradeType)
{
    QWriteLocker lock(&m_lock);
    ConnectionInfo &info = m_connections[connectionType];
    info.type = connectionType;
    // Worked out before the old status is overwritten. A new service starts as Unknown, so 0 to 2
    // counts as going down, while 2 to 2 does not.
    const bool wentDown = connectionStatus == ConnectionStatus::Disconnected && connectionStatus != info.status;
    info.status = connectionStatus;
    info.tradeType = tradeType;
    return wentDown;
}

void CConnectionTable::setLogin(const QString &object, int connectionType, int loginStatus)
{
    if (loginStatus != 0)
        return;
    QWriteLocker lock(&m_lock);
    if (object == QLatin1String("Login"))
        m_connections[connectionType].loggedIn = true;
    else if (object == QLatin1String("Logout"))
        m_connections[connectionType].loggedIn = false;
}

void CConnectionTable::setQuote(bool connected, const QByteArray &address, int port)
{
    QWriteLocker lock(&m_lock);
    ConnectionInfo &quote = m_connections[ConnectionType::Quote];
    quote.type = ConnectionType::Quote;
    // Trade type, login state and description keep what load or a report gave them.
    quote.status = connected ? ConnectionStatus::Connected : ConnectionStatus::Disconnected;
    quote.serverAddress = address;
    quote.port = port;
}

ConnectionTable CConnectionTable::table() const
{
    QReadLocker lock(&m_lock);
    // QMap shares its data until one side is written to, so this copy is cheap and later updates
    // do not reach it.
    return m_connections;
}

ConnectionInfo CConnectionTable::info(int connectionType) const
{
    QReadLocker lock(&m_lock);
    return m_connections.value(connectionType);
}
