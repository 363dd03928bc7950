#pragma once
// Local message bus: endpoints connected to the same program folder exchange
// payloads on (channel, topic) pairs. Delivery stays inside this process.
//
// Note: the members connect() and disconnect() hide QObject::connect/disconnect
// for member-call syntax; always write QObject::connect(...) when wiring signals.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#if defined(ENDPOINT_LIBRARY)
#define ENDPOINT_EXPORT Q_DECL_EXPORT
#else
#define ENDPOINT_EXPORT Q_DECL_IMPORT
#endif

namespace LocalCommunication {

class EndPointPrivate;

class ENDPOINT_EXPORT EndPoint : public QObject
{
    Q_OBJECT

public:
    // A request-reply service: (topic, payload) -> reply; empty reply = no result.
    using Service = std::function<QByteArray(const QByteArray &topic, const QByteArray &payload)>;

    explicit EndPoint(QObject *parent = nullptr);
    ~EndPoint() override;

    // Joins the bus of `folder` (an existing directory; compared by canonical path).
    // Leaves the previous bus first, so a failed connect (no such folder) leaves the
    // endpoint on no bus.
    bool connect(const QString &folder);
    // Leaves the bus: drops every subscription, every service this endpoint offers and
    // every message still queued for it. Harmless when not connected.
    bool disconnect();

    // Exact (channel, topic) match; empty channels and topics are ordinary values.
    // False when not connected. Subscribing twice still delivers once.
    bool subscribe(const QByteArray &channel, const QByteArray &topic);
    bool subscribe(const QByteArray &channel, const QList<QByteArray> &topics);
    // True also for a pair that was never subscribed; false only when not connected.
    bool unsubscribe(const QByteArray &channel, const QByteArray &topic);

    // Queues the payload for every other endpoint of this bus subscribed to (channel, topic);
    // the sender never gets its own message. Each receiver gets messageReceived on its own
    // thread, in sending order, never inside this call. True when connected.
    bool sendMessage(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload);

    // Offers a named service on this bus; a later registration of the same name replaces
    // it. The service runs on this endpoint's thread and ends with the endpoint's
    // disconnect. False when not connected or the service is empty.
    bool registerService(const QByteArray &name, const Service &service);
    // Asks the named service of this bus and waits for its reply. Called from the
    // service owner's thread it runs directly; from any other thread it runs on the owner's
    // thread while the caller blocks, so that thread must be running its event loop and
    // must not itself be waiting for the caller. Empty when no such service or the owner
    // went away before answering.
    QByteArray callService(const QByteArray &name, const QByteArray &topic, const QByteArray &payload);

signals:
    // Topic first, channel last.
    void messageReceived(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);

protected:
    bool event(QEvent *event) override;

private:
    friend class EndPointPrivate;
    std::unique_ptr<EndPointPrivate> d;
};

} // namespace LocalCommunication
