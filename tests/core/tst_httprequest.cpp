/*
 * Exercises httpRequest against an HTTP server run by the test and checks the result, the output
 * arguments and what the server received. initTestCase registers the shared answers by path, so a
 * case picks a behaviour by picking a URL. The server lives as long as the class, so request
 * counts carry over from case to case. Through most cases runs one rule: body and response headers
 * change on success and keep their old content on failure. The last cases turn to the calling
 * thread: what still runs on the GUI thread during the wait, what is held back, and a call from a
 * plain std::thread.
 */
#include "core/HostContext.h"
#include "core/HttpRequest.h"
#include "core/ModalWaits.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "XWindowEvents.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <thread>

using Answer = LocalHttpServer::Answer;
using Headers = QMap<QByteArray, QByteArray>;

namespace {

// A window that counts what reaches it; it refuses to close, so that it stays exposed.
class CountingWindow : public QWidget
{
public:
    int closes = 0;
    int keys = 0;
    int exposes = 0;

    // Call it after show(): windowHandle() is null until the native window exists. Expose events
    // go to the QWindow and not to the widget, hence the filter.
    void countExposes() { windowHandle()->installEventFilter(this); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->ignore();
    }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            ++exposes;
        // The base filter returns false, so an expose is counted and still delivered; returning
        // true would swallow the repaint.
        return QWidget::eventFilter(watched, event);
    }
};

} // namespace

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
        // The target is a path that would answer with success, so a redirect that is followed
        // shows up twice: as a true result and as one more request for /ok.
        redirect.headers = {{"Location", m_server.url("/ok").toEncoded()}};
        m_server.setAnswer("/redirect", redirect);
        m_server.setAnswer("/closed", LocalHttpServer::closed());
        m_server.setAnswer("/slow", LocalHttpServer::delayed("late", 3000));
        // At 1500 ms the answer is late enough for some fifteen ticks of a 100 ms timer and still
        // well inside a limit of five seconds.
        m_server.setAnswer("/wait", LocalHttpServer::delayed("patient", 1500));
        m_server.setAnswer("/stalled", LocalHttpServer::stalled("partial"));
        // 2 MiB lies between the two caps that bodySizeCap tries, 1 MiB and 4 MiB.
        m_server.setAnswer("/large", LocalHttpServer::ok(QByteArray(2 * 1024 * 1024, 'x')));
    }

    void successReturnsBodyAndHeaders()
    {
        // Filled beforehand to show that a success replaces the content and does not append to it.
        QByteArray body = "before";
        Headers responseHeaders;
        QVERIFY(httpRequest(m_server.url("/ok"), body, 5, {}, "GET", {}, &responseHeaders));
        QCOMPARE(body, QByteArray("hello"));
        QCOMPARE(responseHeaders.value("X-Notice"), QByteArray("first"));
        QCOMPARE(responseHeaders.value("Content-Type"), QByteArray("text/plain"));
        QCOMPARE(m_server.lastRequest().method, QByteArray("GET"));

        // A 200 without content is a success and clears the "hello" left in body, unlike the 204
        // among the failures below.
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
        // Request headers are looked up in lower case on the server's side, whatever spelling was
        // sent.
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
        // The port is above 65535, so QUrl holds an invalid address and the call has to fail
        // before any connection.
        QTest::newRow("invalid url") << QUrl(QStringLiteral("http://127.0.0.1:99999999/"));
        QTest::newRow("empty url") << QUrl();
        QTest::newRow("nobody listening") << QUrl(QStringLiteral("http://127.0.0.1:1/"));
    }

    void failuresLeaveBodyAlone()
    {
        QFETCH(QUrl, url);
        // Earlier cases have asked for /ok already, so only the difference counts.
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
        // Part of the body comes and then nothing more. The limit has to cover the whole reply,
        // and the part received must not be handed out.
        QVERIFY(!httpRequest(m_server.url("/stalled"), body, 1));
        QCOMPARE(body, QByteArray("untouched"));
    }

    void zeroTimeoutWaitsForTheReply()
    {
        QByteArray body;
        // Zero means no limit: read as "give up at once", it would fail long before the 1500 ms
        // are over.
        QVERIFY(httpRequest(m_server.url("/wait"), body, 0));
        QCOMPARE(body, QByteArray("patient"));
    }

    void bodySizeCap()
    {
        QByteArray body = "untouched";
        // The last argument is the largest body accepted, in bytes. A larger one fails the call as
        // a whole; it is not cut to fit.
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
        // About fifteen ticks fit into the wait. Asking for five leaves room for a busy machine,
        // while a blocked event loop would give none.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    }

    // On the GUI thread the request is one of the user's waits, counted as such: what the window
    // system brings meanwhile as the user's (a window manager's close request, a key) reaches no
    // window until the answer has come, and then reaches it; the rest (a repaint) goes on. The
    // events come through the X server, in the order sent.
    void theUsersInputWaitsForTheAnswer()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        CountingWindow window;
        window.setFocusPolicy(Qt::StrongFocus);
        window.resize(200, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setFocus();
        window.countExposes();
        m_server.setAnswer("/held", LocalHttpServer::held("answered"));

        bool counted = false;
        // -1 stands for "never sampled", so the zeros compared at the end can only come from the
        // poll below.
        int closesUnder = -1;
        int keysUnder = -1;
        QTimer poll;
        poll.setInterval(5);
        // From the request's loop: the input first, then the request to repaint behind it. Once
        // that has come (or, were the input let through, the input), the answer is let go.
        QTimer::singleShot(0, &window, [&] {
            // Nothing between here and httpRequest runs the event loop, so this timer fires inside
            // the request's own wait and sees its state.
            counted = CHostContext::instance().modalWaits().isWaiting();
            const int exposes = window.exposes;
            QVERIFY(XWindowEvents::closeRequest(window.winId()));
            QVERIFY(XWindowEvents::key(window.winId(), "Escape"));
            QVERIFY(XWindowEvents::expose(window.winId()));
            // exposes is copied because it is a local of the outer lambda, which has returned by
            // the time the poll fires; the rest lives in the test function.
            connect(&poll, &QTimer::timeout, &window, [&, exposes] {
                if (window.exposes == exposes && window.closes == 0 && window.keys == 0)
                    return;
                poll.stop();
                closesUnder = window.closes;
                keysUnder = window.keys;
                m_server.release("/held");
            });
            poll.start();
        });
        QByteArray body;
        // The limit is given in seconds, the constant in milliseconds. It ends the wait should the
        // answer never be released.
        QVERIFY(httpRequest(m_server.url("/held"), body, TestSupport::BackstopMs / 1000));
        QCOMPARE(body, QByteArray("answered"));
        QVERIFY(counted);
        QVERIFY(!CHostContext::instance().modalWaits().isWaiting());
        QCOMPARE(closesUnder, 0);
        QCOMPARE(keysUnder, 0);
        // Kept, not dropped: the input reaches the window once the answer is in.
        QTRY_COMPARE(window.closes, 1);
        QTRY_COMPARE(window.keys, 1);
    }

    void worksOnAPlainThread()
    {
        bool ok = false;
        bool failed = true;
        QByteArray body;
        const QUrl url = m_server.url("/ok");
        const QUrl missing = m_server.url("/missing");
        // The worker only sets flags; they are checked after join(), on the test's own thread,
        // when nothing writes to them any more.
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
