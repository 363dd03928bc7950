/*
 * Accepts connections on a thread of its own, reads one request from each and sends the answer
 * stored for its path. start() puts the QTcpServer on that thread, and each socket gets a
 * LocalHttpConnection, which gathers bytes until the request is whole, asks answerFor() and
 * replies at once, after a delay or through hold(). The stored answers and the recorded requests
 * are shared with the test's thread under m_mutex; the held replies and released paths stay on the
 * server's thread and take no lock.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The length is passed apart from the answer so that a stalled answer can announce more than it
// sends.
QByteArray responseHead(const LocalHttpServer::Answer &answer, qint64 contentLength)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto &header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    return head;
}

} // namespace

// One accepted connection: reads a request, then answers it as configured.
class LocalHttpConnection : public QObject
{
public:
    // Being a child of the socket, the connection is deleted with it, and the socket deletes
    // itself once disconnected.
    LocalHttpConnection(QTcpSocket *socket, LocalHttpServer *server)
        : QObject(socket)
        , m_socket(socket)
        , m_server(server)
    {
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onReadyRead()
    {
        if (m_answered)
            return;
        m_buffer += m_socket->readAll();
        // TCP may deliver the request in any pieces, so bytes pile up in m_buffer and parsing
        // starts afresh on each arrival until the head and body are complete.
        const int headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes below. value() gives an empty string for a missing part, so a malformed request
        // line leaves empty fields.
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        LocalHttpServer::Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        // "/a?x=1" becomes path "/a" and query "x=1". Answers are looked up by path alone, so the
        // query does not affect which one is sent.
        const int question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        qint64 contentLength = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            // A repeated header replaces the earlier one, so the last value stays.
            request.headers.insert(name, value);
            if (name == "content-length")
                contentLength = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headEnd at 60 and a Content-Length of 10, the
        // body starts at 64 and the request is complete at 74 bytes. Without that header the
        // length is 0 and the body is taken as empty.
        if (m_buffer.size() - (headEnd + 4) < contentLength)
            return;
        request.body = m_buffer.mid(headEnd + 4, int(contentLength));
        m_answered = true;

        const LocalHttpServer::Answer answer = m_server->answerFor(request);
        // A delayed or held reply may run after the client has hung up and the socket is gone, so
        // it holds a guarded pointer and its own copy of the answer.
        QPointer<QTcpSocket> socket = m_socket;
        auto respond = [socket, answer] {
            if (!socket)
                return;
            switch (answer.mode) {
            case LocalHttpServer::Answer::CloseWithoutAnswer: socket->abort(); return;
            case LocalHttpServer::Answer::StallAfterHeaders:
                // A 20 byte body is announced as 1020, and the connection stays open, so the
                // client goes on waiting for the other 1000.
                socket->write(responseHead(answer, answer.body.size() + 1000) + answer.body);
                return;
            case LocalHttpServer::Answer::Normal:
                socket->write(responseHead(answer, answer.body.size()) + answer.body);
                // Closes only after the pending bytes are written, unlike abort() above, which
                // drops the connection at once.
                socket->disconnectFromHost();
                return;
            }
        };
        // Held comes first, so a held answer ignores its delayMs.
        if (answer.held)
            m_server->hold(request.path, respond);
        else if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, m_socket, respond);
        else
            respond();
    }

    QTcpSocket *m_socket;
    LocalHttpServer *m_server;
    QByteArray m_buffer;
    bool m_answered = false;
};

LocalHttpServer::Answer LocalHttpServer::ok(const QByteArray &body)
{
    return status(200, body);
}

LocalHttpServer::Answer LocalHttpServer::status(int code, const QByteArray &body)
{
    Answer answer;
    answer.status = code;
    answer.body = body;
    return answer;
}

LocalHttpServer::Answer LocalHttpServer::delayed(const QByteArray &body, int delayMs)
{
    Answer answer = ok(body);
    answer.delayMs = delayMs;
    return answer;
}

LocalHttpServer::Answer LocalHttpServer::closed()
{
    Answer answer;
    answer.mode = Answer::CloseWithoutAnswer;
    return answer;
}

LocalHttpServer::Answer LocalHttpServer::stalled(const QByteArray &partialBody)
{
    Answer answer = ok(partialBody);
    answer.mode = Answer::StallAfterHeaders;
    return answer;
}

LocalHttpServer::Answer LocalHttpServer::held(const QByteArray &body)
{
    Answer answer = ok(body);
    answer.held = true;
    return answer;
}

LocalHttpServer::LocalHttpServer()
{
    m_thread.setObjectName(QStringLiteral("LocalHttpServer"));
}

LocalHttpServer::~LocalHttpServer()
{
    // The deletion needs the thread's event loop, so it comes before quit(), and the thread must
    // have ended before m_thread is destroyed. Blocking on the server's own thread would deadlock,
    // so the destructor belongs to another one.
    if (m_server) {
        // Sockets are the server's children and must go on the thread they live on.
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_server = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}

bool LocalHttpServer::start()
{
    if (m_server)
        return true;
    m_thread.start();
    bool listening = false;
    // Made without a parent, as Qt does not move an object that has one to another thread.
    QTcpServer *server = new QTcpServer;
    server->moveToThread(&m_thread);
    // The call blocks until the lambda is done, which keeps the reference to the local listening
    // valid and has m_port set before url() can be used. Port 0 lets the system pick a free one.
    QMetaObject::invokeMethod(
        server,
        [this, server, &listening] {
            listening = server->listen(QHostAddress::LocalHost, 0);
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
                while (QTcpSocket *socket = server->nextPendingConnection())
                    new LocalHttpConnection(socket, this);
            });
            m_port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    m_server = server;
    return listening;
}

QUrl LocalHttpServer::url(const QString &pathAndQuery) const
{
    // The path goes in last, so that an escape in it such as "%20" is not taken for a place
    // marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void LocalHttpServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, answer);
}

int LocalHttpServer::requestCount(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const Request &request : m_requests) {
        if (request.path == path)
            ++count;
    }
    return count;
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

LocalHttpServer::Request LocalHttpServer::lastRequest() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests.isEmpty() ? Request() : m_requests.last();
}

LocalHttpServer::Answer LocalHttpServer::answerFor(const Request &request)
{
    QMutexLocker lock(&m_mutex);
    // Recorded before the reply is sent, so a client that has its answer finds its request already
    // counted.
    m_requests.append(request);
    return m_answers.value(request.path, status(404, "no such path"));
}

void LocalHttpServer::release(const QByteArray &path)
{
    // Posted to the server's thread, so release() may return before the replies have gone out. The
    // path stays in m_released, and later held answers for it are sent at once.
    QMetaObject::invokeMethod(m_server, [this, path] {
        m_released.insert(path);
        const QList<std::function<void()>> waiting = m_held.take(path);
        for (const std::function<void()> &respond : waiting)
            respond();
    });
}

void LocalHttpServer::hold(const QByteArray &path, const std::function<void()> &respond)
{
    if (m_released.contains(path))
        respond();
    else
        m_held[path].append(respond);
}
