/*
 * Passes messages and service calls between endpoints of one process that joined the same folder.
 * connect finds the Hub for the folder; the hub holds the subscribers of each (channel, topic)
 * pair and the services by name, while each endpoint also keeps its own set of subscriptions.
 * sendMessage and a callService to another thread post Qt events, which event() turns into a
 * signal or a service run on the receiver's thread. Code that holds both locks takes stateMutex
 * before the hub's mutex; the reverse order could deadlock two threads.
 */
#include "EndPoint.h"

#include "EndPointPrivate.h"
#include "Hub.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

namespace LocalCommunication {

// The number is registered on first use and then kept. Messages and service calls have separate
// types, so event() and removePostedEvents can tell them apart.
QEvent::Type EndPointPrivate::deliveryEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type EndPointPrivate::serviceEventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

EndPoint::EndPoint(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<EndPointPrivate>())
{
}

EndPoint::~EndPoint()
{
    // Owners normally leave first; a forgotten disconnect must not leave this address in the hub.
    disconnect();
}

bool EndPoint::connect(const QString &folder)
{
    disconnect();
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // The same folder spelt differently ("bin/", "./bin", a symlink) is one bus.
    const QString canonical = info.canonicalFilePath();
    // Empty when the folder vanished after the isDir check.
    if (canonical.isEmpty())
        return false;

    std::shared_ptr<Hub> hub = Hub::forFolder(canonical);
    QMutexLocker locker(&d->stateMutex);
    d->hub = std::move(hub);
    return true;
}

bool EndPoint::disconnect()
{
    QMutexLocker locker(&d->stateMutex);
    std::shared_ptr<Hub> hub;
    // Clears d->hub, so later calls see an endpoint that is not connected, while the local pointer
    // keeps the hub alive until its lock is released.
    hub.swap(d->hub);
    if (!hub)
        return false;
    {
        QMutexLocker hubLocker(&hub->mutex);
        for (const Subscription &key : qAsConst(d->subscriptions)) {
            auto it = hub->subscribers.find(key);
            if (it == hub->subscribers.end())
                continue;
            it->removeAll(this);
            // Drops pairs without subscribers, so the hub does not collect empty lists.
            if (it->isEmpty())
                hub->subscribers.erase(it);
        }
        d->subscriptions.clear();
        for (auto it = hub->services.begin(); it != hub->services.end();) {
            // Compares the owner, not the name: if another endpoint has since registered the same
            // name, its entry stays.
            if (it->owner == this)
                it = hub->services.erase(it);
            else
                ++it;
        }
    }
    // Nothing sent before leaving may arrive after it; waiting service callers get an empty reply.
    QCoreApplication::removePostedEvents(this, EndPointPrivate::deliveryEventType());
    QCoreApplication::removePostedEvents(this, EndPointPrivate::serviceEventType());
    return true;
}

bool EndPoint::subscribe(const QByteArray &channel, const QByteArray &topic)
{
    QMutexLocker locker(&d->stateMutex);
    if (!d->hub)
        return false;
    const Subscription key(channel, topic);
    QMutexLocker hubLocker(&d->hub->mutex);
    // The hub's list must hold this endpoint once per pair, since sendMessage posts one event for
    // each entry.
    if (d->subscriptions.contains(key))
        return true;
    d->subscriptions.insert(key);
    d->hub->subscribers[key].append(this);
    return true;
}

bool EndPoint::subscribe(const QByteArray &channel, const QList<QByteArray> &topics)
{
    bool ok = true;
    // The call stands before the &&, so the remaining topics are still tried after a failure. An
    // empty list gives true, connected or not.
    for (const QByteArray &topic : topics)
        ok = subscribe(channel, topic) && ok;
    return ok;
}

bool EndPoint::unsubscribe(const QByteArray &channel, const QByteArray &topic)
{
    QMutexLocker locker(&d->stateMutex);
    if (!d->hub)
        return false;
    const Subscription key(channel, topic);
    QMutexLocker hubLocker(&d->hub->mutex);
    // Both sides change under the hub's lock, so a pair missing from the own set is missing from
    // the hub's list too.
    if (!d->subscriptions.remove(key))
        return true;
    auto it = d->hub->subscribers.find(key);
    if (it != d->hub->subscribers.end()) {
        it->removeAll(this);
        if (it->isEmpty())
            d->hub->subscribers.erase(it);
    }
    return true;
}

bool EndPoint::sendMessage(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload)
{
    // The copy keeps the hub alive if another thread disconnects this endpoint after stateMutex is
    // released.
    std::shared_ptr<Hub> hub;
    {
        QMutexLocker locker(&d->stateMutex);
        hub = d->hub;
    }
    if (!hub)
        return false;

    // Posting under the hub's lock: a receiver leaves under the same lock before it is
    // destroyed, so no event is ever posted to a dead object, and all senders share one order.
    QMutexLocker hubLocker(&hub->mutex);
    const auto it = hub->subscribers.constFind(Subscription(channel, topic));
    // A message nobody listens to is dropped and still counts as sent.
    if (it == hub->subscribers.constEnd())
        return true;
    for (EndPoint *receiver : *it) {
        // postEvent takes over the event, so each receiver needs one of its own.
        if (receiver != this)
            QCoreApplication::postEvent(receiver, new DeliveryEvent(channel, topic, payload));
    }
    return true;
}

bool EndPoint::registerService(const QByteArray &name, const Service &service)
{
    if (!service)
        return false;
    QMutexLocker locker(&d->stateMutex);
    if (!d->hub)
        return false;
    QMutexLocker hubLocker(&d->hub->mutex);
    d->hub->services.insert(name, Hub::ServiceEntry{this, service});
    return true;
}

QByteArray EndPoint::callService(const QByteArray &name, const QByteArray &topic, const QByteArray &payload)
{
    std::shared_ptr<Hub> hub;
    {
        QMutexLocker locker(&d->stateMutex);
        hub = d->hub;
    }
    if (!hub)
        return QByteArray();

    // Filled only when the owner lives on the calling thread. It runs after the hub's lock is
    // released, so the service can itself send or call on this bus.
    Service direct;
    // Shared between this caller and the posted event, so it outlives whichever of the two ends
    // first.
    auto call = std::make_shared<PendingCall>();
    {
        QMutexLocker hubLocker(&hub->mutex);
        const auto it = hub->services.constFind(name);
        if (it == hub->services.constEnd())
            return QByteArray();
        // Services build widgets: they run on their owner's thread, whoever asks.
        if (it->owner->thread() == QThread::currentThread())
            direct = it->service;
        else
            QCoreApplication::postEvent(it->owner, new ServiceCallEvent(call, it->service, topic, payload));
    }
    if (direct)
        return direct(topic, payload);
    // Waits without a time limit. No lock is held here, so the owner's thread can use the bus
    // while it works out the reply.
    call->done.acquire();
    return call->reply;
}

bool EndPoint::event(QEvent *event)
{
    if (event->type() == EndPointPrivate::deliveryEventType()) {
        const auto *message = static_cast<DeliveryEvent *>(event);
        {
            // A message queued before an unsubscribe is dropped, not delivered late.
            QMutexLocker locker(&d->stateMutex);
            // Only the present state counts: a pair dropped and subscribed again before this point
            // still gets the queued message. The lock ends with this block, so a slot can call
            // subscribe or disconnect on this endpoint.
            if (!d->hub || !d->subscriptions.contains(Subscription(message->channel, message->topic)))
                return true;
        }
        // A slot may delete this endpoint: nothing below the emit touches it.
        emit messageReceived(message->topic, message->payload, message->channel);
        return true;
    }
    if (event->type() == EndPointPrivate::serviceEventType()) {
        auto *request = static_cast<ServiceCallEvent *>(event);
        // Runs with no endpoint or hub lock held, so the service can use the bus. The reply goes
        // into the shared call object, where the waiting callService reads it.
        request->call->reply = request->service(request->topic, request->payload);
        return true;
    }
    return QObject::event(event);
}

} // namespace LocalCommunication
