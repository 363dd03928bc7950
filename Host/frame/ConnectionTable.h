#pragma once
// A main window's table of the back-end services (quote, trade, trade push) as the trade
// library and the modules report them. Reports may come from the library's threads: every
// access takes the table's lock, and readers get copies.

#include "frame/ConnectionInfo.h"

#include <QByteArray>
#include <QReadWriteLock>
#include <QString>

class CConnectionTable
{
public:
    CConnectionTable() = default;
    Q_DISABLE_COPY(CConnectionTable)

    // The services as the trade library lists them: a JSON array of objects with
    // "connection_type", "connection_status", "trade_type", "login_status", "server_ip",
    // "port" and "desc". Services listed again are overwritten; others stay.
    void load(const QByteArray &services);
    // Records a reported state, adding the service when it is new. True when the report
    // takes the service down from another state.
    bool setState(int connectionType, int connectionStatus, int tradeType);
    // Only a successful (loginStatus 0) "Login" or "Logout" changes the service.
    void setLogin(const QString &object, int connectionType, int loginStatus);
    // The quote service as the framework's connection reports it.
    void setQuote(bool connected, const QByteArray &address, int port);

    ConnectionTable table() const;
    // A default record for a type the table lacks (which is not added).
    ConnectionInfo info(int connectionType) const;

private:
    ConnectionTable m_connections;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
};
