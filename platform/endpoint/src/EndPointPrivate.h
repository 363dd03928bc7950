#pragma once
// Internal state of an endpoint and the two events that carry work to its thread.

#include "EndPoint.h"
#include "Hub.h"

#include <QEvent>
#include <QMutex>
#include <QSemaphore>
#include <QSet>

#include <memory>

namespace LocalCommunication {

class EndPointPrivate
{
public:
    static QEvent::Type deliveryEventType();
    static QEvent::Type serviceEventType();

    // Guards `hub` (and, with the hub's lock, `subscriptions`): sendMessage may run on
    // another thread than the owner's. Taken before the hub's lock, never after.
    QMutex stateMutex;
    std::shared_ptr<Hub> hub;
    // Mirror of this endpoint's rows in hub->subscribers, for a quick leave.
    QSet<Subscription> subscriptions;
};

// One message on its way to one receiver.
class DeliveryEvent : public QEvent
{
public:
    DeliveryEvent(const QByteArray &onChannel, const QByteArray &onTopic, const QByteArray &message)
        : QEvent(EndPointPrivate::deliveryEventType())
        , channel(onChannel)
        , topic(onTopic)
        , payload(message)
    {
    }

    const QByteArray channel;
    const QByteArray topic;
    const QByteArray payload;
};

// What a waiting caller shares with the service run on the owner's thread.
struct PendingCall
{
    QByteArray reply;
    QSemaphore done;
};

// A service request run on its owner's thread. The caller is released when the event
// goes away, delivered or not (owner destroyed or disconnected first), so it never hangs.
class ServiceCallEvent : public QEvent
{
public:
    ServiceCallEvent(std::shared_ptr<PendingCall> pending, EndPoint::Service handler, const QByteArray &onTopic,
                     const QByteArray &request)
        : QEvent(EndPointPrivate::serviceEventType())
        , call(std::move(pending))
        , service(std::move(handler))
        , topic(onTopic)
        , payload(request)
    {
    }
    ~ServiceCallEvent() override { call->done.release(); }

    std::shared_ptr<PendingCall> call;
    const EndPoint::Service service;
    const QByteArray topic;
    const QByteArray payload;
};

} // namespace LocalCommunication
