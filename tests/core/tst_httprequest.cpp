#include "core/HttpRequest.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QTimer>

#include <thread>

using Answer = LocalHttpServer::Answer;
using Headers = QMap<QByteArray, QByteArray>;

class TestHttpRequest : public QObject
{
    Q_OBJECT

    LocalHttpServer m_server;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_server.start());
        Answer withHeader = LocalHttpServer::ok("hello");
        withHeader.headers = {{"X-Notice", "first"}, {"Content-Type", "text/plain"}};
        m_server.setAnswer("/ok", withHeader);
        m_server.setAnswer("/empty", LocalHttpServer::ok(QByteArray()));
        m_server.setAnswer("/missing", LocalHttpServer::status(404, "nothing here"));
        m_server.setAnswer("/error", LocalHttpServer::status(500, "broken"));
        m_server.setAnswer("/nocontent", LocalHttpServer::status(204, QByteArray()));
        Answer redirect = LocalHttpServer::status(302, "moved");
        redirect.headers = {{"Location", m_server.url("/ok").toEncoded()}};
        m_server.setAnswer("/redirect", redirect);
        m_server.setAnswer("/closed", LocalHttpServer::closed());
        m_server.setAnswer("/slow", LocalHttpServer::delayed("late", 3000));
        m_server.setAnswer("/wait", LocalHttpServer::delayed("patient", 1500));
        m_server.setAnswer("/stalled", LocalHttpServer::stalled("partial"));
        m_server.setAnswer("/large", LocalHttpServer::ok(QByteArray(2 * 1024 * 1024, 'x')));
    }

    void successReturnsBodyAndHeaders()
    {
        QByteArray body = "before";
        Headers responseHeaders;
        QVERIFY(httpRequest(m_server.url("/ok"), body, 5, {}, "GET", {}, &responseHeaders));
        QCOMPARE(body, QByteArray("hello"));
        QCOMPARE(responseHeaders.value("X-Notice"), QByteArray("first"));
        QCOMPARE(responseHeaders.value("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(m_server.lastRequest().method, QByteArray("GET"));

        QVERIFY(httpRequest(m_server.url("/empty"), body, 5));
        QVERIFY(body.isEmpty());
    }

    void sendsVerbHeadersAndPayload()
    {
        QByteArray body;
        const Headers headers = {{"X-Token", "abc"}, {"Content-Type", "application/json"}};
        QVERIFY(httpRequest(m_server.url("/ok?a=1"), body, 5, headers, "POST", "{\"k\":1}"));
        LocalHttpServer::Request request = m_server.lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/ok"));
        QCOMPARE(request.query, QByteArray("a=1"));
        QCOMPARE(request.headers.value("x-token"), QByteArray("abc"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray("{\"k\":1}"));

        QVERIFY(httpRequest(m_server.url("/ok"), body, 5, {}, "PATCH", "x"));
        QCOMPARE(m_server.lastRequest().method, QByteArray("PATCH"));
    }

    void failuresLeaveBodyAlone_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("404 with a body") << m_server.url("/missing");
        QTest::newRow("500") << m_server.url("/error");
        QTest::newRow("204") << m_server.url("/nocontent");
        QTest::newRow("redirect not followed") << m_server.url("/redirect");
        QTest::newRow("connection closed") << m_server.url("/closed");
        QTest::newRow("invalid url") << QUrl(QStringLiteral("http://127.0.0.1:99999999/"));
        QTest::newRow("empty url") << QUrl();
        QTest::newRow("nobody listening") << QUrl(QStringLiteral("http://127.0.0.1:1/"));
    }

    void failuresLeaveBodyAlone()
    {
        QFETCH(QUrl, url);
        const int okBefore = m_server.requestCount("/ok");
        QByteArray body = "untouched";
        Headers responseHeaders = {{"kept", "yes"}};
        QVERIFY(!httpRequest(url, body, 5, {}, "GET", {}, &responseHeaders));
        QCOMPARE(body, QByteArray("untouched"));
        QCOMPARE(responseHeaders, Headers({{"kept", "yes"}}));
        QCOMPARE(m_server.requestCount("/ok"), okBefore);
    }

    // One second is too short for an answer that comes after three; five are long enough.
    void timeoutGivesUp()
    {
        QByteArray body = "untouched";
        QVERIFY(!httpRequest(m_server.url("/slow"), body, 1));
        QCOMPARE(body, QByteArray("untouched"));
        QVERIFY(httpRequest(m_server.url("/slow"), body, 5));
        QCOMPARE(body, QByteArray("late"));
    }

    void headersWithoutTheWholeBodyAreNoAnswer()
    {
        QByteArray body = "untouched";
        QVERIFY(!httpRequest(m_server.url("/stalled"), body, 1));
        QCOMPARE(body, QByteArray("untouched"));
    }

    void zeroTimeoutWaitsForTheReply()
    {
        QByteArray body;
        QVERIFY(httpRequest(m_server.url("/wait"), body, 0));
        QCOMPARE(body, QByteArray("patient"));
    }

    void bodySizeCap()
    {
        QByteArray body = "untouched";
        QVERIFY(!httpRequest(m_server.url("/large"), body, 5, {}, "GET", {}, nullptr, 1024 * 1024));
        QCOMPARE(body, QByteArray("untouched"));
        QVERIFY(httpRequest(m_server.url("/large"), body, 5, {}, "GET", {}, nullptr, 4 * 1024 * 1024));
        QCOMPARE(body.size(), 2 * 1024 * 1024);
    }

    void eventsFlowWhileWaiting()
    {
        int ticks = 0;
        QTimer timer;
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start();
        QByteArray body;
        QVERIFY(httpRequest(m_server.url("/wait"), body, 5));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }

    void worksOnAPlainThread()
    {
        bool ok = false;
        bool failed = true;
        QByteArray body;
        const QUrl url = m_server.url("/ok");
        const QUrl missing = m_server.url("/missing");
        std::thread worker([&] {
            ok = httpRequest(url, body, 5);
            QByteArray other;
            failed = !httpRequest(missing, other, 5);
        });
        worker.join();
        QVERIFY(ok);
        QVERIFY(failed);
        QCOMPARE(body, QByteArray("hello"));
    }
};

HOST_TEST_MAIN(TestHttpRequest)
#include "tst_httprequest.moc"
