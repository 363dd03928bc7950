/*
 * Keeps a record of the messages that reach its end point and lets a test query that record or
 * wait on it. A delivered message enters through onMessage, which parses it, appends it to
 * m_messages and then emits received; the lookups and waitForCount read that same list.
 * Subscribing and sending pass straight to the end point and return its result. settle stands
 * apart: it works with two end points of its own and leaves the record alone.
 */
#include "support/BusSpy.h"

#include "support/TestSupport.h"

#include <QJsonParseError>
#include <QTest>

BusSpy::BusSpy(const QString &folder, QObject *parent)
    : QObject(parent)
{
    // Hooked up before the bus is joined, so nothing can be delivered while onMessage is still
    // unconnected.
    QObject::connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &BusSpy::onMessage);
    m_endPoint.connect(folder);
}

bool BusSpy::listen(const QByteArray &channel, const QByteArray &topic)
{
    return m_endPoint.subscribe(channel, topic);
}

bool BusSpy::listen(const QByteArray &channel, const QList<QByteArray> &topics)
{
    return m_endPoint.subscribe(channel, topics);
}

bool BusSpy::stopListening(const QByteArray &channel, const QByteArray &topic)
{
    return m_endPoint.unsubscribe(channel, topic);
}

bool BusSpy::send(const QByteArray &channel, const QByteArray &topic, const QJsonObject &payload)
{
    return m_endPoint.sendMessage(channel, topic, QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

bool BusSpy::sendRaw(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload)
{
    return m_endPoint.sendMessage(channel, topic, payload);
}

QVector<BusSpy::Message> BusSpy::messagesOn(const QByteArray &channel, const QByteArray &topic) const
{
    QVector<Message> result;
    for (const Message &m : m_messages) {
        if (m.channel == channel && m.topic == topic)
            result.append(m);
    }
    return result;
}

QStringList BusSpy::commands() const
{
    QStringList result;
    // A message that is no JSON object, or has no string under "cmd", adds an empty string, so the
    // list stays as long as count().
    for (const Message &m : m_messages)
        result.append(m.cmd());
    return result;
}

bool BusSpy::waitForCount(int total, int timeoutMs)
{
    // Counts from the last clear(), not from this call: with 3 messages recorded, 3 is met at
    // once, and waiting for one more takes count() + 1.
    return TestSupport::waitUntil([this, total] { return m_messages.size() >= total; }, timeoutMs);
}

bool BusSpy::settle(int hops, int timeoutMs)
{
    // Shared by the calls, so no marker topic repeats within the process: two calls of two hops
    // use 1, 2 and then 3, 4.
    static int markers = 0;
    const QByteArray channel = QByteArrayLiteral("{bus-spy-marker}");
    const QString bus = QCoreApplication::applicationDirPath();
    LocalCommunication::EndPoint sender;
    LocalCommunication::EndPoint receiver;
    if (!sender.connect(bus) || !receiver.connect(bus))
        return false;
    QByteArray awaited;
    bool arrived = false;
    QObject::connect(&receiver, &LocalCommunication::EndPoint::messageReceived, &receiver,
                     [&](const QByteArray &topic, const QByteArray &, const QByteArray &) {
                         arrived = arrived || topic == awaited;
                     });
    for (int hop = 0; hop < hops; ++hop) {
        // Set before the marker is sent, since the lambda compares against it by reference
        // whenever the delivery comes.
        awaited = QByteArray::number(++markers);
        arrived = false;
        if (!receiver.subscribe(channel, awaited) || !sender.sendMessage(channel, awaited, QByteArray()))
            return false;
        if (!TestSupport::waitUntil([&arrived] { return arrived; }, timeoutMs))
            return false;
    }
    return true;
}

void BusSpy::onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel)
{
    Message m;
    m.topic = topic;
    m.payload = payload;
    m.channel = channel;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    // Valid JSON is not enough: "[1]" parses but is an array, so the flag stays false and json
    // stays empty.
    m.isJsonObject = error.error == QJsonParseError::NoError && doc.isObject();
    if (m.isJsonObject)
        m.json = doc.object();
    m.thread = QThread::currentThread();
    // Appended before the signal, so a slot already finds the message in last() and count().
    m_messages.append(m);
    emit received(m);
}
