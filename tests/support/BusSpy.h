#pragma once
// A bus peer for tests: joins a folder's bus, records what arrives on the pairs it
// listens to, and can send like any module would.

#include <EndPoint.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

class BusSpy : public QObject
{
    Q_OBJECT

public:
    struct Message
    {
        QByteArray topic;
        QByteArray payload; // the bytes as sent
        QByteArray channel;
        QJsonObject json; // the payload parsed; empty when it is not a JSON object
        bool isJsonObject = false;
        QThread *thread = nullptr; // the thread messageReceived ran on

        QString cmd() const { return json.value(QStringLiteral("cmd")).toString(); }
    };

    // Joins the bus of `folder`; by default the one the program's code joins.
    explicit BusSpy(const QString &folder = QCoreApplication::applicationDirPath(), QObject *parent = nullptr);

    bool listen(const QByteArray &channel, const QByteArray &topic);
    bool listen(const QByteArray &channel, const QList<QByteArray> &topics);
    bool stopListening(const QByteArray &channel, const QByteArray &topic);

    // Sends as a peer: compact JSON, or the raw bytes.
    bool send(const QByteArray &channel, const QByteArray &topic, const QJsonObject &payload);
    bool sendRaw(const QByteArray &channel, const QByteArray &topic, const QByteArray &payload);

    const QVector<Message> &messages() const { return m_messages; }
    int count() const { return m_messages.size(); }
    Message last() const { return m_messages.isEmpty() ? Message() : m_messages.last(); }
    QVector<Message> messagesOn(const QByteArray &channel, const QByteArray &topic) const;
    // The "cmd" values in arrival order, handy for QCOMPARE against a list.
    QStringList commands() const;
    void clear() { m_messages.clear(); }

    // Runs the event loop until at least `total` messages are recorded or time runs out.
    bool waitForCount(int total, int timeoutMs = 5000);
    // For "nothing (more) came" checks: returns once every message sent on any bus before
    // the call has been handed to its receivers on this thread. A marker sent now reaches a
    // receiver of its own after all of them: every sender's messages are queued in one
    // order, and a thread serves its queue in that order. Each further hop does the same
    // again, for what the handlers of those messages sent at once in turn. False when a
    // marker did not come back in time.
    static bool settle(int hops = 1, int timeoutMs = 5000);

    LocalCommunication::EndPoint &endPoint() { return m_endPoint; }

signals:
    void received(const BusSpy::Message &message);

private:
    void onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);

    LocalCommunication::EndPoint m_endPoint;
    QVector<Message> m_messages;
};
