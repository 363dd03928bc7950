#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, answering from its own
// thread so that it keeps answering while the test's thread waits or blocks.
// Each path gets a canned answer; unknown paths answer 404. Every request is
// recorded. Connections are closed after each answer.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <functional>

class QTcpServer;

class LocalHttpServer
{
public:
    struct Answer
    {
        enum Mode {
            Normal,             // status line, headers, body
            CloseWithoutAnswer, // the connection is dropped once the request is read
            StallAfterHeaders   // headers and part of the body, then nothing more
        };
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        // Sent only once release() was called for its path (before the request came or after).
        bool held = false;
        Mode mode = Normal;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray query;                     // as sent, percent-encoded
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    static Answer ok(const QByteArray &body);
    static Answer status(int code, const QByteArray &body);
    static Answer delayed(const QByteArray &body, int delayMs);
    static Answer closed();
    static Answer stalled(const QByteArray &partialBody);
    static Answer held(const QByteArray &body);

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    // Listens on a free loopback port.
    bool start();
    quint16 port() const { return m_port; }
    QUrl url(const QString &pathAndQuery) const;

    void setAnswer(const QByteArray &path, const Answer &answer);
    // Lets the held answers of path go, those waiting and those of requests still to come.
    void release(const QByteArray &path);
    int requestCount(const QByteArray &path) const;
    QList<Request> requests() const;
    Request lastRequest() const;

private:
    friend class LocalHttpConnection;
    Answer answerFor(const Request &request);
    // On the server's thread: respond now when path was released, or once it is.
    void hold(const QByteArray &path, const std::function<void()> &respond);

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QMap<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
    // The server's thread's alone.
    QMap<QByteArray, QList<std::function<void()>>> m_held;
    QSet<QByteArray> m_released;
};
